/*
 * Keeps menus as trees of HMENU__ nodes, built from resource scripts or item by item, and shows
 * them through QMenu. AddMenuResource parses a script only to check it and stores the text;
 * LoadMenu parses that text again, so each load gets its own tree. A CMenu holds a node and the
 * node points back through `owner`, which lets InsertMenu release a popup from its CMenu when
 * another menu takes it over. The QMenu is built anew for each display, so edits to the tree
 * appear the next time it is shown.
 */
#include "platform/ui/CMenu.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <cctype>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/detail/ModalHooks.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/Queue.h"

// One menu level. It owns its items, and through them the popups below, so deleting the top node
// frees the whole tree.
struct HMENU__ {
    struct Item {
        UINT id = 0;
        CString text;
        UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
        // Set for popup items; the code tells a submenu by this pointer in most places, and by
        // MF_POPUP in Find.
        std::unique_ptr<HMENU__> popup;
        QImage checkedMark;
        QImage uncheckedMark;
    };
    std::vector<Item> items;
    // They live as long as this node, so a CMenu pointer obtained from GetSubMenu must not outlast
    // the popup it stands for.
    std::vector<std::unique_ptr<CMenu>> wrappers;  // GetSubMenu's temporaries
    // Back link to the CMenu now holding this node, not an owning pointer; Attach sets it and
    // Detach clears it.
    CMenu* owner = nullptr;
};

namespace {

using Menu = HMENU__;

// The item `item` names: by command (searching popups) or by position.
Menu::Item* Find(Menu* m, UINT item, UINT flags) {
    if (!m) return nullptr;
    // A position counts separators and popups and refers to this level only; there is no descent.
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (Menu::Item& i : m->items) {
        // Popups and separators have no command of their own, so an id of 0 does not match them.
        // The search goes depth first and the first match wins.
        if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) return &i;
        if (i.popup)
            if (Menu::Item* found = Find(i.popup.get(), item, flags)) return found;
    }
    return nullptr;
}

// The top menu is depth 0, so popups down to depth 16 are read and one at depth 17 fails. This
// also bounds the recursion in Block.
constexpr int kMaxMenuDepth = 16;

// Recursive-descent reader for menu scripts. Word reads the next token into m_word and m_quoted,
// and Block builds items from the tokens. Errors leave as exceptions, which AddMenuResource and
// LoadMenu catch.
class MenuParser {
public:
    explicit MenuParser(std::string_view s) : m_s(s) {}

