// The session ring's reads: the flow records of the session in progress, a stored session
// between two pointers, the walk to the next session, and a stored session taken out of its
// markers.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/tern/device/SessionRing.h"

namespace {

using modkit::tern::SessionRing;
using Reads = std::vector<SessionRing::Read>;

// R0 = 0x1000, RL = 0x2000: T = 0x3000.
const SessionRing ring(0x1000, 0x2000);

TEST(SessionRing, FlowRecordsOfTheSessionInProgress) {
    const SessionRing::Geometry bilevel{8, 44, 4, 50};
    const struct {
        const char* name;
        UINT pointer, records;
        Reads reads;
        SessionRing::Geometry geometry = {};
    } cases[] = {
        {"inside", 0x1100, 2, {{0x1100 + 38, 24}}},
        {"bilevel records", 0x1100, 2, {{0x1100 + 44, 16}}, bilevel},
        {"bilevel, split at the end", 0x3000 - 50, 1, {{0x3000 - 6, 6}, {0x1000, 2}}, bilevel},
        {"none", 0x1100, 0, {}},
        {"split at the end", 0x3000 - 40, 3, {{0x3000 - 2, 2}, {0x1000, 34}}},
        {"A at the end", 0x3000 - 38, 1, {{0x1000, 12}}},
        {"A beyond the end", 0x3000 - 10, 2, {{0x1000 + 28, 24}}},
        {"more than the ring holds", 0x1000, 0x1000, {{0x1000 + 38, 0x2000 - 38}, {0x1000, 38}}},
        {"pointer below the ring", 0x0800, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ring.FlowRecords(c.pointer, c.records, c.geometry), c.reads);
    }
    EXPECT_TRUE(SessionRing(0x1000, 0).FlowRecords(0x1000, 1).empty());
}

TEST(SessionRing, StoredSessionsAndTheWalkToTheNext) {
    const struct {
        const char* name;
        UINT begin, end;
        Reads reads;
    } sessions[] = {
        {"inside", 0x1200, 0x1300, {{0x1200, 0x100}}},
        {"wraps", 0x2F00, 0x1040, {{0x2F00, 0x100}, {0x1000, 0x40}}},
        {"ends at the ring's start", 0x2F00, 0x1000, {{0x2F00, 0x100}}},
        {"empty", 0x1200, 0x1200, {}},
        {"begin outside", 0x0100, 0x1200, {}},
        {"end outside", 0x1200, 0x3500, {}},
    };
    for (const auto& c : sessions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ring.StoredSession(c.begin, c.end), c.reads);
    }

    const struct {
        UINT at, header, records, next;
    } walks[] = {
        {0x1000, 38, 90, 0x1000 + 130},
        {0x2F80, 38, 90, 0x1000 + 2},    // passes T: wraps by RL
        {0x3000 - 130, 38, 90, 0x1000},  // ends exactly at T
    };
    for (const auto& w : walks) EXPECT_EQ(ring.NextSession(w.at, w.header, w.records), w.next) << w.at;
    EXPECT_EQ(ring.Span(0x2FF0, 0x20), (Reads{{0x2FF0, 0x10}, {0x1000, 0x10}}));
}

TEST(SessionRing, AStoredSessionComesOutOfItsMarkers) {
    // Marker, a header of 2 words, marker, 3 record words.
    const BYTE raw[] = {0xFE, 0xA1, 1, 2, 3, 4, 0x03, 0x92, 9, 8, 7, 6, 5, 4};
    CByteArray bytes;
    for (BYTE b : raw) bytes.Add(b);
    CByteArray out;
    ASSERT_TRUE(SessionRing::ExtractSession(bytes, 2, out));
    const BYTE expected[] = {1, 2, 3, 4, 9, 8, 7, 6, 5, 4};
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(sizeof expected));
    for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(out[static_cast<INT_PTR>(i)], expected[i]);

    // A first marker out of place, a second one missing, too few bytes: 2S zeros.
    for (int broken : {0, 6, -1}) {
        SCOPED_TRACE(broken);
        CByteArray b;
        b.Copy(bytes);
        if (broken >= 0)
            b[broken] = 0;
        else
            b.SetSize(7);
        EXPECT_FALSE(SessionRing::ExtractSession(b, 2, out));
        ASSERT_EQ(out.GetSize(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], 0);
    }
}

}  // namespace
