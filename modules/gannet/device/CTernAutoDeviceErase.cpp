// The erasure of the device's data on demand: its sessions, its sessions and global compliance
// data, or a new patient reference (the device then erases and reconfigures itself).

#include "common/base/MessageDialog.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"

namespace gannet {

namespace {

// Turns the choice made in a dialog into erase commands for the connected device. The questions
// all come first: the kind of erasure, the new reference where one is needed, then a warning, and
// leaving any of them without OK ends the command with nothing sent. Only then does the work run
// inside RunPaused, which sends the commands and reads the configuration back into m_Data.
constexpr UINT kWarningKind = 2628;
constexpr UINT kChangeSettingsText = 2127;
constexpr UINT kContinueText = 2128;
constexpr UINT kEraseSessionsText = 2286;
constexpr UINT kEraseGlobalText = 2550;
constexpr UINT kPatientReferenceText = 2482;
constexpr UINT kNewReferenceText = 2561;
constexpr int kReferenceLength = 8;

bool Confirm(const CString& first, const CString& second) {
    return common::ShowMessageDialog(kWarningKind, first, second, LoadText(kContinueText), 1) == IDOK;
}

}  // namespace

void CTernAutoDevice::OnEraseData() {
    using Dlg = CDeviceDataConfigurationDlg;
    Dlg choice(nullptr);
    if (choice.DoModal() != IDOK) return;
    CString reference;
    switch (choice.m_EraseKind) {
        case Dlg::kSessionsOnly:
            if (!Confirm(LoadText(kEraseSessionsText), u" ")) return;
            break;
        case Dlg::kSessionsAndGlobal:
            if (!Confirm(LoadText(kEraseGlobalText), u" ")) return;
            break;
        case Dlg::kNewPatient: {
            CDlgEdit edit(this);
            PrepareIdentifierEdit(edit, kPatientReferenceText, m_Data.CurrentSettings().GetPatientReference(),
                                  kReferenceLength);
            // The warning appears only once the edit was accepted, because the second test is
            // skipped after a cancel.
            if (edit.DoModal() != IDOK || !Confirm(LoadText(kChangeSettingsText), LoadText(kNewReferenceText))) return;
            reference = edit.m_text;
            break;
        }
        // A kind not listed above must stop here, since the else branch below would otherwise
        // erase the sessions for it.
        default:
            return;
    }
    RunPaused([&] {
        if (choice.m_EraseKind == Dlg::kNewPatient) {
            m_Protocol.SetPatientReference(reference);
            m_Data.CurrentSettings().SetPatientReference(reference);
        } else {
            m_Protocol.EraseSession();
            // Global data goes in addition to the sessions: kSessionsAndGlobal sends both erase
            // commands, kSessionsOnly just the first.
            if (choice.m_EraseKind == Dlg::kSessionsAndGlobal) m_Protocol.EraseGlobalCompliance();
        }
        // Read back for every kind, so m_Data holds what the device reports after the change.
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        m_Protocol.ReadAdvancedSettings(m_Data);
    });
}

}  // namespace gannet
