// The waveform sinks: each layout as the device context or the PDF page takes it.

#include "common/waveforms/WaveSink.h"

#include <climits>
#include <cmath>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "common/waveforms/WaveDrawing.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace wave {

namespace {

// A screen layout holds whole pixels.
int Px(double v) {
    // The cast drops any fraction, 12.9 becoming 12, so rounding is the layout's business and has
    // to be done before a value gets here.
    return static_cast<int>(v);
}

}  // namespace

// ---- Layouts ---------------------------------------------------------------------------------

void ChangesBuilder::Add(double x, unsigned value, bool marker, bool marks) {
    // Changes are expected from left to right, since only the end of the last written value is
    // remembered. Without marks the change gets no strokes but is still stored and may still carry
    // a value.
    ChangesLayout::Change change;
    if (marks) {
        const auto stroke = [&](double x0, double y0, double x1, double y1, ChangesLayout::PenKind pen) {
            change.strokes.push_back({x0, y0, x1, y1, pen});
        };
        for (const Zone& zone : m_zones) {
            const CDoubleRect& r = zone.strip;
            if (zone.last && marker) {
                // The head of a mark near the left edge stays right of it, inside the strip.
                const bool right = x < m_medium.arrowRightBelow;
                // With x = 100 and a strip from 30 to 50, the usual head has its base from 93 to
                // 107 at y 48 and its sides rising to 100 and 99 at y 31. Near the left edge both
                // start points move to x, which leaves the right half with an upright side.
                const double from = right ? x : x - 7, tip = right ? x : x - 1;
                stroke(from, r.bottom - 2, x + 7, r.bottom - 2, ChangesLayout::Solid);
                stroke(from, r.bottom - 2, x, r.top + 1, ChangesLayout::Solid);
                stroke(tip, r.top + 1, x + 7, r.bottom - 2, ChangesLayout::Solid);
            } else {
                // In the zones above the last one a marker is a dashed line. A change that is no
                // marker is a thin line in every zone, the last included.
                const ChangesLayout::PenKind pen = !zone.last && marker ? ChangesLayout::Dashed : ChangesLayout::Thin;
                stroke(x, r.bottom - 2, x, r.top + 2, pen);
            }
        }
    }
    // Left of the last value's end no value is written: its width is not asked for.
    if (x < m_textLimit) {
        m_layout.changes.push_back(std::move(change));
        return;
    }
    // The blanks belong to the label and are measured with it, so they count towards the room it
    // takes.
    const CString format = !m_medium.changeLabelSpaced ? CString(u"%d") : marker ? CString(u"  %d") : CString(u" %d");
    change.label = CString::Formatted(format, static_cast<int>(value));
    const double w = m_measure(change.label);
    // A value that would reach the plot's right edge is left out and the limit stays as it was.
    // One that fits moves the limit on: x = 100 and a width of 20 keep values away until x = 122.
    if (x + w < m_plot.right) {
        change.labelled = true;
        change.labelX = x + m_medium.changeLabelGap;
        change.labelY = m_plot.top + m_medium.changeLabelDrop;
        change.labelWidth = w;
        m_textLimit = x + w + 2;
    }
    m_layout.changes.push_back(std::move(change));
}

TimeMark TimeMarkOf(bool newBlock, bool firstOfUnit, int a, int b, bool eachMinute, double density) {
    // A new block outranks the other tests, so it is marked whatever the stamp and the density.
    if (newBlock) return {TimeMark::Block, 10};
    // Only the first stamp of a unit marks it: every whole second of a 5-minute minute used to
    // get a tick of its own.
    if (!firstOfUnit || a < 0 || a % 5 != 0) return {};
    if (a == 0) {
        // An hour stays marked however dense the view: a night at 25 Hz lost its whole time axis.
        // Only the minutes of a per-minute axis thin out.
        const bool hour = !eachMinute || b == 0;
        if (hour || !(b % 2 == 0 ? density > 60 : density > 120)) return {TimeMark::Hour, 10};
        return {};
    }
    // Here a is a multiple of 5 other than 0, and the half goes later than the rest as the view
    // gets denser: at a density of 20, 30 still gets its tick of 5 while 15 gets no mark.
    if (a == 30) return density > 30 ? TimeMark{} : TimeMark{TimeMark::Half, 5};
    return density > 10 ? TimeMark{} : TimeMark{TimeMark::Minor, 2};
}

