// Recordings made through the device screen against the simulated device: the real-time page
// opened by 10025 and fed by the screen's worker, armed on "Synchro ACQ" and started by the
// outside recorder's 'S' on the second pseudo-terminal, or started by hand; the sampling page
// opened by 10026 with the stream. The files are read back byte for byte against the buffers and
// frames the simulator sent.

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using devsim::gannet::GannetDevice;
using gannet::CTernAutoDevice;
using gannet::Page_RLTView;
using gannet::Page_SamplingView;
using screentest::Screen;
using screentest::SynchroLine;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real-time files in descriptor order, and the byte each takes from one frame
// (detection, pressure, leak, status A, status B, sixth byte).
struct RealTimeFile {
    const char* extension;
    BYTE (*value)(const BYTE* f);
};
BYTE Indicators(const BYTE* f) {
    BYTE v = 127;
    if (f[3] & 0x10) v = 170;
    if (f[3] & 0x04) v = 213;
    if (f[3] & 0x08) v = 255;
    return v;
}
BYTE Commands(const BYTE* f) {
    BYTE v = 127;
    if (f[4] & 0x10) v = 170;
    if (f[4] & 0x04) v = 213;
    if (f[4] & 0x08) v = 255;
    if (f[4] & 0x20) v = 41;
    if (f[4] & 0x40) v = 0;
    return v;
}
const RealTimeFile kRealTimeFiles[] = {
    {"FL", [](const BYTE* f) { return f[0]; }},
    {"PR", [](const BYTE* f) { return f[1]; }},
    {"LK", [](const BYTE* f) { return f[2]; }},
    {"IND", Indicators},
    {"CMD", Commands},
    {"CYC", [](const BYTE* f) { return static_cast<BYTE>(f[3] & 0x40 ? 133 : 5); }},
    {"RES", [](const BYTE* f) { return static_cast<BYTE>(f[3] & 0x20 ? 192 : 64); }},
    {"FLO", [](const BYTE* f) { return static_cast<BYTE>((f[3] & 3) * 85); }},
    {"RUN", [](const BYTE* f) { return static_cast<BYTE>(f[3] & 0x80 ? 133 : 5); }},
    {"CMF", [](const BYTE* f) { return static_cast<BYTE>((f[4] & 3) == 1   ? 84
                                                         : (f[4] & 3) == 2 ? 170
                                                                           : 127); }},
    {"CH6", [](const BYTE* f) { return f[5]; }},
};

// The section names of an INI text, in the order they appear.
std::vector<std::string> Sections(const std::string& text) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = text.find('[', at)) != std::string::npos) {
        const std::size_t end = text.find(']', at);
        if (at == 0 || text[at - 1] == '\n') names.push_back(text.substr(at + 1, end - at - 1));
        at = end;
    }
    return names;
}

std::vector<std::string> RealTimeSections() {
    std::vector<std::string> s{"Create Info"};
    for (int c = 0; c < 32; ++c) s.push_back("Chan" + std::to_string(c));
    for (const char* n : {"Comput", "Analyze Medical Center", "Setup Medical Center", "Doctors", "Patient", "EVENT6",
                          "EVENT7", "EVENT8", "EVENT9", "Export", "Cursor Time", "Start Record"})
        s.emplace_back(n);
    return s;
}

