#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"

#include <vector>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CPDFOptions.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/tern/analysis/FlowSampleWalk.h"
#include "plover/panes/PaneResourceIds.h"

namespace gannet {

namespace {

constexpr UINT kCmdShowWaveForms = 964;

constexpr UINT kTextFlow = 2503;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextLitresPerSecond = 2501;
constexpr UINT kTextObstructive = 2042;
constexpr UINT kTextCentral = 2043;
constexpr UINT kTextSnoring = 2509;
constexpr UINT kTextRuns = 2499;
constexpr UINT kTextUaStatus = 2745;
constexpr UINT kTextSession = 2504;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextPressure = 2424;
constexpr UINT kTextCmH2O = 2477;
constexpr UINT kTextEvents = 2761;

constexpr UINT kNightChange = CWaveFormChannel::kChangeMarker;

CColor Rgb(BYTE red, BYTE green, BYTE blue) {
    CColor colour;
    colour.LoadColor(red, green, blue);
    return colour;
}

// Where each value goes in the table: the flow pane's seven channels, then the overview's three.
enum TableColumn : int {
    TC_FLOW,
    TC_OBSTRUCTIVE,
    TC_CENTRAL,
    TC_SNORING,
    TC_RUNS,
    TC_UA_STATUS,
    TC_SESSION,
    TC_LEAKS,
    TC_PRESSURE,
    TC_EVENTS,
    TC_COUNT
};

modkit::tern::FlowSampleTable MakeTable() {
    using modkit::tern::FlowRole;
    return modkit::tern::FlowSampleTable(
        {FlowRole::Sample, FlowRole::AtMinute, FlowRole::AtMinute, FlowRole::AtMinute, FlowRole::AtMinute,
         FlowRole::Held, FlowRole::Mark, FlowRole::Held, FlowRole::Held, FlowRole::AtMinute},
        3);
}

template <class T>
bool Holds(const std::vector<T>& series, int minute) {
    return minute >= 0 && static_cast<std::size_t>(minute) < series.size();
}

// The values of one minute of the session. A flow session may run longer than its therapy
// session: past the session's minutes there is no count, and no leak or pressure to draw.
void ReadMinute(const CTernAutoSession& session, int minute, std::vector<UINT>& v) {
    const auto& apnea = session.GetApneaArray();
    const auto& snoring = session.GetSnoringArray();
    const auto& runs = session.GetRunArray();
    const auto& status = session.GetStatusArray();
    const auto& leak = session.GetLeakArray();
    const auto& pressure = session.GetPressureArray();
    if (Holds(apnea, minute)) {
        v[TC_OBSTRUCTIVE] = apnea[static_cast<std::size_t>(minute)] & 0x0F;
        v[TC_CENTRAL] = apnea[static_cast<std::size_t>(minute)] >> 4 & 0x0F;
    }
    if (Holds(snoring, minute)) v[TC_SNORING] = snoring[static_cast<std::size_t>(minute)] & 0x7F;
    if (Holds(runs, minute)) v[TC_RUNS] = runs[static_cast<std::size_t>(minute)] & 0x7F;
    if (Holds(status, minute)) v[TC_UA_STATUS] = status[static_cast<std::size_t>(minute)];
    v[TC_LEAKS] = Holds(leak, minute) ? leak[static_cast<std::size_t>(minute)] : CWaveFormChannel::kMissingSample;
    v[TC_PRESSURE] =
        Holds(pressure, minute) ? pressure[static_cast<std::size_t>(minute)] : CWaveFormChannel::kMissingSample;
    v[TC_EVENTS] = v[TC_OBSTRUCTIVE] + v[TC_CENTRAL] + v[TC_SNORING] + v[TC_RUNS];
}

}  // namespace

CTernAutoFlowHRReport::CTernAutoFlowHRReport(CTernAutoAnalysis* owner) : CTernAutoReportChildWnd(owner) {
    m_nCtrlID = kControlId;
    m_nLeftMargin = 0;
    m_nRightMargin = 0;
    MapCommand(plover::panes::ID_WF_DISPLAY_MOVED, &CTernAutoFlowHRReport::OnDisplayMoved);
    MapCommand(plover::panes::IDC_WF_FLOW_REPORT, &CTernAutoFlowHRReport::OnShowWaveFormsReport);
    MapMessage(UM_ACTION_EDITION_WAVEFORM, &CTernAutoFlowHRReport::OnPrintWaveForms);
    MapMessage(UM_REPORT_UPDATE, &CTernAutoFlowHRReport::OnReportUpdate);
    if (m_pOwner)
        m_pOwner->SetSelectionNameSource(true, {this,
                                                [this] {
                                                    CString name;
                                                    GetPeriodName(name);
                                                    return name;
                                                },
                                                [this] { return m_Panes.Flow().HasReportSelection(); }});
}

CTernAutoFlowHRReport::~CTernAutoFlowHRReport() {
    if (m_pOwner) m_pOwner->ClearSelectionNameSource(true, this);
}

int CTernAutoFlowHRReport::OnCreate(LPCREATESTRUCT cs) {
    if (CTernAutoReportChildWnd::OnCreate(cs) == -1) return -1;
    m_Panes.MakeLegendFont();
    m_Panes.SetTitles();
    AddChannels();
    if (!m_Panes.Create(this, cs->cx, cs->cy, {LoadText(kTextLeaks), LoadText(kTextPressure)})) return -1;
    BuildItems();
    return 0;
}

void CTernAutoFlowHRReport::AddChannels() {
    CZoomedBarTitledWaveForm& flow = m_Panes.Flow();
    CTabloidBarTitledWaveForm& overview = m_Panes.Overview();
    CFont* font = m_Panes.LegendFont();
    const CColor blue = Rgb(0, 0, 255);
    overview.AddChannel(4, LoadText(kTextLeaks), CHANNEL_CURVE, Rgb(255, 0, 255), font, LoadText(kTextLitresPerMinute),
                        u"%d", true, 0, 155, 35, 0, 0.6, true);
    overview.AddChannel(0, LoadText(kTextPressure), CHANNEL_CURVE, blue, font, LoadText(kTextCmH2O), u"%.01f", false, 0,
                        21, 5, 0, 0.1, true);
    flow.AddChannel(10, LoadText(kTextFlow), CHANNEL_CURVE, Rgb(128, 0, 0), font, LoadText(kTextLitresPerMinute), u"%d",
                    true, -180, 249, 25, -180, 1.8, true);
    flow.AddSecondUnit(FC_FLOW, LoadText(kTextLitresPerSecond), u"%.02f", 1.0 / 60.0);
    for (UINT name : {kTextObstructive, kTextCentral, kTextSnoring, kTextRuns})
        flow.AddChannel(1, LoadText(name), CHANNEL_EVENTS, blue, font, CString(), u"%d", true, 0, 0, 1, 0, 1, true);
    flow.AddChannel(2, LoadText(kTextUaStatus), CHANNEL_EVENTS, blue, font, CString(), u"BITMAP,6509,6508", true, 0,
                    255, 1, 0, 1, true);
    overview.AddChannel(1, LoadText(kTextEvents), CHANNEL_EVENTS, blue, font, CString(), u"%d", true, 0, 0, 1, 0, 1,
                        true);
    flow.AddChannel(1, LoadText(kTextSession), CHANNEL_CHANGES, Rgb(0, 51, 0), font, CString(), u"%d", true, 0, 0, 1, 0,
                    1, true);
    m_Panes.SpreadSessionMarks(FC_SESSION);
}

void CTernAutoFlowHRReport::OnSize(UINT type, int cx, int cy) {
    CTernAutoReportChildWnd::OnSize(type, cx, cy);
    m_Panes.Layout(cx, cy);
}

void CTernAutoFlowHRReport::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    m_Panes.OnKeyDown(key, repeatCount, flags);
    CTernAutoReportChildWnd::OnKeyDown(key, repeatCount, flags);
}

