// The Tern settings form base: the card's group mask read into the group boxes and written
// back, the groups' controls disabled and given back their own state, and the error box for a
// form that links nothing.

#include "platform/core/ResourceChain.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;
using View = CTernBaseSettingsView;

// Opens a small settings form from a template held in memory and checks how CTernBaseSettingsView
// ties the card's group mask to check boxes and linked controls. The fixture registers the
// template and creates a host window; Open gives the form its card, creates it and runs
// OnInitialUpdate, where the groups are set up. The tests then click boxes and look at the
// controls, or call UpdateData and SaveSettingsGroupsToSCard and read the mask back from the card.
// The card has to be in place before OnInitialUpdate, and each test destroys its form before it
// ends.
constexpr int kPressure = 29001;
constexpr int kRamp = 29002;  // disabled by its form
// These ids are repeated as plain numbers in the fixture's template, so the two places have to be
// changed together.
constexpr int kHumidity = 29003;
constexpr int kTube = 29004;

// A derived form: pressures (two controls), humidifier (a level and the inhibit box), patient
// circuit (one control); nothing for CC+.
class TestForm : public View {
public:
    // Has to be the number of the template that the fixture registers.
    TestForm() : View(29000) {}
    int updates = 0;
    // -1 cannot be a number of links, so a form whose UpdateCTRL never ran is not mistaken for one
    // that ran without links.
    int linksWhenUpdated = -1;
    // Makes five links for three groups. m_ChkCCPlus gets none, which is why its box stays hidden
    // and its group counts as not configurable in the tests.
    void InitializeControlsSettingsGroups() override {
        LinkControlSettingsGroup(m_ChkPressures, kPressure);
        LinkControlSettingsGroup(m_ChkPressures, kRamp);
        LinkControlSettingsGroup(m_ChkHumidifier, kHumidity);
        // The inhibit box is switched with its group like any other control, but its tick also
        // decides whether the humidifier is saved as 0x0800 or as 0x0400.
        LinkControlSettingsGroup(m_ChkHumidifier, IDC_HUMIDIFIER_INHIBITED);
        LinkControlSettingsGroup(m_ChkPatientCircuit, kTube);
    }
    // As a form fills its controls from the settings the card carries.
    void UpdateCTRL() override {
        ++updates;
        linksWhenUpdated = m_ControlLinks.GetSize();
        // UpdateCTRL runs for a form without a card too, so the pointer is tested before the mask
        // is read.
        if (m_pSCard && (m_pSCard->GetMask() & kMaskHumidifierInhibited)) CheckDlgButton(IDC_HUMIDIFIER_INHIBITED, 1);
    }
};

class SettingsViewBase : public DeviceDialogs {
protected:
    SettingsViewBase() {
        // The titles and group boxes start without WS_VISIBLE, so one found visible in a test was
        // shown by the form. 29002 starts disabled, to prove that switching its group on does not
        // enable a control that was off by itself.
        platform::ui::AddDialogTemplates(table, R"(
29000 DIALOGEX 0, 0, 320, 140
STYLE WS_CHILD
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "Patient card", 13405, 7, 5, 150, 10, NOT WS_VISIBLE
    LTEXT           "Settings groups to activate", 13406, 7, 20, 150, 8, NOT WS_VISIBLE
    AUTOCHECKBOX    "Pressures", 13407, 7, 32, 70, 10, NOT WS_VISIBLE
    AUTOCHECKBOX    "Humidifier", 13408, 82, 32, 70, 10, NOT WS_VISIBLE
    AUTOCHECKBOX    "Patient circuit", 13409, 157, 32, 70, 10, NOT WS_VISIBLE
    AUTOCHECKBOX    "Comfort calibration CC+", 13410, 7, 44, 110, 10, NOT WS_VISIBLE
    EDITTEXT        29001, 7, 64, 60, 12
    EDITTEXT        29002, 7, 80, 60, 12, WS_DISABLED
    EDITTEXT        29003, 82, 64, 60, 12
    AUTOCHECKBOX    "Inhibited", 10666, 82, 80, 60, 10
    EDITTEXT        29004, 157, 64, 60, 12
END
)");
        // Done before any form is created, so that the form can find template 29000 by its number.
        platform::ResourceChain::Instance().Register(&table);
        // The host is visible because a child window counts as visible only when its parents are;
        // the Visible checks would fail under a hidden host.
        host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 230), nullptr, 0);
    }
    ~SettingsViewBase() override {
        host.DestroyWindow();
        // The table is a member and is destroyed after this body has run, so it has to leave the
        // chain here.
        platform::ResourceChain::Instance().Unregister(&table);
    }
    template <class Form>
    Form* Open(Form* form, CTernDeviceSCard* card) {
        // Set before OnInitialUpdate, because the group setup and UpdateCTRL both depend on
        // whether there is a card.
        form->m_pSCard = card;
        form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 230), &host, AFX_IDW_PANE_FIRST);
        form->OnInitialUpdate();
        driver.Pump();
        return form;
    }
    platform::ResourceTable table{"settings form"};
    CWnd host;
};

