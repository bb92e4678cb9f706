/*
 * Keeps a process-wide table from personality name to installer. Registration objects add their
 * entry when built and remove it when destroyed; lookups and listings take the same mutex.
 */
#include "tools/devsim/modules/Personality.h"

#include <map>
#include <mutex>

namespace devsim {
namespace {

std::mutex& RegistryMutex() {
    // Built on first use, so a registration at namespace scope in another source file finds it
    // ready whatever the order of static initialisation.
    static std::mutex m;
    return m;
}

std::map<std::string, InstallPersonality, std::less<>>& Registry() {
    static std::map<std::string, InstallPersonality, std::less<>> personalities;
    return personalities;
}

}  // namespace

PersonalityRegistration::PersonalityRegistration(const char* name, InstallPersonality install) : m_name(name) {
    std::lock_guard lock(RegistryMutex());
    Registry()[name] = install;
}

PersonalityRegistration::~PersonalityRegistration() {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(m_name);
}

InstallPersonality FindPersonality(std::string_view name) {
    std::lock_guard lock(RegistryMutex());
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> PersonalityNames() {
    std::lock_guard lock(RegistryMutex());
    std::vector<std::string> names;
    for (const auto& [name, install] : Registry()) names.push_back(name);
    return names;
}

}  // namespace devsim
