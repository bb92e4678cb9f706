// Dialogs from templates as the system's dialogs use them: the template script, dialog units,
// modal runs answered by the test driver, data exchange with a refused OK, dialog keys, custom
// result codes, member controls taking over template controls, colours asked of the parent.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QScrollBar>

#include "platform/core/ResourceChain.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using platform::ui::DialogTemplate;
using platform::ui::TestDriver;

// The clock dialog's layout: the calendar's frame, month buttons, the PC time, hour and minute.
constexpr const char* kTemplates = R"(
#define IDC_PC_TIME 10088
13411 DIALOGEX 0, 0, 224, 256
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Date and time"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "PC Date/Hour", IDC_PC_TIME, 14, 6, 196, 10
    GROUPBOX        "", 13417, 14, 20, 196, 208
    PUSHBUTTON      "<<<<<", 13413, 20, 32, 30, 12
    PUSHBUTTON      ">>>>>", 13414, 174, 32, 30, 12
    LTEXT           "Time", 10093, 14, 236, 22, 8
    EDITTEXT        13415, 40, 234, 16, 12, ES_NUMBER
    LTEXT           ":", IDC_STATIC, 58, 236, 4, 8
    EDITTEXT        13416, 64, 234, 16, 12, ES_NUMBER
    LTEXT           "hh       mn", IDC_STATIC, 40, 247, 40, 8
    DEFPUSHBUTTON   "OK", IDOK, 88, 234, 40, 14
    PUSHBUTTON      "PC Date/Hour", 13412, 132, 234, 44, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 180, 234, 40, 14
END

13018 DIALOGEX 0, 0, 234, 105
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Time shift"
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Time shift", 13005, 10, 10, 214, 60
    COMBOBOX        13010, 20, 30, 40, 60, CBS_DROPDOWNLIST | WS_VSCROLL
    COMBOBOX        13013, 70, 30, 60, 120, CBS_DROPDOWNLIST | WS_VSCROLL
    AUTORADIOBUTTON "A", 13036, 140, 24, 40, 10, WS_GROUP
    AUTORADIOBUTTON "B", 13037, 140, 36, 40, 10
    AUTORADIOBUTTON "C", 13038, 140, 48, 40, 10
    AUTOCHECKBOX    "Flag", 13003, 20, 50, 40, 10
    EDITTEXT        6022, 70, 50, 60, 12, NOT WS_VISIBLE
    DEFPUSHBUTTON   "OK", IDOK, 60, 80, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 124, 80, 50, 14
END

13020 DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Choices"
FONT 8, "MS Shell Dlg"
BEGIN
    COMBOBOX        13021, 10, 10, 90, 80, CBS_SIMPLE | WS_VSCROLL
    LTEXT           "Shown later", 13022, 110, 10, 80, 8, NOT WS_VISIBLE
    EDITTEXT        13023, 110, 24, 60, 12, NOT WS_VISIBLE
    DEFPUSHBUTTON   "OK", IDOK, 110, 96, 40, 14
END
)";

// The templates are parsed and registered once for the suite, and tests reach them by id through
// the resource chain. Each test gets a fresh driver, so the boxes and dialogs it records start
// empty.
class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestDriver warmup;  // makes the application
        std::string error;
        ASSERT_TRUE(platform::ui::AddDialogTemplates(table(), kTemplates, &error)) << error;
        platform::ResourceChain::Instance().Register(&table());
    }
    static void TearDownTestSuite() { platform::ResourceChain::Instance().Unregister(&table()); }
    // A static inside the function is built on the first call and lives until the process ends, so
    // the address given to the chain holds until TearDownTestSuite takes it out.
    static platform::ResourceTable& table() {
        static platform::ResourceTable t("dialog-test");
        return t;
    }
    TestDriver driver;
};

