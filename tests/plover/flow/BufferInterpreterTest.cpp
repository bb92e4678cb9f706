// The buffer view's number conversions and ring unrolling, and one flow session: its header, the
// samples it keeps and their time stamps.

#include <gtest/gtest.h>

#include "plover/flow/BufferInterpreter.h"
#include "plover/flow/CTernFlowSessionInterpreter.h"
#include "tests/plover/flow/FlowFixtures.h"

namespace {

using namespace flow_test;

// A byte carries two decimal digits, high nibble first. A nibble above 9 turns the whole result
// into 0, not just its own byte: 0x12 0x3F gives 0, not 12. A count of 0 and a run of 11 bytes
// give 0 as well, so a caller cannot tell a true zero (0x00) from input that was refused.
TEST(BufferInterpreterTest, BcdBytes) {
    struct Case {
        Bytes bytes;
        int count;
        unsigned int value;
    } cases[] = {
        {{0x59}, 1, 59}, {{0x07}, 1, 7}, {{0x5A}, 1, 0},          {{0xA0}, 1, 0},       {{0x99}, 1, 99},
        {{0x00}, 1, 0},  {{0x59}, 0, 0}, {{0x12, 0x34}, 2, 1234}, {{0x12, 0x3F}, 2, 0}, {Bytes(11, 0x11), 11, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BufferInterpreter::BCDtoBIN(c.bytes.data(), c.count), c.value)
            << std::hex << int(c.bytes[0]) << " count " << c.count;
}

TEST(BufferInterpreterTest, ByteCombinations) {
    const Bytes b{0x34, 0x12, 0x78, 0x56};
    // The index arguments name the bytes from lowest to highest, so the caller picks the byte
    // order. With 0 and 1, 0x34 is the low byte and 0x12 the high one; swapping the indices swaps
    // the result.
    EXPECT_EQ(BufferInterpreter::_2BINtoINT(b.data(), 0, 1), 0x1234u);
    EXPECT_EQ(BufferInterpreter::_2BINtoINT(b.data(), 1, 0), 0x3412u);
    EXPECT_EQ(BufferInterpreter::_4BINtoINT(b.data(), 0, 1, 2, 3), 0x56781234u);
    const Bytes text{'1', 'A', '2', 'b', '3', 'C'};
    // Here an index points at the first of two ASCII hex digits. '1','A' at 0 is the low byte
    // 0x1A, and the pair at 4 is the highest; both upper and lower case letters count as digits.
    EXPECT_EQ(BufferInterpreter::_6ASCIItoINT(text.data(), 0, 2, 4), 0x1Au + 0x2Bu * 256 + 0x3Cu * 65536);
}

// The position is the index of the oldest byte. With 2, reading starts at value 3, runs to the end
// and wraps to 1 and 2. A position at or past the size (5, 900) returns the bytes in stored order
// rather than reading outside the ring.
TEST(BufferInterpreterTest, RingUnrolledFromTheWritePosition) {
    const Bytes ring{1, 2, 3, 4, 5};
    struct Case {
        unsigned int position;
        Bytes linear;
    } cases[] = {
        {2, {3, 4, 5, 1, 2}}, {0, {1, 2, 3, 4, 5}}, {4, {5, 1, 2, 3, 4}}, {5, {1, 2, 3, 4, 5}}, {900, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases)
        EXPECT_EQ(BufferInterpreter::ConvertRotatingToLinearBuffer(ring.data(), 5, c.position), c.linear)
            << "position " << c.position;
}

TEST(BufferInterpreterTest, DataPartAndEquality) {
    const Bytes a{1, 2, 3}, b{1, 2, 3}, c{1, 2, 4};
    EXPECT_TRUE(BufferInterpreter(a.data(), 3) == BufferInterpreter(b.data(), 3));
    EXPECT_FALSE(BufferInterpreter(a.data(), 3) == BufferInterpreter(c.data(), 3));
    // Same address but different length: size is part of equality.
    EXPECT_FALSE(BufferInterpreter(a.data(), 3) == BufferInterpreter(a.data(), 2));
    // Three bytes are fewer than the 12 of a header. The data size has to stop at 0, since an
    // unsigned 3 - 12 would wrap to a huge sample count.
    const CTernFlowSessionInterpreter tiny(a.data(), 3);
    EXPECT_EQ(tiny.GetDataPartSize(), 0u);
    EXPECT_EQ(tiny.GetValueCount(), 0u);
    EXPECT_EQ(tiny.GetValueAt(0), 0) << "no sample read outside the buffer";
}

// A header passes on its tag, a start date that exists in the calendar and an hour below 24. A
// duration of zero is no reason to refuse it.
TEST(CTernFlowSessionInterpreterTest, HeaderValidity) {
    Bytes badTag = Header(2013, 6, 14, 22, 30, 1, 0);
    badTag[2] = 0xFE;
    Bytes badDigit = Header(2013, 6, 14, 22, 30, 1, 0);
    badDigit[4] = 0x1A;  // day: not a decimal digit, read as 0
    struct Case {
        const char* name;
        Bytes header;
        bool valid;
    } cases[] = {
        {"good", Header(2013, 6, 14, 22, 30, 1, 30), true},
        {"zero duration", Header(2013, 6, 14, 22, 30, 0, 0), true},
        {"tag", badTag, false},
        {"month 13", Header(2013, 13, 14, 22, 30, 1, 0), false},
        {"day 31 of June", Header(2013, 6, 31, 22, 30, 1, 0), false},
        {"day not decimal", badDigit, false},
        {"hour 24", Header(2013, 6, 14, 24, 0, 1, 0), false},
        {"all zero", Bytes(12, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTernFlowSessionInterpreter::IsHeaderBufferValid(c.header.data()), c.valid) << c.name;
    // One sample and the 12-byte header make 13 bytes, the smallest buffer accepted here. The next
    // check starts one byte later, so it sees an intact header with no sample before it.
    const Bytes good = Session(1, 0, Header(2013, 6, 14, 22, 30, 0, 1));
    EXPECT_TRUE(CTernFlowSessionInterpreter::IsGlobalBufferValid(good.data(), 13));
    EXPECT_FALSE(CTernFlowSessionInterpreter::IsGlobalBufferValid(good.data() + 1, 12)) << "a header alone";
}

TEST(CTernFlowSessionInterpreterTest, KeepsOnlyTheSamplesOfItsDuration) {
    // 1 h 30 min: 54000 samples; 60000 lie before the header.
    const Bytes bytes = Session(60000, 0, Header(2013, 6, 14, 22, 30, 1, 30));
    const CTernFlowSessionInterpreter session(bytes.data(), static_cast<unsigned int>(bytes.size()));
    EXPECT_EQ(session.GetValueCount(), 54000u);
    EXPECT_EQ(session.GetSize(), 54012u);
    // 90 minutes at 600 samples a minute are 54000, counted back from the header, so the oldest
    // 6000 of the 60000 are left out. The first value kept is therefore sample 6000, which is 112
    // as a byte (6000 mod 256).
    EXPECT_EQ(session.GetValueAt(0), static_cast<BYTE>(6000));
    EXPECT_EQ(session.GetPosOfFirstPoint(), 0);
    EXPECT_EQ(session.GetHeaderPosition(), 54000u);
    // The tag is read with its first byte highest: FF 00 FF 00 in the buffer becomes 0xFF00FF00.
    // The other order would give 0x00FF00FF.
    EXPECT_EQ(session.GetHeaderTag(), 0xFF00FF00u);
    EXPECT_TRUE(session.GetDateTime() == CMyOleDateTime(2013, 6, 14, 22, 30, 0));
    // Durations are fractions of a day, so 1.5 hours is 1.5 / 24.
    EXPECT_DOUBLE_EQ(static_cast<double>(session.GetGlobalDuration()), 1.5 / 24);
}

TEST(CTernFlowSessionInterpreterTest, SamplesAreStampedFromTheirPlaceInTheSession) {
    // 10 minutes are 6000 samples; 5400 are left, so the first 600 were overwritten.
    const Bytes bytes = Session(5400, 0, Header(2013, 6, 14, 23, 59, 0, 10));
    const CTernFlowSessionInterpreter session(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // Missing samples are counted from the start of the session, 6000 - 5400 = 600. This offset is
    // added to an index before it becomes a time: index 13 is sample 613, 61.3 s after 23:59:00,
    // hence 00:00:01.300.
    EXPECT_EQ(session.GetPosOfFirstPoint(), 600);
    struct Case {
        unsigned int index;
        CMilliSecDateTime stamp;
    } cases[] = {
        {0, CMilliSecDateTime(2013, 6, 15, 0, 0, 0, 0)},  // start + 60 s, over midnight
        {13, CMilliSecDateTime(2013, 6, 15, 0, 0, 1, 300)},
        {5399, CMilliSecDateTime(2013, 6, 15, 0, 8, 59, 900)},
    };
    for (const Case& c : cases) {
        const CMilliSecDateTime stamp = session.GetTimeStampOfPoint(c.index);
        EXPECT_TRUE(stamp == c.stamp) << "sample " << c.index << ": " << stamp.FormatFullCString().ToUtf8();
    }
}

TEST(CTernFlowSessionInterpreterTest, EveryStampFollowsTheHeaderUnderTheView) {
    // 31 December 23:55 for 10 minutes, all 6000 samples: the stamps run into the new year.
    Bytes bytes = Session(6000, 0, Header(2013, 12, 31, 23, 55, 0, 10));
    const CTernFlowSessionInterpreter session(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // Works out the stamp in whole numbers, apart from the date class under test: k / 10 gives
    // seconds and k % 10 * 100 milliseconds. For k = 3000, 86100 + 300 reaches 86400 and the date
    // rolls over. The rollover goes straight to 1 January, so the helper fits only a start on 31
    // December.
    const auto expected = [](int year, int month, int day, long long secondOfDay, unsigned int k) {
        const long long s = secondOfDay + k / 10;
        if (s >= 86400) {
            return CMilliSecDateTime(year + 1, 1, 1, static_cast<int>((s - 86400) / 3600),
                                     static_cast<int>((s - 86400) / 60 % 60), static_cast<int>(s % 60), k % 10 * 100);
        }
        return CMilliSecDateTime(year, month, day, static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                                 static_cast<int>(s % 60), k % 10 * 100);
    };
    // Reports at most three mismatches, so that one systematic error does not print thousands of
    // lines.
    int wrong = 0;
    for (unsigned int k = 0; k < 6000; ++k)
        if (!(session.GetTimeStampOfPoint(k) == expected(2013, 12, 31, 23 * 3600 + 55 * 60, k)) && wrong++ < 3)
            ADD_FAILURE() << "sample " << k << ": " << session.GetTimeStampOfPoint(k).FormatFullCString().ToUtf8();
    // The bytes under the view take another start: the stamps follow it.
    const Bytes later = Header(2014, 3, 2, 8, 0, 0, 10);
    // Overwrites the header in place, in the last 12 bytes. The vector must not be resized here,
    // because the session still points into its storage. The duration stays 10 minutes, so index
    // 15 is still 1.5 s after the start.
    std::copy(later.begin(), later.end(), bytes.end() - 12);
    EXPECT_TRUE(session.GetTimeStampOfPoint(15) == CMilliSecDateTime(2014, 3, 2, 8, 0, 1, 500));
}

}  // namespace
