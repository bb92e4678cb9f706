#pragma once
// What the Gannet screens' tests share: the module's templates in the resource chain as the
// loaded module has them (its own registration, once the module's entries register it, is found
// first and this one is then not made).

#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"

HERON_DECLARE_EMBEDDED_RESOURCES(gannet)

namespace gannet_test {

inline void RegisterScreenResources() {
    if (platform::ui::FindDialogTemplate(10652)) return;  // the session detail, the module's own
    static platform::ResourceTable table("GannetScreens");
    static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(gannet), "gannet");
}

}  // namespace gannet_test
