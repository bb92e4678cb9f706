// A Morvane session read from the ring, a byte a unit up to its minutes: the header taken from the
// units' value bytes between the two markers, the minutes as read; anything else zeros.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/device/SessionRing.h"

namespace {

using modkit::SessionRing;

// Units of a session of `fields` header fields: the markers and the header a byte a unit (in the
// second byte), then `minutes` as they are.
CByteArray Units(unsigned fields, const std::vector<BYTE>& minutes, BYTE start = 0xFE, BYTE end = 0x03) {
    std::vector<BYTE> values = {start, 0xA1};
    for (unsigned i = 0; i < 2 * fields; ++i) values.push_back(static_cast<BYTE>(0x10 + i));
    values.push_back(end);
    values.push_back(0x92);
    CByteArray bytes;
    for (BYTE v : values) {
        bytes.Add(0x77);  // the first byte of a unit carries nothing here
        bytes.Add(v);
    }
    for (BYTE b : minutes) bytes.Add(b);
    return bytes;
}

TEST(SessionRingValue, TheHeaderComesFromTheValueBytesBetweenTheMarkers) {
    struct Case {
        const char* name;
        CByteArray bytes;
        bool taken;
    } cases[] = {
        {"whole", Units(3, {1, 2, 3, 4}), true},
        {"no minutes", Units(3, {}), true},
        {"start marker broken", Units(3, {1, 2}, 0x00), false},
        {"end marker broken", Units(3, {1, 2}, 0xFE, 0x00), false},
        {"a header field short", Units(2, {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CByteArray out;
        EXPECT_EQ(SessionRing::ExtractValueSession(c.bytes, 3, out), c.taken);
        if (!c.taken) {
            ASSERT_EQ(out.GetSize(), 6);
            for (INT_PTR i = 0; i < out.GetSize(); ++i) EXPECT_EQ(out[i], 0);
            continue;
        }
        ASSERT_EQ(out.GetSize(), 6 + c.bytes.GetSize() - 2 * (6 + 4));
        for (INT_PTR i = 0; i < 6; ++i) EXPECT_EQ(out[i], 0x10 + i);
        for (INT_PTR i = 6; i < out.GetSize(); ++i) EXPECT_EQ(out[i], c.bytes[2 * (6 + 4) + i - 6]);
    }
}

}  // namespace
