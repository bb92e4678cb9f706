// The Morvane waveform reports' scroll arithmetic: what a scroll code does to a bar's position,
// what a new zoom or position does to the displayed stretch and its cursor, and when the bars
// and buttons are enabled.

#include <gtest/gtest.h>

#include <optional>

#include "modules/kit/morvane/analysis/WaveFormWindow.h"
#include "platform/ui/UiConstants.h"

namespace modkit::morvane {
namespace {

// These tests drive a MinuteWindow, and the functions that work on its bars, with plain numbers
// and no window on screen. ShowAll sets the total and shows all of it, Zoom changes how many
// minutes are shown, and MoveTo changes the first one. ZoomBar and PositionBar then describe the
// result as minimum, maximum, page and position. NewBarPosition turns a scroll code into a wanted
// position, or into nothing when the bar should not move.
TEST(MorvaneWaveFormWindow, BarsOfAFilledGraph) {
    MinuteWindow w;
    w.ShowAll(800);
    EXPECT_EQ(w.count, 800);
    EXPECT_EQ(w.start, 0);
    EXPECT_EQ(w.cursor, 400);
    // The zoom bar runs from 60 to N, the position bar keeps the first minute within N - C.
    EXPECT_EQ(w.ZoomBar(), (BarInfo{60, 859, 60, 800}));
    // A bar's last reachable position is maximum - page + 1: 859 - 60 + 1 = 800 for the zoom bar,
    // and 799 - 800 + 1 = 0 here, so a full view cannot scroll.
    EXPECT_EQ(w.PositionBar(), (BarInfo{0, 799, 800, 0}));
    EXPECT_EQ(KeptPosition(w.ZoomBar(), 900), 800);
    EXPECT_EQ(KeptPosition(w.ZoomBar(), 10), 60);
}

TEST(MorvaneWaveFormWindow, ScrollCodes) {
    const BarInfo zoom{60, 859, 60, 800};
    const BarInfo atMinimum{60, 859, 60, 60};
    const BarInfo position{0, 799, 100, 350};
    struct Case {
        const char* what;
        BarInfo bar;
        UINT code;
        int track;
        int displayed;
        std::optional<int> wanted;
    };
    // The wanted position is held between the bar's minimum and maximum, but not to its last
    // reachable position: zooming out from 800 asks for 860 and gets 859, and the right end gives
    // 799 although a page of 100 stops at 700. No value means there is nothing to do, as when the
    // position would not change.
    const Case cases[] = {
        {"zoom in: a page fewer", zoom, SB_PAGELEFT, 0, 800, 740},
        {"an arrow steps a page too", zoom, SB_LINELEFT, 0, 800, 740},
        {"zoom in at the minimum does nothing", atMinimum, SB_PAGELEFT, 0, 60, std::nullopt},
        {"zoom out asks past N; the bar keeps N", zoom, SB_PAGERIGHT, 0, 800, 859},
        {"zoom out at the maximum does nothing", {60, 859, 60, 859}, SB_PAGERIGHT, 0, 800, std::nullopt},
        {"a step below the minimum stops there", {60, 859, 60, 100}, SB_PAGELEFT, 0, 100, 60},
        {"thumb released", position, SB_THUMBPOSITION, 500, 800, 500},
        {"thumb dragged below 720 shown follows", position, SB_THUMBTRACK, 500, 719, 500},
        {"thumb dragged with 720 shown waits", position, SB_THUMBTRACK, 500, 720, std::nullopt},
        {"thumb at the same place", position, SB_THUMBPOSITION, 350, 100, std::nullopt},
        {"to the left end", position, SB_LEFT, 0, 100, 0},
        {"to the right end", position, SB_RIGHT, 0, 100, 799},
        {"the end of a scroll moves nothing", position, SB_ENDSCROLL, 0, 100, std::nullopt},
        {"a track position out of range is brought in", position, SB_THUMBPOSITION, 5000, 100, 799},
    };
    for (const Case& c : cases) EXPECT_EQ(NewBarPosition(c.bar, c.code, c.track, c.displayed), c.wanted) << c.what;
}

TEST(MorvaneWaveFormWindow, ZoomCentresOnTheCursor) {
    struct Case {
        const char* what;
        int total, cursor, shown;
        int start, count;
    };
    // The first minute is the cursor less half the minutes shown, held between 0 and N - C: 400 -
    // 370 = 30, then 400 - 340 = 60. For the cursor at 790, 790 - 60 = 730 is cut to 800 - 120 =
    // 680.
    const Case cases[] = {
        {"two nights of 420 and 380: first zoom in", 800, 400, 740, 30, 740},
        {"second zoom in", 800, 400, 680, 60, 680},
        {"cursor near the end: kept inside", 800, 790, 120, 680, 120},
        {"cursor at the start", 800, 3, 120, 0, 120},
        {"more than there is", 100, 50, 160, 0, 100},
    };
    for (const Case& c : cases) {
        MinuteWindow w;
        w.ShowAll(c.total);
        // Set after ShowAll, which puts the cursor in the middle, and before Zoom, which centres
        // on it.
        w.cursor = c.cursor;
        w.Zoom(c.shown);
        EXPECT_EQ(w.start, c.start) << c.what;
        EXPECT_EQ(w.count, c.count) << c.what;
        EXPECT_EQ(w.cursor, c.cursor) << c.what;
        EXPECT_EQ(w.PositionBar(), (BarInfo{0, c.total - 1, c.count, c.start})) << c.what;
    }
}

TEST(MorvaneWaveFormWindow, ScrollingKeepsTheCursorInside) {
    struct Case {
        const char* what;
        int cursor, first;
        int start, newCursor;
    };
    // With 120 minutes shown from 300, the last one is 300 + 120 - 1 = 419. A cursor outside the
    // stretch goes to its nearer end.
    const Case cases[] = {
        {"cursor left behind: the first minute shown", 100, 300, 300, 300},
        {"cursor passed: the last minute shown", 700, 300, 300, 419},
        {"cursor inside stays", 350, 300, 300, 350},
        {"cursor on the last minute shown stays", 419, 300, 300, 419},
        {"cursor one past it moves back", 420, 300, 300, 419},
        {"a start past N - C is kept at it", 10, 790, 680, 680},
    };
    for (const Case& c : cases) {
        MinuteWindow w;
        w.ShowAll(800);
        // Leaves 120 of 800 minutes on screen, so the first minute can go no further than 680.
        w.Zoom(120);
        w.cursor = c.cursor;
        w.MoveTo(c.first);
        EXPECT_EQ(w.start, c.start) << c.what;
        EXPECT_EQ(w.cursor, c.newCursor) << c.what;
    }
}

TEST(MorvaneWaveFormWindow, WhatIsEnabled) {
    struct Case {
        int total, channels;
        bool zoom, position, output;
    };
    // Zooming needs more than 60 minutes, the least the bar can show. Output needs at least two
    // minutes, and one channel is too few even with 800.
    const Case cases[] = {
        {0, 11, false, false, false}, {1, 11, false, false, false}, {2, 11, false, false, true},
        {60, 11, false, false, true}, {61, 11, true, false, true},  {800, 1, true, false, false},
    };
    for (const Case& c : cases) {
        MinuteWindow w;
        w.ShowAll(c.total);
        EXPECT_EQ(w.ZoomEnabled(), c.zoom) << c.total;
        EXPECT_EQ(w.PositionEnabled(), c.position) << c.total;
        EXPECT_EQ(w.OutputEnabled(c.channels), c.output) << c.total;
    }
    MinuteWindow zoomed;
    zoomed.ShowAll(800);
    // With 740 of 800 minutes shown there are 60 left to scroll through, which enables the
    // position bar.
    zoomed.Zoom(740);
    EXPECT_TRUE(zoomed.PositionEnabled());
}

}  // namespace
}  // namespace modkit::morvane