class Recording : public screentest::ScreenTest {
protected:
    // The device on COM2: COM1 is the recording system's.
    Recording() : ScreenTest("Port type=1\r\nID=COM2\r\nBaudRate=38400\r\n") {
        char pattern[] = "/tmp/heron-recording-XXXXXX";
        if (::mkdtemp(pattern)) root = pattern;
        ::setenv("HERON_DATA_DIR", root.c_str(), 1);
        answer = [](const platform::ui::TestDriver::Box&) { return IDYES; };
    }
    ~Recording() override {
        ::unsetenv("HERON_DATA_DIR");
        if (!root.empty()) fs::remove_all(root);
    }
    fs::path Data() const { return root / "DATA"; }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        if (fs::exists(Data()))
            for (const auto& e : fs::directory_iterator(Data())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    CString Value(const std::string& file, const char16_t* section, const char16_t* key) const {
        char16_t buffer[128] = {};
        GetPrivateProfileString(section, key, u"?", buffer, 128, CString::FromUtf8((Data() / file).string()));
        return CString(buffer);
    }
    void AnswerName(const CString& name) {
        driver.OnNextDialog([this, name](CDialog& d) {
            auto& prompt = static_cast<CDlgEdit&>(d);
            prompt.m_edit.SetWindowText(name);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // Hands the device one buffer and waits until the screen's worker has read it and asked for
    // the next one, so that the page has been posted it.
    void ServeBuffer(Screen& s, int counter) {
        s.Device([counter](GannetDevice& g) {
            g.realTimeCounters.push_back(counter);
            return 0;
        });
        ASSERT_TRUE(Until([&] { return s.Device([](GannetDevice& g) { return g.realTimeCounters.empty(); }); }));
        // The read that took it asks twice more before it posts the buffer.
        const int asked = s.sim->FramesReceived('p');
        ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('p') > asked + 2; }));
        driver.PumpFor(30);
    }
    Page_RLTView* RealTimePage(Screen& s) { return dynamic_cast<Page_RLTView*>(s.view->Pages().RealTimePage()); }

    // Every channel file of `name` holds, unit after unit, the frames of the buffer `units[i]`
    // (-1: the placeholder buffer).
    void ExpectRealTimeFiles(const std::string& name, const std::vector<int>& units) {
        for (const RealTimeFile& file : kRealTimeFiles) {
            SCOPED_TRACE(file.extension);
            const std::string bytes = ReadAll(Data() / (name + "." + file.extension));
            ASSERT_EQ(bytes.size(), units.size() * 250);
            for (std::size_t u = 0; u < units.size(); ++u) {
                SCOPED_TRACE(u);
                const std::vector<std::uint8_t> buffer =
                    units[u] < 0 ? std::vector<std::uint8_t>{} : devsim::gannet::ScriptedBuffer(units[u]);
                for (std::size_t k = 0; k < 250; ++k) {
                    const BYTE expected = units[u] < 0 ? (k % 2 == 0 ? 250 : 5) : file.value(&buffer[2 + 6 * k]);
                    ASSERT_EQ(static_cast<BYTE>(bytes[u * 250 + k]), expected) << k;
                }
            }
        }
    }

    fs::path root;
};

TEST_F(Recording, TheOutsideRecordersStartCharacterStartsTheArmedRecording) {
    Screen s([](GannetDevice& g) { g.realTimeScripted = true; }, false, 38400, 2);
    ASSERT_NE(s.view, nullptr);
    SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);

    s.Command(CTernAutoDevice::ID_REAL_TIME_ACQ);
    Page_RLTView* page = RealTimePage(s);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindowVisible());
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_FALSE(page->SynchroButton().IsWindowVisible()) << "this module never shows it";

    AnswerName(u"SYNC01");
    page->SendMessage(WM_COMMAND, CTernAutoDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(page->IsRecording());
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    EXPECT_GE(page->GetStatusText().Find(u"Waiting Brevalis command"), 0) << page->GetStatusText().ToUtf8();
    EXPECT_FALSE(page->StartButton().IsWindowEnabled());
    EXPECT_TRUE(page->StopButton().IsWindowEnabled());

    // Armed: the worker only listens; a buffer the device has stays unread and nothing is recorded.
    s.Device([](GannetDevice& g) {
        g.realTimeCounters.push_back(900);
        return 0;
    });
    const int asked = s.sim->FramesReceived('p');
    const int resets = s.sim->FramesReceived('q');
    line.Send('x');
    driver.PumpFor(500);
    EXPECT_EQ(s.sim->FramesReceived('p'), asked);
    EXPECT_FALSE(page->IsRecordOpen());
    EXPECT_FALSE(fs::exists(Data() / "SYNC01.FL"));
    s.Device([](GannetDevice& g) {
        g.realTimeCounters.clear();
        return 0;
    });

    line.Send('S');
    // The start is posted to the page before the worker resets the buffer counter and lets the
    // line go.
    ASSERT_TRUE(Until([&] { return page->IsRecordOpen() && s.sim->FramesReceived('q') == resets + 1; }, 5000));
    ASSERT_TRUE(Until([&] { return !s.view->IsSynchroPortOpen(); }, 5000));
    // A repeat, the wrap at 65535, then two buffers lost.
    for (int counter : {65534, 65535, 65535, 0, 3, 4}) ServeBuffer(s, counter);
    driver.PumpFor(1100);  // the status line's next second
    const QImage chart = driver.Grab(s.frame);
    ASSERT_FALSE(chart.isNull());
    EXPECT_TRUE(shots::Save(chart, "gannet-device-real-time-synchronised.png"));

    page->SendMessage(WM_COMMAND, CTernAutoDevice::ID_CLOSE_SYNCHRO_PORT, 0);
    EXPECT_FALSE(page->IsRecording());
    EXPECT_FALSE(page->IsRecordOpen());
    EXPECT_TRUE(page->StartButton().IsWindowEnabled());

    ExpectRealTimeFiles("SYNC01", {65534, 65535, 0, -1, -1, 3, 4});
    // The synchronised descriptor keeps its own extension.
    EXPECT_TRUE(fs::exists(Data() / "SYNC01.$$$"));
    EXPECT_FALSE(fs::exists(Data() / "SYNC01.INI"));
    EXPECT_EQ(Sections(ReadAll(Data() / "SYNC01.$$$")), RealTimeSections());
    EXPECT_EQ(Value("SYNC01.$$$", u"Start Record", u"Programmed Record Duration"), CString(u"1"));
    EXPECT_EQ(Value("SYNC01.$$$", u"Start Record", u"Real Record Duration"), CString(u"70"));
    EXPECT_EQ(Value("SYNC01.$$$", u"Chan1", u"Name"), CString(u"PR"));
    EXPECT_EQ(Value("SYNC01.$$$", u"Chan11", u"Name"), CString(u"NO"));
    // Nothing asked of the user but whether to stop.
    EXPECT_TRUE(driver.Boxes().size() == 1u && driver.Boxes()[0].text.Find(u"Do you want to stop") >= 0);
    EXPECT_TRUE(s.view->Worker().IsRunning());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_REAL_TIME);
}

TEST_F(Recording, LeavingThePageClosesTheRecordAndTheSynchroWait) {
    Screen s([](GannetDevice& g) { g.realTimeScripted = true; }, false, 38400, 2);
    ASSERT_NE(s.view, nullptr);
    SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);

    // By hand: Start, three buffers, then the device screen's Back.
    s.Command(CTernAutoDevice::ID_REAL_TIME_ACQ);
    Page_RLTView* page = RealTimePage(s);
    ASSERT_NE(page, nullptr);
    AnswerName(u"HAND");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecordOpen());
    for (int counter : {7, 8, 9}) ServeBuffer(s, counter);
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_FALSE(page->IsRecordOpen());
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
    ExpectRealTimeFiles("HAND", {7, 8, 9});
    EXPECT_EQ(Value("HAND.INI", u"Start Record", u"Real Record Duration"), CString(u"30"));

    // Armed, then Quit: the record closes and the screen stops listening for the recorder, so
    // that the page shows buffers again when it is opened next.
    s.Command(CTernAutoDevice::ID_REAL_TIME_ACQ);
    AnswerName(u"ARMED");
    page->SendMessage(WM_COMMAND, CTernAutoDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    driver.Click(&page->QuitButton());
    driver.Pump();
    EXPECT_FALSE(page->IsRecording());
    EXPECT_FALSE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_FALSE(fs::exists(Data() / "ARMED.FL")) << "never started";

    s.Command(CTernAutoDevice::ID_REAL_TIME_ACQ);
    AnswerName(u"AGAIN");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecordOpen());
    ServeBuffer(s, 20);
    driver.Click(&page->StopButton());
    driver.Pump();
    ExpectRealTimeFiles("AGAIN", {20});
}

