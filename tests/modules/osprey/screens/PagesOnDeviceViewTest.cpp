// The Osprey pages inside the device view, fed by its worker from the simulated device on a
// pseudo-terminal: a real-time recording by hand over buffers whose counters the test sets (a
// wrap, a repeat, a skip), one armed for the outside recorder and started by its character on a
// second pseudo-terminal, and a streamed recording; each read back byte for byte against what the
// device sent.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <iterator>

#include "platform/serial/SerialPortNames.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/kit/device/RealTimeOnDevice.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/support/Shots.h"
#include "tools/devsim/modules/tern/TernMemory.h"

namespace {

using ospreytest::COspreyDevice;
using ospreytest::DataFolder;
using ospreytest::OspreyDevice;
using ospreytest::Screen;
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

// The eleven files' bytes of one frame as the recording format reads them (last rule wins).
std::array<BYTE, 11> Expected(const std::uint8_t* f) {
    const BYTE e = f[3];
    const BYTE c = f[4];
    BYTE ind = 127;
    for (auto [bit, v] : {std::pair{0x10, 170}, {0x04, 213}, {0x08, 255}})
        if (e & bit) ind = static_cast<BYTE>(v);
    BYTE cmd = 127;
    for (auto [bit, v] : {std::pair{0x10, 170}, {0x04, 213}, {0x08, 255}, {0x20, 41}, {0x40, 0}})
        if (c & bit) cmd = static_cast<BYTE>(v);
    const BYTE cmf = (c & 3) == 1 ? 84 : (c & 3) == 2 ? 170 : 127;
    return {f[0],
            f[1],
            f[2],
            ind,
            cmd,
            static_cast<BYTE>(e & 0x40 ? 133 : 5),
            static_cast<BYTE>(e & 0x20 ? 192 : 64),
            static_cast<BYTE>((e & 3) * 85),
            static_cast<BYTE>(e & 0x80 ? 133 : 5),
            cmf,
            f[5]};
}

constexpr const char* kRealTimeFiles[] = {"FL", "PR", "LK", "IND", "CMD", "CYC", "RES", "FLO", "RUN", "CMF", "CH6"};

class OspreyPagesOnDevice : public screenkit::RealTimeOnDevice<ospreytest::ScreenTest, OspreyDevice> {
protected:
    void CheckRealTimeRecord(const fs::path& base, const std::vector<int>& units) {
        RealTimeOnDevice::CheckRealTimeRecord(base, units, {std::begin(kRealTimeFiles), std::end(kRealTimeFiles)},
                                              &Expected);
    }
};

TEST_F(OspreyPagesOnDevice, ARealTimeRecordingByHandReadsBackAsTheDeviceSentIt) {
    DataFolder folder;
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Device([](OspreyDevice& d) {
        d.realTimeScripted = true;
        return 0;
    });
    s.Command(COspreyDevice::ID_REAL_TIME_ACQ);
    osprey::Page_RLTView* page = s.view->Pages().RealTimePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindowVisible());
    // The patient reference is proposed.
    CString proposal;
    driver.OnNextDialog([&](CDialog& d) {
        auto& prompt = static_cast<CDlgEdit&>(d);
        proposal = prompt.m_edit.GetWindowTextString();
        prompt.m_edit.SetWindowText(u"HAND");
        driver.ClickDlgItem(&d, IDOK);
    });
    driver.Click(&page->StartButton());
    driver.Pump();
    EXPECT_EQ(proposal, CString(u"OSP00042"));
    ASSERT_TRUE(page->IsRecordOpen());
    // The first one is never a loss; a wrap; a repeat; a gap of three.
    for (int counter : {65534, 65535, 0, 0, 3}) Serve(s, counter);
    EXPECT_EQ(page->LastCounter(), 3);
    EXPECT_EQ(driver.Beeps().size(), 2u);
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    CheckRealTimeRecord(folder.Data() / "HAND", {65534, 65535, 0, -1, -1, 3});
    EXPECT_EQ(Value(folder.Data() / "HAND.INI", u"Start Record", u"Real Record Duration"), CString(u"60"));
    EXPECT_EQ(Value(folder.Data() / "HAND.INI", u"Start Record", u"Programmed Record Duration"), CString(u"1"));
    EXPECT_EQ(Value(folder.Data() / "HAND.INI", u"Chan4", u"Name"), CString(u"CMD"));
    const QImage chart = driver.Grab(page);
    shots::Save(chart, "osprey_real_time_minute.png");
    // Back to the main page: the worker polls the configuration again.
    page->SendMessage(WM_COMMAND, 10001, 0);
    driver.Pump();
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
}

TEST_F(OspreyPagesOnDevice, AnArmedRecordingStartsOnTheOutsideRecordersCharacter) {
    DataFolder folder;
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Device([](OspreyDevice& d) {
        d.realTimeScripted = true;
        return 0;
    });
    s.Command(COspreyDevice::ID_REAL_TIME_ACQ);
    osprey::Page_RLTView* page = s.view->Pages().RealTimePage();
    ASSERT_NE(page, nullptr);
    ospreytest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);
    AnswerName(u"ARMED");
    page->SendMessage(WM_COMMAND, COspreyDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(page->IsRecording());
    EXPECT_FALSE(page->IsRecordOpen());
    EXPECT_EQ(page->GetStatusText(), CString(u"Recording of 'ARMED  Waiting Brevalis command"));
    EXPECT_FALSE(page->StartButton().IsWindowEnabled());
    EXPECT_TRUE(page->StopButton().IsWindowEnabled());
    // Nothing is recorded before the character.
    EXPECT_FALSE(fs::exists(folder.Data() / "ARMED.FL"));
    line.Send('F');
    ASSERT_TRUE(Until([&] { return page->IsRecordOpen() && !s.view->IsSynchroPortOpen(); }));
    for (int counter : {7, 8}) Serve(s, counter);
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    CheckRealTimeRecord(folder.Data() / "ARMED", {7, 8});
    EXPECT_EQ(Value(folder.Data() / "ARMED.$$$", u"Start Record", u"Real Record Duration"), CString(u"20"));
    EXPECT_TRUE(driver.Boxes().size() <= 1u);
}

