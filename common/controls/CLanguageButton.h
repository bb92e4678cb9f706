#pragma once
// A framed picture button standing for one interface language: its name, its flag and the
// Windows language identifier it carries. Created hidden; the owner places and shows it.

#include "common/controls/MyButton.h"

class CLanguageButton : public MyButton {
    DECLARE_DYNAMIC(CLanguageButton)
public:
    CLanguageButton();
    ~CLanguageButton() override;

    // The folder of the frame pictures, shared by all language buttons; it ends with a separator.
    static void SetBmpFilesPath(CString folder);
    static const CString& GetBmpFilesPath();
    // False when no picture folder was set or the button could not be made.
    bool CreateLanguageButton(CWnd* parent, int id, int textId, int flagBitmapId, int primaryLanguage, int subLanguage,
                              bool activated);
    WORD GetLangID() const;
    bool IsActivated() const { return m_activated; }

    static CString m_sBmpFilesPath;

private:
    int m_textId = 0;
    int m_flagBitmapId = 0;
    int m_primaryLanguage = 0;
    int m_subLanguage = 0;
    bool m_activated = false;
};
