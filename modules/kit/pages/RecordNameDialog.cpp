#include "modules/kit/pages/RecordNameDialog.h"

#include "common/dialogs/CDlgEdit.h"
#include "modules/kit/data/AcqRecording.h"
#include "platform/ui/MessageBox.h"

namespace modkit {
namespace {

bool IsNameCharacter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

}  // namespace

RecordNameAnswer AskRecordName(CWnd* parent, const CString& patientReference, CString& name) {
    CDlgEdit dialog(parent);
    // The device's patient reference is only a proposal: what a record name cannot hold goes.
    CString proposal;
    for (int i = 0; i < patientReference.GetLength() && proposal.GetLength() < AcqRecording::kMaxNameLength; ++i)
        if (IsNameCharacter(patientReference[i])) proposal += patientReference[i];
    dialog.m_text = proposal;
    dialog.m_maxLength = AcqRecording::kMaxNameLength;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        if (!IsNameCharacter(c)) dialog.m_refused.push_back(c);
    if (dialog.DoModal() != 1) return RecordNameAnswer::Cancelled;
    if (dialog.m_text.IsEmpty()) return RecordNameAnswer::Empty;
    // Characters outside ASCII pass the prompt's filter; they are refused here.
    if (!AcqRecording::IsValidRecordName(dialog.m_text)) {
        AfxMessageBox(u"A record name holds only the letters A to Z, the digits 0 to 9 and '-'.",
                      MB_OK | MB_ICONEXCLAMATION);
        return RecordNameAnswer::Refused;
    }
    name = dialog.m_text;
    return RecordNameAnswer::Given;
}

}  // namespace modkit
