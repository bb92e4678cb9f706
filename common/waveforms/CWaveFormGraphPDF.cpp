// The graph onto PDF pages: a bold title with the time span, the events rows, the curves, the
// changes rows, the legend column and the time strip, the disabled spans hatched. Every page of an
// export holds the same number of samples (the PDF page size), so all share one time scale.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "common/waveforms/WaveDrawing.h"
#include "common/waveforms/WaveSink.h"
#include "platform/core/CException.h"

using namespace wave;

namespace {

constexpr UINT kWaveformsTitleId = 2034;  // "Waveforms"

// The printable area: the sheet less its four margins. Title, frame and bands are all placed
// inside it.
CDoubleRect PageRect(const CPDFPageSize& size) {
    return CDoubleRect(size.GetLMargin(), size.GetTMargin(), size.GetWidth() - size.GetRMargin(),
                       size.GetHeight() - size.GetBMargin());
}

// Tells which channels give a strip to the hatching of the disabled spans. Overlays, zones and
// channels of importance 0 give none.
bool Drawable(const CWaveFormChannel& c) {
    return c.GetType() != CHANNEL_OVERLAY && c.GetType() != CHANNEL_ZONE && c.GetImportance() != 0;
}

}  // namespace

void CWaveFormGraph::ExportPDF(CPDFDocument& doc, double& y, UINT pageSize) {
    // A page size of 0 would never advance the pages.
    if (pageSize == 0 || !doc.GetPDFAPI()) return;
    // The page size stays in the member after the call: the time axis and the mask scale by it,
    // and the overload that takes a list of counts draws nothing until it has been set.
    m_pdfPageSize = pageSize;
    // Here -1 stands for "not set": the export then starts at sample 0, and an unset count runs to
    // the last sample.
    const long long first = m_pdfFirst == -1 ? 0 : m_pdfFirst;
    const long long count = m_pdfCount == -1 ? GetTotalValueCount() - first : m_pdfCount;
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    // The page already in the document takes the first part and a new one is added only before
    // each later part. With 2500 samples and a page size of 1000 the parts start at 0, 1000 and
    // 2000 and hold 1000, 1000 and 500.
    for (long long e = first; e < first + count; e += pageSize) {
        if (e > first) doc.AddPages(size, 1);
        // The last page stops where the range does; the scale stays that of a full page.
        DrawWaveFormPartPDF(doc, static_cast<UINT>(e),
                            static_cast<UINT>(std::min<long long>(pageSize, first + count - e)));
    }
    // Leaves the caller's position at the bottom margin, so the page counts as full. This happens
    // for an empty range too, although nothing was drawn.
    y = size.GetHeight() - size.GetBMargin();
}

void CWaveFormGraph::ExportPDF(CPDFDocument& doc, double& y, CUIntArray& counts) {
    // This overload sets no scale of its own and relies on the page size kept from an earlier
    // call.
    if (m_pdfPageSize == 0 || !doc.GetPDFAPI()) return;
    long long first = m_pdfFirst == -1 ? 0 : m_pdfFirst;
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        if (k > 0) doc.AddPages(size, 1);
        DrawWaveFormPartPDF(doc, static_cast<UINT>(first), counts[k]);
        // The parts follow one another without gaps: counts of 300 and 200 from sample 0 draw 0 to
        // 299 and 300 to 499, both at the scale of the kept page size.
        first += counts[k];
    }
    y = size.GetHeight() - size.GetBMargin();
}

void CWaveFormGraph::DrawWaveFormPartPDF(CPDFDocument& doc) {
    // Taking the view's own count as the page size stretches the current view over the full width
    // of the plot.
    m_pdfPageSize = m_count;
    DrawWaveFormPartPDF(doc, m_start, m_count);
}

