/*
 * Keeps a collection of memorized waveform pages and offers them in a dialog placed near its
 * parent. AddSelection and AddSelectionSupp fill two vectors that are matched by index, so the
 * calls for one page belong together. OnInitDialog lists the records, and each line carries its
 * record's index, through which CurrentRecord and GetCurrentSelection find the record of the
 * highlighted line. Deleting only removes the line and notes its position; the records themselves
 * change when OnOK replays those positions, while OnCancel forgets them.
 */
#include "plover/panes/CDlgWFReportSelection.h"

#include "platform/core/CException.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Monitors.h"
#include "plover/panes/PaneResourceIds.h"

IMPLEMENT_DYNAMIC(CDlgWFReportSelection, CNTRDialog)

using namespace plover::panes;

// ---- Extra records -------------------------------------------------------------------------

CDlgWFReportSelection::stWFSelectionSupp::stWFSelectionSupp(const CArray<CMyOleDateTime>& dates,
                                                            const CWaveFormGraph& graph) {
    Assign(dates, graph);
}

CDlgWFReportSelection::stWFSelectionSupp::stWFSelectionSupp(const stWFSelectionSupp& other) {
    Assign(other.m_dates, other.m_graph);
}

CDlgWFReportSelection::stWFSelectionSupp& CDlgWFReportSelection::stWFSelectionSupp::operator=(
    const stWFSelectionSupp& other) {
    if (this != &other) Assign(other.m_dates, other.m_graph);
    return *this;
}

// Both constructors and operator= come through here, so a new member has to be copied in this one
// place. The record gets its own dates, element by element, and does not depend on the caller's
// array afterwards.
void CDlgWFReportSelection::stWFSelectionSupp::Assign(const CArray<CMyOleDateTime>& dates,
                                                      const CWaveFormGraph& graph) {
    m_dates.SetSize(dates.GetSize());
    for (INT_PTR k = 0; k < dates.GetSize(); ++k) m_dates[k] = dates[k];
    m_graph = graph;
}

// ---- Records -------------------------------------------------------------------------------

CDlgWFReportSelection::CDlgWFReportSelection(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_WF_SELECTION_DISPLAY, &CDlgWFReportSelection::OnDisplay);
    MapCommand(IDC_WF_SELECTION_DELETE, &CDlgWFReportSelection::OnDelete);
    // A double click does the same as the Display button; on the header line OnDisplay finds no
    // record and does nothing.
    MapControl(LBN_DBLCLK, IDC_WF_SELECTION_LIST, &CDlgWFReportSelection::OnDisplay);
}

CDlgWFReportSelection::~CDlgWFReportSelection() = default;

void CDlgWFReportSelection::AddSelection(const CWaveFormGraph& graph, int pageSizeIndex, const CString& pageSizeText,
                                         int excludeState, int offsetIndex, int scaleIndex) {
    const UINT start = graph.GetStartOfDisplayDC();
    // The sum below is formed in 64 bits, so a large start cannot wrap round and pass the check.
    // With 1000 samples, start 900 and count 100 is accepted and ends at sample 999; count 101 is
    // refused, and then no record is added.
    const UINT count = graph.GetDisplayedPointCountDC();
    // The record names the times of its first and last samples: a page without samples has none.
    if (count == 0 || static_cast<unsigned long long>(start) + count > static_cast<UINT>(graph.GetTotalValueCount()))
        return;
    stWFSelection s;
    s.start = start;
    s.count = count;
    s.cursor = static_cast<UINT>(graph.GetCursorPosInDtArray());
    s.startTime = graph.GetTimeAt(static_cast<int>(start));
    // The end is the last sample shown, not the one after it; the check for a count of 0 keeps the
    // subtraction from going below start.
    s.endTime = graph.GetTimeAt(static_cast<int>(start + count - 1));
    s.pageSizeIndex = pageSizeIndex;
    s.excludeState = excludeState;
    s.offsetIndex = offsetIndex;
    s.scaleIndex = scaleIndex;
    s.pageSizeText = pageSizeText;
    m_selections.push_back(s);
}

// Entry i belongs to selection i, so this is to be called only for a page that AddSelection has
// recorded; otherwise the later entries shift against their selections.
void CDlgWFReportSelection::AddSelectionSupp(const CArray<CMyOleDateTime>& dates, const CWaveFormGraph& graph) {
    m_supps.emplace_back(dates, graph);
}

