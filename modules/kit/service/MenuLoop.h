#pragma once
// The loop of a device screen's technician menus (the after-sales menu, the hidden options): the
// menu is shown, the chosen option runs, and the menu comes back or closes as the option says.
// The options are each module's table; the loop, its failure rule and its end are the same for
// every device screen.

#include <functional>
#include <vector>

#include "platform/core/WinTypes.h"

class CWnd;
class ProtocolException;

namespace modkit::service {

// What a device screen gives its menus.
struct MenuHost {
    CWnd* parent = nullptr;
    // Shows the text of a link failure and disconnects the screen; deletes the exception.
    std::function<void(ProtocolException*)> reportFailure;
    // True once the screen has disconnected: no menu is shown over it again.
    std::function<bool()> isDisconnected;
};

// One option, by the index of its radio button; `run` returns true when the menu is shown again
// after it.
struct MenuOption {
    int index;
    std::function<bool()> run;
};

class MenuLoop {
public:
    // Shows the menu and gives the chosen index; false on Cancel. One dialog object serves the
    // whole loop, so that each time the menu comes back the option chosen last is chosen.
    using Show = std::function<bool(int& choice)>;

    // Runs the chosen options until Cancel, an option that closes the menu, a disconnection, or a
    // link failure an option let out, which is told once through the host and ends the loop. An
    // index the table lacks runs nothing. `rest` milliseconds pass between a choice and its option.
    static void Run(const MenuHost& host, const Show& show, const std::vector<MenuOption>& options, DWORD rest = 0);
};

}  // namespace modkit::service