// The dialog most tests run: two checked numbers and a button that ends it with its own code. The
// starting values 7 and 30 lie within their ranges, so OK on an untouched dialog is accepted.
class ClockDlg : public CDialog {
public:
    ClockDlg() : CDialog(13411) { MapCommand(13412, &ClockDlg::OnPcDate); }
    int m_hour = 7;
    int m_minute = 30;
    int initCalls = 0;

protected:
    // The same calls fill the fields on opening and read them back on OK. A range check names no
    // control, so it has to follow the DDX_Text of its own field directly; a refusal then puts the
    // focus on that field.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 13415, m_hour);
        DDV_MinMaxInt(dx, m_hour, 0, 23);
        DDX_Text(dx, 13416, m_minute);
        DDV_MinMaxInt(dx, m_minute, 0, 59);
    }
    // The base class runs the first exchange, which writes 7 and 30 into the edits. The counter
    // lets tests see that opening happens once, even after a refused OK.
    BOOL OnInitDialog() override {
        ++initCalls;
        CDialog::OnInitDialog();
        return TRUE;
    }
    // 4 is neither IDOK nor IDCANCEL, so a test can tell this button's result from the other ways
    // of closing. The values are not checked on this way out.
    void OnPcDate() { EndDialog(4); }
};

TEST(DialogScript, StatementsKeepTheirDefaultStylesAndTakeNot) {
    const DialogTemplate t = *DialogTemplate::Parse(R"(DIALOGEX 0, 0, 100, 50
        CAPTION "c"
        BEGIN
            LTEXT "a", 1, 0, 0, 10, 8
            PUSHBUTTON "b", 2, 0, 0, 10, 8, NOT WS_TABSTOP
            EDITTEXT 3, 0, 0, 10, 8, ES_PASSWORD | NOT WS_VISIBLE
            CONTROL "", 4, "msctls_trackbar32", TBS_BOTH, 1, 2, 3, 4, WS_EX_CLIENTEDGE
            ICON "6025", 5, 44, 7
            COMBOBOX 6, 0, 0, 10, 40, CBS_DROPDOWNLIST
        END)");
    struct Case {
        int id;
        const char16_t* cls;
        DWORD style;
    };
    // The expected style is the statement's defaults, plus the flags in the script, minus those
    // after NOT. The EDITTEXT starts with WS_VISIBLE, gains ES_PASSWORD and loses WS_VISIBLE
    // again; its border and tab stop stay. The PUSHBUTTON loses just its tab stop. A plain CONTROL
    // gets no more than WS_CHILD and WS_VISIBLE.
    const Case cases[] = {
        {1, u"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP},
        {2, u"BUTTON", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON},
        {3, u"EDIT", WS_CHILD | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_PASSWORD},
        {4, u"msctls_trackbar32", WS_CHILD | WS_VISIBLE | TBS_BOTH},
        {5, u"STATIC", WS_CHILD | WS_VISIBLE | SS_ICON},
        {6, u"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const platform::ui::DialogItem* item = t.Find(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->className, CString(c.cls));
        EXPECT_EQ(item->style, c.style);
    }
    // In a CONTROL statement the style stands before the rectangle and the extended style after
    // it, so the two must not be mixed up.
    EXPECT_EQ(t.Find(4)->exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(t.Find(5)->text, CString(u"6025"));
    // The ICON gives a position, 44 and 7, but no size; the width then reads as 0 rather than
    // being an error.
    EXPECT_EQ(t.Find(5)->cx, 0);
    // The script has no STYLE statement, so these bits come from CAPTION.
    EXPECT_TRUE(t.style & WS_CAPTION);
    // The stored form reads back the same.
    const DialogTemplate again = *DialogTemplate::Parse(t.ToText());
    // Must hold before the loop, which uses the indexes of one list on the other.
    ASSERT_EQ(again.items.size(), t.items.size());
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        EXPECT_EQ(again.items[i].style, t.items[i].style);
        EXPECT_EQ(again.items[i].className, t.items[i].className);
    }
}

// A script's templates are kept in their written form: every text must come back from it as the
// script gave it.
TEST(DialogScript, TextsReadBackFromTheStoredFormAsWritten) {
    platform::ResourceTable table("texts");
    std::string error;
    ASSERT_TRUE(platform::ui::AddDialogTemplates(table, R"(7 DIALOGEX 0, 0, 100, 50
        CAPTION "C:\\Data\\""new"""
        FONT 8, "MS Shell Dlg"
        BEGIN
            LTEXT "a\tb\\n\r\nc", 1, 0, 0, 10, 8
        END)",
                                                 &error))
        << error;
    const auto t = platform::ui::FindDialogTemplate(7, &table);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption, CString(u"C:\\Data\\\"new\""));
    // The script's \\n is a backslash and the letter n, while \r\n is a real line break. If the
    // stored form did not double the backslash again, the second reading would turn the first into
    // a break as well.
    EXPECT_EQ(t->Find(1)->text, CString(u"a\tb\\n\r\nc"));

    // A style given after the caption is the style, caption bar or not.
    ASSERT_TRUE(platform::ui::AddDialogTemplates(table,
                                                 "8 DIALOGEX 0, 0, 10, 10\nCAPTION \"c\"\nSTYLE WS_POPUP\n"
                                                 "BEGIN\nEND\n",
                                                 &error))
        << error;
    // Compared whole, not by bits: the later STYLE replaces what CAPTION had set instead of adding
    // to it.
    EXPECT_EQ(platform::ui::FindDialogTemplate(8, &table)->style, WS_POPUP);
}

