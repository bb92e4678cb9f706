/*
 * Runs one set of checks on a settings form in each place that can hold it, with the module's
 * types and constants supplied by a configuration class. The fixture owns a recording parent
 * window and the current form, and the tests drive the form by clicks, bar scrolls and messages.
 * They then read back what the form reported: commands at the parent or main window, the edited
 * record, the card mask or the stored pressure step. Message boxes and dialogs are modal, so their
 * answer is queued before the click or call that opens them.
 */
#pragma once
// The contracts of a Tern module's settings form in its three hosts, written once and
// instantiated in each module's form tests (two modules' objects cannot share a test program):
// the device view's Save after the warning and Cancel that leaves, the panel colour; the settings
// dialog ended with the edited record or the record given; the card host that fills the main
// program's record and the card's group mask and goes back to the main window; the profile's
// pressure step.
//
// A module's configuration gives its form, record and settings dialog, how the device view
// creates the form, the record its tests edit, the bar a host test moves and the record's value
// that bar edits, and the captions and pictures of its hosts.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <vector>

#include "common/dialogs/MsgDlg.h"
#include "modules/kit/screens/PressureForm.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

// Resolved at link time, so the card test gets the class of the module linked into its test
// program. A result of 0 means that out was filled.
extern "C" int InitDllSettings(CRuntimeClass** out);

namespace settings_contract {

// Inside the typed tests the base class depends on TypeParam, which is why inherited members are
// reached through this->.
template <class Config>
class SettingsFormContract : public screens_test::ScreensTest {
protected:
    using Form = typename Config::Form;
    using Settings = typename Config::Settings;

    // Resources are registered before any window is made, and the parent exists before a test
    // creates its form as a child.
    SettingsFormContract() {
        Config::RegisterResources();
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 660), nullptr, 0);
    }
    // The form goes before its parent. The window check covers a test that ended before its form
    // had a window.
    ~SettingsFormContract() override {
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        parent.DestroyWindow();
    }
    // The form as the device view makes it.
    Form& OpenOnDevice(const Settings& settings, bool advanced = false) {
        // Without explicit defaults, the form gets a fresh record of the same device type as the
        // one edited.
        return OpenOnDevice(settings, Settings(settings.GetDeviceType()), advanced);
    }
    // Each call destroys the previous form's window and replaces the pointer, so a reference from
    // an earlier call must not be used again. The online and advanced flags are set before
    // creation, and the records are handed over before OnInitialUpdate.
    Form& OpenOnDevice(const Settings& settings, const Settings& defaults, bool advanced = false) {
        if (form) form->DestroyWindow();
        form = new Form;
        form->m_bOnline = true;
        form->m_bAdvanced = advanced;
        EXPECT_TRUE(Config::Create(*form, parent));
        form->SetDeviceSettings(settings, defaults);
        form->OnInitialUpdate();
        driver.Pump();
        return *form;
    }
    // Needs a form already opened, since the pointer is dereferenced unchecked.
    Settings Result() { return Config::Result(*form); }
    // Answers the next common message box; its title and first line are kept.
    void AnswerNextBox(int answer) {
        // Call this before the click that raises the box. A dialog of another type fails the
        // assertion, which leaves the handler before anything is recorded or clicked.
        driver.OnNextDialog([this, answer](CDialog& d) {
            auto* box = dynamic_cast<MsgDlg*>(&d);
            ASSERT_NE(box, nullptr);
            boxTitles.push_back(box->GetTitle());
            boxLines.push_back(screens_test::ItemText(d, 6028));
            driver.ClickDlgItem(&d, answer);
        });
    }

    screens_test::RecordingParent parent;
    // Null until a test opens a form; the card test stores its own form here too, so the
    // destructor closes that window as well.
    Form* form = nullptr;
    std::vector<CString> boxTitles;
    std::vector<CString> boxLines;
};

// Each module instantiates the suite with its configuration class, which the tests see as
// TypeParam.
TYPED_TEST_SUITE_P(SettingsFormContract);