TEST_F(Recording, TheStreamedFramesAreRecordedThroughTheSamplingEntry) {
    Screen s([](GannetDevice& g) { g.streamStep = 1; }, false, 38400, 2);
    ASSERT_NE(s.view, nullptr);
    driver.OnNextDialog([this](CDialog& d) {
        driver.ClickDlgItem(&d, CDlgSetStreamingMode::IDC_STREAMING);
        driver.ClickDlgItem(&d, IDOK);
    });
    s.Command(CTernAutoDevice::ID_SAMPLING);
    auto* page = dynamic_cast<Page_SamplingView*>(s.view->Pages().SamplingPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindowVisible());
    ASSERT_TRUE(s.view->Pages().IsSamplingStreaming());
    EXPECT_TRUE(page->StartButton().IsWindowVisible());

    AnswerName(u"STREAM");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecording());
    ASSERT_TRUE(Until([&] { return ReadAll(Data() / "STREAM.PR").size() >= 100; }, 15000));
    driver.Click(&page->StopButton());
    driver.Pump();
    EXPECT_FALSE(page->IsRecording());
    // "Pause sampling" parks the screen's worker and the second press lets it go on.
    driver.Click(&page->PauseButton());
    EXPECT_FALSE(s.view->Worker().IsRunning());
    driver.Click(&page->PauseButton());
    EXPECT_TRUE(s.view->Worker().IsRunning());
    driver.Click(&page->QuitButton());
    driver.Pump();
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);

    // A frame of counter c holds c + i in its byte i; a lost frame leaves one placeholder cell,
    // the same value in every row.
    std::vector<std::string> rows(20);
    for (int r = 0; r < 20; ++r) {
        const std::string extension = r == 0   ? "PR"
                                      : r == 1 ? "PC"
                                      : r == 2 ? "FLW"
                                      : r == 3 ? "LK"
                                      : r == 4 ? "SPD"
                                      : r == 5 ? "DET"
                                      : r == 6 ? "CMD"
                                               : "CH" + std::to_string(r);
        rows[static_cast<std::size_t>(r)] = ReadAll(Data() / ("STREAM." + extension));
    }
    const std::size_t cells = rows[0].size();
    ASSERT_GE(cells, 100u);
    ASSERT_EQ(cells % 25, 0u);
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].size(), r == 2 ? 2 * cells : cells) << r;
    int last = -1;
    std::size_t pending = 0, frames = 0;
    for (std::size_t k = 0; k < cells; ++k) {
        SCOPED_TRACE(k);
        const auto at = [&](std::size_t r) { return static_cast<BYTE>(rows[r][r == 2 ? 2 * k : k]); };
        const BYTE p = at(0);
        if (at(1) == p) {  // a placeholder
            ASSERT_GE(last, 0) << "the first cell is a frame";
            ++pending;
            for (std::size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(at(r), p) << r;
            continue;
        }
        const int c = (p + 255) & 0xFF;
        if (last >= 0) {
            const std::size_t lost = static_cast<std::size_t>(std::max(((c - last) & 0xFF) - 1, 0));
            ASSERT_EQ(pending, lost) << last << " to " << c;
        }
        pending = 0;
        ++frames;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int byte = r < 2 ? static_cast<int>(r) + 1 : r == 2 ? 4 : static_cast<int>(r) + 2;
            ASSERT_EQ(at(r), static_cast<BYTE>(c + byte)) << r;
        }
        ASSERT_EQ(static_cast<BYTE>(rows[2][2 * k + 1]), static_cast<BYTE>(c + 3)) << "flow, high byte second";
        last = c;
    }
    EXPECT_GT(frames, cells / 2);
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Real Record Duration"),
              CString::FromUtf8(std::to_string(cells / 25)));
    EXPECT_EQ(Value("STREAM.INI", u"Chan2", u"Bit"), CString(u"16"));
}

}  // namespace
