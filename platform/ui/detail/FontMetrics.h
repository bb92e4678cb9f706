#pragma once
// Inside the drawing layer: a font's metrics as the platform gives them: ascent and descent each
// rounded up to whole pixels, the cell height their sum (Liberation Sans at 11 px: 10 + 3 = 13,
// as Arial and MS Sans Serif 8 on the original).

#include <QFont>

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

}  // namespace platform::ui::detail
