#pragma once
// The fonts a document's text is drawn with: each face embedded once at the end with only the
// glyphs used and what text each glyph stands for (so that the text can be searched and copied),
// and a composite font over it for each size it is drawn at, whose codes are the face's own glyph
// ids. The widths of a size are the advances the layout gives at that size (it keeps them in
// 64ths of a point), so that a line needs no moves between its glyphs but for kerning.

#include <QRawFont>
#include <QStringView>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/pdf/ObjectWriter.h"

namespace platform::pdf {

class EmbeddedFonts {
public:
    // The font of `raw`'s face at its size, added on first use; -1 when the face cannot be
    // embedded (a face without TrueType outlines), whose glyphs the caller draws as paths.
    int Use(const QRawFont& raw, ObjectWriter& writer);

    const std::string& ResourceName(int font) const { return m_fonts[static_cast<std::size_t>(font)].resource; }
    int Object(int font) const { return m_fonts[static_cast<std::size_t>(font)].object; }
    // A glyph's advance as the document gives it, in thousandths of the font size.
    double Width(int font, std::uint32_t glyph) const;
    // Whether the layout asked the face for a weight or a slant its file does not have, which the
    // drawing then gives the glyphs itself (as the screen does).
    bool Emboldened(int font) const { return m_fonts[static_cast<std::size_t>(font)].emboldened; }
    bool Slanted(int font) const { return m_fonts[static_cast<std::size_t>(font)].slanted; }

    void MarkUsed(int font, const std::uint32_t* glyphs, std::size_t count);
    // Which glyph each character of `text` is in the font's face, for the text the glyphs stand
    // for; nothing to do when each of `glyphs` already stands for a character.
    void MapText(int font, const QRawFont& raw, QStringView text, const std::uint32_t* glyphs, std::size_t count);

    // Writes every face that was drawn with.
    void WriteAll(ObjectWriter& writer);

private:
    struct Face {
        QRawFont raw;
        std::string baseName;
        int unitsPerEm = 1000;
        int box[4] = {0, 0, 0, 0};
        int ascender = 0, descender = 0, capHeight = 0;
        double italicAngle = 0;
        bool fixedPitch = false;
        bool bold = false, italic = false;    // what the file itself is
        std::vector<std::uint16_t> advances;  // by glyph id, font units
        std::vector<bool> used;
        std::map<std::uint32_t, char32_t> text;
        std::vector<bool> mapped;  // by glyph id: has an entry in `text`
    };
    struct Font {
        int face = 0;
        double size = 0;
        bool emboldened = false, slanted = false;
        std::string resource;
        int object = 0;
        std::vector<bool> used;
    };

    void Write(std::size_t face, ObjectWriter& writer);

    std::vector<Face> m_faces;
    std::vector<Font> m_fonts;
    std::map<std::tuple<int, double, bool, bool>, int> m_fontOf;
    std::map<std::string, int> m_byKey;
    std::vector<std::pair<QRawFont, int>> m_seen;  // each size a face was met at, its index
};

}  // namespace platform::pdf
