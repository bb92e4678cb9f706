/*
 * Loads, holds and saves the print and PDF options. Two tables pair ini keys with their fields,
 * and Parse and WriteTo both run over them, so these keys are read and written alike; neither
 * touches the disk, which lets FromDocument work on contents alone. Read resets the fields, parses
 * the file and calls Write if something was missing. One shared object, made by the library's
 * start-up hook or on first use, serves GetPDFOptions and IsPDFProtected.
 */
#include "common/reports/CPDFOptions.h"

#include <sys/stat.h>

#include <string>

#include "common/base/CEncodedFile.h"
#include "common/base/CommonLibrary.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"

namespace {

constexpr const char16_t* kFileName = u"GraphicNTR.ini";
constexpr const char16_t* kSection = u"PDF";
constexpr const char16_t* kPasswordKey = u"PWD";
constexpr const char16_t* kDefaultPasswordKey = u"DEFAULT_PWD";
// Tells a missing key from a present one.
constexpr const char16_t* kMissing = u"\x01";

struct IntKey {
    const char16_t* key;
    int CPDFOptions::*field;
};

// A new number option needs its field and one row here; Parse and WriteTo pick it up from the
// table.
const IntKey kIntKeys[] = {
    {u"PageBreak", &CPDFOptions::PageBreak},
    {u"WF_ORIENT", &CPDFOptions::WF_ORIENT},
    {u"DISPLAY_AS", &CPDFOptions::DISPLAY_AS},
    {u"WF_SCALE", &CPDFOptions::WF_SCALE},
    {u"FL_SCALE", &CPDFOptions::FL_SCALE},
    {u"ONLY_WF", &CPDFOptions::ONLY_WF},
    {u"NC_BW", &CPDFOptions::NC_BW},
    {u"ZOOM", &CPDFOptions::ZOOM},
    {u"MARGIN_SIZE", &CPDFOptions::MARGIN_SIZE},
    {u"ENCRYPT", &CPDFOptions::ENCRYPT},
};

struct TextKey {
    const char16_t* key;
    CString CPDFOptions::*field;
};

const TextKey kTextKeys[] = {{u"COMPAT", &CPDFOptions::COMPAT}, {u"MARGIN_FONT", &CPDFOptions::MARGIN_FONT}};

// Leaves value alone when the key is absent, so the default already in the field survives; a
// present but empty key counts as found.
bool ReadText(const platform::ProfileDocument& file, const char16_t* key, CString& value) {
    char16_t buffer[512];
    file.GetString(kSection, key, kMissing, buffer, 512);
    if (CString(buffer) == kMissing) return false;
    value = buffer;
    return true;
}

CString IntText(int v) {
    return CString::FromUtf8(std::to_string(v));
}

void OwnerOnly(const CString& file) {
    ::chmod(platform::MapPath(file).ToUtf8().c_str(), 0600);
}

}  // namespace

CPDFOptions::CPDFOptions() : CPDFOptions(DefaultFile()) {}

CPDFOptions::CPDFOptions(const CString& file) : m_file(file) {
    // Marked before Read, because Read may already write the file.
    platform::MarkOwnerOnlyProfile(m_file);
    Read();
}

CString CPDFOptions::DefaultFile() {
    return platform::DataFolder() + kFileName;
}

void CPDFOptions::SetDefaults() {
    // The assignment replaces the whole object, so the file name is carried over. The DefaultsOnly
    // constructor does not read; the others end in Read, which would come back here without end.
    const CString file = m_file;
    *this = CPDFOptions(DefaultsOnly{});
    m_file = file;
}

bool CPDFOptions::Read() {
    SetDefaults();
    m_fileFound = platform::Exists(m_file);
    bool missing = false;
    Parse(platform::ReadProfileFile(m_file), missing);
    // When nothing has to be written, Write is not called and the flag is false. m_fileFound is
    // taken earlier, since Write may create the file.
    m_rewriteFailed = (missing || !m_fileFound) && !Write();
    return m_fileFound;
}

void CPDFOptions::Parse(const platform::ProfileDocument& file, bool& missing) {
    missing = false;
    for (const IntKey& k : kIntKeys) {
        CString text;
        if (ReadText(file, k.key, text))
            this->*k.field = file.GetInt(kSection, k.key, this->*k.field);
        else
            missing = true;
    }
    for (const TextKey& k : kTextKeys) {
        if (!ReadText(file, k.key, this->*k.field)) missing = true;
    }
    CString stored;
    // Read ahead of PWD, because RestoreDefaultPassword below copies it. Its absence does not set
    // missing, as the key is optional.
    if (ReadText(file, kDefaultPasswordKey, stored)) UnscramblePassword(stored, m_defaultPassword);
    // An empty PWD unscrambles to an empty password and counts as found, so the default is not
    // restored over it.
    m_passwordFound = ReadText(file, kPasswordKey, stored) && UnscramblePassword(stored, m_password);
    if (!m_passwordFound) {
        RestoreDefaultPassword();
        missing = true;
    }
}