TEST_F(SettingsViewBase, CardMaskChecksItsGroupsAndDisablesTheOthersControls) {
    CTernDeviceSCard card;
    // 0x0080 stands for the pressures and 0x0800 for the inhibited humidifier. The language bit
    // belongs to none of the group boxes.
    card.SetMask(0x0880 | CARD_MASK_LANGUAGE);
    auto* form = Open(new TestForm, &card);
    EXPECT_EQ(form->GetTotalSize(), CSize(480, 230)) << "the scroll sizes are the creation rectangle's";
    EXPECT_EQ(form->updates, 1);
    EXPECT_EQ(form->linksWhenUpdated, 5) << "the links are made before the controls are filled";
    const struct {
        int id;
        bool checked;
        bool visible;
        const char16_t* text;
    } boxes[] = {
        {View::IDC_CHECK_PRESSURES, true, true, u"Pressures"},
        {View::IDC_CHECK_HUMIDIFIER, true, true, u"Humidifier"},
        {View::IDC_CHECK_PATIENT_CIRCUIT, false, true, u"Patient circuit"},
        {View::IDC_CHECK_CC_PLUS, false, false, u"Comfort calibration CC+"},
    };
    for (const auto& b : boxes) {
        EXPECT_EQ(form->IsDlgButtonChecked(b.id) == BST_CHECKED, b.checked) << b.id;
        EXPECT_EQ(Visible(*form, b.id), b.visible) << b.id;
        EXPECT_EQ(ItemText(*form, b.id), b.text) << b.id;
    }
    EXPECT_TRUE(Visible(*form, View::IDC_CARD_TITLE));
    EXPECT_EQ(ItemText(*form, View::IDC_CARD_TITLE), u"Patient card");
    EXPECT_EQ(form->m_CardTitle.GetFont(), &form->m_SmallFont);
    EXPECT_TRUE(Visible(*form, View::IDC_GROUPS_TITLE));
    EXPECT_TRUE(Enabled(*form, kPressure));
    EXPECT_FALSE(Enabled(*form, kRamp)) << "its own state";
    EXPECT_TRUE(Enabled(*form, kHumidity));
    EXPECT_FALSE(Enabled(*form, kTube)) << "group not on the card";
    EXPECT_FALSE(form->IsSettingsGroupConfigurable(form->m_ChkCCPlus));
    EXPECT_TRUE(form->IsSettingsGroupActivated(form->m_ChkPressures));
    EXPECT_FALSE(form->IsSettingsGroupActivated(form->m_ChkPatientCircuit));
    driver.GrabToPng(form, ShotPath("settings-view-base"));

    // Off and on again: each control comes back as it was, the disabled one disabled.
    driver.ClickDlgItem(form, View::IDC_CHECK_PRESSURES);
    EXPECT_FALSE(Enabled(*form, kPressure));
    EXPECT_FALSE(Enabled(*form, kRamp));
    driver.ClickDlgItem(form, View::IDC_CHECK_PRESSURES);
    EXPECT_TRUE(Enabled(*form, kPressure));
    EXPECT_FALSE(Enabled(*form, kRamp));
    driver.ClickDlgItem(form, View::IDC_CHECK_PATIENT_CIRCUIT);
    EXPECT_TRUE(Enabled(*form, kTube)) << "enabled as it was before the card switched it off";
    form->DestroyWindow();
}