    std::unique_ptr<Menu> Parse() {
        Word();  // an optional number
        // If the first word is not the keyword it is taken as the leading number, and the keyword
        // must come next: both "MENU BEGIN" and "101 MENU BEGIN" are accepted.
        if (Upper(m_word) != "MENU" && Upper(m_word) != "MENUEX") {
            if (!Word() || (Upper(m_word) != "MENU" && Upper(m_word) != "MENUEX")) Fail("expected MENU");
        }
        auto menu = std::make_unique<Menu>();
        Block(*menu);
        return menu;
    }

private:
    [[noreturn]] void Fail(const std::string& why) {
        throw std::runtime_error(why + " at offset " + std::to_string(m_pos));
    }
    static std::string Upper(std::string s) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values, which bytes of UTF-8 text can have.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // Passes over blanks, commas and // comments, and loops because more of them may follow a
    // comment. Commas are therefore plain separators to the parser.
    void Skip() {
        for (;;) {
            while (m_pos < m_s.size() && (std::isspace(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == ','))
                ++m_pos;
            if (m_s.substr(m_pos, 2) != "//") return;
            while (m_pos < m_s.size() && m_s[m_pos] != '\n') ++m_pos;
        }
    }
    // Reads one token and returns false only at the end of the script. An empty quoted text is a
    // token too, so callers go by the result and not by an empty m_word.
    bool Word() {
        Skip();
        m_word.clear();
        m_quoted = false;
        if (m_pos >= m_s.size()) return false;
        if (m_s[m_pos] == '"') {
            m_quoted = true;
            ++m_pos;
            while (m_pos < m_s.size()) {
                if (m_s[m_pos] == '"') {
                    // A doubled quote inside a text stands for one quote character; a single one
                    // ends the text.
                    if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == '"') {
                        m_word += '"';
                        m_pos += 2;
                        continue;
                    }
                    break;
                }
                // Backslash and t become a tab, which separates a menu text from its shortcut.
                // Other backslashes are kept as they are.
                if (m_s[m_pos] == '\\' && m_pos + 1 < m_s.size() && m_s[m_pos + 1] == 't') {
                    m_word += '\t';
                    m_pos += 2;
                    continue;
                }
                m_word += m_s[m_pos++];
            }
            if (m_pos >= m_s.size()) Fail("unterminated text");
            ++m_pos;
            return true;
        }
        while (m_pos < m_s.size() && !std::isspace(static_cast<unsigned char>(m_s[m_pos])) && m_s[m_pos] != ',')
            m_word += m_s[m_pos++];
        return true;
    }
    // Looks ahead for an item option and puts the position back, so the caller reads the word
    // again. m_word is overwritten by the look.
    bool AtOption() {
        Skip();
        if (m_pos >= m_s.size()) return false;
        const std::size_t save = m_pos;
        Word();
        const std::string w = Upper(m_word);
        m_pos = save;
        return w == "CHECKED" || w == "GRAYED" || w == "INACTIVE" || w == "MENUBARBREAK" || w == "MENUBREAK" ||
               w == "HELP";
    }
    // Reads items up to the matching END or closing brace into `menu`, calling itself for each
    // POPUP. Keywords match in either case.
    void Block(Menu& menu, int depth = 0) {
        // Menus nest a few levels; a script that nests without end comes from a damaged file.
        if (depth > kMaxMenuDepth) Fail("menus nested too deeply");
        if (!Word() || (Upper(m_word) != "BEGIN" && m_word != "{")) Fail("expected BEGIN");
        for (;;) {
            if (!Word()) Fail("expected END");
            const std::string w = Upper(m_word);
            if (w == "END" || w == "}") return;
            Menu::Item item;
            if (w == "MENUITEM") {
                Word();
                // The quote check lets an item have the visible text "SEPARATOR"; only the bare
                // word makes a separator line.
                if (!m_quoted && Upper(m_word) == "SEPARATOR") {
                    item.flags = MF_SEPARATOR;
                } else {
                    item.text = CString::FromUtf8(m_word);
                    Word();
                    // Base 0 accepts decimal and 0x forms, so 101 and 0x65 give the same id. A
                    // word that is no number makes stoul throw, which fails the whole parse.
                    item.id = static_cast<UINT>(std::stoul(m_word, nullptr, 0));
                }
            } else if (w == "POPUP") {
                Word();
                item.text = CString::FromUtf8(m_word);
                item.flags = MF_POPUP;
                item.popup = std::make_unique<Menu>();
            } else {
                Fail("unknown statement " + m_word);
            }
            // Options may follow in any number and order. MENUBREAK, MENUBARBREAK and HELP are
            // read but not stored; left unread, they would fail as unknown statements.
            while (AtOption()) {
                Word();
                const std::string o = Upper(m_word);
                if (o == "CHECKED")
                    item.flags |= MF_CHECKED;
                else if (o == "GRAYED")
                    item.flags |= MF_GRAYED;
                else if (o == "INACTIVE")
                    item.flags |= MF_DISABLED;
            }
            // The options of a POPUP stand before its BEGIN, so the nested block is read after
            // them.
            if (item.popup) Block(*item.popup, depth + 1);
            menu.items.push_back(std::move(item));
        }
    }

    std::string_view m_s;
    std::size_t m_pos = 0;
    std::string m_word;
    bool m_quoted = false;
};

// Flattens the tree for the popup hook, in display order: separators become id 0 with an empty
// text, and a popup contributes its items but not its own title.
void Collect(const Menu& m, std::vector<std::pair<UINT, CString>>& out) {
    for (const Menu::Item& i : m.items) {
        if (i.flags & MF_SEPARATOR)
            out.emplace_back(0, CString());
        else if (i.popup)
            Collect(*i.popup, out);
        else
            out.emplace_back(i.id, i.text);
    }
}

