/*
 * Registers the PDF exception's runtime class and returns its stored text, reporting false when
 * that text is empty.
 */
#include "common/reports/CPDFException.h"

IMPLEMENT_DYNAMIC(CPDFException, CException)

bool CPDFException::GetErrorMessage(CString& message, UINT*) const {
    message = m_message;
    return !m_message.IsEmpty();
}
