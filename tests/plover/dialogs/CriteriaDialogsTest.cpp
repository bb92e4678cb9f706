// The analysis-criteria and general-preferences dialogs driven as a user would: what they show,
// the ranges the criteria keep, the coupled exclusion boxes, the sentence split around its
// number in any language, and the hidden always-erase choices that keep a preset.

#include <QImage>
#include <array>

#include "platform/core/ResourceChain.h"
#include "platform/ui/CStatic.h"
#include "plover/dialogs/CSetComplianceValuesDlg.h"
#include "plover/dialogs/CSetGeneralValuesDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;
using Criteria = std::array<UINT, 6>;

// Compares for equality, so a box in the indeterminate state would count as not checked.
bool Checked(const CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

// The six values come back in the order the dialog takes them: hours, percentage, ramp choice,
// snoring and FL box, exclude hypopneas, exclude apneas. The ramp value is 0 for the excluding
// button (13481) and 1 for the including one (13482).
Criteria Read(const CSetComplianceValuesDlg& dlg) {
    Criteria c{};
    dlg.GetAnalysisCriteria(c[0], c[1], c[2], c[3], c[4], c[5]);
    return c;
}

class CriteriaDialog : public DeviceDialogs {
protected:
    CSetComplianceValuesDlg dlg;
    void Preset(const Criteria& c) { dlg.SetAnalysisCriteria(c[0], c[1], c[2], c[3], c[4], c[5]); }
    // The script is queued first because DoModal does not return until the dialog closes. The
    // script therefore has to end with a click on OK or Cancel, as the callers here do.
    INT_PTR Run(const std::function<void(CDialog&)>& script) {
        driver.OnNextDialog(script);
        return dlg.DoModal();
    }
};

TEST_F(CriteriaDialog, ShowsItsTextsAndPresetsAndTakesTheEditedValues) {
    // Read in order: 8 hours, 90 percent, ramp included, snoring box on, hypopneas kept, apneas
    // excluded. The two exclusion boxes differ on purpose, which the ramp click further down
    // depends on.
    Preset({8, 90, 1, 1, 0, 1});
    dlg.SetCNTOption(true);
    const INT_PTR result = Run([&](CDialog& d) {
        const struct {
            int id;
            const char16_t* text;
        } shown[] = {
            {13005, u"Analysis parameters"},
            {13379, u"% days of usage"},
            {13376, u"hour(s)"},
            {13380, u"Pressure efficient more than"},
            {13378, u"% of time"},
            {13479, u"Respiratory events and AHI"},
            {13481, u"Excluding time in ramp"},
            {13482, u"Including time in ramp"},
            {13497, u"Events in Synthesis and Pressure reports"},
            {13496, u"Exclude central hypopneas"},
            {13498, u"Exclude central apneas"},
            {13480, u"Events index by pressure level Graph"},
            {13483, u"Viewing snorings and FL Runs"},
            {13375, u"8"},
            {13377, u"90"},
            {IDOK, u"OK"},
            {IDCANCEL, u"Cancel"},
        };
        for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
        EXPECT_FALSE(Checked(d, 13481));
        EXPECT_TRUE(Checked(d, 13482));
        EXPECT_TRUE(Checked(d, 13483));
        EXPECT_FALSE(Checked(d, 13496));
        EXPECT_TRUE(Checked(d, 13498));
        EXPECT_TRUE(Enabled(d, 13496) && Enabled(d, 13498)) << "the central-event option applies";
        ExpectTemplateSize(d, 262, 214);
        shots::Save(driver.Grab(&d), "compliance-values-dialog.png");

        // Each field is emptied first, so only typed characters count against its limit: two
        // digits for the hours (123 leaves 12) and three for the percentage (1000 leaves 100).
        // What remains is also what OK takes later.
        for (const auto& [id, typed, kept] : {std::tuple{13375, u"123", u"12"}, std::tuple{13377, u"1000", u"100"}}) {
            CWnd* edit = d.GetDlgItem(id);
            edit->SetWindowText(u"");
            driver.Type(edit, typed);
            EXPECT_EQ(ItemText(d, id), kept) << id << ": typing stops at the limit";
        }
        driver.Type(d.GetDlgItem(13375), u"x");  // digits only
        EXPECT_EQ(ItemText(d, 13375), u"12");
        driver.ClickDlgItem(&d, 13481);  // the exclusion boxes differ: both become checked
        EXPECT_TRUE(Checked(d, 13496) && Checked(d, 13498));
        // The preset had this box checked, so one click clears it and the fourth value comes back
        // as 0.
        driver.ClickDlgItem(&d, 13483);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // No box means that both typed values passed the range check: 12 hours, and 100 percent, which
    // is the upper limit itself.
    EXPECT_TRUE(driver.Boxes().empty());
    // From {8, 90, 1, 1, 0, 1}: typing gives 12 and 100, the excluding button turns the ramp value
    // to 0, the click on 13483 clears the fourth value, and evening out raises the hypopnea value
    // from 0 to 1.
    EXPECT_EQ(Read(dlg), (Criteria{12, 100, 0, 0, 1, 1}));
}

// The rows sit on both sides of each limit: hours run from 1 to 23 and the percentage from 1 to
// 100, and an empty field is refused like a number out of range.
TEST_F(CriteriaDialog, ValuesOutsideTheirRangesAreRefusedOnTheirField) {
    const struct {
        int id;
        const char16_t* text;
        bool accepted;
    } cases[] = {
        {13375, u"0", false}, {13375, u"24", false},  {13375, u"", false}, {13375, u"1", true}, {13375, u"23", true},
        {13377, u"0", false}, {13377, u"101", false}, {13377, u"", false}, {13377, u"1", true}, {13377, u"100", true},
    };
    for (const auto& c : cases) {
        CSetComplianceValuesDlg one;
        // Both numbers start inside their ranges, so a refusal can come only from the field that
        // the case changes.
        one.SetAnalysisCriteria(5, 50, 0, 0, 0, 0);
        bool stayed = false;
        CWnd* focus = nullptr;
        CWnd* field = nullptr;
        // The driver serves all the cases, so the boxes of earlier ones must go before this case's
        // single box can be counted.
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& d) {
            field = d.GetDlgItem(c.id);
            field->SetWindowText(c.text);
            driver.ClickDlgItem(&d, IDOK);
            // Whether OK was refused shows only now: an accepted value has ended the modal loop, a
            // refused one leaves it running. The focus is read before Cancel, while the dialog is
            // still up.
            stayed = d.IsModalLoopRunning();
            focus = CWnd::GetFocus();
            // A refused dialog is still open here, and without this click DoModal would not
            // return.
            if (stayed) driver.ClickDlgItem(&d, IDCANCEL);
        });
        const INT_PTR result = one.DoModal();
        Criteria got{};
        one.GetAnalysisCriteria(got[0], got[1], got[2], got[3], got[4], got[5]);
        const CString what = CString(u"field ") + CString(std::to_string(c.id).c_str()) + u" = \"" + c.text + u"\"";
        if (c.accepted) {
            EXPECT_EQ(result, IDOK) << what;
            EXPECT_TRUE(driver.Boxes().empty()) << what;
        } else {
            EXPECT_TRUE(stayed) << what;
            // Only the two addresses are compared. The dialog has closed by now, so neither
            // pointer should be followed here.
            EXPECT_EQ(focus, field) << what << ": the focus goes back to the field";
            ASSERT_EQ(driver.Boxes().size(), 1u) << what;
            EXPECT_EQ(result, IDCANCEL) << what;
            EXPECT_EQ(got, (Criteria{5, 50, 0, 0, 0, 0})) << what << ": Cancel changes nothing";
        }
    }
}

// The first half runs without the central-event option and must give the preset back unchanged.
// The second half turns the option on and clicks each box in turn, first with the ramp excluded
// and then with it included.
TEST_F(CriteriaDialog, ExclusionBoxesAreFixedWithoutTheOptionAndCoupledWhileRampIsExcluded) {
    Preset({4, 70, 0, 0, 1, 0});
    dlg.SetCNTOption(false);
    Run([&](CDialog& d) {
        EXPECT_FALSE(Enabled(d, 13496));
        EXPECT_FALSE(Enabled(d, 13498));
        EXPECT_TRUE(Checked(d, 13496)) << "the preset shows";
        EXPECT_FALSE(Checked(d, 13498));
        // Both boxes are disabled, so these two clicks must change nothing; otherwise the values
        // read after OK would differ from the preset.
        driver.ClickDlgItem(&d, 13496);
        driver.ClickDlgItem(&d, 13498);
        // Goes to the including button and back, so the ramp value ends at 0 as it began. With the
        // option on, the return to excluding would have made the differing boxes equal.
        driver.ClickDlgItem(&d, 13482);
        driver.ClickDlgItem(&d, 13481);  // without the option nothing is evened out
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(Read(dlg), (Criteria{4, 70, 0, 0, 1, 0}));

    Preset({4, 70, 0, 0, 0, 0});
    // The same dialog object is shown a second time, so the option and the preset are both set
    // again before it opens.
    dlg.SetCNTOption(true);
    Run([&](CDialog& d) {
        driver.ClickDlgItem(&d, 13498);
        EXPECT_TRUE(Checked(d, 13496) && Checked(d, 13498)) << "apneas checked, hypopneas follow";
        driver.ClickDlgItem(&d, 13498);
        EXPECT_FALSE(Checked(d, 13496) || Checked(d, 13498)) << "cleared together";
        driver.ClickDlgItem(&d, 13496);
        EXPECT_TRUE(Checked(d, 13496) && Checked(d, 13498)) << "hypopneas checked, apneas follow";
        driver.ClickDlgItem(&d, 13482);  // ramp included: each on its own
        // Both boxes were checked by the previous step. With the ramp included this click clears
        // the apnea box alone.
        driver.ClickDlgItem(&d, 13498);
        EXPECT_TRUE(Checked(d, 13496));
        EXPECT_FALSE(Checked(d, 13498));
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(Read(dlg), (Criteria{4, 70, 0, 0, 0, 0})) << "Cancel changes nothing";
}

// The buttons stand for 0 and 1. A stored 7 checks neither, and OK with no button chosen must hand
// the 7 back instead of replacing it with a default.
TEST_F(CriteriaDialog, ARampValueNeitherButtonStandsForIsKept) {
    Preset({4, 70, 7, 0, 0, 0});
    Run([&](CDialog& d) {
        EXPECT_FALSE(Checked(d, 13481) || Checked(d, 13482));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(Read(dlg)[2], 7u);
}

// In the first two rows text stands before the number and a blank follows it, so the sentence is
// cut there, the blanks beside the number are dropped and %% becomes %. In the other rows the
// number comes first, follows only a blank, or touches the percent sign; then the whole sentence,
// number included, goes into the first control and the second is empty.
TEST_F(CriteriaDialog, TheSentenceIsSplitAroundItsNumberInAnyLanguage) {
    const struct {
        const char16_t* format;
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        {u"Druck wirksam mehr als %02d %% der Zeit", u"Druck wirksam mehr als", u"% der Zeit"},
        {u"Pression efficace plus de %d %% du temps", u"Pression efficace plus de", u"% du temps"},
        {u"%02d %% of time with efficient pressure", u"90 % of time with efficient pressure", u""},
        {u" %02d %% at the start", u" 90 % at the start", u""},
        {u"Efficient pressure over %02d%%", u"Efficient pressure over 90%", u""},
    };
    for (const auto& c : cases) {
        platform::ResourceTable language("language");
        language.AddString(2471, c.format);
        platform::ResourceChain::Instance().SetCurrent(&language);
        // No criteria are set, so the 90 in the expected sentences is the dialog's own starting
        // value.
        CSetComplianceValuesDlg one;
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(ItemText(d, 13380), c.before) << CString(c.format);
            EXPECT_EQ(ItemText(d, 13378), c.after) << CString(c.format);
            driver.ClickDlgItem(&d, IDCANCEL);
        });
        one.DoModal();
        // The chain was given the address of a table local to this pass of the loop, so the
        // program's own strings are registered again before that table goes away.
        heron::RegisterStringTable();
    }
}

class PreferencesDialog : public DeviceDialogs {
protected:
    CSetGeneralValuesDlg dlg;
};

TEST_F(PreferencesDialog, ShowsItsTextsWithTheAlwaysEraseButtonsHidden) {
    dlg.m_askToPrint = true;
    dlg.m_deviceAskErase = true;
    dlg.m_cardNeverErase = true;
    driver.OnNextDialog([&](CDialog& d) {
        const struct {
            int id;
            const char16_t* text;
        } shown[] = {
            {13382, u"Settings screen"},
            {13278, u"Propose to print values in device settings screen"},
            {13383, u"Actions after download (Direct link) "},
            {13384, u"Never erase device sessions"},
            {13385, u"Ask before erase device sessions"},
            {13386, u"Always erase device sessions"},
            {13387, u"Actions after download (Memory Card) "},
            {13388, u"Never erase memory card data"},
            {13389, u"Ask before erase memory card data"},
            {13390, u"Always erase memory card data"},
        };
        for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
        // Both states matter: hiding keeps the buttons out of sight, and disabling keeps input
        // from reaching them.
        for (const int id : {13386, 13390}) {
            EXPECT_FALSE(Visible(d, id)) << id;
            EXPECT_FALSE(Enabled(d, id)) << id;
        }
        // The type is only part of the style word, so it is masked out before the comparison with
        // SS_ICON.
        int icons = 0;
        for (CWnd* c : d.GetChildren())
            if (dynamic_cast<CStatic*>(c) && (c->GetStyle() & SS_TYPEMASK) == SS_ICON && c->IsWindowVisible()) ++icons;
        EXPECT_EQ(icons, 2) << "a warning beside each always-erase button";
        EXPECT_TRUE(Checked(d, 13278));
        EXPECT_TRUE(Checked(d, 13385));
        EXPECT_TRUE(Checked(d, 13388));
        ExpectTemplateSize(d, 262, 182);
        shots::Save(driver.Grab(&d), "general-values-dialog.png");
        driver.ClickDlgItem(&d, 13278);
        // Never replaces the preset ask in the device group, while the card group is left alone
        // and must return its preset.
        driver.ClickDlgItem(&d, 13384);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.m_askToPrint);
    EXPECT_TRUE(dlg.m_deviceNeverErase);
    EXPECT_FALSE(dlg.m_deviceAskErase);
    EXPECT_TRUE(dlg.m_cardNeverErase);
}

// When several flags of a group are set, the first in the order never, ask, always wins, and OK
// clears the rest: {true, false, true} checks the never button and returns {true, false, false}.
// With no flag set no button is checked, and none is set on return.
TEST_F(PreferencesDialog, EachGroupChecksItsFirstPresetAndGivesBackWhatIsChecked) {
    using Flags = std::array<bool, 3>;  // never, ask, always
    const struct {
        Flags preset;
        int checkedOffset;  // from the never-erase button; -1: none
        Flags returned;
    } cases[] = {
        {{false, false, false}, -1, {false, false, false}},
        {{false, false, true}, 2, {false, false, true}},  // held by the hidden button
        {{true, false, true}, 0, {true, false, false}},
        {{false, true, true}, 1, {false, true, false}},
        {{true, true, false}, 0, {true, false, false}},
    };
    for (const auto& c : cases) {
        for (const bool device : {true, false}) {
            CSetGeneralValuesDlg one;
            // The pointers follow the order of the buttons, so index i means the same choice in
            // the flags, in the preset and in the control number first + i.
            bool* flags[] = {device ? &one.m_deviceNeverErase : &one.m_cardNeverErase,
                             device ? &one.m_deviceAskErase : &one.m_cardAskErase,
                             device ? &one.m_deviceAlwaysErase : &one.m_cardAlwaysErase};
            for (int i = 0; i < 3; ++i) *flags[i] = c.preset[i];
            const int first = device ? 13384 : 13388;
            driver.OnNextDialog([&](CDialog& d) {
                // An offset of -1 equals no i, so that row expects all three buttons to be clear.
                for (int i = 0; i < 3; ++i) EXPECT_EQ(Checked(d, first + i), i == c.checkedOffset) << first + i;
                driver.ClickDlgItem(&d, IDOK);
            });
            ASSERT_EQ(one.DoModal(), IDOK);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(*flags[i], c.returned[i]) << (device ? "device " : "card ") << i;
        }
    }
}

TEST_F(PreferencesDialog, APresetAlwaysEraseGoesOnceAnotherChoiceIsMadeAndCannotComeBack) {
    dlg.m_cardAlwaysErase = true;
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, 13389);
        driver.ClickDlgItem(&d, 13390);  // hidden and disabled: no click reaches it
        EXPECT_TRUE(Checked(d, 13389));
        EXPECT_FALSE(Checked(d, 13390));
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_cardAskErase);
    EXPECT_FALSE(dlg.m_cardAlwaysErase);

    // The counterpart with Cancel: the clicks move the device group off its hidden choice and tick
    // the print box, yet the members must keep what they held before.
    CSetGeneralValuesDlg cancelled;
    cancelled.m_deviceAlwaysErase = true;
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, 13384);
        driver.ClickDlgItem(&d, 13278);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.m_deviceAlwaysErase) << "Cancel changes nothing";
    EXPECT_FALSE(cancelled.m_deviceNeverErase);
    EXPECT_FALSE(cancelled.m_askToPrint);
}

}  // namespace
