// The frame's connection against the real link worker and a simulated device on a terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/core/Module.h"
#include "platform/serial/SerialPortNames.h"
#include "tests/heron/HeronTestSupport.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

namespace fs = std::filesystem;

// The speed equals the BaudRate the fixture writes to Wren.ini, so a change of one needs the same
// change of the other.
devsim::DeviceSimulator::Options EchoingDevice() {
    devsim::DeviceSimulator::Options o;
    o.echo = true;
    o.speed = 38400;
    return o;
}

// Starts the program against the simulator. The base fixture and the member sim are built before
// the constructor body runs, so the data folder and the simulated terminal already exist when the
// settings are written. Each test presses the button by sending UM_TASK_DEVICE and pumps messages
// until the detection settles.
class FrameLink : public heron_test::HeronFixture {
protected:
    FrameLink() {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program starts.
        std::ofstream(fs::path(data.Path()) / "Wren.ini", std::ios::binary)
            << "[Serial port]\r\nPort type=1\r\nID=COM1\r\nBaudRate=38400\r\n";
        // Port 1 is the COM1 named in the settings just written; from here on opening it reaches
        // the simulator's terminal.
        platform::SetSerialDevice(1, sim.SlavePath());
        const fs::path folder = fs::path(data.Path()) / "modules";
        fs::create_directories(folder);
        // The test plugin takes the file name of the real module, so the frame loads it in its
        // place. copy_file throws when the source is missing or the target exists, so the folder
        // has to be fresh for each test.
        fs::copy_file(HERON_DEVICE_PLUGIN, folder / "libgannet.so");
        m_plugin = (folder / "libgannet.so").string();
        CMainFrame::SetModuleFolder(CString::FromUtf8(folder.string()));
        // An ASSERT returns from its function and cannot be used in a constructor. After a failure
        // here the tests stop at their own check that frame is not null.
        EXPECT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    }
    // The window goes first, while the simulator still lives: sim is a member and is destroyed
    // after this body. The module folder and the port table are process-wide and would otherwise
    // reach the next test.
    ~FrameLink() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        CMainFrame::SetModuleFolder(CString());
        platform::ClearSerialDevices();
    }
    // True means that the state is neither made nor detecting any more, not that a device was
    // found, so callers check the state next. It is also true at once if no attempt was begun,
    // which is why they first check what the button returned.
    bool DetectionEnds() {
        return driver.PumpUntil(
            [&] {
                return frame->GetLinkState() != CMainFrame::kLinkMade &&
                       frame->GetLinkState() != CMainFrame::kLinkDetecting;
            },
            30000);
    }
    // With a device or analysis view active the cast gives null and the answer is false.
    bool AtHome() const {
        auto* view = dynamic_cast<PatientMgrView*>(frame->GetActiveView());
        return view && view->GetCurrentPage() == PatientMgrView::kPageHome;
    }

    devsim::DeviceSimulator sim{EchoingDevice()};
    CMainFrame* frame = nullptr;
    std::string m_plugin;
};

TEST_F(FrameLink, ADeviceThatAnswersGetsItsModuleAndTheButtonAgainEndsTheConnection) {
    ASSERT_NE(frame, nullptr);
    // One message both starts and ends the connection. The tests see 0 when an attempt begins, 1
    // when a connection was ended and -1 when the worker could not begin.
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    ASSERT_NE(frame->GetLinkWorker(), nullptr);
    ASSERT_TRUE(DetectionEnds());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
    EXPECT_NE(frame->GetModuleHandle(), nullptr);
    EXPECT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, "CTestDeviceView");
    EXPECT_TRUE(driver.Boxes().empty());
    // The module's view holds the frame's worker, paused and idle: it drives the link now.
    using Held = ProtocolRSThread* (*)();
    // The pointer leads into the loaded module, so it is called before the second press below
    // releases that module.
    auto held = reinterpret_cast<Held>(GetProcAddress(frame->GetModuleHandle(), "HeronTestHeldWorker"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held(), frame->GetLinkWorker());
    EXPECT_EQ(frame->GetLinkWorker()->GetType(), ProtocolRSThread::THREAD_IDLE);
    // Ticks while connected leave the link to the view.
    driver.PumpFor(1200);
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);

    // The second press does its work before SendMessage returns: worker, module and device view
    // are checked without pumping in between.
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 1);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_TRUE(AtHome());
}

