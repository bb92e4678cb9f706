/*
 * Stacks texts under an optional title and draws them in a rectangle. Measuring and drawing take
 * their line starts from the same helper, so both follow one layout. Positions are worked out
 * again on each call and nothing is cached, so items may be added between calls.
 */
#include "common/reports/TextItemGroup.h"

#include <algorithm>

#include "platform/ui/CGdiObject.h"

void TextItemGroup::Clear() {
    m_title.reset();
    m_items.clear();
}

// Only the first item's y counts; later items keep their own x and take the running y. With a
// first y of 20 and heights of 16, lines start at 20, 36 and 52. Sizes are appended, so the vector
// passed in must start empty to match the positions by index.
std::vector<CPoint> TextItemGroup::LinePositions(CDC& dc, std::vector<CSize>* sizes) const {
    std::vector<CPoint> at;
    at.reserve(m_items.size());
    int y = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const CSize size = m_items[i].GetTextExtent(dc);
        const CPoint own = m_items[i].GetTextItemPosition();
        if (i == 0) y = own.y;
        at.emplace_back(own.x, y);
        y += size.cy;
        if (sizes) sizes->push_back(size);
    }
    return at;
}

CSize TextItemGroup::GetTextExtent(CDC& dc) const {
    int right = 0, bottom = 0;
    if (m_title) {
        const CSize s = m_title->GetTextExtent(dc);
        right = std::max<int>(right, m_title->GetTextItemPosition().x + s.cx);
        bottom = std::max<int>(bottom, m_title->GetTextItemPosition().y + s.cy);
    }
    std::vector<CSize> sizes;
    const std::vector<CPoint> at = LinePositions(dc, &sizes);
    for (std::size_t i = 0; i < at.size(); ++i) {
        right = std::max<int>(right, at[i].x + sizes[i].cx);
        bottom = std::max<int>(bottom, at[i].y + sizes[i].cy);
    }
    return CSize(right, bottom);
}

void TextItemGroup::Display(CDC& dc, const CRect& rect, bool frame, CRect* drawn, BorderStyle border) {
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&rect);
    const bool framed = frame && m_penWidth > 0 && (border == BORDER_RECTANGLE || border == BORDER_ROUNDED);
    if (framed) {
        CPen pen(PS_SOLID, m_penWidth, RGB(0, 0, 0));
        CPen* oldPen = dc.SelectObject(&pen);
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        // The pen is centred on the edge: the frame is drawn inside the rectangle.
        const int half = m_penWidth / 2;
        // Integer division rounds down: a pen of 5 moves each edge in by 2.
        const CRect box(rect.left + half, rect.top + half, rect.right - half, rect.bottom - half);
        if (border == BORDER_ROUNDED)
            dc.RoundRect(box.left, box.top, box.right, box.bottom, 10, 10);
        else
            dc.Rectangle(box.left, box.top, box.right, box.bottom);
        dc.SelectObject(oldPen);
        if (oldBrush) dc.SelectObject(oldBrush);
    }
    const CPoint origin(rect.left, rect.top);
    if (m_title) m_title->Display(dc, origin);
    const std::vector<CPoint> at = LinePositions(dc, nullptr);
    for (std::size_t i = 0; i < at.size(); ++i) {
        // The item adds its own position again when drawn, so it is taken off here. With rect.top
        // 100, a line start of 36 and an own y of 10, the shift is 126 and the text lands at 136.
        const CPoint shift(origin.x + at[i].x - m_items[i].GetTextItemPosition().x,
                           origin.y + at[i].y - m_items[i].GetTextItemPosition().y);
        m_items[i].Display(dc, shift);
    }
    dc.RestoreDC(saved);
    if (drawn) {
        if (framed) {
            *drawn = rect;
        } else {
            // Measured from the group's origin, then cut at the rectangle's right and bottom
            // edges.
            const CSize extent = GetTextExtent(dc);
            *drawn = CRect(rect.left, rect.top, std::min<int>(rect.right, rect.left + extent.cx),
                           std::min<int>(rect.bottom, rect.top + extent.cy));
        }
    }
}
