#pragma once
// A library's or a device module's resources while it is loaded: one object per library, defined
// at namespace scope in it, adds its embedded resource scripts to its table when it loads and
// joins the table to the resource chain; when it is unloaded the table leaves the chain.

#include <span>
#include <string>
#include <vector>

#include "platform/core/ResourceChain.h"
#include "platform/core/ResourceScript.h"

namespace platform {

// Adds each file to `table`. A script that does not parse is a fault of the build: it is left
// out, and noted in EmbeddedResourceFailures() for the tests, rather than refusing the load.
void AddEmbeddedResources(ResourceTable& table, std::span<const EmbeddedResourceFile> files);
// "<table>: <file>: <reason>" for every script that did not parse, in the order met.
std::vector<std::string> EmbeddedResourceFailures();

// `owner`: the device module whose table it is (found only in that module's scope); nullptr for a
// library of the program.
class ResourceRegistration {
public:
    ResourceRegistration(ResourceTable& table, std::span<const EmbeddedResourceFile> files, const char* owner = nullptr,
                         ResourceChain& chain = ResourceChain::Instance());
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

    const char* Owner() const { return m_owner; }

private:
    ResourceTable& m_table;
    const char* m_owner;
    ResourceChain& m_chain;
};

}  // namespace platform
