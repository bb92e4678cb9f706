/*
 * Shows one page of a recording and lets the user change its size, position, vertical scale and
 * offset. Keys and the mouse wheel select a line in the matching combo box and then run the same
 * handler as a choice by hand. Handlers change m_graph first and then call UpdateDisplay, which
 * repaints and, in its full form, rewrites the title and notifies the parent. AdjustControlsToData
 * has to run once the samples are in, because the page list depends on their number. Memorised
 * pages live in a dialog object made at first use, which serves both showing a page again and the
 * PDF export.
 */
#include "plover/panes/CZoomedBarTitledWaveForm.h"

#include <algorithm>
#include <cmath>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "plover/panes/CDlgWFReportSelection.h"
#include "plover/panes/PaneResourceIds.h"

IMPLEMENT_DYNAMIC(CZoomedBarTitledWaveForm, CBarTitledView)

using namespace plover::panes;

namespace {

// Reads the control's own style bit, not IsWindowVisible, which would also be false while a parent
// is hidden.
void ShowIfHidden(CWnd& control) {
    if (control.GetSafeHwnd() && !(control.GetStyle() & WS_VISIBLE)) control.ShowWindow(SW_SHOW);
}

// The setters reached from the keys go through this test, so a list that is still hidden, or
// disabled for want of samples, does not react to them.
bool IsUsable(const CWnd& control) {
    return control.GetSafeHwnd() && control.IsWindowVisible() && control.IsWindowEnabled();
}

}  // namespace

CZoomedBarTitledWaveForm::CZoomedBarTitledWaveForm(CString title, double titleFontSize, TXT_FONT_STYLE style,
                                                   TXT_ALIGN hAlign, TXT_ALIGN vAlign)
    : CBarTitledWaveForm(std::move(title), titleFontSize, style, hAlign, vAlign) {
    MapCommand(IDC_WF_PRINT_PAGE, &CZoomedBarTitledWaveForm::OnPrintPage);
    MapCommand(IDC_WF_VIEW_SELECTION, &CZoomedBarTitledWaveForm::OnViewSelection);
    MapCommand(IDC_WF_ADD_SELECTION, &CZoomedBarTitledWaveForm::OnAddSelection);
    MapCommand(IDC_WF_EXCLUDE_INVALID, &CZoomedBarTitledWaveForm::OnExcludeClicked);
    // Comes from the selection dialog, whose parent is this pane, while that dialog is still open.
    MapCommand(ID_WF_SHOW_SELECTION, &CZoomedBarTitledWaveForm::OnShowSelection);
    MapControl(CBN_SELCHANGE, IDC_WF_PAGE_SIZE, &CZoomedBarTitledWaveForm::OnComboPageSizeChange);
    MapControl(CBN_SELCHANGE, IDC_WF_SCALE, &CZoomedBarTitledWaveForm::OnComboScaleChange);
    MapControl(CBN_SELCHANGE, IDC_WF_OFFSET, &CZoomedBarTitledWaveForm::OnComboOffsetChange);
}

CZoomedBarTitledWaveForm::~CZoomedBarTitledWaveForm() = default;

// ---- Creation and layout -------------------------------------------------------------------

BOOL CZoomedBarTitledWaveForm::Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    if (!CBarTitledWaveForm::Create(rect, parent, id, context)) return FALSE;
    const CRect none(0, 0, 0, 0);
    m_printButton.Create(LoadText(IDS_WF_PRINT_PAGE), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, none, this,
                         IDC_WF_PRINT_PAGE);
    m_viewButton.Create(LoadText(IDS_WF_VIEW), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER, none, this,
                        IDC_WF_VIEW_SELECTION);
    m_addButton.Create(u"+", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, none, this,
                       IDC_WF_ADD_SELECTION);
    m_excludeCheck.Create(LoadText(IDS_WF_EXCLUDE), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, none, this,
                          IDC_WF_EXCLUDE_INVALID);
    // The one control created visible. The others wait for DrawContent, which picks the scale,
    // offset and exclude controls by control type.
    m_pageSizeCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, none, this,
                           IDC_WF_PAGE_SIZE);
    m_scaleLabel.Create(LoadText(IDS_WF_FLOW), WS_CHILD | SS_RIGHT, none, this, IDC_WF_SCALE_LABEL);
    m_scaleCombo.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_WF_SCALE);
    m_offsetCombo.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_WF_OFFSET);
    for (CWnd* c :
         {static_cast<CWnd*>(&m_printButton), static_cast<CWnd*>(&m_viewButton), static_cast<CWnd*>(&m_excludeCheck),
          static_cast<CWnd*>(&m_pageSizeCombo), static_cast<CWnd*>(&m_scaleLabel), static_cast<CWnd*>(&m_scaleCombo),
          static_cast<CWnd*>(&m_offsetCombo)})
        c->SetFont(&m_smallFont, FALSE);
    m_addButton.SetFont(&m_largeFont, FALSE);

    // Replays labels and choices given before the window existed. For the offsets it takes the
    // shown list, which AdjustOffsetsToScale may already have narrowed, so that combo lines and
    // m_shownOffsets keep the same indexes.
    for (const CString& label : m_scaleLabels) m_scaleCombo.AddString(label);
    if (m_initialScale >= 0) m_scaleCombo.SetCurSel(m_initialScale);
    for (const CString& label : m_shownOffsetLabels) m_offsetCombo.AddString(label);
    if (m_initialOffset >= 0) m_offsetCombo.SetCurSel(m_initialOffset);

    m_tip = std::make_unique<CToolTipCtrl>();
    if (m_tip->Create(this, TTS_ALWAYSTIP)) {
        // What the add button's tip should say is not settled; it says what the exclude box does.
        m_tip->AddTool(&m_addButton, IDS_WF_EXCLUDE);
        TOOLINFO track = TrackTool();
        // With a callback text the tip asks for its words through OnNotify, which hands out the
        // value under the pointer.
        track.lpszText = LPSTR_TEXTCALLBACK;
        m_tip->AddTool(track);
        m_tip->SetDelayTime(TTDT_AUTOPOP, 32767);
        m_tip->SetDelayTime(TTDT_INITIAL, 200);
        m_tip->SetDelayTime(TTDT_RESHOW, 200);
        m_tip->Activate(TRUE);
        HideTip();
    }
    DefineControlsRect();
    FocusToParent();
    return TRUE;
}

