// The kit's settings window around a form of the test's own: a form that cannot be made ends the
// window with an error instead of leaving an empty dialog whose OK would read nothing; a form
// that is made fills the client area, gets its initial update, command 261 and the caption.

#include <vector>

#include "modules/kit/screens/SettingsDialog.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "modules/petrel/screens/DlgCPAPSettings.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

// Checks the modal settings window by giving it a probe form that records what is done to it. The
// dialog hands its settings to the form, and on OK the derived dialog writes the form's value plus
// 10 into the result, so a test can tell a value taken from the form from one merely kept. The
// probe's records are static because the dialog makes the form itself and the form is gone once
// DoModal returns. The fixture clears them before each test, except the count of living forms,
// which has to come back to zero by itself.
HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using namespace screens_test;
using petrel::CTernBilSettings;

// What the window asks of a form; its window can be refused.
class ProbeForm : public CWnd {
public:
    static inline bool refuse = false;
    static inline std::vector<UINT> commands;
    static inline int updates = 0;
    static inline int alive = 0;

    ProbeForm() { ++alive; }
    ~ProbeForm() override { --alive; }

    bool m_bOnline = false;
    int ipap = 0;
    void SetDeviceSettings(const CTernBilSettings& s) { ipap = s.GetIPAPSetting(); }
    void SetDeviceDefaultSettings(const CTernBilSettings&) {}
    void SetTitle(const CString&) {}
    void SetUnit(const CString&) {}
    void SetDispProgReg(bool) {}
    void SetInitCTRLDone(bool) {}
    void OnInitialUpdate() { ++updates; }
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override {
        // Refusing before the base call leaves no window, so PostNcDestroy never deletes this form
        // and its owner has to free it.
        if (refuse) return FALSE;
        return CWnd::Create(className, windowName, style, rect, parent, id, context);
    }

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        commands.push_back(LOWORD(w));
        return CWnd::OnCommand(w, l);
    }
    // A form goes with its window.
    void PostNcDestroy() override { delete this; }
};

class ProbeDialog : public modkit::SettingsDialog<ProbeForm, CTernBilSettings> {
public:
    explicit ProbeDialog(CWnd* parent)
        : SettingsDialog(petrel::DlgCPAPSettings::kTemplate, 9063, parent, CTernBilSettings(SOMNIVALE_MAPLE)) {}
    CTernBilSettings Result() const { return EditedSettings(); }

protected:
    // With 150 passed in, the form holds 150 and the result becomes 160; a result still at 150
    // means the form was not read.
    void TakeFormSettings(ProbeForm& form, CTernBilSettings& out) override {
        out.SetHighPressureSetting(form.ipap + 10);
    }
};

class SettingsWindow : public ScreensTest {
protected:
    SettingsWindow() {
        // The static table and registration are made at most once per process and outlive the
        // fixture, so a later test finds the template already there.
        if (!platform::ui::FindDialogTemplate(petrel::DlgCPAPSettings::kTemplate)) {
            static platform::ResourceTable table("PetrelSettingsWindow");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
        }
        ProbeForm::refuse = false;
        ProbeForm::commands.clear();
        ProbeForm::updates = 0;
    }
};

TEST_F(SettingsWindow, FormThatCannotBeMadeEndsTheWindowWithAnError) {
    ProbeForm::refuse = true;
    {
        // The inner scope destroys the dialog before the count of living forms is checked.
        ProbeDialog dialog(nullptr);
        CTernBilSettings s(SOMNIVALE_MAPLE);
        s.SetHighPressureSetting(150);
        dialog.SetDeviceSettings(s);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, u"The settings form could not be created.");
        EXPECT_EQ(dialog.Result().GetIPAPSetting(), 150) << "nothing read from a form that is not there";
        EXPECT_EQ(ProbeForm::updates, 0);
    }
    EXPECT_EQ(ProbeForm::alive, 0) << "the form never made is freed with the dialog";
}

TEST_F(SettingsWindow, FormFillsTheWindowAndOkTakesItsValues) {
    // An empty caption has to fall back to the default title.
    const struct {
        const char16_t* caption;
        const char16_t* shown;
    } cases[] = {{u"", u"Device Settings"}, {u"Programmed settings", u"Programmed settings"}};
    for (const auto& c : cases) {
        ProbeForm::commands.clear();
        ProbeDialog dialog(nullptr);
        CTernBilSettings s(SOMNIVALE_MAPLE);
        s.SetHighPressureSetting(150);
        dialog.SetDeviceSettings(s);
        dialog.SetCaption(c.caption);
        // Runs while DoModal is active, the only time the form can be inspected.
        driver.OnNextDialog([&](CDialog& d) {
            ProbeForm* form = dialog.GetForm();
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->m_bOnline);
            EXPECT_EQ(form->GetDlgCtrlID(), 9063);
            CRect client, area;
            d.GetClientRect(&client);
            form->GetWindowRect(&area);
            // GetWindowRect gives screen coordinates, so they are converted before the comparison
            // with the client area.
            d.ScreenToClient(&area);
            EXPECT_EQ(area, client);
            EXPECT_EQ(d.GetWindowTextString(), c.shown);
            // As the form's Save does.
            d.PostMessage(WM_COMMAND, IDOK, 0);
            driver.Pump();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.Result().GetIPAPSetting(), 160);
        // Exact equality also shows that the IDOK posted to the dialog did not reach the form as a
        // command.
        EXPECT_EQ(ProbeForm::commands, (std::vector<UINT>{261}));
        EXPECT_EQ(dialog.GetForm(), nullptr) << "gone with the window";
    }
    // One update for each of the two passes, since this counter is not cleared inside the loop.
    EXPECT_EQ(ProbeForm::updates, 2);
    EXPECT_EQ(ProbeForm::alive, 0);
}

}  // namespace