TEST(DialogScript, ErrorsSayWhere) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"DIALOGEX 0, 0, 10\nBEGIN\nEND", "line 2: expected ','"},
        {"DIALOGEX 0,0,1,1\nBEGIN\n  WIBBLE 1, 2\nEND", "line 3"},
        {"DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"x\", IDC_NOPE, 0, 0, 1, 1\nEND", "IDC_NOPE"},
        {"DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"open", "unterminated"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DialogTemplate::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(Dialogs, TemplateRendersAtItsDialogUnits) {
    // The scale for all sizes below: 4 horizontal units make 6 pixels and 8 vertical units make
    // 13.
    EXPECT_EQ(platform::ui::DialogBaseUnits(u"MS Shell Dlg", 8), CSize(6, 13));
    ClockDlg dlg;
    CSize client;
    CRect frame;
    QImage picture, button;
    // The callback runs while DoModal is still waiting. It copies what it measures into locals,
    // because the windows are gone once DoModal returns.
    driver.OnNextDialog([&](CDialog& d) {
        CRect r;
        d.GetClientRect(&r);
        client = r.Size();
        d.GetDlgItem(13417)->GetWindowRect(&frame);
        // GetWindowRect answers in screen coordinates; without this step the result would depend
        // on where the dialog was placed.
        d.ScreenToClient(&frame);
        picture = driver.Grab(&d);
        button = driver.Grab(d.GetDlgItem(13412));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // "PC Date/Hour" is 68 pixels in the dialog face's twin, 2 more than its 44-unit button holds
    // inside the frame: the caption is drawn condensed, whole and inside the frame.
    ASSERT_EQ(button.width(), 66);
    // Both start past the opposite edge, so the first dark pixel sets them. If none is found they
    // stay at 66 and -1: the two edge checks pass, but the width check fails with -67.
    int inkLeft = button.width(), inkRight = -1;
    // The middle half of the height is enough to meet the letters and leaves out the frame's top
    // and bottom lines.
    for (int y = button.height() / 4; y < 3 * button.height() / 4; ++y)
        for (int x = 0; x < button.width(); ++x)
            if (qGray(button.pixel(x, y)) < 90) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_GE(inkLeft, 3) << "the caption's first letter inside the frame";
    EXPECT_LE(inkRight, button.width() - 4) << "and its last";
    // For 66 pixels the ink has to span more than 49, so a caption cut short at either end does
    // not pass.
    EXPECT_GT(inkRight - inkLeft, button.width() * 3 / 4) << "the whole caption";
    // 224 * 6 / 4 = 336 and 256 * 13 / 8 = 416.
    EXPECT_EQ(client, CSize(336, 416));
    // The group box is 14, 20, 196, 208 in units: left 21, top 32.5 rounded to 33, right 210 * 6 /
    // 4 = 315, bottom 370.5 rounded to 371.
    EXPECT_EQ(frame, CRect(21, 33, 315, 371));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(336, 416));
    EXPECT_TRUE(shots::Save(picture, "clock-dialog.png"));
}

TEST_F(Dialogs, RefusedOkKeepsTheDialogUntilTheFieldIsRight) {
    ClockDlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        CWnd* hour = d.GetDlgItem(13415);
        EXPECT_EQ(hour->GetWindowTextString(), CString(u"7"));  // the exchange filled it
        // 24 is the first value past the range, so an off-by-one in the check would show here.
        hour->SetWindowText(u"24");
        driver.ClickDlgItem(&d, IDOK);
        EXPECT_TRUE(d.IsModalLoopRunning());  // refused: still open
        EXPECT_EQ(CWnd::GetFocus(), hour);
        hour->SetWindowText(u"12");
        // The leading zero must not matter: the field is read as the number 5.
        d.GetDlgItem(13416)->SetWindowText(u"05");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // One box for two presses of OK: the first was refused, the second passed without a word.
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Please enter an integer between 0 and 23."));
    // The type also carries the buttons; the mask leaves the icon.
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(dlg.m_hour, 12);
    EXPECT_EQ(dlg.m_minute, 5);
    EXPECT_EQ(dlg.initCalls, 1);
    // The window goes with the modal run while the C++ object stays, which is why its members can
    // still be read above.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(driver.DialogsShown(), std::vector<UINT>{13411});
}

// The program ending while dialogs wait: the open ones, one inside the other, end at once with
// -1, and nothing asked afterwards waits for a user; once resumed, dialogs run again.
TEST_F(Dialogs, AbandonedModalLoopsEndAndNothingWaitsUntilResumed) {
    ClockDlg outer;
    ClockDlg inner;
    INT_PTR innerResult = 0;
    int depthInside = 0;
    driver.OnNextDialog([&](CDialog&) {
        // Set before the inner DoModal, which does not return until its dialog has ended;
        // afterwards it would be too late. The inner dialog runs inside the outer one's callback,
        // so the depth read is 2.
        driver.OnNextDialog([&](CDialog&) {
            depthInside = platform::ui::ModalLoopDepth();
            platform::ui::AbandonModalLoops();
        });
        innerResult = inner.DoModal();
    });
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_EQ(innerResult, -1);
    EXPECT_EQ(depthInside, 2);
    EXPECT_EQ(platform::ui::ModalLoopDepth(), 0);
    EXPECT_EQ(outer.m_hWnd, nullptr);
    // The count before the refused calls; comparing with it later shows that neither of them put a
    // dialog up.
    const std::size_t shown = driver.DialogsShown().size();
    ClockDlg later;
    EXPECT_EQ(later.DoModal(), -1);
    // 0 is no button's id, so a caller comparing with IDYES or IDNO finds neither.
    EXPECT_EQ(AfxMessageBox(u"Save?", MB_YESNO), 0);
    EXPECT_EQ(driver.DialogsShown().size(), shown) << "nothing shown";
    EXPECT_TRUE(driver.Boxes().empty());
    // Abandoning stays in force after the open loops have ended, as the -1 above shows. Without
    // this call the next DoModal would be refused as well.
    platform::ui::ResumeModalLoops();
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });
    // The same object that was refused above now runs, so a refused DoModal leaves nothing behind
    // in it.
    EXPECT_EQ(later.DoModal(), IDOK);
}

