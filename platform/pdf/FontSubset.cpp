#include "platform/pdf/FontSubset.h"

#include <algorithm>
#include <utility>

namespace platform::pdf {

namespace {

// Thrown where the font's bytes do not hold together; caught at the two entry points.
struct Malformed {
    std::string why;
};

[[noreturn]] void Fail(std::string why) {
    throw Malformed{std::move(why)};
}

// A table's bytes with big-endian reads that refuse to leave them.
class Table {
public:
    Table() = default;
    Table(std::string bytes, std::string tag) : bytes_(std::move(bytes)), tag_(std::move(tag)) {}

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    void Need(std::size_t at, std::size_t count) const {
        if (at > bytes_.size() || count > bytes_.size() - at) Fail("the " + tag_ + " table is truncated");
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return static_cast<std::uint16_t>(Byte(at) << 8 | Byte(at + 1));
    }
    std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        return std::uint32_t{Byte(at)} << 24 | std::uint32_t{Byte(at + 1)} << 16 | std::uint32_t{Byte(at + 2)} << 8 |
               Byte(at + 3);
    }

private:
    std::uint8_t Byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    std::string bytes_;
    std::string tag_;
};

void PutU16(std::string& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<char>(value >> 8 & 0xFF);
    out[at + 1] = static_cast<char>(value & 0xFF);
}
void PutU32(std::string& out, std::size_t at, std::uint32_t value) {
    PutU16(out, at, value >> 16);
    PutU16(out, at + 2, value & 0xFFFF);
}
void AppendU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}
void AppendU32(std::string& out, std::uint32_t value) {
    AppendU16(out, value >> 16);
    AppendU16(out, value & 0xFFFF);
}
void PadTo4(std::string& out) {
    out.append((4 - out.size() % 4) % 4, '\0');
}

// Sum of the bytes as big-endian 32-bit words, the last one padded with zeros.
std::uint32_t Checksum(const char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < size; at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i)
            word = word << 8 | (at + i < size ? static_cast<std::uint8_t>(data[at + i]) : 0u);
        sum += word;
    }
    return sum;
}

constexpr std::uint32_t kHeadMagic = 0x5F0F3CF5;
constexpr std::size_t kHeadSize = 54, kHheaSize = 36, kMaxpSize = 6;
constexpr std::size_t kHeadAdjustment = 8, kHeadUnitsPerEm = 18, kHeadLocaFormat = 50;
constexpr std::size_t kHheaMetricCount = 34, kMaxpGlyphCount = 4;

// The tables every TrueType font with outlines has, checked against each other.
struct Font {
    Table head, hhea, maxp, hmtx, loca, glyf;
    std::uint32_t glyphCount = 0;
    std::uint32_t longMetrics = 0;  // hhea's numberOfHMetrics, at most glyphCount
    bool longLoca = false;

    std::uint16_t Advance(std::uint32_t glyph) const { return hmtx.U16(4 * (std::min(glyph, longMetrics - 1))); }
    std::int16_t LeftBearing(std::uint32_t glyph) const {
        if (glyph < longMetrics) return hmtx.S16(4 * glyph + 2);
        // Some fonts end hmtx early; the bearings it leaves out read as zero, as renderers take them.
        const std::size_t at = 4 * std::size_t{longMetrics} + 2 * (glyph - longMetrics);
        return at + 2 <= hmtx.size() ? hmtx.S16(at) : 0;
    }
    // The glyph's bytes in glyf, [first, second).
    std::pair<std::size_t, std::size_t> Extent(std::uint32_t glyph) const {
        std::size_t start = 0, end = 0;
        if (longLoca) {
            start = loca.U32(4 * std::size_t{glyph});
            end = loca.U32(4 * std::size_t{glyph} + 4);
        } else {
            start = 2 * std::size_t{loca.U16(2 * std::size_t{glyph})};
            end = 2 * std::size_t{loca.U16(2 * std::size_t{glyph} + 2)};
        }
        if (start > end || end > glyf.size()) Fail("glyph " + std::to_string(glyph) + " lies outside the glyf table");
        return {start, end};
    }
};

Table Read(const FontTableReader& reader, const char* tag) {
    return Table(reader(tag), tag);
}

