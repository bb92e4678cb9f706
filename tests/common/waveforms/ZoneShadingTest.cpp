// A zone's spans folded into the columns they change: the lines drawn from the fold are the
// picture of every span shaded on its own as a rectangle under an exclusive or, for spans apart,
// touching, overlapping, in one column twice, empty, at the left edge, and on strips of three
// rows and more.
#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <utility>
#include <vector>

#include "common/waveforms/ZoneShading.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace {

using Spans = std::vector<std::pair<int, int>>;

constexpr int kW = 120, kH = 40;

// The strips' picture after `draw`, over a background of curves' colours.
template <class Draw>
QImage Shaded(const Draw& draw) {
    platform::ui::EnsureApplication();
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(kW, kH, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) dc.SetPixel(x, y, RGB((x * 9) & 255, (y * 17) & 255, 90));
    const COLORREF shade = RGB(240, 240, 160);
    CPen pen(PS_SOLID, 1, shade);
    CBrush brush(shade);
    CGdiObject* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectObject(&brush);
    dc.SetROP2(R2_NOTXORPEN);
    draw(dc);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    QImage result = dc.GetImage()->copy();
    dc.SelectObject(old);
    return result;
}

// Strips of rows [top, bottom): three rows, four, and a taller one.
const std::pair<int, int> kStrips[] = {{1, 4}, {6, 10}, {12, 38}};

void SpanByRectangles(CDC& dc, const Spans& spans) {
    for (const auto& [from, to] : spans)
        for (const auto& [top, bottom] : kStrips) dc.Rectangle(from, top, to, bottom);
}

void FoldedLines(CDC& dc, const Spans& spans) {
    const std::vector<wave::ShadedColumns> runs = wave::ShadedColumnsOf(spans);
    std::vector<POINT> ends;
    for (const auto& [top, bottom] : kStrips) wave::AddShadingLines(runs, top, bottom, ends);
    if (ends.empty()) return;
    const std::vector<DWORD> sizes(ends.size() / 2, 2);
    dc.PolyPolyline(ends.data(), sizes.data(), static_cast<int>(sizes.size()));
}

int Differences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

TEST(ZoneShading, FoldedColumnsArePaintedAsEverySpanShadedAlone) {
    struct Case {
        const char* name;
        Spans spans;
    };
    std::vector<Case> cases = {
        {"apart", {{3, 9}, {20, 21}, {40, 44}}},
        {"touching", {{3, 9}, {9, 15}, {15, 16}}},
        {"overlapping", {{3, 12}, {8, 20}, {10, 11}}},
        {"one column twice", {{30, 31}, {30, 31}, {50, 52}, {51, 52}}},
        {"empty ones", {{10, 10}, {11, 11}, {20, 20}, {20, 20}, {25, 25}, {24, 26}}},
        {"at the left edge", {{0, 0}, {0, 3}, {1, 1}}},
        {"to the right edge", {{100, 120}, {119, 119}}},
    };
    // A year of minutes in a few columns: many short spans, most of them empty.
    std::mt19937 random(7);
    for (int k = 0; k < 4; ++k) {
        Spans spans;
        std::uniform_int_distribution<int> gap(0, 6 + 10 * k), width(0, 3 + 5 * k);
        for (int x = gap(random); x < kW;) {
            const int to = std::min(kW, x + width(random));
            spans.emplace_back(x, to);
            x = to + gap(random);
        }
        cases.push_back({"random", spans});
    }
    for (const Case& c : cases) {
        const QImage alone = Shaded([&](CDC& dc) { SpanByRectangles(dc, c.spans); });
        const QImage folded = Shaded([&](CDC& dc) { FoldedLines(dc, c.spans); });
        EXPECT_EQ(Differences(alone, folded), 0) << c.name;
    }
}
