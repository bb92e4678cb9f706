// Walking the session ring of a Tern-platform memory image from the newest session back: the
// ring unrolled oldest byte first, the markers, the chain of previous-session addresses, and
// addresses from the device that point anywhere.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/plover/tern/TernTestData.h"

namespace {

using tern_test::TestData;
using Bytes = std::vector<BYTE>;

constexpr DWORD kBase = 0x1000;       // word address of the image's memory part
constexpr DWORD kRingStart = 0x1010;  // S
constexpr DWORD kImageOffset = 76;    // bytes before the memory part
constexpr DWORD kH = TestData::kHeaderWords;

// Day and hour go into the session header; the month and year are fixed to June 2013. The data
// must have an even length, since ring addresses count 16-bit words and an odd record would put
// the next one on half a word.
struct Record {
    int day, hour;
    Bytes data;
};

// A ring of `words` words holding, oldest byte first, `filler` bytes of older data and then the
// records, the newest ending at the write position, which lies `writeWords` words after S.
struct Ring {
    Bytes image;
    DWORD words = 0;
    DWORD write = 0;
    std::vector<DWORD> addresses;  // of the records, oldest first

    // Writes the records into one straight run of bytes, then rotates it so that its end falls on
    // the write position. A record is the marker FE A1, four address bytes, day, month, year and
    // hour, the marker 03 92 and the data, so 12 bytes plus data.
    Ring(const std::vector<Record>& records, std::size_t filler, DWORD writeWords) {
        Bytes linear(filler, 0x5C);
        std::vector<std::size_t> starts;
        for (const Record& r : records) {
            starts.push_back(linear.size());
            linear.insert(linear.end(), {0xFE, 0xA1});
            linear.insert(linear.end(), {0, 0, 0, 0, static_cast<BYTE>(r.day), 6, 13, static_cast<BYTE>(r.hour)});
            linear.insert(linear.end(), {0x03, 0x92});
            linear.insert(linear.end(), r.data.begin(), r.data.end());
        }
        words = static_cast<DWORD>(linear.size() / 2);
        write = kRingStart + writeWords;
        // Turns an offset in the straight run into a word address in the rotated ring. With kThree
        // and 8 filler bytes the run is 56 bytes and the newest record starts at 38; for
        // writeWords 3 that gives (38 + 6) % 56 = 44, word 22, address 0x1026.
        auto addressOf = [&](std::size_t p) {
            return kRingStart + static_cast<DWORD>(((p + 2 * writeWords) % linear.size()) / 2);
        };
        for (std::size_t i = 0; i < starts.size(); ++i) {
            addresses.push_back(addressOf(starts[i]));
            // Each header points at the record before; the oldest at the older data.
            const DWORD previous = i == 0 ? addressOf(0) : addressOf(starts[i - 1]);
            // The address is stored high byte first, right after the two marker bytes.
            for (int k = 0; k < 4; ++k) linear[starts[i] + 2 + k] = static_cast<BYTE>(previous >> (24 - 8 * k));
        }
        // Puts 32 bytes between the memory part's start and S, so the ring begins at byte 108 of
        // the image. A parser that ignored either kBase or the image offset would read the wrong
        // bytes.
        image.assign(kImageOffset + (kRingStart - kBase) * 2, 0x11);
        Bytes ring(linear.size());
        for (std::size_t p = 0; p < linear.size(); ++p) ring[(p + 2 * writeWords) % linear.size()] = linear[p];
        image.insert(image.end(), ring.begin(), ring.end());
        // Eight words after the ring, which the "ring longer than the image" case has to exceed.
        image.insert(image.end(), 16, 0x33);
    }
    // Overwrites a record's previous-session address in the finished image. It does not wrap, so
    // the record's header must not lie across the ring's end.
    void PointAt(std::size_t record, DWORD previous) {
        const std::size_t at = kImageOffset + (addresses[record] - kBase) * 2;
        for (int k = 0; k < 4; ++k) image[at + 2 + k] = static_cast<BYTE>(previous >> (24 - 8 * k));
    }
};

const std::vector<Record> kThree = {{10, 22, {1, 2, 3, 4}}, {11, 23, {5, 6}}, {12, 21, {7, 8, 9, 10, 11, 12}}};

// The image and the session count have to be set before ParseSessions, which reads the one and
// takes the other as its upper limit.
int Parse(TestData& data, const Ring& ring, DWORD newest, unsigned int count) {
    CByteArray raw;
    for (BYTE b : ring.image) raw.Add(b);
    data.SetRawData(raw);
    data.SetTotalSessionsCount(count);
    return data.ParseSessions(kBase, kRingStart, ring.words, newest, ring.write, kH, kImageOffset);
}

struct Found {
    unsigned int number;
    int day;
    Bytes data;
};

std::vector<Found> Sessions(TestData& data) {
    std::vector<Found> found;
    for (int i = 0; i < data.GetSessionCount(); ++i) {
        const CTernBaseSession* s = data.GetTernSession(i);
        found.push_back({s->GetNumber(), s->GetDateTime().GetDay(), s->GetDataBlock()});
    }
    return found;
}

// The walk meets the sessions from the newest back, yet the list must come out by date. A wrong
// count ends this function only, before the indexing below could go past the end.
void ExpectThree(TestData& data, const char* what) {
    const std::vector<Found> found = Sessions(data);
    ASSERT_EQ(found.size(), 3u) << what;
    // Oldest first by date; numbered from the newest down.
    EXPECT_EQ(found[0].number, 1u) << what;
    EXPECT_EQ(found[0].day, 10) << what;
    EXPECT_EQ(found[0].data, (Bytes{1, 2, 3, 4})) << what;
    EXPECT_EQ(found[1].data, (Bytes{5, 6})) << what;
    EXPECT_EQ(found[2].number, 3u) << what;
    EXPECT_EQ(found[2].data, (Bytes{7, 8, 9, 10, 11, 12})) << what;
}

TEST(SessionRingTest, RingReadOldestByteFirstWrappedOrNot) {
    // The run is 56 bytes long. Three words shift the newest record to bytes 44 to 61, 13 words
    // shift the middle one to 50 to 63, and 27 words shift the filler to 54 to 61, so each in turn
    // crosses byte 56.
    struct Case {
        const char* name;
        DWORD writeWords;
    } cases[] = {{"write position at the ring's start", 0},
                 {"newest record across the ring's end", 3},
                 {"middle record across the ring's end", 13},
                 {"only the older data before the ring's end", 27}};
    for (const Case& c : cases) {
        const Ring ring(kThree, 8, c.writeWords);
        TestData data;
        EXPECT_EQ(Parse(data, ring, ring.addresses.back(), 3), 0) << c.name;
        ExpectThree(data, c.name);
    }
}

TEST(SessionRingTest, AtMostTheReportedNumberOfSessions) {
    const Ring ring(kThree, 8, 5);
    // A count of 1000 does not make the walk run on: the oldest record points at the filler, which
    // has no start marker, and the walk ends after three.
    struct Case {
        unsigned int count;
        std::size_t sessions;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1000, 3}};
    for (const Case& c : cases) {
        TestData data;
        EXPECT_EQ(Parse(data, ring, ring.addresses.back(), c.count), 0) << c.count;
        EXPECT_EQ(static_cast<std::size_t>(data.GetSessionCount()), c.sessions) << c.count;
    }
}

