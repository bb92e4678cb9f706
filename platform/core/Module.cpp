/*
 * Wraps dlopen, dlsym and dlclose and keeps the text of the last failure for each thread. A
 * successful call leaves the earlier text in place, so LastModuleError means something only after
 * a call has failed.
 */
#include "platform/core/Module.h"

#include <dlfcn.h>

#include "platform/core/CString.h"

namespace {

thread_local std::string t_lastError;

void NoteFailure(const char* fallback) {
    // dlerror hands out its message once and clears it; the copy outlives the next loader call.
    const char* reason = dlerror();
    t_lastError = reason ? reason : fallback;
}

}  // namespace

HMODULE LoadLibrary(LPCTSTR path) {
    const std::string file = CString(path ? path : u"").ToUtf8();
    if (file.empty() || file.front() != '/') {
        t_lastError = "not an absolute library path: \"" + file + "\"";
        return nullptr;
    }
    // Clears an older message, which NoteFailure would otherwise report as this call's.
    dlerror();
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) NoteFailure("the library could not be loaded");
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) {
        t_lastError = "no library or no entry name";
        return nullptr;
    }
    dlerror();
    void* entry = dlsym(reinterpret_cast<void*>(module), name);
    // A symbol whose address is null counts as missing.
    if (!entry) {
        NoteFailure("entry not found");
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(entry);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) {
        t_lastError = "no library";
        return FALSE;
    }
    dlerror();
    if (dlclose(reinterpret_cast<void*>(module)) != 0) {
        NoteFailure("the library could not be freed");
        return FALSE;
    }
    return TRUE;
}

namespace platform {
std::string LastModuleError() {
    return t_lastError;
}
}  // namespace platform
