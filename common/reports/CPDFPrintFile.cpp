#include "common/reports/CPDFPrintFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"

CPDFPrintFile::CPDFPrintFile(const CString& prefix) : m_path(platform::CreateTempFile(prefix)) {
    if (m_path.IsEmpty())
        m_error = CString::FromUtf8(std::string("No temporary file can be made for printing: ") + std::strerror(errno));
}

CPDFPrintFile::~CPDFPrintFile() {
    Remove();
}

void CPDFPrintFile::Remove() {
    if (!m_path.IsEmpty()) platform::RemoveFile(m_path);
}

bool CPDFPrintFile::Print(const CString& printer) {
    if (!IsValid()) return false;
    // lp hands the spooler a copy, so the file may go as soon as lp is done.
    std::vector<std::string> argv{"lp"};
    if (!printer.IsEmpty()) argv.insert(argv.end(), {"-d", printer.ToUtf8()});
    argv.insert(argv.end(), {"--", m_path.ToUtf8()});
    int status = 0;
    const bool started = platform::RunProgram(argv, true, &status);
    const int error = errno;
    Remove();
    m_path.Empty();
    if (!started) {
        m_error = CString::FromUtf8(std::string("The print spooler (lp) cannot be started: ") + std::strerror(error));
        return false;
    }
    if (status != 0) {
        m_error = CString::FromUtf8("The print spooler (lp) did not take the document (exit status " +
                                    std::to_string(status) + ").");
        return false;
    }
    m_error.Empty();
    return true;
}
