#include "platform/core/ResourceScope.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace platform {
namespace {

thread_local const char* t_scope = nullptr;

}  // namespace

const char* CurrentResourceScope() {
    return t_scope;
}

const char* ModuleScopeName(const char* name) {
    if (!name || !*name) return nullptr;
    static std::mutex m;
    // Never shrinks: windows and threads may hold a name after their module is gone.
    static std::set<std::string> names;
    std::lock_guard lock(m);
    return names.insert(name).first->c_str();
}

ResourceScope::ResourceScope(const char* name) : m_previous(t_scope) {
    t_scope = ModuleScopeName(name);
}

ResourceScope::~ResourceScope() {
    t_scope = m_previous;
}

}  // namespace platform