// Builds the Qt menu from the tree, one nested QMenu per popup.
void Fill(QMenu& q, const Menu& m) {
    for (const Menu::Item& i : m.items) {
        if (i.flags & MF_SEPARATOR) {
            q.addSeparator();
        } else if (i.popup) {
            Fill(*q.addMenu(platform::ui::detail::ToQ(i.text)), *i.popup);
        } else {
            QAction* a = q.addAction(platform::ui::detail::ToQ(i.text));
            // The command id travels with the action; TrackPopupMenu reads it back from the one
            // chosen.
            a->setData(i.id);
            // An unchecked item that has a checked mark is made checkable as well. This has to
            // precede setChecked, which has no effect on an action that is not checkable.
            a->setCheckable((i.flags & MF_CHECKED) != 0 || !i.checkedMark.isNull());
            a->setChecked((i.flags & MF_CHECKED) != 0);
            a->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
            const QImage& mark = (i.flags & MF_CHECKED) ? i.checkedMark : i.uncheckedMark;
            if (!mark.isNull()) a->setIcon(QIcon(QPixmap::fromImage(mark)));
        }
    }
}

}  // namespace

namespace platform::ui {

// Returns false and leaves the table unchanged when the script does not parse; the reason goes to
// `error` if the caller passed one.
bool AddMenuResource(ResourceTable& table, UINT id, std::string_view script, std::string* error) {
    try {
        MenuParser(script).Parse();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    table.AddData(ResourceType::Menu, id, std::vector<BYTE>(script.begin(), script.end()));
    return true;
}

}  // namespace platform::ui

CMenu::CMenu() = default;

// Wrappers made by FromHandle have m_owns false, so destroying them leaves the node to its real
// owner.
CMenu::~CMenu() {
    if (m_owns) DestroyMenu();
}

// Returns the CMenu already tied to the node, or makes a wrapper that the node itself keeps.
// Repeated calls thus give the same pointer, and the caller must not delete it.
CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) return nullptr;
    if (menu->owner) return menu->owner;
    auto wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = menu;
    wrapper->m_owns = false;
    menu->owner = wrapper.get();
    menu->wrappers.push_back(std::move(wrapper));
    return menu->owner;
}

// Takes ownership of the node. Refused when this object already holds a menu, which would
// otherwise leak.
BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu) return FALSE;
    m_hMenu = menu;
    menu->owner = this;
    m_owns = true;
    return TRUE;
}

// Gives the node up without deleting it; the caller is then responsible for it. The back link is
// cleared only if it still points here.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h && h->owner == this) h->owner = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu) return FALSE;
    return Attach(new Menu);
}

