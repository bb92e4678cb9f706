/*
 * Fills a resource table from embedded scripts and keeps it in the chain for the lifetime of one
 * registration object. The constructor parses every script before it registers the table, so the
 * table joins the chain already filled. Scripts that fail are skipped and noted in one
 * mutex-guarded list.
 */
#include "platform/core/ResourceRegistration.h"

#include <mutex>

#include "platform/core/ResourceScope.h"

namespace platform {
namespace {

std::mutex& FailuresMutex() {
    static std::mutex m;
    return m;
}

// Built on first use, since registrations at namespace scope may run before other statics are
// ready.
std::vector<std::string>& Failures() {
    static std::vector<std::string> failures;
    return failures;
}

}  // namespace

void AddEmbeddedResources(ResourceTable& table, std::span<const EmbeddedResourceFile> files) {
    for (const EmbeddedResourceFile& file : files) {
        std::string error;
        if (AddResourceScript(table, file.text, &error)) continue;
        std::lock_guard lock(FailuresMutex());
        Failures().push_back(std::string(table.Name()) + ": " + std::string(file.name) + ": " + error);
    }
}

std::vector<std::string> EmbeddedResourceFailures() {
    std::lock_guard lock(FailuresMutex());
    return Failures();
}

ResourceRegistration::ResourceRegistration(ResourceTable& table, std::span<const EmbeddedResourceFile> files,
                                           const char* owner, ResourceChain& chain)
    : m_table(table), m_owner(ModuleScopeName(owner)), m_chain(chain) {
    AddEmbeddedResources(m_table, files);
    m_chain.Register(&m_table, m_owner);
}

ResourceRegistration::~ResourceRegistration() {
    m_chain.Unregister(&m_table);
}

}  // namespace platform