// Describes the pane itself as the tracked tool. The window and id pair is the tool's identity, so
// registration, showing, moving and hiding must all use the same values, and OnNotify compares
// against the same id. TTF_ABSOLUTE makes the tip appear exactly where TrackPosition puts it.
TOOLINFO CZoomedBarTitledWaveForm::TrackTool() const {
    TOOLINFO ti;
    ti.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    return ti;
}

// The exclude box shares its space with the scale and offset controls: with a right edge of 1000
// it covers 470 to 680, the scale list 616 to 670 and the offset list 540 to 606. This works
// because a control type calls for one group or the other.
void CZoomedBarTitledWaveForm::DefineControlsRect() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int t = client.top, r = client.right;
    ResizeControl(m_printButton, r - 100, t + 2, r - 10, t + 26, true);
    ResizeControl(m_addButton, r - 140, t + 2, r - 110, t + 26, true);
    ResizeControl(m_viewButton, r - 230, t + 2, r - 140, t + 26, true);
    ResizeControl(m_pageSizeCombo, r - 320, t + 2, r - 240, t + 26, true);
    ResizeControl(m_excludeCheck, r - 530, t + 2, r - 320, t + 26, true);
    ResizeControl(m_scaleCombo, r - 384, t + 2, r - 330, t + 26, true);
    ResizeControl(m_offsetCombo, r - 460, t + 2, r - 394, t + 26, true);
    ResizeControl(m_scaleLabel, r - 590, t + 6, r - 470, t + 26, true);
    CClientDC dc(this);
    m_graph.SetDisplayRectDC(dc, GetWorkingRect(), 0);
}

CRect CZoomedBarTitledWaveForm::GetWorkingRect() {
    CRect r = CBarTitledWaveForm::GetWorkingRect();
    // The width can only narrow the strip: with left 10, right 1000 and a width of 800 the right
    // edge becomes 810. A width of 0 or less, or one too large, leaves the base rectangle.
    if (m_graphWidth > 0 && r.left + m_graphWidth < r.right) r.right = r.left + m_graphWidth;
    return r;
}

void CZoomedBarTitledWaveForm::DrawContent(CDC& dc, CRect rect) {
    CBarTitledWaveForm::DrawContent(dc, rect);
    ShowIfHidden(m_viewButton);
    ShowIfHidden(m_addButton);
    ShowIfHidden(m_printButton);
    // Without the hidden flag the next painting would bring back the controls that HideComboBox
    // has just hidden.
    if (m_ctrlType == WF_CTRL_SCALE_OFFSET && !m_extraControlsHidden) {
        ShowIfHidden(m_scaleLabel);
        ShowIfHidden(m_scaleCombo);
        ShowIfHidden(m_offsetCombo);
    }
    if (m_ctrlType == WF_CTRL_EXCLUDE_INVALID) ShowIfHidden(m_excludeCheck);
}

