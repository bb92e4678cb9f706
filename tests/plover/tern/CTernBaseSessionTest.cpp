// The Tern-platform session record: its data block, equality and reset.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "plover/tern/CTernBaseSession.h"

namespace {

// Checks that a session record owns its data block, compares by its recorded values and can be
// copied and reset. The block is copied when it is set and again when it is fetched, so neither
// caller shares memory with the record. The night date follows from the date and time, and a copy
// lives on unchanged when its source is reset.
TEST(CTernBaseSessionTest, DataBlockIsAPrivateCopy) {
    BYTE source[] = {1, 2, 3, 4};
    CTernBaseSession session;
    session.SetData(source, 4, ORIGIN_MEMORY_CARD);
    source[0] = 99;
    int length = 0;
    COMPLIANCE_ORIGIN origin = ORIGIN_NONE;
    std::unique_ptr<BYTE[]> copy = session.GetData(length, origin);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(origin, ORIGIN_MEMORY_CARD);
    EXPECT_EQ(copy[0], 1);
    copy[1] = 77;
    EXPECT_EQ(session.GetDataBlock()[1], 2) << "the caller's copy is its own";

    // Each of these inputs must empty the block set just before it, not leave the old bytes in
    // place, while the origin passed with it is still recorded.
    struct Case {
        const char* name;
        const BYTE* src;
        int length;
    } cases[] = {
        {"null source with a length", nullptr, 10}, {"zero length", source, 0}, {"negative length", source, -3}};
    for (const Case& c : cases) {
        CTernBaseSession s;
        s.SetData(source, 4, ORIGIN_DEVICE);
        s.SetData(c.src, c.length, ORIGIN_DEVICE);
        // Starts at -1 so that the 0 expected below can only come from the call.
        int n = -1;
        EXPECT_EQ(s.GetData(n), nullptr) << c.name;
        EXPECT_EQ(n, 0) << c.name;
        EXPECT_EQ(s.GetDataOrigin(), ORIGIN_DEVICE) << c.name;
    }
}

TEST(CTernBaseSessionTest, EqualityLeavesOutDataOriginAndNightDate) {
    // Builds identical sessions, so a comparison can differ only by what the test changes
    // afterwards.
    auto make = [] {
        CTernBaseSession s;
        s.SetState(SESSION_VALID);
        s.SetNumber(5);
        s.SetDateTime(CMyOleDateTime(2013, 6, 14, 22, 30, 0));
        s.SetGlobalDuration(CMyOleDateTimeSpan(0, 8, 0, 0));
        s.SetUsingDuration(CMyOleDateTimeSpan(0, 7, 0, 0));
        s.SetRampDuration(CMyOleDateTimeSpan(0, 0, 15, 0));
        return s;
    };
    const CTernBaseSession a = make();
    CTernBaseSession b = make();
    const BYTE bytes[] = {9, 9};
    b.SetData(bytes, 2, ORIGIN_MEMORY_CARD);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsContentEqual(b));

    using Change = std::function<void(CTernBaseSession&)>;
    // One change per compared field, some as small as a second or a minute. A field forgotten in
    // the comparison makes its entry fail, and the index in the message tells which.
    const Change changes[] = {
        [](CTernBaseSession& s) { s.SetState(SESSION_BAD_CHECKSUM); },
        [](CTernBaseSession& s) { s.SetNumber(6); },
        [](CTernBaseSession& s) { s.SetDateTime(CMyOleDateTime(2013, 6, 14, 22, 30, 1)); },
        [](CTernBaseSession& s) { s.SetGlobalDuration(CMyOleDateTimeSpan(0, 8, 1, 0)); },
        [](CTernBaseSession& s) { s.SetUsingDuration(CMyOleDateTimeSpan(0, 7, 1, 0)); },
        [](CTernBaseSession& s) { s.SetRampDuration(CMyOleDateTimeSpan(0, 0, 16, 0)); },
    };
    int i = 0;
    for (const Change& change : changes) {
        CTernBaseSession c = make();
        change(c);
        EXPECT_TRUE(a != c) << "change " << i++;
    }
}

TEST(CTernBaseSessionTest, CopyResetAndNightDate) {
    CTernBaseSession s;
    s.SetState(SESSION_VALID);
    s.SetDateTime(CMyOleDateTime(2013, 6, 15, 3, 0, 0));
    const BYTE bytes[] = {1, 2, 3};
    s.SetData(bytes, 3, ORIGIN_DEVICE);
    // A session starting at 03:00 on 15 June belongs to the night of the 14th, and the time of day
    // is dropped.
    EXPECT_TRUE(s.GetNCDate() == CMyOleDateTime(2013, 6, 14, 0, 0, 0));

    // The caller owns the new object, which comes back as the base type. The cast below only looks
    // at it and fails if the copy is of another class.
    std::unique_ptr<TimeStampedElement> copy(s.AllocCopy());
    const auto* session = dynamic_cast<const CTernBaseSession*>(copy.get());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetDataBlock(), s.GetDataBlock());
    EXPECT_TRUE(session->GetNCDate() == s.GetNCDate());

    s.ResetSession();
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_TRUE(s.GetDataBlock().empty());
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_NONE);
    // A reset puts the date back to the zero value, and the night date goes with it.
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetDateTime()), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetNCDate()), 0.0);
    EXPECT_EQ(session->GetDataBlock().size(), 3u) << "the copy is unchanged";
}

}  // namespace
