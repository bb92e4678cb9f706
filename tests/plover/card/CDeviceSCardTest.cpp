// The memory card: scrambled reads and writes with the read-back check, the header and its
// checksum, erasing and formatting.

#include <gtest/gtest.h>

#include "plover/card/CDeviceSCard.h"
#include "tests/plover/ArchiveBytes.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using card_test::MemoryCard;
using card_test::MemoryCardState;
using plover_test::Bytes;
using plover_test::Hex;

// A header of 16 checked bytes, as the device writes it:
const Bytes kPlainHeader =
    Hex("10"                                      // N = 16
        "02"                                      // control: data card
        "01"                                      // layout version 1
        "28"                                      // model byte 40
        "56 45 52 3A 20 53 30 31 32 33 34 35 00"  // "VER: S012345", NUL
        "F4");                                    // sum of bytes 1 to 16
// The same bytes as they lie on the card.
const Bytes kCardHeader = Hex("4A 58 5B 72 0C 1F 08 60 7A 09 6A 6B 68 69 6E 6F 5A AE");

// XOR with one byte undoes itself, so the same function turns plain bytes into card bytes and
// back. In the two headers above, 0x10 lies on the card as 0x4A and applying the mask again gives
// 0x10. The argument is a copy, so the caller's bytes stay plain.
Bytes Scrambled(Bytes b) {
    for (BYTE& x : b) x ^= kCardScrambleMask;
    return b;
}

CByteArray Array(const Bytes& v) {
    CByteArray a;
    for (BYTE b : v) a.Add(b);
    return a;
}

Bytes Plain(const CByteArray& a) {
    return {a.begin(), a.end()};
}

// A card of `size` bytes holding `plain` (scrambled) at its start and a pattern after it.
std::shared_ptr<MemoryCardState> Card(const Bytes& plain, std::size_t size = 512) {
    auto state = std::make_shared<MemoryCardState>();
    Bytes content = plain;
    // The filler changes from byte to byte (index 20 gives 260, stored as 4), so a stray write or
    // a shifted read shows up. When the plain bytes already fill the size, nothing is added and
    // nothing is cut.
    for (std::size_t i = content.size(); i < size; ++i) content.push_back(static_cast<BYTE>(i * 13));
    state->bytes = Scrambled(content);
    return state;
}

// The card object owns its MemoryCard, but the state behind it is shared, so a test can set
// failures and inspect the bytes after handing the reader over.
CDeviceSCard On(const std::shared_ptr<MemoryCardState>& state) {
    return CDeviceSCard(std::make_unique<MemoryCard>(state));
}

TEST(CDeviceSCardTest, TheScrambleIsOneFixedByteBothWays) {
    auto state = std::make_shared<MemoryCardState>();
    state->bytes = kCardHeader;
    CDeviceSCard card = On(state);
    CEvent event;
    CByteArray bytes;
    int count = 0;
    ASSERT_EQ(card.Read(bytes, count, event), 0);
    // One length byte, 16 checked bytes and one sum byte.
    EXPECT_EQ(count, 18);
    EXPECT_EQ(Plain(bytes), kPlainHeader);

    CByteArray plain = Array(kPlainHeader);
    ASSERT_EQ(card.Write(plain, 18), 0);
    EXPECT_EQ(state->bytes, kCardHeader);
}

TEST(CDeviceSCardTest, ParseHeaderChecksLengthAndSum) {
    // N is 0x19 = 25, so the sum lies at index 25 + 1 and 27 bytes are needed. Bytes 1 to 25 add
    // up to 772, and 772 - 3 * 256 = 4, the last byte.
    Bytes longHeader = Hex("19 02 01 2A 56 45 52 3A 20 42 30 30 30 31 30 30 00 01 02 03 04 05 06 07 08 09 04");
    Bytes badSum = kPlainHeader;
    // Turns the sum 0xF4 into 0xF5 and leaves the checked bytes alone, so only the comparison of
    // the sums can refuse it.
    badSum[17] ^= 1;
    struct Case {
        const char* name;
        Bytes bytes;
        int count;
        int result;
    } cases[] = {
        {"good header", kPlainHeader, 18, 0},
        {"one byte short of N + 2", kPlainHeader, 17, SCARD_E_CANCELLED},
        {"checksum off by one bit", badSum, 18, SCARD_E_CANCELLED},
        {"N = 25 with 26 bytes", longHeader, 26, SCARD_E_CANCELLED},
        {"N = 25 with 27 bytes", longHeader, 27, 0},
        {"a single byte", Hex("00"), 1, SCARD_E_CANCELLED},
        {"nothing", {}, 0, SCARD_E_CANCELLED},
        {"count beyond the bytes held", kPlainHeader, 256, 0},
    };
    for (const Case& c : cases) {
        CDeviceSCardHeader header;
        // Values that no case contains, so a parse that fails after filling in part of the header
        // is noticed.
        header.SetSize(99);
        header.SetSoftVersion(u"before");
        EXPECT_EQ(CDeviceSCard::ParseHeader(header, Array(c.bytes), c.count), c.result) << c.name;
        if (c.result != 0) {
            EXPECT_EQ(header.GetSize(), 99) << c.name << ": the header stays as it was";
            EXPECT_EQ(header.GetSoftVersion(), CString(u"before")) << c.name;
        }
    }
}

