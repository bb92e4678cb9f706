#pragma once
// Our text layout on Qt's: paragraphs at "\n", wrapping, alignment, tab stops and a line pitch
// of leading x size. Line i takes [i x pitch, i x pitch + size] of the block, its baseline at
// size x ascent / (ascent + descent) below the line top, so that a text of n lines is
// (n - 1) x pitch + size high whatever the face.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <vector>

#include "platform/pdf/Types.h"

namespace platform::pdf {

struct LaidLine {
    QList<QGlyphRun> runs;    // in block coordinates: x from the box's left, y from the block top
    double width = 0;         // natural width, from the box's left to the end of the ink
    qsizetype sourceEnd = 0;  // index in the source text just after this line
};

struct LaidText {
    std::vector<LaidLine> lines;
    double size = 0;
    double pitch = 0;
    double widest = 0;
    bool tooWide = false;  // a line does not fit the width (a long word, tabs)

    double HeightOf(std::size_t count) const { return count == 0 ? 0 : static_cast<double>(count - 1) * pitch + size; }
    // How many whole lines fit into `height` (at least one when there is one).
    std::size_t LinesWithin(double height) const;
};

// Lays `text` (without CRs) out in `font`, already at the style's size. A width of 0 or less
// means no wrapping.
LaidText LayOutText(const QString& text, const QFont& font, const TextStyle& style, double width);

}  // namespace platform::pdf
