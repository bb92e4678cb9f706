#include "platform/pdf/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QTextOption>
#include <QThreadStorage>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/pdf/Fonts.h"

namespace platform::pdf {

namespace {

// Measures are taken for a 72-dpi device, so that one pixel is one point.
const QPaintDevice* PointDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835);  // 72.009 dpi, read back as 72
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

// Widths are compared with a little room, so that a box made exactly as wide as a measured
// text keeps it on one line.
constexpr double kSlack = 0.01;

Qt::Alignment QtAlignment(HAlign align) {
    switch (align) {
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Justify:
            return Qt::AlignJustify;
        case HAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// Moves the runs by `first`, if any, and then by `second`: one pass, the same sums as two.
void Shift(QList<QGlyphRun>& runs, std::optional<QPointF> first, QPointF second) {
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) {
            if (first) p += *first;
            p += second;
        }
        run.setPositions(positions);
    }
}

void Shift(QList<QGlyphRun>& runs, QPointF by) {
    Shift(runs, std::nullopt, by);
}

double Baseline(const QFont& font) {
    const QFontMetricsF metrics(font, PointDevice());
    const double size = font.pointSizeF();
    const double extent = metrics.ascent() + metrics.descent();
    return extent > 0 ? size * metrics.ascent() / extent : size;
}

struct Piece {
    QList<QGlyphRun> runs;  // baseline at y = 0
    double width = 0;
};

Piece OneLine(const QString& text, const QFont& font) {
    Piece piece;
    if (text.isEmpty()) return piece;
    QTextLayout layout(text, font, PointDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    piece.runs = line.glyphRuns();
    Shift(piece.runs, QPointF(0, -line.ascent()));
    piece.width = line.naturalTextWidth();
    return piece;
}

// A paragraph with tabs is one line; each tab moves to the next stop right of the text so far,
// or to the middle of the box when there are no stops.
LaidLine TabbedLine(const QString& paragraph, const QFont& font, const TextStyle& style, double width) {
    std::vector<TabStop> stops = style.tabs;
    if (stops.empty() && width > 0) stops.push_back({width / 2, TabKind::Left});
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    const double space = OneLine(QStringLiteral(" "), font).width;

    LaidLine out;
    double cursor = 0;
    const QStringList segments = paragraph.split(QLatin1Char('\t'));
    for (qsizetype k = 0; k < segments.size(); ++k) {
        Piece piece = OneLine(segments[k], font);
        double x = 0;
        if (k > 0) {
            const auto stop = std::find_if(stops.begin(), stops.end(),
                                           [&](const TabStop& s) { return s.position > cursor + kSlack; });
            if (stop == stops.end()) {
                x = cursor + space;
            } else {
                x = stop->position;
                if (stop->kind == TabKind::Right) x -= piece.width;
                if (stop->kind == TabKind::Center) x -= piece.width / 2;
                x = std::max(x, cursor);
            }
        }
        Shift(piece.runs, QPointF(x, 0));
        out.runs += piece.runs;
        cursor = x + piece.width;
    }
    out.width = cursor;
    return out;
}

// `font` is what Qt lays out with; `baseline` is its baseline below a line's top.
LaidText Lay(const QString& source, const QFont& font, double baseline, const TextStyle& style, double width) {
    LaidText out;
    out.size = font.pointSizeF();
    out.pitch = out.size * style.leading / 100.0;

    // `raised`: the move that brings the line's runs to baseline 0 when they are not there yet.
    auto place = [&](LaidLine line, std::optional<double> raised) {
        Shift(line.runs, raised ? std::optional<QPointF>(QPointF(0, *raised)) : std::nullopt,
              QPointF(0, static_cast<double>(out.lines.size()) * out.pitch + baseline));
        out.widest = std::max(out.widest, line.width);
        if (width > 0 && line.width > width + kSlack) out.tooWide = true;
        out.lines.push_back(std::move(line));
    };

    qsizetype start = 0;
    while (start <= source.size()) {
        qsizetype end = source.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last) end = source.size();
        const QString paragraph = source.mid(start, end - start);
        const qsizetype next = last ? end : end + 1;

        if (paragraph.contains(QLatin1Char('\t'))) {
            LaidLine line = TabbedLine(paragraph, font, style, width);
            line.sourceEnd = next;
            place(std::move(line), std::nullopt);
        } else if (paragraph.isEmpty()) {
            LaidLine line;
            line.sourceEnd = next;
            place(std::move(line), std::nullopt);
        } else {
            QTextLayout layout(paragraph, font, PointDevice());
            QTextOption option;
            option.setUseDesignMetrics(true);
            option.setWrapMode(width > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
            option.setAlignment(width > 0 ? QtAlignment(style.hAlign) : Qt::AlignLeft);
            layout.setTextOption(option);
            layout.beginLayout();
            std::vector<QTextLine> lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width > 0 ? width + kSlack : 1e7);
                line.setPosition(QPointF(0, 0));
                lines.push_back(line);
            }
            layout.endLayout();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                LaidLine line;
                line.runs = lines[i].glyphRuns();
                line.width = lines[i].naturalTextWidth();
                const bool lastLine = i + 1 == lines.size();
                line.sourceEnd = lastLine ? next : start + lines[i].textStart() + lines[i].textLength();
                place(std::move(line), -lines[i].ascent());
            }
        }
        if (last) break;
        start = next;
    }
    return out;
}

