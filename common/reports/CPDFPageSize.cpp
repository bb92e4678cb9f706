/*
 * Converts millimetres to points and sets up a page, where a negative margin means the default and
 * zero means no margin.
 */
#include "common/reports/CPDFPageSize.h"

double PDFMmToPoint(double mm) {
    return mm * 72.0 / 25.4;
}

CPDFPageSize::CPDFPageSize(double width, double height, double top, double left, double bottom, double right)
    : m_height(height),
      m_width(width),
      m_top(top < 0 ? kTopMargin : top),
      m_left(left < 0 ? kLeftMargin : left),
      m_bottom(bottom < 0 ? kBottomMargin : bottom),
      m_right(right < 0 ? kRightMargin : right) {}
