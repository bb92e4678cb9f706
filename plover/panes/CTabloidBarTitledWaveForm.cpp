/*
 * Draws the overview strip and turns clicks and keys on it into requests to centre a zoomed pane,
 * the slave. The keys leave this pane's own marks alone: the slave is asked to move, and
 * SynchronizeWithSlaveWF later copies its cursor and displayed span back as the marks drawn here.
 * A click moves the cursor here first and then passes the new position on. The slave pointer may
 * be null, in which case clicks move just the local cursor and the navigation keys do nothing.
 * Signal names and the legend title may be given before or after Create.
 */
#include "plover/panes/CTabloidBarTitledWaveForm.h"

#include <algorithm>

#include "plover/panes/CZoomedBarTitledWaveForm.h"
#include "plover/panes/PaneResourceIds.h"
#include "plover/resources/PloverLibrary.h"

IMPLEMENT_DYNAMIC(CTabloidBarTitledWaveForm, CBarTitledView)

using namespace plover::panes;

CTabloidBarTitledWaveForm::CTabloidBarTitledWaveForm(bool showControls)
    : CBarTitledWaveForm(CString(), 10.0, TXT_FONT_BOLD, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER),
      m_legendTitle(u"<à definir>"),
      m_showControls(showControls) {
    MapControl(CBN_SELCHANGE, IDC_WF_SIGNAL_LIST, &CTabloidBarTitledWaveForm::OnSignalChange);
    MapCommand(IDC_WF_FLOW_REPORT, &CTabloidBarTitledWaveForm::OnFlowReport);
}

CTabloidBarTitledWaveForm::~CTabloidBarTitledWaveForm() = default;

BOOL CTabloidBarTitledWaveForm::Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    if (!CBarTitledWaveForm::Create(rect, parent, id, context)) return FALSE;
    m_graph.SetDrawWithoutLegendX(true);
    // The controls start hidden with an empty rectangle; DefineControlsRect at the end of Create
    // gives them their places.
    const CRect none(0, 0, 0, 0);
    // Shown at the first painting when the pane was made with its controls.
    m_signalList.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_WF_SIGNAL_LIST);
    m_signalList.SetFont(&m_smallFont, FALSE);
    // Names added before the window existed are replayed here; from now on AddSelectableSignal
    // fills the list directly.
    for (const CString& name : m_signals) m_signalList.AddString(name);
    if (m_signalList.GetCount() > 0) m_signalList.SetCurSel(0);
    m_legendLabel.Create(m_legendTitle, WS_CHILD | SS_RIGHT, none, this, IDC_WF_LEGEND_LABEL);
    m_legendLabel.SetFont(&m_smallFont, FALSE);
    m_flowReportButton.Create(u"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, none, this, IDC_WF_FLOW_REPORT);
    m_flowReportButton.LoadButImage(&plover::PloverResources(), IDB_WF_FLOW_REPORT, IDB_WF_FLOW_REPORT_DOWN, 0, 0);
    DefineControlsRect();
    if (CWnd* p = GetParent()) p->SetFocus();
    return TRUE;
}

// Places are measured from the right edge: in a client area 1000 wide the list runs from 800 to
// 990, the label from 600 to 790 and the button from 542 to 590. The graph is laid out again too,
// which is why OnSignalChange calls this after changing the importances.
void CTabloidBarTitledWaveForm::DefineControlsRect() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int t = client.top, r = client.right;
    ResizeControl(m_signalList, r - 200, t + 2, r - 10, t + 26, true);
    ResizeControl(m_legendLabel, r - 400, t + 6, r - 210, t + 26, true);
    ResizeControl(m_flowReportButton, r - 458, t + 1, r - 410, t + 26, true);
    CClientDC dc(this);
    m_graph.SetDisplayRectDC(dc, GetWorkingRect(), 0);
}

// The selection band goes on after the base has painted, or the curves would cover it. The test
// reads each control's own WS_VISIBLE bit, so ShowWindow is not repeated at every painting.
void CTabloidBarTitledWaveForm::DrawContent(CDC& dc, CRect rect) {
    CBarTitledWaveForm::DrawContent(dc, rect);
    m_graph.DrawSelectionDC(dc, false);
    if (!m_showControls) return;
    for (CWnd* c : {static_cast<CWnd*>(&m_signalList), static_cast<CWnd*>(&m_legendLabel),
                    static_cast<CWnd*>(&m_flowReportButton)})
        if (c->GetSafeHwnd() && !(c->GetStyle() & WS_VISIBLE)) c->ShowWindow(SW_SHOW);
}

void CTabloidBarTitledWaveForm::SetLegendTitle(CString title) {
    m_legendTitle = std::move(title);
    if (m_legendLabel.GetSafeHwnd()) m_legendLabel.SetWindowText(m_legendTitle);
}

void CTabloidBarTitledWaveForm::AddSelectableSignal(CString name) {
    m_signals.push_back(name);
    if (!m_signalList.GetSafeHwnd()) return;
    m_signalList.AddString(name);
    m_signalList.SetCurSel(0);
}