TEST(SessionRingTest, RingEndAddressMeansTheRingStart) {
    // The newest record begins at S itself.
    const Ring probe(kThree, 8, 0);
    const DWORD newestOffset = probe.addresses.back() - kRingStart;
    // The newest record starts at word 19 of 28, so a write position 9 words after S moves it
    // exactly onto S.
    const Ring ring(kThree, 8, probe.words - newestOffset);
    ASSERT_EQ(ring.addresses.back(), kRingStart);
    TestData data;
    // S + N is one word past the ring and has to be read as S, the same place.
    EXPECT_EQ(Parse(data, ring, kRingStart + ring.words, 3), 0);
    ExpectThree(data, "S + N");
}

TEST(SessionRingTest, AddressesOutsideTheRingOrImageAreRefused) {
    const Ring ring(kThree, 8, 5);
    const DWORD N = ring.words;
    // Each case spoils one argument of an otherwise good call. N + 1 is the first offset past the
    // ring, as N itself still means the start. N + 9 goes one word beyond the eight that follow
    // the ring. For the huge ring, S plus the length would wrap to 0x100F in 32 bits, so the
    // bounds have to hold without relying on that sum.
    struct Case {
        const char* name;
        DWORD base, start, words, newest, write, header, offset;
    } cases[] = {
        {"newest before the ring", kBase, kRingStart, N, kRingStart - 1, ring.write, kH, kImageOffset},
        {"newest past the ring", kBase, kRingStart, N, kRingStart + N + 1, ring.write, kH, kImageOffset},
        {"write position before the ring", kBase, kRingStart, N, ring.addresses.back(), kRingStart - 1, kH,
         kImageOffset},
        {"write position past the ring", kBase, kRingStart, N, ring.addresses.back(), kRingStart + N + 1, kH,
         kImageOffset},
        {"ring longer than the image", kBase, kRingStart, N + 9, ring.addresses.back(), ring.write, kH, kImageOffset},
        {"ring before the memory part", kRingStart + 1, kRingStart, N, ring.addresses.back(), ring.write, kH,
         kImageOffset},
        {"offset past the image", kBase, kRingStart, N, ring.addresses.back(), ring.write, kH, 0xFFFFFF00},
        {"empty ring", kBase, kRingStart, 0, kRingStart, kRingStart, kH, kImageOffset},
        {"huge ring", kBase, kRingStart, 0xFFFFFFFF, ring.addresses.back(), ring.write, kH, kImageOffset},
    };
    for (const Case& c : cases) {
        TestData data;
        CByteArray raw;
        for (BYTE b : ring.image) raw.Add(b);
        data.SetRawData(raw);
        data.SetTotalSessionsCount(3);
        EXPECT_EQ(data.ParseSessions(c.base, c.start, c.words, c.newest, c.write, c.header, c.offset), -1) << c.name;
        EXPECT_EQ(data.GetSessionCount(), 0) << c.name;
    }
}