CPDFOptions CPDFOptions::FromDocument(const platform::ProfileDocument& file, bool& missing) {
    CPDFOptions options{DefaultsOnly{}};
    options.Parse(file, missing);
    return options;
}

void CPDFOptions::WriteTo(platform::ProfileDocument& file) const {
    for (const IntKey& k : kIntKeys) file.Write(kSection, k.key, IntText(this->*k.field));
    for (const TextKey& k : kTextKeys) file.Write(kSection, k.key, this->*k.field);
    // With encryption on and no password to give, the stored one is kept: writing an empty one
    // would silently leave every later report unprotected.
    if (!(ENCRYPT == 1 && m_password.IsEmpty())) file.Write(kSection, kPasswordKey, ScramblePassword(m_password));
}

bool CPDFOptions::Write() const {
    // One write of the whole file: a crash never leaves options of two saves mixed.
    const bool ok = platform::EditProfileFile(m_file, [this](platform::ProfileDocument& file) { WriteTo(file); });
    if (ok) OwnerOnly(m_file);
    return ok;
}

CPDFOptions::SecurityChange CPDFOptions::ChangeSecurity(bool encrypt, const CString& oldPassword,
                                                        const CString& password, const CString& confirmation) {
    // A confirmation alone counts too, so that it fails the comparison below instead of passing as
    // no change.
    const bool newPassword = !password.IsEmpty() || !confirmation.IsEmpty();
    if ((ENCRYPT == 1) == encrypt && !newPassword) return SecurityChange::None;
    if (oldPassword != m_password || password != confirmation) return SecurityChange::Refused;
    const CString result = newPassword ? password : m_password;
    if (encrypt && result.IsEmpty()) return SecurityChange::Refused;
    // Only memory changes here; the file follows with a call of Write. Switching encryption off
    // without a new password keeps the current one.
    ENCRYPT = encrypt ? 1 : 0;
    m_password = result;
    return encrypt && IsDefaultPassword(m_password) ? SecurityChange::AppliedWithDefaultPassword
                                                    : SecurityChange::Applied;
}

// The scrambled files' mask keeps the password from a casual look at the file; the file's
// permissions do the rest.
CString CPDFOptions::ScramblePassword(const CString& password) {
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char mask = CEncodedFile::GetMask();
    std::string out;
    for (unsigned char c : password.ToUtf8()) {
        // The byte is unsigned, so the shift gives 0 to 15 even for UTF-8 bytes above 0x7F. A
        // masked byte of 0x4E is stored as "4E".
        const unsigned char b = c ^ mask;
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return CString::FromUtf8(out);
}

bool CPDFOptions::UnscramblePassword(const CString& stored, CString& password) {
    const std::string hex = stored.ToUtf8();
    if (hex.size() % 2 != 0) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    const unsigned char mask = CEncodedFile::GetMask();
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Applying the same mask again undoes the XOR; the digits 4 and E are first joined to
        // 0x4E.
        bytes += static_cast<char>(((hi << 4) | lo) ^ mask);
    }
    const CString text = CString::FromUtf8(bytes);
    if (text.ToUtf8() != bytes) return false;  // not the UTF-8 that scrambling starts from
    // Set after the last check: on failure the caller's password stays as it was, which Parse
    // relies on for both of its passwords.
    password = text;
    return true;
}

namespace {

// A plain pointer: the library's shut-down may run after this file's static objects are gone.
CPDFOptions* g_options = nullptr;

// Built and taken down with the library's other static objects.
[[maybe_unused]] const bool g_registered = [] {
    common::RegisterLibraryStatic(
        common::LibraryStatic::PDFOptions, [] { g_options = new CPDFOptions(); },
        [] {
            delete g_options;
            // Cleared so that a later GetPDFOptions makes a new object instead of returning the
            // deleted one.
            g_options = nullptr;
        });
    return true;
}();

}  // namespace

CPDFOptions& GetPDFOptions() {
    if (!g_options) g_options = new CPDFOptions();  // used outside the library's life
    return *g_options;
}

bool IsPDFProtected() {
    return GetPDFOptions().IsProtected();
}
