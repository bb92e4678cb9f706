#pragma once
// Inside the drawing layer: a font's metrics as the platform gives them: ascent and descent each
// rounded up to whole pixels, the cell height their sum (Liberation Sans at 11 px: 10 + 3 = 13,
// as Arial and MS Sans Serif 8 on the original).

#include <QFont>
#include <QString>

namespace platform::ui::detail {

struct Metrics {
    int ascent;
    int descent;
    int height;
    int internalLeading;
    int externalLeading;
    int averageWidth;
    int maxWidth;
};

Metrics MetricsOf(const QFont& font);

// The advance of `text` in `font`, as QFontMetrics gives it. Kept for the strings drawn again
// and again (a graph's labels at each repaint): each measure shapes the text anew.
int AdvanceOf(const QFont& font, const QString& text);

}  // namespace platform::ui::detail
