/*
 * Runs three report dialogs through real modal loops and checks what they show, send and leave
 * behind. A test queues a lambda with OnNextDialog before calling DoModal; the lambda clicks,
 * selects and ends the dialog, and the assertions after DoModal read the results. Owner stands
 * behind the edition dialog, recording its actions and walking its print list as they arrive. The
 * fixture supplies the items on offer, a date range from 1 January to 31 March 2026, and the
 * driver that also records message boxes.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/controls/CComboPeriod.h"
#include "common/reports/CDlgPrintCaddy.h"
#include "common/reports/DlgEditionReport.h"
#include "common/reports/DlgEditionWaveForm.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

using platform::ui::TestDriver;
using namespace common::res;

namespace {

// Plain integers let a test build a type the dialog does not know, such as 99, to see it dropped.
STRUCT_PRINT_ITEM P(int type, int flag, const char16_t* period = u"") {
    return STRUCT_PRINT_ITEM{static_cast<PRINT_ITEM_TYPE>(type), flag, CString(period)};
}

// The analysis view that owns the dialog: it hears the actions and reads the print list as
// the views do while the dialog stays open.
class Owner : public CWnd {
public:
    Owner() { MapMessage(UM_ACTION_EDITION, &Owner::OnAction); }
    // Clears the list first, so printed holds the print list as it stood at the latest action,
    // read while the dialog was still in its modal loop.
    LRESULT OnAction(WPARAM action, LPARAM) {
        actions.push_back(static_cast<int>(action));
        printed.clear();
        if (dialog) {
            PRINT_ITEM_TYPE type;
            CMyOleDateTime from, to;
            int mode = 9;
            for (int i = 0; dialog->GetItemToPrint(i, type, from, to, mode); ++i)
                printed.push_back({type, mode, from, to});
        }
        return 0;
    }
    struct Printed {
        PRINT_ITEM_TYPE type;
        int mode;
        CMyOleDateTime from, to;
    };
    // While null, actions are recorded without reading a print list. It points at a test's local
    // dialog, so it is reset before that dialog goes.
    DlgEditionReport* dialog = nullptr;
    std::vector<int> actions;
    std::vector<Printed> printed;
};

CString ListText(CDialog& d, UINT id, int index) {
    CString s;
    dynamic_cast<CListBox*>(d.GetDlgItem(id))->GetText(index, s);
    return s;
}

int ListCount(CDialog& d, UINT id) {
    return dynamic_cast<CListBox*>(d.GetDlgItem(id))->GetCount();
}

// Setting the selection from code sends no LBN_SELCHANGE, so the notification is sent by hand;
// without it the dialog would not learn that another row is current.
void SelectEntry(CDialog& d, UINT id, int index) {
    CWnd* list = d.GetDlgItem(id);
    dynamic_cast<CListBox*>(list)->SetCurSel(index);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
}

class ReportDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"view", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override { owner.DestroyWindow(); }

    // Type 2 is offered with flag 1, yet a template that lacks it shows it unchecked: the offer's
    // flag is not taken over.
    const std::vector<STRUCT_PRINT_ITEM> offered = {P(1, 1), P(2, 1), P(4, 1), P(10, 0), P(11, 0), P(12, 0)};
    const CMyOleDateTime from{2026, 1, 1, 0, 0, 0}, to{2026, 3, 31, 0, 0, 0};
    Owner owner;
    TestDriver driver;
};

// Of the four entries in Short two survive, 4 and 1, and the offered 2, 10, 11 and 12 follow,
// which makes the six rows counted below.
TEST_F(ReportDialogs, TemplatesOpenWithWhatTheyCanUse) {
    const ReportModelMap models = {
        {u"Short", {P(4, 1, u"M1"), P(99, 1), P(1, 0, u"Z7"), P(4, 0)}},
        {u"Waves", {P(10, 1, u"S0")}},
    };
    DlgEditionReport dialog(models, u"Short", offered, &owner, true, from, to);
    driver.OnNextDialog([&](CDialog& d) {
        ASSERT_EQ(ListCount(d, IDC_ER_MODELS), 2);
        EXPECT_EQ(ListText(d, IDC_ER_MODELS, 0), CString(u"Short"));
        CString current;
        d.GetDlgItemText(IDC_ER_CURRENT, current);
        EXPECT_EQ(current, CString(u"Short"));
        // The unknown type and the second Synthesis go; the offered items it lacks come unchecked.
        ASSERT_EQ(ListCount(d, IDC_ER_ITEMS), 6);
        EXPECT_EQ(ListText(d, IDC_ER_ITEMS, 0), CString(u"[x] Synthesis report"));
        EXPECT_EQ(ListText(d, IDC_ER_ITEMS, 1), CString(u"[  ] Patient information"));
        EXPECT_EQ(ListText(d, IDC_ER_ITEMS, 2), CString(u"[  ] Notes"));
        EXPECT_TRUE(d.GetDlgItem(IDC_ER_PROTECTED)->IsWindowVisible());
        shots::Save(driver.Grab(&d), "dialog-edition-report.png");
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancelling does not undo the clean-up: with 99 gone, index 1 is the type 1 entry, whose code
    // Z7 has become empty, while M1 on the first entry stays.
    const ReportModel& shortModel = dialog.getMapModele().at(u"Short");
    EXPECT_EQ(shortModel[1].period, CString()) << "an unknown period code is no period";
    EXPECT_EQ(shortModel[0].period, CString(u"M1"));
}

// Export and Options arrive as actions 1 and 2 in all cases. PDF, action 3, is held back when
// nothing is checked or the waveform items clash.
TEST_F(ReportDialogs, ActionsReachTheOwnerWhilePrintingWaitsForItems) {
    const struct {
        const char* name;
        ReportModel model;
        bool waveformSelection;
        std::vector<int> answers;    // to the boxes, in order
        std::vector<UINT> boxIcons;  // MB_ICON... of each box shown
        bool sent;
        // Mode -1 means no period and 0 a memorised selection (S0). Mode 1 is the dialog's whole
        // range (*0), and 2 a length counted back from the range's end (M1).
        std::vector<std::pair<int, int>> printed;  // type, mode
    } cases[] = {
        {"nothing checked", {P(1, 0), P(2, 0)}, false, {}, {MB_ICONWARNING}, false, {}},
        {"periods",
         {P(1, 1), P(2, 1, u"*0"), P(4, 1, u"M1"), P(10, 0)},
         false,
         {},
         {},
         true,
         {{1, -1}, {2, 1}, {4, 2}}},
        {"waveforms clash", {P(10, 1, u"S0"), P(11, 1)}, true, {}, {MB_ICONWARNING}, false, {}},
        {"memorised selection added",
         {P(1, 1), P(10, 0, u"")},
         true,
         {IDYES},
         {MB_ICONQUESTION},
         true,
         {{1, -1}, {10, 0}}},
        {"memorised selection declined", {P(1, 1), P(10, 0, u"")}, true, {IDNO}, {MB_ICONQUESTION}, true, {{1, -1}}},
    };
    for (const auto& c : cases) {
        owner.actions.clear();
        owner.printed.clear();
        driver.ClearBoxes();
        DlgEditionReport dialog({{u"M", c.model}}, u"M", offered, &owner, false, from, to);
        // In the memorised cases item 10 is unchecked although a waveform selection exists, so the
        // dialog asks whether to add it. Yes puts {10, 0} in the print list and no leaves it out;
        // action 3 is sent either way.
        dialog.SetWaveFormsReportSelection(c.waveformSelection);
        owner.dialog = &dialog;
        // Answers are queued before DoModal because the boxes open inside the PDF click, before
        // that call returns to the lambda.
        for (int a : c.answers) driver.QueueBoxAnswer(a);
        driver.OnNextDialog([&](CDialog& d) {
            driver.ClickDlgItem(&d, IDC_ER_EXPORT);
            driver.ClickDlgItem(&d, IDC_ER_OPTIONS);
            driver.ClickDlgItem(&d, IDC_ER_PDF);
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        owner.dialog = nullptr;
        std::vector<int> expected = {1, 2};
        if (c.sent) expected.push_back(3);
        EXPECT_EQ(owner.actions, expected) << c.name;
        ASSERT_EQ(driver.Boxes().size(), c.boxIcons.size()) << c.name;
        for (std::size_t i = 0; i < c.boxIcons.size(); ++i)
            EXPECT_EQ(driver.Boxes()[i].type & MB_ICONMASK, c.boxIcons[i]) << c.name;
        std::vector<std::pair<int, int>> printed;
        for (const auto& p : owner.printed) printed.emplace_back(p.type, p.mode);
        // In the refused cases the list is empty although actions 1 and 2 were received, even
        // where items are checked: it yields nothing until a print is accepted.
        EXPECT_EQ(printed, c.printed) << c.name;
        for (const auto& p : owner.printed) {
            if (p.mode == 1) {
                EXPECT_EQ(p.from, from);
                EXPECT_EQ(p.to, to);
            }
            if (p.mode == 2) {
                EXPECT_EQ(p.to, to) << "a month back from the range's end";
                // Both ends count: M1 ending on 31 March begins on 1 March, 31 days in all, and
                // not on the last day of February.
                EXPECT_EQ(p.from, CMyOleDateTime(2026, 3, 1, 0, 0, 0));
            }
        }
    }
    // The question names the view whose selection is missing; the text is not a format.
    driver.ClearBoxes();
    // Item 12 is unchecked and has no period while a flow selection exists, so Print asks first.
    // owner.dialog is null here, so the print list is read from the dialog after it closes.
    DlgEditionReport flow({{u"M", {P(12, 0)}}}, u"M", offered, &owner, false, from, to);
    flow.SetFlowHRReportSelection(true);
    driver.QueueBoxAnswer(IDYES);
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, IDC_ER_PRINT);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(flow.DoModal(), IDOK);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_NE(driver.Boxes()[0].text.Find(u"view Flow,"), -1) << driver.Boxes()[0].text.ToUtf8();
    EXPECT_EQ(owner.actions.back(), 4);
    // Accepting also changes the template: the item now carries S0.
    EXPECT_EQ(flow.getMapModele().at(u"M")[0].period, CString(u"S0"));
    PRINT_ITEM_TYPE type;
    CMyOleDateTime a, b;
    int mode = 0;
    EXPECT_TRUE(flow.GetItemToPrint(0, type, a, b, mode));
    EXPECT_EQ(type, PRINT_FLOW_HR);
    EXPECT_EQ(mode, 0);
    // Indexes run over the items to print and not over the template's rows, so with one such item
    // both 1 and -1 are refused.
    EXPECT_FALSE(flow.GetItemToPrint(1, type, a, b, mode));
    EXPECT_FALSE(flow.GetItemToPrint(-1, type, a, b, mode));
}

TEST_F(ReportDialogs, TemplateNamesAreTypedCheckedAndKept) {
    DlgEditionReport dialog({{u"Alpha", {P(1, 1)}}, {u"Beta", {P(2, 1)}}}, u"Alpha", offered, &owner, false, from, to);
    // Each name prompt: the text typed, then OK.
    auto type = [&](const CString& text, bool typed) {
        driver.OnNextDialog([&, text, typed](CDialog& prompt) {
            CWnd* edit = prompt.GetDlgItem(IDC_DLG_EDIT_TEXT);
            edit->SetWindowText(u"");
            if (typed)
                driver.Type(edit, text);
            else
                edit->SetWindowText(text);  // pasted
            driver.ClickDlgItem(&prompt, IDOK);
        });
    };
    driver.OnNextDialog([&](CDialog& d) {
        type(u"Night;[1]=", true);  // the refused characters do not come through
        driver.ClickDlgItem(&d, IDC_ER_NEW);
        // Text set whole bypasses the filter on typed characters, so this name has to be refused
        // afterwards: no template is added and no box appears.
        type(u"Pasted=name", false);
        driver.ClickDlgItem(&d, IDC_ER_NEW);
        type(u"alpha", true);  // taken, whatever the case
        driver.ClickDlgItem(&d, IDC_ER_DUPLICATE);
        // The list is sorted by name. It now reads Alpha, Beta, Night1, and once Copy is added
        // Beta keeps index 1.
        SelectEntry(d, IDC_ER_MODELS, 0);  // Alpha
        type(u"Copy", true);
        driver.ClickDlgItem(&d, IDC_ER_DUPLICATE);
        SelectEntry(d, IDC_ER_MODELS, 1);  // Beta
        type(u"Gamma", true);
        driver.ClickDlgItem(&d, IDC_ER_RENAME);
        // Renaming re-sorts the list to Alpha, Copy, Gamma, Night1, so the entry moves from index
        // 1 to 2 and is selected by its new place.
        SelectEntry(d, IDC_ER_MODELS, 2);  // Gamma, the renamed Beta
        driver.ClickDlgItem(&d, IDC_ER_DELETE);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Identifier already assigned"));
    std::vector<std::string> names;
    for (const auto& entry : dialog.getMapModele()) names.push_back(entry.first.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Copy", "Night1"}));
    EXPECT_EQ(dialog.getMapModele().at(u"Copy")[0].type, PRINT_INFO);
    EXPECT_EQ(dialog.getMapModele().at(u"Copy")[0].flag, 1);
    // Deleting Gamma at index 2 brings Night1 into that place, and it is the current template when
    // OK is pressed.
    EXPECT_EQ(dialog.getCurrentModele(), CString(u"Night1"));
}

// Rows start as types 1, 10, 2. Checking Notes and moving it up gives 1, 2, 10, and the later
// selections use those new positions.
TEST_F(ReportDialogs, ItemsAreCheckedOrderedAndGivenPeriods) {
    DlgEditionReport dialog({{u"M", {P(1, 1), P(10, 0), P(2, 0)}}}, u"M", offered, &owner, false, from, to);
    dialog.SetWaveFormsReportSelection(true);
    driver.OnNextDialog([&](CDialog& d) {
        SelectEntry(d, IDC_ER_ITEMS, 2);  // Notes
        EXPECT_FALSE(d.GetDlgItem(IDC_ER_MANUAL)->IsWindowEnabled());
        driver.ClickDlgItem(&d, IDC_ER_ITEM_CHECK);
        // The selection moves up with the row, so the period click that follows still acts on
        // Notes.
        driver.ClickDlgItem(&d, IDC_ER_UP);
        driver.ClickDlgItem(&d, IDC_ER_PERIOD);  // a period: the analysis selection first
        EXPECT_TRUE(d.GetDlgItem(IDC_ER_AUTOMATIC)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_ER_MEMORIZED)->IsWindowEnabled()) << "only for the waveform items";
        driver.ClickDlgItem(&d, IDC_ER_AUTOMATIC);
        auto* combo = dynamic_cast<CComboPeriod*>(d.GetDlgItem(IDC_ER_PERIOD_COMBO));
        ASSERT_NE(combo, nullptr);
        combo->SelectPeriod(u"W2");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ER_PERIOD_COMBO, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
        SelectEntry(d, IDC_ER_ITEMS, 2);  // Waveforms, moved down
        driver.ClickDlgItem(&d, IDC_ER_PERIOD);
        // Item 10 is a waveform item and a selection exists, so the memorised choice is enabled.
        // It writes S0 and leaves the check mark alone: the row ends as {10, 0, S0}.
        EXPECT_TRUE(d.GetDlgItem(IDC_ER_MEMORIZED)->IsWindowEnabled());
        driver.ClickDlgItem(&d, IDC_ER_MEMORIZED);
        SelectEntry(d, IDC_ER_ITEMS, 0);
        driver.ClickDlgItem(&d, IDC_ER_PERIOD);
        driver.ClickDlgItem(&d, IDC_ER_PERIOD);  // on and off again: no period
        driver.ClickDlgItem(&d, IDC_ER_SAVE);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const ReportModel& m = dialog.getMapModele().at(u"M");
    ASSERT_GE(m.size(), 3u);
    const struct {
        int type, flag;
        const char16_t* period;
    } expected[] = {{1, 1, u""}, {2, 1, u"W2"}, {10, 0, u"S0"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i].type, expected[i].type) << i;
        EXPECT_EQ(m[i].flag, expected[i].flag) << i;
        EXPECT_EQ(m[i].period, CString(expected[i].period)) << i;
    }
}

// The open flag comes back true only for PDF with the box ticked; Print and Cancel report false
// even when it was ticked.
TEST_F(ReportDialogs, WaveformChoice) {
    const struct {
        UINT button;
        bool open;
        ACTION_WAVEFORM choice;
        bool opened;
    } cases[] = {{IDC_EW_PRINT, true, ACTION_WAVEFORM_PRINT, false},
                 {IDC_EW_PDF, true, ACTION_WAVEFORM_PDF, true},
                 {IDC_EW_PDF, false, ACTION_WAVEFORM_PDF, false},
                 {IDCANCEL, true, ACTION_WAVEFORM_CANCEL, false}};
    for (const auto& c : cases) {
        DlgEditionWaveForm dialog(&owner, true, c.button == IDC_EW_PDF);
        driver.OnNextDialog([&](CDialog& d) {
            CString text;
            d.GetDlgItemText(IDC_EW_OPEN, text);
            EXPECT_EQ(text, CString(u"Display PDF report after saving"));
            d.CheckDlgButton(IDC_EW_OPEN, c.open ? BST_CHECKED : BST_UNCHECKED);
            if (c.button == IDC_EW_PDF && c.open) shots::Save(driver.Grab(&d), "dialog-edition-waveform.png");
            driver.ClickDlgItem(&d, c.button);
        });
        dialog.DoModal();
        ACTION_WAVEFORM choice = ACTION_WAVEFORM_PRINT;
        // Starts as the opposite of the expected value, so an output left unwritten fails.
        bool open = !c.opened;
        dialog.GetUserChoice(choice, open);
        EXPECT_EQ(choice, c.choice) << c.button;
        EXPECT_EQ(open, c.opened) << c.button;
    }
}

// Moving row 2 up twice turns types 1, 2, 4 into 4, 1, 2, and a third click changes nothing. Row 2
// is then Notes, which gets checked, so all three end up marked.
TEST_F(ReportDialogs, PrintCaddyOrdersAndMarks) {
    for (bool noCancel : {false, true}) {
        CArray<STRUCT_PRINT_ITEM> items;
        for (const auto& p : {P(1, 1), P(2, 0), P(4, 1, u"M3")}) items.Add(p);
        CDlgPrintCaddy dialog(items, &owner, noCancel);
        driver.OnNextDialog([&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_EQ(title, CString(u"Select items to print"));
            EXPECT_EQ(d.GetDlgItem(IDCANCEL)->IsWindowEnabled(), !noCancel);
            SelectEntry(d, IDC_PC_ITEMS, 2);
            driver.ClickDlgItem(&d, IDC_PC_UP);
            driver.ClickDlgItem(&d, IDC_PC_UP);
            driver.ClickDlgItem(&d, IDC_PC_UP);  // already first
            SelectEntry(d, IDC_PC_ITEMS, 2);
            driver.ClickDlgItem(&d, IDC_PC_ITEM_CHECK);
            if (noCancel) {
                shots::Save(driver.Grab(&d), "dialog-print-caddy.png");
                // Cancel is disabled in this pass and Escape must not end the dialog either; the
                // loop is checked before OK closes it.
                driver.Key(&d, VK_ESCAPE);
                EXPECT_TRUE(d.IsModalLoopRunning()) << "Escape cancels nothing";
            }
            driver.ClickDlgItem(&d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        dialog.GetItems(items);
        ASSERT_EQ(items.GetSize(), 3);
        EXPECT_EQ(items[0].type, PRINT_SYNTHESIS);
        EXPECT_EQ(items[0].period, CString(u"M3"));
        EXPECT_EQ(items[1].type, PRINT_INFO);
        EXPECT_EQ(items[2].type, PRINT_NOTES);
        EXPECT_EQ(items[2].flag, 1);
        EXPECT_EQ(items[1].flag, 1);
        // As a print list: the marked items in the user's order, none with a period.
        const PrintList& list = dialog;
        std::vector<PRINT_ITEM_TYPE> listed;
        PRINT_ITEM_TYPE type{};
        CMyOleDateTime from, to;
        int mode = 7;
        for (int i = 0; list.GetItemToPrint(i, type, from, to, mode); ++i) {
            listed.push_back(type);
            EXPECT_EQ(mode, PrintList::MODE_NONE);
        }
        EXPECT_EQ(listed, (std::vector<PRINT_ITEM_TYPE>{PRINT_SYNTHESIS, PRINT_INFO, PRINT_NOTES}));
    }
    // Items left unmarked are not in the print list.
    CArray<STRUCT_PRINT_ITEM> items;
    for (const auto& p : {P(1, 1), P(2, 0), P(4, 1, u"M3")}) items.Add(p);
    // This dialog is not shown: the print list can be read straight after construction, from the
    // items passed in. Type 2 is unmarked and skipped, so index 1 is Synthesis and index 2 is past
    // the end.
    const CDlgPrintCaddy unopened(items, &owner, false);
    PRINT_ITEM_TYPE type{};
    CMyOleDateTime from, to;
    int mode = 0;
    ASSERT_TRUE(unopened.GetItemToPrint(1, type, from, to, mode));
    EXPECT_EQ(type, PRINT_SYNTHESIS);
    EXPECT_FALSE(unopened.GetItemToPrint(2, type, from, to, mode));
}

}  // namespace
