// Parsing what one bilevel download brings: the largest device image the "@Y" length allows
// (4095 × 1024 words of memory, a session ring of 8-hour nights filling it) and a full memory
// card. Reports the image bytes parsed per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"

namespace {

using Words = std::vector<std::uint16_t>;
using Bytes = std::vector<BYTE>;

constexpr unsigned kMemoryWords = 0xFFF * 1024;
constexpr unsigned kConfiguration = 0x100;
constexpr unsigned kPatientRef = 0x300;
constexpr unsigned kPatientInfo = 0x400;
constexpr unsigned kStack = 0x600;
constexpr unsigned kRing = 0x1000;
constexpr unsigned kHeaderWords = 42;
constexpr int kMinutes = 480;

BYTE Bcd(int v) {
    return static_cast<BYTE>((v / 10) << 4 | v % 10);
}

// One night's header (42 words, a value per word, the checksum in the last) and its blocks,
// 8 bytes each.
void Night(int index, unsigned previous, Words& header, Bytes& blocks) {
    // Nights on consecutive days from 1 January 2000 (months of 28 days keep the arithmetic plain).
    const int day = index % 28 + 1, month = index / 28 % 12 + 1, year = index / 336;
    header.assign(kHeaderWords, 0);
    const int values[] = {Bcd(day),      Bcd(month), Bcd(year), Bcd(22), Bcd(30), kMinutes / 60, 0,
                          kMinutes / 60, 0,          14,        40,      30,      4000};
    for (std::size_t i = 0; i < std::size(values); ++i) header[i] = static_cast<std::uint16_t>(values[i]);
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
    unsigned sum = 0;
    for (unsigned i = 0; i < kHeaderWords - 1; ++i) sum += header[i];
    for (BYTE b : blocks) sum += b;
    header[kHeaderWords - 1] = static_cast<std::uint16_t>(sum & 0xFF);
}

struct DeviceImage {
    CByteArray bytes;
    unsigned sessions = 0;
};

DeviceImage MakeDeviceImage() {
    Words memory(kMemoryWords, 0);
    const char inventory[] = "INV0000042";
    for (unsigned i = 0; i < 10; ++i) memory[kConfiguration + 20 + i] = static_cast<BYTE>(inventory[i]);
    for (unsigned i = 0; i < 8; ++i) memory[kPatientRef + i] = static_cast<std::uint16_t>('A' + i);
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned k = 0; k < 16; ++k) memory[kStack + 16 * r + k] = static_cast<std::uint16_t>(60 + r + k);
    const unsigned nightWords = kHeaderWords + 2 + 4 * kMinutes;
    unsigned at = kRing, newest = 0, count = 0;
    Words header;
    Bytes blocks;
    while (at + nightWords <= kMemoryWords) {
        Night(static_cast<int>(count), newest, header, blocks);
        newest = at;
        memory[at++] = 0xFEA1;
        for (std::uint16_t w : header) memory[at++] = w;
        memory[at++] = 0x0392;
        for (std::size_t i = 0; i < blocks.size(); i += 2)
            memory[at++] = static_cast<std::uint16_t>(blocks[i] << 8 | blocks[i + 1]);
        ++count;
    }
    const auto le24 = [](Bytes& b, unsigned v) {
        for (int i = 0; i < 3; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    const auto be = [](Bytes& b, unsigned v, int n) {
        for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    Bytes head = {1};
    le24(head, 0);
    le24(head, kMemoryWords);
    le24(head, kRing);
    le24(head, kMemoryWords - kRing);
    le24(head, newest);
    le24(head, at);
    head.push_back(kHeaderWords);
    be(head, 0, 2);
    be(head, 0x98, 2), be(head, kConfiguration, 3);
    be(head, 0x100, 2), be(head, kPatientInfo, 3);
    be(head, 0, 2), be(head, 0, 3);
    be(head, 0, 2), be(head, 0, 3);
    be(head, 8, 2), be(head, kPatientRef, 3);
    be(head, 0, 5);
    be(head, kStack, 3);
    head.insert(head.end(), {10, 16, 3});
    for (char c : std::string("000000000000000000")) head.push_back(static_cast<BYTE>(c));
    DeviceImage image;
    image.sessions = count;
    image.bytes.SetSize(static_cast<INT_PTR>(head.size() + 2 * memory.size()));
    BYTE* out = image.bytes.GetData();
    out = std::copy(head.begin(), head.end(), out);
    for (std::uint16_t w : memory) {
        *out++ = static_cast<BYTE>(w >> 8);
        *out++ = static_cast<BYTE>(w);
    }
    return image;
}

void BM_ParseLargestDeviceImage(benchmark::State& state) {
    heron::RegisterStringTable();
    const DeviceImage image = MakeDeviceImage();
    int sessions = 0;
    for (auto _ : state) {
        petrel::CTernBilData data;
        data.SetDeviceType(SOMNIVALE_MAPLEST);
        data.SetTotalSessionsCount(image.sessions);
        data.SetRawData(image.bytes);
        benchmark::DoNotOptimize(data.SortSessionFromDLD());
        sessions = data.GetSessionCount();
        state.counters["refused"] = data.GetNotOKSessionCount();
    }
    state.counters["built"] = image.sessions;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * image.bytes.GetSize());
    state.counters["sessions"] = sessions;
    state.counters["image_MB"] = static_cast<double>(image.bytes.GetSize()) / 1e6;
}
BENCHMARK(BM_ParseLargestDeviceImage)->Unit(benchmark::kMillisecond);

Bytes Section(const Bytes& body) {
    BYTE sum = 0;
    for (BYTE b : body) sum = static_cast<BYTE>(sum + b);
    Bytes s = {static_cast<BYTE>(body.size() >> 8), static_cast<BYTE>(body.size())};
    s.insert(s.end(), body.begin(), body.end());
    s.push_back(sum);
    return s;
}

// A 64 KiB card: header, the seven blocks, the patient bytes and as many nights as fit, the
// newest ending at the card's end (the space before the oldest blank).
CByteArray MakeCard(int& nights) {
    constexpr std::size_t kCardSize = 65536;
    Bytes header = {16, 2, 0, 0x2B};
    for (char c : std::string("VER: B012345")) header.push_back(static_cast<BYTE>(c));
    header.push_back(0);
    BYTE sum = 0;
    for (std::size_t i = 1; i < header.size(); ++i) sum = static_cast<BYTE>(sum + header[i]);
    header.push_back(sum);
    Bytes card = header;
    const Bytes blocks[] = {Bytes{0x30, 0x15, 0x09, 0x03, 0x22, 0x04, 0x21},
                            Bytes{0x01, 0x2C, 0x00, 0x1E, 0x00, 0x78},
                            Bytes(32, 0),
                            Bytes(30, 0),
                            Bytes(306, 0),
                            Bytes(140, 60),
                            Bytes(26, 50)};
    for (std::size_t i = 0; i < std::size(blocks); ++i) {
        Bytes body = blocks[i];
        if (i == 2) body[5] = 200;  // session counter
        const Bytes s = Section(body);
        card.insert(card.end(), s.begin(), s.end());
    }
    card.resize(card.size() + 512, 0);
    const std::size_t record = 88 + 8 * kMinutes;
    nights = static_cast<int>((kCardSize - card.size()) / record);
    card.resize(kCardSize - static_cast<std::size_t>(nights) * record, 0);
    Words h;
    Bytes nightBlocks;
    for (int n = 0; n < nights; ++n) {
        Night(n, 0, h, nightBlocks);
        card.insert(card.end(), {0xFE, 0xA1});
        for (std::uint16_t w : h) card.insert(card.end(), {static_cast<BYTE>(w >> 8), static_cast<BYTE>(w)});
        card.insert(card.end(), {0x03, 0x92});
        card.insert(card.end(), nightBlocks.begin(), nightBlocks.end());
    }
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    return image;
}

void BM_ParseFullCard(benchmark::State& state) {
    heron::RegisterStringTable();
    int nights = 0;
    const CByteArray card = MakeCard(nights);
    int sessions = 0;
    for (auto _ : state) {
        petrel::CTernBilData data;
        data.SetRawData(card);
        benchmark::DoNotOptimize(data.SortSessionFromDLD());
        sessions = data.GetSessionCount();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * card.GetSize());
    state.counters["sessions"] = sessions;
    state.counters["nights_on_card"] = nights;
}
BENCHMARK(BM_ParseFullCard)->Unit(benchmark::kMicrosecond);

}  // namespace