TYPED_TEST_P(SettingsFormContract, DeviceHostSendsWriteAfterTheWarningAndLeaveOnCancel) {
    using screens_test::Visible;
    auto& f = this->OpenOnDevice(TypeParam::Record());
    EXPECT_EQ(f.GetDlgCtrlID(), static_cast<int>(TypeParam::kDeviceChildId));
    EXPECT_TRUE(Visible(f, modkit::IDC_FORM_BUTTON_PROGRAMMED)) << "online with the programmed sets";
    EXPECT_FALSE(Visible(f, modkit::IDC_FORM_BUTTON_ADVANCED)) << "no technician";

    this->AnswerNextBox(IDCANCEL);
    this->driver.ClickDlgItem(&f, modkit::IDC_FORM_BUTTON_SAVE);
    EXPECT_TRUE(this->parent.commands.empty()) << "declined: nothing for the device view";
    EXPECT_EQ(this->ReadIncrement(), 10) << "the step is written before the question";
    ASSERT_EQ(this->boxLines.size(), 1u);
    EXPECT_EQ(this->boxLines[0], u"Warning. You are about to change device settings.");

    this->AnswerNextBox(IDOK);
    this->driver.ClickDlgItem(&f, modkit::IDC_FORM_BUTTON_SAVE);
    this->driver.ClickDlgItem(&f, modkit::IDC_FORM_BUTTON_PROGRAMMED);
    this->driver.ClickDlgItem(&f, IDCANCEL);
    f.SendMessage(UM_GO_BACK, 0, 0);
    // One command per action, in order: the confirmed Save, the programmed sets, Cancel, then
    // UM_GO_BACK, which leaves just as Cancel does. The declined Save added none.
    EXPECT_EQ(this->parent.commands, (std::vector<UINT>{10167, 10168, 10001, 10001}));
    EXPECT_EQ(f.SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);

    // The panel colour behind the form and its labels.
    const QImage picture = this->driver.Grab(&f);
    EXPECT_EQ(picture.pixelColor(5, 300), QColor(228, 233, 235));
    // The label's rectangle comes in screen coordinates and is converted to the form's, because
    // the picture is of the form. The pixel is taken near the top right corner of the label.
    CRect label;
    f.GetDlgItem(modkit::IDC_FORM_RAMP_VALUE)->GetWindowRect(&label);
    f.ScreenToClient(&label);
    EXPECT_EQ(picture.pixelColor(label.right - 2, label.top + 1), QColor(228, 233, 235));
}

TYPED_TEST_P(SettingsFormContract, DialogHostEndsWithTheEditedSettingsOrTheRecordGiven) {
    using screens_test::Visible;
    // Both passes make the same edit, so the button alone decides whether it survives.
    for (const int button : {static_cast<int>(modkit::IDC_FORM_BUTTON_SAVE), static_cast<int>(IDCANCEL)}) {
        typename TypeParam::Dialog dialog(&this->parent);
        dialog.SetDeviceSettings(TypeParam::Record());
        dialog.SetDeviceDefaultSettings(typename TypeParam::Settings(TypeParam::kDialogDefaults));
        dialog.SetInitCTRLDone(false);
        dialog.SetDispProgReg(false);
        TypeParam::Caption(dialog);
        this->driver.OnNextDialog([&](CDialog& d) {
            auto* f = dialog.GetForm();
            ASSERT_NE(f, nullptr);
            // A module whose configured id is 0 skips this check.
            if (TypeParam::kDialogFormId) {
                EXPECT_EQ(f->GetDlgCtrlID(), static_cast<int>(TypeParam::kDialogFormId));
            }
            EXPECT_FALSE(Visible(*f, modkit::IDC_FORM_BUTTON_PROGRAMMED));
            EXPECT_FALSE(Visible(*f, modkit::IDC_CIRCUIT_GROUP));
            EXPECT_FALSE(Visible(*f, modkit::IDC_HUMIDIFIER_GROUP));
            EXPECT_EQ(d.GetWindowTextString(), TypeParam::kShownCaption);
            screens_test::Scroll(*f, TypeParam::kEditedBar, SB_LINERIGHT);
            if (button == modkit::IDC_FORM_BUTTON_SAVE)
                this->driver.GrabToPng(&d, screens_test::ShotPath(TypeParam::kDialogShot));
            // The button belongs to the form, not to the dialog around it, so the result of
            // DoModal shows that the form ended its host.
            this->driver.ClickDlgItem(f, button);
            this->driver.Pump();
        });
        const INT_PTR result = dialog.DoModal();
        const auto out = TypeParam::DialogResult(dialog);
        if (button == modkit::IDC_FORM_BUTTON_SAVE) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(TypeParam::Edited(out), TypeParam::kEditedBefore + 10);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(TypeParam::Edited(out), TypeParam::kEditedBefore) << "the record given, untouched";
        }
    }
    EXPECT_TRUE(this->parent.commands.empty());
}

