// The bilevel pages inside the device view, fed by its worker from the simulated Maple or MapleST
// on a pseudo-terminal: a real-time recording by hand over buffers whose counters the test sets (a
// wrap, a repeat, a gap), one armed for the outside recorder and started by its 'S' on a second
// pseudo-terminal, and a streamed recording of the device's 24-byte frames; each read back byte
// for byte against what the device sent.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <fstream>
#include <iterator>

#include "platform/serial/SerialPortNames.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/modules/kit/device/RealTimeOnDevice.h"
#include "tests/support/Shots.h"
#include "tools/devsim/modules/tern/TernMemory.h"

namespace {

using bileveltest::BilevelDevice;
using bileveltest::CBilevelDevice;
using bileveltest::DataFolder;
using bileveltest::Screen;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CString Value(const fs::path& file, const char16_t* section, const char16_t* key) {
    char16_t buffer[128] = {};
    GetPrivateProfileString(section, key, u"?", buffer, 128, CString::FromUtf8(file.string()));
    return CString(buffer);
}

constexpr const char* kRealTimeFiles[] = {"FL", "FLC", "PR", "LK", "SET", "SPT", "RUN", "CYC", "RES", "IND", "FLO"};

// The eleven files' bytes of one frame (flow, pressure, leak, events, set pressure and cycle,
// detection flow) as the recording format reads them; of the indicators the last rule wins.
std::array<BYTE, 11> Expected(const std::uint8_t* f) {
    const BYTE events = f[3];
    BYTE indicators = 127;
    for (auto [bit, v] : {std::pair{0x10, 170}, {0x04, 213}, {0x08, 255}})
        if (events & bit) indicators = static_cast<BYTE>(v);
    return {f[5],
            f[0],
            f[1],
            f[2],
            static_cast<BYTE>(f[4] & 0x7F),
            static_cast<BYTE>(f[4] & 0x80 ? 128 : 0),
            static_cast<BYTE>(events & 0x80 ? 133 : 5),
            static_cast<BYTE>(events & 0x40 ? 133 : 5),
            static_cast<BYTE>(events & 0x20 ? 192 : 64),
            indicators,
            static_cast<BYTE>((events & 3) * 85)};
}

class BilevelPagesOnDevice : public screenkit::RealTimeOnDevice<bileveltest::ScreenTest, BilevelDevice> {
protected:
    void CheckRealTimeRecord(const fs::path& base, const std::vector<int>& units) {
        RealTimeOnDevice::CheckRealTimeRecord(base, units, {std::begin(kRealTimeFiles), std::end(kRealTimeFiles)},
                                              &Expected);
    }
    bileveltest::Screen* Open(Screen& s) {
        s.Device([](BilevelDevice& d) {
            d.realTimeScripted = true;
            return 0;
        });
        s.Command(CBilevelDevice::ID_REAL_TIME_ACQ);
        return &s;
    }
};

TEST_F(BilevelPagesOnDevice, ARealTimeRecordingByHandReadsBackAsTheDeviceSentIt) {
    DataFolder folder;
    Screen s('&');
    ASSERT_NE(s.view, nullptr);
    Open(s);
    bilevel::Page_RLTView* page = s.view->Pages().RealTimePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindowVisible());
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    AnswerName(u"HAND");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecordOpen());
    // The first one is never a loss; a wrap; a repeat; a gap of three.
    for (int counter : {65534, 65535, 0, 0, 3}) Serve(s, counter);
    EXPECT_EQ(page->LastCounter(), 3);
    EXPECT_NE(page->GetStatusText().Find(u" Loss of data"), -1);
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    CheckRealTimeRecord(folder.Data() / "HAND", {65534, 65535, 0, -1, -1, 3});
    EXPECT_EQ(Value(folder.Data() / "HAND.INI", u"Start Record", u"Real Record Duration"), CString(u"60"));
    shots::Save(driver.Grab(page), "bilevel_real_time_on_device.png");
    // Back to the main page: the worker polls the configuration again.
    page->SendMessage(WM_COMMAND, 10001, 0);
    driver.Pump();
    EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
}