// ---- what is kept --------------------------------------------------------------------

// A font seen before: the same font resolved for the 72-dpi device once, so that its engines
// stay found from one layout to the next, and its baseline.
// What a short line of plain characters needs of a font, learnt from Qt's own layouts of each
// character and of each pair of them: its glyph, advance and overhang, and whether a pair is set
// as the two glyphs (no ligature or fallback font) and by how much it is kerned.
struct PlainCharacters {
    static constexpr char16_t kFirst = 0x20, kEnd = 0x7F;
    static constexpr int kCount = kEnd - kFirst;
    enum class Known : std::uint8_t { Unknown, Plain, Not };
    // Widths in 64ths of a point, as the layout adds them.
    struct Character {
        Known known = Known::Unknown;
        quint32 glyph = 0;
        std::int64_t advance = 0;
        std::int64_t overhang = 0;  // what a line ending in it is wider than its advances
        QGlyphRun::GlyphRunFlags flags;
    };
    struct Pair {
        Known known = Known::Unknown;
        std::int32_t kerning = 0;
    };
    Character characters[kCount];
    Pair pairs[kCount][kCount];
    QRawFont raw;
    bool haveRaw = false;
};

struct KnownFont {
    QFont font;
    QFont onDevice;
    double baseline = 0;
    std::shared_ptr<PlainCharacters> plain = std::make_shared<PlainCharacters>();
};

// Far more than a document uses; past it everything kept is forgotten.
constexpr std::size_t kMostKnownFonts = 64;

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

struct Key {
    std::size_t font = 0;  // index into the known fonts
    QString text;
    std::uint64_t width = 0, leading = 0;
    HAlign align = HAlign::Left;
    std::vector<TabStop> tabs;

    bool operator==(const Key& o) const {
        return font == o.font && width == o.width && leading == o.leading && align == o.align && text == o.text &&
               std::equal(tabs.begin(), tabs.end(), o.tabs.begin(), o.tabs.end(),
                          [](const TabStop& a, const TabStop& b) {
                              return Bits(a.position) == Bits(b.position) && a.kind == b.kind;
                          });
    }
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = qHashMulti(0, k.text, k.font, k.width, k.leading, static_cast<int>(k.align));
        for (const TabStop& t : k.tabs) h = qHashMulti(h, Bits(t.position), static_cast<int>(t.kind));
        return h;
    }
};

struct Kept {
    Key key;
    std::size_t hash = 0;
    std::shared_ptr<const LaidText> laid;
    std::size_t bytes = 0;
    std::list<Kept>::iterator self;  // where it is in the order of use
};

