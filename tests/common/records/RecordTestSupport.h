#pragma once
// Helpers of the record tests: bytes written out as hex, archives in memory, a scratch folder
// that is removed afterwards, and the messages the records show to the user.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/records/RecordFiles.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/core/CString.h"

namespace recordtest {

// "01 00 ff" and the like; blanks are ignored.
inline std::vector<BYTE> Hex(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) throw std::invalid_argument("odd hex");
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <class T>
std::vector<BYTE> Store(T& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    return file.Data();
}

// Loads the bytes into object and checks that every byte was used.
template <class T>
void LoadAll(const std::vector<BYTE>& bytes, T& object) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    BYTE extra = 0;
    if (ar.Read(&extra, 1) != 0) throw std::runtime_error("bytes left over");
}

// The kind of framework exception a load threw, or "none".
template <class T>
std::string LoadFailure(const std::vector<BYTE>& bytes, T& object) {
    try {
        LoadAll(bytes, object);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause == CArchiveException::badSchema   ? "badSchema"
               : cause == CArchiveException::endOfFile ? "endOfFile"
                                                       : "archive";
    } catch (CException* e) {
        e->Delete();
        return "other";
    } catch (std::runtime_error&) {
        return "left over";
    }
    return "none";
}

// Every message box of the records in one test, in order.
class Messages {
public:
    Messages() : m_old(SetExceptionReporter(&Record)) { Seen().clear(); }
    ~Messages() { SetExceptionReporter(m_old); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    static std::vector<std::pair<CString, UINT>>& Seen() {
        static std::vector<std::pair<CString, UINT>> seen;
        return seen;
    }

private:
    static int Record(const CString& text, UINT type) {
        Seen().emplace_back(text, type);
        return 1;
    }
    ExceptionReporter m_old;
};

// A fresh folder under the temporary folder, with the records folder pointing into it.
class Scratch {
public:
    Scratch() {
        heron::RegisterStringTable();
        const char* env = std::getenv("TMPDIR");
        std::string pattern = std::string(env && *env ? env : "/tmp") + "/heron-records-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        m_path = pattern;
        records::SetRecordsFolder(CString::FromUtf8(m_path));
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string Path(const std::string& relative = "") const {
        return relative.empty() ? m_path : m_path + "/" + relative;
    }
    CString Folder() const { return CString::FromUtf8(m_path + "/"); }

    static void Write(const std::string& path, const std::vector<BYTE>& bytes) {
        CFile file;
        if (!file.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite)) throw std::runtime_error(path);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }
    static std::vector<BYTE> Read(const std::string& path) {
        CFile file;
        if (!file.Open(CString::FromUtf8(path), CFile::modeRead)) return {};
        std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
        if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
    }
    // The names of a folder, sorted.
    std::vector<std::string> List(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path(relative))) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

}  // namespace recordtest