TEST(CDeviceSCardTest, ParseHeaderFillsEveryField) {
    CDeviceSCardHeader header;
    ASSERT_EQ(CDeviceSCard::ParseHeader(header, Array(kPlainHeader), 18), 0);
    EXPECT_EQ(header.GetSize(), 16);
    EXPECT_EQ(header.GetControl(), SCARD_CONTROL_DATA);
    EXPECT_EQ(header.GetVersion(), 1);
    EXPECT_EQ(header.GetDeviceType(), HW_SOMNIVALE_BIRCH);
    EXPECT_EQ(header.GetSoftVersion(), CString(u"VER: S012345"));

    // Copy construction and assignment are checked apart, since either could miss a field that the
    // other carries over.
    CDeviceSCardHeader copy(header);
    CDeviceSCardHeader assigned;
    assigned = header;
    for (const CDeviceSCardHeader* h : {&copy, &assigned}) {
        EXPECT_EQ(h->GetSize(), 16);
        EXPECT_EQ(h->GetControl(), SCARD_CONTROL_DATA);
        EXPECT_EQ(h->GetVersion(), 1);
        EXPECT_EQ(h->GetDeviceType(), HW_SOMNIVALE_BIRCH);
        EXPECT_EQ(h->GetSoftVersion(), CString(u"VER: S012345"));
    }
}

TEST(CDeviceSCardTest, SoftwareVersionComesOnlyFromTheBytesRead) {
    // N = 2: control and version checked (sum 03); the version text lies beyond the header.
    const Bytes bytes = Hex("02 02 01 03 56 45 52 3A 20 53 30 31 32 33 34 35 36");
    // The text starts at index 4 and ends where the count does, even though the array holds more:
    // a count of 4 leaves none, 10 gives six characters and 17 gives all thirteen.
    struct Case {
        int count;
        const char16_t* version;
    } cases[] = {{4, u""}, {5, u"V"}, {10, u"VER: S"}, {17, u"VER: S0123456"}};
    for (const Case& c : cases) {
        CDeviceSCardHeader header;
        ASSERT_EQ(CDeviceSCard::ParseHeader(header, Array(bytes), c.count), 0) << c.count;
        EXPECT_EQ(header.GetSoftVersion(), CString(c.version)) << c.count;
        // The type is taken from index 3, which for N = 2 is also the place of the sum, hence 3.
        EXPECT_EQ(header.GetDeviceType(), static_cast<DEVICE_TYPE_HARDWARE>(3)) << c.count;
    }
}

TEST(CDeviceSCardTest, ReadHeaderResults) {
    CEvent event;
    {
        auto state = Card(kPlainHeader, 4096);
        CDeviceSCard card = On(state);
        CDeviceSCardHeader header;
        EXPECT_EQ(card.ReadHeader(header, event), 0);
        EXPECT_EQ(header.GetDeviceType(), HW_SOMNIVALE_BIRCH);
    }
    {
        Bytes damaged = kPlainHeader;
        // Changes a checked byte from 0x45 to 0x05 without adjusting the sum, so the card reads
        // well but the header is refused.
        damaged[5] ^= 0x40;
        CDeviceSCard card = On(Card(damaged));
        CDeviceSCardHeader header;
        EXPECT_EQ(card.ReadHeader(header, event), SCARD_E_CANCELLED);
    }
    {
        auto state = Card(kPlainHeader);
        state->failure = scard::kNoCard;
        CDeviceSCard card = On(state);
        CDeviceSCardHeader header;
        EXPECT_EQ(card.ReadHeader(header, event), scard::kNoCard) << "the reader's code passes on unchanged";
    }
}

TEST(CDeviceSCardTest, WriteLeavesTheCallersBufferAndWritesTheSameTwice) {
    auto state = Card({}, 64);
    CDeviceSCard card = On(state);
    const Bytes plain = Hex("01 02 03 04 05 06 07 08");
    CByteArray buffer = Array(plain);
    ASSERT_EQ(card.Write(buffer, 8), 0);
    EXPECT_EQ(Plain(buffer), plain);
    // The second write proves that scrambling works on a copy: had the first one scrambled the
    // caller's buffer, this one would undo it and put plain bytes on the card.
    ASSERT_EQ(card.Write(buffer, 8), 0);
    EXPECT_EQ(Bytes(state->bytes.begin(), state->bytes.begin() + 8), Scrambled(plain));
}

