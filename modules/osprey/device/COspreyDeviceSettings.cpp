// The device screen's writes of what the device runs on: the settings saved from the form (10167),
// the clock (10032), and the preparation before shipping and the complete setup of the
// technicians' menus.

#include "common/base/CMyOleDateTime.h"
#include "common/base/MessageDialog.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/SetHourDlg.h"

namespace osprey {

namespace {

constexpr UINT kSuccessfulKind = 2517;
constexpr UINT kOperationDoneText = 2348;

CString ClockText(const CMyOleDateTime& d) {
    CString text;
    text.Format(u"%02d/%02d/%04d %02d:%02d", d.GetDay(), d.GetMonth(), d.GetYear(), d.GetHour(), d.GetMinute());
    return text;
}

}  // namespace

void COspreyDevice::WriteDeviceSettings(bool fromForm) {
    COspreyData device;
    device.SetDeviceType(m_Data.GetDeviceType());
    device.CurrentSettings().SetDeviceType(m_Data.CurrentSettings().GetDeviceType());
    m_Protocol.GetDeviceCurrentConfiguration(device);
    m_Protocol.ReadAdvancedSettings(device);
    COspreySettings& s = m_Data.CurrentSettings();
    if (fromForm) m_pSettingsView->GetNewSettings(s);
    s.SetOnline(device.CurrentSettings().IsOnline());
    s.SetRampActivated(device.CurrentSettings().IsRampActivated());
    m_Protocol.WriteAdvancedSettings(m_Data);
    m_Protocol.SetConfiguration(m_Data);
}

void COspreyDevice::OnSaveSettings() {
    const bool withForm = m_pSettingsView && m_pSettingsView->GetSafeHwnd();
    if (!RunPaused([&] {
            if (withForm) {
                // The saved record carries the empty date, as the device's own record is dated by
                // the device; neither date is sent.
                const CMyOleDateTime none(0, 0, 0, 0, 0, 0);
                m_Data.CurrentSettings().SetDate(none);
                m_Data.CurrentSettings().SetConfigDateTime(none);
            }
            WriteDeviceSettings(withForm);
        }))
        return;
    if (!withForm) return;
    m_Pages.RefreshMainPage();

    const CWinAppProfile profile;
    if (profile.GetProfileInt(u"General", u"PrintOption", 0) != 0) {
        if (common::ShowMessageDialog(kSuccessfulKind, LoadText(kOperationDoneText), u" ", LoadText(IDS_PRINT_SETTINGS),
                                      1) == IDOK)
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, ID_PRINT_SETTINGS, 0);
    } else {
        common::ShowMessageDialog(kSuccessfulKind, LoadText(kOperationDoneText), u" ", u" ", 0);
    }
    // The form goes before the page changes, so that leaving it asks nothing more.
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
        m_pSettingsView->ShowWindow(SW_HIDE);
        m_pSettingsView->DestroyWindow();
    }
    m_pSettingsView = nullptr;
    OnLeaveDevicePage();
}

void COspreyDevice::OnSetDateHour() {
    namespace t = modkit::clocktexts;
    CMyOleDateTime device;
    if (!RunPaused([&] {
            m_Protocol.GetDeviceDateTime(device);
            m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        }))
        return;
    if (m_Data.CurrentSettings().IsOnline()) {
        // A device giving therapy keeps its clock: both are only shown.
        common::ShowMessageDialog(t::kWarningKind, LoadText(t::kDateTimeText),
                                  LoadText(t::kPCDateText) + u": " + ClockText(CMyOleDateTime::GetTickCount()),
                                  LoadText(t::kDeviceDateText) + u": " + ClockText(device), 0);
        return;
    }
    SetHourDlg dialog(this);
    dialog.m_DateTime = device;
    if (dialog.DoModal() != IDOK || common::ShowMessageDialog(t::kWarningKind, LoadText(t::kChangeSettingsText),
                                                              CString(), LoadText(t::kContinueText), 1) != IDOK)
        return;
    RunPaused([&] { m_Protocol.SetDeviceDateTime(dialog.m_DateTime); });
}

bool COspreyDevice::PrepareBeforeExpedition() {
    bool complete = false;
    Tools().PrepareBeforeShippingAskingFirst(complete);
    return complete;
}

bool COspreyDevice::DeviceSetup() {
    bool complete = false;
    if (!Tools().ResetDeviceSetupAskingFirst(complete) || !complete) return false;
    return ReadBackSetup();
}

bool COspreyDevice::ReadBackSetup() {
    return Tools().ReadBackSetup();
}

}  // namespace osprey
