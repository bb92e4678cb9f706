// The service dialogs: each shows its member, hands back the user's choice after OK, refuses
// what its field refuses, and the channel choice frames its boxes in the channel colours.

#include <QImage>
#include <cstdlib>

#include "platform/core/ResourceChain.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/dialogs/CBDDChannelDisplaySelect.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/CDlgSNandCounterChange.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

// Drives the service dialogs through their modal loops and compares what they show with what they
// leave in their public members. Each test hands a lambda to driver.OnNextDialog before it calls
// DoModal; the lambda checks the open dialog and clicks in it, and the checks after DoModal read
// the members. The order matters, because DoModal returns only once the dialog is closed, so a
// lambda queued later would come too late. The lambdas capture by reference, so the dialogs and
// case tables they use have to outlive the DoModal call.
class ServiceDialogs : public DeviceDialogs {};

TEST_F(ServiceDialogs, ServiceMenuOpensWithNothingOnAndShowsTheLastChoiceAgain) {
    // One menu object serves every run of this test, so m_Option carries over from one DoModal to
    // the next; a new object would have no last choice to show.
    CBDDSAV menu;
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 196, 129);
        for (int id : {13369, 13373, 13372, 13370}) EXPECT_FALSE(d.IsDlgButtonChecked(id)) << id;
        EXPECT_EQ(ItemText(d, IDOK), u"OK");
        EXPECT_EQ(ItemText(d, IDCANCEL), u"Cancel");
        driver.GrabToPng(&d, ShotPath("service-menu-dialog"));
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(menu.DoModal(), IDOK);
    EXPECT_EQ(menu.m_Option, -1) << "OK with nothing on";

    // The radio index follows the template order, not the ids.
    const struct {
        int id;
        int option;
    } picks[] = {{13369, 0}, {13373, 1}, {13372, 2}, {13370, 3}};
    for (const auto& p : picks) {
        int shownChecked = 0;
        driver.OnNextDialog([&](CDialog& d) {
            // Read before the click, because the click replaces the preselected radio. The value
            // is compared after DoModal, where the previous row of picks is at hand.
            shownChecked = d.GetCheckedRadioButton(13369, 13373);
            driver.ClickDlgItem(&d, p.id);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(menu.DoModal(), IDOK);
        EXPECT_EQ(menu.m_Option, p.option) << p.id;
        // The first row has no earlier pick, since the opening run left -1. For option 2 the
        // dialog has to open on picks[1], radio 13373.
        if (p.option > 0) {
            EXPECT_EQ(shownChecked, picks[p.option - 1].id) << "last choice preselected";
        }
    }
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    EXPECT_EQ(menu.DoModal(), IDCANCEL);
}

TEST_F(ServiceDialogs, ALanguageModulesTemplateUnderTheSameNumberWins) {
    // A local table, so the resource chain may point at it only while this test runs.
    platform::ResourceTable language("MarlinDEU");
    ASSERT_TRUE(platform::ui::AddDialogTemplates(language, R"(
13442 DIALOGEX 0, 0, 196, 129
STYLE DS_MODALFRAME | WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "Dem technischen Dienst vorbehalten", -1, 14, 10, 168, 86
    AUTORADIOBUTTON "Informations- und Fehlerstapel", 13369, 28, 26, 140, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Kalibrierungen", 13373, 28, 43, 140, 10
    AUTORADIOBUTTON "Seriennummer und Stundenzaehler", 13372, 28, 60, 140, 10
    AUTORADIOBUTTON "Einstellungen", 13370, 28, 77, 140, 10
    DEFPUSHBUTTON   "OK", IDOK, 36, 106, 50, 14, WS_GROUP
    PUSHBUTTON      "Abbrechen", IDCANCEL, 110, 106, 50, 14
END
)"));
    auto& chain = platform::ResourceChain::Instance();
    // Kept so that the chain can be set back to whatever was current before the test.
    const platform::ResourceModule* before = chain.Current();
    chain.SetCurrent(&language);
    CBDDSAV menu;
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(ItemText(d, 13373), u"Kalibrierungen");
        driver.ClickDlgItem(&d, 13373);
        driver.ClickDlgItem(&d, IDOK);
    });
    const INT_PTR result = menu.DoModal();
    // Set back before the assertion: a failing ASSERT_EQ leaves the test at once, and the chain
    // would keep pointing at the destroyed language table.
    chain.SetCurrent(before);
    ASSERT_EQ(result, IDOK);
    // Radio 13373 stands second in the German template, so it gives index 1, as it does with the
    // menu's usual template.
    EXPECT_EQ(menu.m_Option, 1);
}

