// The Morvane fixed-pressure analysis view in a frame that answers as the program's does: made
// from the module's analysis entry, its output buttons, the layout at and above 800 x 600, a
// month of a card shown as bars, calendar items and a report, every outcome of a card read, the
// erase only once the frame stored the data, the data-file road, the coupled selections, the
// session detail and the error stack behind their checks.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "platform/scard/CardMedium.h"
#include "platform/ui/CWinApp.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "tests/modules/finch/analysis/FinchAnalysisFixture.h"
#include "tests/modules/kit/analysis/CardDownloadOnPcsc.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

// Drives the analysis view from outside, with window messages, key strokes and notifications, and
// reads the result from the controls, the messages the frame received and the bytes of the
// simulated card. A test first writes its settings and then makes the frame and view, with or
// without a card. A card read posts its data to the frame, which stores it in a document, and the
// view then shows that same document. Calendar, graph and report share one selection, so a change
// in one is checked in the others. Drawing is part of the order too: the report's end and scroll
// step are known once the report area has been painted, so a grab often comes before a check.
extern "C" int InitDllAnalysis(CRuntimeClass** out);

namespace {

using finch::CFinchAnalysis;
using finch_test::CardSpec;
using finch_test::FinchViewTest;
using finch_test::Month;
using finch_test::SessionBytes;

// GetWindowRect answers in screen coordinates, so the rectangle is moved into the parent's client
// area. The positions expected in the layout checks are therefore distances from the view's own
// corner, wherever the frame stands on the screen.
CRect In(CWnd& child, CWnd& parent) {
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// The header lives on this function's stack. That holds because SendMessage returns after the view
// has handled the notification; a posted message would carry a dangling pointer. Tests call this
// after SelectItems to make the view take up the new selection.
void Notify(CFinchAnalysis& view, CWnd& from, UINT id, UINT code) {
    NMHDR header{from.GetSafeHwnd(), id, code};
    view.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

using FinchAnalysis = FinchViewTest;

TEST_F(FinchAnalysis, TheEntryGivesTheViewItsButtonsAndItsLanguage) {
    CRuntimeClass* entry = nullptr;
    ASSERT_EQ(InitDllAnalysis(&entry), 0);
    ASSERT_EQ(entry, CFinchAnalysis::GetThisClass());
    EXPECT_STREQ(entry->m_lpszClassName, "CFinchAnalysis");
    Open(Month());
    // A settings file without a language is given US English.
    EXPECT_EQ(CWinAppProfile().GetProfileInt(u"UI", u"Lang", 0), 1033);
    CString font;
    EXPECT_EQ(View().GetLanguageFont(font), 0);
    EXPECT_EQ(font, CString(u"Arial"));
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible()) << "no panel before data";
    EXPECT_FALSE(View().GetNightCalendar().IsWindowVisible());
    // Each button is 40 wide with 10 between neighbours, a pitch of 50: 10 to 60 and 160 to 210.
    // The jumps from 60 to 160 and from 210 to 310 leave one place of that pitch empty.
    const struct {
        UINT id;
        const char16_t* text;
        int x;
    } outputs[] = {{953, u"PDF", 10},
                   {973, u"PDFOptions", 60},
                   {954, u"Print", 160},
                   {955, u"PrintCaddy", 210},
                   {957, u"ASCII Export", 310}};
    for (const auto& o : outputs) {
        MyButton* button = View().GetOutputButton(o.id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetSafeHwnd()) << o.id;
        EXPECT_EQ(button->GetWindowTextString(), CString(o.text));
        EXPECT_TRUE(button->HasPicture(MyButton::kUp)) << o.id;
        EXPECT_EQ(In(*button, View()).left, o.x) << o.id;
        EXPECT_EQ(In(*button, View()).Size(), CSize(40, 40)) << o.id;
    }
    // The print list in its order, every item checked without a [Caddie] key.
    const auto& items = View().GetPrintItems();
    // The size is asserted, not just expected, because the loop below indexes four items.
    ASSERT_EQ(items.GetSize(), 4);
    const PRINT_ITEM_TYPE order[] = {PRINT_INFO, PRINT_NOTES, PRINT_SYNTHESIS, PRINT_CALENDAR};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].type, order[i]);
        EXPECT_EQ(items[i].flag, 1);
    }
}

