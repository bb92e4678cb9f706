#include "platform/pdf/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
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
struct KnownFont {
    QFont font;
    QFont onDevice;
    double baseline = 0;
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

std::shared_ptr<const LaidText> Find(LayoutCache& cache, std::size_t font, const QString& source,
                                     const TextStyle& style, double width) {
    Key key{font, source, Bits(width), Bits(style.leading), style.hAlign, style.tabs};
    const std::size_t hash = KeyHash()(key);
    if (Kept* kept = cache.index.Find(hash, key)) {
        cache.recent.splice(cache.recent.begin(), cache.recent, kept->self);
        return kept->laid;
    }
    const KnownFont& known = cache.fonts[font];
    auto laid = std::make_shared<const LaidText>(Lay(source, known.onDevice, known.baseline, style, width));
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
