// Arbitrary text as a resource script (the form the libraries' texts, dialogs and menus are kept
// and packs are built in): it parses whole or is refused with a reason, and adds nothing then.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/ResourceScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    platform::ResourceTable table("fuzz");
    std::string error;
    if (!platform::AddResourceScript(table, script, &error)) {
        if (error.empty() || !table.Strings().empty() || !table.Data().empty()) std::abort();
    }
    return 0;
}
