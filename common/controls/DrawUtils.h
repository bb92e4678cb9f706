#pragma once
// Drawing helpers shared by the controls, graphs and views: gradients, outlined and hatched
// rectangles, and pattern brushes from the library's bitmaps.

#include <vector>

#include "common/base/CColor.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/Geometry.h"

// Attaches to `brush` a pattern brush made from the library's bitmap `id` (a packed
// device-independent bitmap, colours as RGB). 0, brush left empty, when the library holds no
// such bitmap or it cannot be made into a brush; 1 on success.
int CreateBitmapBrush(const unsigned int& id, CBrush& brush);

// Fills `rect` with a gradient from the first colour's RGB bytes at the top left to the second's
// at the bottom right: left to right when direction is 1, else top to bottom.
void DrawGradientRect(CDC* dc, const CColor& from, const CColor& to, const CRect& rect, int direction);

// Outlines `rect` with a solid pen of `penWidth` in the colour, without filling it.
void DrawRect(CDC* dc, const CColor& color, const CRect& rect, int penWidth);

// Outlines `rect` like DrawRect and hatches its inside with rising 45-degree lines 6 pixels
// apart, clipped to the rectangle.
void DrawHatchedRect(CDC* dc, const CColor& color, const CRect& rect, int penWidth);

// The picture of DrawHatchedRect with a one-pixel pen for each of `rects`, drawn in one call.
void DrawHatchedRects(CDC* dc, const CColor& color, const std::vector<CRect>& rects);
