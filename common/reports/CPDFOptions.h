#pragma once
// The print and PDF options of "GraphicNTR.ini" (section [PDF], in the data folder). Reading
// sets the defaults, then the saved values; keys that are missing are written back with their
// values. The file is kept readable by its owner only, since it holds the document password.
//
// The password of protected documents is stored scrambled with the scrambled files' mask, as
// hexadecimal text (key PWD), never in clear. A default
// password is no part of the program: an installation may provide one as a setting (key
// DEFAULT_PWD, scrambled the same way), which is then restored when PWD is lost.

#include "platform/core/CString.h"

namespace platform {
class ProfileDocument;
}

class CPDFOptions {
public:
    // Defaults, then the file in the data folder.
    CPDFOptions();
    // Defaults, then `file`.
    explicit CPDFOptions(const CString& file);

    static CString DefaultFile();
    const CString& GetFile() const { return m_file; }

    void SetDefaults();
    // False when the file was missing (it is then written with the defaults).
    bool Read();
    // Writes every key; false when the file cannot be written.
    bool Write() const;
    // The options a file's contents hold (the defaults for what is missing), without the disk;
    // `missing` tells whether a key or a readable password was missing. And the keys Write sets.
    static CPDFOptions FromDocument(const platform::ProfileDocument& file, bool& missing);
    void WriteTo(platform::ProfileDocument& file) const;
    // What the last Read found: the file, and a readable password in it.
    bool FileWasFound() const { return m_fileFound; }
    bool PasswordWasFound() const { return m_passwordFound; }
    // Whether writing back what was missing failed.
    bool RewriteFailed() const { return m_rewriteFailed; }
    // Once the user has been told of the above.
    void AcknowledgeReadProblems() {
        m_fileFound = m_passwordFound = true;
        m_rewriteFailed = false;
    }

    // The user password of protected documents.
    const CString& GetPassword() const { return m_password; }
    void SetPassword(const CString& password) { m_password = password; }
    bool HasDefaultPassword() const { return !m_defaultPassword.IsEmpty(); }
    bool IsDefaultPassword(const CString& password) const {
        return HasDefaultPassword() && password == m_defaultPassword;
    }
    void RestoreDefaultPassword() { m_password = m_defaultPassword; }
    // Documents are protected when encryption is on and there is a password to open them with.
    bool IsProtected() const { return ENCRYPT == 1 && !m_password.IsEmpty(); }

    // A change to the security settings (encryption on or off, and a new password when
    // `password` or `confirmation` is not empty), authorised by the current password. Refused,
    // with nothing changed, when the old password is wrong, the new one and its confirmation
    // differ, or encryption would be on without a password to open the documents with.
    enum class SecurityChange { None, Refused, Applied, AppliedWithDefaultPassword };
    SecurityChange ChangeSecurity(bool encrypt, const CString& oldPassword, const CString& password,
                                  const CString& confirmation);

    // The scrambled form of a password as stored, and back; false for a text that is no
    // scrambled password.
    static CString ScramblePassword(const CString& password);
    static bool UnscramblePassword(const CString& stored, CString& password);

    int PageBreak = 0;   // 1: every report item starts a new page
    int WF_ORIENT = 0;   // 1: waveform pages are landscape
    int DISPLAY_AS = 0;  // 1: open a saved document
    int WF_SCALE = 16;   // hours per waveform page
    int FL_SCALE = 15;   // minutes per flow page; 0: one page
    int ONLY_WF = 0;     // 1: the waveform print leaves out the statistics page
    int NC_BW = 0;       // 1: night calendar in black and white
    int ZOOM = 0;        // open mode: 0 actual size, 1 fit page, 2 fit width
    CString COMPAT = u"1.7";
    CString MARGIN_FONT = u"Arial";
    int MARGIN_SIZE = 8;
    int ENCRYPT = 0;  // 1: saved documents are protected

private:
    void Parse(const platform::ProfileDocument& file, bool& missing);
    struct DefaultsOnly {};
    explicit CPDFOptions(DefaultsOnly) {}

    CString m_file;
    CString m_password;
    CString m_defaultPassword;
    bool m_fileFound = false;
    bool m_passwordFound = false;
    bool m_rewriteFailed = false;
};

// The library's own options, read when the library is loaded; the options dialog updates them.
CPDFOptions& GetPDFOptions();

// Whether saved documents are written protected.
bool IsPDFProtected();
