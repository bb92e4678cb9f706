#include "plover/resources/PloverLibrary.h"

namespace {

// Its constructor runs when the library is loaded, its destructor when it is unloaded.
struct LibraryEntry {
    LibraryEntry() { platform::ResourceChain::Instance().Register(&plover::PloverResources()); }
    ~LibraryEntry() { platform::ResourceChain::Instance().Unregister(&plover::PloverResources()); }
    LibraryEntry(const LibraryEntry&) = delete;
    LibraryEntry& operator=(const LibraryEntry&) = delete;
};

const LibraryEntry g_entry;

}  // namespace

namespace plover {

platform::ResourceTable& PloverResources() {
    static platform::ResourceTable table("Plover");
    return table;
}

}  // namespace plover