TEST(CDeviceSCardTest, WriteThatDoesNotReadBackFails) {
    // Each case sets one fault and leaves the others at their neutral values: -1 for no stuck
    // byte, 0 for no read limit and 0 for no failure. A read-back that differs gives -1, while a
    // reader's own error code is passed on.
    struct Case {
        const char* name;
        int stuckByte;
        std::size_t readLimit;
        LONG failure;
        int result;
    } cases[] = {
        {"a byte that keeps its value", 5, 0, 0, -1},
        {"a read-back shorter than the write", -1, 6, 0, -1},
        {"a reader that fails", -1, 0, scard::kCommFailure, scard::kCommFailure},
    };
    for (const Case& c : cases) {
        auto state = Card({}, 64);
        // Byte 5 of the card holds 5 * 13 = 0x41 before scrambling and the write wants 0xA6 there,
        // so keeping the old value is bound to show in the read-back.
        state->stuckByte = c.stuckByte;
        state->readLimit = c.readLimit;
        state->failure = c.failure;
        CDeviceSCard card = On(state);
        CByteArray buffer = Array(Hex("A1 A2 A3 A4 A5 A6 A7 A8"));
        EXPECT_EQ(card.Write(buffer, 8), c.result) << c.name;
    }
}

TEST(CDeviceSCardTest, EraseMarksTheHeaderAndKeepsEveryOtherByte) {
    auto state = Card(kPlainHeader, 1024);
    const Bytes before = state->bytes;
    CDeviceSCard card = On(state);
    ASSERT_EQ(card.Erase(), 0);

    Bytes expected = before;
    expected[1] = 0x10 ^ kCardScrambleMask;   // control: erased
    // The old sum 0xF4 loses control 0x02 and gains 0x10, which gives 0x102; only the low byte is
    // kept.
    expected[17] = 0x02 ^ kCardScrambleMask;  // sum of bytes 1 to 16 with control 0x10
    EXPECT_EQ(state->bytes, expected);

    CEvent event;
    CDeviceSCardHeader header;
    ASSERT_EQ(card.ReadHeader(header, event), 0);
    EXPECT_EQ(header.GetControl(), SCARD_CONTROL_ERASED);
}

TEST(CDeviceSCardTest, EraseRefusesALengthByteBeyondTheBytesRead) {
    Bytes header(256, 0);
    header[0] = 0xFF;  // N + 1 = 256 lies past the 256 bytes read
    // The card holds 300 bytes, so a byte does exist at index 256. The refusal must come from the
    // limit of the bytes read, before anything is written.
    auto state = Card(header, 300);
    const Bytes before = state->bytes;
    CDeviceSCard card = On(state);
    EXPECT_EQ(card.Erase(), SCARD_E_CANCELLED);
    EXPECT_EQ(state->bytes, before);
    EXPECT_EQ(state->writes, 0);
}

TEST(CDeviceSCardTest, FormatLeavesAnErasedHeaderAndBlankData) {
    // A valid header keeps its layout version, model and text and gets only a new control byte and
    // sum. The four 0xFF bytes make no valid header, so a new one with N = 16 is expected, its sum
    // 0x10 + 0xFF = 0x10F cut to 0x0F.
    struct Case {
        const char* name;
        Bytes header;
        Bytes expectedHeader;
    } cases[] = {
        {"header kept", kPlainHeader, Hex("10 10 01 28 56 45 52 3A 20 53 30 31 32 33 34 35 00 02")},
        {"new header on a card without one", Hex("FF FF FF FF"),
         Hex("10 10 00 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 0F")},
    };
    for (const Case& c : cases) {
        auto state = Card(c.header, 2048);
        CDeviceSCard card = On(state);
        ASSERT_EQ(card.FormatCard(), 0) << c.name;
        Bytes expected = c.expectedHeader;
        // Blank data means zero after unscrambling, so the card itself is expected to hold the
        // mask byte there, not zeros.
        expected.resize(2048, 0);
        EXPECT_EQ(state->bytes, Scrambled(expected)) << c.name;

        CEvent event;
        CDeviceSCardHeader header;
        ASSERT_EQ(card.ReadHeader(header, event), 0) << c.name;
        EXPECT_EQ(header.GetControl(), SCARD_CONTROL_ERASED) << c.name;
    }
}

TEST(CDeviceSCardTest, CopiesKeepCardTypeAndSerialNumberFlag) {
    auto state = Card(kPlainHeader);
    CDeviceSCard card = On(state);
    card.SetCardType(SCARD_MAINTENANCE_CARD);
    card.SetEnableSerialNumber(true);
    CDeviceSCard copy(card);
    // Starts on another card whose first plain bytes are 0 and 13, which is no valid header: N = 0
    // would need a sum of 0. A good header read below therefore shows that assignment replaced the
    // reader too.
    CDeviceSCard assigned = On(Card({}));
    assigned = card;
    CEvent event;
    for (CDeviceSCard* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetCardType(), SCARD_MAINTENANCE_CARD);
        EXPECT_TRUE(c->IsEnableSerialNumber());
        CDeviceSCardHeader header;
        EXPECT_EQ(c->ReadHeader(header, event), 0) << "the copy reaches the same card";
    }
}

}  // namespace