void CWaveFormGraph::DrawWaveFormPartPDF(CPDFDocument& doc, UINT start, UINT count) {
    if (m_pdfPageSize == 0 || !doc.GetPDFAPI()) return;
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    CDoubleRect page = PageRect(size);

    CString title = m_pdfTitle;
    if (title.IsEmpty()) title.LoadString(kWaveformsTitleId);
    // The sum is made in 64 bits so that start plus count cannot wrap, then cut to the samples
    // there are: start 900, count 200 and a total of 1000 give 999.
    const long long last = std::min<long long>(static_cast<long long>(start) + count, GetTotalValueCount()) - 1;
    const CMyOleDateTime from = GetMilliSecTimeAt(static_cast<int>(start)).GetDt();
    // An empty part would put the last sample before the first; the maximum keeps the end of the
    // title's span from preceding its start.
    const CMyOleDateTime to = GetMilliSecTimeAt(static_cast<int>(std::max<long long>(last, start))).GetDt();
    title += CString(u" (") + from.FormatDateTime() + u"  ->  " + to.FormatDateTime() + u")";

    CPDFTxtBox box(doc.GetPDFAPI(), DocumentFont(doc), 10, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetFontStyle(TXT_FONT_BOLD);
    box.SetTransparent(false);
    box.Draw(title, page, PDF_TXT_FIT_BOX);
    // Moves the top down by two title heights. This has to come before the bands are laid out,
    // since they take their room from what is left of the page.
    page.top += 2 * box.GetTextHeight(title, 0, 0);

    CDoubleRect events, curves, changes;
    // The result is the x where the plot ends and the legend column begins. The call also hands
    // the channels their page rectangles, so it must precede the drawing below.
    double right = DefineDisplayRectsPDF(doc, page, events, curves, changes);

    auto each = [&](auto&& pick, auto&& draw) {
        for (CWaveFormChannel& c : m_channels)
            if (pick(c.GetType())) draw(c);
    };
    auto data = [&](CWaveFormChannel& c) { c.DrawDataPDF(doc, right, start, count); };
    // Drawing order is stacking order on paper: zones go first, to lie under everything else, then
    // the frame, the time marks and the channel contexts, then changes, overlays, and curves with
    // events. The hatch comes last, over them all.
    each([](CHANNEL_TYPE t) { return t == CHANNEL_ZONE; }, data);
    DrawGraphContextPDF(doc, page, events, changes, right, start, count);
    for (CWaveFormChannel& c : m_channels) c.DrawContextPDF(doc, right);
    each([](CHANNEL_TYPE t) { return t == CHANNEL_CHANGES; }, data);
    each([](CHANNEL_TYPE t) { return t == CHANNEL_OVERLAY; }, data);
    each([](CHANNEL_TYPE t) { return t == CHANNEL_CURVE || t == CHANNEL_EVENTS; }, data);
    if (m_disableMask) DrawDisableMaskPDF(doc, right, start, count);
}

double CWaveFormGraph::DefineDisplayRectsPDF(CPDFDocument& doc, CDoubleRect& page, CDoubleRect& events,
                                             CDoubleRect& curves, CDoubleRect& changes) {
    // Keeps 2 units clear of the frame on three sides and 22 at the bottom, where the ticks and
    // labels of the time axis go.
    const CDoubleRect inner(page.left + 2, page.top + 2, page.right - 2, page.bottom - 22);
    // Measured in Arial whatever the document's language, so that the bands of a report are the
    // same in every language.
    CPDFTxtBox box(doc.GetPDFAPI(), u"Arial", 8, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(false);
    double legendWidth = box.GetTextWidth(u"MMM") + 8;
    double rowHeight = box.GetTextHeight(u"MMM");
    for (const CWaveFormChannel& c : m_channels) {
        const double nameHeight = box.GetTextHeight(c.GetName());
        if (c.GetType() == CHANNEL_CURVE)
            // Room for the labels and the turned name.
            legendWidth = std::max(legendWidth, box.GetTextWidth(c.GetMaxYLegendTag()) + 2 + 4 * nameHeight);
        else
            // The other names are written across the legend column with their unit.
            legendWidth = std::max(legendWidth, box.GetTextWidth(c.GetLegendLabel()) + 8);
        // A row is at least two lines of the tallest name high, so one long-legged script raises
        // the rows of the whole graph.
        rowHeight = std::max(rowHeight, 2 * nameHeight);
    }
    const wave::BandsLayout bands = LayOutBands(kPaper, inner, legendWidth, rowHeight, 0);
    events = bands.events;
    curves = bands.curves;
    changes = bands.changes;
    // The strips are matched to the channels by index, so the layout must keep the channels'
    // order. A channel whose strip was not placed keeps the rectangle it had.
    for (std::size_t k = 0; k < m_channels.size(); ++k)
        if (bands.strips[k].placed)
            m_channels[k].SetDisplayRectPDF(
                CDoubleRect(inner.left, bands.strips[k].top, inner.right, bands.strips[k].bottom));
    return bands.legend;
}

void CWaveFormGraph::DrawGraphContextPDF(CPDFDocument& doc, CDoubleRect& page, CDoubleRect& /*events*/,
                                         CDoubleRect& changes, double& right, UINT start, UINT count) {
    CPDF& pdf = *doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Black());
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    pdf.Rect(page.left, page.top, page.right - page.left, -(page.bottom - page.top));
    pdf.stroke();
    DrawXAxisLegendPDF(doc, page, changes, right, start, count);
}

void CWaveFormGraph::DrawXAxisLegendPDF(CPDFDocument& doc, CDoubleRect& page, CDoubleRect& changes, double& right,
                                        UINT start, UINT count) {
    const int total = GetTotalValueCount();
    // Fewer than two samples span no time, so the axis stays empty.
    if (total < 2) return;
    CPDFTxtBox box(doc.GetPDFAPI(), DocumentFont(doc), 7, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(false);
    TimeLabelRoom room;
    room.on = true;
    room.time = box.GetTextWidth(u"88:88");
    // Labels are centred on their marks, so one at the frame's left edge begins half a label width
    // further left.
    room.from = page.left - room.time / 2;
    const double n = m_pdfPageSize;
    // The scale spans a full page even when this part is shorter. With left 27, right 531 and a
    // page size of 501, x runs from 30 to 530, a slope of 1, and sample start + 10 lands on 40.
    const DisplayCoef c(CDoubleRect(page.left + 3, 0, right - 1, 0), start, start + n, 0, 1);
    const double width = std::fabs((right - 2) - (page.left + 4));
    const long long end = std::min<long long>(static_cast<long long>(start) + count, total);
    // The density handed over is samples per unit of width, which thins the marks out; a plot
    // without width passes 0 instead of dividing by it.
    TimeMarksLayout marks = LayOutTimeMarks(
        kPaper, start, end, width == 0 ? 0 : n / width,
        [&](long long i) { return c.ax * static_cast<double>(i) + c.bx; }, room);
    marks.top = changes.bottom + 1;
    PaperSink(doc).TimeMarks(marks);
}

void CWaveFormGraph::DrawDisableMaskPDF(CPDFDocument& doc, double& right, UINT start, UINT count) {
    std::vector<CDoubleRect> strips;
    for (const CWaveFormChannel& ch : m_channels)
        if (Drawable(ch)) strips.push_back(ch.GetRectDisplayPDF());
    // Must stay ahead of the mapping below, which reads the first strip.
    if (strips.empty()) AfxThrowInvalidArgException();
    // Maps positions counted from the start of the page, which is why the lambda subtracts start.
    // It is built before the strips are moved into the layout, as it needs their left edge.
    const DisplayCoef c(CDoubleRect(strips.front().left, 0, right, 0), 0, m_pdfPageSize, 0, 1);
    const long long end = std::min<long long>(static_cast<long long>(start) + count, GetTotalValueCount());
    // The flags may end before the page does; only the samples that have one are read.
    const long long enabled = std::min<long long>(end, m_enabled.GetSize());
    // An open run goes to the last sample of the page, not to the end of a full page.
    PaperSink(doc).Mask(LayOutDisableMask(
        kPaper, std::move(strips),
        [&](long long k) {
            return static_cast<double>(
                WaveNearest(c.ax * static_cast<double>(k - static_cast<long long>(start)) + c.bx));
        },
        start, enabled, end > enabled));
    // Raised only after the known part has been hatched: with 900 flags and a page from 800 to
    // 1000, samples 800 to 899 are drawn first.
    if (end > enabled) AfxThrowInvalidArgException();
}