// ---- Screen ----------------------------------------------------------------------------------

void ScreenSink::YLegend(const YLegendLayout& l, CFont* font, bool withText) const {
    CDC& dc = m_dc;
    KeptBkMode bk(dc, TRANSPARENT);
    CPen axisPen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen gridPen(PS_SOLID, 1, RGB(192, 192, 192));
    // This guard remembers the caller's pen while the loop swaps the two local pens directly.
    // Being declared after them it is destroyed first, so the caller's pen is back before they go.
    Selected<CPen> selPen(dc, &axisPen);
    Selected<CFont> selFont(dc, font);
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    const COLORREF oldColor = dc.SetTextColor(RGB(0, 0, 0));
    // Half this height is added below because the text is aligned by its bottom: with a height of
    // 14 and a label at y 100 the text spans 93 to 107, centred on its tick.
    const int h = dc.GetTextExtent(l.measure).cy;
    const int left = Px(l.left), legend = Px(l.legend), half = Px(l.tickHalf), gap = Px(l.labelGap);
    // The screen's ticks are its grid's graduations: each line, its tick and its label together.
    for (std::size_t i = 0; i < l.grid.size(); ++i) {
        const int y = Px(l.grid[i]);
        dc.SelectObject(&gridPen);
        Line(dc, left, y, legend, y);
        dc.SelectObject(&axisPen);
        // The grid drives the loop. Shorter lists of ticks or labels simply run out, and entries
        // beyond the number of grid lines are not drawn.
        if (i < l.ticks.size()) Line(dc, legend - half, Px(l.ticks[i]), legend + half, Px(l.ticks[i]));
        if (withText && i < l.labels.size()) dc.TextOut(legend + gap, Px(l.labels[i].y) + h / 2, l.labels[i].text);
    }
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
}

void ScreenSink::Changes(const ChangesLayout& l, const CColor& colour, CFont* font) const {
    CDC& dc = m_dc;
    LOGBRUSH brush{BS_SOLID, colour.GetCOLORREF(), 0};
    CPen solid(PS_GEOMETRIC | PS_SOLID, 2, &brush);
    CPen dashed(PS_GEOMETRIC | PS_DASH, 2, &brush);
    CPen thin(PS_GEOMETRIC | PS_DASH, 1, &brush);
    Selected<CPen> selPen(dc, &thin);
    // A year's sessions change thousands of times across the strips: their lines go in batches,
    // stroked before each value is written.
    LineBatch lines(dc);
    // Every stroke gets a new key, so the batch takes none of them for a repeat and the result of
    // Begin can be ignored.
    long long group = 0;
    Selected<CFont> selFont(dc, font);
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldColor = dc.SetTextColor(RGB(0, 0, 0));
    for (const ChangesLayout::Change& c : l.changes) {
        for (const ChangesLayout::Stroke& s : c.strokes) {
            lines.Begin(s.pen == ChangesLayout::Solid    ? &solid
                        : s.pen == ChangesLayout::Dashed ? &dashed
                                                         : &thin,
                        group++);
            lines.Add(Px(s.x0), Px(s.y0), Px(s.x1), Px(s.y1));
        }
        if (c.labelled) {
            // The lines gathered so far must be on the context before the text, or they would be
            // stroked over it later.
            lines.Flush();
            dc.TextOut(Px(c.labelX), Px(c.labelY), c.label);
        }
    }
    // The batch has no destructor that strokes, so without this call the lines after the last
    // written value would be lost.
    lines.Flush();
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
}