HBRUSH CZoomedBarTitledWaveForm::OnCtlColor(CDC* dc, CWnd* child, UINT kind) {
    if (child && child->GetSafeHwnd() &&
        (child->GetSafeHwnd() == m_excludeCheck.GetSafeHwnd() || child->GetSafeHwnd() == m_scaleLabel.GetSafeHwnd())) {
        // Transparent text and an empty brush let the pane's own background show behind the check
        // box and the label. The brush is a stock object and must not be deleted.
        dc->SetBkMode(TRANSPARENT);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CBarTitledWaveForm::OnCtlColor(dc, child, kind);
}

// ---- Set-up --------------------------------------------------------------------------------

void CZoomedBarTitledWaveForm::SetWaveFormControlType(WaveFormCtrlTypes type) {
    m_ctrlType = type;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CZoomedBarTitledWaveForm::SetGraphWidth(int pixels) {
    m_graphWidth = pixels;
    if (GetSafeHwnd()) {
        // The working rectangle depends on the width, so the graph needs a new layout before it is
        // repainted.
        DefineControlsRect();
        Invalidate();
    }
}

void CZoomedBarTitledWaveForm::SetPageSize(int points) {
    // Only noted here; AdjustControlsToData looks for it when it next fills the list. A value of 0
    // asks for the "All" entry, whose item data is 0, and a negative value asks for nothing.
    m_requestedPageSize = points;
}

// A page without samples would give the display no span: refused.
void CZoomedBarTitledWaveForm::AddZoomPageSize(CString label, int points, bool isDefault) {
    if (points < 1) return;
    // Sizes must be added from short to long, because AdjustControlsToData stops at the first one
    // that exceeds the sample count.
    m_pageSizes.push_back({std::move(label), points});
    if (isDefault) m_defaultPageSize = static_cast<int>(m_pageSizes.size()) - 1;
}

// Factors, labels and combo lines share one index, so an entry has to be added to all of them
// together. Before the combo exists the choice is kept in m_initialScale, and Create applies it.
void CZoomedBarTitledWaveForm::AddScaleFactor(CString label, double factor, bool select) {
    m_scaleFactors.push_back(factor);
    m_scaleLabels.push_back(label);
    const int index = static_cast<int>(m_scaleFactors.size()) - 1;
    if (select) m_initialScale = index;
    if (!m_scaleCombo.GetSafeHwnd()) return;
    m_scaleCombo.AddString(label);
    if (select) m_scaleCombo.SetCurSel(index);
}

void CZoomedBarTitledWaveForm::AddOffsetValue(CString label, int offset, bool select) {
    // The full list is never narrowed: AdjustOffsetsToScale filters it anew each time, so an
    // offset dropped for one range can return for another. The two shown lists follow the combo
    // lines.
    m_allOffsets.push_back({label, offset});
    m_shownOffsets.push_back(offset);
    m_shownOffsetLabels.push_back(label);
    const int index = static_cast<int>(m_shownOffsets.size()) - 1;
    if (select) m_initialOffset = index;
    if (!m_offsetCombo.GetSafeHwnd()) return;
    m_offsetCombo.AddString(label);
    if (select) m_offsetCombo.SetCurSel(index);
}

// Freezes the channel's axis as it is now. ApplyScaleOffsetToGraph starts from these values and
// not from the current axis, so successive factors do not multiply up. Call it once the axis is
// set and before any scaling: an axis from -50 to 150 gives range 200 and centre 50.
void CZoomedBarTitledWaveForm::SetScaleOffsetSensibleChannel(int channel) {
    if (channel < 0 || channel >= m_graph.GetChannelCount()) return;
    m_refChannel = channel;
    const CWaveFormChannel& c = m_graph.GetChannel(channel);
    m_refRange = c.GetYAxisMax() - c.GetYAxisMin();
    m_refStep = c.GetYAxisStep();
    m_refCenter = c.GetYAxisMin() + m_refRange / 2;
}

void CZoomedBarTitledWaveForm::HideComboBox() {
    m_extraControlsHidden = true;
    for (CWnd* c :
         {static_cast<CWnd*>(&m_scaleLabel), static_cast<CWnd*>(&m_scaleCombo), static_cast<CWnd*>(&m_offsetCombo)})
        if (c->GetSafeHwnd()) c->ShowWindow(SW_HIDE);
}

void CZoomedBarTitledWaveForm::SetTitle(CString& text, int dateFormatId) {
    // The bare title is kept because UpdateDisplay rebuilds the shown one from it each time;
    // appending to the displayed text would pile up time spans.
    m_paneTitle = text;
    m_dateFormat = dateFormatId < 1 ? static_cast<int>(IDS_WF_DATE_FORMAT) : dateFormatId;
    CBarTitledView::SetTitle(text);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- Page sizes ----------------------------------------------------------------------------

void CZoomedBarTitledWaveForm::AdjustControlsToData() {
    if (!m_pageSizeCombo.GetSafeHwnd()) return;
    const int n = GetTotalValueCount();
    // Rebuilt in full, since the sizes that fit depend on the sample count: with sizes 500, 1000
    // and 5000 and 1200 samples the list holds 500, 1000 and "All".
    m_pageSizeCombo.ResetContent();
    int added = 0;
    for (const stPageSize& p : m_pageSizes) {
        if (p.points > n) break;
        const int i = m_pageSizeCombo.AddString(p.label);
        m_pageSizeCombo.SetItemData(i, static_cast<DWORD_PTR>(p.points));
        ++added;
    }
    const int all = m_pageSizeCombo.AddString(LoadText(IDS_WF_ALL));
    m_pageSizeCombo.SetItemData(all, 0);

    // Marks that no page has been applied to this data yet, so the next OnComboPageSizeChange
    // repaints even if the size is the same. SetCurSel sends no CBN_SELCHANGE: the graph keeps its
    // old page until that handler runs, for instance through SetCurPageSizeId.
    m_lastPageChoice = -1;
    bool chosen = false;
    if (m_requestedPageSize >= 0)
        for (int i = 0; i <= all; ++i)
            if (static_cast<long long>(m_pageSizeCombo.GetItemData(i)) == m_requestedPageSize) {
                m_pageSizeCombo.SetCurSel(i);
                // A request is used up only when it matches; otherwise it waits for the next set
                // of samples.
                m_requestedPageSize = -1;
                chosen = true;
                break;
            }
    // The list holds the leading part of m_pageSizes, so the default index is valid for it only
    // while below the number added. A default page that does not fit falls back to "All".
    if (!chosen)
        m_pageSizeCombo.SetCurSel(m_defaultPageSize >= 0 && m_defaultPageSize < added ? m_defaultPageSize : all);

    const BOOL enable = n > 1 ? TRUE : FALSE;
    for (CWnd* c :
         {static_cast<CWnd*>(&m_printButton), static_cast<CWnd*>(&m_viewButton), static_cast<CWnd*>(&m_addButton),
          static_cast<CWnd*>(&m_scaleCombo), static_cast<CWnd*>(&m_offsetCombo)})
        if (c->GetSafeHwnd()) c->EnableWindow(enable);
}

void CZoomedBarTitledWaveForm::OnComboPageSizeChange() {
    if (!m_pageSizeCombo.GetSafeHwnd()) return;
    const int choice = m_pageSizeCombo.GetCurSel();
    if (choice < 0) return;
    const int n = GetTotalValueCount();
    // "All" is the last entry.
    const bool all = choice == m_pageSizeCombo.GetCount() - 1;
    const UINT points = all ? static_cast<UINT>(n) : static_cast<UINT>(m_pageSizeCombo.GetItemData(choice));
    const UINT before = m_graph.GetDisplayedPointCountDC();
    // The start may move back so that a page near the end keeps its size.
    m_graph.SetDiplayedPointCountDC(points, false);
    // The start depends on half the page size, so a new size needs centring again. The redraw is
    // forced when the size differs because SetCenterPos sees only cursor and start: at cursor 0,
    // going from 500 to 1000 samples changes neither of them.
    SetCenterPos(m_graph.GetCursorPosInDtArray(), true, m_lastPageChoice == -1 || points != before);
    FocusToParent();
    m_lastPageChoice = choice;
}

// Clamping lets the key and wheel handlers pass the current index plus or minus one without
// checking the ends. Unlike the scale and offset setters it runs the handler even for an unchanged
// index, which is how a freshly filled list gets applied.
void CZoomedBarTitledWaveForm::SetCurPageSizeId(int index) {
    if (!IsUsable(m_pageSizeCombo)) return;
    const int count = m_pageSizeCombo.GetCount();
    if (count == 0) return;
    m_pageSizeCombo.SetCurSel(std::clamp(index, 0, count - 1));
    OnComboPageSizeChange();
}

// ---- Centring and display ------------------------------------------------------------------

void CZoomedBarTitledWaveForm::SetCenterPos(int position, bool redraw, bool force) {
    const int n = GetTotalValueCount();
    bool changed = false;
    if (n > 0) {
        // A position outside the samples would leave the cursor where no time stamp is.
        const int p = std::clamp(position, 0, n - 1);
        // Capped at the sample count so that n - count below cannot turn negative.
        const int count = static_cast<int>(std::min<UINT>(m_graph.GetDisplayedPointCountDC(), static_cast<UINT>(n)));
        // With 1000 samples and 200 shown, position 500 starts at 400, position 50 would start at
        // -50 and is moved to 0, and position 950 would start at 850 and is moved back to 800.
        // Near the ends the page stays full and the cursor leaves the middle.
        int start = p - count / 2;
        if (start < 0)
            start = 0;
        else if (start + count > n)
            start = n - count;
        if (m_graph.GetCursorPosInDtArray() != p) {
            m_graph.SetCursorPosInDtArray(p);
            changed = true;
        }
        if (static_cast<int>(m_graph.GetStartOfDisplayDC()) != start) {
            m_graph.SetStartOfDisplayDC(static_cast<UINT>(start));
            changed = true;
        }
    }
    // An empty graph is repainted too, so that whatever was shown before disappears.
    if (redraw && (n == 0 || force || changed)) UpdateDisplay(false);
}

bool CZoomedBarTitledWaveForm::SetCenterPos(const CMyOleDateTime& date) {
    CMilliSecDateTime stamp;
    stamp.Dt() = date;
    const int position = m_graph.GetPosInDtArray(stamp);
    if (position <= 0) return false;
    // Not forced, so a return value of true means that the date was found, not that anything was
    // repainted.
    SetCenterPos(position, true, false);
    return true;
}

bool CZoomedBarTitledWaveForm::IsDateEnabled(int position) {
    // While the mask is off this holds for any position, even one outside the samples; the range
    // is checked just before the graph is asked.
    if (!m_graph.IsDisableMaskON()) return true;
    if (position < 0 || position >= GetTotalValueCount()) return false;
    return m_graph.IsDateEnabled(position);
}

// The short form repaints the strip and nothing else: no title, no notice to the parent. The full
// form is for changes of the displayed span or cursor.
void CZoomedBarTitledWaveForm::UpdateDisplay(bool redrawOnly) {
    if (!GetSafeHwnd()) return;
    if (redrawOnly) {
        const CRect graph = GetWorkingRect();
        RedrawWindow(&graph, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    CString title = m_paneTitle;
    const UINT start = m_graph.GetStartOfDisplayDC();
    const UINT count = m_graph.GetDisplayedPointCountDC();
    // The sum is taken in 64 bits so that it cannot wrap around. A span reaching past the samples
    // leaves the title without times, as its ends have no time stamp. Start 400 with count 200
    // reads the times at 400 and 599.
    if (count > 0 && static_cast<unsigned long long>(start) + count <= static_cast<UINT>(GetTotalValueCount())) {
        const UINT format = static_cast<UINT>(m_dateFormat);
        title += CString(u" : ") + m_graph.GetTimeAt(static_cast<int>(start)).Format(format) + CString(u" / ") +
                 m_graph.GetTimeAt(static_cast<int>(start + count - 1)).Format(format);
    }
    CBarTitledView::SetTitle(title);
    Invalidate();
    UpdateWindow();
    // Sent after the graph and title are final, because the parent handles each message before
    // SendMessage returns and may read the new state at once.
    SendToParent(ID_WF_DISPLAY_MOVED);
    SendToParent(ID_WF_DISPLAY_DATA_CHANGED);
}

// ---- Scale and offset ----------------------------------------------------------------------

void CZoomedBarTitledWaveForm::ApplyScaleOffsetToGraph(int offsetIndex, int scaleIndex) {
    // Nothing to scale before a reference channel is set, nor a reference axis without a span.
    if (m_refChannel < 0 || m_refChannel >= m_graph.GetChannelCount() || !(m_refRange > 0)) return;
    // An index of -1 stands for the line now selected in the combo. If nothing is selected there
    // either, the defaults of factor 1 and offset 0 apply.
    if (offsetIndex == -1 && m_offsetCombo.GetSafeHwnd()) offsetIndex = m_offsetCombo.GetCurSel();
    if (scaleIndex == -1 && m_scaleCombo.GetSafeHwnd()) scaleIndex = m_scaleCombo.GetCurSel();
    double factor = 1.0;
    if (scaleIndex >= 0 && scaleIndex < static_cast<int>(m_scaleFactors.size()))
        factor = m_scaleFactors[static_cast<size_t>(scaleIndex)];
    // A factor of 0 (or below) would divide by zero or turn the axis over: taken as 1.
    if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0;
    double offset = 0.0;
    if (offsetIndex >= 0 && offsetIndex < static_cast<int>(m_shownOffsets.size()))
        offset = m_shownOffsets[static_cast<size_t>(offsetIndex)];
    // With a reference axis from -50 to 150, factor 2 and offset 30, half is 50 and the axis
    // becomes 30 to 130, with half the reference step. Only the reference channel is changed.
    const double half = m_refRange / factor / 2;
    CWaveFormChannel& c = m_graph.GetChannel(m_refChannel);
    c.SetYAxisMin(m_refCenter - half + offset);
    c.SetYAxisMax(m_refCenter + half + offset);
    c.SetYAxisStep(m_refStep / factor);
}

void CZoomedBarTitledWaveForm::OnComboScaleChange() {
    ApplyScaleOffsetToGraph(-1, -1);
    // The time span stays the same, so the short repaint is enough.
    UpdateDisplay(true);
    FocusToParent();
}

void CZoomedBarTitledWaveForm::OnComboOffsetChange() {
    ApplyScaleOffsetToGraph(-1, -1);
    UpdateDisplay(true);
    FocusToParent();
}

void CZoomedBarTitledWaveForm::SetCurScaleFactorId(int index) {
    if (!IsUsable(m_scaleCombo)) return;
    const int count = m_scaleCombo.GetCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    // Comparing after the clamp means that a key held down at either end of the list causes no
    // repaint.
    if (index == m_scaleCombo.GetCurSel()) return;
    m_scaleCombo.SetCurSel(index);
    OnComboScaleChange();
}

void CZoomedBarTitledWaveForm::SetCurOffsetValueId(int index) {
    if (!IsUsable(m_offsetCombo)) return;
    const int count = m_offsetCombo.GetCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    if (index == m_offsetCombo.GetCurSel()) return;
    m_offsetCombo.SetCurSel(index);
    OnComboOffsetChange();
}

// Rebuilds the offset list for a range low to high seen at the offset now chosen. Each known
// offset is kept if the range, shifted from the chosen offset to that one, stays inside the
// reference axis. With reference -50 to 150, range 0 to 100 and chosen offset 0, offsets -50 and
// 50 stay, while 100 would reach 200 and is dropped.
void CZoomedBarTitledWaveForm::AdjustOffsetsToScale(double low, double high) {
    if (m_refChannel < 0 || m_refChannel >= m_graph.GetChannelCount()) return;
    const CWaveFormChannel& ref = m_graph.GetChannel(m_refChannel);
    // Only the heights are compared: a range as high as the axis now shown leaves the list as it
    // is.
    if (ref.GetYAxisMax() - ref.GetYAxisMin() == high - low) return;
    // With no offset chosen, the reference is offset 0.
    const int chosen = m_offsetCombo.GetSafeHwnd() ? m_offsetCombo.GetCurSel() : -1;
    const int c = chosen >= 0 && chosen < static_cast<int>(m_shownOffsets.size())
                      ? m_shownOffsets[static_cast<size_t>(chosen)]
                      : 0;
    const double bottom = m_refCenter - m_refRange / 2;
    const double top = m_refCenter + m_refRange / 2;
    m_shownOffsets.clear();
    m_shownOffsetLabels.clear();
    if (m_offsetCombo.GetSafeHwnd()) m_offsetCombo.ResetContent();
    int keptC = -1;
    for (const stOffsetValue& o : m_allOffsets) {
        if (o.offset + low - c < bottom || o.offset + high - c > top) continue;
        if (o.offset == c && keptC < 0) keptC = static_cast<int>(m_shownOffsets.size());
        m_shownOffsets.push_back(o.offset);
        m_shownOffsetLabels.push_back(o.label);
        if (m_offsetCombo.GetSafeHwnd()) m_offsetCombo.AddString(o.label);
    }
    // A chosen offset of 0 stays selected if it is still listed; any other choice goes to the
    // first line, and an empty list has none. Selecting here does not touch the axis, which
    // changes at the next ApplyScaleOffsetToGraph.
    const int choice = m_shownOffsets.empty() ? -1 : (c == 0 && keptC >= 0 ? keptC : 0);
    m_initialOffset = choice;
    if (m_offsetCombo.GetSafeHwnd()) m_offsetCombo.SetCurSel(choice);
}

void CZoomedBarTitledWaveForm::OnExcludeClicked() {
    m_graph.SetDisableMask(m_excludeCheck.GetCheck() == BST_CHECKED);
    UpdateDisplay(true);
    // The short repaint sends no notice, so the parent is told here that the displayed data
    // differ.
    SendToParent(ID_WF_DISPLAY_DATA_CHANGED);
}

// ---- Keys and mouse ------------------------------------------------------------------------

void CZoomedBarTitledWaveForm::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    if (GetSafeHwnd() && IsWindowVisible()) {
        const int offset = m_offsetCombo.GetSafeHwnd() ? m_offsetCombo.GetCurSel() : 0;
        const int scale = m_scaleCombo.GetSafeHwnd() ? m_scaleCombo.GetCurSel() : 0;
        const int page = m_pageSizeCombo.GetSafeHwnd() ? m_pageSizeCombo.GetCurSel() : 0;
        switch (key) {
            case VK_UP:
                SetCurOffsetValueId(offset - 1);
                break;
            case VK_DOWN:
                SetCurOffsetValueId(offset + 1);
                break;
            case VK_MULTIPLY:
                SetCurScaleFactorId(scale + 1);
                break;
            case VK_DIVIDE:
                SetCurScaleFactorId(scale - 1);
                break;
            case VK_ADD:
                // Pages are listed from short to long, so plus moves to a shorter page and zooms
                // in, and minus zooms out. The setters clamp the index at both ends.
                SetCurPageSizeId(page - 1);
                break;
            case VK_SUBTRACT:
                SetCurPageSizeId(page + 1);
                break;
            default:
                break;
        }
    }
    CBarTitledWaveForm::OnKeyDown(key, repeatCount, flags);
    FocusToParent();
}

BOOL CZoomedBarTitledWaveForm::OnMouseWheel(UINT, short delta, CPoint) {
    if (GetSafeHwnd() && IsWindowVisible() && m_pageSizeCombo.GetSafeHwnd()) {
        const int page = m_pageSizeCombo.GetCurSel();
        // One step per message whatever the size of delta; turning the wheel forward zooms in like
        // the plus key.
        if (delta > 0)
            SetCurPageSizeId(page - 1);
        else if (delta < 0)
            SetCurPageSizeId(page + 1);
    }
    FocusToParent();
    return FALSE;
}

void CZoomedBarTitledWaveForm::OnLButtonDown(UINT flags, CPoint point) {
    if (flags == MK_LBUTTON) {
        m_cursorDrag = true;
        // With the capture, moves and the button release still arrive when the pointer leaves the
        // pane, so the drag is ended properly.
        SetCapture();
        CClientDC dc(this);
        m_graph.MoveCursor(dc, point);
        ProbeAt(point, true);
    }
    SendToParent(ID_WF_DISPLAY_MOVED);
}

void CZoomedBarTitledWaveForm::OnRButtonDown(UINT flags, CPoint point) {
    if (flags != MK_RBUTTON) return;
    // The right button shows values like the left one but leaves the cursor where it is.
    m_valueProbe = true;
    SetCapture();
    ProbeAt(point, true);
}

void CZoomedBarTitledWaveForm::OnLButtonUp(UINT, CPoint) {
    if (!m_cursorDrag) return;
    m_cursorDrag = false;
    // Both kinds of drag use the same capture, so it is given up only if the value probe is not
    // running as well.
    if (!m_valueProbe) ReleaseCapture();
    HideTip();
}

void CZoomedBarTitledWaveForm::OnRButtonUp(UINT, CPoint) {
    if (!m_valueProbe) return;
    m_valueProbe = false;
    if (!m_cursorDrag) ReleaseCapture();
    HideTip();
}

void CZoomedBarTitledWaveForm::OnMouseMove(UINT, CPoint point) {
    if (m_cursorDrag) {
        CClientDC dc(this);
        m_graph.MoveCursor(dc, point);
    }
    if (m_cursorDrag || m_valueProbe) ProbeAt(point, false);
    // Sent for every mouse move, with or without a drag, so the parent's handler for it has to be
    // cheap.
    SendToParent(ID_WF_DISPLAY_MOVED);
}

void CZoomedBarTitledWaveForm::ProbeAt(CPoint point, bool press) {
    const CString text = m_graph.GetValueTagAt(point);
    if (text == CString(CWaveFormChannel::kNoData)) {
        HideTip();
        return;
    }
    // Longer text is cut to leave room for the terminating zero.
    const int n = std::min(text.GetLength(), static_cast<int>(m_tipText.size()) - 1);
    std::copy_n(text.GetString(), n, m_tipText.begin());
    m_tipText[static_cast<size_t>(n)] = 0;
    if (press && GetFocus() != this) SetFocus();
    if (!m_tip || !m_tip->GetSafeHwnd()) return;
    // Tracking is switched on at every showing, so that the tip asks for the new text each time.
    const TOOLINFO tool = TrackTool();
    m_tip->TrackActivate(TRUE, &tool);
    // Measured after the tip was switched on, since its size follows the new text.
    CRect tip;
    m_tip->GetWindowRect(&tip);
    CPoint corner = point;
    ClientToScreen(&corner);
    const int inset = press ? 0 : 1;
    // Puts the tip's lower right corner at the pointer, one pixel further off while moving. With
    // the pointer at screen position 500, 300 and a tip of 80 by 20, a press places it at 420, 280
    // and a move at 419, 279.
    m_tip->TrackPosition(corner.x - tip.Width() - inset, corner.y - tip.Height() - inset);
}

void CZoomedBarTitledWaveForm::HideTip() {
    if (!m_tip || !m_tip->GetSafeHwnd()) return;
    const TOOLINFO tool = TrackTool();
    m_tip->TrackActivate(FALSE, &tool);
}

BOOL CZoomedBarTitledWaveForm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TTN_NEEDTEXTW && m_tip && header->hwndFrom == m_tip->GetSafeHwnd() &&
        header->idFrom == reinterpret_cast<UINT_PTR>(m_hWnd)) {
        // The tip receives a pointer, not a copy, so the text sits in a member buffer that
        // outlives this call. Requests for the add button's tip carry another id and go to the
        // base.
        reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = m_tipText.data();
        if (result) *result = 0;
        return TRUE;
    }
    return CBarTitledWaveForm::OnNotify(wParam, lParam, result);
}

BOOL CZoomedBarTitledWaveForm::PreTranslateMessage(MSG* msg) {
    // Relayed before the base handles the message, as the tip learns from these mouse messages
    // that the pointer rests on the add button.
    if (m_tip && m_tip->GetSafeHwnd()) m_tip->RelayEvent(msg);
    return CBarTitledWaveForm::PreTranslateMessage(msg);
}

void CZoomedBarTitledWaveForm::OnDestroy() {
    // The tip is a window of its own, not a child, so it is destroyed here while the pane still
    // has its handle.
    if (m_tip && m_tip->GetSafeHwnd()) m_tip->DestroyWindow();
    CBarTitledWaveForm::OnDestroy();
}

// ---- Commands ------------------------------------------------------------------------------

void CZoomedBarTitledWaveForm::SendToParent(UINT id) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

void CZoomedBarTitledWaveForm::FocusToParent() {
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CZoomedBarTitledWaveForm::OnPrintPage() {
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_ACTION_EDITION_WAVEFORM, 0, 0);
}

// Made at first use. Code that merely asks about selections tests the pointer instead and takes a
// missing dialog as an empty list, so asking does not create one.
CDlgWFReportSelection& CZoomedBarTitledWaveForm::SelectionList() {
    if (!m_selectionList) m_selectionList = std::make_unique<CDlgWFReportSelection>(this);
    return *m_selectionList;
}

void CZoomedBarTitledWaveForm::OnAddSelection() {
    const int page = m_pageSizeCombo.GetSafeHwnd() ? m_pageSizeCombo.GetCurSel() : -1;
    CString pageText;
    if (page >= 0) m_pageSizeCombo.GetLBText(page, pageText);
    // Stores list indexes, with -1 for a missing control or no selection, so that OnShowSelection
    // can set the controls back. The record exists before the parent is notified below.
    SelectionList().AddSelection(m_graph, page, pageText, m_excludeCheck.GetSafeHwnd() ? m_excludeCheck.GetCheck() : 0,
                                 m_offsetCombo.GetSafeHwnd() ? m_offsetCombo.GetCurSel() : -1,
                                 m_scaleCombo.GetSafeHwnd() ? m_scaleCombo.GetCurSel() : -1);
    SendToParent(ID_WF_SELECTION_ADDED);
    FocusToParent();
}

void CZoomedBarTitledWaveForm::OnViewSelection() {
    // Runs until the dialog closes. Meanwhile its display command reaches OnShowSelection, which
    // therefore works while this call is still in progress.
    SelectionList().DoModal();
}

void CZoomedBarTitledWaveForm::OnShowSelection() {
    // The parent is told first, with the dialog still open, so it can fetch the record's dates
    // through GetDisplayReportSelection before the page is put on screen.
    SendToParent(ID_WF_SHOW_SELECTION);
    if (!m_selectionList) return;
    UINT start = 0, count = 0;
    int cursor = 0, page = -1, exclude = 0, offset = -1, scale = -1;
    m_selectionList->GetCurrentSelection(start, count, cursor, page, exclude, offset, scale);
    // Records always hold samples: a count of 0 means no record line was chosen.
    if (count == 0) return;
    // The lists may have been rebuilt since the page was memorised, so each index is checked
    // against the present one. SetCurSel raises no change message; the graph is set directly
    // below.
    if (page >= 0 && page < m_pageSizeCombo.GetCount()) m_pageSizeCombo.SetCurSel(page);
    if (m_ctrlType == WF_CTRL_SCALE_OFFSET) {
        if (offset >= 0 && offset < m_offsetCombo.GetCount()) m_offsetCombo.SetCurSel(offset);
        if (scale >= 0 && scale < m_scaleCombo.GetCount()) m_scaleCombo.SetCurSel(scale);
        ApplyScaleOffsetToGraph(offset, scale);
    } else if (m_ctrlType == WF_CTRL_EXCLUDE_INVALID) {
        m_excludeCheck.SetCheck(exclude);
        m_graph.SetDisableMask(exclude == BST_CHECKED);
    }
    const int n = GetTotalValueCount();
    if (n == 0) return;
    m_graph.SetStartOfDisplayDC(start);
    m_graph.SetDiplayedPointCountDC(count, true);
    // The cursor comes from the time of memorising and is clamped in case the graph now holds
    // fewer samples.
    m_graph.SetCursorPosInDtArray(std::clamp(cursor, 0, n - 1));
    UpdateDisplay(false);
}

// ---- Report selections ---------------------------------------------------------------------

bool CZoomedBarTitledWaveForm::HasReportSelection() const {
    return m_selectionList && m_selectionList->HasReportSelection();
}

void CZoomedBarTitledWaveForm::GetDisplayReportSelection(CArray<CMyOleDateTime>& dates) {
    if (m_selectionList) m_selectionList->GetCurrentSelection(dates);
}

// Copies the graph as it stands at this call, so call it while the page to be printed is set up;
// later changes to the pane do not reach the copy.
void CZoomedBarTitledWaveForm::AddPDFSelectionSupp(const CArray<CMyOleDateTime>& dates) {
    SelectionList().AddSelectionSupp(dates, m_graph);
}

// Prefers the extra records, each drawn from its own graph copy; the plain records are used only
// when there are none, and are drawn through the live graph. If no selection dialog was ever made,
// y stays as it was.
void CZoomedBarTitledWaveForm::ExportPDFWithMemoSelection(CPDFDocument& doc, double& y) {
    if (!m_selectionList) return;
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    int drawn = 0;
    const int supps = m_selectionList->GetSelectionSuppCount();
    if (supps > 0) {
        for (int i = 0; i < supps; ++i) {
            // A page is added before each drawing but the first, which goes on the document's
            // current page. The plain records below count in the same way, so a skipped one leaves
            // no blank page.
            if (drawn++ > 0) doc.AddPages(size, 1);
            m_selectionList->GetWaveFormGraphAt(i).DrawWaveFormPartPDF(doc);
        }
    } else {
        const int n = GetTotalValueCount();
        for (int i = 0; i < m_selectionList->GetSelectionCount(); ++i) {
            UINT start = 0, count = 0;
            int offset = -1, scale = -1;
            m_selectionList->GetSelectionAt(i, start, count, offset, scale);
            // A page outside the samples the graph holds now has nothing to draw.
            if (count == 0 || start >= static_cast<UINT>(n)) continue;
            if (drawn++ > 0) doc.AddPages(size, 1);
            // The record holds indexes, not axis limits, so its scale and offset are put on the
            // live graph before drawing.
            ApplyScaleOffsetToGraph(offset, scale);
            m_graph.SetPDFMaxPageSize(count);
            m_graph.DrawWaveFormPartPDF(doc, start, count);
        }
        // Brings the live axis back to what the combo boxes show, since the loop left it at the
        // last record's scale.
        ApplyScaleOffsetToGraph(-1, -1);
    }
    // Reports the position at the bottom margin, so the caller sees the last page as full.
    y = size.GetHeight() - size.GetBMargin();
}
