/*
 * Collects the fonts and glyphs a PDF is drawn with and writes them as composite fonts over
 * TrueType subsets. Use turns a raw font into the index the other calls take; MarkUsed and MapText
 * then record which glyphs were drawn and what characters they stand for. Faces are shared by
 * family and style, while each size or synthetic style over a face is a font with its own widths.
 * The contents depend on the complete glyph sets, so WriteAll must come after the last drawing.
 */
#include "platform/pdf/EmbeddedFonts.h"

#include <QString>
#include <cmath>
#include <set>

#include "platform/pdf/FontSubset.h"

namespace platform::pdf {

namespace {

// The lambda holds its own QRawFont and copies the bytes out, so the reader outlives both the
// argument and the table. A table the face lacks comes back empty.
FontTableReader ReaderOf(const QRawFont& raw) {
    return [raw](const char* tag) {
        const QByteArray table = raw.fontTable(tag);
        return std::string(table.constData(), static_cast<std::size_t>(table.size()));
    };
}

// A PDF name of the face: its family and style without what names may not hold.
std::string BaseName(const QRawFont& raw) {
    QString name = raw.familyName();
    const QString style = raw.styleName();
    if (!style.isEmpty() && style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0 &&
        style.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0)
        name += QLatin1Char('-') + style;
    // Spaces and other characters drop out: "My Sans" with "Bold Italic" becomes
    // MySans-BoldItalic. When nothing is left, "Font" stands in.
    std::string out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' || u == '_')
            out += static_cast<char>(u);
    }
    return out.empty() ? std::string("Font") : out;
}

// The six capitals that mark a subset, from the glyphs it holds.
std::string SubsetTag(const std::vector<bool>& used, int index) {
    // The face's index is mixed in so that two faces with the same glyph ids start from different
    // values. Equal input gives equal tags.
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(index);
    for (std::size_t g = 0; g < used.size(); ++g)
        if (used[g]) h = (h ^ g) * 1099511628211ull;
    std::string tag;
    // Base-26 digits, lowest first: 27 would give BBAAAA.
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    return tag;
}

// Font units to thousandths of the em, the unit of PDF font metrics: 1024 of 2048 gives 500.
std::string Scaled(int value, int unitsPerEm) {
    std::string out;
    AppendNumber(out, value * 1000.0 / unitsPerEm, 0);
    return out;
}

}  // namespace

int EmbeddedFonts::Use(const QRawFont& raw, ObjectWriter& writer) {
    for (const auto& [seen, index] : m_seen)
        if (seen == raw) return index;
    // A face is its file: the layout hands the same file out for a weight or a slant it lacks.
    const std::string key = raw.familyName().toStdString() + '\n' + raw.styleName().toStdString();
    // Stays -1 when the metrics cannot be used, and is stored under the key like that, so other
    // sizes of the same face give up without reading its tables again.
    int face = -1;
    if (const auto found = m_byKey.find(key); found != m_byKey.end()) {
        face = found->second;
    } else {
        const std::optional<TrueTypeMetrics> metrics = ReadTrueTypeMetrics(ReaderOf(raw));
        if (metrics && metrics->unitsPerEm > 0 && !metrics->advances.empty()) {
            Face f;
            f.raw = raw;
            f.baseName = BaseName(raw);
            f.unitsPerEm = metrics->unitsPerEm;
            f.box[0] = metrics->xMin;
            f.box[1] = metrics->yMin;
            f.box[2] = metrics->xMax;
            f.box[3] = metrics->yMax;
            f.ascender = metrics->ascender;
            f.descender = metrics->descender;
            f.capHeight = metrics->capHeight;
            f.italicAngle = metrics->italicAngle;
            f.fixedPitch = metrics->fixedPitch;
            const QByteArray head = raw.fontTable("head"), os2 = raw.fontTable("OS/2");
            auto byteAt = [](const QByteArray& table, int at) {
                return at < table.size() ? static_cast<unsigned char>(table[at]) : 0u;
            };
            const unsigned macStyle = byteAt(head, 45);
            // Stored high byte first: 0x02 and 0xBC give 700, which counts as bold.
            const unsigned weightClass = byteAt(os2, 4) << 8 | byteAt(os2, 5);
            f.bold = (macStyle & 1) != 0 || weightClass >= 600;
            f.italic = (macStyle & 2) != 0 || (byteAt(os2, 63) & 1) != 0 || metrics->italicAngle != 0;
            f.advances = metrics->advances;
            // Both flag lists have one entry per advance, so one bounds check on a glyph id serves
            // all three.
            f.used.assign(f.advances.size(), false);
            f.mapped.assign(f.advances.size(), false);
            face = static_cast<int>(m_faces.size());
            m_faces.push_back(std::move(f));
        }
        m_byKey.emplace(key, face);
    }
    int index = -1;
    if (face >= 0) {
        const double size = raw.pixelSize();
        const Face& f = m_faces[static_cast<std::size_t>(face)];
        // Weight 700 answered by a file that is not bold is left for the drawing to thicken; a
        // file that is bold already must not be thickened again.
        const bool emboldened = raw.weight() >= 600 && !f.bold;
        const bool slanted = raw.style() != QFont::StyleNormal && !f.italic;
        const auto fontKey = std::make_tuple(face, size, emboldened, slanted);
        if (const auto found = m_fontOf.find(fontKey); found != m_fontOf.end()) {
            index = found->second;
        } else {
            Font font;
            font.face = face;
            font.size = size;
            font.emboldened = emboldened;
            font.slanted = slanted;
            font.resource = std::to_string(m_fonts.size() + 1);
            font.resource.insert(0, 1, 'F');
            // Reserved now so that the font can be referred to before WriteAll fills it in.
            font.object = writer.Reserve();
            font.used.assign(m_faces[static_cast<std::size_t>(face)].advances.size(), false);
            index = static_cast<int>(m_fonts.size());
            m_fonts.push_back(std::move(font));
            m_fontOf.emplace(fontKey, index);
        }
    }
    m_seen.emplace_back(raw, index);
    return index;
}

