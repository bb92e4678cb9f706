#pragma once
// The chain of resource modules through which numbered texts, dialog templates, bitmaps, icons,
// cursors, menus and accelerators are found: the current resource module (the program or the
// language module in use) first, then the tables of the device module whose scope the calling
// thread is in (platform/core/ResourceScope.h), then every registered library in registration
// order, then the program's own module when it is not the current one. Within a device module's
// scope no other module's tables are searched; outside every scope (the program's own code) the
// modules' tables come after the libraries', the latest loaded first.
//
// Threads: workers may look texts up while the user-interface thread switches the current module
// on a language change; the chain's state is behind a shared mutex. Pointers handed out point
// into the module that holds the resource and stay valid as long as that module lives: the
// program's and the libraries' tables live for the whole run, and language packs once loaded are
// kept until the end of the run (LanguageModules), so a switch never frees what a reader holds.
// LoadStringFromChain and LoadData copy under the lock for callers that want no such reliance.

#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

enum class ResourceType { String, Bitmap, Icon, Cursor, Menu, Accelerator, Dialog };

// One module's resources. Ids collide across modules with different contents, so each module
// keeps its own table.
class ResourceModule {
public:
    ResourceModule();
    virtual ~ResourceModule() = default;
    virtual const char* Name() const = 0;
    // Unique for the run: a module made later at a freed one's address has another, so that
    // what was cached from the freed one is never taken for its.
    std::uint64_t Serial() const { return m_serial; }
    // Nullptr when this module holds no such resource.
    virtual const std::u16string* FindString(UINT id) const = 0;
    virtual const std::vector<BYTE>* FindData(ResourceType type, UINT id) const = 0;

private:
    std::uint64_t m_serial;
};

// A module whose resources are filled in by code or read from a file. It is filled before it
// joins the chain and only read afterwards.
class ResourceTable : public ResourceModule {
public:
    explicit ResourceTable(std::string name) : m_name(std::move(name)) {}
    const char* Name() const override { return m_name.c_str(); }
    const std::u16string* FindString(UINT id) const override;
    const std::vector<BYTE>* FindData(ResourceType type, UINT id) const override;
    void AddString(UINT id, std::u16string text) { m_strings[id] = std::move(text); }
    void AddData(ResourceType type, UINT id, std::vector<BYTE> bytes) { m_data[{type, id}] = std::move(bytes); }

    const std::map<UINT, std::u16string>& Strings() const { return m_strings; }
    const std::map<std::pair<ResourceType, UINT>, std::vector<BYTE>>& Data() const { return m_data; }

private:
    std::string m_name;
    std::map<UINT, std::u16string> m_strings;
    std::map<std::pair<ResourceType, UINT>, std::vector<BYTE>> m_data;
};

// The process-wide chain (Instance); tests make their own. Modules are not owned: each stays
// alive while it is in the chain and while pointers into it are in use.
class ResourceChain {
public:
    static ResourceChain& Instance();

    // The program's own resources. Lookups fall back to them when the current module lacks a
    // resource, and they stand in for the current module when none is set (a language module
    // that could not be loaded leaves none).
    void SetProgram(const ResourceModule* program);
    const ResourceModule* Program() const;

    void SetCurrent(const ResourceModule* module);
    const ResourceModule* Current() const;
    // `owner` names the device module the table belongs to (nullptr: a library of the program,
    // seen everywhere). A second registration of a table keeps the first.
    void Register(const ResourceModule* library, const char* owner = nullptr);
    void Unregister(const ResourceModule* library);

    // The first module, in chain order, that holds a non-empty text / the resource; nullptr
    // when none does. `holder` receives the module that answered.
    const std::u16string* FindString(UINT id, const ResourceModule** holder = nullptr) const;
    const std::vector<BYTE>* FindData(ResourceType type, UINT id, const ResourceModule** holder = nullptr) const;
    // The text as the libraries and the program hold it, passing over the current module (a
    // language pack's translation).
    const std::u16string* FindOwnString(UINT id) const;
    // The module that holds the resource ("the module that holds bitmap 6101"); nullptr if none.
    const ResourceModule* FindHolder(ResourceType type, UINT id) const;

    // The modules in the order lookups try them.
    std::vector<const ResourceModule*> Modules() const;

    // Copies taken under the lock.
    std::optional<std::u16string> LoadString(UINT id) const;
    std::optional<std::vector<BYTE>> LoadData(ResourceType type, UINT id) const;

private:
    std::vector<const ResourceModule*> OrderLocked() const;

    mutable std::shared_mutex m_mutex;
    const ResourceModule* m_program = nullptr;
    const ResourceModule* m_current = nullptr;
    struct Library {
        const ResourceModule* module;
        const char* owner;  // ModuleScopeName, or nullptr
    };
    std::vector<Library> m_libraries;
};

// The text for `id` through the process chain; false, with `out` untouched, when no module holds
// it. This is the rule of the string class's load and of captions that stay as they were.
bool LoadStringFromChain(UINT id, std::u16string& out);

// The text for `id`, or "" when no module holds it: the caller then shows nothing.
std::u16string LoadStringOrEmpty(UINT id);

}  // namespace platform