void CTernAutoFlowHRReport::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    m_Panes.OnKeyUp(key, repeatCount, flags);
    CTernAutoReportChildWnd::OnKeyUp(key, repeatCount, flags);
}

BOOL CTernAutoFlowHRReport::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    return m_Panes.OnMouseWheel(flags, delta, screenPoint);
}

void CTernAutoFlowHRReport::BuildItems() {
    m_Panes.Clear();
    m_nFirstShown = -1;
    m_nLastShown = -1;
    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data) return;
    // Interpreted once per data object; without a buffer there are no flow sessions.
    data->RunFlowHRInterpreter();
    const CTernFlowHRInterpreter& flow = data->GetFlowHR();
    CMyOleDateTime from, to;
    const bool filtered = data->GetFilterBounds(from, to);
    const modkit::tern::FlowShownRange range = modkit::tern::ShownFlowSessions(flow, filtered, from, to);
    m_nFirstShown = range.first;
    m_nLastShown = range.last;
    if (range.Empty()) return;

    modkit::tern::FlowSampleTable table = MakeTable();
    INT_PTR total = 0;
    for (int j = range.first; j <= range.last; ++j) total += flow.GetSessionAt(j)->GetValueCount();
    table.Reserve(total);

    CMyOleDateTime previousNight;
    bool first = true;
    for (int j = range.first; j <= range.last; ++j) {
        const CTernFlowSessionInterpreter& samples = *flow.GetSessionAt(j);
        const auto* session = dynamic_cast<const CTernAutoSession*>(data->GetSession(samples.GetDateTime()));
        if (!session) continue;
        const CMyOleDateTime night = session->GetNCDate();
        UINT mark = session->GetNumber();
        if (first || night != previousNight) mark |= kNightChange;
        first = false;
        previousNight = night;
        table.Append(samples, mark,
                     [session](int minute, std::vector<UINT>& values) { ReadMinute(*session, minute, values); });
    }
    m_Panes.Fill(table);
}