void CTabloidBarTitledWaveForm::OnSignalChange() {
    const int chosen = m_signalList.GetCurSel();
    // Pairs the first two entries: 0 gives 1 and 1 gives 0. With no selection (-1) this yields 0,
    // and the test on chosen below ends the call.
    const int other = (chosen + 1) % 2;
    const int channels = m_graph.GetChannelCount();
    // Either channel missing from the graph: nothing to emphasise.
    if (chosen < 0 || chosen >= channels || other >= channels) return;
    m_graph.GetChannel(chosen).SetImportance(10);
    m_graph.GetChannel(other).SetImportance(0);
    // The strips are shared out by importance when the graph is laid out.
    DefineControlsRect();
    Invalidate();
    UpdateWindow();
    if (CWnd* p = GetParent()) p->SetFocus();
}

void CTabloidBarTitledWaveForm::OnFlowReport() {
    if (CWnd* p = GetParent()) p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WF_FLOW_REPORT, 0), 0);
}

void CTabloidBarTitledWaveForm::OnLButtonDown(UINT flags, CPoint point) {
    // An exact comparison: a click with Shift, Ctrl or another button held is ignored.
    if (flags != MK_LBUTTON) return;
    const int before = m_graph.GetCursorPosInDtArray();
    CClientDC dc(this);
    // MoveCursor has already changed the local cursor, so the old position is read beforehand; the
    // slave is asked to recentre just when the sample really changed.
    if (m_graph.MoveCursor(dc, point) && m_graph.GetCursorPosInDtArray() != before && m_slave)
        m_slave->SetCenterPos(m_graph.GetCursorPosInDtArray(), true, false);
}

// The target is 64 bits wide so that a large step times a repeat count cannot overflow before it
// is clamped. The test for n == 0 also keeps the clamp bounds in order, since 0 to -1 would be
// invalid.
void CTabloidBarTitledWaveForm::MoveSlaveTo(long long target) {
    const int n = GetTotalValueCount();
    if (!m_slave || n == 0) return;
    target = std::clamp<long long>(target, 0, n - 1);
    if (target != m_graph.GetCursorPosInDtArray()) m_slave->SetCenterPos(static_cast<int>(target), true, false);
}

void CTabloidBarTitledWaveForm::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    const long long n = GetTotalValueCount();
    const long long cursor = m_graph.GetCursorPosInDtArray();
    long long step = 0;
    if (m_slave) {
        // One page less one sample, so that neighbouring pages share a sample: with 1000 samples
        // shown the step is 999, or 499 with Shift. From cursor 5000 the left arrow then aims at
        // 4001.
        step = std::max<long long>(0, static_cast<long long>(m_slave->GetDisplayedPointCountDC()) - 1);
        if (m_shift) step /= 2;
    }
    const long long repeat = std::max<UINT>(1, repeatCount);
    switch (key) {
        case VK_SHIFT:
            m_shift = true;
            break;
        case VK_END:
            // Adding the whole sample count overshoots from wherever the cursor is, and
            // MoveSlaveTo clamps the result to the last sample; Home does the same towards 0.
            MoveSlaveTo(cursor + n);
            break;
        case VK_HOME:
            MoveSlaveTo(cursor - n);
            break;
        case VK_LEFT:
            MoveSlaveTo(cursor - step * repeat);
            break;
        case VK_RIGHT:
            MoveSlaveTo(cursor + step * repeat);
            break;
        default:
            break;
    }
    CBarTitledWaveForm::OnKeyDown(key, repeatCount, flags);
    if (CWnd* p = GetParent()) p->SetFocus();
}

void CTabloidBarTitledWaveForm::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    if (key == VK_SHIFT) m_shift = false;
    CBarTitledWaveForm::OnKeyUp(key, repeatCount, flags);
}

void CTabloidBarTitledWaveForm::SynchronizeWithSlaveWF() {
    if (!m_slave) return;
    const int n = GetTotalValueCount();
    if (n == 0) return;
    // The overview may hold fewer samples than its slave: its marks stay on its own samples.
    const int cursor = std::clamp(m_slave->GetCursorPosInDtArray(), 0, n - 1);
    const int selStart = std::clamp(m_slave->GetStartOfDisplayDC(), 0, n - 1);
    // Limited to what is left after the start: with 1000 samples here, a slave showing 200 from
    // 900 gives a band of 100.
    const int selCount = std::clamp(m_slave->GetDisplayedPointCountDC(), 0, n - selStart);
    // Both comparisons must come before the setters below, which overwrite the old marks. An
    // unchanged state returns early, so repeated calls cost no drawing.
    const bool cursorMoved = cursor != m_graph.GetCursorPosInDtArray();
    const bool selectionMoved =
        selStart != m_graph.GetSelectionStartPosInDtArray() || selCount != m_graph.GetSelectionCountInDtArray();
    if (!cursorMoved && !selectionMoved) return;
    m_graph.SetCursorPosInDtArray(cursor);
    m_graph.SetSelectionInDtArray(selStart, selCount);
    // Drawn at once only over a graph that is on screen; otherwise the next painting shows them.
    if (!GetSafeHwnd() || !IsWindowVisible() || m_drawCount == 0) return;
    // Each mark moved alone repaints the strips once from state; both together take one painting.
    if (cursorMoved && selectionMoved) {
        const CRect graph = GetWorkingRect();
        RedrawWindow(&graph, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    CClientDC dc(this);
    if (selectionMoved) m_graph.DrawSelectionDC(dc, true);
    if (cursorMoved) m_graph.DrawCursorDC(dc, true);
}
