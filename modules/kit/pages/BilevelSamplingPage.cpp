/*
 * Decodes the bilevel stream frame into rows, shows them as a settings panel, up to seven curves
 * and an event strip below the graph, and lays out the page's buttons. StoreFrame puts the decoded
 * rows into a cell, and DrawPanel and DrawCurves read the current cell back through CurrentRows.
 * PlaceStreamingAreas has to come before DrawCurves, as it sets the graph, the strip and the
 * strip's scale. DrawCurves keeps the last y of each line and the last shown event byte between
 * calls, so its calls must follow the order of the samples.
 */
#include "modules/kit/pages/BilevelSamplingPage.h"

#include <algorithm>

#include "modules/kit/data/BilevelRecordings.h"
#include "platform/ui/CDC.h"

namespace modkit::bilevel {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The event lines of the strip: the bit shown, its level when clear (raised by 3 when set).
struct EventLine {
    int bit;
    int low;
};
// The levels lie 4 apart and a set bit raises a line by 3, so neighbours never touch. Bit 5 set
// gives 12 + 3 = 15, still below the next line at 16. The order matches the first five labels,
// which PlaceStreamingAreas puts at 4 * i.
constexpr EventLine kEventLines[] = {{7, 0}, {2, 4}, {4, 8}, {5, 12}, {6, 16}};
constexpr const char16_t* kEventLabels[] = {u"PHS", u"APN", u"SNG", u"HYP", u"RUN", u"IFL"};

}  // namespace

SamplingPageLayout SamplingPage::PageLayout(int frameBytes) {
    SamplingPageLayout layout = DeviceSamplingLayout();
    layout.frameBytes = frameBytes;
    layout.adcBytes = kAdcBytes;
    layout.recordedRows = kSamplingFiles;
    layout.blockSize = kBlockSize;
    layout.record = SamplingRecordLayout();
    // The files follow their own list of rows, so the order of files need not be that of the rows;
    // the flag tells which are wide.
    for (const SampledFile& f : SamplingFileRows()) layout.fileRows.push_back({f.row, f.wide});
    layout.adcScaleTop = 325;
    layout.adcGridTop = 300;
    layout.panelFont = PageFont(u"Arial", -12, FW_DONTCARE);
    return layout;
}

SamplingPage::SamplingPage(CPPCData* data, SamplingPageLayout layout, int displayChannels, Style style)
    : SamplingPageFrame(data, std::move(layout), displayChannels), m_Style(std::move(style)) {
    // A style without a face name takes the page's panel font. It is read through Layout() because
    // the parameter has already been moved into the base.
    if (m_Style.panelLineFont.lfFaceName[0] == 0) m_Style.panelLineFont = Layout().panelFont;
}

SamplingPage::~SamplingPage() = default;

SamplingPage::Rows SamplingPage::DecodeFrame(const std::vector<BYTE>& f) {
    Rows rows{};
    if (f.size() < static_cast<std::size_t>(kFrameSampleBytes)) return rows;
    // Rows 0, 1 and 6 are scaled here, once, so the cells hold the scaled values. Doubling can
    // exceed a byte, hence the words: 200 becomes 400, and a speed byte of 50 becomes 200.
    rows[0] = static_cast<WORD>(f[1] * 2);
    rows[1] = static_cast<WORD>(f[2] * 2);
    rows[2] = f[3];
    rows[3] = f[4];
    rows[4] = static_cast<WORD>(f[5] << 8 | f[6]);
    rows[5] = f[7];
    rows[6] = static_cast<WORD>(f[8] * 2 + 100);
    // Byte 0 is not used and row 4 takes bytes 5 and 6, so these rows lie two bytes further in the
    // frame: row 7 is byte 9.
    for (std::size_t r = 7; r < static_cast<std::size_t>(kRows); ++r) rows[r] = f[r + 2];
    return rows;
}

// When bits 2 and 3 are both set, bit 2 is shown as the opposite of what was shown last, so its
// line alternates from sample to sample. Row 0x0C after a shown 0x00 gives 0x0C, then 0x08, then
// 0x0C again. Any other row is shown as it is.
BYTE SamplingPage::ShownEvents(BYTE row, BYTE previousShown) {
    if ((row & 0x0C) != 0x0C) return row;
    return static_cast<BYTE>((row & ~0x04) | ((previousShown & 0x04) ^ 0x04));
}

void SamplingPage::StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) {
    const Rows rows = DecodeFrame(frame);
    for (std::size_t r = 0; r < rows.size(); ++r) CellAt(r, cell) = rows[r];
}