TEST_F(SettingsViewBase, SavingWritesTheChosenGroupsIntoTheMask) {
    // In the second row the click clears the inhibit box, so 0x0800 gives way to 0x0400 while
    // 0x0080 stays: 0x0480. In the fourth, 0x0080 is taken out and 0x4000 put in.
    const struct {
        const char* what;
        WORD mask;
        std::vector<int> clicks;
        WORD saved;
    } cases[] = {
        {"as read", 0x0880, {}, 0x0880},
        {"humidifier not inhibited", 0x0880, {View::IDC_HUMIDIFIER_INHIBITED}, 0x0480},
        {"inhibited", 0x0400, {View::IDC_HUMIDIFIER_INHIBITED}, 0x0800},
        {"patient circuit added, pressures off",
         0x0080,
         {View::IDC_CHECK_PRESSURES, View::IDC_CHECK_PATIENT_CIRCUIT},
         0x4000},
        // CC+ has no control: never written, whatever the card said.
        {"CC+ without controls", 0x8000, {}, 0x0000},
    };
    for (const auto& c : cases) {
        CTernDeviceSCard card;
        // The two added bits belong to no group box, so saving has to leave them as they were.
        card.SetMask(c.mask | CARD_MASK_REMINDER_1 | CARD_MASK_TIME_SHIFT);
        auto* form = Open(new TestForm, &card);
        for (int id : c.clicks) driver.ClickDlgItem(form, id);
        // Comes before saving, so that the clicked boxes are read into the form first.
        ASSERT_TRUE(form->UpdateData(TRUE)) << c.what;
        form->SaveSettingsGroupsToSCard();
        EXPECT_EQ(card.GetMask(), c.saved | CARD_MASK_REMINDER_1 | CARD_MASK_TIME_SHIFT) << c.what;
        form->DestroyWindow();
    }
}

TEST_F(SettingsViewBase, WithoutACardEveryGroupIsActivatedAndNothingIsSetUp) {
    auto* form = Open(new TestForm, nullptr);
    EXPECT_EQ(form->m_ControlLinks.GetSize(), 0);
    EXPECT_EQ(form->updates, 1);
    for (CButton* box :
         {&form->m_ChkPressures, &form->m_ChkHumidifier, &form->m_ChkPatientCircuit, &form->m_ChkCCPlus}) {
        // With a null card the groups count as activated although their boxes stay hidden, and the
        // controls keep the state the template gave them: kTube is enabled here, while a card
        // without its group disables it.
        EXPECT_TRUE(form->IsSettingsGroupActivated(*box));
        EXPECT_FALSE(box->IsWindowVisible());
    }
    EXPECT_FALSE(Visible(*form, View::IDC_CARD_TITLE));
    EXPECT_FALSE(Visible(*form, View::IDC_GROUPS_TITLE));
    EXPECT_TRUE(Enabled(*form, kTube));
    form->SaveSettingsGroupsToSCard();  // nothing to write into
    // There are no links here either, but the error box is for a form that has a card and links
    // nothing.
    EXPECT_TRUE(driver.Boxes().empty());
    form->DestroyWindow();
}

TEST_F(SettingsViewBase, AFormThatLinksNothingGetsTheErrorBoxAndNoGroup) {
    CTernDeviceSCard card;
    card.SetCardType(SCARD_MAINTENANCE_CARD);
    card.SetMask(0x0080);
    // The base class itself is opened, without an override that links controls; together with a
    // card this brings up the error box.
    auto* form = Open(new View, &card);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text,
              u"La méthode InitializeControlsSettingsGroups doit être codée en utilisant la méthode "
              u"LinkControlSettingsGroup autant de fois que nécessaire.");
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ItemText(*form, View::IDC_CARD_TITLE), u"Maintenance card");
    // Counts through the ids, so the four group box constants have to stay consecutive.
    for (int id = View::IDC_CHECK_PRESSURES; id <= View::IDC_CHECK_CC_PLUS; ++id)
        EXPECT_FALSE(Visible(*form, id)) << id;
    ASSERT_TRUE(form->UpdateData(TRUE));
    form->SaveSettingsGroupsToSCard();
    // The card came with 0x0080. The pressures have no linked control in this form, so saving
    // removes the bit.
    EXPECT_EQ(card.GetMask(), 0) << "no group is configurable";
    form->DestroyWindow();
}

}  // namespace