void ScreenSink::Context(const ContextLayout& l, CFont* font, int tagWidth,
                         const std::function<void()>& between) const {
    CDC& dc = m_dc;
    KeptBkMode bk(dc, TRANSPARENT);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    Selected<CPen> selPen(dc, &pen);
    Selected<CBrush> selBrush(dc, &brush);
    Selected<CFont> selFont(dc, font);
    const CRect rect(Px(l.strip.left), Px(l.strip.top), Px(l.strip.right), Px(l.strip.bottom));
    const int legend = Px(l.legend);
    // Rectangle also fills the strip with the white brush and so wipes what was there. Anything
    // meant to stay visible in the strip has to be drawn afterwards.
    if (l.framed) {
        // The frame takes in its right and bottom edges.
        dc.Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        Line(dc, legend, rect.bottom, legend, rect.top);
    }
    // The caller's own drawing goes between the frame and the name: over the white ground, under
    // the text. It runs for strips without a frame or a name too.
    if (between) between();
    if (!l.named) return;
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | (l.atTop ? TA_TOP : TA_BOTTOM));
    const COLORREF oldColor = dc.SetTextColor(l.colour.GetCOLORREF());
    // The x is the centre of the text, in the middle of what the value tags leave of the legend
    // column: legend 100, right edge 200 and tags of 40 give 170, halfway between 140 and 200.
    const int x = legend + (rect.right - legend - tagWidth) / 2 + tagWidth;
    dc.TextOut(x, l.atTop ? rect.top : rect.bottom, l.name);
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
}

void ScreenSink::Mask(const MaskLayout& l) const {
    CDC& dc = m_dc;
    SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, RGB(144, 144, 144));
    CBrush brush(HS_BDIAGONAL, RGB(160, 160, 160));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // The hatch darkens what lies under it.
    dc.SetROP2(R2_MASKPEN);
    // No column has had a line yet; the start value lies outside any real strip.
    int lastSingleX = INT_MIN;
    for (const MaskLayout::Span& span : l.spans) {
        const int from = Px(span.from), to = Px(span.to);
        // An open span ignores its own end and hatches on to the right edge of each strip. The
        // added 1 here and below makes up for Rectangle leaving out its right and bottom edges.
        if (span.open) {
            for (const CDoubleRect& r : l.strips) dc.Rectangle(from, Px(r.top), Px(r.right) + 1, Px(r.bottom) + 1);
        } else if (from != to) {
            for (const CDoubleRect& r : l.strips) dc.Rectangle(from, Px(r.top), to + 1, Px(r.bottom) + 1);
        } else if (to != lastSingleX) {
            // A span within one pixel column: one line, once per column.
            for (const CDoubleRect& r : l.strips) Line(dc, from, Px(r.bottom), from, Px(r.top));
            // Masking the same solid line twice changes no pixel, so remembering the last column
            // only saves calls. A year's view can have many short spans falling into one column.
            lastSingleX = to;
        }
    }
}

void ScreenSink::Events(const EventsLayout& l, const CColor& colour) const {
    CPen pen(PS_SOLID, 3, colour.GetCOLORREF());
    Selected<CPen> selPen(m_dc, &pen);
    const int top = Px(l.top), bottom = Px(l.bottom);
    // A year has an event in nearly every column: the lines go to the context in one call.
    LineBatch lines(m_dc);
    // The column is the key, so neighbouring events in one column give one line: 12, 12, 13 draw
    // two. This needs equal columns to follow each other, and under a raster operation other than
    // copying the batch keeps them all.
    for (double x : l.xs)
        if (lines.Begin(&pen, static_cast<long long>(x))) lines.Add(Px(x), bottom, Px(x), top);
    lines.Flush();
}

