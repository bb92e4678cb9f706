#include "heron/patients/LanguagePage.h"

#include "common/base/HeronMessages.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "platform/core/LanguagePack.h"

using namespace heron::patients;

namespace {

bool PackExists(WORD language) {
    if (language == platform::kLangEnglishUS) return true;
    CHeronMainApp* app = HeronApp();
    if (!app) return false;
    const std::string code = platform::AbbreviatedLanguageName(language);
    if (code.empty()) return false;
    return platform::FindLanguagePackFile(std::filesystem::path(app->GetProgramFolder().ToUtf8()), code).has_value();
}

}  // namespace

LanguagePage::LanguagePage(PatientMgrView& view) : PatientPage(view) {}

void LanguagePage::Create() {
    CRect titleRect(20, 4, 600, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, IDC_LANG_TITLE, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    ShowControls(false);
}

void LanguagePage::Rebuild() {
    for (Entry& e : m_entries)
        if (e.button && e.button->GetSafeHwnd()) e.button->DestroyWindow();
    m_entries.clear();
    const WORD current = m_view.GetLanguage();
    int index = 0;
    for (const Language& l : kLanguages) {
        if (!PackExists(l.id)) continue;
        Entry e{l.id, IDC_LANG_FIRST + static_cast<UINT>(index), std::make_unique<CButton>()};
        const int column = index % 3, row = index / 3;
        const CRect rect(20 + column * 220, 60 + row * 44, 20 + column * 220 + 200, 60 + row * 44 + 34);
        e.button->Create(Text(l.nativeName), WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE, rect, &m_view,
                         e.id);
        e.button->SetFont(l.id == current ? &m_boldFont : &m_font, FALSE);
        e.button->SetCheck(l.id == current ? BST_CHECKED : BST_UNCHECKED);
        m_entries.push_back(std::move(e));
        ++index;
    }
}

bool LanguagePage::Enter() {
    // The packs beside the program may have changed since the last visit.
    Rebuild();
    ShowControls(true);
    for (Entry& e : m_entries) e.button->ShowWindow(SW_SHOW);
    m_shown = true;
    return true;
}

void LanguagePage::ReloadTexts() {
    m_titleCtrl.SetTitle(Text(kTextTitle));
    if (m_shown) {
        Rebuild();
        for (Entry& e : m_entries) e.button->ShowWindow(SW_SHOW);
    }
}

std::vector<WORD> LanguagePage::Offered() const {
    std::vector<WORD> out;
    for (const Entry& e : m_entries) out.push_back(e.language);
    return out;
}

CButton* LanguagePage::Button(WORD language) const {
    for (const Entry& e : m_entries)
        if (e.language == language) return e.button.get();
    return nullptr;
}

bool LanguagePage::Choose(WORD language) {
    for (const Entry& e : m_entries) {
        if (e.language != language) continue;
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SET_LANGUAGE, e.id, language);
        // The frame tells no view: the pages take their texts here.
        m_view.ReloadTexts();
        return true;
    }
    return false;
}

bool LanguagePage::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return false;
    for (const Entry& e : m_entries)
        if (e.id == id) {
            Choose(e.language);
            return true;
        }
    return false;
}
