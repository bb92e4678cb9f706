#pragma once
// The one mark of what a device module exports, and the scope its entries run in. Modules are
// compiled with hidden visibility (heron_module() in cmake/Heron.cmake); an entry Heron looks up
// by name is written
//
//     HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
//         HERON_MODULE_SCOPE();
//         ...
//     }
//
// and so has C linkage (found by its plain name) and default visibility. Nothing else leaves the
// plug-in, so two modules may define classes and functions of the same name. HERON_MODULE_SCOPE
// puts the call into the module's resource scope (platform/core/ResourceScope.h): the module's
// texts, templates and run-time classes are found first until the entry returns, as the
// original's entries switch to the module's resource handle.

#include "platform/core/ResourceScope.h"

#define HERON_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

#define HERON_MODULE_SCOPE() const ::platform::ResourceScope heronModuleScope(HERON_MODULE_NAME)