TEST_F(BilevelPagesOnDevice, AnArmedRecordingStartsOnTheOutsideRecordersCharacter) {
    DataFolder folder;
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    Open(s);
    bilevel::Page_RLTView* page = s.view->Pages().RealTimePage();
    ASSERT_NE(page, nullptr);
    bileveltest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);
    AnswerName(u"ARMED");
    driver.Click(&page->SynchroButton());
    driver.Pump();
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(page->IsRecording());
    EXPECT_FALSE(page->IsRecordOpen());
    EXPECT_EQ(page->GetStatusText(), CString(u"Recording of 'ARMED  Waiting Brevalis command"));
    // Nothing is recorded before the character.
    EXPECT_FALSE(fs::exists(folder.Data() / "ARMED.FL"));
    line.Send('S');
    ASSERT_TRUE(Until([&] { return page->IsRecordOpen() && !s.view->IsSynchroPortOpen(); }));
    for (int counter : {7, 8}) Serve(s, counter);
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    CheckRealTimeRecord(folder.Data() / "ARMED", {7, 8});
    EXPECT_EQ(Value(folder.Data() / "ARMED.$$$", u"Start Record", u"Real Record Duration"), CString(u"20"));
    EXPECT_FALSE(fs::exists(folder.Data() / "ARMED.INI"));
}

// The device counts its frames in steps of three: two lost frames before each, whose fillers
// reach every file; each file holds the row its descriptor names.
TEST_F(BilevelPagesOnDevice, AStreamedRecordingReadsBackWithAFillerPerLostFrame) {
    DataFolder folder;
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    driver.OnNextDialog([&](CDialog& d) {
        static_cast<CDlgSetStreamingMode&>(d).m_Streaming = 1;
        d.EndDialog(IDOK);
    });
    s.Command(CBilevelDevice::ID_SAMPLING);
    bilevel::Page_SamplingView* page = s.view->Pages().SamplingPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindowVisible());
    ASSERT_TRUE(page->StartButton().IsWindowVisible());
    AnswerName(u"STREAM");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecording());
    const fs::path pressure = folder.Data() / "STREAM.PR";
    ASSERT_TRUE(Until([&] { return fs::exists(pressure) && fs::file_size(pressure) >= 100; }, 30000));
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    shots::Save(driver.Grab(page), "bilevel_sampling_on_device.png");

    // Frame byte i is c + i (c the counter): PR (c+1) x 2, PC (c+2) x 2, FLW the word of bytes 5
    // and 6 low byte first, LK c+7, SPD and CMD (c+8) x 2 + 100, DET and CH7 c+9, CHk c+k+2.
    const char* names[] = {"PR",   "PC",   "FLW",  "LK",   "SPD",  "DET",  "CMD",  "CH7",  "CH8",  "CH9",
                           "CH10", "CH11", "CH12", "CH13", "CH14", "CH15", "CH16", "CH17", "CH18", "CH19"};
    std::vector<std::string> files;
    for (const char* n : names) files.push_back(ReadAll(folder.Data() / (std::string("STREAM.") + n)));
    const std::size_t samples = files[0].size();
    ASSERT_EQ(samples % 25, 0u);
    int since = 0;
    int last = -1;
    int frames = 0;
    for (std::size_t k = 0; k < samples; ++k) {
        SCOPED_TRACE(k);
        const auto at = [&files, k](std::size_t f) { return static_cast<BYTE>(files[f][k]); };
        if (at(0) == at(1) && (at(0) == 0 || at(0) == 255) && at(19) == at(0)) {
            ++since;
            continue;
        }
        const int c = (at(5) - 9) & 0xFF;
        if (last >= 0) {
            EXPECT_EQ(since, ((c - last) & 0xFF) - 1);
        }
        last = c;
        since = 0;
        ++frames;
        EXPECT_EQ(at(0), static_cast<BYTE>((c + 1) * 2));
        EXPECT_EQ(at(1), static_cast<BYTE>((c + 2) * 2));
        EXPECT_EQ(static_cast<BYTE>(files[2][2 * k]), static_cast<BYTE>(c + 6));
        EXPECT_EQ(static_cast<BYTE>(files[2][2 * k + 1]), static_cast<BYTE>(c + 5));
        EXPECT_EQ(at(3), static_cast<BYTE>(c + 7));
        EXPECT_EQ(at(4), static_cast<BYTE>((c + 8) * 2 + 100));
        EXPECT_EQ(at(6), at(4));
        EXPECT_EQ(at(7), static_cast<BYTE>(c + 9));
        for (std::size_t f = 8; f < 20; ++f) EXPECT_EQ(at(f), static_cast<BYTE>(c + f + 2));
    }
    EXPECT_GT(frames, 10);
    CString seconds;
    seconds.Format(u"%d", static_cast<int>(samples / 25));
    EXPECT_EQ(Value(folder.Data() / "STREAM.INI", u"Start Record", u"Real Record Duration"), seconds);
}

}  // namespace
