#pragma once
// Embedding a TrueType font in a document: its metrics for the font descriptor and the widths, and a
// copy of the font that holds only the glyphs the document shows. Glyph ids stay as they are, so that
// text drawn with the font's own glyph ids maps to the subset one to one.
//
// Font data comes from outside: every offset and length in it is checked before use, and a font
// that does not hold together gives nullopt rather than a partial or out-of-bounds read.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::pdf {

// Reads a table of the font by its four-letter tag ("glyf", "cvt "); empty when the font has none.
using FontTableReader = std::function<std::string(const char* tag)>;

struct TrueTypeMetrics {
    int unitsPerEm = 1000;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // head's bounding box
    int ascender = 0, descender = 0;             // hhea (descender negative)
    int capHeight = 0;                           // OS/2 version >= 2, else ascender
    double italicAngle = 0;                      // post, degrees
    bool fixedPitch = false;                     // post isFixedPitch
    std::vector<std::uint16_t> advances;         // advance width of every glyph id (hmtx; the last
                                                 // long metric repeated for the glyphs after it)
};

// nullopt when the font is not a TrueType font with glyph outlines (no glyf/loca/head/hhea/maxp/hmtx)
// or its tables are malformed.
std::optional<TrueTypeMetrics> ReadTrueTypeMetrics(const FontTableReader& table);

// A TrueType file holding only the glyphs asked for (always glyph 0, and the components of composite
// glyphs, recursively), with their glyph ids unchanged: the other glyphs are left empty. The glyph
// count ends at the highest glyph kept; ids beyond the font's glyphs are ignored. Tables written:
// head, hhea, maxp, hmtx, loca, glyf, and cvt, fpgm, prep when the font has them. nullopt (and `why`
// set, when given) when the font cannot be subset (no glyph outlines, malformed or truncated tables,
// offsets out of range, a composite glyph made of itself).
std::optional<std::string> SubsetTrueType(const FontTableReader& table, const std::set<std::uint32_t>& glyphs,
                                          std::string* why = nullptr);

}  // namespace platform::pdf
