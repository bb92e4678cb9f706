/*
 * Shows a column of buttons, one for each Entry value, and runs the dialog or message behind the
 * one pressed. OnCommand turns the control id back into an Entry and Run picks the action, so the
 * enum, the text table and the ids must keep the same order. Provider, General, Units and
 * PatientRoot read the current values from the main frame, show them in a modal dialog and write
 * back after OK. The frame is looked up anew for each action, and without it these actions end
 * quietly.
 */
#include "heron/patients/ConfigurationPage.h"

#include <unistd.h>

#include <filesystem>

#include "common/base/HeronMessages.h"
#include "common/reports/CDlgPDFOptions.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/CDlgPatientRoot.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "plover/dialogs/CSetGeneralValuesDlg.h"
#include "plover/dialogs/CSetProviderDataDlg.h"
#include "plover/dialogs/CSetSizeAndWeightUnitsDlg.h"

using namespace heron::patients;

ConfigurationPage::ConfigurationPage(PatientMgrView& view) : PatientPage(view) {}

// Null when there is no main window or it is of another class, so callers test the result before
// using it.
CMainFrame* ConfigurationPage::Frame() const {
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

void ConfigurationPage::Create() {
    CRect titleRect(20, 4, 600, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, IDC_CFG_TITLE, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Buttons are 34 high at steps of 44, which leaves gaps of 10: entry 2 gets y = 64 + 88 =
        // 152 and ends at 186.
        const int y = 64 + static_cast<int>(i) * 44;
        m_buttons[i].Create(Text(kEntryTexts[i]), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(20, y, 320, y + 34),
                            &m_view, IDC_CFG_FIRST + static_cast<UINT>(i));
        m_buttons[i].SetFont(&m_font, FALSE);
        Track(m_buttons[i]);
    }
    ShowControls(false);
}

bool ConfigurationPage::Enter() {
    ShowControls(true);
    m_shown = true;
    return true;
}

void ConfigurationPage::ReloadTexts() {
    m_titleCtrl.SetTitle(Text(kTextTitle));
    for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetWindowText(Text(kEntryTexts[i]));
}

bool ConfigurationPage::OnCommand(UINT id, UINT code) {
    // Tested ahead of the button range and without regard to the notification code, because the
    // link set-up arrives as a command id and not as a button of this page.
    if (id == kCmdLinkSetup) {
        LinkSetup();
        return true;
    }
    // The range check makes the cast below valid: the id IDC_CFG_FIRST + 3 becomes kCompliance,
    // and IDC_CFG_FIRST + kEntryCount is already outside.
    if (code != BN_CLICKED || id < IDC_CFG_FIRST || id >= IDC_CFG_FIRST + kEntryCount) return false;
    Run(static_cast<Entry>(id - IDC_CFG_FIRST));
    return true;
}

void ConfigurationPage::Run(Entry entry) {
    switch (entry) {
        case kProvider:
            Provider();
            break;
        case kGeneral:
            General();
            break;
        case kUnits:
            Units();
            break;
        case kCompliance:
            if (CMainFrame* frame = Frame()) frame->SendMessage(UM_COMPLIANCE_CRITERIA, 1, 0);
            break;
        case kPatientRoot:
            PatientRoot();
            break;
        case kLink:
            // Sent to the view as command 624 instead of calling LinkSetup here, so the button
            // takes the same road as that command from elsewhere.
            m_view.SendMessage(WM_COMMAND, kCmdLinkSetup, 0);
            break;
        case kPdfOptions:
            PdfOptions();
            break;
        default:
            break;
    }
}

void ConfigurationPage::Provider() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    CSetProviderDataDlg dialog(&m_view);
    frame->ReadProviderInfo(dialog.m_logoPath, dialog.m_providerName, dialog.m_freeText);
    // Into the data folder, never the installation: the program folder may not be ours to write,
    // and a picture there could replace one of the program's files.
    if (CHeronMainApp* app = HeronApp()) dialog.m_logoFolder = app->GetDataFolder() + u"Logo";
    // Leaving the dialog by anything but OK returns before the write, so the frame's stored values
    // stay as they were.
    if (dialog.DoModal() != IDOK) return;
    frame->WriteProviderInfo(dialog.m_logoPath, dialog.m_providerName, dialog.m_freeText);
}

