#pragma once
// A failure of the PDF layer: thrown as a pointer by every PDF call, deleted by the catcher,
// who shows GetErrMsg in an error box.

#include "platform/core/CException.h"
#include "platform/core/CString.h"

class CPDFException : public CException {
    DECLARE_DYNAMIC(CPDFException)
public:
    explicit CPDFException(const CString& message) : m_message(message) {}
    const CString& GetErrMsg() const { return m_message; }
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;

private:
    CString m_message;
};
