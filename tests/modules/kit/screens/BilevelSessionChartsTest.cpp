// The bilevel displays' minute curves on a white picture, by pixels: the rate kept inside its
// strip (its start too, where a display asks for it), the leak drawn as recorded past its strip's
// top, and a settings mark at each minute that carries one and nowhere else.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/kit/screens/BilevelSessionCharts.h"
#include "platform/ui/CDC.h"
#include "tests/plover/drawings/DrawingShots.h"

namespace {

constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kMinutes = 10;
// Three strips of 80 pixels: rate 60..140, spontaneous 141..221, leak 222..300.
const CRect kArea(0, 60, 300, 300);
constexpr int kLeakTop = 222;

// Pixels of exactly that colour inside the rectangle.
int Count(const QImage& image, COLORREF colour, const CRect& r) {
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, image.width()); ++x)
            if (image.pixel(x, y) == qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour))) ++n;
    return n;
}

TEST(BilevelSessionCharts, TheRateStaysInItsStripTheLeakIsDrawnAsRecorded) {
    heron::RegisterStringTable();
    const struct {
        const char* name;
        bool clampStart;
        WORD rate;
        WORD leak;  // hundredths of l/s
        bool cyanAboveRate;
        bool magentaAboveLeak;
    } cases[] = {
        {"a rate of 40 drawn at 31", true, 40, 50, false, false},
        {"the start left as recorded", false, 40, 50, true, false},
        {"a leak of 300 l/min past the strip", true, 12, 500, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawing_test::Canvas canvas(400, 360);
        const std::vector<WORD> rate(kMinutes, c.rate), spontaneous(kMinutes, 50), leak(kMinutes, c.leak);
        std::vector<WORD> flags(kMinutes, 0);
        flags[5] = 0x80;
        const std::vector<modkit::MinuteStrip> strips = modkit::BilevelStrips(rate, &spontaneous, leak, c.clampStart);
        ASSERT_EQ(strips.size(), 3u);
        {
            CClientDC dc(&canvas);
            modkit::DrawMinuteStrips(&dc, kArea, 340, CSize(30, 14), kMinutes, strips, modkit::ChangedMinutes(flags),
                                     modkit::MarkReach::kScale);
        }
        const QImage image = canvas.Picture();
        const int cyanAbove = Count(image, kCyan, CRect(0, 0, kArea.right - 4, kArea.top + 1));
        EXPECT_EQ(cyanAbove > 0, c.cyanAboveRate) << cyanAbove;
        if (c.rate > 31) {
            EXPECT_GT(Count(image, kCyan, CRect(0, kArea.top + 1, kArea.right - 4, kArea.top + 2)), 0)
                << "a rate of 31 or more runs along the strip's top";
        }
        EXPECT_EQ(Count(image, kMagenta, CRect(0, 0, kArea.right - 4, kLeakTop)) > 0, c.magentaAboveLeak);
        // One mark, at minute 5 (x = 5 x 300 / 9): red in its columns only.
        const int x5 = 5 * 300 / 9;
        EXPECT_GT(Count(image, kRed, CRect(x5 - 1, kArea.top, x5 + 2, kArea.bottom)), kArea.Height() / 2);
        EXPECT_EQ(Count(image, kRed, CRect(0, 0, x5 - 2, 360)) + Count(image, kRed, CRect(x5 + 3, 0, 400, 360)), 0);
    }
}

}  // namespace