TYPED_TEST_P(SettingsFormContract, CardHostFillsTheDocumentAndTheCardMaskThenReturnsToTheMainWindow) {
    using screens_test::Enabled;
    using screens_test::Visible;
    using Form = typename TypeParam::Form;
    // A main window separate from the parent tells the two receivers apart: the return command
    // must arrive here and the parent must get nothing.
    screens_test::RecordingParent main;
    main.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    AfxSetMainWnd(&main);
    auto document = TypeParam::CardRecord();
    CTernDeviceSCard card;
    // Only the 0x0080 bit is set, so the pressures start on the card while the circuit and the
    // humidifier start off it.
    card.SetMask(0x0080);
    // The class the module's settings entry hands the main program.
    CRuntimeClass* cls = nullptr;
    ASSERT_EQ(InitDllSettings(&cls), 0);
    ASSERT_NE(cls, nullptr);
    // The class is known only at run time; the cast gives null if the entry handed over something
    // other than this module's form.
    this->form = dynamic_cast<Form*>(cls->CreateObject());
    ASSERT_NE(this->form, nullptr);
    Form& f = *this->form;
    ASSERT_TRUE(f.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &this->parent, 59648));
    f.SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    // The address travels as a plain integer, so it is first converted to the base pointer.
    // Casting the derived object's address directly could give a different value if the base were
    // not at its start.
    f.SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
    f.SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&card)), 0);
    f.OnInitialUpdate();
    this->driver.Pump();
    EXPECT_TRUE(Visible(f, CTernBaseSettingsView::IDC_CHECK_PRESSURES));
    EXPECT_FALSE(Visible(f, modkit::IDC_FORM_BUTTON_PROGRAMMED)) << "no device: no programmed sets";
    EXPECT_FALSE(Enabled(f, modkit::IDC_RADIO_HH_OFF)) << "humidifier not on the card";
    EXPECT_TRUE(Enabled(f, TypeParam::kEditedBar)) << "pressures on the card";
    this->driver.GrabToPng(&f, screens_test::ShotPath(TypeParam::kCardShot));

    this->driver.ClickDlgItem(&f, IDCANCEL);
    EXPECT_EQ(main.commands, (std::vector<UINT>{1115}));
    EXPECT_EQ(TypeParam::Edited(document), TypeParam::kEditedBefore) << "Cancel writes nothing";
    EXPECT_EQ(card.GetMask(), 0x0080);

    // Cancel left the form usable, so the same one is now edited and saved.
    screens_test::Scroll(f, TypeParam::kEditedBar, SB_LINERIGHT);
    this->driver.ClickDlgItem(&f, CTernBaseSettingsView::IDC_CHECK_PATIENT_CIRCUIT);
    this->driver.ClickDlgItem(&f, modkit::IDC_FORM_BUTTON_SAVE);
    EXPECT_EQ(main.commands, (std::vector<UINT>{1115, 1115}));
    EXPECT_TRUE(this->boxLines.empty()) << "humidifier group off: no compatibility question";
    EXPECT_EQ(TypeParam::Edited(document), TypeParam::kEditedBefore + 10);
    // 0xCC80 selects bits 0x8000, 0x4000, 0x0800, 0x0400 and 0x0080. Ticking the circuit adds
    // 0x4000 to the initial 0x0080, giving 0x4080, and the other three must stay clear.
    EXPECT_EQ(card.GetMask() & 0xCC80, 0x4080) << "pressures and circuit on the card";
    EXPECT_TRUE(this->parent.commands.empty());
    // The main window is a local object, so the global pointer to it is cleared before it goes.
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
}

TYPED_TEST_P(SettingsFormContract, ProfileIncrementChoosesTheStep) {
    using screens_test::Checked;
    // Any positive number is taken as the step, even 7, which has no radio button of its own and
    // shows as 10. Zero, a negative number or text falls back to 10.
    const struct {
        const char16_t* stored;
        int step;
        bool radio05;
    } cases[] = {{u"5", 5, true},   {u"10", 10, false},      {u"7", 7, false},
                 {u"0", 10, false}, {u"garbage", 10, false}, {u"-5", 10, false}};
    for (const auto& c : cases) {
        // Stored before the form opens, so each pass starts a new form on its own value.
        this->WriteIncrement(c.stored);
        auto& f = this->OpenOnDevice(TypeParam::Record());
        EXPECT_EQ(f.GetIncrement(), c.step) << CString(c.stored).ToUtf8();
        EXPECT_EQ(Checked(f, modkit::IDC_FORM_RADIO_STEP_05), c.radio05);
        EXPECT_EQ(Checked(f, modkit::IDC_FORM_RADIO_STEP_10), !c.radio05);
    }
}

// GoogleTest requires every TYPED_TEST_P of the suite to be listed here, so a new test must be
// added to this list.
REGISTER_TYPED_TEST_SUITE_P(SettingsFormContract, DeviceHostSendsWriteAfterTheWarningAndLeaveOnCancel,
                            DialogHostEndsWithTheEditedSettingsOrTheRecordGiven,
                            CardHostFillsTheDocumentAndTheCardMaskThenReturnsToTheMainWindow,
                            ProfileIncrementChoosesTheStep);

}  // namespace settings_contract
