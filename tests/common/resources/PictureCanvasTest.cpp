// The button face every strip and page draws: the border round the whole picture but its corners,
// the blend one pixel inside it from its first row to its last, the corners left as they were.

#include <gtest/gtest.h>

#include "common/resources/PictureCanvas.h"

namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;

bool Same(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(ButtonFace, BorderBlendAndCornersAtEachSizeAndRadius) {
    const Rgba border{10, 20, 30, 255};
    const Rgba top{250, 240, 230, 255};
    const Rgba bottom{100, 110, 120, 255};
    struct Case {
        int width, height, radius;
        bool cornersCut;  // a radius of one pixel rounds nothing
    };
    for (const Case& c : {Case{160, 24, 6, true}, Case{40, 30, 6, true}, Case{8, 6, 1, false}, Case{5, 5, 2, true}}) {
        PictureCanvas face(c.width, c.height, kMagenta);
        face.FillButtonFace(c.radius, border, top, bottom);
        const int midX = c.width / 2;
        const int midY = c.height / 2;
        EXPECT_TRUE(Same(face.At(0, 0), c.cornersCut ? kMagenta : border)) << c.width << "x" << c.height;
        EXPECT_TRUE(Same(face.At(c.width - 1, c.height - 1), c.cornersCut ? kMagenta : border))
            << c.width << "x" << c.height;
        for (auto [x, y] : {std::pair{midX, 0}, {midX, c.height - 1}, {0, midY}, {c.width - 1, midY}})
            EXPECT_TRUE(Same(face.At(x, y), border)) << c.width << "x" << c.height << " at " << x << "," << y;
        EXPECT_TRUE(Same(face.At(midX, 1), top)) << c.width << "x" << c.height;
        EXPECT_TRUE(Same(face.At(midX, c.height - 2), bottom)) << c.width << "x" << c.height;
    }
}

}  // namespace