// For an index out of range the outputs keep the caller's values, so they should be set
// beforehand.
void CDlgWFReportSelection::GetSelectionAt(int i, UINT& start, UINT& count, int& offsetIndex, int& scaleIndex) const {
    const stWFSelection* s = GetSelectionRecord(i);
    if (!s) return;
    start = s->start;
    count = s->count;
    offsetIndex = s->offsetIndex;
    scaleIndex = s->scaleIndex;
}

// The pointer leads into the vector and is good only until a record is added or OnOK removes some.
const CDlgWFReportSelection::stWFSelection* CDlgWFReportSelection::GetSelectionRecord(int i) const {
    if (i < 0 || i >= GetSelectionCount()) return nullptr;
    return &m_selections[static_cast<size_t>(i)];
}

// A reference cannot express "none", so a bad index throws here, where GetSelectionRecord returns
// null.
CWaveFormGraph& CDlgWFReportSelection::GetWaveFormGraphAt(int i) {
    if (i < 0 || i >= GetSelectionSuppCount()) AfxThrowInvalidArgException();
    return m_supps[static_cast<size_t>(i)].m_graph;
}

int CDlgWFReportSelection::CurrentRecord() {
    if (!m_list.GetSafeHwnd()) return -1;
    const int line = m_list.GetCurSel();
    // Line 0 is the header.
    if (line <= 0) return -1;
    const auto record = static_cast<long long>(m_list.GetItemData(line));
    return record < GetSelectionCount() ? static_cast<int>(record) : -1;
}

// Without a current record all outputs stay as they were.
void CDlgWFReportSelection::GetCurrentSelection(UINT& start, UINT& count, int& cursor, int& pageSizeIndex,
                                                int& excludeState, int& offsetIndex, int& scaleIndex) {
    const int i = CurrentRecord();
    if (i < 0) return;
    const stWFSelection& s = m_selections[static_cast<size_t>(i)];
    start = s.start;
    count = s.count;
    cursor = static_cast<int>(s.cursor);
    pageSizeIndex = s.pageSizeIndex;
    excludeState = s.excludeState;
    offsetIndex = s.offsetIndex;
    scaleIndex = s.scaleIndex;
}

void CDlgWFReportSelection::GetCurrentSelection(CArray<CMyOleDateTime>& dates) {
    const int i = CurrentRecord();
    // The extra records are checked separately, since there can be fewer of them than selections.
    if (i < 0 || i >= GetSelectionSuppCount()) return;
    const CArray<CMyOleDateTime>& mine = m_supps[static_cast<size_t>(i)].m_dates;
    dates.SetSize(mine.GetSize());
    for (INT_PTR k = 0; k < mine.GetSize(); ++k) dates[k] = mine[k];
}

// ---- The dialog ----------------------------------------------------------------------------

void CDlgWFReportSelection::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WF_SELECTION_LIST, m_list);
}

BOOL CDlgWFReportSelection::OnInitDialog() {
    // The base call comes first because it attaches m_list through DoDataExchange, and the list is
    // used below.
    CNTRDialog::OnInitDialog();
    PlaceNearParent();
    CString report, memorized;
    report.LoadString(IDS_WF_REPORT);
    memorized.LoadString(IDS_WF_MEMORIZED);
    SetWindowText(report + CString(u" / ") + memorized);
    SetDlgItemTextIDS(IDC_WF_SELECTION_DISPLAY, IDS_WF_DISPLAY);
    SetDlgItemTextIDS(IDC_WF_SELECTION_DELETE, IDS_WF_DELETE);
    int tabStop = 90;
    m_list.SetTabStops(1, &tabStop);
    // Each showing starts with all the records listed, so positions noted in an earlier one would
    // no longer fit.
    m_pendingDeletions.RemoveAll();
    if (!m_selections.empty()) {
        CString start, duration;
        start.LoadString(IDS_WF_START);
        duration.LoadString(IDS_WF_DURATION);
        m_list.AddString(start + CString(u"\t") + duration);
        for (size_t i = 0; i < m_selections.size(); ++i) {
            CString line;
            line.Format(u"%s\t%s", m_selections[i].startTime.Format(IDS_WF_DATE_FORMAT), m_selections[i].pageSizeText);
            const int index = m_list.AddString(line);
            m_list.SetItemData(index, static_cast<DWORD_PTR>(i));
        }
        // The header is highlighted at first, so Display and Delete have no effect until a record
        // is chosen.
        m_list.SetCurSel(0);
    }
    return TRUE;
}