TEST_F(Dialogs, KeysCloseAndCustomCodesEndTheRun) {
    struct Case {
        const char* what;
        std::function<void(TestDriver&, CDialog&)> act;
        INT_PTR result;
    };
    // Each entry acts on the open dialog and gives the result DoModal must return. Enter depends
    // on the focus: in field 13416 it presses the default button and gives IDOK, on button 13412
    // it presses that one and gives 4.
    const Case cases[] = {
        {"escape", [](TestDriver& t, CDialog& d) { t.Key(d.GetDlgItem(13415), VK_ESCAPE); }, IDCANCEL},
        {"enter in a field presses the default button",
         [](TestDriver& t, CDialog& d) { t.Key(d.GetDlgItem(13416), VK_RETURN); }, IDOK},
        {"enter on a button presses that button",
         [](TestDriver& t, CDialog& d) { t.Key(d.GetDlgItem(13412), VK_RETURN); }, 4},
        {"a custom code", [](TestDriver& t, CDialog& d) { t.ClickDlgItem(&d, 13412); }, 4},
        {"the close box", [](TestDriver&, CDialog& d) { d.GetQWidget()->close(); }, IDCANCEL},
        {"nothing: the driver cancels", [](TestDriver&, CDialog&) {}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so that it starts with valid values and no result left from
        // the one before.
        ClockDlg dlg;
        driver.OnNextDialog([&](CDialog& d) { c.act(driver, d); });
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
    // No template has this id, so DoModal fails with -1 without opening a window.
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(Dialogs, ExchangeOfChoicesAndMemberControls) {
    // Refuses ';' as the system's filtering edit does; letters and digits always pass.
    struct FilterEdit : CEdit {
        void OnChar(UINT ch, UINT repeat, UINT flags) override {
            if (ch == u';') return;
            CEdit::OnChar(ch, repeat, flags);
        }
    };
    // The starting values pick the second sign "+", the third entry "00:45", the second radio
    // button and a ticked box. Each is changed or checked in the callback below.
    struct ShiftDlg : CDialog {
        ShiftDlg() : CDialog(13018) {}
        int sign = 1, entry = 2, radio = 1, flag = 1;
        CString text = u"ab";
        FilterEdit edit;
        CComboBox signs;
        void DoDataExchange(CDataExchange* dx) override {
            // The member controls are attached first, so that the exchanges further down for 6022
            // and 13010 already reach them.
            DDX_Control(dx, 6022, edit);
            DDX_Control(dx, 13010, signs);
            DDX_CBIndex(dx, 13010, sign);
            DDX_CBIndex(dx, 13013, entry);
            // The id is that of the group's first button, the one with WS_GROUP, and the value
            // counts from 0: 1 is button 13037 and 2 is 13038.
            DDX_Radio(dx, 13036, radio);
            DDX_Check(dx, 13003, flag);
            DDX_Text(dx, 6022, text);
            DDV_MaxChars(dx, text, 5);
        }
        BOOL OnInitDialog() override {
            // Filled before the exchange, through the template's controls.
            auto* minutes = static_cast<CComboBox*>(GetDlgItem(13013));
            for (const char16_t* s : {u"00:15", u"00:30", u"00:45"}) minutes->AddString(s);
            // At this point the id still leads to the template's own control, since signs is
            // attached in the exchange below. The two strings must survive that change of hands,
            // or index 1 could not be selected.
            auto* sign = static_cast<CComboBox*>(GetDlgItem(13010));
            sign->AddString(u"-");
            sign->AddString(u"+");
            // Comes last because it runs the exchange, which selects by index: with empty lists
            // there would be nothing to select.
            return CDialog::OnInitDialog();
        }
    } dlg;
    driver.OnNextDialog([&](CDialog& d) {
        auto& shift = static_cast<ShiftDlg&>(d);
        EXPECT_EQ(shift.GetDlgItem(6022), &shift.edit);  // the member took the template control over
        EXPECT_EQ(shift.signs.GetCurSel(), 1);
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(13037))->GetCheck(), BST_CHECKED);
        driver.Click(d.GetDlgItem(13038));  // auto radio: clears the others of its group
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(13037))->GetCheck(), BST_UNCHECKED);
        driver.Click(d.GetDlgItem(13003));  // auto check box toggles
        // Puts the caret behind "ab". Typing "c;d" then gives "abcd", as the filter drops the
        // semicolon, and 4 characters stay under the limit of 5.
        shift.edit.SetSel(2, 2);
        driver.Type(&shift.edit, u"c;d");
        // Clears the selection; the exchange must hand -1 back as a value and not treat it as an
        // error.
        static_cast<CComboBox*>(d.GetDlgItem(13013))->SetCurSel(-1);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.radio, 2);
    EXPECT_EQ(dlg.flag, 0);
    EXPECT_EQ(dlg.entry, -1);
    EXPECT_EQ(dlg.text, CString(u"abcd"));
}

