#pragma once
// The after-sales service menu of a device screen (command 1116, also Alt+S): behind the
// module's access word and the warning that device settings are about to change, the service
// dialog (CBDDSAV) runs the module's options and comes back after each on the last choice.

#include <vector>

#include "modules/kit/service/MenuLoop.h"

namespace modkit::service {

class AccessWord;

class ServiceMenu {
public:
    static constexpr UINT kWarningKind = 2628;         // "Warning"
    static constexpr UINT kChangeSettingsText = 2127;  // "Warning. You are about to change device settings."
    static constexpr UINT kContinueText = 2128;        // "Do you want to continue ?"

    // A wrong word, Cancel at the word or at the warning end it without a message; the menu ends
    // on its Cancel or as MenuLoop says.
    static void Run(const MenuHost& host, const AccessWord& word, const std::vector<MenuOption>& options);
};

}  // namespace modkit::service
