// The download image's head byte for byte and as its reader reads it, the counters of a download,
// the previous-session pointer's word order and when an image is complete.

#include <gtest/gtest.h>

#include "modules/kit/tern/data/DeviceImageHead.h"
#include "modules/kit/tern/device/DownloadImage.h"

namespace {

using modkit::tern::DeviceImageHead;
using modkit::tern::DownloadImage;
using modkit::tern::ReadDeviceImageHead;
using modkit::tern::WriteDeviceImageHead;

// The previous-session pointer as the auto-CPAP devices keep it: high word at byte 38.
constexpr DownloadImage::PointerLayout kPointer{38, 36};

CByteArray Bytes(std::size_t n, BYTE first) {
    CByteArray b;
    for (std::size_t i = 0; i < n; ++i) b.Add(static_cast<BYTE>(first + i));
    return b;
}

TEST(DownloadImage, TheHeadIsLaidOutByteForByte) {
    DownloadImage::Head h;
    h.start = 0x123456;
    h.length = 0xA000;
    h.ringStart = 0x1000;
    h.ringLength = 0x2000;
    h.previousSession = 0x7F2E5D4C;  // only the low 24 bits are kept
    h.currentSession = 0x2FFF;
    h.sessionSize = 38;
    h.dataAddresses = Bytes(27, 0x10);
    h.flashDate = Bytes(5, 0x40);
    h.settingsStack = Bytes(6, 0x50);
    h.flowInfo = Bytes(18, 0x60);
    CByteArray image;
    ASSERT_TRUE(WriteDeviceImageHead(h, image));
    ASSERT_EQ(image.GetSize(), 76);
    const BYTE expected[20] = {1,    0x56, 0x34, 0x12, 0x00, 0xA0, 0x00, 0x00, 0x10, 0x00,
                               0x00, 0x20, 0x00, 0x4C, 0x5D, 0x2E, 0xFF, 0x2F, 0x00, 38};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(image[i], expected[i]) << i;
    EXPECT_EQ(image[20], 0x10);
    EXPECT_EQ(image[46], 0x10 + 26);
    EXPECT_EQ(image[47], 0x40);
    EXPECT_EQ(image[52], 0x50);
    EXPECT_EQ(image[58], 0x60);
    EXPECT_EQ(image[75], 0x60 + 17);

    // The reader finds what was written where it looks.
    DeviceImageHead read;
    ASSERT_TRUE(ReadDeviceImageHead(image, read));
    EXPECT_EQ(read.base, 0x123456u);
    EXPECT_EQ(read.ringStart, 0x1000u);
    EXPECT_EQ(read.ringLength, 0x2000u);
    EXPECT_EQ(read.lastSession, 0x2E5D4Cu);
    EXPECT_EQ(read.nextSession, 0x2FFFu);
    EXPECT_EQ(read.sessionWords, 38);
    EXPECT_EQ(read.configurationAddress, 0x141516u) << "the \"@w\" answer's bytes 4-6";
    EXPECT_EQ(read.stackAddress, 0x505152u) << "the \"@x\" answer";
    EXPECT_EQ(read.stackIndex, 0x55);

    // An answer of another size: no head at all, and what the buffer held is gone.
    h.flowInfo = Bytes(17, 0);
    EXPECT_FALSE(WriteDeviceImageHead(h, image));
    EXPECT_EQ(image.GetSize(), 0);
}

TEST(DownloadImage, CountersPointerAndCompleteness) {
    const struct {
        UINT length, blocks, remainder;
        int upper;
    } splits[] = {{0x4000, 1, 0, 2}, {0xA000, 2, 0x2000, 3}, {0x0400, 0, 0x400, 1}, {0, 0, 0, 1}};
    for (const auto& c : splits) {
        SCOPED_TRACE(c.length);
        const DownloadImage::Counters k = DownloadImage::Split(c.length, 0x40);
        EXPECT_EQ(k.blockSize, 0x4000u);
        EXPECT_EQ(k.blockCount, c.blocks);
        EXPECT_EQ(k.remainder, c.remainder);
        EXPECT_EQ(k.nextAddress, 0x40u);
        EXPECT_EQ(k.blockIndex, 0u);
        EXPECT_EQ(DownloadImage::ProgressUpper(k), c.upper);
    }

    // Bytes 38-39 are the high word, 36-37 the low word.
    CByteArray header = Bytes(40, 0);
    header[36] = 0x12;
    header[37] = 0x34;
    header[38] = 0x00;
    header[39] = 0x05;
    UINT pointer = 1;
    EXPECT_TRUE(DownloadImage::PreviousSessionPointer(header, kPointer, pointer));
    EXPECT_EQ(pointer, 0x00051234u);
    header.SetSize(39);
    EXPECT_FALSE(DownloadImage::PreviousSessionPointer(header, kPointer, pointer));
    EXPECT_EQ(pointer, 0u) << "nothing beyond the answer is read";

    CByteArray image = Bytes(76 + 2 * 0x500, 0);
    EXPECT_TRUE(DownloadImage::IsComplete(image, 0x500));
    EXPECT_FALSE(DownloadImage::IsComplete(image, 0x501)) << "the last words are missing";
    image.SetSize(76 + 2 * 0x400);
    EXPECT_FALSE(DownloadImage::IsComplete(image, 0x500));
}

}  // namespace
