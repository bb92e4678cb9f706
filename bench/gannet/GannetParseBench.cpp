// Parsing what one auto-CPAP download brings: the largest device image the "@Y" length allows, a
// session ring of 8-hour nights filling it, and a full memory card. Reports the image bytes
// parsed per second.

#include "bench/TernParse.h"
#include "modules/gannet/data/CTernAutoData.h"

namespace {

using namespace tern_bench;

constexpr unsigned kHeaderWords = 38;

// One night's header (38 words, value per word, the checksum in the last) and its minute
// records, 6 bytes each.
void Night(int index, unsigned previous, Words& header, Bytes& records) {
    header.assign(kHeaderWords, 0);
    PutNightStart(index, header);
    const int values[] = {kMinutes / 60, 0, kMinutes / 60, 0, 95};
    for (std::size_t i = 0; i < std::size(values); ++i) header[5 + i] = static_cast<std::uint16_t>(values[i]);
    header[18] = static_cast<std::uint16_t>(previous & 0xFFFF);
    header[19] = static_cast<std::uint16_t>(previous >> 16);
    header[22] = kMinutes;
    const int tail[] = {95, 95, 60, 15, 45, 0x09, 200, 40, 0x30, 0x3C, 100, 0x13};
    for (std::size_t i = 0; i < std::size(tail); ++i) header[25 + i] = static_cast<std::uint16_t>(tail[i]);
    records.clear();
    for (int m = 0; m < kMinutes; ++m) {
        const BYTE r[6] = {static_cast<BYTE>(80 + m % 40), static_cast<BYTE>(10 + m % 30),
                           static_cast<BYTE>(m % 17 == 0), static_cast<BYTE>(m == 200 ? 0x80 : 0),
                           static_cast<BYTE>(m % 23 == 0), 0};
        records.insert(records.end(), r, r + 6);
    }
    SealNight(header, records);
}

void BM_ParseLargestDeviceImage(benchmark::State& state) {
    ParseDeviceImage<gannet::CTernAutoData>(state, MakeDeviceImage(Night, kHeaderWords, 12), SOMNIVALE_CEDAR);
}
BENCHMARK(BM_ParseLargestDeviceImage)->Unit(benchmark::kMillisecond);

void BM_ParseFullCard(benchmark::State& state) {
    int nights = 0;
    const CByteArray card = MakeCard(Night, {{16, 2, 1, 41}, "VER: S012345", 120, 49}, nights);
    ParseCard<gannet::CTernAutoData>(state, card, nights);
}
BENCHMARK(BM_ParseFullCard)->Unit(benchmark::kMicrosecond);

}  // namespace
