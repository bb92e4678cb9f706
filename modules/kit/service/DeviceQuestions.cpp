/*
 * Builds the prompts and edits that precede a change to the device, and derives a proposed patient
 * reference from a serial number.
 */
#include "modules/kit/service/DeviceQuestions.h"

#include "common/base/MessageDialog.h"
#include "common/dialogs/CDlgEdit.h"
#include "platform/ui/UiConstants.h"

namespace modkit::service {

bool DeviceQuestions::Confirm(const CString& secondLine, UINT firstLine) {
    return common::ShowMessageDialog(kWarningKind, LoadText(firstLine), secondLine, LoadText(kContinueText), 1) == IDOK;
}

void DeviceQuestions::PrepareIdentifierEdit(CDlgEdit& edit, UINT caption, const CString& value, int maxLength) {
    edit.m_prompt = LoadText(caption);
    edit.m_text = value;
    edit.m_maxLength = maxLength;
    edit.m_refused = {u'_', u'[', u']', u'#', u'~', u'&'};
}

// `text` is both the initial content and the result; on Cancel it keeps its old value.
bool DeviceQuestions::AskIdentifier(CWnd* parent, UINT caption, int maxLength, CString& text) {
    CDlgEdit edit(parent);
    PrepareIdentifierEdit(edit, caption, text, maxLength);
    if (edit.DoModal() != IDOK) return false;
    text = edit.m_text;
    return true;
}

CString DeviceQuestions::ProposedPatientReference(const CString& serial, bool keepBlanks) {
    CString source = serial;
    if (!keepBlanks) source.TrimRight();
    CString reference(u"R");
    // "12345678901" gives "R5678901", eight characters in all; a serial shorter than seven is
    // taken whole, so "123" gives "R123".
    reference += source.Right(kReferenceLength - 1);
    return reference;
}

}  // namespace modkit::service
