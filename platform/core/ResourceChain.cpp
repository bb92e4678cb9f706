#include "platform/core/ResourceChain.h"

#include <algorithm>

namespace platform {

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

void ResourceChain::Register(const ResourceModule* library) {
    if (library && std::find(m_libraries.begin(), m_libraries.end(), library) == m_libraries.end())
        m_libraries.push_back(library);
}

void ResourceChain::Unregister(const ResourceModule* library) {
    std::erase(m_libraries, library);
    if (m_current == library) m_current = nullptr;
}

std::vector<const ResourceModule*> ResourceChain::Order() const {
    std::vector<const ResourceModule*> order;
    if (m_current) order.push_back(m_current);
    for (const auto* lib : m_libraries)
        if (lib != m_current) order.push_back(lib);
    return order;
}

const std::u16string* ResourceChain::FindString(UINT id, const ResourceModule** holder) const {
    for (const auto* module : Order()) {
        const auto* text = module->FindString(id);
        if (text && !text->empty()) {
            if (holder) *holder = module;
            return text;
        }
    }
    return nullptr;
}

const std::vector<BYTE>* ResourceChain::FindData(ResourceType type, UINT id, const ResourceModule** holder) const {
    for (const auto* module : Order()) {
        if (const auto* data = module->FindData(type, id)) {
            if (holder) *holder = module;
            return data;
        }
    }
    return nullptr;
}

bool LoadStringFromChain(UINT id, std::u16string& out) {
    const auto* text = ResourceChain::Instance().FindString(id);
    if (!text) return false;
    out = *text;
    return true;
}

}  // namespace platform