void ScreenSink::Zone(const ZoneLayout& l) const {
    const COLORREF shade = RGB(240, 240, 160);
    CPen pen(PS_SOLID, 1, shade);
    CBrush brush(shade);
    Selected<CPen> selPen(m_dc, &pen);
    Selected<CBrush> selBrush(m_dc, &brush);
    // Over white this operation gives the shade itself, and a second pass over the same pixels
    // brings back what was there. Overlapping spans therefore cancel instead of adding up.
    KeptRop rop(m_dc, R2_NOTXORPEN);
    // On screen the spans go as the columns they change, in one call; a printer has no
    // exclusive or to fold them by, and a strip too low for inside rows keeps them apart.
    bool folded = l.columns && !m_dc.IsPrinting();
    for (const CDoubleRect& band : l.bands) folded = folded && Px(band.bottom) - Px(band.top) >= 3;
    if (!folded) {
        // Rectangle stops short of its right and bottom edges and nothing is added here, so a span
        // that begins where another ends does not share a column with it, which the exclusive or
        // would clear.
        for (const ZoneLayout::Span& span : l.spans)
            for (const CDoubleRect& band : l.bands)
                m_dc.Rectangle(Px(span.from), Px(band.top), Px(span.to), Px(band.bottom));
        return;
    }
    std::vector<POINT> ends;
    for (const CDoubleRect& band : l.bands) AddShadingLines(*l.columns, Px(band.top), Px(band.bottom), ends);
    if (ends.empty()) return;
    // Each pair of points is a line of its own: six points make three lines of two.
    const std::vector<DWORD> sizes(ends.size() / 2, 2);
    m_dc.PolyPolyline(ends.data(), sizes.data(), static_cast<int>(sizes.size()));
}

void ScreenSink::TimeMarks(const TimeMarksLayout& l, CFont* font) const {
    CDC& dc = m_dc;
    constexpr COLORREF kHourGreen = RGB(180, 200, 180), kMinorGreen = RGB(200, 220, 200);
    constexpr COLORREF kBlockRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0);
    SavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    CPen hourPen(PS_SOLID, 1, kHourGreen);
    CPen minorPen(PS_SOLID, 1, kMinorGreen);
    CPen blockPen(PS_DASH, 1, kBlockRed);
    CPen halfPen(PS_DASH, 1, kHourGreen);
    dc.SelectObject(&hourPen);
    if (font) dc.SelectObject(font);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.SetTextColor(kHourGreen);
    const int top = Px(l.top);
    // The marks' lines go in batches. Those through the strips are apart from the ticks and
    // labels under them when every strip ends above the axis; otherwise one batch keeps the
    // order in which they overlap.
    bool apart = true;
    for (const auto& [from, to] : l.crossings) apart = apart && Px(to) <= top;
    LineBatch acrossLines(dc), axisLines(dc);
    // When a strip reaches down to the axis both kinds of line go into the one batch, in the order
    // of the marks, and the other batch stays empty.
    LineBatch& ticks = apart ? axisLines : acrossLines;
    COLORREF currentText = kHourGreen;
    for (const TimeMarksLayout::Mark& m : l.marks) {
        const int x = Px(m.x);
        CPen* pen = nullptr;
        COLORREF text = currentText;
        switch (m.kind) {
            case TimeMark::None:
                continue;
            case TimeMark::Block:
                pen = &blockPen;
                text = kBlockRed;
                break;
            case TimeMark::Hour:
                pen = &hourPen;
                text = kBlack;
                break;
            case TimeMark::Half:
                pen = &halfPen;
                text = kBlack;
                break;
            case TimeMark::Minor:
                pen = &minorPen;
                break;
        }
        // Minor marks keep the current colour, as they set none, and the context is called only
        // when the colour really changes.
        if (text != currentText) {
            dc.SetTextColor(text);
            currentText = text;
        }
        // Keys of lines through the strips are even and those of ticks odd, so the two cannot be
        // mistaken for each other in a shared batch. At x 50 the line has key 100 and a tick of 10
        // has (800 + 10) * 2 + 1 = 1621. Block marks do not cross the strips.
        if (m.kind != TimeMark::Block && acrossLines.Begin(pen, 2LL * x))
            for (const auto& [from, to] : l.crossings) acrossLines.Add(x, Px(to), x, Px(from));
        // Without a font only the lines through the strips are drawn; ticks and labels are both
        // left out.
        if (!font) continue;
        if (ticks.Begin(pen, (static_cast<long long>(x) * 16 + m.tick) * 2 + 1)) ticks.Add(x, top + m.tick, x, top);
        if (m.labelled) {
            // Only the batch with the ticks needs stroking before the text. If the strip lines are
            // in a batch of their own, they end above the axis and cannot touch a label.
            ticks.Flush();
            dc.TextOut(x, top + 10, m.label);
        }
    }
    acrossLines.Flush();
    axisLines.Flush();
}

