/*
 * Runs two linked waveform panes stacked in one parent window, the overview on top and the flow
 * pane below it. Create makes both windows and links them. Fill then hands both the same times
 * from one FlowSampleTable, and UpdateGraphs brings the overview into line with the flow pane. The
 * input and layout handlers test for a window first, so they may be called before Create.
 * Positions and lengths are sample counts at ten a second, and the page sizes, PDF ranges and
 * period text are all worked out from them.
 */
#include "modules/kit/tern/analysis/FlowReportPanes.h"

#include <algorithm>
#include <cmath>

#include "common/reports/CPDFDocument.h"
#include "modules/kit/tern/analysis/FlowSampleWalk.h"
#include "platform/ui/CWnd.h"

namespace modkit::tern {

namespace {

// Sixty seconds of kSamplesPerSecond; the two constants have to change together.
constexpr int kSamplesPerMinute = 600;
constexpr int kSamplesPerSecond = 10;

}  // namespace

FlowReportPanes::FlowReportPanes()
    : m_FlowPane(CString(), 10.0, TXT_FONT_BOLD, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER), m_OverviewPane(true) {}

FlowReportPanes::~FlowReportPanes() {
    // The overview goes first because it was linked to the flow pane as its slave. The font is
    // deleted last, since both panes were given its address.
    for (CWnd* pane : {static_cast<CWnd*>(&m_OverviewPane), static_cast<CWnd*>(&m_FlowPane)})
        if (pane->GetSafeHwnd()) pane->DestroyWindow();
    m_legendFont.DeleteObject();
}

void FlowReportPanes::MakeLegendFont() {
    // Releasing the former font first lets this be called more than once on the same object.
    m_legendFont.DeleteObject();
    // A negative height asks for the height of the characters rather than of the whole cell.
    m_legendFont.CreateFont(-9, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            u"Arial");
}

void FlowReportPanes::SetTitles() {
    CString flow = LoadText(kTextFlow);
    m_FlowPane.SetTitle(flow, 0);
    m_FlowPane.SetPDFTitle(flow);
    m_OverviewPane.SetTitle(LoadText(kTextLargerView));
    m_OverviewPane.SetLegendTitle(LoadText(kTextWaveforms));
}

void FlowReportPanes::SpreadSessionMarks(int markChannel) {
    // An index outside the flow pane's channels, such as -1 for no mark channel, leaves the zones
    // as they are.
    if (markChannel < 0 || markChannel >= m_FlowPane.GetChannelCount()) return;
    // Cleared before the loop so that a second call replaces the zones instead of adding to them.
    m_FlowPane.ClearPropagationZone(markChannel);
    for (int c = 0; c < m_FlowPane.GetChannelCount(); ++c)
        if (m_FlowPane.GetChannel(c).GetType() != CHANNEL_OVERLAY)
            m_FlowPane.AddPropagationZone(markChannel, &m_FlowPane.GetChannel(c));
}

bool FlowReportPanes::Create(CWnd* parent, int cx, int cy, const std::vector<CString>& signalNames) {
    // The overview dictates its own height, even before it has a window; the flow pane gets what
    // remains below the gap.
    const int overviewHeight = m_OverviewPane.GetRectHeight();
    if (!m_OverviewPane.Create(CRect(0, 0, cx, overviewHeight), parent, kIdOverview, nullptr)) return false;
    // UpdateGraphs relies on this link to know which pane the overview follows.
    m_OverviewPane.SetSlaveZoomedGraph(&m_FlowPane);
    for (const CString& name : signalNames) m_OverviewPane.AddSelectableSignal(name);

    if (!m_FlowPane.Create(CRect(0, overviewHeight + kGap, cx, cy), parent, kIdFlow, nullptr)) return false;
    m_FlowPane.SetAbsGradEachMinute();
    m_FlowPane.SetWaveFormControlType(CZoomedBarTitledWaveForm::WF_CTRL_SCALE_OFFSET);
    m_FlowPane.SetScaleOffsetSensibleChannel(0);
    const CString minutes = u" " + LoadText(kTextMinutes);
    // The extra sample makes the first and last sample of a page a full span apart: 3 minutes is 3
    // * 600 + 1 = 1801 samples. PeriodName takes that one off again. The 3-minute length is the
    // preselected one.
    for (int length : {3, 5, 10, 15, 30, 60})
        m_FlowPane.AddZoomPageSize(CString::Formatted(u"%d", length) + minutes, length * kSamplesPerMinute + 1,
                                   length == 3);
    // The label says which way the curve moves; the value moves the axis the other way.
    const CString litres = u" " + LoadText(kTextLitresPerSecond);
    // Only positive offsets need a written sign, as %d prints the minus itself and 0 stays bare.
    // "+50" is thus stored as -50.
    for (int offset : {50, 40, 35, 30, 25, 20, 15, 10, 5, 0, -5, -10, -15, -20, -25, -30, -35, -40, -50})
        m_FlowPane.AddOffsetValue(CString::Formatted(offset > 0 ? u"+%d" : u"%d", offset) + litres, -offset,
                                  offset == 0);
    // %g drops trailing zeros, giving "x 1.5" but "x 2".
    for (double factor : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0})
        m_FlowPane.AddScaleFactor(CString::Formatted(u"x %g", factor), factor, factor == 1.0);

