#include "common/controls/CLanguageButton.h"

#include "common/base/CommonLibrary.h"

IMPLEMENT_DYNAMIC(CLanguageButton, MyButton)

CString CLanguageButton::m_sBmpFilesPath;

namespace {

// The folder is one of the library's statics, set empty in the library's order at load. Nothing
// is done at unload: the string goes with the library's other statics, possibly before the
// library's own shut-down runs, so touching it then would touch a destroyed object.
struct BmpFilesPathAtLoad {
    BmpFilesPathAtLoad() {
        common::RegisterLibraryStatic(
            common::LibraryStatic::LanguageButtonBmpFilesPath, [] { CLanguageButton::m_sBmpFilesPath.Empty(); },
            nullptr);
    }
};
const BmpFilesPathAtLoad g_bmpFilesPath;

}  // namespace

CLanguageButton::CLanguageButton() = default;

CLanguageButton::~CLanguageButton() = default;

void CLanguageButton::SetBmpFilesPath(CString folder) {
    m_sBmpFilesPath = std::move(folder);
}

const CString& CLanguageButton::GetBmpFilesPath() {
    return m_sBmpFilesPath;
}

bool CLanguageButton::CreateLanguageButton(CWnd* parent, int id, int textId, int flagBitmapId, int primaryLanguage,
                                           int subLanguage, bool activated) {
    if (m_sBmpFilesPath.IsEmpty()) return false;
    CString label;
    label.LoadString(static_cast<UINT>(textId));
    if (!CreateFrame(m_sBmpFilesPath, BW_FRAME12, CRect(), parent, label, id, flagBitmapId)) return false;
    ShowWindow(SW_HIDE);
    m_textId = textId;
    m_flagBitmapId = flagBitmapId;
    m_primaryLanguage = primaryLanguage;
    m_subLanguage = subLanguage;
    m_activated = activated;
    return true;
}

WORD CLanguageButton::GetLangID() const {
    return static_cast<WORD>((m_subLanguage << 10) | m_primaryLanguage);
}
