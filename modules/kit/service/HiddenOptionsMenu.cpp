/*
 * Asks for the access word, records a right answer in the caller's flag, and hands the options to
 * MenuLoop once that flag is set.
 */
#include "modules/kit/service/HiddenOptionsMenu.h"

#include "modules/kit/service/AccessWord.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CDlgHiddenOptions.h"

namespace modkit::service {

// `unlocked` belongs to the caller and is only ever set to true here, so a wrong word later does
// not lock the menu again.
void HiddenOptionsMenu::Run(const MenuHost& host, const AccessWord& word, bool& unlocked, const CString& unlockedText,
                            const std::vector<MenuOption>& options) {
    // The box answers the right word each time it is typed, also on a screen already unlocked.
    if (word.Ask(host.parent)) {
        if (host.parent)
            host.parent->MessageBox(unlockedText, nullptr, MB_OK);
        else
            AfxMessageBox(unlockedText, MB_OK);
        unlocked = true;
    }
    if (!unlocked) return;
    // One dialog object serves each round of the loop, and the lambda holds it by reference.
    CDlgHiddenOptions menu(host.parent);
    MenuLoop::Run(
        host,
        [&menu](int& choice) {
            if (menu.DoModal() != IDOK) return false;
            choice = menu.m_Option;
            return true;
        },
        options, kRestAfterChoice);
}

}  // namespace modkit::service
