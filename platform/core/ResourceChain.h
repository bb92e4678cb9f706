#pragma once
// The chain of resource modules through which numbered texts, dialog templates, bitmaps, icons,
// cursors, menus and accelerators are found: the current resource module (the program or the
// language module in use) first, then every registered library in registration order.

#include <map>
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
    virtual ~ResourceModule() = default;
    virtual const char* Name() const = 0;
    // Nullptr when this module holds no such resource.
    virtual const std::u16string* FindString(UINT id) const = 0;
    virtual const std::vector<BYTE>* FindData(ResourceType type, UINT id) const = 0;
};

// A module whose resources are filled in by code (the program's and each library's tables).
class ResourceTable : public ResourceModule {
public:
    explicit ResourceTable(std::string name) : m_name(std::move(name)) {}
    const char* Name() const override { return m_name.c_str(); }
    const std::u16string* FindString(UINT id) const override;
    const std::vector<BYTE>* FindData(ResourceType type, UINT id) const override;
    void AddString(UINT id, std::u16string text) { m_strings[id] = std::move(text); }
    void AddData(ResourceType type, UINT id, std::vector<BYTE> bytes) { m_data[{type, id}] = std::move(bytes); }

private:
    std::string m_name;
    std::map<UINT, std::u16string> m_strings;
    std::map<std::pair<ResourceType, UINT>, std::vector<BYTE>> m_data;
};

// The process-wide chain. Modules are not owned: each stays alive while registered.
class ResourceChain {
public:
    static ResourceChain& Instance();

    void SetCurrent(const ResourceModule* module) { m_current = module; }
    const ResourceModule* Current() const { return m_current; }
    void Register(const ResourceModule* library);
    void Unregister(const ResourceModule* library);

    // The first module, in chain order, that holds a non-empty text / the resource; nullptr
    // when none does. `holder` receives the module that answered.
    const std::u16string* FindString(UINT id, const ResourceModule** holder = nullptr) const;
    const std::vector<BYTE>* FindData(ResourceType type, UINT id, const ResourceModule** holder = nullptr) const;

private:
    std::vector<const ResourceModule*> Order() const;
    const ResourceModule* m_current = nullptr;
    std::vector<const ResourceModule*> m_libraries;
};

// The text for `id` through the chain; false, with `out` untouched, when no module holds it.
bool LoadStringFromChain(UINT id, std::u16string& out);

}  // namespace platform
