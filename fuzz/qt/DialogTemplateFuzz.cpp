// Arbitrary text as a dialog template and as a script of templates, as a language pack brings
// them. A template that parses must write back to text that parses to the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto parsed = platform::ui::DialogTemplate::Parse(text, &error)) {
        const std::string written = parsed->ToText();
        const auto back = platform::ui::DialogTemplate::Parse(written, &error);
        if (!back || back->ToText() != written) std::abort();
        (void)parsed->ToBytes();
    } else if (error.empty()) {
        std::abort();
    }
    platform::ResourceTable table("fuzz");
    if (!platform::ui::AddDialogTemplates(table, text, &error) && !table.Data().empty()) std::abort();
    return 0;
}
