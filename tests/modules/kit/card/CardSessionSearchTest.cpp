// The backward search of a card's session records under each module's rule: which records are
// taken, newest first, and how many bytes each is given. The image is held in a buffer of exactly
// its size, so that a read past its end shows under the address checker.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modules/kit/card/CardSections.h"

namespace {

using modkit::CardSessionLayout;
using modkit::CardSessionRule;
using Bytes = std::vector<BYTE>;

// One record of the image: a tag in its first header byte, its blocks, what its count claims
// beyond them, and whether its data marker is damaged.
struct Rec {
    BYTE tag;
    WORD blocks;
    int countDelta = 0;
    bool badDataMarker = false;
};

// What the search gave: the record's tag and the bytes after its header.
struct Found {
    BYTE tag;
    std::size_t recordBytes;
    bool operator==(const Found&) const = default;
};

constexpr std::size_t kArea = 6;

Bytes Record(const CardSessionLayout& l, const Rec& r) {
    Bytes b(2 + l.headerSize + 2 + l.recordSize * r.blocks, 0x11);
    b[0] = 0xFE;
    b[1] = 0xA1;
    b[2] = r.tag;
    const WORD count = static_cast<WORD>(r.blocks + r.countDelta);
    b[l.countOffset] = static_cast<BYTE>(count >> 8);
    b[l.countOffset + 1] = static_cast<BYTE>(count);
    b[2 + l.headerSize] = r.badDataMarker ? 0x55 : 0x03;
    b[3 + l.headerSize] = 0x92;
    return b;
}

std::vector<Found> Search(const CardSessionLayout& l, const std::vector<Rec>& records, const Bytes& trailing) {
    Bytes image(kArea, 0x00);
    for (const Rec& r : records) {
        const Bytes b = Record(l, r);
        image.insert(image.end(), b.begin(), b.end());
    }
    image.insert(image.end(), trailing.begin(), trailing.end());
    const auto exact = std::make_unique<BYTE[]>(image.size());
    std::copy(image.begin(), image.end(), exact.get());
    std::vector<Found> found;
    const int n =
        modkit::FindCardSessions(exact.get(), image.size(), kArea, l, [&](const BYTE* bytes, std::size_t count) {
            EXPECT_GE(count, l.headerSize);
            found.push_back({bytes[0], count - l.headerSize});
        });
    EXPECT_EQ(n, static_cast<int>(found.size()));
    return found;
}

struct Case {
    const char* what;
    std::vector<Rec> records;
    Bytes trailing;
    std::vector<Found> expected;
};

const Bytes kStray = {0xFE, 0xA1, 0x11, 0x11, 0x11};

// Gannet's and Osprey's cards, six bytes a minute: every record ends where the newer one begins.
const Case kExactChain[] = {
    {"three records back to back", {{1, 2}, {2, 0}, {3, 5}}, {}, {{3, 30}, {2, 0}, {1, 12}}},
    {"bytes after the newest record", {{1, 2}, {2, 3}}, {0x11, 0x11, 0x11}, {}},
    {"a count one too high hides the records before it", {{1, 2}, {2, 3, 1}, {3, 1}}, {}, {{3, 6}}},
    {"a fitting record without its data marker ends the search", {{1, 2}, {2, 1, 0, true}, {3, 1}}, {}, {{3, 6}}},
    {"no start marker", {}, {0x11, 0x11, 0x11, 0x11}, {}},
    {"a start marker too near the end for its count", {{1, 2}}, kStray, {}},
};

// Petrel's cards, eight bytes a block: the newest record takes the bytes to the end.
const Case kNewestToEnd[] = {
    {"three records back to back", {{1, 2}, {2, 0}, {3, 5}}, {}, {{3, 40}, {2, 0}, {1, 16}}},
    {"bytes after the newest record go with it", {{1, 2}, {2, 3}}, {0x11, 0x11, 0x11}, {{2, 27}, {1, 16}}},
    {"the newest record's count is not checked", {{1, 2}, {2, 3, 4}}, {}, {{2, 24}, {1, 16}}},
    {"a damaged data marker on the newest: the one before takes its bytes",
     {{1, 2}, {2, 1}, {3, 2, 0, true}},
     {},
     {{2, 8 + 88 + 16}, {1, 16}}},
    {"a count that does not fit skips the record and those that end at it", {{1, 2}, {2, 3, 1}, {3, 1}}, {}, {{3, 8}}},
    {"a record too short for its header", {{1, 2}}, kStray, {{1, 16 + 5}}},
    {"no start marker", {}, {0x11, 0x11, 0x11, 0x11}, {}},
};

void RunCases(const CardSessionLayout& layout, const Case* begin, const Case* end, const char* module) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(Search(layout, c->records, c->trailing), c->expected) << module << ": " << c->what;
}

TEST(CardSessionSearch, GannetRecordsEndAtTheBound) {
    RunCases(CardSessionLayout{}, std::begin(kExactChain), std::end(kExactChain), "Gannet");
}

TEST(CardSessionSearch, OspreyRecordsEndAtTheBound) {
    CardSessionLayout l;
    l.headerSize = 72;
    RunCases(l, std::begin(kExactChain), std::end(kExactChain), "Osprey");
}

TEST(CardSessionSearch, PetrelsNewestRecordTakesTheRest) {
    const CardSessionLayout l{{0xFE, 0xA1}, {0x03, 0x92}, 84, 52, 8, CardSessionRule::NewestToEnd};
    RunCases(l, std::begin(kNewestToEnd), std::end(kNewestToEnd), "Petrel");
}

}  // namespace
