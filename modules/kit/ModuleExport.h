#pragma once
// The one mark of what a device module exports. Modules are compiled with hidden visibility
// (heron_module() in cmake/Heron.cmake); an entry Heron looks up by name is declared
//
//     HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out);
//
// and so has C linkage (found by its plain name) and default visibility. Nothing else leaves the
// plug-in, so two modules may define classes and functions of the same name.

#define HERON_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