void CTernAutoFlowHRReport::UpdateGraphs() {
    m_Panes.UpdateGraphs();
}

void CTernAutoFlowHRReport::DataReplaced() {
    if (GetSafeHwnd()) BuildItems();
}

void CTernAutoFlowHRReport::SelectDates(const CArray<CMyOleDateTime>&) {
    if (!m_bStale || !m_pOwner) return;
    CCalendarGraph& graph = m_pOwner->GetComplianceGraph();
    const int countBefore = graph.GetSelectedCount();
    CMyOleDateTime firstBefore, lastBefore;
    graph.GetFirstSelectedItem(firstBefore);
    graph.GetLastSelectedItem(lastBefore);

    CMyOleDateTime start, end;
    CTernAutoData* data = m_pOwner->GetData();
    const modkit::tern::FlowShownRange range{m_nFirstShown, m_nLastShown};
    if (!data || !modkit::tern::FlowNightSpan(data->GetFlowHR(), range, start, end)) {
        graph.SelectItems(std::vector<CMyOleDateTime>());
    } else {
        graph.SelectItems(start, end, 1);
        if (graph.GetSafeHwnd()) graph.EnableWindow(FALSE);
    }
    // The view's nights are the graph's, also when none is left.
    m_pOwner->ReadSelectionFromGraph();

    CMyOleDateTime firstAfter, lastAfter;
    graph.GetFirstSelectedItem(firstAfter);
    graph.GetLastSelectedItem(lastAfter);
    if (graph.GetSelectedCount() != countBefore || firstAfter != firstBefore || lastAfter != lastBefore)
        m_pOwner->UpdateSelectionParameters();
    m_bStale = false;
}

void CTernAutoFlowHRReport::ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime& from,
                                      const CMyOleDateTime& to, int periodMode) {
    m_Panes.ExportPDF(doc, y, from, to, periodMode, GetPDFOptions().FL_SCALE);
}

void CTernAutoFlowHRReport::MakePDF(CPDFDocument& doc) {
    m_Panes.MakePDF(doc);
}

void CTernAutoFlowHRReport::GetPeriodName(CString& out) {
    m_Panes.GetPeriodName(out);
}

bool CTernAutoFlowHRReport::DrawReport(CDC*) {
    PostMessage(UM_REPORT_UPDATE, 0, 0);
    return true;
}

void CTernAutoFlowHRReport::OnShowWaveFormsReport() {
    if (!m_pOwner) return;
    if (m_Panes.HasSamples()) m_pOwner->SetCurrentGraphPos(m_Panes.CursorTime());
    m_pOwner->SendMessage(WM_COMMAND, kCmdShowWaveForms, 0);
}

LRESULT CTernAutoFlowHRReport::OnPrintWaveForms(WPARAM, LPARAM) {
    if (m_pOwner) m_pOwner->SendMessage(UM_ACTION_EDITION_WAVEFORM, 1, 0);
    return 0;
}

LRESULT CTernAutoFlowHRReport::OnReportUpdate(WPARAM, LPARAM) {
    if (!m_pOwner || !m_Panes.HasSamples()) return 0;
    CMyOleDateTime position;
    m_pOwner->GetCurrentGraphPos(position);
    m_Panes.TakeSharedPosition(position);
    m_pOwner->SetCurrentGraphPos(position);
    return 0;
}

}  // namespace gannet
