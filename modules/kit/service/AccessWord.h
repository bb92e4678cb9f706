#pragma once
// The word that opens a device view's after-sales or technical menu. The module's setting holds
// it as "salt$hash" (a salted SHA-256 of the lower-case word), never in clear; with no setting the
// module's built-in word is the one. The word is typed masked, compared ignoring case and written
// nowhere.

#include <string>

#include "platform/core/CString.h"

class CWnd;

namespace modkit::service {

class AccessWord {
public:
    // `section` and `key` of the program's settings; `builtIn` the word when they hold none.
    AccessWord(CString section, CString key, CString builtIn);

    // The password prompt with `caption`; true only after OK with the word, in any case.
    bool Ask(CWnd* parent, const CString& caption = CString()) const;
    bool Matches(const CString& typed) const;

    // The stored form of `word` with `salt` (the text a setting holds).
    static CString StoredForm(const CString& word, const CString& salt);
    // A fresh random salt.
    static CString NewSalt();

private:
    CString m_Section;
    CString m_Key;
    CString m_BuiltIn;
};

}  // namespace modkit::service