// ---- Paper -----------------------------------------------------------------------------------

void PaperSink::TimeMarks(const TimeMarksLayout& l) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Rgb(235, 235, 235));
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    CPDFTxtBox box(&pdf, DocumentFont(m_doc), 7, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(false);
    for (const TimeMarksLayout::Mark& m : l.marks) {
        switch (m.kind) {
            case TimeMark::None:
                continue;
            case TimeMark::Block:
                pdf.SetColor(u"stroke", Rgb(77, 77, 77));
                pdf.setdash(2, 2);
                break;
            case TimeMark::Hour:
            // Hours and halves share one colour on paper; the length of the tick tells them apart.
            case TimeMark::Half:
                pdf.SetColor(u"stroke", Rgb(180, 200, 180));
                break;
            case TimeMark::Minor:
                pdf.SetColor(u"stroke", Rgb(200, 220, 200));
                break;
        }
        if (m.kind != TimeMark::Block) {
            // The dash pattern lasts until it is set again, so a mark that follows a block has to
            // go back to solid lines.
            pdf.setdash(0, 0);
            for (const auto& [from, to] : l.crossings) {
                pdf.MoveTo(m.x, to);
                pdf.LineTo(m.x, from);
            }
        }
        // The tick joins the path of the lines through the strips, and one stroke draws them
        // together in the mark's colour and dash.
        pdf.MoveTo(m.x, l.top + m.tick);
        pdf.LineTo(m.x, l.top);
        pdf.stroke();
        if (m.labelled) {
            // The box is exactly as large as the text, centred on the mark and hung from the end
            // of its tick: a width of 20 at x 200 spans 190 to 210.
            const double w = box.GetTextWidth(m.label), h = box.GetTextHeight(m.label);
            box.Draw(m.label, m.x - w / 2, l.top + m.tick, m.x + w / 2, l.top + m.tick + h, PDF_TXT_FIT_BOX);
        }
    }
    // A block may have been the last mark; its dashes must not carry over to whatever is drawn
    // next.
    pdf.setdash(0, 0);
}

double PaperSink::TextWidth(double size, const CString& text) const {
    // Measures in the document's font, the one this sink writes with. The size must match the one
    // used for drawing, for example 6 for the values of the changes, or the widths in the layout
    // will not fit the text.
    CPDFTxtBox box(m_doc.GetPDFAPI(), DocumentFont(m_doc), size, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(true);
    return box.GetTextWidth(text);
}

void PaperSink::YLegend(const YLegendLayout& l) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Rgb(235, 235, 235));
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    CPDFTxtBox box(&pdf, DocumentFont(m_doc), 8, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(false);
    // All grid lines form one path with a single stroke, and the ticks another. With no lines
    // there is no path, hence the tests before stroking.
    for (double y : l.grid) {
        pdf.MoveTo(l.left, y);
        pdf.LineTo(l.legend, y);
    }
    if (!l.grid.empty()) pdf.stroke();
    for (double y : l.ticks) {
        pdf.MoveTo(l.legend - l.tickHalf, y);
        pdf.LineTo(l.legend + l.tickHalf, y);
    }
    if (!l.ticks.empty()) pdf.stroke();
    for (const YLegendLayout::Label& label : l.labels) {
        // The label's y is the lower edge of its text here, so y 100 and a height of 9 fill 91 to
        // 100. The screen sink centres the text on the same y instead.
        const double h = box.GetTextHeight(label.text);
        const double left = l.legend + l.labelGap;
        box.Draw(label.text, left, label.y - h, left + box.GetTextWidth(label.text), label.y, PDF_TXT_FIT_BOX);
    }
}

