#pragma once
// The layout of a report window, in points, written once for the screen and for PDF pages: the
// report title, then per group its title row, its rows (caption column as wide as the widest
// caption + 8, the text wrapped in the rest, "\n" starting a line, tabs left to the text box),
// and its graph below the rows at the text column. Lines are 1.3 x the font's size apart.
//
// The layout is a list of bands, each one line high (or a graph high): a page may break between
// any two bands, never inside one, and never right after a band that keeps with the next.

#include <vector>

#include "common/reports/CReportWndGroup.h"
#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"

class CGraph;

struct ReportStyles {
    CTextBox caption, text, group, title;
};

// Measures a text on the surface being laid out for, in points.
class ReportMeasure {
public:
    virtual ~ReportMeasure() = default;
    virtual double Width(const CTextBox& style, const CString& text) = 0;
};

struct ReportOp {
    enum Kind { Text, Graph, Band };
    Kind kind = Text;
    const CTextBox* style = nullptr;  // points into the styles or the items laid out
    CString text;                     // one line
    double x = 0, width = 0;          // from the report's left edge
    double height = 0;                // graphs and title bands
    CGraph* graph = nullptr;
};

struct ReportBand {
    double top = 0, height = 0;
    bool keepWithNext = false;
    std::vector<ReportOp> ops;
};

struct ReportLayout {
    std::vector<ReportBand> bands;
    double height = 0;
    double captionWidth = 0;
};

// The spacing between line tops for a style.
double ReportLinePitch(const CTextBox& style);
// The lines of `text` in `width` points: paragraphs at "\n", words wrapped, a word wider than
// the width broken, a paragraph with tabs kept whole (the box places and clips its pieces).
std::vector<CString> WrapReportText(ReportMeasure& measure, const CTextBox& style, const CString& text, double width);
ReportLayout LayoutReport(const CString& title, const std::vector<CReportWndGroup>& groups, const ReportStyles& styles,
                          double width, ReportMeasure& measure);
