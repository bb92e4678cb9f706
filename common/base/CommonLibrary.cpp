#include "common/base/CommonLibrary.h"

#include <atomic>

#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(common_base)

namespace {

// Function-local so that owners may register from their own load-time initialisation, which
// can run before or after the library's entry.
common::LibraryStatics& Statics() {
    static common::LibraryStatics statics;
    return statics;
}

std::atomic<WORD> g_graphicsLanguage{0};

// The library's entry: its constructor runs when the library is loaded, its destructor when the
// library is unloaded. Registering cannot fail here, so the load is never refused.
struct LibraryEntry {
    LibraryEntry() { Statics().Load(); }
    ~LibraryEntry() { Statics().Unload(); }
    LibraryEntry(const LibraryEntry&) = delete;
    LibraryEntry& operator=(const LibraryEntry&) = delete;

    // Joins the chain before the statics are built and leaves it after they are taken down.
    platform::ResourceRegistration resources{common::CommonResources(), HERON_EMBEDDED_RESOURCES(common_base)};
};

const LibraryEntry g_entry;

}  // namespace

const platform::ResourceModule* GetGraphicsHINSTANCE() {
    return &common::CommonResources();
}

void SetGraphicsNTRLanguage(WORD language) {
    g_graphicsLanguage.store(language, std::memory_order_relaxed);
}

WORD GetGraphicsNTRLanguage() {
    return g_graphicsLanguage.load(std::memory_order_relaxed);
}

namespace common {

platform::ResourceTable& CommonResources() {
    static platform::ResourceTable table("Common");
    return table;
}

void RegisterLibraryStatic(LibraryStatic which, void (*construct)(), void (*destroy)()) {
    Statics().Register(which, construct, destroy);
}

bool IsLibraryLoaded() {
    return Statics().IsLoaded();
}

void LibraryStatics::Register(LibraryStatic which, void (*construct)(), void (*destroy)()) {
    const auto index = static_cast<std::size_t>(which);
    if (index >= kCount || m_slots[index].registered) return;
    m_slots[index] = Slot{construct, destroy, true, false};
    if (m_loaded) BuildPending();
}

void LibraryStatics::Load() {
    m_loaded = true;
    BuildPending();
}

void LibraryStatics::Unload() {
    while (m_builtCount > 0) {
        Slot& slot = m_slots[m_buildOrder[--m_builtCount]];
        slot.built = false;
        if (slot.destroy) slot.destroy();
    }
    m_loaded = false;
}

void LibraryStatics::BuildPending() {
    for (std::size_t i = 0; i < kCount; ++i) {
        Slot& slot = m_slots[i];
        if (!slot.registered || slot.built) continue;
        slot.built = true;
        m_buildOrder[m_builtCount++] = i;
        if (slot.construct) slot.construct();
    }
}

}  // namespace common