    m_FlowPane.SetLegendFont(&m_legendFont);
    m_OverviewPane.SetLegendFont(&m_legendFont);
    m_OverviewPane.ShowWindow(SW_SHOW);
    m_FlowPane.ShowWindow(SW_SHOW);
    return true;
}

void FlowReportPanes::Layout(int cx, int cy) {
    const int overviewHeight = m_OverviewPane.GetRectHeight();
    if (m_OverviewPane.GetSafeHwnd()) m_OverviewPane.MoveWindow(0, 0, cx, overviewHeight, TRUE);
    // In a window too short for both panes the height is held at 0. With an overview of 100 and cy
    // of 90 it would otherwise be 90 - 100 - 4 = -14.
    if (m_FlowPane.GetSafeHwnd())
        m_FlowPane.MoveWindow(0, overviewHeight + kGap, cx, std::max(0, cy - overviewHeight - kGap), TRUE);
}

void FlowReportPanes::Clear() {
    m_FlowPane.ClearData();
    m_OverviewPane.ClearData();
}

void FlowReportPanes::Fill(FlowSampleTable& samples) {
    // Must come before the arrays are handed over: room reserved but not filled would count as
    // samples.
    samples.Trim();
    CArray<CArray<UINT>*> flow = samples.FlowArrays();
    CArray<CArray<UINT>*> overview = samples.OverviewArrays();
    m_FlowPane.FillData(samples.Times(), samples.Enabled(), flow);
    m_OverviewPane.FillData(samples.Times(), samples.Enabled(), overview);
    // Called directly, without a user's choice in the combo box, so that the selected window
    // length is applied to the new data.
    m_FlowPane.OnComboPageSizeChange();
}

void FlowReportPanes::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    if (m_FlowPane.GetSafeHwnd()) m_FlowPane.OnKeyDown(key, repeatCount, flags);
    if (m_OverviewPane.GetSafeHwnd()) m_OverviewPane.OnKeyDown(key, repeatCount, flags);
}

// Key releases go to the overview alone, whereas key presses go to both panes.
void FlowReportPanes::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    if (m_OverviewPane.GetSafeHwnd()) m_OverviewPane.OnKeyUp(key, repeatCount, flags);
}

BOOL FlowReportPanes::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    if (!m_FlowPane.GetSafeHwnd()) return FALSE;
    return m_FlowPane.OnMouseWheel(flags, delta, screenPoint);
}

void FlowReportPanes::UpdateGraphs() {
    m_OverviewPane.SynchronizeWithSlaveWF();
}

bool FlowReportPanes::HasSamples() const {
    return m_FlowPane.GetTotalValueCount() > 0;
}

CMyOleDateTime FlowReportPanes::CursorTime() const {
    const int n = m_FlowPane.GetTotalValueCount();
    // The inner max keeps the clamp's bounds in order when the pane is empty, but index 0 is then
    // still asked for, so callers check HasSamples first.
    return m_FlowPane.GetTimeAt(std::clamp(m_FlowPane.GetCursorPosInDtArray(), 0, std::max(0, n - 1)));
}