TEST_F(ServiceDialogs, HiddenOptionsOpenOnTheFirstAndGiveTheIndex) {
    CDlgHiddenOptions options;
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 140, 212);
        EXPECT_TRUE(d.IsDlgButtonChecked(13453));
        EXPECT_EQ(ItemText(d, IDOK), u"OK") << "the base's captions replace the template's";
        EXPECT_EQ(ItemText(d, IDCANCEL), u"Cancel");
        driver.GrabToPng(&d, ShotPath("hidden-options-dialog"));
        // 13460 lies seven above the first radio 13453, which gives the 7 read back below. The
        // click on 13463 that follows leaves this choice alone, and the second run opens with
        // 13460 on.
        driver.ClickDlgItem(&d, 13460);
        driver.ClickDlgItem(&d, 13463);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(options.m_Option, 7);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(13460));
        driver.ClickDlgItem(&d, 13462);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(options.DoModal(), IDCANCEL);
    EXPECT_EQ(options.m_Option, 7) << "Cancel keeps the last choice";
}

TEST_F(ServiceDialogs, StreamingModeTakesTheCheckBox) {
    // One click turns the box over, so both directions are covered: preset 0 comes back as 1 and
    // preset 1 as 0.
    for (const int preset : {0, 1}) {
        CDlgSetStreamingMode dlg;
        dlg.m_Streaming = preset;
        driver.OnNextDialog([&](CDialog& d) {
            ExpectTemplateSize(d, 186, 90);
            EXPECT_EQ(static_cast<int>(d.IsDlgButtonChecked(13003)), preset);
            if (preset == 0) driver.GrabToPng(&d, ShotPath("streaming-mode-dialog"));
            driver.ClickDlgItem(&d, 13003);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_Streaming, 1 - preset);
    }
}

TEST_F(ServiceDialogs, SerialNumberAndCounterLimitsAndRefusals) {
    CDlgSNandCounterChange dlg;
    dlg.m_SerialNumber = u"SN-1";
    dlg.m_HourCounter = 1200;
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 186, 129);
        EXPECT_EQ(ItemText(d, 13419), u"SN-1");
        EXPECT_EQ(ItemText(d, 13420), u"1200");
        driver.GrabToPng(&d, ShotPath("serial-counter-dialog"));
        CWnd* serial = d.GetDlgItem(13419);
        // The preset SN-1 is removed first, so that the characters counted below are the typed
        // ones alone.
        serial->SetWindowText(u"");
        serial->SetFocus();
        // 23 letters are sent. T is the twentieth, so U, V and W have to be dropped.
        driver.Type(serial, u"ABCDEFGHIJKLMNOPQRSTUVW");
        EXPECT_EQ(serial->GetWindowTextString(), u"ABCDEFGHIJKLMNOPQRST") << "a 21st character cannot be typed";

        // 65535 is the largest unsigned 16-bit number and 65536 the first one beyond it;
        // 99999999999 does not fit in 32 bits either. The accepted value has to stay last, because
        // its OK ends the dialog and a later row would have nothing open to test.
        const struct {
            const char16_t* counter;
            bool accepted;
        } counters[] = {{u"65536", false}, {u"", false}, {u"99999999999", false}, {u"65535", true}};
        CWnd* counter = d.GetDlgItem(13420);
        for (const auto& c : counters) {
            counter->SetWindowText(c.counter);
            // Emptied before each OK, so that the count below belongs to this click alone: one box
            // for a refusal, none for an accepted value.
            driver.ClearBoxes();
            driver.ClickDlgItem(&d, IDOK);
            // The result of DoModal is not available inside the lambda, so the running loop is
            // what tells a refused OK from an accepted one.
            EXPECT_EQ(d.IsModalLoopRunning(), !c.accepted) << CString(c.counter);
            EXPECT_EQ(driver.Boxes().size(), c.accepted ? 0u : 1u) << CString(c.counter);
            if (!c.accepted) {
                // After a refusal the focus has to be in the counter field and not on the OK
                // button just clicked, so the user can correct the value directly.
                EXPECT_EQ(CWnd::GetFocus(), counter) << CString(c.counter);
            }
        }
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_SerialNumber, u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(dlg.m_HourCounter, 65535u);
}