TEST_F(FinchAnalysis, JapaneseIsKeptAndDrawsInMincho) {
    // The settings are written before the view is made. 1041 must still be there at the end: the
    // US English default is for a file that has no language, not for one that has another.
    Settings("[UI]\r\nLang=1041\r\n");
    Show(Month(), 1000, 1000);
    CString font;
    View().GetLanguageFont(font);
    EXPECT_EQ(font, CString(u"MS Mincho"));
    EXPECT_EQ(CWinAppProfile().GetProfileInt(u"UI", u"Lang", 0), 1041);
    shots::Save(driver.Grab(&View().GetSynthesisArea().Frame()), "finch_synthesis_japanese.png");
    EXPECT_GT(View().GetLastReportEnd(), 0);
}

TEST_F(FinchAnalysis, LaidOutAtAndAbove800x600) {
    // The first size lies below the minimum, so its controls must stand where an 800 x 600 client
    // area would put them, partly outside the window. The other two follow the real client area.
    const struct { int width, height; } sizes[] = {{600, 400}, {1000, 700}, {1300, 900}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        Show(Month(), size.width, size.height);
        CRect client;
        View().GetClientRect(&client);
        // The expected size comes from the client rectangle, not from the frame's size, since
        // borders may take a part. At the minimum, w is 800 and g is 780: the calendar is 450 wide
        // and ends at 460, the report area runs from 470 to 770 and the vertical bar starts at
        // 775.
        const int w = std::max(static_cast<int>(client.Width()), 800);
        const int h = std::max(static_cast<int>(client.Height()), 600);
        const int g = w - 20;
        const CRect graph = In(View().GetComplianceGraph(), View());
        EXPECT_EQ(graph.left, 10);
        EXPECT_EQ(graph.Width(), g);
        EXPECT_EQ(graph.Height(), 170);
        const CRect calendar = In(View().GetNightCalendar(), View());
        EXPECT_EQ(calendar.TopLeft(), CPoint(10, 190));
        EXPECT_EQ(calendar.Width(), g / 2 + 60);
        // With h at 600 the calendar ends at 555, the buttons start at 560 and, being 40 high, end
        // exactly at 600.
        EXPECT_EQ(calendar.bottom, h - 45) << "the buttons' height and 5 below";
        const CRect area = In(View().GetSynthesisArea().Frame(), View());
        EXPECT_EQ(area.left, calendar.right + 10);
        EXPECT_EQ(area.Width(), g / 2 - 90);
        EXPECT_EQ(area.top, 190);
        EXPECT_EQ(area.Height(), calendar.Height());
        EXPECT_EQ(In(View().GetSynthesisArea().VBar(), View()).left, calendar.right + g / 2 - 75);
        EXPECT_EQ(In(View().GetSynthesisArea().HBar(), View()).bottom, area.bottom);
        for (UINT id : {953u, 973u, 954u, 955u, 957u})
            EXPECT_EQ(In(*View().GetOutputButton(id), View()).top, calendar.bottom + 5) << id;
        shots::Save(driver.Grab(frame), "finch_analysis_" + std::to_string(size.width) + ".png");
        // The frame goes at the end of each pass and its pointer is cleared, so that the next size
        // starts with a new frame. The pump lets messages left by the destruction run before that.
        frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
    }
}

TEST_F(FinchAnalysis, AMonthShowsItsBarsItsNightsAndItsReport) {
    Show(Month());
    EXPECT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
    EXPECT_TRUE(frame->Of(UM_SET_DEVICE_TASKS).empty()) << "the task bar is never asked";
    CNightCalendar& calendar = View().GetNightCalendar();
    EXPECT_TRUE(calendar.IsWindowVisible());
    EXPECT_TRUE(View().GetSynthesisArea().Frame().IsWindowVisible());
    // Nine OK sessions (the 8th has a bad sum), one mark where the set pressure rose on the 6th.
    ASSERT_EQ(calendar.GetItemCount(), 9);
    ASSERT_EQ(calendar.GetSettingChanges().size(), 1u);
    EXPECT_EQ(calendar.GetSettingChanges()[0], CMyOleDateTime(2026, 2, 6, 22, 30, 0));
    EXPECT_EQ(calendar.GetItems()[0].GetToolTip().ToUtf8(),
              "Date : 02/01/2026 - 22:30\nDuration : 07h11\nAverage pressure : 8.4 cmH²O");
    EXPECT_EQ(View().GetComplianceGraph().GetCurveCount(), 9);
    EXPECT_DOUBLE_EQ(View().GetComplianceGraph().GetYMax(), 10) << "the longest night is 8 h 20";
    // Every night selected, the graph following, the report over all of them.
    EXPECT_EQ(calendar.GetSelectedCount(), View().GetComplianceGraph().GetSelectedCount());
    // Ten days against nine calendar items: the night with the bad sum is not drawn, yet its day
    // counts as used. Being part of the selection, it also gives the average session its bad
    // checksum state.
    EXPECT_EQ(View().GetUsedDays(), 10);
    EXPECT_EQ(View().GetAverageSession().GetState(), SESSION_BAD_CHECKSUM);
    shots::Save(driver.Grab(frame), "finch_analysis_month.png");
    EXPECT_GT(View().GetLastReportEnd(), 0);
}

