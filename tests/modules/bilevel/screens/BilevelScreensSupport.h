#pragma once
// What the Bilevel dialogs' tests share: the module's templates in the chain and the tests in the
// module's resource scope, so that its own templates come before the kit's of the same numbers.

#include "platform/core/ResourceRegistration.h"
#include "platform/core/ResourceScope.h"
#include "platform/ui/DialogTemplate.h"

HERON_DECLARE_EMBEDDED_RESOURCES(bilevel)

namespace bilevel_test {

// The settings window's template is the module's alone: found, the module's table is there.
inline void RegisterBilevelResources() {
    const platform::ResourceScope scope("bilevel");
    if (platform::ui::FindDialogTemplate(9062)) return;
    static platform::ResourceTable table("BilevelDialogs");
    static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(bilevel), "bilevel");
}

}  // namespace bilevel_test
