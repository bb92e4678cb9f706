// Parsing what one Morvane bilevel download brings: the largest device image the "@Y" length
// allows (4,095 × 1,024 units), a session ring of 8-hour nights filling it, and a full 64 KiB
// memory card. Reports the image bytes parsed per second.

#include "bench/TernParse.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "tests/modules/bilevel/data/CardImages.h"
#include "tests/modules/bilevel/data/DeviceImages.h"

namespace {

using tern_bench::kMemoryWords;
using tern_bench::kMinutes;

// Night `index` from 1 January 2000 on (months of 28 days), 22:30, with minutes that vary.
bilevel::test::SessionHeader NightHeader(int index) {
    // Tens go in the high four bits and units in the low four, so 27 becomes 0x27. It holds for 0
    // to 99.
    const auto bcd = [](int v) { return static_cast<BYTE>((v / 10) << 4 | v % 10); };
    bilevel::test::SessionHeader h;
    // Months of 28 days keep every date valid, and 336 is 12 of them. Index 400 gives day 9, month
    // 3, year 1: 9 March 2001.
    h.day = bcd(index % 28 + 1);
    h.month = bcd(index / 28 % 12 + 1);
    h.year = bcd(index / 336 % 100);
    // Whole hours only: `kMinutes` has to be a multiple of 60 for the header to agree with the
    // minutes stored.
    h.durationHours = kMinutes / 60;
    h.usageHours = kMinutes / 60;
    h.usageMinutes = 0;
    return h;
}

std::vector<bilevel::test::Minute> NightMinutes() {
    std::vector<bilevel::test::Minute> minutes(kMinutes);
    for (int m = 0; m < kMinutes; ++m)
        minutes[m] = {.rate = static_cast<short>(10 + m % 20),
                      .spontaneous = static_cast<short>(m % 100),
                      .leak = static_cast<short>(10 + m % 90),
                      .events = static_cast<short>(m % 17 == 0),
                      .runs = static_cast<short>(m == 200 ? 0x80 : 0)};
    return minutes;
}

tern_bench::DeviceImage LargestImage() {
    bilevel::test::DeviceImageSpec plan;
    // The ring takes what the memory has left after the area's offset, less one unit.
    plan.ringUnits = kMemoryWords - plan.areaOffset - 1;
    // Seven units a minute, so 480 minutes take 3,360, plus the header and four more units.
    const std::size_t nightUnits = 2 + bilevel::test::kHeaderBytes + 2 + 7 * kMinutes;
    const auto minutes = NightMinutes();
    // The strict comparison leaves at least one unit of the ring unused; a night that would end
    // exactly on its last unit is not added.
    for (int n = 0; (n + 1) * nightUnits < plan.ringUnits; ++n)
        plan.nights.push_back({.header = NightHeader(n), .minutes = minutes});
    tern_bench::DeviceImage image;
    image.bytes.Copy(bilevel::test::BuildDeviceImage(plan).image);
    image.sessions = static_cast<unsigned>(plan.nights.size());
    return image;
}

void BM_ParseLargestDeviceImage(benchmark::State& state) {
    // The image is built as an argument, before the helper starts, so its cost stays out of the
    // parse time.
    tern_bench::ParseDeviceImage<bilevel::CBilevelData>(state, LargestImage(), MORVANE_MAPLEST);
}
BENCHMARK(BM_ParseLargestDeviceImage)->Unit(benchmark::kMillisecond);

void BM_ParseFullCard(benchmark::State& state) {
    bilevel::test::CardSpec plan;
    // Nights the spec starts with are dropped, so the count passed on at the end is that of the
    // nights added here.
    plan.nights.clear();
    const auto minutes = NightMinutes();
    const std::size_t nightBytes = 88 + 7 * kMinutes;
    // An empty card is built first to count its fixed parts. At 88 + 3,360 = 3,448 bytes a night,
    // 64 KiB can't hold more than 19 nights, and a card ending exactly on the limit is accepted.
    std::size_t size = bilevel::test::BuildCard(plan).GetSize();
    while (size + nightBytes <= 64 * 1024) {
        plan.nights.push_back({.header = NightHeader(static_cast<int>(plan.nights.size())), .minutes = minutes});
        size += nightBytes;
    }
    tern_bench::ParseCard<bilevel::CBilevelData>(state, bilevel::test::BuildCard(plan),
                                                 static_cast<int>(plan.nights.size()));
}
BENCHMARK(BM_ParseFullCard)->Unit(benchmark::kMicrosecond);

}  // namespace