TEST_F(FinchAnalysis, TheTwoSelectionsFollowEachOther) {
    Show(Month());
    // Both ends of the range belong to it: the 2nd, 3rd and 4th make three nights. The 8th is
    // outside, so the average is valid here, unlike the one over the whole month.
    ChooseOnGraph(CMyOleDateTime(2026, 2, 2, 0, 0, 0), CMyOleDateTime(2026, 2, 4, 0, 0, 0));
    EXPECT_EQ(View().GetNightCalendar().GetSelectedCount(), 3);
    EXPECT_EQ(View().GetUsedDays(), 3);
    EXPECT_EQ(View().GetAverageSession().GetState(), SESSION_VALID);

    // The date is given at midnight although the nights begin in the evening: a selection goes by
    // day, not by the exact start of a session.
    std::vector<CMyOleDateTime> one{CMyOleDateTime(2026, 2, 9, 0, 0, 0)};
    View().GetNightCalendar().SelectItems(one, 1);
    Notify(View(), View().GetNightCalendar(), CFinchAnalysis::kIdNightCalendar, graphs::NM_NC_SELCHANGE);
    EXPECT_EQ(View().GetComplianceGraph().GetSelectedCount(), 1);
    EXPECT_EQ(View().GetUsedDays(), 1);
    // A notification without its header changes nothing.
    LRESULT result = -1;
    // The result starts at -1, so the 0 read back proves that the handler wrote its answer even
    // when it had no header to read.
    View().OnNightCalendarSelChanged(nullptr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(View().GetUsedDays(), 1);
}

// A card read that fails: the kind told, nothing posted, nothing erased, the buttons back.
TEST_F(FinchAnalysis, EveryFailedReadIsToldAndLeavesTheCardAsItWas) {
    // With action 1 a good card is erased without a question. Under this setting an untouched card
    // shows that the failure itself held the erase back, not a user's refusal or a setting that
    // keeps the card.
    Settings("[General]\r\nActionAfterMemcardDownload=1\r\n");
    const auto erased = [] {
        CardSpec c = Month();
        c.control = SCARD_CONTROL_ERASED;
        return c;
    };
    // Each case starts from the good month and changes one thing, so the kind of error reported
    // can come from that change alone.
    const auto with = [](auto change) {
        CardSpec c = Month();
        change(c);
        return c;
    };
    // The kind travels in lParam: 3 for an erased card, 2 for a card of another device or layout,
    // 1 for damaged or absent data, 0 when the reader itself fails. A failure of 0 means that the
    // reader works and the fault is in the card's content.
    const struct {
        const char* what;
        CardSpec card;
        LONG failure;
        LPARAM kind;
    } cases[] = {
        {"erased", erased(), 0, 3},
        {"another device's card", with([](CardSpec& c) { c.deviceType = 39; }), 0, 2},
        {"a newer layout", with([](CardSpec& c) { c.version = 3; }), 0, 2},
        {"a damaged block", with([](CardSpec& c) { c.badSumBlock = 2; }), 0, 1},
        {"no therapy data", with([](CardSpec& c) { c.control = 0x01; }), 0, 1},
        {"a reader that fails", Month(), scard::kCancelled - 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.card);
        card->failure = c.failure;
        // The copy is taken before the read and compared after it. The count of writes is checked
        // as well, because a write that puts back the same bytes would not show in the comparison.
        const std::vector<BYTE> before = card->bytes;
        ASSERT_TRUE(Read());
        driver.Pump();
        const auto errors = frame->Of(UM_SCARD_ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].lParam, c.kind);
        EXPECT_EQ(errors[0].wParam, 0u);
        EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty());
        EXPECT_EQ(View().GetData(), nullptr);
        EXPECT_EQ(card->writes, 0);
        EXPECT_EQ(card->bytes, before);
        EXPECT_TRUE(View().GetOutputButton(953)->IsWindowVisible());
        EXPECT_EQ(View().GetDlgItem(CFinchAnalysis::kIdStopButton), nullptr) << "the read's own controls are gone";
        frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
    }
}

