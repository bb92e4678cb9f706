/*
 * Exercises the main frame of the application end to end: settings read at start, language change,
 * window placement, module loading, view switching, tasks, shortcuts, size limits and dropped
 * files. A test writes what it needs into the profile or the module folder first, then calls
 * Start, because InitInstance reads them while it builds the frame. From there it drives the frame
 * by messages or direct calls and checks getters, the active view and the values written back.
 * RecordingView stands in for a real view and keeps its log and its closing answer in statics,
 * which outlive both the view and the test. A test that closes the frame must also clear the
 * fixture's pointer to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/base/LinkSettingsFile.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/Profile.h"
#include "platform/ui/CView.h"
#include "platform/ui/Monitors.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/Shots.h"

// A view that records what it is told before and after its initial update.
class RecordingView : public CView {
    DECLARE_DYNCREATE(RecordingView)
public:
    // The log is static because the frame creates the view from its runtime class, so a test has
    // no instance to ask beforehand. It goes on growing across views and tests; clear it before
    // the step to be measured.
    static std::vector<std::pair<UINT, WPARAM>>& Log() {
        static std::vector<std::pair<UINT, WPARAM>> log;
        return log;
    }
    // Zero cannot clash with a logged message, since WindowProc records only WM_COMMAND and
    // numbers from WM_USER up.
    static constexpr UINT kInitialUpdate = 0;
    // Returned by reference so that a test can set the answer to UM_CLOSE_INFO by assignment. The
    // value stays for later views until it is set again.
    static LRESULT& CloseAnswer() {
        static LRESULT answer = 0;
        return answer;
    }
    // The wParam slot carries the view's visibility at this moment, so one log entry proves both
    // the order and the state.
    void OnInitialUpdate() override { Log().emplace_back(kInitialUpdate, IsWindowVisible()); }
    RecordingView() {
        // The technical command comes by the frame's ordinary command routing.
        MapCommand(CMainFrame::kCmdTechnical, &RecordingView::OnTechnical);
    }

    // Logs in the same form as WindowProc, so a command that arrives by routing and one that
    // arrives as a message can be compared in one list.
    void OnTechnical() { Log().emplace_back(WM_COMMAND, CMainFrame::kCmdTechnical); }

protected:
    // Messages from WM_USER up end here with 0, or with CloseAnswer for UM_CLOSE_INFO, and do not
    // reach CView. WM_COMMAND is logged and still passed on, so mapped handlers keep working.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER || message == WM_COMMAND) Log().emplace_back(message, wParam);
        if (message == UM_CLOSE_INFO) return CloseAnswer();
        return message >= WM_USER ? 0 : CView::WindowProc(message, wParam, lParam);
    }
};
// Together with DECLARE_DYNCREATE this lets the frame build the view from
// RUNTIME_CLASS(RecordingView) alone.
IMPLEMENT_DYNCREATE(RecordingView, CView)

namespace {

namespace fs = std::filesystem;

CString Read(const CString& file, LPCTSTR section, LPCTSTR key) {
    TCHAR buffer[300] = {};
    GetPrivateProfileString(section, key, u"<none>", buffer, 300, file);
    return CString(buffer);
}

class MainFrame : public heron_test::HeronFixture {
protected:
    // Runs after a failed assertion too, so a frame left open does not reach the next test. The
    // module folder is set by a static call and would otherwise carry over from PlaceModule.
    ~MainFrame() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        CMainFrame::SetModuleFolder(CString());
    }
    CString Profile() const { return app.GetProfilePath(); }
    void Set(LPCTSTR section, LPCTSTR key, LPCTSTR value) { WritePrivateProfileString(section, key, value, Profile()); }
    static CString Decimal(int value) { return CString::FromUtf8(std::to_string(value)); }
    // Must run before Start, which applies the placement. The profile holds a width and a height,
    // not the right and bottom edges, hence the conversion.
    void SetPlacement(const CRect& r) {
        Set(u"Display", u"ShowCmd", u"5");
        Set(u"Display", u"XPos", Decimal(r.left));
        Set(u"Display", u"YPos", Decimal(r.top));
        Set(u"Display", u"Width", Decimal(r.Width()));
        Set(u"Display", u"Height", Decimal(r.Height()));
    }
    // A place of 1100 x 760 at (30, 40) where the screen holds it, else as much as it holds.
    static CRect OnTheScreen() {
        // With a work area of 1920 x 1040 at the origin this gives (30, 40) to (1130, 800). With
        // 1024 x 700 the width shrinks to 1024, the left edge to 0 and the height to 660, so the
        // bottom still ends at 700.
        MONITORINFO monitor{};
        // GetMonitorInfo fails unless cbSize tells it which structure it is given.
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const CRect work(monitor.rcWork);
        const int width = std::min(1100, work.Width()), height = std::min(760, work.Height() - 40);
        const int left = work.left + std::min(30, work.Width() - width), top = work.top + 40;
        return CRect(left, top, left + width, top + height);
    }
    // Returns void because the ASSERT macros need that. It may be called several times in one test
    // with the same app object, as long as the earlier frame has been destroyed.
    void Start() {
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        driver.Pump();
        SizeMainWindow(*frame);
    }
    // A module folder of the test's own, holding `library` under the name `file`.
    void PlaceModule(const char* library, const std::string& file) {
        // The library is copied under a name of the caller's choice, so a test can vary the case
        // of the name or put a library without the entry point in a module's place. An earlier
        // copy is overwritten.
        const fs::path folder = fs::path(data.Path()) / "modules";
        fs::create_directories(folder);
        fs::copy_file(library, folder / file, fs::copy_options::overwrite_existing);
        CMainFrame::SetModuleFolder(CString::FromUtf8(folder.string()));
    }
    // Points at the app's main window. WM_CLOSE destroys that window, so tests set this to nullptr
    // afterwards; otherwise the destructor would use a dangling pointer.
    CMainFrame* frame = nullptr;
};

using MainFrameAtSizes = heron_test::AtWindowSizes<MainFrame>;

TEST_P(MainFrameAtSizes, StartsWithTheHomeViewTitleAndNoMenu) {
    Start();
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
    CString title;
    frame->GetWindowText(title);
    // Six characters are the space and the five of "2.9.0"; the text before them is left open.
    EXPECT_TRUE(title.Right(6) == u" 2.9.0") << title.ToUtf8();
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    // Link identifiers 34 to 43 in table order, device codes 2400 to 2490.
    const std::vector<CString>& table = frame->GetDeviceTable();
    // The table is flat, with three strings to a row: identifier, name, device code. Ten rows make
    // 30 entries, and row n starts at 3 * n, so the last row is at 27 to 29.
    ASSERT_EQ(table.size(), 30u);
    EXPECT_TRUE(table[0] == u"34" && table[1] == u"finch" && table[2] == u"2400");
    EXPECT_TRUE(table[27] == u"43" && table[28] == u"petrel" && table[29] == u"2490");
    // The frame reports 1 where the link settings file holds 2, so the two numbers must not be
    // compared directly. The value is kept in that file, not in the profile.
    EXPECT_EQ(frame->GetPortType(), 1);
    EXPECT_TRUE(Read(common::linksettings::FilePath(), u"Serial port", u"Port type") == u"2");
    EXPECT_TRUE(driver.GrabToPng(frame, shots::Path(Shot("heron_main_start.png"))));
}

// One row of the settings test: the text put into the profile, the getter to ask after the start,
// and the text expected in the profile afterwards.
struct SettingsCase {
    const char* name;
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
    // Returning int lets flags, numbers and the language identifier share one column.
    std::function<int(const CMainFrame&)> get;
    int expected;
    // The test looks at fileKey to decide whether to read the profile back, so the three file
    // fields are null together.
    const char16_t* fileSection;
    const char16_t* fileKey;
    const char16_t* fileValue;  // nullptr: not checked
};

TEST_F(MainFrame, ReadsEachSettingWithItsDefaultClampAndWriteBack) {
    const auto units = [](const CMainFrame& f) { return f.GetUnits(); };
    const auto pressure = [](const CMainFrame& f) { return f.GetPressureUnit(); };
    // Yields 1 only when keep is set and both ask and erase are clear, so an expected 1 also
    // proves that the choices exclude each other.
    const auto keep = [](const CMainFrame& f) { return f.GetDeviceKeep() && !f.GetDeviceAsk() && !f.GetDeviceErase(); };
    const auto erase = [](const CMainFrame& f) { return f.GetDeviceErase() && !f.GetDeviceKeep(); };
    const auto percent = [](const CMainFrame& f) { return f.GetTimePercent(); };
    const auto hours = [](const CMainFrame& f) { return f.GetHoursNumber(); };
    const auto language = [](const CMainFrame& f) { return static_cast<int>(f.GetLanguage()); };
    // What the frame uses and what the file holds can differ. Action 7 acts as keep, yet 7 stays
    // in the file; language 0 runs as 1033, yet 0 stays. Out of range numbers are replaced in both
    // places: percent -5 becomes 100 and hours 24 becomes 12. Percent "abc" reads as 0, which is
    // accepted and written back as "0".
    const std::vector<SettingsCase> cases = {
        {"empty Units", u"UI", u"Units", u"", units, 1, u"UI", u"Units", u"ST"},
        {"US units", u"UI", u"Units", u"US", units, 0, u"UI", u"Units", u"US"},
        {"empty PresUnits", u"UI", u"PresUnits", u"", pressure, 0, u"UI", u"PresUnits", u"CMH2O"},
        {"hPa", u"UI", u"PresUnits", u"HPA", pressure, 1, nullptr, nullptr, nullptr},
        {"empty device action", u"General", u"ActionAfterDeviceDownload", u"", keep, 1, u"General",
         u"ActionAfterDeviceDownload", u"2"},
        {"device action 7", u"General", u"ActionAfterDeviceDownload", u"7", keep, 1, u"General",
         u"ActionAfterDeviceDownload", u"7"},
        {"device action erase", u"General", u"ActionAfterDeviceDownload", u"1", erase, 1, nullptr, nullptr, nullptr},
        {"percent 100", u"Compliance", u"TimePercent", u"100", percent, 100, u"Compliance", u"TimePercent", u"100"},
        {"percent -5", u"Compliance", u"TimePercent", u"-5", percent, 100, u"Compliance", u"TimePercent", u"100"},
        {"percent no number", u"Compliance", u"TimePercent", u"abc", percent, 0, u"Compliance", u"TimePercent", u"0"},
        {"hours 12", u"Compliance", u"HoursNumber", u"12", hours, 12, u"Compliance", u"HoursNumber", u"12"},
        // The dialog offers up to 23 hours; such a value survives the next start.
        {"hours 13", u"Compliance", u"HoursNumber", u"13", hours, 13, u"Compliance", u"HoursNumber", u"13"},
        {"hours 24", u"Compliance", u"HoursNumber", u"24", hours, 12, u"Compliance", u"HoursNumber", u"12"},
        {"French without its pack", u"UI", u"Lang", u"1036", language, 1033, nullptr, nullptr, nullptr},
        {"no language", u"UI", u"Lang", u"0", language, 1033, u"UI", u"Lang", u"0"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from an empty profile, so values written back by the row before cannot
        // influence it.
        fs::remove(app.GetProfilePath().ToUtf8());
        Set(c.section, c.key, c.value);
        Start();
        EXPECT_EQ(c.get(*frame), c.expected);
        if (c.fileKey) {
            EXPECT_EQ(Read(Profile(), c.fileSection, c.fileKey).ToUtf8(), CString(c.fileValue).ToUtf8());
        }
        // The frame has to go before the next row calls Start, which runs InitInstance again and
        // makes a new one.
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(MainFrame, LanguageChangesAtRunTimeWithTheDutchRuleAndFallsBackWithoutItsPack) {
    Start();
    const fs::path packs = fs::path(data.Path()) / "packs";
    fs::create_directories(packs);
    platform::ResourceTable dutch("MarlinNLD");
    // This string supplies the title text in front of the version, which the title check below
    // relies on.
    dutch.AddString(57344, u"Heron NL");
    const std::vector<BYTE> bytes = platform::WriteLanguagePack(dutch);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the pack is looked for. Binary mode keeps the bytes unchanged.
    std::ofstream(packs / platform::LanguagePackFileName("NLD"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    platform::LanguageModules::Instance().SetFolder(packs);

    // The language identifier travels in lParam: 1043 is Dutch, 1036 French and 1033 US English.
    EXPECT_EQ(frame->SendMessage(UM_SET_LANGUAGE, 0, 1043), 0);
    EXPECT_EQ(frame->GetLanguage(), 1043);
    // Switching to Dutch also turns on these two compliance options, and both are written to the
    // profile at once rather than at close.
    EXPECT_EQ(frame->GetWithoutHypopneaCNT(), 1);
    EXPECT_EQ(frame->GetActionTypeVisuRampe(), 1);
    EXPECT_TRUE(Read(Profile(), u"UI", u"Lang") == u"1043");
    EXPECT_TRUE(Read(Profile(), u"Compliance", u"WithoutHypopneaCNT") == u"1");
    EXPECT_TRUE(Read(Profile(), u"Compliance", u"ActionTypeVisuRampe") == u"1");
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title.ToUtf8(), "Heron NL 2.9.0");

    // No French pack: US English and the program's own texts.
    frame->SendMessage(UM_SET_LANGUAGE, 0, 1036);
    EXPECT_EQ(frame->GetLanguage(), 1033);
    EXPECT_TRUE(Read(Profile(), u"UI", u"Lang") == u"1033");
    frame->GetWindowText(title);
    EXPECT_NE(title.ToUtf8(), "Heron NL 2.9.0");
    // LanguageModules is a single shared instance, so its folder is put back for the tests that
    // follow.
    platform::LanguageModules::Instance().SetFolder(fs::path(app.GetProgramFolder().ToUtf8()));
}

TEST_F(MainFrame, PlacementIsSavedOnCloseAndRestoredAtTheNextStart) {
    const CRect placed = OnTheScreen();
    SetPlacement(placed);
    Start();
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect, placed);
    // Closing writes the placement into the profile and destroys the frame, so the values below
    // are read from the file alone.
    frame->SendMessage(WM_CLOSE);
    frame = nullptr;
    EXPECT_EQ(Read(Profile(), u"Display", u"Width"), Decimal(placed.Width()));
    EXPECT_EQ(Read(Profile(), u"Display", u"XPos"), Decimal(placed.left));

    // A maximised frame comes back maximised; the saved coordinates are not applied.
    Set(u"Display", u"ShowCmd", u"3");
    Start();
    driver.Pump();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_EQ(frame->GetShowCommand(), 3);
}

TEST_F(MainFrame, TenStartsAndClosesLeaveTheWindowWhereItWasAndWholeOnTheScreen) {
    const auto saved = [&] {
        return std::vector<CString>{Read(Profile(), u"Display", u"XPos"), Read(Profile(), u"Display", u"YPos"),
                                    Read(Profile(), u"Display", u"Width"), Read(Profile(), u"Display", u"Height")};
    };
    SetPlacement(OnTheScreen());
    // Read before the first start, so each round is compared with the requested place and not with
    // the previous round. A shift of one pixel per start would fail in round 1.
    const std::vector<CString> first = saved();
    for (int round = 0; round < 10; ++round) {
        Start();
        frame->SendMessage(WM_CLOSE);
        frame = nullptr;
        ASSERT_EQ(saved(), first) << "after start " << round + 1;
    }

    // A place partly or wholly off the screen comes back whole onto its working area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const CRect work(monitor.rcWork);
    const int w = std::min(1024, work.Width()), h = std::min(700, work.Height());
    // Builds a rectangle of the common test size, so the cases differ only in their top left
    // corner.
    const auto at = [&](int left, int top) { return CRect(left, top, left + w, top + h); };
    // A rectangle that fits is moved, not shrunk. With a work area of 1920 x 1040 at the origin,
    // "past the right edge" goes from 1820..2844 to 896..1920 and keeps its width of 1024. One
    // that is too large in both directions becomes the work area itself.
    const struct {
        const char* what;
        CRect saved;
        CRect placed;
    } cases[] = {
        {"title bar above the screen", at(work.left, work.top - 11), at(work.left, work.top)},
        {"past the right edge", at(work.right - 100, work.top), at(work.right - w, work.top)},
        {"on a monitor gone", at(-5000, -5000), at(work.left, work.top)},
        {"larger than the screen", CRect(work.left, work.top, work.right + 300, work.bottom + 200), work},
    };
    for (const auto& c : cases) {
        // The calculation is checked on its own first, then through a real start with the same
        // rectangle in the profile.
        EXPECT_EQ(CMainFrame::KeepOnMonitor(c.saved), c.placed) << c.what;
        SetPlacement(c.saved);
        Start();
        CRect rect;
        frame->GetWindowRect(&rect);
        EXPECT_TRUE(work.PtInRect(rect.TopLeft())) << c.what;
        EXPECT_LE(rect.right, work.right) << c.what;
        EXPECT_LE(rect.bottom, work.bottom) << c.what;
        frame->SendMessage(WM_CLOSE);
        frame = nullptr;
    }
}

TEST_F(MainFrame, SelectsModulesByDeviceCodeAndLinkIdentifier) {
    Start();
    // Codes 2465 and 0 belong to no row. An empty name marks them, and the loop derives the
    // expected failure from it; the name left by the previous successful selection must be gone as
    // well.
    const std::vector<std::pair<int, const char16_t*>> codes = {
        {2400, u"Finch"},  {2420, u"Osprey"}, {2440, u"Bilevel"}, {2450, u"Shrike"},
        {2470, u"Gannet"}, {2490, u"Petrel"}, {2465, u""},        {0, u""},
    };
    for (const auto& [code, name] : codes) {
        EXPECT_EQ(frame->SelectModuleByDeviceCode(code), *name != 0) << code;
        EXPECT_TRUE(frame->GetModuleName() == name) << code;
    }
    const size_t dialogs = driver.DialogsShown().size();
    // Identifier -1 counts as success and shows no dialog, unlike an identifier that is merely
    // unknown.
    EXPECT_EQ(frame->SelectModuleByLinkID(-1, "InitDll"), 0);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs);
    // Identifier 44 is in no row: text 2027, nothing loaded.
    EXPECT_EQ(frame->SelectModuleByLinkID(44, "InitDll"), -1);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs + 1);
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
}

TEST_P(MainFrameAtSizes, LoadsAModuleFromItsFolderWithoutRegardToCaseAndReturnsHome) {
    // The capital G is the point of the file name: the lookup must find the library whatever the
    // case of its letters.
    PlaceModule(HERON_DEVICE_PLUGIN, "libGannet.so");
    Start();
    ASSERT_EQ(frame->SelectModuleByLinkID(40, "InitDllAnalysis"), 0);
    EXPECT_NE(frame->GetModuleHandle(), nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
    // The view's class lives in the loaded library, so it is recognised by its runtime class name
    // instead of RUNTIME_CLASS.
    EXPECT_STREQ(view->GetRuntimeClass()->m_lpszClassName, "CTestAnalysisView");
    EXPECT_TRUE(driver.GrabToPng(frame, shots::Path(Shot("heron_main_module_view.png"))));
    frame->ShowPatientManager();
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
    // Going home also clears the module selection, not just the view.
    EXPECT_TRUE(frame->GetModuleName().IsEmpty());
}

TEST_F(MainFrame, AModuleWithoutTheEntryIsFreedAfterItsText) {
    // Row 43 is petrel, so this library is found and loaded, but it lacks the InitDll entry. The
    // call must then report -1, show the text and leave no module handle behind.
    PlaceModule(HERON_PLAIN_LIBRARY, "libpetrel.so");
    Start();
    EXPECT_EQ(frame->SelectModuleByLinkID(43, "InitDll"), -1);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().text.ToUtf8(), "Function not found in DLL");
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
}

TEST_F(MainFrame, SwitchViewHandsOverInOrderBeforeTheViewIsShown) {
    Start();
    RecordingView::Log().clear();
    ASSERT_TRUE(frame->SwitchView(RUNTIME_CLASS(RecordingView)));
    // The hand-over messages must all come before the initial update, so that a view can already
    // use them there. The -1 is cast because WPARAM is unsigned, and the final TRUE is the
    // visibility logged by OnInitialUpdate.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {UM_SET_PROTOCOL_THREAD, 0}, {UM_SHOW_PAGE, static_cast<WPARAM>(-1)}, {UM_SET_BASE_SETTING, 0},
        {UM_SET_MEMORY_CARD, 0},     {RecordingView::kInitialUpdate, TRUE},
    };
    // More messages may follow the initial update, so only the beginning of the log is compared.
    // The size is asserted first to keep the loop within bounds.
    ASSERT_GE(RecordingView::Log().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(RecordingView::Log()[i], expected[i]) << i;
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(RecordingView)));
    // A null class is refused and the current view stays in place.
    EXPECT_FALSE(frame->SwitchView(nullptr));
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(RecordingView)));
}

}  // namespace

namespace {

TEST_F(MainFrame, TasksReturnToThePatientManagerAndAViewMayKeepTheProgramOpen) {
    Start();
    // Each task shows its page of the patient manager; a page not there is refused and the home
    // page stays.
    const struct {
        UINT task;
        LRESULT answer;
        int page;
    } tasks[] = {{UM_TASK_CONFIGURATION, 0, 49}, {UM_TASK_PATIENTS, 0, 1}, {UM_TASK_MEMORY_CARD, 0, 30}};
    for (const auto& t : tasks) {
        // Starting each task from the recording view proves that the task itself brings the
        // patient manager back.
        ASSERT_TRUE(frame->SwitchView(RUNTIME_CLASS(RecordingView)));
        EXPECT_EQ(frame->SendMessage(t.task), t.answer) << t.task;
        auto* manager = dynamic_cast<PatientMgrView*>(frame->GetActiveView());
        ASSERT_NE(manager, nullptr) << t.task;
        EXPECT_EQ(manager->GetCurrentPage(), t.page);
    }
    ASSERT_TRUE(frame->SwitchView(RUNTIME_CLASS(RecordingView)));
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdHome);
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(PatientMgrView)));
    // The back button on the home page answers what the patient manager answers.
    EXPECT_EQ(frame->SendMessage(UM_GO_BACK), 0);

    // A module view that answers 10 to UM_CLOSE_INFO keeps the program open; any other answer closes.
    ASSERT_TRUE(frame->SwitchView(RUNTIME_CLASS(RecordingView)));
    // The frame asks the active view before closing. With 10 it must still be the main window
    // afterwards.
    RecordingView::CloseAnswer() = 10;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    // Lets the second close go through, and also leaves the static answer at 0 for later tests.
    RecordingView::CloseAnswer() = 0;
    frame->SendMessage(WM_CLOSE);
    frame = nullptr;
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

}  // namespace

namespace {

TEST_F(MainFrame, ShortcutsReachTheActiveViewAsItsServiceCommands) {
    Start();
    ASSERT_TRUE(frame->SwitchView(RUNTIME_CLASS(RecordingView)));
    // Cleared after the switch, so the hand-over messages are not in the list.
    RecordingView::Log().clear();
    CWnd* view = frame->GetActiveView();
    driver.Key(view, VK_F9, MK_CONTROL | platform::ui::TestDriver::kAlt);
    // The service menu's second key, which a Linux desktop does not take for a console switch.
    driver.Key(view, VK_F9, MK_CONTROL | MK_SHIFT | platform::ui::TestDriver::kAlt);
    driver.Key(view, VK_F2, MK_CONTROL | MK_SHIFT | platform::ui::TestDriver::kAlt);
    driver.Key(view, VK_F3, MK_CONTROL | MK_SHIFT | platform::ui::TestDriver::kAlt);
    driver.Key(view, VK_F9, MK_CONTROL);  // no shortcut
    // LOWORD keeps the command identifier and drops the upper half of wParam, which tells where
    // the command came from. The technical command appears once because its handler logs it. The
    // last key press adds nothing, so five presses give four commands.
    std::vector<WPARAM> commands;
    for (const auto& [message, wParam] : RecordingView::Log())
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    EXPECT_EQ(commands, (std::vector<WPARAM>{CMainFrame::kCmdServiceMenu, CMainFrame::kCmdServiceMenu,
                                             CMainFrame::kCmdHiddenOptions, CMainFrame::kCmdTechnical}));
}

TEST_F(MainFrame, TheSmallestSizeIsTheWorkAreaUpTo1024By700) {
    Start();
    // Zeroed so that the sizes checked below can only come from the frame's answer.
    MINMAXINFO info{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    CRect rect;
    frame->GetWindowRect(&rect);
    // The limit follows the monitor under the window's centre, which need not be the primary one.
    // A work area of 1920 x 1040 gives 1024 x 700, and one of 800 x 600 gives 800 x 600.
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(rect.CenterPoint(), MONITOR_DEFAULTTONEAREST), &monitor));
    const LONG workWidth = monitor.rcWork.right - monitor.rcWork.left;
    const LONG workHeight = monitor.rcWork.bottom - monitor.rcWork.top;
    EXPECT_EQ(info.ptMinTrackSize.x, std::min<LONG>(1024, workWidth));
    EXPECT_EQ(info.ptMinTrackSize.y, std::min<LONG>(700, workHeight));
    // Without this, a work area reported as zero would satisfy the comparisons above.
    EXPECT_GT(info.ptMinTrackSize.x, 0);
}

TEST_F(MainFrame, ADataFileDroppedOnTheWindowBecomesTheDocumentsDataFile) {
    Start();
    auto* doc = dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string good = data.Path() + "/dropped.pat2";
    {
        // The document writes the file itself, so its format is one the document can read. The
        // archive is closed before the file object goes out of scope, and both are finished before
        // the drop.
        CFile file;
        ASSERT_TRUE(file.Open(CString::FromUtf8(good), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        doc->Serialize(ar);
        ar.Close();
    }
    // Dropped on the home view: the frame takes it.
    EXPECT_TRUE(driver.DropFiles(frame->GetActiveView(), {CString::FromUtf8(good)}));
    EXPECT_EQ(doc->GetDataFilePath().ToUtf8(), good);
    // A file that does not open changes nothing.
    EXPECT_TRUE(driver.DropFiles(frame, {CString::FromUtf8(data.Path() + "/missing.pat2")}));
    EXPECT_EQ(doc->GetDataFilePath().ToUtf8(), good);
}

// Supplies the window sizes for the TEST_P cases above, which run only through this instantiation.
HERON_AT_WINDOW_SIZES(MainFrameAtSizes);

}  // namespace
