// The graph window's resources, added to the library's resource module when it loads: the
// options menu, and the pictures of the options button (normal and focused), the check marks of
// its menu, the zoom button (normal and pressed) and the symbol of a day on which the device
// settings changed. The hand cursors are the library's own (common/resources).

#include "common/base/CommonLibrary.h"
#include "common/graphs/GraphResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace graphs {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;

constexpr Rgba kFace{228, 233, 235, 255};
constexpr Rgba kEdge{120, 130, 140, 255};
constexpr Rgba kInk{52, 86, 140, 255};
constexpr Rgba kFocus{40, 110, 210, 255};

// A rounded face with three menu lines: the button that opens the options menu.
PictureCanvas OptionsButton(Rgba edge) {
    PictureCanvas c(20, 20, kMagenta);
    c.FillRoundRect(0, 0, 20, 20, 4, edge);
    c.FillRoundRect(1, 1, 19, 19, 3, kFace);
    for (int row : {6, 10, 14}) c.Line(5, row, 15, row, 1.6, kInk);
    return c;
}

PictureCanvas CheckMark(bool checked) {
    PictureCanvas c(13, 13, {255, 255, 255, 255});
    c.FillRect(0, 0, 13, 1, kEdge);
    c.FillRect(0, 12, 13, 13, kEdge);
    c.FillRect(0, 0, 1, 13, kEdge);
    c.FillRect(12, 0, 13, 13, kEdge);
    if (checked) {
        c.Line(3, 6.5, 5.5, 9, 1.6, kInk);
        c.Line(5.5, 9, 10, 3.5, 1.6, kInk);
    }
    return c;
}

// A magnifying glass over two day columns: the button that switches between readable columns
// and all days. Pressed, the face darkens and the glass sinks by a pixel.
PictureCanvas ZoomButton(bool pressed) {
    PictureCanvas c(30, 30, kMagenta);
    const int d = pressed ? 1 : 0;
    c.FillRoundRect(0, 0, 30, 30, 5, kEdge);
    c.FillRoundRect(1, 1, 29, 29, 4, pressed ? Rgba{200, 208, 212, 255} : kFace);
    const Rgba column{150, 175, 205, 255};
    c.FillRect(6 + d, 17 + d, 10 + d, 24 + d, column);
    c.FillRect(12 + d, 12 + d, 16 + d, 24 + d, column);
    c.Line(17.5 + d, 17.5 + d, 24 + d, 24 + d, 3.2, kInk);
    c.FillCircle(13 + d, 12 + d, 7, kInk);
    c.FillCircle(13 + d, 12 + d, 5.2, {250, 252, 255, 255});
    c.Line(10 + d, 12 + d, 16 + d, 12 + d, 1.6, kInk);
    c.Line(13 + d, 9 + d, 13 + d, 15 + d, 1.6, kInk);
    return c;
}

// The step line of the PDF symbol, in blue, with its two red arrow heads. Stretched to a 12 x 10
// point box, a thin line read as a zig-zag: the line is as wide and the flats as long as the
// printed mark's at that size.
PictureCanvas SettingsChanged() {
    PictureCanvas c(16, 16, {255, 255, 255, 255});
    const Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    c.Line(0, 14.5, 4, 14.5, 2, blue);
    c.Line(4, 14.5, 12, 1.5, 2, blue);
    c.Line(12, 1.5, 16, 1.5, 2, blue);
    c.FillTriangle(0, 10, 2, 13, 4, 10, red);
    c.FillTriangle(12, 6, 14, 3, 16, 6, red);
    return c;
}

struct ResourcesAtLoad {
    ResourcesAtLoad() {
        auto& table = common::CommonResources();
        const auto add = [&](UINT id, const PictureCanvas& picture) {
            table.AddData(platform::ResourceType::Bitmap, id, picture.ToPng());
        };
        add(IDB_GRAPH_OPTIONS, OptionsButton(kEdge));
        add(IDB_GRAPH_OPTIONS_FOCUS, OptionsButton(kFocus));
        add(IDB_GRAPH_MENU_CHECKED, CheckMark(true));
        add(IDB_GRAPH_MENU_UNCHECKED, CheckMark(false));
        add(IDB_GRAPH_SETTINGS_CHANGED, SettingsChanged());
        add(IDB_GRAPH_ZOOM, ZoomButton(false));
        add(IDB_GRAPH_ZOOM_DOWN, ZoomButton(true));
    }
};

const ResourcesAtLoad g_resources;

}  // namespace
}  // namespace graphs
