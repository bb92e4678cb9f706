// Arbitrary text as a menu resource, as a language pack brings it: refused with a reason, or
// loaded through the resource chain into a menu whose every item and submenu can be walked.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/ResourceChain.h"
#include "platform/ui/Application.h"
#include "platform/ui/CMenu.h"

namespace {

constexpr UINT kMenuId = 64001;

platform::ResourceTable& Table() {
    static platform::ResourceTable table("fuzz");
    return table;
}

void Walk(CMenu& menu, int depth) {
    const int n = menu.GetMenuItemCount();
    for (int i = 0; i < n; ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        (void)menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        (void)menu.GetMenuItemID(i);
        if (CMenu* sub = menu.GetSubMenu(i); sub && depth < 1000) Walk(*sub, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureApplication();
    platform::ResourceChain::Instance().Register(&Table(), "fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!platform::ui::AddMenuResource(Table(), kMenuId, script, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    CMenu menu;
    if (!menu.LoadMenu(kMenuId)) std::abort();
    Walk(menu, 0);
    return 0;
}
