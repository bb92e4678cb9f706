// Parsing what one bilevel download brings: the largest device image the "@Y" length allows, a
// session ring of 8-hour nights filling it, and a full memory card. Reports the image bytes
// parsed per second.

#include "bench/TernParse.h"
#include "modules/petrel/data/CTernBilData.h"

namespace {

using namespace tern_bench;

constexpr unsigned kHeaderWords = 42;

// One night's header (42 words, a value per word, the checksum in the last) and its blocks,
// 8 bytes each.
void Night(int index, unsigned previous, Words& header, Bytes& blocks) {
    header.assign(kHeaderWords, 0);
    PutNightStart(index, header);
    const int values[] = {kMinutes / 60, 0, kMinutes / 60, 0, 14, 40, 30, 4000};
    for (std::size_t i = 0; i < std::size(values); ++i) header[5 + i] = static_cast<std::uint16_t>(values[i]);
    header[20] = static_cast<std::uint16_t>(previous & 0xFFFF);
    header[21] = static_cast<std::uint16_t>(previous >> 16);
    header[25] = kMinutes;
    const int tail[] = {80, 80, 60, 15, 45, 0x08, 150, 50, 120, 115, 5, 5, 3, 0x03};
    for (std::size_t i = 0; i < std::size(tail); ++i) header[27 + i] = static_cast<std::uint16_t>(tail[i]);
    blocks.clear();
    for (int m = 0; m < kMinutes; ++m) {
        const BYTE b[8] = {static_cast<BYTE>(10 + m % 20),
                           static_cast<BYTE>(m % 100),
                           static_cast<BYTE>(10 + m % 90),
                           static_cast<BYTE>(m % 17 == 0),
                           static_cast<BYTE>(m == 200 ? 0x80 : 0),
                           0,
                           0,
                           static_cast<BYTE>(40 + m % 50)};
        blocks.insert(blocks.end(), b, b + 8);
    }
    SealNight(header, blocks);
}

void BM_ParseLargestDeviceImage(benchmark::State& state) {
    ParseDeviceImage<petrel::CTernBilData>(state, MakeDeviceImage(Night, kHeaderWords, 16), SOMNIVALE_MAPLEST);
}
BENCHMARK(BM_ParseLargestDeviceImage)->Unit(benchmark::kMillisecond);

void BM_ParseFullCard(benchmark::State& state) {
    int nights = 0;
    const CByteArray card = MakeCard(Night, {{16, 2, 0, 0x2B}, "VER: B012345", 140, 26}, nights);
    ParseCard<petrel::CTernBilData>(state, card, nights);
}
BENCHMARK(BM_ParseFullCard)->Unit(benchmark::kMicrosecond);

}  // namespace
