#include "common/reports/CPDFPrintFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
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

namespace {

// The prefixes the program prints with (platform::CreateTempFile keeps three characters).
constexpr const char* kPrintPrefixes[] = {"KRM", "NTR", "QLT", "PAT"};
constexpr std::size_t kRandom = 6;  // mkstemps' characters

}  // namespace

bool CPDFPrintFile::IsPrintFileName(const std::string& name) {
    if (name.size() != 3 + kRandom + 4 || name.compare(3 + kRandom, 4, ".tmp") != 0) return false;
    bool prefix = false;
    for (const char* p : kPrintPrefixes) prefix = prefix || name.compare(0, 3, p) == 0;
    if (!prefix) return false;
    for (std::size_t i = 3; i < 3 + kRandom; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

int CPDFPrintFile::SweepOrphaned(int olderThanSeconds, const std::atomic<bool>* stop) {
    // The temporary folder is everybody's: only our names, only regular files of our own.
    const std::string folder = platform::TempFolder().ToUtf8();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (stop && stop->load()) break;
        if (!IsPrintFileName(entry->d_name)) continue;
        const std::string path = folder + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (now - st.st_mtime < olderThanSeconds) continue;  // a print that may still be going on
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