// The card read whole (its 4096 bytes) waits until it is stopped, as a slow reader's would.
class SlowCard : public scard::CardMedium {
public:
    // The order of the members matters: m_state is declared before m_card, so it is copied from
    // the parameter before the parameter is moved away. With the two declarations swapped, m_state
    // would be left empty and Clone would hand on a null state.
    explicit SlowCard(std::shared_ptr<card_test::MemoryCardState> state) : m_state(state), m_card(std::move(state)) {}
    // A clone shares the state and not just its content, so the hold, the stop and the counters
    // that the test sets or reads apply to whichever card object does the reading.
    std::unique_ptr<scard::CardMedium> Clone() const override { return std::make_unique<SlowCard>(m_state); }
    LONG Establish() override { return m_card.Establish(); }
    LONG Connect() override { return m_card.Connect(); }
    // A request for the whole card or more is passed on as 0, and a smaller one goes through
    // unchanged: 4096 becomes 0, 4095 stays 4095. The wait itself is governed by holdWholeRead in
    // the shared state; with that flag off the same card reads to its end, as the last part of the
    // test needs.
    LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) override {
        return m_card.Read(wanted >= finch::CFinchSCard::kCardSize ? 0 : wanted, bytes, cancelled);
    }
    LONG Write(const BYTE* bytes, std::size_t count) override { return m_card.Write(bytes, count); }
    void Cancel() override { m_card.Cancel(); }

private:
    std::shared_ptr<card_test::MemoryCardState> m_state;
    card_test::MemoryCard m_card;
};

TEST_F(FinchAnalysis, TheStopEndsEachReadAndCommandsWaitMeanwhile) {
    Open(Month());
    const auto state = card;
    // The factory keeps its own reference to the state and makes a new card at each call, so the
    // two stopped reads and the complete one all go through SlowCard.
    View().SetCardFactory([state] { return std::make_unique<finch::CFinchSCard>(std::make_unique<SlowCard>(state)); });
    // The second pass shows that a stopped read leaves the view able to start, show its stop
    // button and be stopped again. Both flags are set anew each time because the state outlives
    // the read.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        card->holdWholeRead = true;
        card->stopped = false;
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        // Waiting for the card to hold makes sure the read is really under way; the checks that
        // follow would otherwise race with its start or its end.
        ASSERT_TRUE(driver.PumpUntil([&] { return card->holding > 0; }, 10000));
        EXPECT_TRUE(View().IsBusy());
        EXPECT_FALSE(View().GetOutputButton(953)->IsWindowVisible());
        // The view answers 10 to a close request while it reads and 0 once it is idle, so a frame
        // can tell that it must wait.
        EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 10);
        // A command while busy does nothing: the options dialog does not open.
        View().SendMessage(WM_COMMAND, CFinchAnalysis::kCmdPdfOptions, 0);
        EXPECT_TRUE(driver.DialogsShown().empty());
        CWnd* stop = View().GetDlgItem(CFinchAnalysis::kIdStopButton);
        ASSERT_NE(stop, nullptr) << "every read has its stop button";
        View().SendMessage(WM_COMMAND, CFinchAnalysis::kIdStopButton, 0);
        ASSERT_TRUE(driver.PumpUntil([&] { return !View().IsBusy(); }, 10000));
        driver.Pump();
        // The frame is the same in both passes and keeps what it received, hence one error after
        // the first stop and two after the second.
        ASSERT_EQ(frame->Of(UM_SCARD_ERROR).size(), static_cast<std::size_t>(read + 1));
        EXPECT_EQ(frame->Of(UM_SCARD_ERROR).back().lParam, 0) << "aborted";
        EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 0);
    }
    // The view that stopped twice still reads a card to its end.
    card->holdWholeRead = false;
    ASSERT_TRUE(Read());
    ASSERT_TRUE(driver.PumpUntil([&] { return View().GetData() == frame->document.get(); }, 10000));
    EXPECT_EQ(View().GetNightCalendar().GetItemCount(), 9);
}