Font Load(const FontTableReader& reader) {
    Font font;
    font.glyf = Read(reader, "glyf");
    if (font.glyf.empty()) Fail("the font has no glyph outlines (no glyf table)");
    font.loca = Read(reader, "loca");
    font.head = Read(reader, "head");
    font.hhea = Read(reader, "hhea");
    font.maxp = Read(reader, "maxp");
    font.hmtx = Read(reader, "hmtx");
    for (const auto& [table, tag] :
         {std::pair{&font.loca, "loca"}, std::pair{&font.head, "head"}, std::pair{&font.hhea, "hhea"},
          std::pair{&font.maxp, "maxp"}, std::pair{&font.hmtx, "hmtx"}})
        if (table->empty()) Fail(std::string("the font has no ") + tag + " table");

    font.head.Need(0, kHeadSize);
    if (font.head.U32(12) != kHeadMagic) Fail("the head table is not a TrueType font header");
    if (font.head.U16(kHeadUnitsPerEm) == 0) Fail("the font has no units per em");
    const std::int16_t locaFormat = font.head.S16(kHeadLocaFormat);
    if (locaFormat != 0 && locaFormat != 1) Fail("the head table names an unknown loca format");
    font.longLoca = locaFormat == 1;

    font.maxp.Need(0, kMaxpSize);
    font.glyphCount = font.maxp.U16(kMaxpGlyphCount);
    if (font.glyphCount == 0) Fail("the font has no glyphs");

    font.hhea.Need(0, kHheaSize);
    font.longMetrics = std::min<std::uint32_t>(font.hhea.U16(kHheaMetricCount), font.glyphCount);
    if (font.longMetrics == 0) Fail("the hhea table holds no horizontal metrics");
    font.hmtx.Need(0, 4 * std::size_t{font.longMetrics});

    font.loca.Need(0, (std::size_t{font.glyphCount} + 1) * (font.longLoca ? 4 : 2));
    return font;
}

// The glyphs a glyph is made of: none for a simple or empty glyph. Checks the composite's records
// (and its instructions) stay inside the glyph.
std::vector<std::uint16_t> Components(const Font& font, std::uint32_t glyph) {
    const auto [start, end] = font.Extent(glyph);
    if (start == end) return {};
    const std::string bad = "glyph " + std::to_string(glyph) + " is malformed";
    if (end - start < 10) Fail(bad);
    if (font.glyf.S16(start) >= 0) return {};

    constexpr std::uint16_t kWordArgs = 0x0001, kScale = 0x0008, kMore = 0x0020, kXYScale = 0x0040, kTwoByTwo = 0x0080,
                            kInstructions = 0x0100;
    std::vector<std::uint16_t> parts;
    std::size_t at = start + 10;
    std::uint16_t flags = 0;
    do {
        if (end - at < 4) Fail(bad);
        flags = font.glyf.U16(at);
        parts.push_back(font.glyf.U16(at + 2));
        at += 4;
        std::size_t rest = (flags & kWordArgs) ? 4 : 2;
        if (flags & kScale)
            rest += 2;
        else if (flags & kXYScale)
            rest += 4;
        else if (flags & kTwoByTwo)
            rest += 8;
        if (end - at < rest) Fail(bad);
        at += rest;
    } while (flags & kMore);
    if (flags & kInstructions) {
        if (end - at < 2) Fail(bad);
        const std::size_t count = font.glyf.U16(at);
        if (end - at - 2 < count) Fail(bad);
    }
    return parts;
}

// The glyphs to keep: those asked for that the font has, glyph 0, and every component of a kept
// composite. Walked depth first with an explicit stack, so that a long chain of composites cannot
// exhaust the call stack and one that leads back to itself is caught.
std::vector<bool> Closure(const Font& font, const std::set<std::uint32_t>& asked) {
    enum : std::uint8_t { kUnseen, kOpen, kDone };
    std::vector<std::uint8_t> state(font.glyphCount, kUnseen);
    struct Step {
        std::uint32_t glyph;
        std::vector<std::uint16_t> parts;
        std::size_t next = 0;
    };
    std::vector<Step> path;
    auto visit = [&](std::uint32_t root) {
        if (root >= font.glyphCount || state[root] != kUnseen) return;
        state[root] = kOpen;
        path.push_back({root, Components(font, root)});
        while (!path.empty()) {
            Step& step = path.back();
            if (step.next == step.parts.size()) {
                state[step.glyph] = kDone;
                path.pop_back();
                continue;
            }
            const std::uint32_t part = step.parts[step.next++];
            if (part >= font.glyphCount)
                Fail("glyph " + std::to_string(step.glyph) + " is made of glyph " + std::to_string(part) +
                     ", which the font does not have");
            if (state[part] == kOpen) Fail("glyph " + std::to_string(part) + " is made of itself");
            if (state[part] == kDone) continue;
            state[part] = kOpen;
            path.push_back({part, Components(font, part)});
        }
    };
    visit(0);
    for (std::uint32_t glyph : asked) visit(glyph);
    std::vector<bool> kept(font.glyphCount);
    for (std::uint32_t glyph = 0; glyph < font.glyphCount; ++glyph) kept[glyph] = state[glyph] == kDone;
    return kept;
}

