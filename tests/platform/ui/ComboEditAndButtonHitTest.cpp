// A drop-down combo's edit, and check boxes and radio buttons, as the platform has them: an
// entry inserted is never selected, typed text is never completed from the list, a click
// anywhere in a button's rectangle clicks it, a button fills with the parent's brush, and a
// disabled control's text is grey whatever colour the parent chose.

#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CStatic.h"
#include "tests/support/TestDriver.h"

namespace {

class Host : public CWnd {
public:
    Host() { CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
    std::vector<std::pair<UINT, UINT>> commands;  // (code, id)
    CBrush teal;
    COLORREF textColour = CLR_INVALID;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
        if (textColour != CLR_INVALID) dc->SetTextColor(textColour);
        if (kind != CTLCOLOR_STATIC || !teal.GetSafeHandle()) return CWnd::OnCtlColor(dc, wnd, kind);
        return teal;
    }
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        commands.emplace_back(HIWORD(w), LOWORD(w));
        return CWnd::OnCommand(w, l);
    }
};

class ComboEditAndButtons : public ::testing::Test {
protected:
    platform::ui::TestDriver driver;
    Host host;
};

TEST_F(ComboEditAndButtons, DropDownEditKeepsItsTextAndNoEntryIsSelectedByInsertion) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 200, 120), &host, 80));
    combo.SetWindowText(u"Select patient");
    combo.InsertString(0, u"Dupont");
    combo.InsertString(1, u"Durand");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetWindowTextString(), u"Select patient");

    combo.SetWindowText(u"");
    combo.SetFocus();
    host.commands.clear();
    driver.Type(&combo, u"du");
    EXPECT_EQ(combo.GetWindowTextString(), u"du") << "nothing completed from the entries";
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(host.commands, (std::vector<std::pair<UINT, UINT>>{{CBN_EDITCHANGE, 80}, {CBN_EDITCHANGE, 80}}));

    // Entries removed and inserted around the selected one: it stays selected, the edit as typed.
    combo.InsertString(2, u"Martin");
    combo.SetCurSel(2);
    combo.SetWindowText(u"ma");
    combo.DeleteString(0);
    combo.InsertString(0, u"Marie");
    EXPECT_EQ(combo.GetWindowTextString(), u"ma");
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetLBText(2), u"Martin");
    combo.DeleteString(2);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "the selected entry removed, nothing is selected";
    EXPECT_EQ(combo.GetWindowTextString(), u"ma");

    // Emptied and filled again while the user types: the typed text stays.
    combo.ResetContent();
    combo.SetWindowText(u"dur");
    combo.InsertString(0, u"Durand");
    EXPECT_EQ(combo.GetWindowTextString(), u"dur");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
}

TEST_F(ComboEditAndButtons, ClickBesideTheCaptionStillClicksTheButton) {
    CButton radio, check;
    ASSERT_TRUE(
        radio.Create(u"New", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 0, 300, 24), &host, 81));
    ASSERT_TRUE(check.Create(u"On", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 40, 300, 64), &host, 82));
    host.commands.clear();
    driver.Click(&radio, CPoint(280, 12));
    driver.Click(&check, CPoint(280, 12));
    EXPECT_EQ(radio.GetCheck(), BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(host.commands, (std::vector<std::pair<UINT, UINT>>{{BN_CLICKED, 81}, {BN_CLICKED, 82}}));

    host.teal.CreateSolidBrush(RGB(191, 215, 219));
    for (CButton* b : {&radio, &check}) {
        b->Invalidate();
        const QImage shot = driver.Grab(b);
        EXPECT_EQ(shot.pixel(200, 12), qRgb(191, 215, 219)) << b->GetDlgCtrlID() << ": beside the caption";
    }
}

TEST_F(ComboEditAndButtons, ADisabledControlKeepsGreyTextWhateverColourItsParentChooses) {
    CStatic label;
    ASSERT_TRUE(label.Create(u"WWWWWWWW", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 100, 200, 130), &host, 83));
    host.textColour = RGB(255, 0, 0);
    const auto redPixels = [&] {
        label.Invalidate();
        const QImage shot = driver.Grab(&label);
        int red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
            }
        return red;
    };
    EXPECT_GT(redPixels(), 0) << "enabled: the parent's colour";
    label.EnableWindow(FALSE);
    EXPECT_EQ(redPixels(), 0) << "disabled: the platform's grey";
}

}  // namespace
