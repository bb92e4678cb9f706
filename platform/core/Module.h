#pragma once
// Shared libraries loaded at run time (the device and language modules) and their C entries
// found by name.

#include <string>

#include "platform/core/WinTypes.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
// Cast to the entry's own type before the call; this type converts to any function pointer
// without a warning.
using FARPROC = void (*)();

// Loads the library at `path` (its symbols kept local to it, resolved at once), or raises its
// reference count when it is loaded already. Only an absolute path is accepted, so that no
// search path can bring in another library of the same name. nullptr on failure, with the
// reason in LastModuleError().
HMODULE LoadLibrary(LPCTSTR path);
// The entry named `name` (C linkage), or nullptr with the reason in LastModuleError().
FARPROC GetProcAddress(HMODULE module, const char* name);
// Lowers the reference count; the library is unloaded at zero.
BOOL FreeLibrary(HMODULE module);

namespace platform {
// Why the last failed call of this thread to the three above failed, as the loader put it.
std::string LastModuleError();
}  // namespace platform