TEST(SessionRingTest, WalkStopsQuietlyAndKeepsWhatItFound) {
    // A record with a damaged marker is dropped and ends the walk, so only the newest remains. A
    // bad previous address costs only what lies behind it: the middle record that points outside
    // is itself kept, which makes two. The oldest pointing at itself or at a newer record must
    // neither loop nor add a session twice.
    struct Case {
        const char* name;
        std::function<void(Ring&)> damage;
        std::size_t sessions;
    } cases[] = {
        {"start marker of the middle record",
         [](Ring& r) { r.image[kImageOffset + (r.addresses[1] - kBase) * 2] = 0x00; }, 1},
        {"data marker of the middle record",
         [](Ring& r) { r.image[kImageOffset + (r.addresses[1] - kBase) * 2 + 2 + 2 * kH] = 0x00; }, 1},
        {"oldest record pointing at a newer one", [](Ring& r) { r.PointAt(0, r.addresses[2]); }, 3},
        {"oldest record pointing at itself", [](Ring& r) { r.PointAt(0, r.addresses[0]); }, 3},
        {"middle record pointing outside the ring", [](Ring& r) { r.PointAt(1, 0xFFFFFFF0); }, 2},
    };
    for (const Case& c : cases) {
        // A new ring for each case, because the damage is written into its image. With the write
        // position at S no record crosses the ring's end, as PointAt needs.
        Ring ring(kThree, 8, 0);
        c.damage(ring);
        TestData data;
        // The count of 50 is far above three, so the limit cannot be what stops a looping chain.
        const int result = Parse(data, ring, ring.addresses.back(), 50);
        EXPECT_EQ(static_cast<std::size_t>(data.GetSessionCount()), c.sessions) << c.name;
        EXPECT_EQ(result, 0) << c.name << ": only the newest address outside the ring is a failure";
    }
}

TEST(SessionRingTest, HeaderLongerThanTheRecordStopsTheWalk) {
    const Ring ring(kThree, 8, 0);
    TestData data;
    CByteArray raw;
    for (BYTE b : ring.image) raw.Add(b);
    data.SetRawData(raw);
    data.SetTotalSessionsCount(3);
    // 0x7FFFFFFF words are 0xFFFFFFFE bytes, and adding the two markers would wrap to 2 in 32
    // bits. The newest address is good, so the result is 0 although no session is found.
    EXPECT_EQ(
        data.ParseSessions(kBase, kRingStart, ring.words, ring.addresses.back(), ring.write, 0x7FFFFFFF, kImageOffset),
        0);
    EXPECT_EQ(data.GetSessionCount(), 0);
}

TEST(SessionRingTest, TheBaseMakesNoSession) {
    const Ring ring(kThree, 8, 0);
    // Fills in what is needed to create the object but, unlike TestData, does not override
    // CreateAndParseSession. A sound ring then yields no session, and none is counted as not OK
    // either.
    struct Base : CTernBaseData {
        void ASCIIExport(CString&) override {}
        int GetApparentSettingsCount() override { return 0; }
        CPPCSettings* GetCurrentSettings() override { return nullptr; }
    } data;
    CByteArray raw;
    for (BYTE b : ring.image) raw.Add(b);
    data.SetRawData(raw);
    data.SetTotalSessionsCount(3);
    EXPECT_EQ(data.ParseSessions(kBase, kRingStart, ring.words, ring.addresses.back(), ring.write, kH, kImageOffset),
              0);
    EXPECT_EQ(data.GetSessionCount(), 0);
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);
}

}  // namespace
