#pragma once
// A titled list of screen texts, one per line: the title and the first line at their own
// positions, each further line below the one before by that line's height. Drawn in a
// rectangle, optionally framed.

#include <optional>
#include <vector>

#include "common/reports/TextItem.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Geometry.h"

enum BorderStyle : int {
    BORDER_NONE = 0,
    BORDER_RECTANGLE = 1,
    BORDER_ROUNDED = 2,
};

class TextItemGroup {
public:
    TextItemGroup() = default;

    // The title and every line go.
    void Clear();
    // A copy becomes the title.
    void SetTextItemGroupTitle(const TextItem& title) { m_title = title; }
    // 0 draws no frame.
    void SetPenWidth(int width) { m_penWidth = width; }
    int GetPenWidth() const { return m_penWidth; }
    void AddTextItem(const TextItem& item) { m_items.push_back(item); }
    const std::vector<TextItem>& GetTextItems() const { return m_items; }

    // The size from the group's origin to the farthest edge of the title and the lines.
    CSize GetTextExtent(CDC& dc) const;
    // Inside `rect`, clipped to it; the frame when `frame` is set, the pen width above 0 and a
    // border style given. `drawn` receives the rectangle drawn: the whole one when framed, else
    // the texts' box within it.
    void Display(CDC& dc, const CRect& rect, bool frame, CRect* drawn, BorderStyle border);

private:
    // Where each line starts, from the group's origin.
    std::vector<CPoint> LinePositions(CDC& dc, std::vector<CSize>* sizes) const;

    std::optional<TextItem> m_title;
    std::vector<TextItem> m_items;
    int m_penWidth = 1;
};