// The kept layouts by their keys' hashes: open addressing with the hashes in the table, so that
// looking up a text that is not kept mostly reads one line of memory; at most about half full.
class Index {
public:
    Kept* Find(std::size_t hash, const Key& key) const {
        for (std::size_t i = hash & kMask; slots_[i].kept; i = (i + 1) & kMask)
            if (slots_[i].hash == hash && slots_[i].kept->key == key) return slots_[i].kept;
        return nullptr;
    }
    // `kept` is not in yet.
    void Add(Kept* kept) {
        std::size_t i = kept->hash & kMask;
        while (slots_[i].kept) i = (i + 1) & kMask;
        slots_[i] = {kept->hash, kept};
        ++count_;
    }
    void Remove(const Kept* kept) {
        std::size_t i = kept->hash & kMask;
        while (slots_[i].kept != kept) i = (i + 1) & kMask;
        // Each later entry of the run moves up into the hole when the hole is on its way from
        // its home slot, so that no lookup stops short at an empty slot.
        for (std::size_t j = (i + 1) & kMask; slots_[j].kept; j = (j + 1) & kMask) {
            const std::size_t home = slots_[j].hash & kMask;
            if (((j - home) & kMask) >= ((j - i) & kMask)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot{};
        --count_;
    }
    std::size_t size() const { return count_; }
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }

private:
    static constexpr std::size_t kSlots = 8192, kMask = kSlots - 1;
    static_assert((kSlots & kMask) == 0 && 2 * kMostKeptLayouts <= kSlots);
    struct Slot {
        std::size_t hash = 0;
        Kept* kept = nullptr;  // none: the slot is free
    };
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    std::size_t count_ = 0;
};

// The font of the style last asked for by face name.
struct StyleFont {
    std::u16string face;
    double size = 0;
    bool bold = false, italic = false;
    std::size_t font = 0;  // index into the known fonts
};

// The texts laid out lately and not kept, by their keys' hashes, in two generations. Once the
// store is full, a layout is kept only when its text comes again while still remembered, so
// that a long run of values that never come again is laid out as if nothing were kept, and
// pushes out nothing that is.
class Seen {
public:
    // Whether `hash` was seen lately; remembered from now on either way.
    bool Again(std::size_t hash) {
        if (current_.contains(hash) || previous_.contains(hash)) return true;
        if (current_.size() >= kGeneration) {
            previous_ = std::move(current_);
            current_.clear();
        }
        current_.insert(hash);
        return false;
    }
    void Clear() {
        current_.clear();
        previous_.clear();
    }

private:
    static constexpr qsizetype kGeneration = static_cast<qsizetype>(kMostKeptLayouts / 2);
    QSet<std::size_t> current_, previous_;
};

struct LayoutCache {
    std::vector<KnownFont> fonts;
    std::size_t lastFont = 0;
    std::list<Kept> recent;  // most recently used first
    Index index;
    std::size_t bytes = 0;
    std::optional<StyleFont> lastStyle;
    Seen seen;