TEST_F(FrameLink, ASilentDeviceIsToldAndTheButtonWorksAgainAtOnce) {
    ASSERT_NE(frame, nullptr);
    // Silenced before the press, so that no answer can slip through before the detection starts.
    sim.SetSilent(true);
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    // The home page shows its connection animation while the worker looks for a device.
    auto* manager = dynamic_cast<PatientMgrView*>(frame->GetActiveView());
    // The pointer stays usable after the detection, because without a device no module view
    // replaces the home page.
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(driver.PumpUntil([&] { return manager->IsSearchAnimationRunning(); }, 5000));
    ASSERT_TRUE(DetectionEnds());
    EXPECT_FALSE(manager->IsSearchAnimationRunning());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkFailed);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    // Fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_NE(driver.Boxes().back().text.Find(u"No connection"), -1) << driver.Boxes().back().text.ToUtf8();
    EXPECT_TRUE(AtHome());
    // The new attempt is still running when the test ends, so the fixture's destructor also closes
    // a frame with a live worker.
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    EXPECT_NE(frame->GetLinkWorker(), nullptr);
}

// The connection button looks pressed while the connection lasts, and no longer once it ended
// without the button: the device view's own end after a lost link, or no device found.
TEST_F(FrameLink, TheConnectionButtonLooksPressedOnlyWhileTheConnectionLasts) {
    ASSERT_NE(frame, nullptr);
    // A real click on the button is used here instead of the message, because its pressed look is
    // part of what is checked.
    MyButton& button = frame->GetTaskBar().TaskButton(5);
    driver.Click(&button);
    ASSERT_TRUE(DetectionEnds());
    ASSERT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
    EXPECT_TRUE(button.IsSelected());
    // The device view, having lost the link, ends the connection as it does: a posted message.
    frame->PostMessage(UM_TASK_DEVICE, 0, 0);
    // The message was only queued, so nothing has ended until the loop runs; the sent messages of
    // the other tests need no such wait.
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkWorker() == nullptr; }, 5000));
    EXPECT_FALSE(button.IsSelected());
    EXPECT_TRUE(AtHome());

    sim.SetSilent(true);
    driver.Click(&button);
    // Checked before DetectionEnds pumps on, while the outcome is still open.
    EXPECT_TRUE(button.IsSelected()) << "pressed while the device is looked for";
    ASSERT_TRUE(DetectionEnds());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkFailed);
    EXPECT_FALSE(button.IsSelected());
}

TEST_F(FrameLink, ALinkIdentifierOutsideTheTableLoadsNoModule) {
    ASSERT_NE(frame, nullptr);
    // The device answers as usual, but with a type that has no module. The attempt therefore gets
    // past the search and fails at the choice of the module.
    sim.Update([](devsim::DeviceState& s) { s.deviceType = 33; });
    // Compared as a difference, so dialogs shown before the press do not matter.
    const size_t dialogs = driver.DialogsShown().size();
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    ASSERT_TRUE(DetectionEnds());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkFailed);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs + 1);  // text 2027 in the document's box
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_TRUE(AtHome());
}

TEST_F(FrameLink, AWorkerThatNeverBeginsIsToldAndLeavesNoWorker) {
    ASSERT_NE(frame, nullptr);
    // Replaces the mapping made by the constructor. The settings still say COM1, and the message
    // checked below names both the port and this path.
    platform::SetSerialDevice(1, "/nonexistent/heron-tty");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
        << "a port that does not exist is told at once, not after every attempt";
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    // A failed start must not leave the frame's timer ticking with no worker behind it.
    EXPECT_FALSE(frame->IsTimerRunning());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Serial port does not exist.\nCOM1 (/nonexistent/heron-tty)"));
    // Lets messages posted during the failed start run before the page is checked.
    driver.Pump();
    EXPECT_TRUE(AtHome());
}

TEST_F(FrameLink, ClosingWhileDetectingEndsTheWorkerAndCloses) {
    ASSERT_NE(frame, nullptr);
    sim.SetSilent(true);
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    // Waits for the detecting state itself, so that the close meets a worker at work and not one
    // just made.
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkState() == CMainFrame::kLinkDetecting; }, 5000));
    // The frame cannot be asked for its worker once it is closed, so the worker class's own
    // instance count is compared, before and after.
    const int workers = ProtocolRSThread::m_nNbinstance;
    frame->SendMessage(WM_CLOSE);
    // The window is gone; a null pointer keeps the fixture's destructor from touching it.
    frame = nullptr;
    EXPECT_EQ(ProtocolRSThread::m_nNbinstance, workers - 1);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

