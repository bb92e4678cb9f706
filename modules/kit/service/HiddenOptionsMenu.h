#pragma once
// The hidden technical options of a device screen (command 1117): locked behind the module's
// access word until it is typed once, then open for the screen's life; the options dialog
// (CDlgHiddenOptions) runs the module's options, each of which says whether the menu comes back.

#include <vector>

#include "modules/kit/service/MenuLoop.h"
#include "platform/core/CString.h"

namespace modkit::service {

class AccessWord;

class HiddenOptionsMenu {
public:
    static constexpr DWORD kRestAfterChoice = 50;  // ms between a choice and its option
    static constexpr const char16_t* kConfirmPreparation = u"Confirmez-vous la préparation avant expédition ?";

    // The options dialog's radio buttons, the same on every screen.
    enum Option : int {
        kPrepare = 0,
        kStacks = 1,
        kDownload = 2,
        kAdvanced = 3,
        kSampling = 4,
        kConsole = 5,
        kNoComplianceWait = 6,
        kMotor = 7,
        kLastSettings = 8,
        kRamCopy = 9,
    };

    // The word is asked at every call. The right word, in any case, shows a box of `unlockedText`
    // and unlocks `unlocked`; while it is locked nothing else happens. Once unlocked, whatever is
    // typed, and Cancel, lead to the menu, which ends on its Cancel or as MenuLoop says.
    static void Run(const MenuHost& host, const AccessWord& word, bool& unlocked, const CString& unlockedText,
                    const std::vector<MenuOption>& options);
};

}  // namespace modkit::service