// Left = parent right - width + horizontal offset, top = parent top + vertical offset; the
// defaults when never placed or when no monitor holds the point 10 pixels inside that corner.
void CDlgWFReportSelection::PlaceNearParent() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : GetParent();
    if (!parent || !parent->GetSafeHwnd()) return;
    CRect parentRect, mine;
    parent->GetWindowRect(&parentRect);
    platform::ui::PrepareFrame(*this);
    GetWindowRect(&mine);
    // With the parent's right edge at 1000 and top at 50, a width of 300 and offsets of -20 and
    // 40, the corner is (680, 90).
    auto corner = [&](int horz, int vert) {
        return CPoint(parentRect.right - mine.Width() + horz, parentRect.top + vert);
    };
    // Only -1 in both offsets means never placed; a single -1 is an ordinary offset.
    const bool placed = m_horzOffset != -1 || m_vertOffset != -1;
    CPoint at = placed ? corner(m_horzOffset, m_vertOffset) : corner(kDefaultHorzOffset, kDefaultVertOffset);
    if (!MonitorFromPoint(POINT{at.x + 10, at.y + 10}, MONITOR_DEFAULTTONULL))
        at = corner(kDefaultHorzOffset, kDefaultVertOffset);
    platform::ui::MoveFrameTo(*this, POINT{at.x, at.y});
}

// Notes the position relative to the parent for the next PlaceNearParent, as the inverse of its
// calculation: a right edge at 980 against the parent's 1000 gives -20. Without a parent window
// the earlier offsets stay.
void CDlgWFReportSelection::OnDestroy() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : GetParent();
    if (parent && parent->GetSafeHwnd()) {
        CRect parentRect, mine;
        parent->GetWindowRect(&parentRect);
        GetWindowRect(&mine);
        m_horzOffset = mine.right - parentRect.right;
        m_vertOffset = mine.top - parentRect.top;
    }
    CNTRDialog::OnDestroy();
}

void CDlgWFReportSelection::OnDisplay() {
    if (CurrentRecord() < 0) return;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : GetParent();
    // SendMessage returns only after the parent has handled the command, so the highlighted line
    // is still the same while the parent asks for the current selection. The dialog stays open.
    if (parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WF_SHOW_SELECTION, 0), 0);
}

void CDlgWFReportSelection::OnDelete() {
    if (!m_list.GetSafeHwnd()) return;
    const int line = m_list.GetCurSel();
    // Covers both the header and no highlighted line at all (-1).
    if (line <= 0) return;
    // The position among the record lines as they stand now: OK removes in the same order.
    m_pendingDeletions.Add(static_cast<UINT>(line - 1));
    m_list.DeleteString(static_cast<UINT>(line));
    const int count = m_list.GetCount();
    // The highlight stays on the same line number, which now shows the next record, or moves up to
    // the new last line; after the last record is gone that is the header.
    m_list.SetCurSel(line < count ? line : count - 1);
}

void CDlgWFReportSelection::OnOK() {
    // The order matters, as each position counts the lines left by the deletions before it:
    // removing B and then C from A, B, C notes 1 and 1, and erasing index 1 twice leaves A.
    for (INT_PTR k = 0; k < m_pendingDeletions.GetSize(); ++k) {
        const size_t at = m_pendingDeletions[k];
        if (at < m_selections.size()) m_selections.erase(m_selections.begin() + static_cast<std::ptrdiff_t>(at));
        // The same position is erased from both vectors to keep their indexes matched.
        if (!m_supps.empty() && at < m_supps.size()) m_supps.erase(m_supps.begin() + static_cast<std::ptrdiff_t>(at));
    }
    m_pendingDeletions.RemoveAll();
    EndDialog(IDOK);
}

// The records were never touched, so the next showing lists the deleted lines again.
void CDlgWFReportSelection::OnCancel() {
    m_pendingDeletions.RemoveAll();
    EndDialog(IDCANCEL);
}
