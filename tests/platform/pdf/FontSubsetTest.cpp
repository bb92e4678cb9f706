/*
 * Checks the TrueType subsetter and metrics reader against installed fonts, with Qt's raw font
 * engine as an independent judge. Small helpers here parse the big-endian tables themselves, so
 * the expected glyph sets and offsets do not come from the code under test. A typical test pulls
 * the tables out of a font, serves them through a reader function, subsets them, and then compares
 * outlines, advances and glyph bytes with the original. Later tests spoil the tables on purpose,
 * first one defect at a time and then at random, and expect a refusal with a reason. The fonts
 * must be installed at the fixed paths, or the tests that use them fail.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "platform/pdf/FontSubset.h"

using platform::pdf::FontTableReader;
using platform::pdf::ReadTrueTypeMetrics;
using platform::pdf::SubsetTrueType;

namespace {

const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kLiberationSerifItalic = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf";
const char* const kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kIpaMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// Qt's font classes need an application object, and the offscreen platform lets one exist without
// a display. An existing application, or a platform already chosen in the environment, is left
// alone.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps referring to argc and argv, so they must live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Outlines at one pixel per font unit and without hinting are the font's own coordinates.
QRawFont Open(const char* path) {
    EnsureApplication();
    // The first opening only serves to learn the units per em. For a font with 2048 units the
    // second opening is at 2048 pixels, which makes one pixel one unit.
    QRawFont probe(QString::fromLatin1(path), 16, QFont::PreferNoHinting);
    return QRawFont(QString::fromLatin1(path), probe.isValid() ? probe.unitsPerEm() : 16, QFont::PreferNoHinting);
}
QRawFont Open(const std::string& file, qreal pixelSize) {
    EnsureApplication();
    return QRawFont(QByteArray(file.data(), static_cast<qsizetype>(file.size())), pixelSize, QFont::PreferNoHinting);
}

// Reads a big-endian number of up to 4 bytes: 0x01 0x02 gives 258. Going through an unsigned byte
// prevents sign extension, and at() throws when a read would leave the table.
std::uint32_t Be(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}
// Writes from the last byte backwards; bits of the value that do not fit the width are dropped.
void PutBe(std::string& bytes, std::size_t at, int width, std::uint32_t value) {
    for (int i = width - 1; i >= 0; --i, value >>= 8) bytes.at(at + i) = static_cast<char>(value & 0xFF);
}

using Tables = std::map<std::string, std::string>;

Tables TablesOf(const QRawFont& raw) {
    Tables tables;
    // Tags have four characters, so "cvt " needs its blank. A table the font lacks stays out of
    // the map, which later code tests with count().
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep", "OS/2", "post"}) {
        const QByteArray bytes = raw.fontTable(tag);
        if (!bytes.isEmpty()) tables[tag] = bytes.toStdString();
    }
    return tables;
}

struct Record {
    std::uint32_t checksum, offset, length;
};
// Reads the font file's table directory: a 12-byte header holding the table count at offset 4,
// then 16 bytes per table with tag, checksum, offset and length. The record with index 2 starts at
// 12 + 32 = 44.
std::map<std::string, Record> Directory(const std::string& file) {
    std::map<std::string, Record> records;
    const std::uint32_t count = Be(file, 4, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * i;
        records[file.substr(at, 4)] = {Be(file, at + 4, 4), Be(file, at + 8, 4), Be(file, at + 12, 4)};
    }
    return records;
}
Tables TablesOfFile(const std::string& file) {
    Tables tables;
    // Takes the recorded length, so the padding between tables is left out.
    for (const auto& [tag, record] : Directory(file)) tables[tag] = file.substr(record.offset, record.length);
    return tables;
}

// The reader owns its copy of the tables, so temporaries may be passed and later changes to the
// caller's map do not reach it. An absent table is reported as an empty string.
FontTableReader ReaderOf(Tables tables) {
    return [tables = std::move(tables)](const char* tag) {
        const auto it = tables.find(tag);
        return it == tables.end() ? std::string() : it->second;
    };
}

std::uint32_t GlyphCount(const Tables& t) {
    return Be(t.at("maxp"), 4, 2);
}
bool LongLoca(const Tables& t) {
    // The field at offset 50 of head chooses between 2-byte and 4-byte loca entries.
    return Be(t.at("head"), 50, 2) == 1;
}
// A glyph's data runs from its own loca entry to the next one, which is why loca has one entry
// more than there are glyphs. Short entries hold half the offset: a stored 100 means byte 200.
// Equal ends mean an empty glyph.
std::pair<std::uint32_t, std::uint32_t> GlyphRange(const Tables& t, std::uint32_t glyph) {
    const std::string& loca = t.at("loca");
    if (LongLoca(t)) return {Be(loca, 4 * glyph, 4), Be(loca, 4 * glyph + 4, 4)};
    return {2 * Be(loca, 2 * glyph, 2), 2 * Be(loca, 2 * glyph + 2, 2)};
}
std::string GlyphBytes(const Tables& t, std::uint32_t glyph) {
    const auto [start, end] = GlyphRange(t, glyph);
    return t.at("glyf").substr(start, end - start);
}
// The component records of a composite glyph: where each one's flags sit in glyf, and its glyph.
std::vector<std::pair<std::uint32_t, std::uint32_t>> ComponentRecords(const Tables& t, std::uint32_t glyph) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> records;
    const auto [start, end] = GlyphRange(t, glyph);
    const std::string& glyf = t.at("glyf");
    // A negative contour count marks a composite. Simple and empty glyphs give no records, so an
    // empty result also answers whether a glyph is composite.
    if (end - start < 10 || static_cast<std::int16_t>(Be(glyf, start, 2)) >= 0) return records;
    // The records start after the 10-byte glyph header of contour count and bounding box.
    std::uint32_t at = start + 10, flags = 0;
    do {
        flags = Be(glyf, at, 2);
        records.emplace_back(at, Be(glyf, at + 2, 2));
        // The step depends on the flags: 4 bytes for flags and glyph id, then 4 or 2 for the
        // arguments (bit 1), then 2, 4 or 8 for a scale, two scales or a matrix (bits 8, 0x40,
        // 0x80). Flags 0x21 give 4 + 4 = 8, and bit 0x20 says that another record follows.
        at += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
    } while (flags & 0x20);
    return records;
}
// Adds glyph 0 and the components the given glyphs are built from, at any depth. A glyph is queued
// only when it is new to the set, so shared parts are visited once and the loop ends even if the
// references form a circle.
std::set<std::uint32_t> Closure(const Tables& t, std::set<std::uint32_t> glyphs) {
    glyphs.insert(0);
    std::vector<std::uint32_t> open(glyphs.begin(), glyphs.end());
    while (!open.empty()) {
        const std::uint32_t glyph = open.back();
        open.pop_back();
        for (const auto& [at, part] : ComponentRecords(t, glyph))
            if (glyphs.insert(part).second) open.push_back(part);
    }
    return glyphs;
}
// Returns the lowest composite glyph or, when nested is set, the lowest one with a component that
// is itself composite. 0 stands for none found.
std::uint32_t FindComposite(const Tables& t, bool nested) {
    for (std::uint32_t glyph = 0; glyph < GlyphCount(t); ++glyph) {
        const auto records = ComponentRecords(t, glyph);
        if (records.empty()) continue;
        if (!nested) return glyph;
        for (const auto& [at, part] : records)
            if (!ComponentRecords(t, part).empty()) return glyph;
    }
    return 0;
}

// Characters the font lacks map to glyph 0, which is left out here; the subset holds that glyph in
// any case.
std::set<std::uint32_t> GlyphsOf(const QRawFont& raw, const char* text) {
    std::set<std::uint32_t> glyphs;
    for (quint32 glyph : raw.glyphIndexesForString(QString::fromUtf8(text)))
        if (glyph != 0) glyphs.insert(glyph);
    return glyphs;
}

// Every glyph below the subset's count: the kept ones draw and advance as in the font, the others
// are empty.
void ExpectSameKeptGlyphs(const QRawFont& font, const Tables& fontTables, const std::string& subset,
                          const std::set<std::uint32_t>& kept, const std::string& what) {
    // Opened at the original's pixel size, as outlines and advances are compared for exact
    // equality.
    const QRawFont sub = Open(subset, font.pixelSize());
    ASSERT_TRUE(sub.isValid()) << what;
    const Tables subTables = TablesOfFile(subset);
    // Glyph ids do not change in a subset, so its count is the highest kept id plus one: keeping
    // 0, 5 and 40 gives 41 glyphs. The kept set must not be empty, which Closure ensures by adding
    // 0.
    ASSERT_EQ(GlyphCount(subTables), *kept.rbegin() + 1) << what;
    for (std::uint32_t glyph = 0; glyph < GlyphCount(subTables); ++glyph) {
        if (kept.count(glyph)) {
            EXPECT_EQ(sub.pathForGlyph(glyph), font.pathForGlyph(glyph)) << what << " glyph " << glyph;
            EXPECT_EQ(sub.advancesForGlyphIndexes({glyph}), font.advancesForGlyphIndexes({glyph}))
                << what << " glyph " << glyph;
            // Only the original's length is compared, which leaves the subset free to pad a glyph
            // at its end.
            EXPECT_EQ(GlyphBytes(subTables, glyph).substr(0, GlyphBytes(fontTables, glyph).size()),
                      GlyphBytes(fontTables, glyph))
                << what << " glyph " << glyph;
        } else {
            EXPECT_TRUE(GlyphBytes(subTables, glyph).empty()) << what << " glyph " << glyph;
            EXPECT_TRUE(sub.pathForGlyph(glyph).isEmpty()) << what << " glyph " << glyph;
        }
    }
}

TEST(FontSubset, KeptGlyphsDrawAndAdvanceAsInTheFontAndTheOthersAreEmpty) {
    const struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {kLiberationSans, "Sleep report: AHI 12.5/h, SpO\u2082 94 % \u00e9\u00fc\u00c5"},
        {kLiberationSerifItalic, "Patient: Ren\u00e9e M\u00fcller"},
        {kLiberationMono, "00:12:45 0123456789"},
        {kDejaVuSans, "Schlafbericht \u00e9\u00e8\u00ea \u2264 \u2265 \u00b0"},
        {kIpaMincho, "\u7761\u7720\u6642\u7121\u547c\u5438 AHI 12"},
    };
    for (const Case& c : cases) {
        const QRawFont font = Open(c.path);
        ASSERT_TRUE(font.isValid()) << c.path;
        const Tables tables = TablesOf(font);
        const std::set<std::uint32_t> asked = GlyphsOf(font, c.text);
        // Guards against a font or text that maps to hardly any glyphs, which would make the
        // comparison below nearly empty.
        ASSERT_GE(asked.size(), 6u) << c.path;
        std::string why;
        const auto subset = SubsetTrueType(ReaderOf(tables), asked, &why);
        ASSERT_TRUE(subset) << c.path << ": " << why;
        // Only the text's own glyphs were asked for, so the subsetter must have added the
        // components by itself to match the closure.
        ExpectSameKeptGlyphs(font, tables, *subset, Closure(tables, asked), c.path);
        EXPECT_LT(subset->size(), tables.at("glyf").size() / 4) << c.path;
    }
}

TEST(FontSubset, CompositeGlyphsKeepTheirComponentsAtEveryDepth) {
    const QRawFont font = Open(kDejaVuSans);
    const Tables tables = TablesOf(font);
    for (bool nested : {false, true}) {
        const std::uint32_t composite = FindComposite(tables, nested);
        ASSERT_NE(composite, 0u) << "nested " << nested;
        const auto subset = SubsetTrueType(ReaderOf(tables), {composite});
        ASSERT_TRUE(subset);
        const std::set<std::uint32_t> kept = Closure(tables, {composite});
        // A nested composite brings at least four glyphs: glyph 0, itself, the composite part and
        // a part of that one. The plain case expects two glyphs beneath the composite.
        EXPECT_GE(kept.size(), nested ? 4u : 3u);
        ExpectSameKeptGlyphs(font, tables, *subset, kept, "composite " + std::to_string(composite));
        EXPECT_FALSE(Open(*subset, font.pixelSize()).pathForGlyph(composite).isEmpty());
    }
}

TEST(FontSubset, GlyphZeroAlwaysStaysAndIdsBeyondTheFontAreIgnored) {
    const QRawFont font = Open(kLiberationSans);
    const Tables tables = TablesOf(font);
    const std::uint32_t last = GlyphCount(tables) - 1;
    const struct Case {
        const char* what;
        std::set<std::uint32_t> asked, kept;
    } cases[] = {
        {"nothing asked", {}, {0}},
        {"only ids the font lacks", {last + 1, 70000, 0xFFFFFFFF}, {0}},
        {"the last glyph and beyond", {5, last, last + 1}, {0, 5, last}},
    };
    for (const Case& c : cases) {
        const auto subset = SubsetTrueType(ReaderOf(tables), c.asked);
        ASSERT_TRUE(subset) << c.what;
        ExpectSameKeptGlyphs(font, tables, *subset, Closure(tables, c.kept), c.what);
    }
}

TEST(FontSubset, LocaOfEitherFormatIsReadAndTheFittingOneWritten) {
    // The installed fonts all have long offsets; a small subset of one has short ones.
    const QRawFont font = Open(kDejaVuSans);
    const Tables tables = TablesOf(font);
    ASSERT_TRUE(LongLoca(tables));
    std::set<std::uint32_t> every;
    // Asks for the whole font, so that the outlines stay too large for short offsets, which reach
    // 2 * 65535 = 131070 bytes.
    for (std::uint32_t glyph = 0; glyph < GlyphCount(tables); ++glyph) every.insert(glyph);
    const auto whole = SubsetTrueType(ReaderOf(tables), every);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(LongLoca(TablesOfFile(*whole))) << "glyf beyond 128 KB needs long offsets";
    ExpectSameKeptGlyphs(font, tables, *whole, every, "every glyph");

    const std::set<std::uint32_t> few = GlyphsOf(font, "Heron \u00e9\u00e0");
    const auto small = SubsetTrueType(ReaderOf(tables), few);
    ASSERT_TRUE(small);
    const Tables smallTables = TablesOfFile(*small);
    EXPECT_FALSE(LongLoca(smallTables));
    // Subsetting the short-offset subset again reads its loca right.
    const std::set<std::uint32_t> fewer = GlyphsOf(font, "eo\u00e9");
    const auto again = SubsetTrueType(ReaderOf(smallTables), fewer);
    ASSERT_TRUE(again);
    ExpectSameKeptGlyphs(font, tables, *again, Closure(tables, fewer), "subset of a subset");
}

TEST(FontSubset, FileHoldsTheTablesWithRightChecksumsAndCounts) {
    for (const char* path : {kLiberationSans, kIpaMincho}) {
        const QRawFont font = Open(path);
        const Tables tables = TablesOf(font);
        const auto subset = SubsetTrueType(ReaderOf(tables), GlyphsOf(font, "AHI \u00e9 \u7761"));
        ASSERT_TRUE(subset) << path;
        const std::string& file = *subset;
        // Whole 4-byte words are needed for the checksum loops below, which read past the end
        // otherwise.
        ASSERT_EQ(file.size() % 4, 0u) << path;

        // The full list of tables a subset may hold: the six required ones and whichever hinting
        // tables the font has.
        std::vector<std::string> expected{"glyf", "head", "hhea", "hmtx", "loca", "maxp"};
        for (const char* hinting : {"cvt ", "fpgm", "prep"})
            if (tables.count(hinting)) expected.push_back(hinting);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> tags;
        // Read from the directory in file order; the map from Directory sorts its keys and would
        // hide a wrong order or a repeated tag.
        for (std::uint32_t i = 0; i < Be(file, 4, 2); ++i) tags.push_back(file.substr(12 + 16 * i, 4));
        EXPECT_EQ(tags, expected) << path << ": tables in tag order";

        for (const auto& [tag, record] : Directory(file)) {
            EXPECT_EQ(record.offset % 4, 0u) << path << " " << tag;
            // Added in 64 bits, so a huge offset cannot wrap round and pass.
            ASSERT_LE(std::uint64_t{record.offset} + record.length, file.size()) << path << " " << tag;
            // Checksums cover whole words, so the length is rounded up to take in the padding: 10
            // bytes are summed as 12.
            std::string data = file.substr(record.offset, (record.length + 3) / 4 * 4);
            // The checksum of head is defined with its adjustment field at offset 8 taken as zero.
            if (tag == "head") PutBe(data, 8, 4, 0);
            std::uint32_t sum = 0;
            // The sum is meant to wrap at 32 bits.
            for (std::size_t at = 0; at < data.size(); at += 4) sum += Be(data, at, 4);
            EXPECT_EQ(sum, record.checksum) << path << " " << tag;
        }
        std::uint32_t whole = 0;
        for (std::size_t at = 0; at < file.size(); at += 4) whole += Be(file, at, 4);
        // The adjustment is this constant minus the sum of the file with the field at zero, so
        // summing the finished file must give the constant itself. A byte changed after the
        // adjustment was computed would break it.
        EXPECT_EQ(whole, 0xB1B0AFBAu) << path << ": head's checkSumAdjustment";

        const Tables out = TablesOfFile(file);
        const std::uint32_t count = GlyphCount(out), metrics = Be(out.at("hhea"), 34, 2);
        EXPECT_GE(metrics, 1u) << path;
        EXPECT_LE(metrics, count) << path;
        // The first entries hold an advance and a side bearing, 4 bytes together; the remaining
        // glyphs repeat the last advance and store only a 2-byte bearing. Ten glyphs with 4 full
        // entries take 16 + 12 = 28 bytes.
        EXPECT_EQ(out.at("hmtx").size(), 4 * metrics + 2 * (count - metrics)) << path;
        EXPECT_EQ(out.at("loca").size(), (count + 1) * (LongLoca(out) ? 4u : 2u)) << path;
        // Glyph instructions depend on these tables as a whole, so they must be copied byte for
        // byte or be absent from both.
        for (const char* hinting : {"cvt ", "fpgm", "prep"})
            EXPECT_EQ(out.count(hinting) ? out.at(hinting) : "", tables.count(hinting) ? tables.at(hinting) : "")
                << path << " " << hinting;
    }
}

TEST(FontSubset, HintedGlyphsRenderAsInTheFont) {
    // The glyphs' instructions call the font's functions and read its control values.
    for (const char* path : {kLiberationSans, kDejaVuSans}) {
        const QRawFont font = Open(path);
        const std::set<std::uint32_t> asked = GlyphsOf(font, "Sleep AHI 12.5");
        const auto subset = SubsetTrueType(ReaderOf(TablesOf(font)), asked);
        ASSERT_TRUE(subset) << path;
        // At 11 pixels hinting moves outlines noticeably, so lost or damaged instructions change
        // the rendered bitmap.
        const QRawFont hinted(QString::fromLatin1(path), 11, QFont::PreferFullHinting);
        const QRawFont unhinted(QString::fromLatin1(path), 11, QFont::PreferNoHinting);
        const QRawFont subsetHinted(QByteArray::fromStdString(*subset), 11, QFont::PreferFullHinting);
        int hintingShows = 0;
        for (std::uint32_t glyph : asked) {
            EXPECT_EQ(subsetHinted.alphaMapForGlyph(glyph), hinted.alphaMapForGlyph(glyph))
                << path << " glyph " << glyph;
            // Counts the glyphs that hinting alters in the original font. Were there none, the
            // equal bitmaps above would prove nothing about the instructions.
            hintingShows += hinted.alphaMapForGlyph(glyph) != unhinted.alphaMapForGlyph(glyph);
        }
        EXPECT_GT(hintingShows, 0) << path;
    }
}

TEST(FontSubset, MetricsAreTheFontsOwn) {
    const struct Case {
        const char* path;
        bool fixedPitch;
        bool italic;
    } cases[] = {
        {kLiberationSans, false, false}, {kLiberationSerifItalic, false, true},
        {kLiberationMono, true, false},  {kDejaVuSans, false, false},
        {kIpaMincho, false, false},  // its Latin letters are half as wide as its kanji
    };
    for (const Case& c : cases) {
        const QRawFont font = Open(c.path);
        const Tables tables = TablesOf(font);
        const auto metrics = ReadTrueTypeMetrics(ReaderOf(tables));
        ASSERT_TRUE(metrics) << c.path;
        EXPECT_EQ(metrics->unitsPerEm, font.unitsPerEm()) << c.path;
        EXPECT_EQ(metrics->fixedPitch, c.fixedPitch) << c.path;
        // The angle is counted anticlockwise from the vertical, so a face leaning to the right has
        // a negative one.
        EXPECT_EQ(metrics->italicAngle < 0, c.italic) << c.path;
        // The OS/2 table has a cap height field from version 2 on; for older or absent tables the
        // reader is expected to fall back to the ascender.
        const bool os2CapHeight = tables.count("OS/2") && Be(tables.at("OS/2"), 0, 2) >= 2;
        EXPECT_EQ(metrics->capHeight, os2CapHeight ? font.capHeight() : metrics->ascender) << c.path;
        EXPECT_GT(metrics->ascender, metrics->capHeight / 2) << c.path;
        EXPECT_LT(metrics->descender, 0) << c.path;

        // One advance per glyph is expected, also for those past the last full hmtx entry.
        ASSERT_EQ(metrics->advances.size(), GlyphCount(tables)) << c.path;
        QList<quint32> glyphs;
        for (std::uint32_t glyph = 0; glyph < GlyphCount(tables); ++glyph) glyphs.push_back(glyph);
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        QRectF box;
        for (std::uint32_t glyph = 0; glyph < GlyphCount(tables); ++glyph) {
            // Can be compared without scaling because the font was opened at one pixel per unit.
            ASSERT_EQ(metrics->advances[glyph], advances[glyph].x()) << c.path << " glyph " << glyph;
            box |= font.pathForGlyph(glyph).boundingRect();
        }
        // Qt's outlines run downwards.
        EXPECT_LE(metrics->xMin, box.left()) << c.path;
        EXPECT_GE(metrics->xMax, box.right()) << c.path;
        EXPECT_LE(metrics->yMin, -box.bottom()) << c.path;
        EXPECT_GE(metrics->yMax, -box.top()) << c.path;
    }
}

TEST(FontSubset, MalformedFontsGiveNothing) {
    const QRawFont font = Open(kDejaVuSans);
    const Tables good = TablesOf(font);
    const std::uint32_t composite = FindComposite(good, false);
    // If the second were built from the first, redirecting the first to it would already form a
    // circle, and the case of two glyphs made of each other would not be a separate one.
    std::uint32_t other = composite + 1;  // a second composite, not made of the first
    while (ComponentRecords(good, other).empty() || Closure(good, {other}).count(composite)) ++other;
    const auto [start, end] = GlyphRange(good, composite);
    // These are offsets within glyf where a component's flags begin; the component's glyph id
    // follows 2 bytes later.
    const std::uint32_t lastRecord = ComponentRecords(good, composite).back().first;
    const std::uint32_t otherRecord = ComponentRecords(good, other).back().first;
    // Moves one loca entry, which is both the start of that glyph and the end of the one before
    // it. The factor 4 holds for long offsets only, as this font has.
    const auto setLoca = [](std::uint32_t glyph, std::uint32_t offset) {
        return [=](Tables& t) { PutBe(t["loca"], 4 * glyph, 4, offset); };
    };
    const struct Case {
        const char* what;
        std::function<void(Tables&)> spoil;
        const char* why;  // part of the reason the subset gives, or null when the subset can be made
        // Differs from the subset's outcome on purpose: damage inside the outlines does not
        // disturb the metrics, while a bad OS/2 or post table stops the metrics but not the
        // subset.
        bool metricsFail;
    } cases[] = {
        {"no tables at all", [](Tables& t) { t.clear(); }, "no glyf", true},
        {"no glyf", [](Tables& t) { t.erase("glyf"); }, "no glyf", true},
        {"no loca", [](Tables& t) { t.erase("loca"); }, "no loca", true},
        {"no head", [](Tables& t) { t.erase("head"); }, "no head", true},
        {"no hhea", [](Tables& t) { t.erase("hhea"); }, "no hhea", true},
        {"no maxp", [](Tables& t) { t.erase("maxp"); }, "no maxp", true},
        {"no hmtx", [](Tables& t) { t.erase("hmtx"); }, "no hmtx", true},
        {"head cut short", [](Tables& t) { t["head"].resize(50); }, "head table is truncated", true},
        {"head not a font header", [](Tables& t) { PutBe(t["head"], 12, 4, 0x12345678); }, "head", true},
        {"no units per em", [](Tables& t) { PutBe(t["head"], 18, 2, 0); }, "units per em", true},
        {"unknown loca format", [](Tables& t) { PutBe(t["head"], 50, 2, 2); }, "loca format", true},
        {"hhea cut short", [](Tables& t) { t["hhea"].resize(34); }, "hhea table is truncated", true},
        {"no horizontal metrics", [](Tables& t) { PutBe(t["hhea"], 34, 2, 0); }, "horizontal metrics", true},
        {"maxp cut short", [](Tables& t) { t["maxp"].resize(5); }, "maxp table is truncated", true},
        {"no glyphs", [](Tables& t) { PutBe(t["maxp"], 4, 2, 0); }, "no glyphs", true},
        {"hmtx cut short", [](Tables& t) { t["hmtx"].resize(t["hmtx"].size() / 2); }, "hmtx table is truncated", true},
        {"loca cut short", [](Tables& t) { t["loca"].resize(t["loca"].size() - 2); }, "loca table is truncated", true},
        {"OS/2 claiming a cap height it lacks", [](Tables& t) { PutBe(t["OS/2"], 0, 2, 2); }, nullptr, true},
        {"post cut short", [](Tables& t) { t["post"].resize(10); }, nullptr, true},
        {"glyph past glyf's end", setLoca(composite + 1, 0x7FFFFFF0), "outside the glyf table", false},
        {"glyph ending before it starts", setLoca(composite, end + 8), "outside the glyf table", false},
        {"glyf cut inside a glyph", [=](Tables& t) { t["glyf"].resize(start + 12); }, "outside the glyf table", false},
        {"composite glyph too short for its header", setLoca(composite + 1, start + 6), "malformed", false},
        {"component records running past the glyph",
         [=](Tables& t) { PutBe(t["glyf"], lastRecord, 2, Be(t["glyf"], lastRecord, 2) | 0x20); }, "malformed", false},
        {"instructions running past the glyph",
         [=](Tables& t) {
             // Flag 0x100 announces instructions after the last component, so the parser must find
             // a 2-byte count there.
             PutBe(t["glyf"], lastRecord, 2, Be(t["glyf"], lastRecord, 2) | 0x100);
             // Where padding leaves room for the count, a count far beyond the glyph.
             const std::uint32_t flags = Be(t["glyf"], lastRecord, 2);
             // The first byte after the last record, found with the same flag arithmetic as in
             // ComponentRecords.
             const std::uint32_t after = lastRecord + 4 + ((flags & 1) ? 4 : 2) +
                                         ((flags & 8)      ? 2
                                          : (flags & 0x40) ? 4
                                          : (flags & 0x80) ? 8
                                                           : 0);
             // Written only while the count still lies inside this glyph, so the next glyph's data
             // is not altered.
             if (after + 2 <= end) PutBe(t["glyf"], after, 2, 0xFFFF);
         },
         "malformed", false},
        {"composite of a glyph the font lacks", [=](Tables& t) { PutBe(t["glyf"], lastRecord + 2, 2, 0xFFFF); },
         "does not have", false},
        {"composite of itself", [=](Tables& t) { PutBe(t["glyf"], lastRecord + 2, 2, composite); }, "made of itself",
         false},
        {"two composites made of each other",
         [=](Tables& t) {
             // Each of the two now names the other, a circle that comparing a glyph with its
             // direct components would miss.
             PutBe(t["glyf"], lastRecord + 2, 2, other);
             PutBe(t["glyf"], otherRecord + 2, 2, composite);
         },
         "made of itself", false},
    };
    // The unspoilt tables must pass first, or the refusals below could have some other cause.
    ASSERT_TRUE(SubsetTrueType(ReaderOf(good), {composite}));
    ASSERT_TRUE(ReadTrueTypeMetrics(ReaderOf(good)));
    for (const Case& c : cases) {
        // A fresh copy for each case, so that defects do not add up.
        Tables spoilt = good;
        c.spoil(spoilt);
        std::string why;
        const auto subset = SubsetTrueType(ReaderOf(spoilt), {composite, 3}, &why);
        EXPECT_EQ(subset.has_value(), c.why == nullptr) << c.what;
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        }
        EXPECT_EQ(!ReadTrueTypeMetrics(ReaderOf(spoilt)), c.metricsFail) << c.what;
    }
}

TEST(FontSubset, GarbledTablesNeverReadOutsideThem) {
    // A small font with short offsets and composites, spoilt many ways at random; run under the
    // sanitizer build, any read out of bounds shows there.
    const QRawFont font = Open(kDejaVuSans);
    const Tables dejaVu = TablesOf(font);
    // The accented letters bring composite glyphs into the small font, so the component parser is
    // exercised too.
    std::set<std::uint32_t> asked = GlyphsOf(font, "Ae\u00e9\u00e8\u00ea\u01fa");
    const auto small = SubsetTrueType(ReaderOf(dejaVu), asked);
    ASSERT_TRUE(small);
    Tables good = TablesOfFile(*small);
    // A subset carries neither table, yet the metrics reader looks at both, so they are put back
    // from the original to be spoilt as well.
    good["OS/2"] = dejaVu.at("OS/2");
    good["post"] = dejaVu.at("post");
    // A fixed seed lets a failing round be reproduced by running the same build again.
    std::mt19937 random(20261227);
    int subsets = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Tables spoilt = good;
        static const char* const kTags[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "OS/2", "post"};
        std::string& table = spoilt[kTags[random() % std::size(kTags)]];
        switch (random() % 3) {
            case 0:
                // Any length from empty up to the full size, the latter leaving the table intact.
                table.resize(random() % (table.size() + 1));
                break;
            case 1:
                for (int n = 1 + random() % 4; n > 0 && !table.empty(); --n)
                    table[random() % table.size()] = static_cast<char>(random());
                break;
            default:
                // Overwrites 16-bit fields at any position, two times in three with a number below
                // 64 and otherwise with 0xFFFF, since small and extreme counts or offsets get
                // further into the parser than random bytes do.
                for (int n = 1 + random() % 2; n > 0 && table.size() >= 2; --n)
                    PutBe(table, random() % (table.size() - 1), 2, random() % 3 ? random() % 64 : 0xFFFF);
                break;
        }
        std::string why;
        const auto subset = SubsetTrueType(ReaderOf(spoilt), asked, &why);
        // The result does not matter here; the call is made for the reads it performs.
        ReadTrueTypeMetrics(ReaderOf(spoilt));
        if (subset) {
            ++subsets;
            EXPECT_EQ(subset->size() % 4, 0u);
        } else {
            ++refused;
            // A refusal has to come with its reason, whatever the damage was.
            EXPECT_FALSE(why.empty());
        }
    }
    // Both outcomes must be common: if nearly every round were refused, the code behind the first
    // checks would hardly be reached, and if hardly any were, the damage would be too mild.
    EXPECT_GT(refused, 100);
    EXPECT_GT(subsets, 100);
}

TEST(FontSubset, SubsetOfAFewGlyphsOfALargeFontIsSmallAndQuick) {
    const QRawFont font = Open(kIpaMincho);
    const Tables tables = TablesOf(font);
    // Built once outside the timed part, so copying the tables into the reader is not measured.
    const FontTableReader reader = ReaderOf(tables);
    // The font is 7.5 MB of outlines. Glyph ids stay, so loca and hmtx run to the highest id kept: a
    // kanji's id costs some 4 bytes per glyph before it.
    const struct Case {
        const char* text;
        std::size_t atMost;
    } cases[] = {
        {"Sleep report 12:45", 8 * 1024},
        {"\u7761\u7720 AHI", 32 * 1024},
    };
    for (const Case& c : cases) {
        const auto began = std::chrono::steady_clock::now();
        // The measured time includes looking up the glyphs of the text.
        const auto subset = SubsetTrueType(reader, GlyphsOf(font, c.text));
        const auto took = std::chrono::steady_clock::now() - began;
        ASSERT_TRUE(subset) << c.text;
        EXPECT_LE(subset->size(), c.atMost) << c.text;
        EXPECT_LT(took, std::chrono::seconds(1)) << c.text;
        // A small file alone would not do; Qt must also accept it as a font.
        EXPECT_TRUE(Open(*subset, 12).isValid()) << c.text;
    }
}

}  // namespace