void ConfigurationPage::General() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    CSetGeneralValuesDlg dialog(&m_view);
    dialog.m_askToPrint = frame->GetPrintOption();
    dialog.m_deviceNeverErase = frame->GetDeviceKeep();
    dialog.m_deviceAskErase = frame->GetDeviceAsk();
    dialog.m_deviceAlwaysErase = frame->GetDeviceErase();
    dialog.m_cardNeverErase = frame->GetCardKeep();
    dialog.m_cardAskErase = frame->GetCardAsk();
    dialog.m_cardAlwaysErase = frame->GetCardErase();
    if (dialog.DoModal() != IDOK) return;
    // The arguments run always, ask, never, the reverse of the reads above; match them by name
    // when changing either list.
    frame->WriteGeneralSettings(dialog.m_askToPrint, dialog.m_deviceAlwaysErase, dialog.m_deviceAskErase,
                                dialog.m_deviceNeverErase, dialog.m_cardAlwaysErase, dialog.m_cardAskErase,
                                dialog.m_cardNeverErase);
}

void ConfigurationPage::Units() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    CSetSizeAndWeightUnitsDlg dialog(&m_view);
    dialog.SetStdUnits(frame->GetUnits() == 1);
    if (dialog.DoModal() != IDOK) return;
    // Units are stored as 1 for standard and 0 otherwise. A stored value other than 1 shows as not
    // standard and becomes 0 on OK.
    frame->SetUnits(dialog.IsStdUnits() ? 1 : 0);
}

void ConfigurationPage::PatientRoot() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    CString root, copy;
    frame->ReadPatientPaths(root, copy);
    CDlgPatientRoot dialog(&m_view);
    dialog.m_folder = root;
    if (dialog.DoModal() != IDOK) return;
    // Trimmed first, so a folder of blanks arrives empty and is refused without a box.
    ChangePatientRoot(dialog.m_folder.Trim());
}

// Checks everything before the first change, so a refused folder leaves the stored path, the
// loaded root and the current patient untouched. An empty folder or a missing frame gives false
// silently; an unusable folder gives false after a box.
bool ConfigurationPage::ChangePatientRoot(const CString& folder) {
    CMainFrame* frame = Frame();
    if (!frame || folder.IsEmpty()) return false;
    namespace fs = std::filesystem;
    const std::string path = folder.ToUtf8();
    std::error_code error;
    // The records and the registry are written there: a file, a missing folder or one this user
    // cannot write to would lose them.
    if (!fs::path(path).is_absolute() || !fs::is_directory(path, error) || ::access(path.c_str(), W_OK | X_OK) != 0) {
        AfxMessageBox(Text(kTextRoot) + u"\n" + folder, MB_OK | MB_ICONERROR);
        return false;
    }
    // The stored path ends in exactly the slash it came with or one added here: "/data/p" becomes
    // "/data/p/", while "/data/p/" is kept.
    CString stored = folder;
    if (stored.Right(1) != u"/") stored += u"/";
    // The order matters: the path is stored before the application reloads its root, and the view
    // is handed the root after that reload.
    frame->SetPatientRootPath(stored);
    if (CHeronMainApp* app = HeronApp()) {
        app->ReloadPatientRoot();
        m_view.SetPatientRoot(app->GetPatientRoot());
    }
    // The patient shown was picked under the former root, so it is let go even when there is no
    // application object to reload.
    m_view.ClearPatient();
    return true;
}

void ConfigurationPage::LinkSetup() {
    CDlgRSLinkSetup dialog(&m_view);
    if (dialog.DoModal() == IDOK) dialog.SaveInConfigurationFile();
}

// The dialog's answer is not looked at, and nothing is written back from here.
void ConfigurationPage::PdfOptions() {
    CDlgPDFOptions dialog(&m_view);
    dialog.DoModal();
}