SamplingPage::Rows SamplingPage::CurrentRows() const {
    Rows rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = Cell(static_cast<int>(r), CurrentCell());
    return rows;
}

int SamplingPage::AdcValue(int channel, BYTE value, std::size_t bufferBytes) const {
    // The converter gives these two channels at half scale while the device's flag is 0.
    if (bufferBytes == static_cast<std::size_t>(kAdcBytes) && m_PressureScaleFlag == 0 &&
        (channel == 0 || channel == 2))
        return value * 2;
    return value;
}

// The module's style lists the accepted read sizes; with an empty list no read counts as whole.
bool SamplingPage::IsWholeAdcRead(std::size_t bytes) const {
    return std::find(m_Style.wholeAdcReads.begin(), m_Style.wholeAdcReads.end(), bytes) != m_Style.wholeAdcReads.end();
}

void SamplingPage::PlaceStreamingAreas(CDC& dc, const CRect& client) {
    const int H = client.Height();
    CRect g = client;
    // The deflation sets only the sizes; MoveToXY then places the rectangle. For a client height
    // of 400 the graph loses 50 at top and bottom and becomes 300 high, from y 5 to 305, and 260
    // narrower than the client.
    g.DeflateRect(130, (H * 50 / 100) / 4);
    g.MoveToXY(32, 5);
    m_GraphRect = g;
    CRect e = client;
    e.DeflateRect(130, (H - H * 50 / 100) / 2);
    // In the same example the strip starts from a height of 200, loses 66 twice and ends 68 high,
    // from y 306 to 374. It has the graph's left edge and width, so both can use the same columns.
    const int third = e.Height() / 3;
    e.DeflateRect(0, third);
    e.MoveToXY(32, g.bottom + 1);
    m_EventRect = e;
    dc.FillSolidRect(&m_EventRect, kWhite);
    const double bottom = e.bottom - 3;
    // The scale spans 0 to 21, the highest level drawn: 7 times the largest two-bit value. Three
    // pixels stay free at either edge.
    m_EventSlope = (e.top + 3 - bottom) / 21.0;
    m_EventOffset = bottom;
    // The first strokes start from the base line; this needs the slope and offset set just above.
    m_EventPreviousY.fill(EventY(0));
    dc.SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < 6; ++i) {
        const CSize size = dc.GetTextExtent(kEventLabels[i]);
        dc.TextOut(e.left - size.cx - 2, EventY(4 * i) - size.cy / 2, kEventLabels[i]);
    }
}

int SamplingPage::EventY(int value) const {
    return static_cast<int>(m_EventOffset + m_EventSlope * value);
}

void SamplingPage::OnChartWrapped() {
    InvalidateRect(&m_EventRect);
}

void SamplingPage::LayoutButtons(int, int cy) {
    // The row's height and its distance from the bottom are measured from this button, so nothing
    // can be placed without it.
    if (!QuitButton().GetSafeHwnd()) return;
    CClientDC dc(this);
    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* old = dc.SelectObject(&font);
    const auto caption = [&dc](CButton& b) { return dc.GetTextExtent(b.GetWindowTextString()); };
    m_TextHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const CSize quit = caption(QuitButton());
    const int quitHeight = quit.cy + 5;
    const int top = cy - 2 * quitHeight;
    int x = 20;
    int placed = 0;
    const struct {
        CButton* button;
        bool doubled;     // twice its caption's width plus 10
        bool quitHeight;  // as high as Cancel
    } row[] = {{&QuitButton(), true, true},
               {&DisplayButton(), true, true},
               {&StartButton(), true, false},
               {&StopButton(), false, false},
               {&PauseButton(), false, false}};
    for (const auto& b : row) {
        // A button that does not exist adds nothing; a hidden one keeps its place.
        if (!b.button->GetSafeHwnd()) continue;
        const CSize text = caption(*b.button);
        // A caption 40 pixels wide gives a button of 100 when doubled, else 50.
        const int w = b.doubled ? 2 * (text.cx + 10) : text.cx + 10;
        const int h = b.quitHeight ? quitHeight : text.cy + 5;
        // The gap is chosen by the number of buttons already placed, not by the button itself: the
        // second one placed takes gap 0 and the fifth takes gap 3. Where a button does not exist,
        // those after it move up to the earlier gaps.
        if (placed > 0) x += m_Style.buttonGaps[static_cast<std::size_t>(std::min(placed, 4) - 1)];
        b.button->MoveWindow(x, top, w, h);
        x += w;
        ++placed;
    }
    dc.SelectObject(old);
}

