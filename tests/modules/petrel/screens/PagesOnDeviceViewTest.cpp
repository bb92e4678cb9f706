// The bilevel pages fed through the device screen from the simulated device, as the screen's
// worker feeds them: the main page on the configuration poll (mode 2), the real-time page's
// recordings by hand and armed for the outside recorder's 'S' on a second pseudo-terminal (mode
// 3, scripted counters with a repeat, a skip and the wrap at 65535), the sampling page's
// streamed recording (mode 5) and the real-curve page (mode 9). The files are read back byte for
// byte against what the simulator sent. The pages are opened as the screen's page commands open
// them: the others hidden, the page shown and attached to the stream buffer, the worker's mode.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgEdit.h"
#include "heron/resources/ProgramResources.h"
#include "modules/kit/data/BilevelRecordings.h"
#include "modules/petrel/device/CTernBilDevice.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"
#include "tools/devsim/modules/tern/TernMemory.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

namespace fs = std::filesystem;
using devsim::DeviceSimulator;
using devsim::petrel::PetrelDevice;
using petrel::CTernBilDevice;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The device screen with its pages opened as its page commands open them.
class PagesDevice : public CTernBilDevice {
    DECLARE_DYNCREATE(PagesDevice)

public:
    bool Open(CWnd* page, int mode, bool streaming) {
        return RunPaused([&] {
            SetStreaming(streaming);
            m_Pages.SetSamplingStreaming(streaming);
            m_Pages.ShowAll(SW_HIDE);
            m_Pages.SetStreamBuffer(&StreamBuffer());
            if (page == m_Pages.RealTimePage())
                m_Pages.ShowRealTimePage(SW_SHOW);
            else if (page)
                page->ShowWindow(SW_SHOW);
            Worker().SetMode(mode);
        });
    }
    petrel::DevicePageSet& PageSet() { return m_Pages; }
    template <class F>
    bool Paused(F&& command) {
        return RunPaused(std::forward<F>(command));
    }
};
IMPLEMENT_DYNCREATE(PagesDevice, CTernBilDevice)

class Frame : public CFrameWnd {
public:
    Frame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
    }
    int taskDevice = 0;
};

// The outside recording system's synchro line: a pseudo-terminal whose other end the test writes.
class SynchroLine {
public:
    SynchroLine() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = ptsname(master);
    }
    ~SynchroLine() {
        if (master >= 0) close(master);
    }
    SynchroLine(const SynchroLine&) = delete;
    SynchroLine& operator=(const SynchroLine&) = delete;
    void Send(char c) const { (void)!write(master, &c, 1); }
    int master = -1;
    std::string slave;
};

