#pragma once
// Where the Morvane devices (Osprey's Birch and Cedar, Bilevel's Maple and MapleST) keep their
// memory, as the simulator lays it out in the word memory of tools/devsim/modules/tern: it
// counts from 0x100000, where a download starts, with the identity block and its stacks, the
// global counters and configuration data, the header of the session in progress, the settings
// stack, the programmed sets and the session ring up to the memory's last unit. A personality's
// layout takes these and adds its sizes, its patient block and its session header.

#include "tools/devsim/modules/tern/TernMemory.h"

namespace devsim::morvane {

// Unit addresses.
struct Layout {
    static constexpr unsigned kBase = 0x100000;
    static constexpr unsigned kIdentity = kBase + 0x0100;
    static constexpr unsigned kIdentitySize = 0x0100;
    static constexpr unsigned kInfoStack = 35;  // units into the identity block
    static constexpr unsigned kErrorStack = 68;
    static constexpr unsigned kHHErrorStack = 122;
    static constexpr unsigned kInventory = 20;
    static constexpr unsigned kCompliance = kBase + 0x0300;
    static constexpr unsigned kComplianceSize = 3;
    static constexpr unsigned kConfigBlock = kBase + 0x0310;
    static constexpr unsigned kConfigBlockSize = 15;
    static constexpr unsigned kCurrentSession = kBase + 0x0340;
    static constexpr unsigned kSramFields = 3;  // "@Y" after the size
    static constexpr unsigned kSettingsStack = kBase + 0x0400;
    static constexpr unsigned kSettingsEntries = 10;
    static constexpr unsigned kProgrammedSets = kBase + 0x0600;
    static constexpr unsigned kSetCount = 8;
    static constexpr unsigned kRing = kBase + 0x1000;
};

// The layout `L` of a model whose memory holds `words` units from its base; the ring ends one unit
// before the memory does.
template <class L>
constexpr tern::MemoryLayout MemoryLayoutOf(unsigned words) {
    return tern::LayoutOf<L>(words, L::kBase + words - 1 - L::kRing);
}

}  // namespace devsim::morvane
