#pragma once
// What the Tern modules' parse benchmarks share: the largest device image the "@Y" length allows
// (4095 × 1024 words of memory, a session ring of nights filling it) and a full 64 KiB memory
// card, each built from the module's own night, and the two timed loops over its data object.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/Collections.h"
#include "plover/model/DeviceType.h"

namespace tern_bench {

using Words = std::vector<std::uint16_t>;
using Bytes = std::vector<BYTE>;

inline constexpr unsigned kMemoryWords = 0xFFF * 1024;
inline constexpr unsigned kConfiguration = 0x100;
inline constexpr unsigned kPatientRef = 0x300;
inline constexpr unsigned kPatientInfo = 0x400;
inline constexpr unsigned kStack = 0x600;
inline constexpr unsigned kRing = 0x1000;
inline constexpr int kMinutes = 480;

inline BYTE Bcd(int v) {
    return static_cast<BYTE>((v / 10) << 4 | v % 10);
}

// Nights on consecutive days from 1 January 2000 (months of 28 days keep the arithmetic plain):
// the first five header words, day to minute of the start at 22:30.
inline void PutNightStart(int index, Words& header) {
    const int day = index % 28 + 1, month = index / 28 % 12 + 1, year = index / 336;
    const int values[] = {Bcd(day), Bcd(month), Bcd(year), Bcd(22), Bcd(30)};
    for (std::size_t i = 0; i < std::size(values); ++i) header[i] = static_cast<std::uint16_t>(values[i]);
}

// The header's last word: the 8-bit sum of the other words and of the records.
inline void SealNight(Words& header, const Bytes& records) {
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < header.size(); ++i) sum += header[i];
    for (BYTE b : records) sum += b;
    header.back() = static_cast<std::uint16_t>(sum & 0xFF);
}

// One module's night: its header words (the checksum last, the previous-night address given) and
// its minute records.
using NightWriter = void (*)(int index, unsigned previous, Words& header, Bytes& records);

struct DeviceImage {
    CByteArray bytes;
    unsigned sessions = 0;
};

// The ring filled with nights from kRing to the memory's end; `stackRecordWords` words a record
// of the ten-record settings stack.
inline DeviceImage MakeDeviceImage(NightWriter night, unsigned headerWords, unsigned stackRecordWords) {
    Words memory(kMemoryWords, 0);
    const char inventory[] = "INV0000042";
    for (unsigned i = 0; i < 10; ++i) memory[kConfiguration + 20 + i] = static_cast<BYTE>(inventory[i]);
    for (unsigned i = 0; i < 8; ++i) memory[kPatientRef + i] = static_cast<std::uint16_t>('A' + i);
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned k = 0; k < stackRecordWords; ++k)
            memory[kStack + stackRecordWords * r + k] = static_cast<std::uint16_t>(60 + r + k);
    unsigned at = kRing, newest = 0, count = 0;
    Words header;
    Bytes records;
    for (;;) {
        night(static_cast<int>(count), newest, header, records);
        if (at + headerWords + 2 + records.size() / 2 > kMemoryWords) break;
        newest = at;
        memory[at++] = 0xFEA1;
        for (std::uint16_t w : header) memory[at++] = w;
        memory[at++] = 0x0392;
        for (std::size_t i = 0; i < records.size(); i += 2)
            memory[at++] = static_cast<std::uint16_t>(records[i] << 8 | records[i + 1]);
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
    head.push_back(static_cast<BYTE>(headerWords));
    be(head, 0, 2);
    be(head, 0x98, 2), be(head, kConfiguration, 3);
    be(head, 0x100, 2), be(head, kPatientInfo, 3);
    be(head, 0, 2), be(head, 0, 3);
    be(head, 0, 2), be(head, 0, 3);
    be(head, 8, 2), be(head, kPatientRef, 3);
    be(head, 0, 5);
    be(head, kStack, 3);
    head.insert(head.end(), {10, static_cast<BYTE>(stackRecordWords), 3});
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

inline Bytes Section(const Bytes& body) {
    BYTE sum = 0;
    for (BYTE b : body) sum = static_cast<BYTE>(sum + b);
    Bytes s = {static_cast<BYTE>(body.size() >> 8), static_cast<BYTE>(body.size())};
    s.insert(s.end(), body.begin(), body.end());
    s.push_back(sum);
    return s;
}

// The module's card: its header fields (the length byte first) and version text, and the sizes of
// its blocks 6 and 7.
struct CardLayout {
    Bytes headerFields;
    const char* version;
    std::size_t block6;
    std::size_t block7;
};

// A 64 KiB card: header, the seven blocks, the patient bytes and as many nights as fit, the
// newest ending at the card's end (the space before the oldest blank).
inline CByteArray MakeCard(NightWriter night, const CardLayout& layout, int& nights) {
    constexpr std::size_t kCardSize = 65536;
    Bytes header = layout.headerFields;
    for (char c : std::string(layout.version)) header.push_back(static_cast<BYTE>(c));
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
                            Bytes(layout.block6, 60),
                            Bytes(layout.block7, 50)};
    for (std::size_t i = 0; i < std::size(blocks); ++i) {
        Bytes body = blocks[i];
        if (i == 2) body[5] = 200;  // session counter
        const Bytes s = Section(body);
        card.insert(card.end(), s.begin(), s.end());
    }
    card.resize(card.size() + 512, 0);
    Words h;
    Bytes records;
    night(0, 0, h, records);
    const std::size_t record = 4 + 2 * h.size() + records.size();
    nights = static_cast<int>((kCardSize - card.size()) / record);
    card.resize(kCardSize - static_cast<std::size_t>(nights) * record, 0);
    for (int n = 0; n < nights; ++n) {
        night(n, 0, h, records);
        card.insert(card.end(), {0xFE, 0xA1});
        for (std::uint16_t w : h) card.insert(card.end(), {static_cast<BYTE>(w >> 8), static_cast<BYTE>(w)});
        card.insert(card.end(), {0x03, 0x92});
        card.insert(card.end(), records.begin(), records.end());
    }
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    return image;
}

template <class Data>
void ParseDeviceImage(benchmark::State& state, const DeviceImage& image, DeviceType model) {
    heron::RegisterStringTable();
    int sessions = 0;
    for (auto _ : state) {
        Data data;
        data.SetDeviceType(model);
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

template <class Data>
void ParseCard(benchmark::State& state, const CByteArray& card, int nights) {
    heron::RegisterStringTable();
    int sessions = 0;
    for (auto _ : state) {
        Data data;
        data.SetRawData(card);
        benchmark::DoNotOptimize(data.SortSessionFromDLD());
        sessions = data.GetSessionCount();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * card.GetSize());
    state.counters["sessions"] = sessions;
    state.counters["nights_on_card"] = nights;
}

}  // namespace tern_bench