    void Clear() {
        lastStyle.reset();
        seen.Clear();
        index.Clear();
        recent.clear();
        fonts.clear();
        lastFont = 0;
        bytes = 0;
    }
};

// What a kept layout costs: its key, its lines and their runs' glyphs and positions, and the
// nodes that hold it; the overheads are what the heap was seen to grow by.
std::size_t Footprint(const Key& key, const LaidText& laid) {
    constexpr std::size_t kNodes = 184, kRunOverhead = 256;
    std::size_t n = sizeof(Kept) + kNodes + static_cast<std::size_t>(key.text.size()) * sizeof(QChar) +
                    key.tabs.size() * sizeof(TabStop) + laid.lines.capacity() * sizeof(LaidLine);
    for (const LaidLine& line : laid.lines)
        for (const QGlyphRun& run : line.runs)
            n += kRunOverhead +
                 static_cast<std::size_t>(run.glyphIndexes().size()) * (sizeof(quint32) + sizeof(QPointF));
    return n;
}

// Glyph runs hold their thread's font engines, and a QFont is not to be used from two threads
// at once, so each thread keeps its own. The storage is made after Qt's own per-thread font
// caches so that it is emptied before them when a thread (or the application object) ends, and
// is never freed so that a thread ending late still finds it.
LayoutCache& ThisThreadsCache() {
    static QThreadStorage<LayoutCache*>* const storage = [] {
        EnsureGuiApplication();
        (void)QFontMetricsF(QFont()).ascent();
        return new QThreadStorage<LayoutCache*>;
    }();
    if (!storage->hasLocalData()) storage->setLocalData(new LayoutCache);
    return *storage->localData();
}

std::size_t KnownFontOf(LayoutCache& cache, const QFont& font) {
    if (cache.lastFont < cache.fonts.size() && cache.fonts[cache.lastFont].font == font) return cache.lastFont;
    for (std::size_t i = 0; i < cache.fonts.size(); ++i)
        if (cache.fonts[i].font == font) return cache.lastFont = i;
    if (cache.fonts.size() >= kMostKnownFonts) cache.Clear();
    const QFont onDevice(font, PointDevice());
    cache.fonts.push_back({font, onDevice, Baseline(onDevice)});
    return cache.lastFont = cache.fonts.size() - 1;
}

// A width in points as the layout holds it: 64ths, the rest cut off.
std::optional<std::int64_t> Sixtyfourths(double points) {
    const double v = points * 64;
    if (!(v >= 0 && v < 1e15)) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

// The layout of `n` (1 or 2) characters when it is one run of the glyphs `glyphs` (when given)
// on the baseline, the first at 0: the run, the second's place and the width, in 64ths.
struct PlainRun {
    QGlyphRun run;
    std::int64_t second = 0, width = 0;
};
std::optional<PlainRun> PlainRunOf(const Piece& piece, std::size_t n, const quint32* glyphs) {
    if (piece.runs.size() != 1) return std::nullopt;
    const QGlyphRun& run = piece.runs.front();
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    if (static_cast<std::size_t>(ids.size()) != n || static_cast<std::size_t>(at.size()) != n) return std::nullopt;
    for (std::size_t k = 0; k < n; ++k)
        if ((glyphs && ids[static_cast<qsizetype>(k)] != glyphs[k]) ||
            Bits(at[static_cast<qsizetype>(k)].y()) != Bits(0.0))
            return std::nullopt;
    const auto exact = [](double points) -> std::optional<std::int64_t> {
        const std::optional<std::int64_t> v = Sixtyfourths(points);
        if (!v || Bits(static_cast<double>(*v) / 64) != Bits(points)) return std::nullopt;
        return v;
    };
    const std::optional<std::int64_t> first = exact(at[0].x()), width = exact(piece.width);
    const std::optional<std::int64_t> second = n > 1 ? exact(at[1].x()) : std::optional<std::int64_t>(0);
    if (!first || *first != 0 || !second || !width) return std::nullopt;
    return PlainRun{run, *second, *width};
}

const PlainCharacters::Character& Learn(PlainCharacters& plain, const QFont& font, char16_t c) {
    PlainCharacters::Character& ch = plain.characters[c - PlainCharacters::kFirst];
    if (ch.known != PlainCharacters::Known::Unknown) return ch;
    ch.known = PlainCharacters::Known::Not;
    const std::optional<PlainRun> alone = PlainRunOf(OneLine(QString(QChar(c)), font), 1, nullptr);
    if (!alone) return ch;
    const QRawFont raw = alone->run.rawFont();
    const quint32 glyph = alone->run.glyphIndexes().front();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
    if (advances.size() != 1) return ch;
    const std::optional<std::int64_t> advance = Sixtyfourths(advances.front().x());
    if (!advance || Bits(static_cast<double>(*advance) / 64) != Bits(advances.front().x()) || alone->width < *advance)
        return ch;
    if (!plain.haveRaw) {
        plain.raw = raw;
        plain.haveRaw = true;
    } else if (raw != plain.raw) {
        return ch;  // set in a fallback font
    }
    ch = {PlainCharacters::Known::Plain, glyph, *advance, alone->width - *advance, alone->run.flags()};
    return ch;
}

// The pair of two plain characters, laid out once.
const PlainCharacters::Pair& PairOf(PlainCharacters& plain, const QFont& font, char16_t a, char16_t b) {
    PlainCharacters::Pair& pair = plain.pairs[a - PlainCharacters::kFirst][b - PlainCharacters::kFirst];
    if (pair.known != PlainCharacters::Known::Unknown) return pair;
    pair.known = PlainCharacters::Known::Not;
    const PlainCharacters::Character& ca = plain.characters[a - PlainCharacters::kFirst];
    const PlainCharacters::Character& cb = plain.characters[b - PlainCharacters::kFirst];
    const quint32 glyphs[2] = {ca.glyph, cb.glyph};
    const char16_t text[2] = {a, b};
    const std::optional<PlainRun> both = PlainRunOf(OneLine(QString::fromUtf16(text, 2), font), 2, glyphs);
    if (!both || both->run.rawFont() != plain.raw || both->run.flags() != ca.flags || ca.flags != cb.flags) return pair;
    const std::int64_t kerning = both->second - ca.advance;
    if (kerning < INT32_MIN || kerning > INT32_MAX || both->width != both->second + cb.advance + cb.overhang)
        return pair;
    pair = {PlainCharacters::Known::Plain, static_cast<std::int32_t>(kerning)};
    return pair;
}

// A short line of printable ASCII in one word or a few, left-aligned and well inside the box,
// set from its characters' glyphs, advances and pairs' kerning without a layout: what Qt's layout
// gives, bit for bit, for a text whose every neighbouring pair Qt sets as its two glyphs. Nothing
// when any of that does not hold.
std::optional<LaidText> LayPlainly(const KnownFont& known, const QString& source, const TextStyle& style,
                                   double width) {
    const qsizetype n = source.size();
    if (n == 0 || n > 64 || !style.tabs.empty()) return std::nullopt;
    if (width > 0 && style.hAlign != HAlign::Left) return std::nullopt;
    // constData, not utf16: on a string of raw or static data utf16 reallocates it in place, under
    // any other thread reading the same string.
    const char16_t* text = reinterpret_cast<const char16_t*>(source.constData());
    if (text[0] == u' ' || text[n - 1] == u' ') return std::nullopt;
    PlainCharacters& plain = *known.plain;
    quint32 glyphs[64];
    std::int64_t x[64];
    std::int64_t total = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = text[k];
        if (c < PlainCharacters::kFirst || c >= PlainCharacters::kEnd) return std::nullopt;
        if (c == u' ' && text[k - 1] == u' ') return std::nullopt;
        const PlainCharacters::Character& ch = Learn(plain, known.onDevice, c);
        if (ch.known != PlainCharacters::Known::Plain) return std::nullopt;
        if (k > 0) {
            const PlainCharacters::Pair& pair = PairOf(plain, known.onDevice, text[k - 1], c);
            if (pair.known != PlainCharacters::Known::Plain) return std::nullopt;
            total += pair.kerning;
        }
        glyphs[k] = ch.glyph;
        x[k] = total;
        total += ch.advance;
    }
    // Well inside the box: a line near its edge is Qt's to break or not.
    if (width > 0) {
        const std::optional<std::int64_t> line = Sixtyfourths(width + kSlack);
        const std::optional<std::int64_t> margin = Sixtyfourths(known.onDevice.pointSizeF());
        if (!line || !margin || total + *margin > *line) return std::nullopt;
    }
    LaidText out;
    out.size = known.onDevice.pointSizeF();
    out.pitch = out.size * style.leading / 100.0;
    LaidLine line;
    const std::int64_t overhang = plain.characters[text[n - 1] - PlainCharacters::kFirst].overhang;
    line.width = static_cast<double>(total + overhang) / 64;
    line.sourceEnd = n;
    QList<quint32> ids(glyphs, glyphs + n);
    QList<QPointF> positions;
    positions.reserve(n);
    // The moves a laid line takes, summed as they are there.
    const double y = (0.0 + (0.0 * out.pitch + known.baseline));
    for (qsizetype k = 0; k < n; ++k) positions.append(QPointF(static_cast<double>(x[k]) / 64, y));
    QGlyphRun run;
    run.setRawFont(plain.raw);
    run.setGlyphIndexes(ids);
    run.setPositions(positions);
    run.setFlags(plain.characters[text[0] - PlainCharacters::kFirst].flags);
    line.runs.append(run);
    out.widest = std::max(out.widest, line.width);
    out.lines.push_back(std::move(line));
    return out;
}

std::shared_ptr<const LaidText> Find(LayoutCache& cache, std::size_t font, const QString& source,
                                     const TextStyle& style, double width) {
    Key key{font, source, Bits(width), Bits(style.leading), style.hAlign, style.tabs};
    const std::size_t hash = KeyHash()(key);
    if (Kept* kept = cache.index.Find(hash, key)) {
        cache.recent.splice(cache.recent.begin(), cache.recent, kept->self);
        return kept->laid;
    }
    const KnownFont& known = cache.fonts[font];
    std::optional<LaidText> plainly = LayPlainly(known, source, style, width);
    auto laid = std::make_shared<const LaidText>(plainly ? std::move(*plainly)
                                                         : Lay(source, known.onDevice, known.baseline, style, width));
    const std::size_t bytes = Footprint(key, *laid);
    if (bytes > kMostKeptLayoutBytes / 8) return laid;
    const bool full = cache.index.size() >= kMostKeptLayouts || cache.bytes + bytes > kMostKeptLayoutBytes;
    if (full && !cache.seen.Again(hash)) return laid;

    // A text made on someone else's characters (QString::fromRawData) must not be kept so.
    key.text = QString(source.constData(), source.size());
    cache.recent.push_front(Kept{std::move(key), hash, laid, bytes, {}});
    Kept& kept = cache.recent.front();
    kept.self = cache.recent.begin();
    cache.index.Add(&kept);
    cache.bytes += bytes;
    while (cache.index.size() > kMostKeptLayouts || cache.bytes > kMostKeptLayoutBytes) {
        const Kept& oldest = cache.recent.back();
        cache.bytes -= oldest.bytes;
        cache.index.Remove(&oldest);
        cache.recent.pop_back();
    }
    return laid;
}

}  // namespace

