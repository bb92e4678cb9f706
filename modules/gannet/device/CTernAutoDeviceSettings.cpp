// The device screen's settings form and settings write, the device clock, and the synchro port
// of an outside recording system.

#include "common/base/CMyOleDateTime.h"
#include "common/base/LinkSettingsFile.h"
#include "common/base/MessageDialog.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "platform/core/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/SetHourDlg.h"
#include "wren/ports/RS232Exception.h"

namespace gannet {

namespace {

constexpr UINT kSuccessfulKind = 2517;
constexpr UINT kOperationDoneText = 2348;
constexpr UINT kWarningKind = 2628;
constexpr UINT kDateTimeText = 2617;
constexpr UINT kPCDateText = 2530;
constexpr UINT kDeviceDateText = 2536;
constexpr UINT kDateFormatText = 2351;
constexpr UINT kChangeSettingsText = 2127;
constexpr UINT kContinueText = 2128;
constexpr DWORD kSynchroBaudRate = 9600;
constexpr BYTE kNoParity = 0;
constexpr BYTE kEightBits = 8;
constexpr BYTE kOneStopBit = 0;
constexpr const char16_t* kSynchroMissing = u"Port de synchro absent!";

}  // namespace

void CTernAutoDevice::OnSettings() {
    RunPaused([this] {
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

void CTernAutoDevice::OnSaveSettings() {
    const bool withForm = m_pSettingsView && m_pSettingsView->GetSafeHwnd();
    if (!RunPaused([&] {
            CTernAutoData device;
            device.SetDeviceType(m_Data.GetDeviceType());
            device.CurrentSettings().SetDeviceType(m_Data.CurrentSettings().GetDeviceType());
            m_Protocol.GetDeviceCurrentConfiguration(device);
            m_Protocol.ReadAdvancedSettings(device);
            CTernAutoSettings& s = m_Data.CurrentSettings();
            if (withForm) {
                m_Protocol.GetDeviceUserSettings(device);
                CMyOleDateTime none(0, 0, 0, 0, 0, 0);
                none.SetStatus(COleDateTime::invalid);
                s.SetDate(none);
                s.SetConfigDateTime(none);
                m_pSettingsView->GetNewSettings(s);
            }
            // What the form shows of these two is not the user's to change here.
            s.SetOnline(device.CurrentSettings().IsOnline());
            s.SetRampActivated(device.CurrentSettings().IsRampActivated());
            m_Protocol.WriteAdvancedSettings(m_Data);
            m_Protocol.SetConfiguration(m_Data);
            if (withForm) m_Protocol.SetUserConfig(m_Data);
        }))
        return;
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

void CTernAutoDevice::OnSetDateHour() {
    RunPaused([this] {
        CMyOleDateTime device;
        m_Protocol.GetDeviceDateTime(device);
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        if (m_Data.CurrentSettings().IsOnline()) {
            const CString format = LoadText(kDateFormatText);
            const CString pc =
                LoadText(kPCDateText) + u" : " + COleDateTime::GetCurrentTime().Format(format.GetString());
            const CString dev = LoadText(kDeviceDateText) + u" : " + device.Format(format.GetString());
            common::ShowMessageDialog(kWarningKind, LoadText(kDateTimeText), pc, dev, 0);
            return;
        }
        SetHourDlg dialog(this);
        dialog.m_DateTime = device;
        if (dialog.DoModal() == IDOK && common::ShowMessageDialog(kWarningKind, LoadText(kChangeSettingsText),
                                                                  CString(), LoadText(kContinueText), 1) == IDOK)
            m_Protocol.SetDeviceDateTime(dialog.m_DateTime);
    });
}

void CTernAutoDevice::OnSynchroPort() {
    namespace ls = common::linksettings;
    if (IsSynchroPortOpen()) {
        OnCloseSynchroPort();
        return;
    }
    const CString file = ls::FilePath();
    int port = GetPrivateProfileInt(ls::kSynchroSection, ls::kSynchroPort, -1, file);
    if (port < 0) {
        port = ls::kDefaultSynchroPort;
        if (!WritePrivateProfileString(ls::kSynchroSection, ls::kSynchroPort, u"0", file)) {
            const DWORD error = GetLastError();
            CString text;
            text.Format(u"%s failed with error %d: %s", u"GetFrom ini file", static_cast<int>(error),
                        platform::SystemErrorText(error).GetString());
            MessageBox(text, u"Error", MB_OK);
        }
    }
    if (!PauseOrDisconnect()) return;
    try {
        m_SynchroPort.Open(port, kSynchroBaudRate, kNoParity, kEightBits, kOneStopBit);
        m_bSynchroPortOpen = m_SynchroPort.GetCommHandle() != INVALID_COMM_HANDLE;
    } catch (RS232Exception* e) {
        e->Delete();
        CloseSynchroPort();
        AfxMessageBox(kSynchroMissing, MB_OK);
    }
    ResumeOrDisconnect();
}

void CTernAutoDevice::OnCloseSynchroPort() {
    if (!PauseOrDisconnect()) return;
    CloseSynchroPort();
    ResumeOrDisconnect();
}

void CTernAutoDevice::OnSamplingPause() {
    const auto* page = dynamic_cast<const Page_SamplingView*>(m_Pages.SamplingPage());
    if (page && page->m_bFrozen)
        PauseOrDisconnect();
    else
        ResumeOrDisconnect();
}

}  // namespace gannet
