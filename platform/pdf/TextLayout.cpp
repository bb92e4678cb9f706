#include "platform/pdf/TextLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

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

void Shift(QList<QGlyphRun>& runs, double dx, double dy) {
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p += QPointF(dx, dy);
        run.setPositions(positions);
    }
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
    Shift(piece.runs, 0, -line.ascent());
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
        Shift(piece.runs, x, 0);
        out.runs += piece.runs;
        cursor = x + piece.width;
    }
    out.width = cursor;
    return out;
}

}  // namespace

std::size_t LaidText::LinesWithin(double height) const {
    if (lines.empty()) return 0;
    std::size_t n = 1;
    while (n < lines.size() && HeightOf(n + 1) <= height + kSlack) ++n;
    return n;
}

LaidText LayOutText(const QString& source, const QFont& font, const TextStyle& style, double width) {
    LaidText out;
    out.size = font.pointSizeF();
    out.pitch = out.size * style.leading / 100.0;
    const QFontMetricsF metrics(font, PointDevice());
    const double extent = metrics.ascent() + metrics.descent();
    const double baseline = extent > 0 ? out.size * metrics.ascent() / extent : out.size;

    auto place = [&](LaidLine line) {
        Shift(line.runs, 0, static_cast<double>(out.lines.size()) * out.pitch + baseline);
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
            place(std::move(line));
        } else if (paragraph.isEmpty()) {
            LaidLine line;
            line.sourceEnd = next;
            place(std::move(line));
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
                Shift(line.runs, 0, -lines[i].ascent());
                line.width = lines[i].naturalTextWidth();
                const bool lastLine = i + 1 == lines.size();
                line.sourceEnd = lastLine ? next : start + lines[i].textStart() + lines[i].textLength();
                place(std::move(line));
            }
        }
        if (last) break;
        start = next;
    }
    return out;
}

}  // namespace platform::pdf