TEST_F(FinchAnalysis, TheCardIsErasedOnlyOnceTheFrameStoredItsData) {
    // Action 1 erases without asking, 2 keeps the card, and 0 asks and follows the answer. A
    // missing key behaves like 2, not like 0: no question and no erase. The refused case has
    // action 1 as well, so the frame's refusal alone must save the card.
    const struct {
        const char* settings;
        int answer;  // of the question, 0 when none is asked
        bool refuse;
        bool erased;
    } cases[] = {
        {"[General]\r\nActionAfterMemcardDownload=1\r\n", 0, false, true},
        {"[General]\r\nActionAfterMemcardDownload=1\r\n", 0, true, false},
        {"[General]\r\nActionAfterMemcardDownload=2\r\n", 0, false, false},
        {"", 0, false, false},
        {"[General]\r\nActionAfterMemcardDownload=0\r\n", IDOK, false, true},
        {"[General]\r\nActionAfterMemcardDownload=0\r\n", IDCANCEL, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + (c.refuse ? " refused" : ""));
        Settings(c.settings);
        Open(Month());
        frame->refuseStore = c.refuse;
        int questions = 0;
        // The answer is set up before the read, since the question comes up while the read is
        // being finished. When no question is expected no handler is installed.
        if (c.answer != 0)
            driver.OnNextDialog([&, answer = c.answer](CDialog& d) {
                ++questions;
                driver.ClickDlgItem(&d, answer);
            });
        ASSERT_TRUE(Read());
        // A refused store gives no document to wait for, so that case passes the wait at once and
        // relies on the pump below for what is still queued.
        driver.PumpUntil([&] { return c.refuse || View().GetData() == frame->document.get(); }, 10000);
        driver.Pump();
        EXPECT_EQ(frame->Of(UM_SET_ANALYSIS_DATA).size(), 1u) << "posted whatever the answer";
        EXPECT_EQ(Erased(), c.erased);
        if (c.answer != 0) {
            EXPECT_EQ(questions, 1);
        }
        frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
    }
}

