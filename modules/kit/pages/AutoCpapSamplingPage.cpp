/*
 * Decodes a stream frame into rows of words, keeps them in the base page's cells and paints the
 * current cell as a settings panel and five curves. StoreFrame fills a cell through FrameRows;
 * DrawPanel and DrawCurves read the current cell back through CurrentRows, so a frame has to be
 * stored before either can show it. Each DrawCurves call adds one short stroke per curve from the
 * position the last call left in m_PreviousY, then moves the column on.
 */
#include "modules/kit/pages/AutoCpapSamplingPage.h"

#include <algorithm>

#include "modules/kit/data/AutoCpapRecordings.h"
#include "platform/ui/CDC.h"

namespace modkit::autocpap {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

SamplingPageLayout SamplingPage::PageLayout() {
    SamplingPageLayout layout = DeviceSamplingLayout();
    layout.frameBytes = kFrameBytes;
    layout.adcBytes = kAdcBytes;
    layout.recordedRows = kRecordedRows;
    layout.blockSize = kBlockSize;
    layout.wideRows = {2};
    layout.record = SamplingRecordLayout();
    layout.panelFont = PageFont(u"Arial", -12, FW_NORMAL);
    return layout;
}

SamplingPage::SamplingPage(CPPCData* data, SamplingPageLayout layout, int displayChannels, PanelPlace place)
    : SamplingPageFrame(data, std::move(layout), displayChannels), m_PanelPlace(place) {}

SamplingPage::~SamplingPage() = default;

SamplingPage::Rows SamplingPage::FrameRows(const std::vector<BYTE>& frame) {
    Rows rows{};
    // A short frame still gives a full set of zero rows, so StoreFrame overwrites the cell with
    // zeros instead of leaving older values there; the flow text then reads -3.00.
    if (frame.size() < static_cast<std::size_t>(kFrameBytes)) return rows;
    rows[0] = frame[1];
    rows[1] = frame[2];
    // High byte first: bytes 0x01 and 0xC2 give 450, which ValueTexts shows as a flow of 1.50.
    rows[2] = static_cast<WORD>(frame[3] << 8 | frame[4]);
    // Byte 0 is skipped and the flow takes two bytes, so from here on a row lies two bytes further
    // in the frame: row 3 is byte 5 and row 19 is byte 21, the last one.
    for (std::size_t r = 3; r < static_cast<std::size_t>(kRecordedRows); ++r) rows[r] = frame[r + 2];
    return rows;
}

std::array<CString, 5> SamplingPage::ValueTexts(const Rows& rows) {
    // The flow is stored with an offset of 300 so that negative flows fit an unsigned word; the
    // subtraction is done in int and may go below zero. A speed byte of 25 reads 25 * 2 + 100 =
    // 150.
    const double values[5] = {rows[0] / 10.0, rows[1] / 10.0, (rows[2] - 300) / 100.0, rows[3] / 100.0,
                              rows[4] * 2.0 + 100};
    const char16_t* formats[5] = {u"Pr:%0.01f", u"Csg:%0.01f", u"Fl:%0.01f", u"Lk:%0.01f", u"Spd:%0.01f"};
    std::array<CString, 5> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i].Format(formats[i], values[i]);
    return texts;
}

void SamplingPage::StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) {
    const Rows rows = FrameRows(frame);
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRecordedRows); ++r) CellAt(r, cell) = rows[r];
}

SamplingPage::Rows SamplingPage::CurrentRows() const {
    Rows rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = Cell(static_cast<int>(r), CurrentCell());
    return rows;
}

void SamplingPage::DrawPanel() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const PanelPlace& place = m_PanelPlace;
    const CRect panel(m_GraphRect.right + place.inset.left, m_GraphRect.top + place.inset.top,
                      client.right - place.inset.right, m_GraphRect.bottom - place.inset.bottom);
    // Insets wider than the space beside the graph leave nothing to paint; only a clipped panel
    // stops here.
    if (place.clipped && panel.IsRectEmpty()) return;
    dc.FillSolidRect(&panel, kWhite);
    // A line longer than the panel is cut at its edge, where the next frame clears it.
    if (place.clipped) dc.IntersectClipRect(&panel);
    const std::vector<CString> lines = PanelLines(CurrentRows());

    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    int y = panel.top + place.text.y;
    for (const CString& line : lines) {
        dc.TextOut(panel.left + place.text.x, y, line);
        y += lineHeight;
    }
    if (m_bRecordOpen) {
        const int x = panel.left + place.recordX;
        dc.TextOut(x, panel.bottom - 2 * lineHeight, m_ShownRecordName);
        const long seconds = m_Record.WrittenUnits();
        CString duration;
        // Hours are not wrapped at 24, while minutes and seconds are: 3725 units give 01:02:05.
        duration.Format(u" : %02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
        dc.TextOut(x, panel.bottom - lineHeight, LoadText(2591) + duration);
    }
    // The local font must be out of the device context before it is destroyed at the end of the
    // method.
    dc.SelectObject(old);
}

void SamplingPage::DrawCurves() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The clip reaches to the client's right edge, not the graph's, because the value texts stand
    // to the right of the graph.
    CRect clip(m_GraphRect.left, m_GraphRect.top, client.right, m_GraphRect.bottom);
    dc.IntersectClipRect(&clip);
    const Rows rows = CurrentRows();
    for (std::size_t row = 0; row < 5; ++row) {
        // Row 2 is the 16-bit flow and needs the wider scale; the other four come from single
        // bytes.
        const int y = row == 2 ? Y1000(rows[row]) : Y255(rows[row]);
        CPen pen(PS_SOLID, 1, Layout().colours[row]);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[row] - 1, m_PreviousY[row]);
        dc.LineTo(m_X[row], y);
        dc.SelectObject(old);
        m_PreviousY[row] = y;
    }
    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const std::array<CString, 5> texts = ValueTexts(rows);
    int y = m_GraphRect.top + m_GraphRect.Height() / 2;
    for (std::size_t row = 0; row < texts.size(); ++row) {
        dc.SetTextColor(Layout().colours[row]);
        dc.TextOut(m_GraphRect.right + 5, y, texts[row]);
        y += lineHeight;
    }
    dc.SelectObject(oldFont);
    // Comes last, since the strokes above use the present column in m_X.
    AdvanceX(dc);
}

}  // namespace modkit::autocpap
