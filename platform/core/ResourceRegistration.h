#pragma once
// A library's resources while it is loaded: one object per library, defined at namespace scope in
// the library, adds the library's embedded resource scripts to its table when the library loads
// and joins the table to the resource chain; when the library is unloaded it leaves the chain.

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

class ResourceRegistration {
public:
    ResourceRegistration(ResourceTable& table, std::span<const EmbeddedResourceFile> files,
                         ResourceChain& chain = ResourceChain::Instance());
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    ResourceTable& m_table;
    ResourceChain& m_chain;
};

}  // namespace platform
