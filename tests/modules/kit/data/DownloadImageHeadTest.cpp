// The download image's head as the Morvane download writes it, byte for byte against the layout
// written out by hand: the readers' fixtures are made with the same writer, so only this shows a
// field in the wrong place.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/morvane/data/DownloadImageHead.h"

namespace {

using modkit::morvane::DownloadImageHead;

TEST(DownloadImageHead, TheWriterPutsEachFieldInItsPlace) {
    DownloadImageHead head;
    head.copyStart = 0x100000;
    head.copyUnits = 0x0A0B0C;
    head.sessionArea = 0x112233;
    head.fourth = 0x445566;
    head.lastSession = 0x778899;
    head.sessionEnd = 0xAABBCC;
    head.headerFields = 0x24;
    for (std::size_t i = 0; i < head.layout.size(); ++i) head.layout[i] = static_cast<BYTE>(0xD0 + i);
    // The layout's patient block: its length at image bytes 27-28, its address at 29-31.
    head.layout[7] = 0x01;
    head.layout[8] = 0x02;
    head.layout[9] = 0x03;
    head.layout[10] = 0x04;
    head.layout[11] = 0x05;

    CByteArray image;
    image.SetSize(60);
    for (INT_PTR i = 0; i < image.GetSize(); ++i) image[i] = 0xEE;
    modkit::morvane::WriteDownloadImageHead(head, image);

    const std::vector<BYTE> expected = {
        0x01,                                            // 0: a device image
        0x00, 0x00, 0x10,                                // 1-3: A1, low byte first
        0x0C, 0x0B, 0x0A,                                // 4-6: A2
        0x33, 0x22, 0x11,                                // 7-9: A3
        0x66, 0x55, 0x44,                                // 10-12: not read
        0x99, 0x88, 0x77,                                // 13-15: A5
        0xCC, 0xBB, 0xAA,                                // 16-18: A6
        0x24,                                            // 19: B
        0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,        // 20-26: the layout answer
        0x01, 0x02,                                      // 27-28: L, high byte first
        0x03, 0x04, 0x05,                                // 29-31: A7, high byte first
        0xDC, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3,  // 32-46
        0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA,
        0xEE,  // 47 on: the memory copy, untouched
    };
    ASSERT_EQ(image.GetSize(), 60);
    EXPECT_EQ(std::vector<BYTE>(image.GetData(), image.GetData() + expected.size()), expected);
    EXPECT_EQ(head.PatientInfoUnits(), 0x0102);
    EXPECT_EQ(head.PatientInfoAddress(), 0x030405u);

    // An image too short for the head grows to hold it.
    CByteArray empty;
    modkit::morvane::WriteDownloadImageHead(head, empty);
    ASSERT_EQ(empty.GetSize(), 47);
    EXPECT_EQ(std::vector<BYTE>(empty.GetData(), empty.GetData() + 47),
              std::vector<BYTE>(expected.begin(), expected.begin() + 47));
}

}  // namespace