// A download the device view hands over while connected: stored, the connection ended, and the
// new file opened in the module's analysis view; or, when storing fails, told, the view connected.
class FrameLinkDownload : public FrameLink {
protected:
    // The base constructor has already copied the module and started the program. The record and
    // the registry both tie serial number SN-7 to PAT00000001, which is how a download with that
    // serial number leads to this patient.
    FrameLinkDownload() {
        // Held here too, so that the analysis view's hooks stay when the connection frees it.
        m_module = LoadLibrary(CString::FromUtf8(m_plugin));
        using Set = void (*)(CPPCData * (*)(), int, int);
        // A missing export leaves the hook unset without a failure here.
        if (auto set = reinterpret_cast<Set>(GetProcAddress(m_module, "HeronTestSetAnalysis")))
            set([]() -> CPPCData* { return new heron_test::TestData(); }, -1, 2470);
        CQLDataPatient record(u"PAT00000001", RootText());
        record.m_PatientInfo.m_sLastName = u"Ashdown";
        EXPECT_EQ(record.Save(false), 0);
        EXPECT_EQ(record.SetCurrentDevice(SOMNIVALE_CEDAR, u"SN-7"), 0);
        CPUIDFinder registry(RootText());
        registry.Load();
        registry.AddIdentity(CPUIDIdentity(u"Ashdown", u"Clara", CMyOleDateTime(), u"", u"PAT00000001", u"SN-7", 2470));
        EXPECT_EQ(registry.Save(), 0);
    }
    // Runs before the base destructor. The window is destroyed while this reference still keeps
    // the module's code loaded, as its views may be open; the null pointer then stops the base
    // from destroying it again.
    ~FrameLinkDownload() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        frame = nullptr;
        if (m_module) FreeLibrary(m_module);
    }
    CHeronMainDoc* Doc() const { return dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument()); }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on
    // unconnected.
    void Connect() {
        ASSERT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
        ASSERT_TRUE(DetectionEnds());
        ASSERT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
    }
    // The caller passes the object on as a bare pointer in a posted message and does not delete
    // it. The download time supplies the stored file's name: 2013-07-15 14:32 becomes
    // PAT00000001_201307151432.pat2.
    static heron_test::TestData* Download(bool failing) {
        auto* data = new heron_test::TestData();
        data->serial = u"SN-7";
        data->type = SOMNIVALE_CEDAR;
        data->downloaded = CMyOleDateTime(2013, 7, 15, 14, 32, 0);
        data->sessions = {heron_test::TestSession(CMyOleDateTime(2013, 7, 14, 23, 0, 0), 7)};
        data->failStore = failing;
        return data;
    }
    // -1 tells a missing export apart from 0, where the view heard of no stored download.
    int StoredHeard() const {
        using Get = int (*)();
        auto get = reinterpret_cast<Get>(GetProcAddress(m_module, "HeronTestStoredHeard"));
        return get ? get() : -1;
    }
    HMODULE m_module = nullptr;
};

TEST_F(FrameLinkDownload, AStoredDownloadEndsTheConnectionAndOpensInTheAnalysisView) {
    ASSERT_NE(frame, nullptr);
    Connect();
    // The answer is registered before the message is posted, because the dialog runs inside the
    // pumping below.
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });  // the patient of the serial number
    frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(Download(false)), 0);
    ASSERT_TRUE(driver.PumpUntil(
        [&] {
            // Both conditions are needed: the checks below read the document's data, so the right
            // view alone is not enough.
            return std::string(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName) == "CTestAnalysisView" &&
                   Doc()->GetData() != nullptr;
        },
        10000));
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(StoredHeard(), 1);  // told before the connection ended, so the device may erase
    EXPECT_TRUE(fs::exists(fs::path(Root()) / "PAT00000001" / "PAT00000001_201307151432.pat2"));
    EXPECT_EQ(Doc()->GetDataFileName().ToUtf8(), "PAT00000001_201307151432.pat2");
    auto* shown = dynamic_cast<heron_test::TestData*>(Doc()->GetData());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->serial.ToUtf8(), "SN-7");
    EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), 2470);
    EXPECT_TRUE(frame->GetIdentityBand().IsWindowVisible());
}

TEST_F(FrameLinkDownload, ADownloadThatCannotBeStoredIsToldAndTheDeviceStaysConnected) {
    ASSERT_NE(frame, nullptr);
    Connect();
    std::vector<std::string> lines;
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });
    // Answers are used up in order: the patient dialog first, then this one. A dialog of another
    // class adds no line, and the comparison below fails.
    driver.OnNextDialog([&lines](CDialog& d) {
        if (auto* box = dynamic_cast<CDlgConfirmation*>(&d)) lines.push_back(box->GetFirstLine().ToUtf8());
        d.EndDialog(IDOK);
    });
    frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(Download(true)), 0);
    // A fixed time, because success here means that the connection does not change and there is no
    // state to wait for.
    driver.PumpFor(500);
    EXPECT_EQ(lines, std::vector<std::string>{"Operation failed."});
    EXPECT_EQ(StoredHeard(), 0);  // nothing stored: the device keeps its sessions
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
    EXPECT_NE(frame->GetLinkWorker(), nullptr);
    EXPECT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, "CTestDeviceView");
}

}  // namespace