// Returns FALSE if a menu is already held, the id is not found or the script does not parse.
BOOL CMenu::LoadMenu(UINT id) {
    if (m_hMenu) return FALSE;
    const std::vector<BYTE>* bytes = platform::ResourceChain::Instance().FindData(platform::ResourceType::Menu, id);
    if (!bytes) return FALSE;
    try {
        return Attach(MenuParser(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                          .Parse()
                          .release());
    } catch (const std::exception&) {
        return FALSE;
    }
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detaching first leaves this object empty before the node goes, so a later DestroyMenu or the
    // destructor finds nothing to delete.
    HMENU h = Detach();
    delete h;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
    // The largest UINT used as a position is cut down to the item count by InsertMenu, which puts
    // the item at the end.
    return InsertMenu(static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

// For MF_POPUP, `id` carries the HMENU of the submenu instead of a command, and on success this
// menu owns it.
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
    if (!m_hMenu) return FALSE;
    Menu::Item item;
    item.flags = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
    item.text = text ? CString(text) : CString();
    if (flags & MF_POPUP) {
        // The popup handed over becomes part of this menu.
        HMENU sub = reinterpret_cast<HMENU>(id);
        // The CMenu that held the popup must let go first, or its destructor would delete a node
        // this menu now owns.
        if (CMenu* o = sub ? sub->owner : nullptr) o->Detach();
        item.popup.reset(sub);
    } else {
        item.id = static_cast<UINT>(id);
    }
    auto& items = m_hMenu->items;
    std::size_t at = items.size();
    if (flags & MF_BYPOSITION) {
        // Positions past the end append: with 3 items, position 7 becomes 3.
        at = std::min<std::size_t>(position, items.size());
    } else {
        // By command, the new item goes before the item with that id. Only this level is searched,
        // and without a match it is appended.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].id == position) at = i;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

// Works on this level only, and by command it passes over popups. Erasing an item also destroys
// the popup it holds, along with that popup's wrappers.
BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    if (!m_hMenu) return FALSE;
    auto& items = m_hMenu->items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (((flags & MF_BYPOSITION) && i == position) ||
            (!(flags & MF_BYPOSITION) && items[i].id == position && !items[i].popup)) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    return FALSE;
}

// Null for a position out of range and for an item that is not a popup, since FromHandle passes a
// null handle through as null.
CMenu* CMenu::GetSubMenu(int position) const {
    if (!m_hMenu || position < 0 || static_cast<std::size_t>(position) >= m_hMenu->items.size()) return nullptr;
    return FromHandle(m_hMenu->items[static_cast<std::size_t>(position)].popup.get());
}

int CMenu::GetMenuItemCount() const {
    return m_hMenu ? static_cast<int>(m_hMenu->items.size()) : -1;
}

// A popup gives the largest UINT, as it has no command id; a position out of range gives 0.
UINT CMenu::GetMenuItemID(int position) const {
    if (!m_hMenu || position < 0 || static_cast<std::size_t>(position) >= m_hMenu->items.size()) return 0;
    const Menu::Item& i = m_hMenu->items[static_cast<std::size_t>(position)];
    return i.popup ? static_cast<UINT>(-1) : i.id;
}

// Returns the length of the text; when the item is not found, `text` is emptied and the result is
// 0.
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    const Menu::Item* i = Find(m_hMenu, item, flags);
    text = i ? i->text : CString();
    return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    const Menu::Item* i = Find(m_hMenu, item, flags);
    return i ? i->flags : static_cast<UINT>(-1);
}

// `check` combines the new state with the way to find the item, so MF_BYPOSITION and MF_CHECKED
// can come together. Returns the earlier check bit, or the largest UINT when there is no such
// item.
UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    Menu::Item* i = Find(m_hMenu, item, check);
    if (!i) return static_cast<UINT>(-1);
    const UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    Menu::Item* i = Find(m_hMenu, item, enable);
    if (!i) return static_cast<UINT>(-1);
    const UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so a call with neither of them enables the item.
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL CMenu::SetMenuItemBitmaps(UINT item, UINT flags, const CBitmap* unchecked, const CBitmap* checked) {
    Menu::Item* i = Find(m_hMenu, item, flags);
    if (!i) return FALSE;
    // The image is copied into the item, so the bitmap need not outlive the call. A null bitmap,
    // or one without an image, clears the mark.
    i->uncheckedMark = unchecked && unchecked->GetImage() ? *unchecked->GetImage() : QImage();
    i->checkedMark = checked && checked->GetImage() ? *checked->GetImage() : QImage();
    return TRUE;
}

// Shows the menu and waits for a choice. With TPM_RETURNCMD the result is the chosen id, or 0 if
// the menu was dismissed; otherwise the choice is posted to `owner` as WM_COMMAND and the result
// is TRUE even when nothing was chosen.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
    if (!m_hMenu) return FALSE;
    UINT chosen = 0;
    // An installed hook replaces the display: it gets the flattened items and the position and
    // answers with an id, and no answer counts as 0.
    if (auto& hook = platform::ui::detail::Hooks().popupMenu; hook) {
        platform::ui::detail::PopupMenuRequest request{{}, x, y};
        Collect(*m_hMenu, request.items);
        chosen = hook(request).value_or(0);
    } else {
        platform::ui::EnsureApplication();
        QMenu q(owner ? owner->GetQWidget() : nullptr);
        Fill(q, *m_hMenu);
        platform::ui::detail::LoopFrame frame;
        if (QAction* a = q.exec(QPoint(x, y))) chosen = a->data().toUInt();
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && owner) owner->PostMessage(WM_COMMAND, chosen, 0);
    return TRUE;
}
