#pragma once
// Inside the drawing layer: device contexts on window surfaces, and the rule that one image has
// at most one active painter.

#include <QRegion>

class CDC;
class QImage;
class QPaintDevice;

namespace platform::ui::detail {

class WindowBase;

// Ends whatever painter draws on `device` (before it is read, resized or drawn by another DC).
void EndPaintersOn(QPaintDevice* device);
// Points `dc` at a window's surface; `clip` in client coordinates (empty: the whole client area).
// Outside a paint cycle, drawing makes the window show the changed pixels.
void AttachWindowSurface(CDC& dc, WindowBase* window, const QRegion& clip, bool paintCycle);

}  // namespace platform::ui::detail