// The font file: the table directory sorted by tag, each table on a 4-byte boundary, and head's
// checkSumAdjustment making the whole file sum to the fixed value.
std::string Assemble(std::vector<std::pair<std::string, std::string>> tables) {
    std::sort(tables.begin(), tables.end());
    const std::uint32_t count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1, log2 = 0;
    while (power * 2 <= count) power *= 2, ++log2;

    std::string out;
    AppendU32(out, 0x00010000);
    AppendU16(out, count);
    AppendU16(out, power * 16);
    AppendU16(out, log2);
    AppendU16(out, count * 16 - power * 16);
    std::size_t offset = 12 + 16 * std::size_t{count};
    for (const auto& [tag, data] : tables) {
        out.append(tag, 0, 4);
        AppendU32(out, Checksum(data.data(), data.size()));
        AppendU32(out, static_cast<std::uint32_t>(offset));
        AppendU32(out, static_cast<std::uint32_t>(data.size()));
        offset += (data.size() + 3) / 4 * 4;
    }
    std::size_t headAt = 0;
    for (const auto& [tag, data] : tables) {
        if (tag == "head") headAt = out.size();
        out += data;
        PadTo4(out);
    }
    PutU32(out, headAt + kHeadAdjustment, 0xB1B0AFBAu - Checksum(out.data(), out.size()));
    return out;
}

std::string Subset(const FontTableReader& reader, const std::set<std::uint32_t>& asked) {
    const Font font = Load(reader);
    const std::vector<bool> kept = Closure(font, asked);
    std::uint32_t count = font.glyphCount;
    while (!kept[count - 1]) --count;

    std::string glyf;
    std::vector<std::uint32_t> offsets;
    offsets.reserve(count + 1);
    for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
        offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
        if (!kept[glyph]) continue;
        const auto [start, end] = font.Extent(glyph);
        glyf.append(font.glyf.bytes(), start, end - start);
        PadTo4(glyf);
        if (glyf.size() > 0xFFFFFFFFu) Fail("the glyphs kept do not fit a font");
    }
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    const bool longLoca = glyf.size() / 2 > 0xFFFF;
    std::string loca;
    loca.reserve(offsets.size() * (longLoca ? 4 : 2));
    for (std::uint32_t offset : offsets) longLoca ? AppendU32(loca, offset) : AppendU16(loca, offset / 2);

    // A dropped glyph takes the advance of the last glyph kept, so that the run of equal advances at
    // the end, which hmtx writes once, is as long as it can be.
    std::vector<std::uint16_t> advances(count, font.Advance(count - 1));
    for (std::uint32_t glyph = 0; glyph < count; ++glyph)
        if (kept[glyph]) advances[glyph] = font.Advance(glyph);
    std::uint32_t longMetrics = count;
    while (longMetrics > 1 && advances[longMetrics - 2] == advances[count - 1]) --longMetrics;
    std::string hmtx;
    for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
        const std::int16_t bearing = kept[glyph] ? font.LeftBearing(glyph) : 0;
        if (glyph < longMetrics) AppendU16(hmtx, advances[glyph]);
        AppendU16(hmtx, static_cast<std::uint16_t>(bearing));
    }

    std::string head = font.head.bytes();
    PutU32(head, kHeadAdjustment, 0);
    PutU16(head, kHeadLocaFormat, longLoca ? 1 : 0);
    std::string hhea = font.hhea.bytes();
    PutU16(hhea, kHheaMetricCount, longMetrics);
    std::string maxp = font.maxp.bytes();
    PutU16(maxp, kMaxpGlyphCount, count);

    std::vector<std::pair<std::string, std::string>> tables{{"head", std::move(head)}, {"hhea", std::move(hhea)},
                                                            {"maxp", std::move(maxp)}, {"hmtx", std::move(hmtx)},
                                                            {"loca", std::move(loca)}, {"glyf", std::move(glyf)}};
    // The hinting programs refer to the control values and to functions by number: kept whole.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        std::string data = reader(tag);
        if (!data.empty()) tables.emplace_back(tag, std::move(data));
    }
    return Assemble(std::move(tables));
}

}  // namespace

std::optional<TrueTypeMetrics> ReadTrueTypeMetrics(const FontTableReader& reader) {
    try {
        const Font font = Load(reader);
        TrueTypeMetrics metrics;
        metrics.unitsPerEm = font.head.U16(kHeadUnitsPerEm);
        metrics.xMin = font.head.S16(36);
        metrics.yMin = font.head.S16(38);
        metrics.xMax = font.head.S16(40);
        metrics.yMax = font.head.S16(42);
        metrics.ascender = font.hhea.S16(4);
        metrics.descender = font.hhea.S16(6);
        metrics.capHeight = metrics.ascender;
        const Table os2 = Read(reader, "OS/2");
        if (!os2.empty() && os2.U16(0) >= 2) metrics.capHeight = os2.S16(88);
        const Table post = Read(reader, "post");
        if (!post.empty()) {
            metrics.italicAngle = static_cast<std::int32_t>(post.U32(4)) / 65536.0;
            metrics.fixedPitch = post.U32(12) != 0;
        }
        metrics.advances.resize(font.glyphCount);
        for (std::uint32_t glyph = 0; glyph < font.glyphCount; ++glyph) metrics.advances[glyph] = font.Advance(glyph);
        return metrics;
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

std::optional<std::string> SubsetTrueType(const FontTableReader& reader, const std::set<std::uint32_t>& glyphs,
                                          std::string* why) {
    try {
        return Subset(reader, glyphs);
    } catch (const Malformed& malformed) {
        if (why) *why = malformed.why;
        return std::nullopt;
    }
}

}  // namespace platform::pdf