void SamplingPage::DrawPanel() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect& g = m_GraphRect;
    const CRect panel(g.right + 1, g.top, client.right - 2, g.bottom);
    dc.FillSolidRect(&panel, kWhite);
    const std::vector<CString> lines = PanelLines(CurrentRows());

    CFont font;
    font.CreateFontIndirect(&m_Style.panelLineFont);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    int y = g.top + 2;
    const int x = panel.left + 2;
    for (const CString& line : lines) {
        // An empty line draws nothing but still takes its height, so PanelLines can use it as a
        // spacer.
        if (!line.IsEmpty()) dc.TextOut(x, y, line);
        y += lineHeight;
    }
    if (m_bRecordOpen) {
        dc.TextOut(x + 1, panel.bottom - 2 * lineHeight, m_ShownRecordName);
        // Whole hours: a recording of more than a day does not start again at 00.
        const long seconds = m_Record.WrittenUnits();
        CString duration;
        duration.Format(u" : %02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
        dc.TextOut(x + 1, panel.bottom - lineHeight, LoadText(2591) + duration);
    }
    dc.SelectObject(old);
}

void SamplingPage::DrawCurves() {
    CClientDC dc(this);
    const CRect& g = m_GraphRect;
    const Rows rows = CurrentRows();
    const bool bilevel = IsBilevelFrame(rows);

    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const double values[7] = {
        rows[0] / 10.0,          rows[1] / 10.0,  static_cast<double>(rows[2]), static_cast<double>(rows[3]),
        (rows[4] - 300) / 100.0, rows[5] / 100.0, static_cast<double>(rows[6])};
    const char16_t* formats[7] = {u"Pr:%0.01f", u"Csg:%0.01f", u"Frq:%.f",   u"Prct T.Insp:%0.01f",
                                  u"Fl:%0.01f", u"Lk:%0.01f",  u"Spd:%0.01f"};
    for (std::size_t i = 0; i < 7; ++i) {
        // Frequency and inspiration percentage belong to bilevel frames only. Their places in the
        // text column stay empty, since each text's height comes from its index.
        if (!bilevel && (i == 2 || i == 3)) continue;
        const COLORREF colour = Layout().colours[i];
        CString text;
        text.Format(formats[i], values[i]);
        dc.SetTextColor(colour);
        dc.TextOut(g.right + 5, g.top + g.Height() / 2 + static_cast<int>(i) * lineHeight, text);
        // The flow has its own wide scale, and the speed is halved to come nearer the byte scale:
        // a row of 200 is drawn at 100 while its text still reads 200.0.
        const int y = i == 4 ? Y1000(rows[4]) : i == 6 ? Y255(rows[6] / 2) : Y255(rows[i]);
        // The clip holds for this stroke alone, because the value texts stand outside the graph
        // and would be cut off by it. It also cuts strokes whose doubled values leave the graph.
        dc.SaveDC();
        dc.IntersectClipRect(&g);
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[i] - 1, m_PreviousY[i]);
        dc.LineTo(m_X[i], y);
        dc.SelectObject(old);
        dc.RestoreDC(-1);
        m_PreviousY[i] = y;
    }
    dc.SelectObject(oldFont);

    // The event strip at the curves' column.
    m_ShownEvents = ShownEvents(static_cast<BYTE>(rows[7]), m_ShownEvents);
    const int x = m_X[0];
    dc.SaveDC();
    dc.IntersectClipRect(&m_EventRect);
    CPen blue(PS_SOLID, 1, Layout().colours[2]);
    CPen red(PS_SOLID, 1, Layout().colours[7]);
    CPen* oldPen = dc.SelectObject(&blue);
    for (std::size_t e = 0; e < std::size(kEventLines); ++e) {
        const EventLine& line = kEventLines[e];
        const int y = EventY(line.low + (((m_ShownEvents >> line.bit) & 1) ? 3 : 0));
        dc.MoveTo(x - 1, m_EventPreviousY[e]);
        dc.LineTo(x, y);
        m_EventPreviousY[e] = y;
    }
    dc.SelectObject(&red);
    // The two low bits form one line with levels 0, 7, 14 and 21 over the strip's full height. It
    // therefore crosses the others, and is drawn last in its own colour.
    const int ifl = EventY(7 * (m_ShownEvents & 3));
    dc.MoveTo(x - 1, m_EventPreviousY[5]);
    dc.LineTo(x, ifl);
    m_EventPreviousY[5] = ifl;
    dc.SelectObject(oldPen);
    dc.RestoreDC(-1);
    // The curves and the strip share the present column, so it moves on only after both are drawn.
    AdvanceX(dc);
}

}  // namespace modkit::bilevel