// Repeats the layout's rounding so that both advance alike. 1139 units of 2048 at size 12 are
// 427.125 sixty-fourths, cut to 427, or 6.671875; over the size that is 555.9896 thousandths, not
// the design's 556.15. The small addend keeps a product just short of a whole number from losing a
// whole step. Glyphs outside the face and sizes of zero or less give 0.
double EmbeddedFonts::Width(int font, std::uint32_t glyph) const {
    const Font& f = m_fonts[static_cast<std::size_t>(font)];
    const Face& face = m_faces[static_cast<std::size_t>(f.face)];
    if (glyph >= face.advances.size() || f.size <= 0) return 0;
    // The layout's advance: the design width at this size, cut to 64ths of a point.
    const double advance = std::floor(face.advances[glyph] * f.size * 64 / face.unitsPerEm + 1e-6) / 64;
    return std::round(advance * 1000 / f.size * 10000) / 10000;
}

// The face's flags choose the glyphs of the embedded subset, the font's own choose the widths
// listed for its size, so both must be set. Ids beyond the face are skipped.
void EmbeddedFonts::MarkUsed(int font, const std::uint32_t* glyphs, std::size_t count) {
    Font& f = m_fonts[static_cast<std::size_t>(font)];
    std::vector<bool>& faceUsed = m_faces[static_cast<std::size_t>(f.face)].used;
    for (std::size_t i = 0; i < count; ++i)
        if (glyphs[i] < f.used.size()) f.used[glyphs[i]] = faceUsed[glyphs[i]] = true;
}

void EmbeddedFonts::MapText(int font, const QRawFont& raw, QStringView text, const std::uint32_t* glyphs,
                            std::size_t count) {
    Face& face = m_faces[static_cast<std::size_t>(m_fonts[static_cast<std::size_t>(font)].face)];
    bool known = true;
    for (std::size_t i = 0; i < count && known; ++i) known = glyphs[i] < face.mapped.size() && face.mapped[glyphs[i]];
    if (known) return;
    // Characters are looked up one by one, so a glyph that shaping forms from several gets an
    // entry only if some single character maps to it as well.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const int units = pair ? 2 : 1;
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        quint32 glyph = 0;
        int found = 1;
        // Control characters and glyph 0, the missing glyph, are passed over. The first character
        // to reach a glyph keeps it, even if a later one shares the shape.
        if (code >= 0x20 && raw.glyphIndexesForChars(text.data() + i, units, &glyph, &found) && found == 1 &&
            glyph != 0 && glyph < face.mapped.size() && !face.mapped[glyph]) {
            face.text.emplace(glyph, code);
            face.mapped[glyph] = true;
        }
        i += units - 1;
    }
}

void EmbeddedFonts::WriteAll(ObjectWriter& writer) {
    for (std::size_t face = 0; face < m_faces.size(); ++face) Write(face, writer);
}

void EmbeddedFonts::Write(std::size_t index, ObjectWriter& writer) {
    Face& face = m_faces[index];
    face.used[0] = true;  // .notdef, which every TrueType file keeps
    std::set<std::uint32_t> glyphs;
    for (std::size_t g = 0; g < face.used.size(); ++g)
        if (face.used[g]) glyphs.insert(static_cast<std::uint32_t>(g));
    // Made once the set is final, since the tag depends on it; the descriptor and the fonts must
    // all carry this one name.
    const std::string name = SubsetTag(face.used, static_cast<int>(index)) + "+" + face.baseName;

    // Zero means not embedded and leaves /FontFile2 out below.
    int file = 0;
    if (const std::optional<std::string> subset = SubsetTrueType(ReaderOf(face.raw), glyphs)) {
        file = writer.Reserve();
        writer.Stream(file, "/Length1 " + std::to_string(subset->size()), *subset, true);
    }
    // A face that cannot be cut down is named but not embedded: the reader stands in a face of
    // its own rather than the document failing.

    const int descriptor = writer.Reserve();
    std::string d = "<</Type/FontDescriptor/FontName/" + name;
    // The bits are 4 for symbolic, 1 for fixed pitch and 64 for italic, so a slanted fixed-pitch
    // face gives 69.
    d += "/Flags " + std::to_string(4 | (face.fixedPitch ? 1 : 0) | (face.italicAngle != 0 ? 64 : 0));
    d += "/FontBBox[" + Scaled(face.box[0], face.unitsPerEm) + " " + Scaled(face.box[1], face.unitsPerEm) + " " +
         Scaled(face.box[2], face.unitsPerEm) + " " + Scaled(face.box[3], face.unitsPerEm) + "]";
    d += "/ItalicAngle ";
    AppendNumber(d, face.italicAngle, 2);
    d += "/Ascent " + Scaled(face.ascender, face.unitsPerEm) + "/Descent " + Scaled(face.descender, face.unitsPerEm);
    d += "/CapHeight " + Scaled(face.capHeight, face.unitsPerEm) + "/StemV 80";
    if (file) d += "/FontFile2 " + std::to_string(file) + " 0 R";
    d += ">>";
    writer.Begin(descriptor);
    writer.Write(d);
    writer.End();

    std::string cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    // MapText may have recorded characters whose glyphs were not marked as drawn; only glyphs in
    // the used set are listed.
    std::vector<std::pair<std::uint32_t, char32_t>> entries;
    for (const auto& [glyph, code] : face.text)
        if (glyph < face.used.size() && face.used[glyph]) entries.emplace_back(glyph, code);
    // A bfchar block may hold 100 entries at most: 250 go out as 100, 100 and 50.
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        const std::size_t end = std::min(entries.size(), start + 100);
        cmap += std::to_string(end - start) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            cmap += '<';
            AppendHex4(cmap, entries[i].first);
            cmap += "><";
            const char32_t code = entries[i].second;
            // Beyond the 16-bit range the text is a UTF-16 pair: 0x1F600 gives D83D and DE00.
            if (code > 0xffff) {
                AppendHex4(cmap, 0xd800 + ((code - 0x10000) >> 10));
                AppendHex4(cmap, 0xdc00 + ((code - 0x10000) & 0x3ff));
            } else {
                AppendHex4(cmap, code);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    const int unicode = writer.Reserve();
    writer.Stream(unicode, "", cmap, true);

    // Each size: its widths over the one embedded face.
    for (std::size_t k = 0; k < m_fonts.size(); ++k) {
        Font& font = m_fonts[k];
        if (font.face != static_cast<int>(index)) continue;
        std::string w = "[";
        // Runs of consecutive glyphs share one bracket: with 3, 4 and 7 used, the result is [3[a
        // b]7[c]]. The inner loop moves the same g, so the outer one has no step of its own.
        for (std::size_t g = 0; g < font.used.size();) {
            if (!font.used[g]) {
                ++g;
                continue;
            }
            w += std::to_string(g) + "[";
            for (bool first = true; g < font.used.size() && font.used[g]; ++g, first = false) {
                if (!first) w += ' ';
                AppendNumber(w, Width(static_cast<int>(k), static_cast<std::uint32_t>(g)), 4);
            }
            w += "]";
        }
        w += "]";
        const int cid = writer.Reserve();
        writer.Begin(cid);
        writer.Write("<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
                     std::to_string(descriptor) + " 0 R/W" + w + "/CIDToGIDMap/Identity>>");
        writer.End();
        // Fills the object number reserved in Use. Codes are glyph ids in the encoding, the widths
        // and the text map alike, so the subset must keep the face's numbering.
        writer.Begin(font.object);
        writer.Write("<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[" +
                     std::to_string(cid) + " 0 R]/ToUnicode " + std::to_string(unicode) + " 0 R>>");
        writer.End();
    }
}

}  // namespace platform::pdf
