// The notes dialog: its tabs, the date button, and what OK and Cancel give back.

#include <gtest/gtest.h>

#include "common/base/CMyOleDateTime.h"
#include "common/dialogs/CDlgComments.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

// Plays the user in the notes dialog and checks both the live controls and what the caller gets
// back. Tests pass Run two starting texts and a script; Run registers the script with the driver
// before DoModal opens the dialog, and the script runs inside the modal loop. The script has to
// end the dialog itself, by a click or EndDialog, or DoModal does not return. Run then reads the
// texts from the dialog object and hands them back with the exit code.
constexpr int kFreeNotes = 6124, kTechnicalNotes = 6133, kDateButton = 6125;

class NotesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    struct Result {
        INT_PTR code;
        CString freeNotes, technicalNotes;
    };
    // The hook holds script and dlg by reference, which works because both live until Run returns,
    // after the modal loop has ended.
    Result Run(const CString& freeNotes, const CString& technicalNotes, std::function<void(CDlgComments&)> script) {
        CDlgComments dlg(freeNotes, technicalNotes);
        driver.OnNextDialog([&](CDialog&) { script(dlg); });
        // DoModal runs within this initialiser; the two texts start empty and are filled by
        // GetNotes once the dialog has closed.
        Result r{dlg.DoModal(), {}, {}};
        dlg.GetNotes(r.freeNotes, r.technicalNotes);
        return r;
    }
    platform::ui::TestDriver driver;
};

TEST_F(NotesDialog, EmptyTechnicalNotesGiveOneTabAndStayEmpty) {
    const Result r = Run(u"Mask leaks", u"", [&](CDlgComments& d) {
        EXPECT_EQ(d.Tabs().GetItemCount(), 1);
        EXPECT_TRUE(d.FreeNotesBox().IsWindowVisible());
        EXPECT_FALSE(d.TechnicalNotesBox().IsWindowVisible());
        EXPECT_EQ(CWnd::GetFocus(), &d.FreeNotesBox());
        // "Mask leaks" has 10 characters, and equal start and end mean nothing is selected, so
        // ReplaceSel below appends instead of overwriting the text.
        EXPECT_EQ(d.FreeNotesBox().GetSel(), MAKELONG(10, 10));  // caret after the text
        d.FreeNotesBox().ReplaceSel(u" at night");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(r.code, IDOK);
    EXPECT_EQ(r.freeNotes, u"Mask leaks at night");
    EXPECT_EQ(r.technicalNotes, u"");
}

TEST_F(NotesDialog, TabsShowOneBoxEach) {
    const Result r = Run(u"Free", u"Pressure raised to 9", [&](CDlgComments& d) {
        ASSERT_EQ(d.Tabs().GetItemCount(), 2);
        struct Step {
            int tab;
            bool freeShown;
        };
        // Starting on tab 1 makes the first click a real change, and the three steps cover both
        // directions. The last one leaves the technical notes showing for the edit after the loop.
        for (const Step s : {Step{1, false}, Step{0, true}, Step{1, false}}) {
            CRect tab;
            ASSERT_TRUE(d.Tabs().GetItemRect(s.tab, &tab));
            driver.Click(&d.Tabs(), tab.CenterPoint());
            EXPECT_EQ(d.Tabs().GetCurSel(), s.tab);
            EXPECT_EQ(d.FreeNotesBox().IsWindowVisible(), s.freeShown);
            EXPECT_EQ(d.GetDlgItem(kDateButton)->IsWindowVisible(), s.freeShown);
            EXPECT_EQ(d.TechnicalNotesBox().IsWindowVisible(), !s.freeShown);
        }
        // Only the technical text changes, while the free notes box is hidden; OK must still
        // return both, the hidden one as it was given.
        d.TechnicalNotesBox().SetWindowText(u"Pressure raised to 10");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(r.freeNotes, u"Free");
    EXPECT_EQ(r.technicalNotes, u"Pressure raised to 10");
}

TEST_F(NotesDialog, DateButtonInsertsTodayAtTheCaretUndoably) {
    const CString today = CMyOleDateTime::GetTickCount().FormatDate(1);
    // The two spaces after "on" leave a gap for the date: "Seen on " is 8 characters long, so
    // position 8 falls between them.
    const Result r = Run(u"Seen on  for a check", u"", [&](CDlgComments& d) {
        // A pointer resting on the button, as the dialog's message loop hands it over.
        MSG rest{d.GetDlgItem(kDateButton)->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {5, 5}};
        d.PreTranslateMessage(&rest);
        // The tip does not have to show at once, so messages are pumped until it does or the limit
        // is reached.
        ASSERT_TRUE(driver.PumpUntil([&] { return d.ToolTip().IsTipShown(); }, 5000));
        EXPECT_EQ(d.ToolTip().GetShownText(), u"Insert current date");
        d.FreeNotesBox().SetSel(8, 8);
        driver.ClickDlgItem(&d, kDateButton);
        EXPECT_EQ(CWnd::GetFocus(), &d.FreeNotesBox());
        EXPECT_TRUE(d.FreeNotesBox().CanUndo());
        ASSERT_TRUE(driver.GrabToPng(&d, shots::Path("heron-notes.png")));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(r.freeNotes, u"Seen on " + today + u" for a check");
    EXPECT_EQ(today.Mid(2, 1), u" ");  // the weekday comes first: "Fr 06/14/2013"
}

TEST_F(NotesDialog, CancelKeepsTheGivenTexts) {
    const Result r = Run(u"Old", u"Tech", [&](CDlgComments& d) {
        EXPECT_EQ(d.GetDlgItem(IDOK)->GetWindowTextString(), u"OK");
        EXPECT_EQ(d.GetDlgItem(IDCANCEL)->GetWindowTextString(), u"Cancel");
        EXPECT_EQ(LOWORD(d.GetDefID()), IDOK);
        // The box is changed before Cancel, so getting "Old" back proves that the edit was
        // dropped.
        d.FreeNotesBox().SetWindowText(u"New");
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(r.code, IDCANCEL);
    EXPECT_EQ(r.freeNotes, u"Old");
    EXPECT_EQ(r.technicalNotes, u"Tech");
}

TEST_F(NotesDialog, ControlsOtherThanEditsGetALightGreyBackground) {
    Run(u"", u"", [&](CDlgComments& d) {
        CDC dc;
        dc.CreateScreenDC();
        // An unlikely colour serves as a marker: if it is still there after the edit call, the
        // handler left the background alone.
        dc.SetBkColor(RGB(1, 2, 3));
        d.OnCtlColor(&dc, &d.FreeNotesBox(), CTLCOLOR_EDIT);
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        // The same OK button is passed for the three kinds, so the grey has to follow from the
        // kind argument and not from the window.
        for (UINT kind : {CTLCOLOR_BTN, CTLCOLOR_STATIC, CTLCOLOR_DLG}) {
            EXPECT_NE(d.OnCtlColor(&dc, d.GetDlgItem(IDOK), kind), nullptr);
            EXPECT_EQ(dc.GetBkColor(), RGB(235, 235, 235)) << kind;
        }
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace
