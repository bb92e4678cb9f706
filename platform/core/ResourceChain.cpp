/*
 * Looks up strings and binary resources by id through an ordered list of modules, where the first
 * module that has the item supplies it. The order is worked out afresh for each lookup from the
 * current module, the program, the registered libraries and the active resource scope. One mutex
 * guards this state: changes take it exclusively, lookups share it. Modules are held by plain
 * pointer, so one must be unregistered before it is destroyed. The Find functions return pointers
 * into a module's own tables, while the Load functions return copies.
 */
#include "platform/core/ResourceChain.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/core/ResourceScope.h"

namespace platform {

ResourceModule::ResourceModule() {
    // Atomic, so modules constructed on different threads still get distinct serials, starting at
    // 1.
    static std::atomic<std::uint64_t> next{1};
    m_serial = next++;
}

const std::u16string* ResourceTable::FindString(UINT id) const {
    const auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

const std::vector<BYTE>* ResourceTable::FindData(ResourceType type, UINT id) const {
    const auto it = m_data.find({type, id});
    return it == m_data.end() ? nullptr : &it->second;
}

ResourceChain& ResourceChain::Instance() {
    static ResourceChain chain;
    return chain;
}

void ResourceChain::SetProgram(const ResourceModule* program) {
    std::unique_lock lock(m_mutex);
    m_program = program;
}

const ResourceModule* ResourceChain::Program() const {
    std::shared_lock lock(m_mutex);
    return m_program;
}

void ResourceChain::SetCurrent(const ResourceModule* module) {
    std::unique_lock lock(m_mutex);
    m_current = module;
}

const ResourceModule* ResourceChain::Current() const {
    std::shared_lock lock(m_mutex);
    return m_current;
}

void ResourceChain::Register(const ResourceModule* library, const char* owner) {
    std::unique_lock lock(m_mutex);
    if (!library) return;
    // Registering a module again changes nothing: it keeps its first position and its first owner.
    const bool known = std::any_of(m_libraries.begin(), m_libraries.end(),
                                   [library](const Library& l) { return l.module == library; });
    if (!known) m_libraries.push_back({library, ModuleScopeName(owner)});
}

void ResourceChain::Unregister(const ResourceModule* library) {
    std::unique_lock lock(m_mutex);
    std::erase_if(m_libraries, [library](const Library& l) { return l.module == library; });
    // The current and program pointers are cleared too, or the next lookup would still walk into
    // the removed module.
    if (m_current == library) m_current = nullptr;
    if (m_program == library) m_program = nullptr;
}

// The caller must already hold m_mutex, which is not taken here. Example: current T, program P,
// and libraries A (no owner), B (owner b) and C (owner c) registered in that order give T, A, C,
// B, P outside every scope, and T, B, A, P inside scope b.
std::vector<const ResourceModule*> ResourceChain::OrderLocked() const {
    std::vector<const ResourceModule*> order;
    order.reserve(m_libraries.size() + 2);
    const auto add = [&order](const ResourceModule* m) {
        // A module keeps its earliest place, so with no current module the program stays first and
        // the last add has no effect.
        if (m && std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
    };
    add(m_current ? m_current : m_program);
    // Names are interned, so the scope's pointer is the owner's.
    if (const char* scope = CurrentResourceScope())
        for (const Library& lib : m_libraries)
            if (lib.owner == scope) add(lib.module);
    for (const Library& lib : m_libraries)
        if (!lib.owner) add(lib.module);
    // The program's own code calls into the modules' objects directly (their views, their data):
    // outside every scope the modules' tables follow the libraries', the latest loaded first.
    if (!CurrentResourceScope())
        for (auto it = m_libraries.rbegin(); it != m_libraries.rend(); ++it)
            if (it->owner) add(it->module);
    // A translation that lacks a text or template still shows the program's own.
    add(m_program);
    return order;
}

std::vector<const ResourceModule*> ResourceChain::Modules() const {
    std::shared_lock lock(m_mutex);
    return OrderLocked();
}

const std::u16string* ResourceChain::FindString(UINT id, const ResourceModule** holder) const {
    std::shared_lock lock(m_mutex);
    for (const auto* module : OrderLocked()) {
        const auto* text = module->FindString(id);
        // An empty text counts as missing and the search goes on; holder is written only on a hit.
        if (text && !text->empty()) {
            if (holder) *holder = module;
            return text;
        }
    }
    return nullptr;
}

const std::u16string* ResourceChain::FindOwnString(UINT id) const {
    std::shared_lock lock(m_mutex);
    for (const auto* module : OrderLocked()) {
        // Passes over the current module unless it is the program itself, so a translation's text
        // does not hide the program's.
        if (module == m_current && m_current != m_program) continue;
        const auto* text = module->FindString(id);
        if (text && !text->empty()) return text;
    }
    return nullptr;
}

const std::vector<BYTE>* ResourceChain::FindData(ResourceType type, UINT id, const ResourceModule** holder) const {
    std::shared_lock lock(m_mutex);
    for (const auto* module : OrderLocked()) {
        // Unlike a string, a data block that is present but empty ends the search.
        if (const auto* data = module->FindData(type, id)) {
            if (holder) *holder = module;
            return data;
        }
    }
    return nullptr;
}

const ResourceModule* ResourceChain::FindHolder(ResourceType type, UINT id) const {
    // Stays null on a miss, because neither search touches it then.
    const ResourceModule* holder = nullptr;
    if (type == ResourceType::String) {
        FindString(id, &holder);
    } else {
        FindData(type, id, &holder);
    }
    return holder;
}

std::optional<std::u16string> ResourceChain::LoadString(UINT id) const {
    std::shared_lock lock(m_mutex);
    for (const auto* module : OrderLocked()) {
        const auto* text = module->FindString(id);
        // The copy is made under the shared lock, so Unregister cannot finish in the middle of it
        // and the result outlives the module.
        if (text && !text->empty()) return *text;
    }
    return std::nullopt;
}

std::optional<std::vector<BYTE>> ResourceChain::LoadData(ResourceType type, UINT id) const {
    std::shared_lock lock(m_mutex);
    for (const auto* module : OrderLocked()) {
        if (const auto* data = module->FindData(type, id)) return *data;
    }
    return std::nullopt;
}

bool LoadStringFromChain(UINT id, std::u16string& out) {
    auto text = ResourceChain::Instance().LoadString(id);
    // On a miss `out` keeps its former content.
    if (!text) return false;
    out = std::move(*text);
    return true;
}

std::u16string LoadStringOrEmpty(UINT id) {
    return ResourceChain::Instance().LoadString(id).value_or(std::u16string());
}

}  // namespace platform
