/*
 * Repeats show, run and test until the menu is cancelled, the option's result or the host's
 * disconnection test ends it, or a link failure is reported.
 */
#include "modules/kit/service/MenuLoop.h"

#include "platform/core/Sync.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit::service {

void MenuLoop::Run(const MenuHost& host, const Show& show, const std::vector<MenuOption>& options, DWORD rest) {
    // Declared outside the loop so that show gets the previous choice back when the menu returns.
    int choice = -1;
    while (show(choice)) {
        if (rest > 0) Sleep(rest);
        bool again = true;
        try {
            for (const MenuOption& option : options)
                if (option.index == choice) {
                    again = option.run();
                    break;
                }
        } catch (ProtocolException* e) {
            // The screen is disconnected by then: the menu ends with it.
            host.reportFailure(e);
            return;
        }
        if (!again || (host.isDisconnected && host.isDisconnected())) return;
    }
}

}  // namespace modkit::service