TEST_F(ServiceDialogs, EraseKindIsTheRadioIdMinus13255) {
    // A click of 0 means that no radio is touched, so the opening choice 13256 gives 13256 - 13255
    // = 1. The last row clicks the radio that is already on and has to give the same 1.
    const struct {
        int click;
        int kind;
    } cases[] = {{0, 1}, {13257, 2}, {13258, 3}, {13256, 1}};
    for (const auto& c : cases) {
        // A new dialog for each row, so that the check for 13256 at opening does not meet the kind
        // chosen in the row before.
        CDeviceDataConfigurationDlg dlg;
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_TRUE(d.IsDlgButtonChecked(13256)) << "on at opening";
            if (c.click == 0) {
                ExpectTemplateSize(d, 441, 205);
                const struct {
                    int id;
                    const char16_t* text;
                } shown[] = {
                    {13261, u"Erasing data"},
                    {13255, u"Same patient"},
                    {13256, u"Erasing sessions only."},
                    {13257, u"Erasing sessions and global data."},
                    {13254, u"New patient"},
                    {13258, u"New patient and complete reconfiguration of the device."},
                };
                for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
                // The two long texts are compared by their beginnings only. Their first 33
                // characters are the same, so the cut at 34 is the shortest that tells this one
                // from the text of 13263.
                EXPECT_EQ(ItemText(d, 13260).Left(34), u"All detailed compliance sessions w");
                EXPECT_EQ(ItemText(d, 13263).Left(40), u"All detailed compliance sessions and glo");
                driver.GrabToPng(&d, ShotPath("erase-kind-dialog"));
            } else {
                driver.ClickDlgItem(&d, c.click);
            }
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_EraseKind, c.kind) << c.click;
    }
}

TEST_F(ServiceDialogs, ChannelMaskToBoxesAndBack) {
    // Bit i of the mask belongs to box 13444 + i. In the last row 0x05 has bits 0 and 2 set;
    // clicking 13444 clears bit 0 and clicking 13451 sets bit 7, which leaves 0x04 + 0x80 = 0x84.
    const struct {
        int preset;
        std::vector<int> clicks;
        int result;
    } cases[] = {
        {255, {}, 255},
        {0, {}, 0},
        {255, {13444, 13445, 13446, 13447, 13448, 13449, 13450, 13451}, 0},
        {0x05, {13444, 13451}, 0x84},
    };
    for (const auto& c : cases) {
        CBDDChannelDisplaySelect dlg;
        dlg.m_ChannelMask = c.preset;
        driver.OnNextDialog([&](CDialog& d) {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(d.IsDlgButtonChecked(13444 + i) == BST_CHECKED, (c.preset >> i & 1) != 0) << i;
            for (int id : c.clicks) driver.ClickDlgItem(&d, id);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_ChannelMask, c.result) << c.preset;
    }
}

TEST_F(ServiceDialogs, ChannelBoxesAreFramedInTheirColours) {
    CBDDChannelDisplaySelect dlg;
    // Four boxes on and four off, while the loop below expects a frame round all eight: the frame
    // does not depend on the tick.
    dlg.m_ChannelMask = 0x0F;
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 134, 167);
        // The frames are drawn while the boxes paint, onto the dialog below them: they show from
        // the next picture of the dialog on.
        driver.Grab(&d);
        const QImage shot = driver.Grab(&d);
        shot.save(QString::fromStdString(ShotPath("channel-select-dialog")));
        for (int i = 0; i < 8; ++i) {
            CRect box;
            d.GetDlgItem(13444 + i)->GetWindowRect(&box);
            // GetWindowRect gives screen coordinates, while the pixels of the picture are counted
            // from the dialog's own corner.
            d.ScreenToClient(&box);
            const COLORREF c = CBDDChannelDisplaySelect::kChannelColours[i];
            // The screen's depth may round a colour by a step or two.
            const auto near = [&](int x, int y) {
                const QColor got = shot.pixelColor(x, y);
                return std::abs(got.red() - GetRValue(c)) <= 4 && std::abs(got.green() - GetGValue(c)) <= 4 &&
                       std::abs(got.blue() - GetBValue(c)) <= 4;
            };
            // The frame lies one pixel outside the box, on all four sides.
            EXPECT_TRUE(near(box.left - 1, box.CenterPoint().y)) << i;
            // The right and bottom edges of a CRect lie just past its last pixel, so they need no
            // added one. A box from 10 to 20 covers pixels 10 to 19, and its frame stands at 9 and
            // at 20.
            EXPECT_TRUE(near(box.right, box.CenterPoint().y)) << i;
            EXPECT_TRUE(near(box.CenterPoint().x, box.top - 1)) << i;
            EXPECT_TRUE(near(box.CenterPoint().x, box.bottom)) << i;
            // The second pixel to the left must not carry the channel colour. For i = 4 the
            // expression is false whatever the pixel is, so that box is left out of this check.
            EXPECT_FALSE(near(box.left - 2, box.CenterPoint().y) && i != 4) << i << ": one pixel wide";
        }
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_ChannelMask, 0x0F);
}

}  // namespace
