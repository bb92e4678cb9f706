#pragma once
// What a zone's spans leave on screen. Each span is shaded as a rectangle under an exclusive or,
// so a column shaded twice is clear again; a year of minutes gives thousands of spans in a few
// hundred columns. Here the spans are folded into the runs of columns they change, and those into
// one-pixel lines that change each of the same pixels once: the same picture for what the columns
// on screen need.

#include <utility>
#include <vector>

#include "platform/ui/Geometry.h"

namespace wave {

// Columns [left, right] whose edge rows (a strip's first and last) and inside rows (the ones
// between) the spans change.
struct ShadedColumns {
    int left = 0, right = 0;
    bool edges = false, inside = false;
    bool operator==(const ShadedColumns&) const = default;
};

// The runs that the spans [from, to) leave changed, shaded one by one as the platform's rectangle
// of a one-pixel pen and a brush of one colour under R2_NOTXORPEN: a span of one column or more
// changes all its rows; a span of none changes the inside rows of the column before it and its
// own (the platform fills the inside of an empty rectangle so).
std::vector<ShadedColumns> ShadedColumnsOf(const std::vector<std::pair<int, int>>& spans);

// One-pixel lines (pairs of ends, the end left out) that change the pixels `runs` say of the
// strip of rows [top, bottom), each once. The strip holds three rows or more.
void AddShadingLines(const std::vector<ShadedColumns>& runs, int top, int bottom, std::vector<POINT>& ends);

}  // namespace wave
