#pragma once
// A download image of a simulated Tern device's memory, its 76-byte head filled from what the
// device's "@Y", "@T", "@w", "@y", "@x" and "@J" answers describe, as a download writes it.

#include <gtest/gtest.h>

#include "platform/core/Collections.h"
#include "tools/devsim/modules/tern/TernMemory.h"

namespace tern_test {

inline CByteArray SimulatorImage(const devsim::tern::WordMemory& m) {
    const devsim::tern::MemoryLayout& l = m.layout;
    CByteArray b;
    const auto le24 = [&b](unsigned v) {
        for (int i = 0; i < 3; ++i) b.Add(static_cast<BYTE>(v >> (8 * i)));
    };
    const auto be16 = [&b](unsigned v) {
        b.Add(static_cast<BYTE>(v >> 8));
        b.Add(static_cast<BYTE>(v));
    };
    const auto be24 = [&](unsigned v) {
        b.Add(static_cast<BYTE>(v >> 16));
        be16(v & 0xFFFF);
    };
    b.Add(1);
    le24(0);                                  // download start
    le24(l.words);                            // length
    le24(m.ringStart);                        // SRAM start
    le24(m.ringSize);                         // SRAM length
    le24(m.newestSession);                    // previous-session pointer: the newest complete session
    le24(m.writePosition);                    // current session
    b.Add(static_cast<BYTE>(l.headerWords));  // "@T"
    be16(0);                                  // "@w"
    be16(l.identitySize);
    be24(l.identity);
    be16(m.patientInfoSize);
    be24(m.patientInfoAddress);
    be16(m.CurrentSessionSize());
    be24(m.CurrentSessionAddress());
    be16(l.complianceSize);
    be24(l.compliance);
    be16(l.configBlockSize);
    be24(l.configBlock);
    be16(l.headerWords);  // "@y"
    be24(m.newestSession);
    be24(l.settingsStack);  // "@x"
    b.Add(static_cast<BYTE>(l.settingsEntries));
    b.Add(static_cast<BYTE>(l.settingsEntrySize));
    b.Add(static_cast<BYTE>(l.settingsNewest));
    char flow[19];
    std::snprintf(flow, sizeof flow, "%06X%06X%06X", l.flow, l.flowSize, 0u);  // "@J": the flow ring
    for (int i = 0; i < 18; ++i) b.Add(static_cast<BYTE>(flow[i]));
    EXPECT_EQ(b.GetSize(), 76);
    for (std::uint16_t w : m.memory) be16(w);
    return b;
}

}  // namespace tern_test
