#pragma once
// Private-profile (INI) files with the platform's semantics, read and written by path: the link
// settings, the main settings file (also the application's profile), practitioner files and
// record descriptors. "[Section]" lines, "key=value" lines, CR LF. Section and key names match
// without case, the first match wins, blanks around names and values do not count, a value in
// matching quotes loses them. A file is parsed again whenever it changed on disk (by size, times and
// identity); every write rewrites it at once through a temporary file renamed into place and
// made durable, so all readers see it and a crash never loses it. Files beyond a few megabytes
// are read only in part and never written.
//
// Encoding: a file that is valid UTF-8 (with or without BOM) is read as UTF-8, any other as the
// system's ANSI code page (CodePage.h), as the original program wrote them. Writes keep the
// file's encoding; a new file is UTF-8 without BOM, and a code-page file is turned into UTF-8
// only when a new text has a character that the code page cannot hold, rather than losing it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// The value of `key` in `section`, or `defaultText` (trailing blanks removed; nullptr: empty)
// when the file, the section or the key is missing. A key present with an empty value gives
// zero characters, not the default. At most size - 1 characters are copied, cut silently, and
// a NUL is put after them; returns the number copied.
// key == nullptr lists the section's key names, section == nullptr the file's section names:
// each followed by a NUL, the list by a second NUL; a list that does not fit is cut and ends
// with two NULs, and the result is then size - 2.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size,
                              LPCTSTR file);

// The leading decimal number of the value, with its sign (a value that does not begin with one
// gives 0); `defaultValue` when the key is missing or its value is empty. Signed: callers such
// as [Compliance] TimePercent rely on negative values reading back as negative.
INT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR file);

// Sets `key` in `section` to `value`, creating the file and the section as needed: a present
// key keeps its line, a new key goes at the end of its section, a new section after the others.
// value == nullptr deletes the key, key == nullptr the whole section. A value ends at its line
// end: anything from a CR or LF on is not written. Everything else in the file stays as it was,
// byte for byte. False on failure, with the reason in GetLastError().
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file);

// The calling thread's last error: the C library's errno, so that callers can show the system
// error number and its text (platform::SystemErrorText).
DWORD GetLastError();
void SetLastError(DWORD error);

// The application's profile: every Get/WriteProfile call of the program, its libraries and its
// modules goes to this one file, whose full path replaces the framework's profile name.
void SetProfileFile(const CString& path);
CString GetProfileFile();

// The application object's profile operations over the file above; the application class
// derives from it so that AfxGetApp()->GetProfileInt(...) reads as in the framework. Strings are
// read whole.
class CWinAppProfile {
public:
    CString GetProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText = nullptr) const;
    INT GetProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue) const;
    // (section, nullptr, nullptr) deletes the section, as WritePrivateProfileString does.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value) const;
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR key, INT value) const;
};

namespace platform {

// Writes of `file` from now on create it, and keep it, readable and writable by its owner only
// (a settings file that holds a password).
void MarkOwnerOnlyProfile(const CString& file);

class ProfileDocument;
// The file's contents as the functions above read them (empty when it is missing), for readers
// that take many values at once.
ProfileDocument ReadProfileFile(const CString& file);
// Many edits of one file as one write: `edit` changes the file's current contents in memory
// (through the document only: it must not call the functions above), and the result replaces
// the file at once through the temporary file renamed into place, so that a reader or a crash
// finds the file as it was before every edit or after all of them. The bytes are those the
// same edits made one by one through WritePrivateProfileString would leave. False on failure,
// with the reason in GetLastError(); nothing is then changed.
BOOL EditProfileFile(const CString& file, const std::function<void(ProfileDocument&)>& edit);

// How many times a lookup has read a profile file from disk (tests).
std::size_t ProfileFileReads();

// The system's text for an error number.
CString SystemErrorText(DWORD error);

// One profile file's bytes and the lookups and edits above on them, without the file system.
class ProfileDocument {
public:
    enum class Encoding { Utf8, Utf8WithBom, Ansi };

    ProfileDocument() = default;
    explicit ProfileDocument(std::string bytes);

    // As GetPrivateProfileString.
    DWORD GetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size) const;
    // As GetPrivateProfileInt.
    INT GetInt(LPCTSTR section, LPCTSTR key, INT defaultValue) const;
    // The value whole; false when the section or the key is missing.
    bool Find(LPCTSTR section, LPCTSTR key, CString& value) const;
    // As WritePrivateProfileString; returns whether the bytes changed.
    bool Write(LPCTSTR section, LPCTSTR key, LPCTSTR value);

    const std::string& Bytes() const { return m_bytes; }
    Encoding GetEncoding() const { return m_encoding; }

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other;
        bool blank = false;          // nothing but blanks
        std::size_t begin = 0;       // first byte of the line
        std::size_t end = 0;         // first byte of its line end (CR LF, LF or CR)
        std::size_t next = 0;        // first byte of the next line
        std::size_t valueBegin = 0;  // the value's bytes, blanks trimmed (keys only)
        std::size_t valueEnd = 0;
        std::size_t afterEquals = 0;  // first byte after the '=' (keys only)
        CString name;                 // section or key name, blanks trimmed
    };
    struct Section {
        std::size_t header;    // index of its "[...]" line
        std::size_t lastLine;  // index of its last line that is not blank
        std::size_t endLine;   // index of the next section's header, or the line count
    };

    void Parse();
    CString Decode(std::string_view bytes) const;
    std::string Encode(const CString& text);
    bool FindSection(const CString& name, Section& out) const;
    const Line* FindKey(const Section& section, const CString& name) const;
    CString ValueOf(const Line& line) const;
    void Splice(std::size_t begin, std::size_t end, const std::string& bytes);

    std::string m_bytes;
    Encoding m_encoding = Encoding::Utf8;
    std::vector<Line> m_lines;
};

}  // namespace platform