std::size_t LaidText::LinesWithin(double height) const {
    if (lines.empty()) return 0;
    std::size_t n = 1;
    while (n < lines.size() && HeightOf(n + 1) <= height + kSlack) ++n;
    return n;
}

LaidText LayOutTextAfresh(const QString& source, const QFont& font, const TextStyle& style, double width) {
    return Lay(source, font, Baseline(font), style, width);
}

LaidText LayOutText(const QString& source, const QFont& font, const TextStyle& style, double width) {
    LayoutCache& cache = ThisThreadsCache();
    return *Find(cache, KnownFontOf(cache, font), source, style, width);
}

std::shared_ptr<const LaidText> LayOutText(const QString& source, const TextStyle& style, double size, double width) {
    LayoutCache& cache = ThisThreadsCache();
    const std::optional<StyleFont>& last = cache.lastStyle;
    if (last && last->face == style.font && Bits(last->size) == Bits(size) && last->bold == style.bold &&
        last->italic == style.italic)
        return Find(cache, last->font, source, style, width);
    const std::optional<QFont> font = MakeFont(QString::fromStdU16String(style.font), size, style.bold, style.italic);
    if (!font) return nullptr;
    const std::size_t known = KnownFontOf(cache, *font);
    cache.lastStyle = StyleFont{style.font, size, style.bold, style.italic, known};
    return Find(cache, known, source, style, width);
}

KeptLayouts KeptLayoutsOfThisThread() {
    const LayoutCache& cache = ThisThreadsCache();
    return {cache.index.size(), cache.bytes};
}

void ForgetKeptLayouts() {
    ThisThreadsCache().Clear();
}

}  // namespace platform::pdf
