/*
 * Turns a bar's messages into a new position and that position into the stretch of minutes shown.
 * It holds no window handles: the caller gives the position to the real bar, reads back what the
 * bar kept and passes that to Zoom or MoveTo.
 */
#include "modules/kit/morvane/analysis/WaveFormWindow.h"

#include <algorithm>

#include "platform/ui/UiConstants.h"

namespace modkit::morvane {

BarInfo ScrollInfoFor(int pos, int min, int count, int page) {
    return {min, count + page - 1, page, pos};
}

int KeptPosition(const BarInfo& bar, int pos) {
    const int last = bar.page > 1 ? bar.max - bar.page + 1 : bar.max;
    // With 30 minutes in all, the zoom bar has minimum 60 and last position 30; the inner max
    // keeps 60.
    return std::max(bar.min, std::min(pos, std::max(bar.min, last)));
}

std::optional<int> NewBarPosition(const BarInfo& bar, UINT code, int trackPos, int displayed) {
    int pos = bar.pos;
    switch (code) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
            if (bar.pos == bar.min) return std::nullopt;
            pos = bar.pos - bar.page;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            if (bar.pos == bar.max) return std::nullopt;
            pos = bar.pos + bar.page;
            break;
        case SB_THUMBPOSITION:
            pos = trackPos;
            break;
        case SB_THUMBTRACK:
            if (displayed < kThumbTrackLimit) pos = trackPos;
            break;
        case SB_LEFT:
            pos = bar.min;
            break;
        case SB_RIGHT:
            pos = bar.max;
            break;
        default:
            break;
    }
    // This limit can lie page - 1 above the last position the bar keeps.
    pos = std::clamp(pos, bar.min, std::max(bar.min, bar.max));
    if (pos == bar.pos) return std::nullopt;
    return pos;
}

void MinuteWindow::ShowAll(int minutes) {
    total = std::max(minutes, 0);
    count = total;
    start = 0;
    cursor = total / 2;
}

void MinuteWindow::Zoom(int shown) {
    count = std::clamp(shown, 0, total);
    // Near the end the stretch stops being centred: cursor 400 of 480 with 240 shown starts at
    // 240, not 280.
    start = std::max(std::min(cursor - count / 2, total - count), 0);
}

void MinuteWindow::MoveTo(int first) {
    start = std::clamp(first, 0, std::max(total - count, 0));
    if (cursor < start) cursor = start;
    if (count > 0 && cursor >= start + count) cursor = start + count - 1;
}

}  // namespace modkit::morvane
