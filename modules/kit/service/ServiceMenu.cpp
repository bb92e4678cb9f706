/*
 * Asks for the access word, then for confirmation, and starts the option loop only when both are
 * given.
 */
#include "modules/kit/service/ServiceMenu.h"

#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/DeviceQuestions.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CBDDSAV.h"

namespace modkit::service {

namespace {}  // namespace

void ServiceMenu::Run(const MenuHost& host, const AccessWord& word, const std::vector<MenuOption>& options) {
    if (!word.Ask(host.parent)) return;
    if (!DeviceQuestions::Confirm(CString())) return;
    // One dialog object serves each round, so its members outlive a single DoModal; the lambda
    // refers to it and is valid only until Run returns.
    CBDDSAV menu(host.parent);
    MenuLoop::Run(
        host,
        [&menu](int& choice) {
            if (menu.DoModal() != IDOK) return false;
            choice = menu.m_Option;
            return true;
        },
        options);
}

}  // namespace modkit::service
