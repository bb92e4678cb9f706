#pragma once
// The arithmetic of the Morvane waveform reports' two scroll bars, as pure rules: the minutes a
// report holds (N), the first one shown (S), how many are shown (C) and the cursor, how a bar's
// step, page or thumb moves a bar's position, and what each new position does to the window.
// The zoom bar's position is the number of minutes shown (60 to N, a page of 60), the position
// bar's the first minute shown (a page of C).

#include <optional>

#include "platform/core/WinTypes.h"

namespace modkit::morvane {

// A scroll bar as the platform keeps it: its position never passes max - page + 1.
struct BarInfo {
    int min = 0;
    int max = 1;
    int page = 1;
    int pos = 0;
    bool operator==(const BarInfo&) const = default;
};

// Minimum `min`, maximum count + page - 1, `page` and `pos`, set in one step.
BarInfo ScrollInfoFor(int pos, int min, int count, int page);

// The position the platform's bar keeps when it is given `pos`: within [min, max - page + 1]
// (within [min, max] for a page of 1 or less).
int KeptPosition(const BarInfo& bar, int pos);

inline constexpr int kZoomStep = 60;
// From this many minutes shown on, dragging a thumb waits for its release.
inline constexpr int kThumbTrackLimit = 720;

// The bar's new position for a scroll code, before the bar keeps it: none when nothing at all is
// to happen (an arrow or a page at its end, a code that moves nothing, a thumb dragged while
// `displayed` minutes or more are shown, a position that does not change).
std::optional<int> NewBarPosition(const BarInfo& bar, UINT code, int trackPos, int displayed);

struct MinuteWindow {
    int total = 0;   // N
    int start = 0;   // S
    int count = 0;   // C
    int cursor = 0;  // the cursor's minute

    // Every minute shown, the cursor in the middle.
    void ShowAll(int minutes);
    // `shown` minutes centred on the cursor, kept inside the minutes.
    void Zoom(int shown);
    // The stretch from `first`; the cursor kept inside it.
    void MoveTo(int first);

    BarInfo ZoomBar() const { return ScrollInfoFor(count, kZoomStep, total, kZoomStep); }
    BarInfo PositionBar() const { return ScrollInfoFor(start, 0, total - count, count); }

    // The zoom bar and both zoom buttons; the position bar; the PDF and print buttons.
    bool ZoomEnabled() const { return total > kZoomStep; }
    bool PositionEnabled() const { return total - count > 0; }
    bool OutputEnabled(int channels) const { return channels > 1 && total > 1; }
};

}  // namespace modkit::morvane