void FlowReportPanes::TakeSharedPosition(CMyOleDateTime& position) {
    // Leaving here keeps the shared position, so it can still be used once samples are there.
    if (!HasSamples()) return;
    // The comparison is by minute: with the cursor at 23:14:37, a shared 23:14:00 does not move
    // the view.
    const CMyOleDateTime cursor = CursorTime().GetTruncate('M');
    if (position != CMyOleDateTime() && position != cursor) m_FlowPane.SetCenterPos(position);
    position = CMyOleDateTime();
}

int FlowReportPanes::PrintedSampleCount(const CMyOleDateTime& from, const CMyOleDateTime& to, int periodMode,
                                        int total) {
    total = std::max(total, 0);
    // The nights on screen are the ones the flow covers: all of it.
    if (periodMode != 2) return total;
    // The whole span, not only its hours: a day or more prints the day's flow, not nothing.
    const double days = static_cast<double>(to - from);
    // Written as a negated test so that a value that is not a number also ends here, along with
    // empty and reversed spans.
    if (!(days > 0)) return 0;
    // Adding a half before the floor rounds to the nearest sample, as fractions of a day are
    // rarely exact. From 22:00 to 23:30 is 0.0625 days, so 54000 samples.
    const double samples = std::floor(days * 86400.0 * kSamplesPerSecond + 0.5);
    // Compared as a double before the cast, so a span too long for an int becomes `total` and is
    // not converted.
    return samples >= total ? total : static_cast<int>(samples);
}

void FlowReportPanes::ExportPDF(CPDFDocument& doc, double& y, const CMyOleDateTime& from, const CMyOleDateTime& to,
                                int periodMode, int minutesPerPage) {
    if (!doc.GetPDFAPI()) return;
    if (periodMode == 0) {
        m_FlowPane.ExportPDFWithMemoSelection(doc, y);
        return;
    }
    const int total = m_FlowPane.GetTotalValueCount();
    // A period longer than the stored flow prints the flow there is, never before its start.
    const int count = PrintedSampleCount(from, to, periodMode, total);
    if (count <= 0) return;
    // The range ends at the newest sample: with 100000 stored and 54000 wanted it starts at 46000.
    // It is pane state, hence the reset after the export.
    m_FlowPane.SetPDFPointsToDisplay(static_cast<UINT>(total - count), static_cast<UINT>(count));
    const UINT page =
        minutesPerPage > 0 ? static_cast<UINT>(minutesPerPage) * kSamplesPerMinute : static_cast<UINT>(count);
    m_FlowPane.ExportPDF(doc, y, page);
    // The points chosen for this document are not the pane's afterwards.
    m_FlowPane.SetPDFPointsToDisplay(static_cast<UINT>(-1), static_cast<UINT>(-1));
}

void FlowReportPanes::MakePDF(CPDFDocument& doc) {
    if (!HasSamples() || !doc.GetPDFAPI()) return;
    m_FlowPane.DrawWaveFormPartPDF(doc);
}

CString FlowReportPanes::PeriodName(const CMyOleDateTime& first, int displayedCount, const CString& minutes) {
    // The span runs from the first displayed sample to the last, a tenth of a second apart.
    const long long tenths = std::max(0, displayedCount - 1);
    // Whole minutes, rounded down: 1801 displayed samples are 1800 tenths, so 3 minutes and "0h3".
    // Minutes are not padded, so 65 gives "1h5".
    const long long wholeMinutes = tenths / kSamplesPerMinute;
    return CString::Formatted(u"%02d%02d%02d@%02dH%02d", first.GetYear(), first.GetMonth(), first.GetDay(),
                              first.GetHour(), first.GetMinute()) +
           u"_" +
           CString::Formatted(u"%dh%01d%s", static_cast<int>(wholeMinutes / 60), static_cast<int>(wholeMinutes % 60),
                              static_cast<const char16_t*>(minutes));
}

void FlowReportPanes::GetPeriodName(CString& out) {
    out.Empty();
    if (!HasSamples()) return;
    const int n = m_FlowPane.GetTotalValueCount();
    // HasSamples has ensured n is at least 1, so the clamp has valid bounds and the index names a
    // stored sample.
    const int start = std::clamp(m_FlowPane.GetStartOfDisplayDC(), 0, n - 1);
    out = PeriodName(m_FlowPane.GetTimeAt(start), m_FlowPane.GetDisplayedPointCountDC(), LoadText(kTextMinutes));
}

}  // namespace modkit::tern
