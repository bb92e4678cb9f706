#pragma once
// Our text layout on Qt's: paragraphs at "\n", wrapping, alignment, tab stops and a line pitch
// of leading x size. Line i takes [i x pitch, i x pitch + size] of the block, its baseline at
// size x ascent / (ascent + descent) below the line top, so that a text of n lines is
// (n - 1) x pitch + size high whatever the face.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <cstddef>
#include <memory>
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
// means no wrapping. What was laid out is kept for the calling thread, so that a text that
// comes again in the same font, width and style (a table's values) is not laid out again.
LaidText LayOutText(const QString& text, const QFont& font, const TextStyle& style, double width);

// The same in the style's face, bold and italic at `size`; nullptr when the face is not
// installed. The layout is shared with what is kept, so that taking it again costs next to
// nothing.
std::shared_ptr<const LaidText> LayOutText(const QString& text, const TextStyle& style, double size, double width);

// The same, laid out afresh from the font as given, whatever is kept.
LaidText LayOutTextAfresh(const QString& text, const QFont& font, const TextStyle& style, double width);

// What the calling thread keeps: the most recently used layouts, at most so many and about so
// many bytes; a single layout bigger than an eighth of that is not kept, and once the store is
// full a new layout displaces the oldest only when its text comes a second time.
inline constexpr std::size_t kMostKeptLayouts = 4096;
inline constexpr std::size_t kMostKeptLayoutBytes = std::size_t{4} << 20;
struct KeptLayouts {
    std::size_t count = 0;
    std::size_t bytes = 0;
};
KeptLayouts KeptLayoutsOfThisThread();
void ForgetKeptLayouts();

}  // namespace platform::pdf
