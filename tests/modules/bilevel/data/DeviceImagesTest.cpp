// The bilevel download images the tests and the simulator build, walked by the Morvane kit's ring
// walk with the records kept raw: each night comes back whole (its header and its minutes, across
// the ring's end too), newest first, and the walk stops where the image says it must.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "modules/kit/morvane/data/DeviceImageWalk.h"
#include "tests/modules/bilevel/data/DeviceImages.h"

namespace bilevel {
namespace {

using test::BuildDeviceImage;
using test::DeviceImageSpec;
using test::DeviceNight;
using test::Minute;
using test::Minutes;

// A session as the walk hands it over, its bytes unparsed.
struct RawSession {
    unsigned number = 0;
    std::vector<BYTE> bytes;
    DWORD GetPreviousSessionPointer() const {
        const auto word = [&](std::size_t at) { return static_cast<DWORD>(bytes[at] << 8 | bytes[at + 1]); };
        return word(40) | word(42) << 16;
    }
};

struct Walked {
    int result = 0;
    std::vector<RawSession> newestFirst;
    CByteArray patient;
};

Walked Walk(const CByteArray& image, unsigned total) {
    Walked w;
    w.result = modkit::morvane::WalkDeviceImage(
        image, total, [] {},
        [](unsigned number, const BYTE* bytes, std::size_t count, std::size_t headerBytes) {
            EXPECT_EQ(headerBytes, test::kHeaderBytes);
            return RawSession{number, std::vector<BYTE>(bytes, bytes + count)};
        },
        [&](const RawSession& s) { w.newestFirst.push_back(s); }, w.patient);
    return w;
}

DeviceNight Night(BYTE day, std::size_t minutes = 3) {
    DeviceNight n;
    n.header.day = day;
    n.minutes = Minutes(minutes);
    for (std::size_t i = 0; i < minutes; ++i) n.minutes[i].rate = static_cast<short>(10 + i);
    return n;
}

TEST(BilevelDeviceImages, NightsComeBackWholeNewestFirst) {
    for (DWORD firstUnit : {0u, 1800u}) {  // the second plan puts the middle record across the end
        SCOPED_TRACE(firstUnit);
        DeviceImageSpec plan;
        plan.firstUnit = firstUnit;
        plan.nights = {Night(0x10, 4), Night(0x11, 12), Night(0x12, 2)};
        const auto built = BuildDeviceImage(plan);
        const Walked w = Walk(built.image, 3);
        EXPECT_EQ(w.result, 0);
        ASSERT_EQ(w.newestFirst.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const DeviceNight& night = plan.nights[2 - i];
            const RawSession& s = w.newestFirst[i];
            EXPECT_EQ(s.number, 3 - i);
            // The header and every minute as the device stored them; the bytes after the record
            // (up to the next one) are left to the session parser.
            test::SessionHeader h = night.header;
            h.previousSession = i == 2 ? built.addresses[0] : built.addresses[1 - i];
            const auto record = test::SessionRecord(h, night.minutes);
            ASSERT_GE(s.bytes.size(), record.size());
            EXPECT_EQ(std::vector<BYTE>(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(record.size())),
                      record);
        }
        EXPECT_EQ(w.patient.GetSize(), 7);
        EXPECT_EQ(w.patient[0], 'P');
    }
}

TEST(BilevelDeviceImages, WalkStops) {
    const struct {
        const char* what;
        std::function<void(DeviceImageSpec&)> change;
        unsigned total;
        int result;
        std::size_t sessions;
    } cases[] = {
        {"oldest points at itself", [](DeviceImageSpec&) {}, 9, 0, 3},
        {"counter below the ring's count", [](DeviceImageSpec&) {}, 2, 0, 2},
        {"newest without its start marker", [](DeviceImageSpec& s) { s.nights[2].startMarker = false; }, 3, 0, 0},
        {"older without its end marker", [](DeviceImageSpec& s) { s.nights[1].endMarker = false; }, 3, 0, 1},
        {"pointer outside the ring", [](DeviceImageSpec& s) { s.nights[2].previous = 0x100000; }, 3, -1, 1},
        {"pointer outside the copy", [](DeviceImageSpec& s) { s.nights[1].previous = 0x7FFFFF; }, 3, -1, 2},
    };
    for (const auto& c : cases) {
        DeviceImageSpec plan;
        plan.nights = {Night(0x10), Night(0x11), Night(0x12)};
        c.change(plan);
        const Walked w = Walk(BuildDeviceImage(plan).image, c.total);
        EXPECT_EQ(w.result, c.result) << c.what;
        EXPECT_EQ(w.newestFirst.size(), c.sessions) << c.what;
        // The patient block is taken whatever the walk met.
        EXPECT_EQ(w.patient.GetSize(), 7) << c.what;
    }
}

TEST(BilevelDeviceImages, RecordUnitsCarryTheMarkersAndTheMinutes) {
    DeviceNight night = Night(0x10, 1);
    night.minutes[0] = Minute{.rate = 0x0102, .seventh = -2};
    const auto units = test::RecordUnits(night, 0x101234);
    ASSERT_EQ(units.size(), 2 + test::kHeaderBytes + 2 + 7);
    EXPECT_EQ(units[0], 0xFE);
    EXPECT_EQ(units[1], 0xA1);
    // The pointer's low half at header bytes 40-41, its high half at 42-43, a byte a unit.
    EXPECT_EQ(units[2 + 40], 0x12);
    EXPECT_EQ(units[2 + 41], 0x34);
    EXPECT_EQ(units[2 + 42], 0x00);
    EXPECT_EQ(units[2 + 43], 0x10);
    EXPECT_EQ(units[2 + test::kHeaderBytes], 0x03);
    EXPECT_EQ(units[3 + test::kHeaderBytes], 0x92);
    EXPECT_EQ(units[4 + test::kHeaderBytes], 0x0102);
    EXPECT_EQ(units.back(), 0xFFFE);
}

}  // namespace
}  // namespace bilevel
