#pragma once
// Resource scopes: which device module's texts, templates, pictures and run-time classes a thread
// sees besides those of the program and its libraries. The original switches its resource handle
// in each module entry and in each window procedure of a module's windows; here a module's entry
// opens a ResourceScope with the module's name (HERON_MODULE_SCOPE, modules/kit/ModuleExport.h),
// a window keeps the scope it was made in and its messages run in it, and a worker thread starts
// in the scope of the thread that began it. Outside every module's scope the modules' resources
// are not seen, so two modules loaded in one process never find each other's.

namespace platform {

// The name of the module whose scope this thread is in; nullptr outside every module's.
const char* CurrentResourceScope();

// The copy of a module name that stays valid for the whole run (also after the module is
// unloaded); scopes and owners are compared by it. nullptr for nullptr or "".
const char* ModuleScopeName(const char* name);

// Puts this thread into module `name`'s scope while alive (nullptr: outside every module's, as
// the program's own windows run), then back into the previous one.
class ResourceScope {
public:
    explicit ResourceScope(const char* name);
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    const char* m_previous;
};

}  // namespace platform