class PagesOnDeviceView : public ::testing::Test {
protected:
    PagesOnDeviceView() {
        heron::RegisterStringTable();
        char pattern[] = "/tmp/heron-petrel-pages-XXXXXX";
        if (::mkdtemp(pattern)) root = pattern;
        ::setenv("HERON_DATA_DIR", root.c_str(), 1);
        SetProfileFile(CString::FromUtf8((root / "profile.ini").string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDYES; });
    }
    ~PagesOnDeviceView() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
        SetProfileFile(CString());
        ::unsetenv("HERON_DATA_DIR");
        if (!root.empty()) fs::remove_all(root);
    }
    // The simulated MapleST on COM2 (COM1 is the recording system's), its link worker and the
    // frame holding the device screen.
    void Connect() {
        sim = std::make_unique<DeviceSimulator>(linktest::Device(true, 38400));
        device = devsim::petrel::Install(*sim, '+');
        sim->Update([this](devsim::DeviceState&) {
            device->realTimeScripted = true;
            device->streamStep = 1;
        });
        linktest::OnCom(2, *sim);
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        ASSERT_TRUE(worker.IsBegin());
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        ASSERT_TRUE(driver.PumpUntil([this] { return worker.GetType() == ProtocolRSThread::THREAD_IDLE; }, 20000));
        frame = new Frame;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(PagesDevice);
        ASSERT_TRUE(frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                                  &context));
        view = dynamic_cast<PagesDevice*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0), 0);
        frame->InitialUpdateFrame(nullptr, TRUE);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 10000) { return driver.PumpUntil(done, ms); }
    template <class F>
    auto Device(F&& f) {
        decltype(f(*device)) result{};
        sim->Update([&](devsim::DeviceState&) { result = f(*device); });
        return result;
    }
    // Hands the device one buffer and waits until the screen's worker has read it and the page
    // has been posted it.
    void ServeBuffer(int counter) {
        Device([counter](PetrelDevice& d) {
            d.realTimeCounters.push_back(counter);
            return 0;
        });
        ASSERT_TRUE(Until([&] { return Device([](PetrelDevice& d) { return d.realTimeCounters.empty(); }); }));
        const int asked = sim->FramesReceived('p');
        ASSERT_TRUE(Until([&] { return sim->FramesReceived('p') > asked + 1; }));
        driver.PumpFor(30);
    }
    void AnswerName(const CString& name) {
        driver.OnNextDialog([this, name](CDialog& d) {
            static_cast<CDlgEdit&>(d).m_edit.SetWindowText(name);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    fs::path Data() const { return root / "DATA"; }
    CString Value(const std::string& file, const char16_t* section, const char16_t* key) const {
        char16_t buffer[128] = {};
        GetPrivateProfileString(section, key, u"?", buffer, 128, CString::FromUtf8((Data() / file).string()));
        return CString(buffer);
    }
    // Every real-time file of `name` holds, buffer after buffer, the bytes of the scripted buffer
    // of each counter (-1: the placeholder buffer).
    void ExpectRealTimeFiles(const std::string& name, const std::vector<int>& units) {
        static const char* const files[] = {"FL", "FLC", "PR", "LK", "SET", "SPT", "RUN", "CYC", "RES", "IND", "FLO"};
        for (std::size_t f = 0; f < std::size(files); ++f) {
            SCOPED_TRACE(files[f]);
            const std::string bytes = ReadAll(Data() / (name + "." + files[f]));
            ASSERT_EQ(bytes.size(), units.size() * 250);
            for (std::size_t u = 0; u < units.size(); ++u) {
                SCOPED_TRACE(u);
                const std::vector<std::uint8_t> buffer =
                    units[u] < 0 ? std::vector<std::uint8_t>{} : devsim::tern::ScriptedBuffer(units[u]);
                for (std::size_t k = 0; k < 250; ++k) {
                    BYTE expected = k % 2 == 0 ? 250 : 5;
                    if (units[u] >= 0) {
                        BYTE ch[6];
                        for (std::size_t c = 0; c < 6; ++c) ch[c] = buffer[2 + 6 * k + c];
                        expected = modkit::bilevel::RealTimeFileBytes(ch)[f];
                    }
                    ASSERT_EQ(static_cast<BYTE>(bytes[u * 250 + k]), expected) << k;
                }
            }
        }
    }

    platform::ui::TestDriver driver;
    fs::path root;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM2\r\nBaudRate=38400\r\n"};
    std::unique_ptr<DeviceSimulator> sim;
    std::shared_ptr<PetrelDevice> device;
    ProtocolRSThread worker;
    Frame* frame = nullptr;
    PagesDevice* view = nullptr;
};

TEST_F(PagesOnDeviceView, TheMainPageShowsWhatTheConfigurationPollReads) {
    Connect();
    petrel::Page_MainView* main = view->PageSet().MainPage();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->IsWindowVisible());
    EXPECT_EQ(view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    sim->Update([](devsim::DeviceState& s) { s.hours = 4321; });
    ASSERT_TRUE(Until([&] {
        const auto& lines = main->IdentityGroup().GetTextItems();
        return lines.size() > 4 && lines[4].GetTextItemText().Find(u"04321h") != -1;
    }));
    EXPECT_EQ(main->SettingsGroup().GetTextItems().size(), 7u);
    shots::Save(driver.Grab(main), "petrel_main_page_device.png");
}

TEST_F(PagesOnDeviceView, RealTimeRecordingsByHandAndOnTheOutsideRecordersStart) {
    SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);
    Connect();
    petrel::Page_RLTView* page = view->PageSet().RealTimePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(view->Open(page, CTernBilDevice::MODE_REAL_TIME, false));
    ASSERT_TRUE(page->IsWindowVisible());

    // By hand: a repeat, the wrap at 65535 and a skip of two buffers.
    AnswerName(u"HAND");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecordOpen());
    for (int counter : {65534, 65534, 65535, 0, 3}) ServeBuffer(counter);
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    ExpectRealTimeFiles("HAND", {65534, 65535, 0, -1, -1, 3});
    EXPECT_EQ(Value("HAND.INI", u"Start Record", u"Real Record Duration"), CString(u"60"));

    // Armed: the screen opens the synchro port and listens; the 'S' starts the record.
    AnswerName(u"SYNC");
    driver.Click(&page->SynchroButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecording());
    ASSERT_TRUE(view->IsSynchroPortOpen());
    EXPECT_FALSE(fs::exists(Data() / "SYNC.$$$"));
    const int resets = sim->FramesReceived('q');
    line.Send('S');
    ASSERT_TRUE(Until([&] { return page->IsRecordOpen(); }));
    ASSERT_TRUE(Until([&] { return sim->FramesReceived('q') > resets && !view->IsSynchroPortOpen(); }));
    for (int counter : {0, 1}) ServeBuffer(counter);
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ExpectRealTimeFiles("SYNC", {0, 1});
    EXPECT_TRUE(fs::exists(Data() / "SYNC.$$$"));
    EXPECT_FALSE(fs::exists(Data() / "SYNC.INI"));
    EXPECT_EQ(Value("SYNC.$$$", u"Start Record", u"Real Record Duration"), CString(u"20"));
    EXPECT_EQ(frame->taskDevice, 0);
}

