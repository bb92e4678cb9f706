/*
 * Drives two linked graph panes and a figures panel on behalf of a report window, which keeps the
 * data and the commands. The legend font comes first, then the channels, then Create, since each
 * channel is given a pointer to that font. From then on the zoomed pane holds the state the rest
 * reads: its start, count and cursor feed the displayed window, the shared position and the saved
 * zoom. Nights and the shared position go through m_Host. The members that write to a document
 * return at once when it has no PDF API.
 */
#include "modules/kit/analysis/WaveFormReportFrame.h"

#include <algorithm>
#include <climits>

#include "common/base/HeronMessages.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "modules/kit/data/WaveFormPrint.h"

namespace modkit {

namespace {

// Windows language identifier 0x0411; Create compares the whole value, sublanguage included.
constexpr LANGID kJapanese = 1041;

// Order counts: the same nights listed in another order are different, and two empty lists are
// equal.
bool SameNights(const CArray<CMyOleDateTime>& a, const CArray<CMyOleDateTime>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

WaveFormReportFrame::WaveFormReportFrame(WaveFormReportHost& host, int maxPanelWidth)
    : m_Host(host), m_nMaxPanelWidth(maxPanelWidth) {}

void WaveFormReportFrame::CreateLegendFont(int height) {
    // The first call decides the height. Create calls this with the default, so another height
    // must be asked for before Create; a later call changes nothing.
    if (m_LegendFont.GetSafeHandle()) return;
    m_LegendFont.CreateFont(height, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, u"Arial");
}

// On false, the windows made before the failure stay and the later ones have no handle, so the
// handle tests in Layout and the key handlers skip them.
bool WaveFormReportFrame::Create(CWnd* report, int cx, int cy, const CString& font, LANGID language,
                                 const std::vector<CString>& signalNames, const std::vector<WindowLength>& lengths,
                                 const CString& offsetLabel, const CString& scaleLabel) {
    CreateLegendFont();
    const CRect overview(0, 0, cx, m_Overview.GetRectHeight());
    if (!m_Overview.Create(overview, report, kIdOverview, nullptr)) return false;
    // UpdateGraphs synchronises the overview through this link.
    m_Overview.SetSlaveZoomedGraph(&m_Zoomed);
    m_Overview.SetLegendFont(&m_LegendFont);
    m_Zoomed.SetLegendFont(&m_LegendFont);
    for (const CString& name : signalNames) m_Overview.AddSelectableSignal(name);

    if (!m_Zoomed.Create(CRect(0, overview.bottom + kPaneGap, cx, cy), report, kIdZoomed, nullptr)) return false;
    for (const WindowLength& length : lengths) m_Zoomed.AddZoomPageSize(length.label, length.points, length.isDefault);
    m_Zoomed.AddOffsetValue(offsetLabel, 0, true);
    m_Zoomed.AddScaleFactor(scaleLabel, 1.0, true);
    m_Overview.ShowWindow(SW_SHOW);
    m_Zoomed.ShowWindow(SW_SHOW);
    m_Zoomed.HideComboBox();
    m_Zoomed.SetWaveFormControlType(CZoomedBarTitledWaveForm::WF_CTRL_EXCLUDE_INVALID);

    // Made empty, because its place depends on the panel width and bar height that Layout works
    // out.
    if (!m_Panel.Create(CRect(0, 0, 0, 0), report, kIdPanel)) return false;
    m_Panel.SetAllFont(font);
    if (language == kJapanese) {
        m_Panel.SetGroupProperties(TXT_FONT_NORMAL);
        m_Panel.SetTitleProperties(TXT_FONT_NORMAL);
    }
    // Must come after the last window is made, since Layout passes over a window without a handle.
    Layout(cx, cy);
    return true;
}

// With cx 1200 and a maximum panel width of 300, w is min(400, 300) = 300 and the graph gets 1200
// - 300 - 5 = 895. The zoomed window itself still spans all of cx, so the panel lies over its
// right part. Heights stop at 0 when the window is too low for the overview.
void WaveFormReportFrame::Layout(int cx, int cy) {
    const int overviewBottom = m_Overview.GetRectHeight();
    const int w = std::min(cx / 3, m_nMaxPanelWidth);
    if (m_Zoomed.GetSafeHwnd()) m_Zoomed.SetGraphWidth(cx - w - kGraphGap);
    if (m_Overview.GetSafeHwnd()) m_Overview.MoveWindow(0, 0, cx, overviewBottom, TRUE);
    if (m_Zoomed.GetSafeHwnd())
        m_Zoomed.MoveWindow(0, overviewBottom + kPaneGap, cx, std::max(0, cy - overviewBottom - kPaneGap), TRUE);
    if (m_Panel.GetSafeHwnd()) {
        const int top = overviewBottom + m_Zoomed.GetBarHeight();
        m_Panel.MoveWindow(cx - w, top, w, std::max(0, cy - top), TRUE);
        // Over the right part of the zoomed pane, beside its graph.
        m_Panel.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void WaveFormReportFrame::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    if (m_Zoomed.GetSafeHwnd()) m_Zoomed.OnKeyDown(key, repeatCount, flags);
    if (m_Overview.GetSafeHwnd()) m_Overview.OnKeyDown(key, repeatCount, flags);
}

void WaveFormReportFrame::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    if (m_Overview.GetSafeHwnd()) m_Overview.OnKeyUp(key, repeatCount, flags);
}

BOOL WaveFormReportFrame::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    // FALSE tells the caller that the wheel turn was not handled.
    if (!m_Zoomed.GetSafeHwnd()) return FALSE;
    return m_Zoomed.OnMouseWheel(flags, delta, screenPoint);
}

void WaveFormReportFrame::UpdateGraphs() {
    if (m_Overview.GetSafeHwnd()) m_Overview.SynchronizeWithSlaveWF();
}

void WaveFormReportFrame::ShowOtherReport(CWnd* view, UINT command, LPARAM lParam) {
    const int n = m_Zoomed.GetTotalValueCount();
    // The cursor can lie outside the samples: with n = 481, -1 becomes 0 and 500 becomes 480. The
    // test n > 0 must stay in front, as std::clamp needs its lower bound not above its upper one.
    if (m_Host.HasShownSessions() && n > 0)
        m_Host.SetSharedPosition(m_Zoomed.GetTimeAt(std::clamp(m_Zoomed.GetCursorPosInDtArray(), 0, n - 1)));
    // SendMessage returns only once the command is handled, so the position has to be stored
    // before it for the other report to find it.
    if (view) view->SendMessage(WM_COMMAND, command, lParam);
}

void WaveFormReportFrame::UseSharedPosition() {
    const int n = m_Zoomed.GetTotalValueCount();
    if (m_Host.HasShownSessions() && n > 0) {
        const CMyOleDateTime position = m_Host.GetSharedPosition();
        const CMyOleDateTime cursor = m_Zoomed.GetTimeAt(std::clamp(m_Zoomed.GetCursorPosInDtArray(), 0, n - 1));
        // A default-constructed time stands for "no position waiting". When the cursor is already
        // at the position, the window the user sees is not moved.
        if (position != CMyOleDateTime() && position != cursor) m_Zoomed.SetCenterPos(position);
    }
    // Also reached without sessions or samples, so an unused position does not wait for data
    // loaded later.
    m_Host.SetSharedPosition(CMyOleDateTime());
}

void WaveFormReportFrame::AddPDFSelection() {
    m_Zoomed.AddPDFSelectionSupp(m_Host.GetSelectedNights());
}

void WaveFormReportFrame::DisplayReportSelection() {
    CArray<CMyOleDateTime> nights;
    m_Zoomed.GetDisplayReportSelection(nights);
    // A page memorised without nights belongs to the nights shown now.
    if (nights.GetSize() == 0) return;
    // ShowNights changes the selection of the whole view, hence the comparison first.
    if (!SameNights(nights, m_Host.GetSelectedNights())) m_Host.ShowNights(nights);
}

void WaveFormReportFrame::PrintWaveForms(CWnd* view, WPARAM which) {
    if (view) view->SendMessage(UM_ACTION_EDITION_WAVEFORM, which, 0);
}

// The values follow the field order of ZoomState: page choice, start, count, cursor.
WaveFormReportFrame::ZoomState WaveFormReportFrame::SaveZoom() {
    const CWaveFormGraph& graph = *m_Zoomed.getWaveFormGraph();
    return {m_Zoomed.GetCurPageSizeId(), graph.GetStartOfDisplayDC(), graph.GetDisplayedPointCountDC(),
            graph.GetCursorPosInDtArray()};
}

void WaveFormReportFrame::RestoreZoom(const ZoomState& state) {
    if (!m_Zoomed.GetSafeHwnd()) return;
    // The page size goes first because choosing one changes the displayed window; start, count and
    // cursor are then compared and written over the result. A negative choice leaves the page size
    // alone.
    if (state.pageChoice >= 0 && state.pageChoice != m_Zoomed.GetCurPageSizeId())
        m_Zoomed.SetCurPageSizeId(state.pageChoice);
    CWaveFormGraph& graph = m_Zoomed.GetGraph();
    const int n = graph.GetTotalValueCount();
    // Without samples there is no valid cursor to clamp to, and a graph already in the saved state
    // needs no new drawing.
    if (n == 0 || (graph.GetStartOfDisplayDC() == state.start && graph.GetDisplayedPointCountDC() == state.count &&
                   graph.GetCursorPosInDtArray() == state.cursor))
        return;
    graph.SetStartOfDisplayDC(state.start);
    graph.SetDiplayedPointCountDC(state.count, true);
    graph.SetCursorPosInDtArray(std::clamp(state.cursor, 0, n - 1));
    // The panel and the overview follow, as after any display change.
    m_Zoomed.UpdateDisplay(false);
}

void WaveFormReportFrame::ExportWaveForms(CPDFDocument& doc, double& y, int periodMode, CUIntArray& pages,
                                          UINT pageSize) {
    if (!doc.GetPDFAPI()) return;
    // Tested before the sample count, so memorised pages are written even when the pane holds no
    // samples.
    if (periodMode == 0) {
        m_Zoomed.ExportPDFWithMemoSelection(doc, y);
        return;
    }
    // The same setting that ComputePDFPages writes; the value given here replaces it, even when
    // there is nothing to export.
    m_Zoomed.SetPDFMaxPageSize(pageSize);
    if (m_Zoomed.GetTotalValueCount() == 0) return;
    m_Zoomed.ExportPDF(doc, y, pages);
}

void WaveFormReportFrame::ExportStatistics(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI() || !m_Panel.GetSafeHwnd()) return;
    // The figures of every shown minute; the screen keeps the window the user chose.
    const ZoomState saved = SaveZoom();
    // INT_MAX selects all points. The panel must be written between this call and RestoreZoom,
    // otherwise it would show the figures of the user's window.
    m_Zoomed.SetCurPageSizeId(INT_MAX);
    m_Panel.ExportPDF(doc, y, false);
    RestoreZoom(saved);
}

void WaveFormReportFrame::MakePDF(CPDFDocument& doc, bool onlyWaveForms) {
    if (!doc.GetPDFAPI()) return;
    // An empty window skips the drawing only; the panel below can still be written.
    if (m_Zoomed.GetDisplayedPointCountDC() > 0) m_Zoomed.DrawWaveFormPartPDF(doc);
    if (onlyWaveForms || !m_Panel.GetSafeHwnd()) return;
    doc.AddPages(PDFMmToPoint(210), PDFMmToPoint(297), 1, -1, -1, -1, -1);
    // The panel starts at the top of the page just added, whatever was drawn before.
    double y = 0;
    m_Panel.ExportPDF(doc, y, false);
}

bool WaveFormReportFrame::GetDisplayedWindow(int& first, int& count) const {
    const CWaveFormGraph& graph = *m_Zoomed.getWaveFormGraph();
    // Held in 64 bits, like the sum below, so that first + count cannot overflow. With 481
    // samples, a start of 400 and a count of 121 reach 521 and are refused. On refusal count is 0,
    // but first keeps the start that was read.
    const long long n = graph.GetTotalValueCount();
    first = static_cast<int>(graph.GetStartOfDisplayDC());
    count = static_cast<int>(graph.GetDisplayedPointCountDC());
    // A window that the samples do not hold (no data, or data replaced) shows nothing.
    if (count <= 0 || first < 0 || static_cast<long long>(first) + count > n) {
        count = 0;
        return false;
    }
    return true;
}

const std::vector<WaveFormReportFrame::WindowLength>& WaveFormReportFrame::MinuteWindowLengths() {
    // Points are minutes plus one, as both ends of the window are samples: eight hours give 8 * 60
    // + 1 = 481. One entry is the default.
    static const std::vector<WindowLength> lengths = {
        {u"00h15", 16, false},  {u"00h30", 31, false}, {u"01h00", 61, false}, {u"02h00", 121, false},
        {u"04h00", 241, false}, {u"08h00", 481, true}, {u"16h00", 961, false}};
    return lengths;
}

void WaveFormReportFrame::AddChannels(CBarTitledWaveForm& pane, std::span<const PaneChannel> rows) {
    for (const PaneChannel& row : rows) {
        CColor colour;
        colour.LoadColor(static_cast<DWORD>(row.colour));
        // A row with neither an id nor a text gets an empty name; the unit follows the same rule.
        const CString name = row.nameId ? LoadText(row.nameId) : CString(row.name ? row.name : u"");
        const CString unit = row.unitId ? LoadText(row.unitId) : CString(row.unit ? row.unit : u"");
        // The pane receives the font's address, so the font must outlive it. For the frame's own
        // panes the declaration order sees to that: m_LegendFont comes before them and is
        // destroyed after them.
        pane.AddChannel(row.importance, name, row.type, colour, &m_LegendFont, unit, row.format, row.integerLegend,
                        row.yMin, row.yMax, row.yStep, row.offset, row.scale, row.normalNameTag);
    }
}

void WaveFormReportFrame::TitleMinutePanes(UINT legendTitle, UINT zoomedTitle, UINT dateFormat) {
    m_Overview.SetTitle(u"Vue condensée : début AAAA/MM/DD hh:mm, fin AAAA/MM/DD hh:mm");
    m_Overview.SetLegendTitle(LoadText(legendTitle));
    CString title = LoadText(zoomedTitle);
    m_Zoomed.SetTitle(title, static_cast<int>(dateFormat));
}

void WaveFormReportFrame::PropagateZones(int rampZone, int sessionZone, int settingsChannel) {
    // Cleared first, so a repeated call does not add the same channels twice.
    m_Zoomed.ClearPropagationZone(sessionZone);
    m_Zoomed.ClearPropagationZone(rampZone);
    // Covers the channels present now; one added later needs another call. If channel 0 is a zone
    // and 3 is the settings channel among five, the ramp zone gets 1, 2, 3, 4 and the session zone
    // 1, 2, 4.
    for (int i = 0; i < m_Zoomed.GetChannelCount(); ++i) {
        const CHANNEL_TYPE type = m_Zoomed.GetChannel(i).GetType();
        if (type == CHANNEL_OVERLAY || type == CHANNEL_ZONE) continue;
        m_Zoomed.AddPropagationZone(rampZone, &m_Zoomed.GetChannel(i));
        if (i != settingsChannel) m_Zoomed.AddPropagationZone(sessionZone, &m_Zoomed.GetChannel(i));
    }
}

void WaveFormReportFrame::FillPanes(CArray<CMyOleDateTime>& dates, CArray<CArray<UINT>*>& zoomed,
                                    CArray<CArray<UINT>*>& overview, CArray<bool>& flags) {
    // Both panes take the same dates and flags, so an index means the same minute in each.
    m_Zoomed.FillData(dates, zoomed, flags);
    m_Overview.FillData(dates, overview, flags);
    if (m_Zoomed.GetSafeHwnd()) m_Zoomed.Invalidate();
    if (m_Overview.GetSafeHwnd()) m_Overview.Invalidate();
    // Applies the chosen page size to the new data before UpdateWindow paints; after it, the first
    // painting would still use the earlier window.
    m_Zoomed.OnComboPageSizeChange();
    if (m_Zoomed.GetSafeHwnd()) m_Zoomed.UpdateWindow();
    if (m_Overview.GetSafeHwnd()) m_Overview.UpdateWindow();
}

void WaveFormReportFrame::ComputePDFPages(CUIntArray& pages, int hoursPerPage, std::span<const int> sessionMinutes) {
    const int pageSize = WaveFormPageSize(hoursPerPage);
    m_Zoomed.SetPDFMaxPageSize(static_cast<UINT>(pageSize));
    pages.RemoveAll();
    // The modkit:: prefix is needed: the bare name would find this member and hide the free
    // function.
    for (UINT page : modkit::ComputePDFPages(sessionMinutes, pageSize)) pages.Add(page);
}

}  // namespace modkit