TEST_F(Dialogs, ParentChoosesControlColoursAndALanguagePackTemplateWins) {
    // Derived from CDialog and not from ClockDlg, whose exchange needs the edits 13415 and 13416;
    // the pack's template below does not have them.
    struct Coloured : CDialog {
        Coloured() : CDialog(13411) {}
        // The brush is a member because its handle is used after OnCtlColor has returned; a local
        // one would be destroyed by then.
        CBrush back{RGB(228, 233, 235)};
        HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
            // The base class goes first, so that its defaults do not overwrite the text colour set
            // for 10093. Other controls keep its answer.
            HBRUSH b = CDialog::OnCtlColor(dc, wnd, kind);
            if (wnd && wnd->GetDlgCtrlID() == 10093) {
                dc->SetTextColor(RGB(200, 20, 20));
                return back;
            }
            return b;
        }
    } dlg;
    platform::ResourceTable pack("pack");
    ASSERT_TRUE(platform::ui::AddDialogTemplates(pack, R"(13411 DIALOGEX 0, 0, 224, 256
        CAPTION "Datum und Uhrzeit"
        BEGIN
            LTEXT "Zeit", 10093, 14, 236, 22, 8
            DEFPUSHBUTTON "OK", IDOK, 88, 234, 40, 14
        END)"));
    // The same id is now in the pack and in the suite's table, and the current pack is asked
    // first.
    platform::ResourceChain::Instance().SetCurrent(&pack);
    QColor text, back;
    CString caption;
    driver.OnNextDialog([&](CDialog& d) {
        d.GetWindowText(caption);
        // Painting is when a control asks its parent for colours, so the dialog is drawn before
        // the palette is read.
        driver.Grab(&d);
        const QPalette p = d.GetDlgItem(10093)->GetQWidget()->palette();
        text = p.color(QPalette::WindowText);
        back = p.color(QPalette::Window);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The chain holds a pointer to a local table, so it has to let go of it before the test
    // returns.
    platform::ResourceChain::Instance().SetCurrent(nullptr);
    EXPECT_EQ(caption, CString(u"Datum und Uhrzeit"));
    EXPECT_EQ(text, QColor(200, 20, 20));
    EXPECT_EQ(back, QColor(228, 233, 235));
}

TEST_F(Dialogs, ModelessDialogLivesUntilDestroyed) {
    ClockDlg dlg;
    // Create returns with the dialog built and OnInitDialog already run, but not shown, since the
    // template has no WS_VISIBLE.
    ASSERT_TRUE(dlg.Create(13411));
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_NE(dlg.GetDlgItem(IDOK), nullptr);
    dlg.ShowWindow(SW_SHOW);
    driver.ClickDlgItem(&dlg, IDCANCEL);  // EndDialog only hides a modeless dialog
    EXPECT_NE(dlg.m_hWnd, nullptr);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Ending did not destroy the window, so the owner of a modeless dialog has to do it.
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A quit asked for outside the program's loop (a main window of a test that went) must not end
// the modal loops that come after it; the program's loop, begun later, ends at once.
TEST_F(Dialogs, AQuitOutsideTheProgramLoopLeavesLaterModalRunsWorking) {
    // No loop is running that could take this quit, so it stays pending with its code 3.
    PostQuitMessage(3);
    // Two rounds, because a first run that swallowed the quit, or was ended by it, could hide what
    // happens to the next.
    for (int round = 0; round < 2; ++round) {
        ClockDlg dlg;
        const size_t shown = driver.DialogsShown().size();
        driver.OnNextDialog([](CDialog& d) { d.EndDialog(4); });
        EXPECT_EQ(dlg.DoModal(), 4) << round;
        // The result alone is not enough: the count shows that the dialog really opened.
        EXPECT_EQ(driver.DialogsShown().size(), shown + 1) << round;
    }
    CWinApp app;
    // The pending quit was kept through both modal runs, so Run ends at once and returns the 3
    // posted above.
    EXPECT_EQ(app.Run(), 3);
}

TEST_F(Dialogs, ControlsWithoutVisibleStyleWaitForShowWindow) {
    // Shared by the modeless and the modal run, as the two open by different ways. The dialog must
    // already be showing when this is called.
    auto hiddenUntilShown = [](CDialog& d) {
        for (int id : {13022, 13023}) {
            SCOPED_TRACE(id);
            CWnd* item = d.GetDlgItem(id);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->IsWindowVisible());
            EXPECT_FALSE(item->GetQWidget()->isVisible());
        }
        // A widget counts as visible in Qt only when its parents are too. The visible OK button
        // shows that the dialog is up, so the two items are hidden by their own style.
        EXPECT_TRUE(d.GetDlgItem(IDOK)->GetQWidget()->isVisible());
        d.GetDlgItem(13023)->ShowWindow(SW_SHOW);
        EXPECT_TRUE(d.GetDlgItem(13023)->GetQWidget()->isVisible());
        // Showing one item must not bring the other along.
        EXPECT_FALSE(d.GetDlgItem(13022)->GetQWidget()->isVisible());
    };
    CDialog modeless;
    ASSERT_TRUE(modeless.Create(13020));
    modeless.ShowWindow(SW_SHOW);
    hiddenUntilShown(modeless);
    modeless.DestroyWindow();

    CDialog modal(13020);
    // Without the flag, a callback that never ran would leave its checks unmade and unnoticed.
    bool ran = false;
    driver.OnNextDialog([&](CDialog& d) {
        ran = true;
        hiddenUntilShown(d);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_TRUE(ran);
}

TEST_F(Dialogs, SimpleComboKeepsItsListOpenUnderTheEdit) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(13020));
    dlg.ShowWindow(SW_SHOW);
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(13021));
    for (const char16_t* s : {u"Mask", u"Nasal", u"Full face"}) combo->AddString(s);
    combo->ShowDropDown(FALSE);  // nothing closes it
    driver.Pump();
    // The template gives a position and a size, 10, 10, 90, 80, but CRect takes edges, hence 100
    // and 90. Mapped, the height becomes 80 * 13 / 8 = 130 pixels.
    CRect box(10, 10, 100, 90);
    dlg.MapDialogRect(&box);
    CRect r;
    combo->GetWindowRect(&r);
    EXPECT_EQ(r.Height(), box.Height());  // the template's height is the box's, list included
    // Direct children only: the list has to sit in the box itself, not in a popup window of its
    // own.
    const QList<QListView*> lists =
        combo->GetQWidget()->findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(lists.size(), 1);
    QListView* list = lists[0];
    QLineEdit* edit = combo->GetQWidget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(edit->geometry().top(), 0);
    // The bottom of a QRect is its last row, not the one after it, so the list may at most share
    // that row with the edit.
    EXPECT_GE(list->geometry().top(), edit->geometry().bottom());
    // More than 65 of the box's 130 pixels: the list takes up the larger part and is not squeezed
    // to a line.
    EXPECT_GT(list->height(), box.Height() / 2);
    EXPECT_EQ(list->model()->rowCount(), 3);
    // WS_VSCROLL is the list's own bar, not a window bar laid over the box.
    for (QScrollBar* bar : combo->GetQWidget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // A click on an entry picks it: the edit shows it and the choice is the selection.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // An entry without a rectangle could not be clicked by a user, and the signal sent next would
    // prove nothing.
    ASSERT_FALSE(second.isEmpty());
    // Sends the list's own signal instead of a mouse event, so the test covers what the box does
    // with a click and does not depend on pixel positions.
    Q_EMIT list->clicked(list->model()->index(1, 0));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetWindowTextString(), CString(u"Nasal"));
    combo->SetCurSel(2);
    // The other direction: a selection made by the program has to move the list's current row as
    // well.
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_TRUE(list->isVisible());
    dlg.DestroyWindow();
}

}  // namespace