TEST_F(PagesOnDeviceView, AStreamedRecordingHoldsTheFramesTheDeviceSent) {
    Connect();
    petrel::Page_SamplingView* page = view->PageSet().SamplingPage();
    ASSERT_NE(page, nullptr);
    // The device streams once it is asked to, as the streaming-mode dialog's answer asks.
    ASSERT_TRUE(view->Paused([&] { view->GetProtocol().StartStreaming(); }));
    ASSERT_TRUE(view->Open(page, CTernBilDevice::MODE_SAMPLING, true));
    ASSERT_TRUE(page->IsWindowVisible());
    ASSERT_TRUE(page->StartButton().IsWindowVisible());
    AnswerName(u"STREAM");
    driver.Click(&page->StartButton());
    driver.Pump();
    ASSERT_TRUE(page->IsRecording());
    ASSERT_TRUE(Until([&] { return page->Recording().WrittenUnits() >= 3; }, 20000));
    driver.QueueBoxAnswer(IDYES);
    driver.Click(&page->StopButton());
    driver.Pump();
    ASSERT_FALSE(page->IsRecordOpen());
    // Byte i of frame n is n + i. A slot holds either a frame, each file its row of that frame,
    // or a marker (every row 0 or 255) for a frame the page did not get: between two frames as
    // many markers as frames were lost.
    const std::string pr = ReadAll(Data() / "STREAM.PR");
    const std::string flw = ReadAll(Data() / "STREAM.FLW");
    const std::string det = ReadAll(Data() / "STREAM.DET");
    const std::string lk = ReadAll(Data() / "STREAM.LK");
    ASSERT_GE(pr.size(), 75u);
    ASSERT_EQ(flw.size(), 2 * pr.size());
    ASSERT_EQ(det.size(), pr.size());
    ASSERT_EQ(lk.size(), pr.size());
    int last = -1;
    int markers = 0;
    int frames = 0;
    for (std::size_t k = 0; k < pr.size(); ++k) {
        SCOPED_TRACE(k);
        const BYTE p = static_cast<BYTE>(pr[k]);
        const BYTE d = static_cast<BYTE>(det[k]);
        const WORD f = static_cast<WORD>(static_cast<BYTE>(flw[2 * k]) | static_cast<BYTE>(flw[2 * k + 1]) << 8);
        const int n = (d - 9) & 0xFF;  // DET is row 7, the frame's byte 9
        const bool frame = p == static_cast<BYTE>(((n + 1) & 0xFF) * 2) &&
                           f == static_cast<WORD>(((n + 5) & 0xFF) << 8 | ((n + 6) & 0xFF)) &&
                           static_cast<BYTE>(lk[k]) == ((n + 7) & 0xFF);
        if (!frame) {
            ASSERT_TRUE(p == d && (p == 0 || p == 255) && f == p) << int(p) << " " << int(d) << " " << f;
            ++markers;
            continue;
        }
        if (last >= 0 && n != last) {
            ASSERT_EQ((n - last - 1) & 0xFF, markers) << n << " after " << last;
        }
        last = n;
        markers = 0;
        ++frames;
    }
    EXPECT_GT(frames, static_cast<int>(pr.size()) / 2);
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Real Record Duration"),
              CString::FromUtf8(std::to_string(pr.size() / 25)));
    shots::Save(driver.Grab(page), "petrel_sampling_device.png");
    view->Paused([&] { view->GetProtocol().StopStreaming(); });
}

TEST_F(PagesOnDeviceView, TheRealCurvePageDrawsTheConvertersSamples) {
    Connect();
    petrel::Page_RealCurveView* page = view->PageSet().RealCurvePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(view->Open(page, CTernBilDevice::MODE_REAL_CURVE, false));
    const int start = page->FastX();
    ASSERT_TRUE(Until([&] { return page->FastX() >= start + 10 * petrel::Page_RealCurveView::kFastStep; }));
    EXPECT_GE(sim->FramesReceived('k'), 1);
    const CRect& fast = page->ZoneAt(1).rect;
    for (int curve : {0, 1}) {
        EXPECT_GT(page->LastFastY(curve), fast.top);
        EXPECT_LT(page->LastFastY(curve), fast.bottom);
    }
}

}  // namespace
