#pragma once
// A document written only to be printed: a temporary file that only its user can read, handed to
// the print spooler ("lp", started without a shell) and removed again.

#include "platform/core/CString.h"

class CPDFPrintFile {
public:
    // A new empty file in the temporary folder named from the first three characters of
    // `prefix` ("KRM", "NTR", "QLTemp").
    explicit CPDFPrintFile(const CString& prefix);
    // Removes the file when Print has not.
    ~CPDFPrintFile();
    CPDFPrintFile(const CPDFPrintFile&) = delete;
    CPDFPrintFile& operator=(const CPDFPrintFile&) = delete;

    // False when the file could not be created.
    bool IsValid() const { return !m_path.IsEmpty(); }
    const CString& GetPath() const { return m_path; }

    // Sends the file to the default printer, or to `printer` when one was chosen, then removes it.
    // False when the spooler could not be started or refused the file; GetErrMsg tells why.
    bool Print(const CString& printer = CString());
    const CString& GetErrMsg() const { return m_error; }

private:
    void Remove();

    CString m_path;
    CString m_error;
};
