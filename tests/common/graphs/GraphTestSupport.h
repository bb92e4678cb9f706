#pragma once
// What the graph tests share: a graph whose inner steps can be called and read, a white bitmap
// to draw it on, and the program's texts.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "common/graphs/CGraph.h"
#include "common/reports/CPDFDocument.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
// Also tells the leak checker of the font library's lifelong caches.
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

class ProbeGraph : public CGraph {
public:
    using CGraph::CheckRangesValues;
    using CGraph::CheckXRangeValues;
    using CGraph::CheckYRangeValues;
    using CGraph::ComputeAxisRanges;
    using CGraph::ComputeProjections;
    using CGraph::DrawSettingsChangedSymbol;
    using CGraph::FindHistogram;
    using CGraph::GetPageCount;
    using CGraph::Graduations;
    using CGraph::OnHScroll;
    using CGraph::ProjectCurveItem;
    using CGraph::ProjectX;
    using CGraph::ProjectY;

    void SetPageCount(int count) { m_pageCount = count; }
    // The layout as a draw of that rectangle leaves it, without drawing.
    void LayOut(const CDoubleRect& rect) {
        m_drawRect = rect;
        m_drawRect.NormalizeRect();
        ComputeAxisRanges();
        CheckRangesValues();
        ComputeProjections();
    }
    CScrollBar& HScroll() { return m_hScroll; }
    void SetHScrollPosition(int position) { m_hScrollPos = position; }
    void SetPlotAreaPixels(const CRect& r) { m_plotAreaPx = r; }
    // Output into that document, as an export sets it while it draws.
    void PrintInto(CPDFDocument* document) {
        m_outputMode = GRAPH_OUTPUT_PDF;
        m_pdfDocument = document;
        m_pdf = document->GetPDFAPI();
    }

    // A curve of one kind through (x, y) pairs.
    static CCurve* Curve(CURVE_CHART chart, std::initializer_list<std::pair<double, double>> points,
                         const CColor& color = CColor(BC_RED, CS_RGB)) {
        auto* c = new CCurve;
        c->SetChart(chart, color, 1.0);
        for (const auto& [x, y] : points) c->AddItem(x, y);
        return c;
    }
};

// A white picture of `width` x `height` pixels with a memory context over it (96 dpi, the
// screen's resolution).
class Canvas {
public:
    Canvas(int width, int height) {
        platform::ui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage Image() const { return dc.GetImage() ? dc.GetImage()->copy() : QImage(); }
    // Pixels of exactly that colour inside the rectangle.
    int Count(COLORREF color, const CRect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (dc.GetPixel(x, y) == color) ++n;
        return n;
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

class GraphTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

// Where a test leaves the picture of what it drew, for a person to look at.
inline std::string ScreenshotPath(const std::string& name) {
    return shots::Path(name);
}