// The synchro port is the one "Wren.ini" names; leaving the page while armed closes it and
// leaves "DATA" without a record.
TEST_F(OspreyPagesOnDevice, TheSynchroPortIsTheOneNamedAndLeavingWhileArmedClosesIt) {
    DataFolder folder;
    {
        std::ofstream wren("/tmp/heron-wren-" + std::to_string(::getpid()) + ".ini", std::ios::binary | std::ios::app);
        wren << "[Synchro port]\r\nID=2\r\n";
    }
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_REAL_TIME_ACQ);
    osprey::Page_RLTView* page = s.view->Pages().RealTimePage();
    ASSERT_NE(page, nullptr);
    ospreytest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    // The third port: "ID=2".
    platform::SetSerialDevice(3, line.slave);
    AnswerName(u"NAMED");
    page->SendMessage(WM_COMMAND, COspreyDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    line.Send('s');
    ASSERT_TRUE(Until([&] { return page->IsRecordOpen() && !s.view->IsSynchroPortOpen(); }));
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecording());

    AnswerName(u"LEFT");
    page->SendMessage(WM_COMMAND, COspreyDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    ASSERT_TRUE(page->IsRecording());
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_FALSE(s.view->IsSynchroPortOpen());
    EXPECT_FALSE(page->IsRecording());
    EXPECT_TRUE(page->StartButton().IsWindowEnabled());
    EXPECT_FALSE(page->StopButton().IsWindowEnabled());
    // A start character now reaches nobody.
    line.Send('S');
    driver.Pump();
    EXPECT_FALSE(page->IsRecordOpen());
    EXPECT_FALSE(fs::exists(folder.Data() / "LEFT.$$$"));
    EXPECT_FALSE(fs::exists(folder.Data() / "LEFT.FL"));
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
}

// Frames counted in steps of two: every frame follows at least one lost frame, whose filler
// reaches every file before it; a frame the page is handed twice is recorded once.
TEST_F(OspreyPagesOnDevice, AStreamedRecordingReadsBackWithAFillerPerLostFrame) {
    DataFolder folder;
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Device([](OspreyDevice& d) {
        d.streamStep = 2;
        return 0;
    });
    driver.OnNextDialog([&](CDialog& d) {
        static_cast<CDlgSetStreamingMode&>(d).m_Streaming = 1;
        d.EndDialog(IDOK);
    });
    s.Command(COspreyDevice::ID_SAMPLING);
    osprey::Page_SamplingView* page = s.view->Pages().SamplingPage();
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
    const QImage picture = driver.Grab(page);
    shots::Save(picture, "osprey_sampling_on_device.png");

    // A frame with counter c holds c + i at byte i; a filler is 0 or 255 in every row.
    const char* names[] = {"PR",   "PC",   "FLW",  "LK",   "SPD",  "DET",  "CMD",  "CH7",  "CH8",  "CH9",
                           "CH10", "CH11", "CH12", "CH13", "CH14", "CH15", "CH16", "CH17", "CH18", "CH19"};
    std::vector<std::string> files;
    for (const char* n : names) files.push_back(ReadAll(folder.Data() / (std::string("STREAM.") + n)));
    const std::size_t samples = files[0].size();
    ASSERT_EQ(samples % 25, 0u);
    // Between two frames as many fillers as frames were lost: the time base holds.
    int fillers = 0;
    int since = 0;
    int last = -1;
    for (std::size_t k = 0; k < samples; ++k) {
        SCOPED_TRACE(k);
        const BYTE p = static_cast<BYTE>(files[0][k]);
        const BYTE p1 = static_cast<BYTE>(files[1][k]);
        if (p1 == p && (p == 0 || p == 255) && static_cast<BYTE>(files[19][k]) == p) {
            ++fillers;
            ++since;
            continue;
        }
        const int c = (p - 1) & 0xFF;
        if (last >= 0) {
            EXPECT_EQ(since, ((c - last) & 0xFF) - 1);
        }
        last = c;
        since = 0;
        EXPECT_EQ(p1, static_cast<BYTE>(c + 2));
        EXPECT_EQ(static_cast<BYTE>(files[2][2 * k]), static_cast<BYTE>(c + 4));
        EXPECT_EQ(static_cast<BYTE>(files[2][2 * k + 1]), static_cast<BYTE>(c + 3));
        for (std::size_t f = 3; f < 20; ++f) EXPECT_EQ(static_cast<BYTE>(files[f][k]), static_cast<BYTE>(c + f + 2));
    }
    // Counted in twos: at least every other sample is a filler.
    EXPECT_GE(fillers, static_cast<int>(samples / 2) - 1);
    CString seconds;
    seconds.Format(u"%d", static_cast<int>(samples / 25));
    EXPECT_EQ(Value(folder.Data() / "STREAM.INI", u"Start Record", u"Real Record Duration"), seconds);
}

}  // namespace
