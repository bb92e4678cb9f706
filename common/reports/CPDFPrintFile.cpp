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

namespace {

// The destinations of `lpstat -e`, one a line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool CPDFPrintFile::FindPrinter(const CString& printer) {
    m_noPrinter = false;
    // With no printer set up, lp would answer only with an exit status: CUPS is asked first.
    // The lpstat beside the lp that is to take the file speaks for the same print system; where
    // there is none, or no lp at all, lp's own answer is what there is to tell.
    const std::string lp = platform::FindProgram("lp");
    if (lp.empty()) return true;
    const std::string lpstat = lp.substr(0, lp.rfind('/') + 1) + "lpstat";
    if (::access(lpstat.c_str(), X_OK) != 0) return true;
    std::string listed;
    int status = 0;
    if (!platform::RunProgramForOutput({lpstat, "-e"}, listed, &status)) return true;
    const std::vector<std::string> printers = Lines(listed);
    if (printers.empty()) {
        m_noPrinter = true;
        m_error = status == 0 ? CString(
                                    u"No printer is set up on this computer: the print system (CUPS) lists "
                                    u"none. Set one up in the system's printer settings.")
                              : CString(
                                    u"The print system (CUPS) lists no printer: it may not be running. Start "
                                    u"it, or set up a printer in the system's printer settings.");
        return false;
    }
    if (printer.IsEmpty()) return true;
    for (const std::string& name : printers)
        if (name == printer.ToUtf8()) return true;
    m_noPrinter = true;
    m_error = u"The printer \"" + printer + u"\" is not set up on this computer.";
    return false;
}

bool CPDFPrintFile::Print(const CString& printer) {
    if (!IsValid()) return false;
    if (!FindPrinter(printer)) {
        Remove();
        m_path.Empty();
        return false;
    }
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
