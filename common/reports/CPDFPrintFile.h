#pragma once
// A document written only to be printed: a temporary file that only its user can read, handed to
// the print spooler ("lp", started without a shell) and removed again.

#include <atomic>
#include <string>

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
    // False when the print system lists no such printer, or the spooler could not be started or
    // refused the file; GetErrMsg tells why.
    bool Print(const CString& printer = CString());
    const CString& GetErrMsg() const { return m_error; }
    // After a false Print: the print system has no printer (or not the one chosen).
    bool IsNoPrinter() const { return m_noPrinter; }

    // Removes the print files a crash left in the temporary folder: files of the user's own, of
    // the print files' naming (a prefix the program prints with, six characters, ".tmp"), that
    // have not changed for `olderThanSeconds`. The number removed.
    static int SweepOrphaned(int olderThanSeconds = 3600, const std::atomic<bool>* stop = nullptr);
    // Whether `name` is of the print files' naming.
    static bool IsPrintFileName(const std::string& name);

private:
    void Remove();
    // False, with the reason, when `lpstat` lists no printer, or not `printer`; true as well when
    // it cannot be asked (lp then says what is wrong).
    bool FindPrinter(const CString& printer);

    CString m_path;
    CString m_error;
    bool m_noPrinter = false;
};
