// The device screen's settings form and settings write.

#include "common/base/CMyOleDateTime.h"
#include "common/base/MessageDialog.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "platform/core/Profile.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

namespace {

// Opens the settings form inside the device screen, writes its values to the device and returns to
// the main page. m_pSettingsView is the shared state: OnSettings sets it, the save path reads the
// form through it, and ShowMainPageAfterSettings clears it so the form can be opened again. Device
// traffic runs inside RunPaused, and the messages after a save wait until that has succeeded.
constexpr UINT kSuccessfulKind = 2517;
constexpr UINT kOperationDoneText = 2348;

}  // namespace

void CTernAutoDevice::OnSettings() {
    RunPaused([this] {
        // Leaves only the lambda: a form that is already open is kept, with whatever was typed in
        // it.
        if (m_pSettingsView) return;
        auto* form = new CPAPSettingsView;
        // Inside the device screen: the programmed sets are offered.
        form->m_bOnline = true;
        form->m_bAdvanced = m_bHiddenOptionsUnlocked;
        if (!form->Create(CPAPSettingsView::kClassName, CPAPSettingsView::kWindowName, WS_CHILD | WS_VISIBLE,
                          GetPageRect(), this, CPAPSettingsView::kChildId)) {
            delete form;
            MessageBeep(MB_OK);
            return;
        }
        // Stored only after Create succeeded, so a failed opening leaves the member null and the
        // main page visible.
        m_pSettingsView = form;
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        m_Protocol.ReadAdvancedSettings(m_Data);
        m_Protocol.GetDeviceUserSettings(m_Data);
        const CTernAutoSettings current = m_Data.CurrentSettings();
        form->SetDeviceSettings(current, m_Data.GetDefaultSettings());
        form->OnInitialUpdate();
        form->ShowWindow(SW_SHOW);
        form->SetFocus();
    });
}

// The device is read into a separate record, so the values waiting in m_Data are not overwritten
// before they are sent. With fromForm set, m_pSettingsView must not be null, which OnSaveSettings
// checks beforehand.
void CTernAutoDevice::WriteDeviceSettings(bool fromForm, bool withUserConfig) {
    CTernAutoData device;
    // A new record knows no device type, so both types are copied in before the protocol fills it.
    device.SetDeviceType(m_Data.GetDeviceType());
    device.CurrentSettings().SetDeviceType(m_Data.CurrentSettings().GetDeviceType());
    m_Protocol.GetDeviceCurrentConfiguration(device);
    m_Protocol.ReadAdvancedSettings(device);
    CTernAutoSettings& s = m_Data.CurrentSettings();
    if (withUserConfig) {
        m_Protocol.GetDeviceUserSettings(device);
        CMyOleDateTime none(0, 0, 0, 0, 0, 0);
        // The status is set explicitly so that both dates are marked invalid when SetUserConfig
        // receives the record.
        none.SetStatus(COleDateTime::invalid);
        s.SetDate(none);
        s.SetConfigDateTime(none);
    }
    if (fromForm) m_pSettingsView->GetNewSettings(s);
    // What the form shows of these two is not the user's to change here.
    s.SetOnline(device.CurrentSettings().IsOnline());
    s.SetRampActivated(device.CurrentSettings().IsRampActivated());
    m_Protocol.WriteAdvancedSettings(m_Data);
    m_Protocol.SetConfiguration(m_Data);
    if (withUserConfig) m_Protocol.SetUserConfig(m_Data);
}

void CTernAutoDevice::OnSaveSettings() {
    // Taken once and used for both the write and the steps after it. A pointer whose window is
    // gone counts as no form, and the settings held in m_Data are then written without user
    // configuration or message.
    const bool withForm = m_pSettingsView && m_pSettingsView->GetSafeHwnd();
    if (!RunPaused([&] { WriteDeviceSettings(withForm, withForm); })) return;
    if (!withForm) return;
    m_Pages.RefreshMainPage();

    const CWinAppProfile profile;
    if (profile.GetProfileInt(u"General", u"PrintOption", 0) != 0) {
        if (common::ShowMessageDialog(kSuccessfulKind, LoadText(kOperationDoneText), CString(),
                                      LoadText(IDS_PRINT_SETTINGS), 1) == IDOK)
            if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_PRINT_SETTINGS, 0);
    } else {
        common::ShowMessageDialog(kSuccessfulKind, LoadText(kOperationDoneText), u" ", u" ", 0);
    }
    ShowMainPageAfterSettings();
}

void CTernAutoDevice::ShowMainPageAfterSettings() {
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
        m_pSettingsView->ShowWindow(SW_HIDE);
        m_pSettingsView->DestroyWindow();
    }
    m_pSettingsView = nullptr;
    // Back on the main page, which polls the configuration again.
    OnLeaveDevicePage();
}

}  // namespace gannet