void PaperSink::Changes(const ChangesLayout& l) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Rgb(255, 0, 0));
    pdf.setlinewidth(1);
    pdf.setdash(2, 2);
    CPDFTxtBox box(&pdf, DocumentFont(m_doc), 6, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(true);
    // The box holds one line of a label: the height of a line of digits.
    const double labelHeight = box.GetTextHeight(u"0");
    for (const ChangesLayout::Change& c : l.changes) {
        // The pen kind of a stroke is not looked at on paper: solid, dashed and thin strokes all
        // come out red, dashed and one unit wide.
        for (const ChangesLayout::Stroke& s : c.strokes) {
            pdf.MoveTo(s.x0, s.y0);
            pdf.LineTo(s.x1, s.y1);
        }
        pdf.stroke();
        if (c.labelled)
            box.Draw(c.label, c.labelX, c.labelY, c.labelX + c.labelWidth, c.labelY + labelHeight, PDF_TXT_FIT_NONE);
    }
}

void PaperSink::Context(const ContextLayout& l, const std::function<void()>& between) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Black());
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    CPDFTxtBox box(&pdf, DocumentFont(m_doc), 8, l.colour, TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
    box.SetTransparent(false);
    const CDoubleRect& rect = l.strip;
    const double h = box.GetTextHeight(l.shortName);
    // The box holds the whole name, unit included, rather than squeezing it into the name's width.
    const double w = box.GetTextWidth(l.name);
    double nameX = 0, boxWidth = 0;
    if (l.turned) {
        box.SetOrientation(TXT_ORIENT_DOWN);
        // A turned name needs a column only one text line wide. With a right edge of 500 and a
        // line height of 10 it starts at 485, and at 465 for an overlay, two lines further left,
        // so both names fit beside each other.
        nameX = rect.right - (l.overlay ? 3.5 : 1.5) * h;
        boxWidth = h;
    } else {
        // Centres the name in the legend column: from 400 to 500 a name 30 wide starts at 435.
        nameX = l.legend + (rect.right - l.legend) * 0.5 - w * 0.5;
        boxWidth = w;
    }
    // The frame is stroked but not filled, unlike the screen's, so what was drawn in the strip
    // before it stays visible.
    if (l.framed) {
        pdf.Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        pdf.MoveTo(l.legend, rect.bottom);
        pdf.LineTo(l.legend, rect.top);
        pdf.stroke();
    }
    // Runs after the frame's path has been stroked and before the name is written, so the name
    // ends up on top. What it leaves set on the page is not put back here.
    if (between) between();
    if (l.named) box.Draw(l.name, nameX, rect.top + 1, nameX + boxWidth, rect.bottom, PDF_TXT_FIT_BOX);
}

void PaperSink::Events(const EventsLayout& l) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Black());
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    // Events at the same x are not merged on paper; each adds its line to the one path stroked at
    // the end.
    for (double x : l.xs) {
        pdf.MoveTo(x, l.bottom);
        pdf.LineTo(x, l.top);
    }
    if (!l.xs.empty()) pdf.stroke();
}

void PaperSink::Zone(const ZoneLayout& l) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    pdf.SetColor(u"fillstroke", Rgb(245, 245, 170));
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    // The fill covers what is under it, so overlapping spans give one even shade without the
    // screen's exclusive or. It also means the zones have to be drawn before anything that should
    // show on them.
    for (const ZoneLayout::Span& span : l.spans)
        for (const CDoubleRect& band : l.bands) {
            pdf.Rect(span.from, band.top, span.to - span.from, band.bottom - band.top);
            pdf.fill_stroke();
        }
}

void PaperSink::Mask(const MaskLayout& l) const {
    CPDF& pdf = *m_doc.GetPDFAPI();
    const CColor colour = Rgb(75, 75, 75);
    pdf.SetColor(u"stroke", colour);
    pdf.setdash(0, 0);
    // The open flag is not used on paper: an open span is hatched up to the end given in the
    // layout, not to the strip's right edge. The sizes are taken without sign, so only the start
    // corner depends on the order of the edges.
    for (const MaskLayout::Span& span : l.spans)
        for (const CDoubleRect& r : l.strips)
            pdf.RectHatched(span.from, r.top, std::fabs(span.to - span.from), std::fabs(r.bottom - r.top), colour, 0.25,
                            0);
}

}  // namespace wave
