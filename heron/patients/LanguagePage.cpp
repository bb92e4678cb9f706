/*
 * Builds a grid of buttons from the table of languages, keeping those whose pack can be found, and
 * marks the one the view reports as current. Enter makes the buttons anew and shows them, and
 * Leave hides them. A click passes through OnCommand to Choose, which tells the main window and
 * then has the view reload its texts. ReloadTexts here relabels the existing buttons and does not
 * rebuild them. The methods share m_entries, which owns the buttons and follows the table's order.
 */
#include "heron/patients/LanguagePage.h"

#include "common/base/HeronMessages.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "platform/core/LanguagePack.h"

using namespace heron::patients;

namespace {

constexpr int kColumns = 3;
constexpr int kLeft = 20;
constexpr int kTop = 60;
// The plain buttons' size, and the gaps between buttons of either kind.
constexpr CSize kPlainSize(200, 34);
constexpr int kColumnGap = 20;
constexpr int kRowGap = 10;
// No flag pictures are in the program: the framed buttons show the name alone.
constexpr int kNoFlag = 0;

// Looked for where the frame will load it from (the program's folder).
bool PackExists(WORD language) {
    if (language == platform::kLangEnglishUS) return true;
    const std::string code = platform::AbbreviatedLanguageName(language);
    // A language with no abbreviated name, or a program with no known folder, counts as having no
    // pack, so the language is left out of the grid.
    if (code.empty()) return false;
    const std::filesystem::path folder = platform::LanguageModules::Instance().Folder();
    return !folder.empty() && platform::FindLanguagePackFile(folder, code).has_value();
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
    // The windows are destroyed while their button objects still exist; clear() then frees the
    // objects.
    for (Entry& e : m_entries)
        if (e.button && e.button->GetSafeHwnd()) e.button->DestroyWindow();
    m_entries.clear();
    const WORD current = m_view.GetLanguage();
    int index = 0;
    for (const Language& l : kLanguages) {
        if (!PackExists(l.id)) continue;
        // The id counts the languages offered, not the table's rows: if the first row has no pack,
        // the second gets IDC_LANG_FIRST. An id can therefore mean another language after the next
        // Rebuild and must be looked up in m_entries.
        Entry e{l.id, IDC_LANG_FIRST + static_cast<UINT>(index), l.nativeName, nullptr};
        auto framed = std::make_unique<CLanguageButton>();
        if (framed->CreateLanguageButton(&m_view, static_cast<int>(e.id), static_cast<int>(l.nativeName), kNoFlag,
                                         PRIMARYLANGID(l.id), SUBLANGID(l.id), l.id == current)) {
            // The plain pointer is taken before the move empties framed. It owns nothing and lives
            // as long as e.button.
            e.framed = framed.get();
            e.button = std::move(framed);
        } else {
            // The frame pictures are not beside the program: a plain button, pressed when current.
            e.button = std::make_unique<CButton>();
            e.button->Create(Text(l.nativeName), WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE,
                             CRect(CPoint(0, 0), kPlainSize), &m_view, e.id);
        }
        CRect rect;
        e.button->GetWindowRect(&rect);
        const CSize size = e.framed ? rect.Size() : kPlainSize;
        // For example, index 4 with plain buttons is column 1, row 1: x = 20 + 220 = 240 and y =
        // 60 + 44 = 104.
        const int x = kLeft + (index % kColumns) * (size.cx + kColumnGap);
        const int y = kTop + (index / kColumns) * (size.cy + kRowGap);
        e.button->MoveWindow(x, y, size.cx, size.cy, FALSE);
        m_entries.push_back(std::move(e));
        ++index;
    }
    Relabel();
}

void LanguagePage::Relabel() {
    const WORD current = m_view.GetLanguage();
    for (Entry& e : m_entries) {
        const bool marked = e.language == current;
        if (e.framed) {
            e.framed->SetLabel(Text(e.nativeName));
            if (marked) {
                e.framed->Selected();
                e.framed->Invalidate();
            } else {
                e.framed->DeSelected();
            }
        } else {
            e.button->SetWindowText(Text(e.nativeName));
            e.button->SetFont(marked ? &m_boldFont : &m_font, FALSE);
            e.button->SetCheck(marked ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

bool LanguagePage::Enter() {
    // The packs beside the program may have changed since the last visit.
    Rebuild();
    ShowControls(true);
    // The language buttons are created hidden and are not passed to Track, so they are shown here
    // and hidden in Leave one by one.
    for (Entry& e : m_entries) e.button->ShowWindow(SW_SHOW);
    m_shown = true;
    return true;
}

void LanguagePage::Leave() {
    for (Entry& e : m_entries)
        if (e.button->GetSafeHwnd()) e.button->ShowWindow(SW_HIDE);
    PatientPage::Leave();
}

// A press relabels the buttons where they stand: the one pressed is still handling its click.
void LanguagePage::ReloadTexts() {
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Relabel();
}

std::vector<WORD> LanguagePage::Offered() const {
    std::vector<WORD> out;
    for (const Entry& e : m_entries) out.push_back(e.language);
    return out;
}

// The page keeps ownership. The pointer holds until the next Enter, which destroys the buttons.
CButton* LanguagePage::Button(WORD language) const {
    for (const Entry& e : m_entries)
        if (e.language == language) return e.button.get();
    return nullptr;
}

CLanguageButton* LanguagePage::FramedButton(WORD language) const {
    for (const Entry& e : m_entries)
        if (e.language == language) return e.framed;
    return nullptr;
}

// Asks the button itself, not the view, so the answer is what the user sees.
bool LanguagePage::IsMarked(WORD language) const {
    for (const Entry& e : m_entries) {
        if (e.language != language) continue;
        return e.framed ? e.framed->IsSelected() : e.button->GetCheck() == BST_CHECKED;
    }
    return false;
}

bool LanguagePage::Choose(WORD language) {
    for (const Entry& e : m_entries) {
        if (e.language != language) continue;
        // SendMessage returns after the frame has handled the change, so the reload below comes
        // second. A posted message would let the texts be read first.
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