TEST_F(FinchAnalysis, AFailedEraseIsTold) {
    Settings("[General]\r\nActionAfterMemcardDownload=0\r\n");
    Open(Month());
    // The reader goes once the question is answered.
    driver.OnNextDialog([&](CDialog& d) {
        // The failure is set from inside the question, after the card has been read and before it
        // is erased. Set any earlier it would fail the read, and no erase would be tried. This is
        // why the test needs action 0.
        card->failure = -1001;
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_TRUE(Read());
    // The failed erase does not cost the user the data: the document is stored and shown all the
    // same.
    ASSERT_TRUE(driver.PumpUntil([&] { return View().GetData() == frame->document.get(); }, 10000));
    driver.Pump();
    EXPECT_FALSE(Erased());
    EXPECT_EQ(driver.DialogsShown(), (std::vector<UINT>{MsgDlg::kTemplate, MsgDlg::kTemplate}))
        << "the question, then the failure";
}

TEST_F(FinchAnalysis, AStoredFileIsShownThroughTheFrame) {
    finch::CFinchData stored;
    ASSERT_EQ(finch::CFinchSCard::ParseData(stored, finch_test::BuildCard(Month())), 0);
    stored.SetDeviceType(MORVANE_ALDER);
    Make();
    // The frame writes the file and the frame loads it again. The view just passes the request on
    // with UM_LOAD_PATIENT_FILE and then shows the object it is given.
    ASSERT_TRUE(frame->WriteDataFile((m_dir / "P0001.dat").string(), stored));
    View().SendMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    driver.Pump();
    ASSERT_EQ(frame->Of(UM_LOAD_PATIENT_FILE).size(), 1u);
    ASSERT_NE(View().GetData(), nullptr);
    EXPECT_EQ(View().GetData(), frame->document.get()) << "the frame's object is the one shown";
    EXPECT_EQ(View().GetNightCalendar().GetItemCount(), 9);
    EXPECT_EQ(View().SendMessage(UM_GO_BACK, 0, 0), 3);
}

TEST_F(FinchAnalysis, TheErrorStackOpensBehindItsVersionCheck) {
    // Without settings: DataWithoutSettingsIsToldOnceAndDrawsTheMessageOnly.
    const struct {
        const char* version;
        bool opens;
    } cases[] = {
        {"VER:1S010600", true},
        {"VER:1S010700", true},
        {"VER:1S010500", false},
        {"VER:1C010600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CardSpec plan = Month();
        plan.softVersion = c.version;
        Show(plan);
        // Boxes that came up while the card was shown are cleared, so that those counted below
        // come from Alt+S alone.
        driver.ClearBoxes();
        int opened = 0;
        View().SetErrorStackDialog([&](finch::CFinchData&, CWnd*) { ++opened; });
        driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
        driver.Pump();
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(driver.Boxes().size(), c.opens ? 0u : 1u);
        // The expectation above does not end the test when it fails, so the list is checked again
        // before its first entry is read.
        if (!c.opens && !driver.Boxes().empty()) {
            EXPECT_EQ(driver.Boxes()[0].text, LoadText(CFinchAnalysis::kTextNotCompatible));
        }
        frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
    }
}

TEST_F(FinchAnalysis, TheRealDialogsOpenOnTheirTemplates) {
    // No replacement dialog is set here, unlike in the tests around it, so the view opens its own.
    // The list of templates is in order: 228 from Alt+S, then 5033 from the double click.
    Show(Month());
    driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
    CNightCalendarItem item(CMyOleDateTime(2026, 2, 3, 22, 30, 0), CMyOleDateTime(2026, 2, 4, 6, 0, 0), 9.0);
    NMNIGHTCALENDAR nm{};
    nm.hdr.hwndFrom = View().GetNightCalendar().GetSafeHwnd();
    nm.hdr.idFrom = CFinchAnalysis::kIdNightCalendar;
    nm.hdr.code = graphs::NM_NC_DBLCLK;
    nm.item = &item;
    View().SendMessage(WM_NOTIFY, CFinchAnalysis::kIdNightCalendar, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(driver.DialogsShown(), (std::vector<UINT>{228, 5033}));
}

TEST_F(FinchAnalysis, ADoubleClickOpensTheSessionOfThatStart) {
    Show(Month());
    std::vector<int> days;
    // The day is copied out during the call, so nothing of the session is kept once the view has
    // finished with it.
    View().SetSessionDialog([&](const finch::CFinchSession& s, CWnd*) { days.push_back(s.GetDateTime().GetDay()); });
    const auto doubleClick = [&](const CMyOleDateTime& start) {
        // The item's end is simply six hours after its start, 04:30 for the night of the 3rd. The
        // test above opens the same night with an end at 06:00, so the session is found by its
        // start and not by its length.
        CNightCalendarItem item(start, start + CMyOleDateTimeSpan(0, 6, 0, 0), 9.0);
        NMNIGHTCALENDAR nm{};
        nm.hdr.hwndFrom = View().GetNightCalendar().GetSafeHwnd();
        nm.hdr.idFrom = CFinchAnalysis::kIdNightCalendar;
        nm.hdr.code = graphs::NM_NC_DBLCLK;
        nm.item = &item;
        View().SendMessage(WM_NOTIFY, CFinchAnalysis::kIdNightCalendar, reinterpret_cast<LPARAM>(&nm));
    };
    doubleClick(CMyOleDateTime(2026, 2, 3, 22, 30, 0));
    EXPECT_EQ(days, (std::vector<int>{3}));
    // No session starts there: nothing opens.
    doubleClick(CMyOleDateTime(2026, 2, 3, 22, 31, 0));
    EXPECT_EQ(days, (std::vector<int>{3}));
}

// --- the synthesis report ---

void Scroll(CFinchAnalysis& view, UINT message, CScrollBar& bar, UINT code) {
    // The low word of wParam carries the scroll code and the high word a position, left at 0
    // because none of the codes used here reads one. The bar's handle in lParam tells the view
    // which bar moved.
    view.SendMessage(message, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
}

TEST_F(FinchAnalysis, TheReportScrollsInTenStepsFixedByItsFirstOverflow) {
    Show(Month());
    QImage report = driver.Grab(&View().GetSynthesisArea().Frame());
    shots::Save(report, "finch_synthesis_top.png");
    const int withSelection = View().GetLastReportEnd();
    CRect client;
    View().GetSynthesisArea().Frame().GetClientRect(&client);
    ASSERT_GT(withSelection - 5, client.bottom) << "a month is taller than the area at 1000 x 700";
    const int step = View().GetSynthesisArea().Step();
    // The overflow is divided by ten and rounded up, so that ten steps are enough to uncover it
    // all. An overflow of 123 gives (123 + 9) / 10 = 13, and ten steps move 130; rounding down
    // would give 12 and leave 3 hidden.
    EXPECT_EQ(step, (withSelection - 5 - client.bottom + 9) / 10);
    EXPECT_EQ(View().GetSynthesisArea().ContentBottom(), withSelection - 5);

    Scroll(View(), WM_VSCROLL, View().GetSynthesisArea().VBar(), SB_BOTTOM);
    // The end of a scroll is a message of its own and must leave the offset where SB_BOTTOM put
    // it.
    Scroll(View(), WM_VSCROLL, View().GetSynthesisArea().VBar(), SB_ENDSCROLL);
    EXPECT_EQ(View().GetSynthesisArea().VOffset(), 10 * step);
    // Besides giving the picture, the grab redraws the report at its new offset. The report's end
    // is measured with the offset taken off, so the check below needs this drawing.
    shots::Save(driver.Grab(&View().GetSynthesisArea().Frame()), "finch_synthesis_scrolled.png");
    EXPECT_LE(View().GetLastReportEnd() - 5, client.bottom) << "the last row is uncovered";
    Scroll(View(), WM_VSCROLL, View().GetSynthesisArea().VBar(), SB_LINEUP);
    EXPECT_EQ(View().GetSynthesisArea().VOffset(), 9 * step);
    // The vertical step serves the horizontal bar.
    Scroll(View(), WM_HSCROLL, View().GetSynthesisArea().HBar(), SB_RIGHT);
    EXPECT_EQ(View().GetSynthesisArea().HOffset(), 10 * step);
    EXPECT_EQ(View().GetSynthesisArea().Step(), step) << "fixed once";

    // A new size starts from the top; the next drawing fixes the step again.
    frame->MoveWindow(0, 0, 1200, 800);
    driver.Pump();
    EXPECT_EQ(View().GetSynthesisArea().VOffset(), 0);
    EXPECT_EQ(View().GetSynthesisArea().HOffset(), 0);
    // The step is computed while drawing, so the area is painted at its new size before the step
    // is compared.
    driver.Grab(&View().GetSynthesisArea().Frame());
    View().GetSynthesisArea().Frame().GetClientRect(&client);
    EXPECT_EQ(View().GetSynthesisArea().Step(), (View().GetLastReportEnd() - 5 - client.bottom + 9) / 10);

    // No night selected: the analysis period goes, the rest stays.
    std::vector<CMyOleDateTime> none;
    View().GetNightCalendar().SelectItems(none, 1);
    Notify(View(), View().GetNightCalendar(), CFinchAnalysis::kIdNightCalendar, graphs::NM_NC_SELCHANGE);
    EXPECT_EQ(View().GetComplianceGraph().GetSelectedCount(), 0);
    EXPECT_EQ(View().GetUsedDays() + View().GetUnusedDays(), 0);
    EXPECT_EQ(View().GetAverageSession().GetState(), SESSION_NOT_CHECKED);
    shots::Save(driver.Grab(&View().GetSynthesisArea().Frame()), "finch_synthesis_no_selection.png");
    EXPECT_GT(View().GetLastReportEnd(), 0);
    EXPECT_LT(View().GetLastReportEnd(), withSelection - 100);
}

TEST_F(FinchAnalysis, AReportThatFitsNeverMovesSideways) {
    Show(Month(), 1400, 1600);
    // One drawing comes first, since it is the drawing that finds out whether the report
    // overflows. With nothing hidden the step is 0 and ten steps still move by 0, on the
    // horizontal bar too because it uses the same step.
    driver.Grab(&View().GetSynthesisArea().Frame());
    ASSERT_EQ(View().GetSynthesisArea().Step(), 0);
    Scroll(View(), WM_HSCROLL, View().GetSynthesisArea().HBar(), SB_RIGHT);
    Scroll(View(), WM_VSCROLL, View().GetSynthesisArea().VBar(), SB_BOTTOM);
    EXPECT_EQ(View().GetSynthesisArea().HOffset(), 0);
    EXPECT_EQ(View().GetSynthesisArea().VOffset(), 0);
}

TEST_F(FinchAnalysis, DataWithoutSettingsIsToldOnceAndDrawsTheMessageOnly) {
    Make();
    auto data = std::make_unique<finch::CFinchData>();
    // The view gets a bare pointer and the test keeps the ownership. That is why the frame is
    // destroyed at the end of the test body: the data is freed when the body ends, and a view
    // still alive then would point to freed memory.
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(data.get()), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(CFinchAnalysis::kTextNoSettings));
    for (int i = 0; i < 3; ++i) {
        // Each pass forces a real repaint, so a message box raised from the drawing code would be
        // counted three times over.
        View().GetSynthesisArea().Frame().Invalidate();
        driver.Grab(&View().GetSynthesisArea().Frame());
    }
    EXPECT_EQ(driver.Boxes().size(), 1u) << "no box while painting";
    EXPECT_EQ(View().GetLastReportEnd(), 0);
    // Alt+S finds no settings either: the box, never a null.
    driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[1].text, LoadText(CFinchAnalysis::kTextNotCompatible));
    frame->DestroyWindow();
    frame = nullptr;
}

// The report's page, read back as a reader sees it.
class FinchSynthesisPage : public FinchViewTest {
protected:
    // Writes the report on an A4 page of its own and returns the text of that page. The document
    // is closed before the text is read, so the file is complete, and runs of white space become
    // single blanks, so that one search string can span several columns or rows.
    std::string Page(const char* name) {
        const std::string path = (m_dir / name).string();
        CPDFDocument doc;
        EXPECT_EQ(doc.NewDocument(CString::FromUtf8(path), PDFMmToPoint(210), PDFMmToPoint(297)), 1);
        double y = 0;
        View().ExportPDFSynthesisReport(doc, y);
        CPDFPageSize size;
        doc.GetPageSize(-1, size);
        EXPECT_DOUBLE_EQ(y, size.GetHeight() - size.GetBMargin()) << "the caller goes on on a new page";
        doc.Close();
        return QString::fromStdString(pdfprobe::Text(path, 1)).simplified().toStdString();
    }
};

TEST_F(FinchSynthesisPage, ThePageWritesTheScreensRowsUnderItsRules) {
    // The threshold is stored in tenths of an hour: 30 is printed as 3 h/d.
    Settings("[Compliance]\r\nHoursNumber=30\r\n");
    Show(Month());
    std::string text = Page("month.pdf");
    // pdftotext gives the label column, then the values.
    for (const char* expected :
         {"Synthesis report", "Global Information", "Morvane Alder (VER:1S010600)", "Usage information", "Days",
          "Last settings", "Analysis period", "% days of usage >= 3 h/d :", "9.50 cmH2O 7.00 cmH2O 15min (30min)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    ChooseOnGraph(CMyOleDateTime(2026, 2, 1, 0, 0, 0), CMyOleDateTime(2026, 2, 3, 0, 0, 0));
    text = Page("three-nights.pdf");
    EXPECT_NE(text.find("02/01/2026 02/03/2026 3 days 100% 9.50 cmH2O"), std::string::npos) << text;
    // The 8th night alone: its only session has a bad sum, so its figures are not given, on the
    // page as on screen.
    const std::vector<CMyOleDateTime> eighth{CMyOleDateTime(2026, 2, 8, 0, 0, 0)};
    // The day still counts as used, hence 1 day and 100%, while dashes and a warning take the
    // place of the pressure figures.
    View().GetNightCalendar().SelectItems(eighth, 1);
    Notify(View(), View().GetNightCalendar(), CFinchAnalysis::kIdNightCalendar, graphs::NM_NC_SELCHANGE);
    ASSERT_EQ(View().GetAverageSession().GetState(), SESSION_BAD_CHECKSUM);
    text = Page("not-ok.pdf");
    EXPECT_NE(text.find("02/08/2026 02/08/2026 1 days 100% -------- Warning"), std::string::npos) << text;
    m_keepDocuments = true;
}

// --- through the card backends ---

class FinchCardDownload : public FinchViewTest {
public:
    // The base comes first because the card file is put in its directory, and the view is made
    // last, once the file is in place. TearDown goes the other way and drops the card file after
    // the base has finished.
    void SetUp() override {
        FinchViewTest::SetUp();
        m_cardFile = std::make_unique<card_test::CardImageFile>(m_dir);
        Make();
    }
    void TearDown() override {
        FinchViewTest::TearDown();
        m_cardFile.reset();
    }
    void Action(int action) { Settings("[General]\r\nActionAfterMemcardDownload=" + std::to_string(action) + "\r\n"); }
    // An error ends the wait as well as a success, so a card that fails does not use up the 20
    // seconds. The assertion leaves this function and not the calling test, so callers check the
    // outcome themselves.
    void Read() {
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        ASSERT_TRUE(driver.PumpUntil(
            [this] {
                return !View().IsBusy() &&
                       (!frame->Of(UM_SCARD_ERROR).empty() || View().GetData() == frame->document.get());
            },
            20000));
        driver.Pump();
    }
    std::unique_ptr<card_test::CardImageFile> m_cardFile;
};

TEST_F(FinchCardDownload, AGoodCardFromTheImageFileIsShownAndErasedOnceStored) {
    Action(1);
    m_cardFile->Put(finch_test::OnCard(CardSpec{}));
    Read();
    ASSERT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
    ASSERT_NE(View().GetData(), nullptr);
    EXPECT_EQ(View().GetNightCount(), 2);
    // The control byte is at offset 1 and is stored combined with 0x5A by exclusive or; applying
    // the same value again gives back the plain byte to compare.
    EXPECT_EQ(m_cardFile->Image()[1] ^ 0x5A, SCARD_CONTROL_ERASED);
}

using FinchCardOnPcsc = analysis_test::CardDownloadOnPcscOf<FinchCardDownload>;

TEST_F(FinchCardOnPcsc, AGoodCardIsReadThroughTheReaderAndErasedAfterItIsStored) {
    ReadsAGoodCardAndErasesItOnceStored(finch_test::OnCard(CardSpec{}), 2);
}

}  // namespace
