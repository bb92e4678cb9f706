/*
 * Folds column spans into runs by parity, then turns the runs into line ends. ShadedColumnsOf
 * marks in a difference array where each parity flips, and one sweep with a running exclusive or
 * rebuilds every column's state. AddShadingLines splits a run into edge and inside blocks, which
 * AddBlock slices into lines.
 */
#include "common/waveforms/ZoneShading.h"

#include <algorithm>
#include <climits>

namespace wave {

std::vector<ShadedColumns> ShadedColumnsOf(const std::vector<std::pair<int, int>>& spans) {
    std::vector<ShadedColumns> runs;
    if (spans.empty()) return runs;
    int lo = INT_MAX, hi = INT_MIN;
    for (auto [from, to] : spans) {
        if (from > to) std::swap(from, to);
        // The spare column on either side keeps at - 1 and at + 1 within flips for an empty span
        // at the outer end.
        lo = std::min(lo, from - 1);
        hi = std::max(hi, to + 1);
    }
    // Where each parity flips, column by column from lo: a span of columns flips all rows at its
    // ends, an empty one the inside rows of two columns.
    const std::size_t size = static_cast<std::size_t>(static_cast<long long>(hi) - lo + 1);
    std::vector<unsigned char> flips(size, 0);
    constexpr unsigned char kAll = 1, kInside = 2;
    for (auto [from, to] : spans) {
        if (from > to) std::swap(from, to);
        const std::size_t at = static_cast<std::size_t>(from - lo);
        if (from == to) {
            flips[at - 1] ^= kInside;
            flips[at + 1] ^= kInside;
        } else {
            flips[at] ^= kAll;
            flips[static_cast<std::size_t>(to - lo)] ^= kAll;
        }
    }
    unsigned char state = 0;
    for (std::size_t k = 0; k < size; ++k) {
        state ^= flips[k];
        const bool edges = (state & kAll) != 0;
        // Spans {5, 8} and {7, 7} give state 1 at column 5, 3 at columns 6 and 7, and 0 at 8: the
        // runs are {5, 5, true, true} and {6, 7, true, false}.
        const bool inside = ((state & kAll) != 0) != ((state & kInside) != 0);
        if (!edges && !inside) continue;
        const int x = lo + static_cast<int>(k);
        // Unchanged columns were skipped, so equal flags alone don't make a neighbour: the run
        // must also end at x - 1.
        if (!runs.empty() && runs.back().right == x - 1 && runs.back().edges == edges && runs.back().inside == inside)
            runs.back().right = x;
        else
            runs.push_back({x, x, edges, inside});
    }
    return runs;
}

namespace {

// Rows [top, bottom) of columns [left, right], as few lines as the block's narrower side.
void AddBlock(int left, int right, int top, int bottom, std::vector<POINT>& ends) {
    if (top >= bottom) return;
    if (right - left + 1 <= bottom - top) {
        for (int x = left; x <= right; ++x) {
            ends.push_back({x, top});
            ends.push_back({x, bottom});
        }
    } else {
        // The right column is included but a line's end is not, hence right + 1.
        for (int y = top; y < bottom; ++y) {
            ends.push_back({left, y});
            ends.push_back({right + 1, y});
        }
    }
}

}  // namespace

void AddShadingLines(const std::vector<ShadedColumns>& runs, int top, int bottom, std::vector<POINT>& ends) {
    for (const ShadedColumns& r : runs) {
        if (r.edges && r.inside) {
            AddBlock(r.left, r.right, top, bottom, ends);
            continue;
        }
        // Edge and inside blocks share no pixel in a strip of three rows or more; a pixel drawn
        // twice would cancel out.
        if (r.edges) {
            AddBlock(r.left, r.right, top, top + 1, ends);
            AddBlock(r.left, r.right, bottom - 1, bottom, ends);
        }
        if (r.inside) AddBlock(r.left, r.right, top + 1, bottom - 1, ends);
    }
}

}  // namespace wave
