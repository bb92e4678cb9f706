/*
 * Shows a patient's sessions as a compliance graph and a night calendar whose selections mirror
 * each other, and recomputes the statistics report from the nights selected in the calendar.
 * ShowAnalysisData takes the data in and fills graphs, selection and report in that order; the
 * view keeps a plain pointer to the data and does not own it. A card is read in a worker that
 * builds a separate data object and hands it out only when the whole read succeeded.
 */
#include "modules/shrike/analysis/CTernStdAnalysis.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "modules/kit/analysis/CardRead.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/fixed/analysis/FixedGraphs.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "modules/shrike/screens/CErrorStackDlg.h"
#include "modules/shrike/screens/CTernStdSessionDlg.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/card/CDeviceSCardHeader.h"

namespace shrike {

IMPLEMENT_DYNCREATE_NAMED(CTernStdAnalysis, "CTernStdAnalysis", CScrollView)

namespace {

constexpr UINT kTextAnalysisPeriod = 2476;
constexpr UINT kTextPressureAxis = 2331;
constexpr UINT kTextDays = 2428;
constexpr UINT kTextNoSettings = 2134;

// Both graphs take their colours from this one call, so a pressure looks the same in the
// compliance graph and in the calendar.
void LoadPressurePalette(CGraph& graph) {
    modkit::fixed::LoadPressurePalette(graph, 4, 21);
}

}  // namespace

CTernStdAnalysis::CTernStdAnalysis() : modkit::AnalysisViewShell(kDeviceTasks) {
    MapMessage(UM_OPEN_PATIENT_FILE, &CTernStdAnalysis::OnOpenPatientFile);
    MapMessage(UM_ACTION_EDITION, &CTernStdAnalysis::OnActionEdition);
    MapCommand(kCmdReportModels, &CTernStdAnalysis::OnBnClickedButtonEdition);
    MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph, &CTernStdAnalysis::OnComplianceGraphSelChanged);
    MapNotify(graphs::NM_NC_SELCHANGE, kIdNightCalendar, &CTernStdAnalysis::OnNightCalendarSelChanged);
    MapNotify(graphs::NM_NC_BUTTON_UP, kIdNightCalendar, &CTernStdAnalysis::OnNightCalendarItemClk);
    MapNotify(graphs::NM_NC_DBLCLK, kIdNightCalendar, &CTernStdAnalysis::OnNightCalendarItemDblClk);
    // The default opens the module's own modal dialog. SetSessionDialog can replace it, and the
    // value returned steers the loop in OnNightCalendarItemDblClk.
    m_sessionDialog = [](const CTernStdSession& session, CWnd* parent) {
        CTernStdSessionDlg dialog(session, parent);
        return dialog.DoModal();
    };
    ReportModels().Read(m_mapModele, m_strCurrentModele);
}

CTernStdAnalysis::~CTernStdAnalysis() {
    // The worker has to end while this class's members still exist: ReadCardInWorker is an
    // override of this class and uses m_cardFactory, so the base destructor would be too late.
    StopCardRead();
}

int CTernStdAnalysis::OnCreate(LPCREATESTRUCT cs) {
    if (modkit::AnalysisViewShell::OnCreate(cs) == -1) return -1;
    const int width = m_rcMinimumSize.Width();
    const int height = m_rcMinimumSize.Height();
    m_ComplianceGraph.Create(CRect(10, 10, width - 20, 110), this, kIdComplianceGraph);
    m_ComplianceGraph.SetTitle(LoadText(kTextAnalysisPeriod), u"Arial", 10, TXT_FONT_BOLD);
    LoadPressurePalette(m_ComplianceGraph);
    m_ComplianceGraph.ShowNumberOnHAxis(1);
    // Both graphs start hidden; ShowAnalysisData shows them once there is data to draw.
    m_ComplianceGraph.ShowWindow(SW_HIDE);
    m_synthesis.Create(this, CRect(width / 2 + 10, 120, width - 10, 340), kIdSynthesisReport, kIdReportVScroll,
                       kIdReportHScroll, 0, height);

    CString font;
    GetLanguageFont(font);
    m_NightCalendar.Create(CRect(10, 120, width / 2 + 60, 120 + height - 20), this, kIdNightCalendar);
    m_NightCalendar.SetXAxisRange(LoadText(kTextPressureAxis), 4, 20, 1, u"%.f");
    LoadPressurePalette(m_NightCalendar);
    m_NightCalendar.SetTitleFont(font);
    m_NightCalendar.SetXAxisFont(font, 8);
    m_NightCalendar.SetYAxisFont(font, 8);
    m_NightCalendar.SetDaysFont(font);
    m_NightCalendar.ShowWindow(SW_HIDE);
    return 0;
}

void CTernStdAnalysis::OnSize(UINT type, int cx, int cy) {
    modkit::AnalysisViewShell::OnSize(type, cx, cy);
    // A size message can come before OnCreate has made the calendar, and a minimised window
    // reports 0 by 0; neither may lay out the children.
    if ((cx == 0 && cy == 0) || !m_NightCalendar.GetSafeHwnd()) return;
    // The layout does not shrink below the minimum size. With cx at 1000 and a smaller minimum
    // width, w is 980 and the calendar becomes 980 / 2 + 60 = 550 wide.
    const int w = std::max(cx, static_cast<int>(m_rcMinimumSize.Width())) - 20;
    const int h = std::max(cy, static_cast<int>(m_rcMinimumSize.Height()));
    CRect r;
    m_NightCalendar.GetWindowRect(&r);
    ScreenToClient(&r);
    // r.top is a client coordinate and moves with scrolling, so the scroll position is taken off
    // too: a calendar at 120 scrolled by 50 has its top at 70, and h - 70 - 50 is still h - 120.
    m_NightCalendar.MoveWindow(r.left, r.top, w / 2 + 60, h - r.top - GetScrollPos(SB_VERT), TRUE);
    // Read again after the move, because the report area is placed against the calendar's new
    // rectangle.
    m_NightCalendar.GetWindowRect(&r);
    ScreenToClient(&r);
    m_synthesis.Place(r, w);
}

// The pointers belong to m_pData and last only as long as it does. Sessions of another type are
// skipped, so an index into this list need not match the data's own index.
std::vector<const CTernStdSession*> CTernStdAnalysis::Sessions() const {
    std::vector<const CTernStdSession*> sessions;
    if (!m_pData) return sessions;
    for (int i = 0; i < m_pData->GetSessionCount(); ++i)
        if (const auto* s = dynamic_cast<const CTernStdSession*>(m_pData->GetSession(i))) sessions.push_back(s);
    return sessions;
}

void CTernStdAnalysis::UpdateNightCalendar() {
    // Reset comes before the null check, so a view without data gets an emptied calendar, not the
    // previous one.
    m_NightCalendar.ResetGraph();
    if (!m_pData) return;
    const CMyOleDateTime lastEnd = modkit::fixed::FillNightCalendar(m_NightCalendar, NightCalendarEntries(Sessions()));
    // The nights of the data's period, and the night of the last session's end when it lies
    // beyond it.
    CMyOleDateTime from;
    CMyOleDateTime to;
    if (m_pData->GetFilterBounds(from, to)) {
        // The end of the axis only ever moves later: a period ending on the 10th with a last
        // session ending in the night of the 11th runs to the 11th.
        if (lastEnd.GetStatus() == COleDateTime::valid && lastEnd.GetNCDate() > to) to = lastEnd.GetNCDate();
        m_NightCalendar.SetYAxisRange(CString(), from, to, static_cast<GRAPH_AXIS_STEP>(2));
    }
    m_NightCalendar.Invalidate();
}

void CTernStdAnalysis::UpdateComplianceGraph() {
    m_ComplianceGraph.ResetGraph();
    if (!m_pData) return;
    CMyOleDateTime from;
    CMyOleDateTime to;
    // Without bounds both ends become date 0.0, so the axis is still set; the calendar leaves its
    // axis alone in that case.
    if (!m_pData->GetFilterBounds(from, to)) from = to = CMyOleDateTime(0.0);
    m_ComplianceGraph.SetXAxisRange(LoadText(kTextDays), from, to, static_cast<GRAPH_AXIS_STEP>(2));
    modkit::fixed::FillComplianceGraph(m_ComplianceGraph, ComplianceNights(Sessions()));
}

// Reads the selection from the calendar alone, so callers must bring the calendar up to date
// first. The counting comes before the averaging, which works on the period found in m_Counts.
void CTernStdAnalysis::UpdateSynthesisReport() {
    if (!m_pData) return;
    std::vector<CMyOleDateTime> nights;
    m_NightCalendar.GetSelectedItems(nights);
    m_Counts = CountSelectedNights(Sessions(), nights, modkit::ReadComplianceCriteria().hoursNumber);
    ProcessAverageSession(m_Counts.period, m_PeriodSummary, m_dLowestMeanPressure, m_dHighestMeanPressure);
    m_synthesis.Repaint();
}

void CTernStdAnalysis::ShowAnalysisData(CPPCData* incoming, CQLDataPatient* patient) {
    CWaitCursor wait;
    m_pPatient = patient;
    auto* data = dynamic_cast<CTernStdData*>(incoming);
    if (!data) return;
    // The object handed over now is the one the document keeps; an earlier one may be gone.
    m_pData = data;
    m_pData->DisplaySessionOverlapProblem();
    UpdateComplianceGraph();
    UpdateNightCalendar();
    // Selecting has to follow UpdateNightCalendar, which resets the calendar. The full selection
    // is then copied to the compliance graph and counted by the report.
    m_NightCalendar.SelectAllItems();
    std::vector<CMyOleDateTime> nights;
    m_NightCalendar.GetSelectedItems(nights);
    m_ComplianceGraph.SelectItems(nights);
    UpdateSynthesisReport();
    m_ComplianceGraph.ShowWindow(SW_SHOW);
    m_NightCalendar.ShowWindow(SW_SHOW);
    m_synthesis.Show();
    m_ComplianceGraph.Invalidate();
    m_NightCalendar.Invalidate();
    // The report cannot be drawn without the settings: said here once, not at every paint.
    if (!dynamic_cast<const CTernStdSettings*>(m_pData->GetSettings(0))) AfxMessageBox(kTextNoSettings, MB_ICONERROR);
    if (CWnd* frame = FrameWnd()) frame->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(kDeviceTasks), 0);
}

void CTernStdAnalysis::OnCardReadStarting() {
    modkit::AnalysisViewShell::OnCardReadStarting();
    if (m_NightCalendar.GetSafeHwnd()) m_NightCalendar.ShowWindow(SW_HIDE);
    m_synthesis.Hide();
}

void CTernStdAnalysis::OnCardReadFinished() {
    modkit::AnalysisViewShell::OnCardReadFinished();
    // With no data the calendar and report stay hidden; if a read fails while earlier data is
    // held, they come back with it.
    if (!HasAnalysisData()) return;
    if (m_NightCalendar.GetSafeHwnd()) m_NightCalendar.ShowWindow(SW_SHOW);
    m_synthesis.Show();
}

void CTernStdAnalysis::OnSAVOptions() {
    if (!m_pData) return;
    CErrorStackDlg dialog(this);
    dialog.LoadData(*m_pData);
    dialog.DoModal();
}

LRESULT CTernStdAnalysis::OnOpenPatientFile(WPARAM, LPARAM) {
    auto empty = std::make_unique<CTernStdData>();
    // The pointer is taken before the move, which leaves the unique_ptr null. Ownership goes with
    // the call, and ShowAnalysisData sets m_pData again when data is handed over.
    m_pData = empty.get();
    AskFrameToLoadFile(std::move(empty));
    return 0;
}

void CTernStdAnalysis::OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return;
    std::vector<CMyOleDateTime> days;
    m_ComplianceGraph.GetSelectedItems(days);
    // The calendar must take the new days before UpdateSynthesisReport runs, or the report would
    // count the old selection.
    m_NightCalendar.SelectItems(days, 0);
    m_NightCalendar.Invalidate();
    UpdateSynthesisReport();
}

void CTernStdAnalysis::OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return;
    std::vector<CMyOleDateTime> nights;
    m_NightCalendar.GetSelectedItems(nights);
    // The mirror of OnComplianceGraphSelChanged; here the calendar already holds the new
    // selection, so only the other graph needs it.
    m_ComplianceGraph.SelectItems(nights);
    m_ComplianceGraph.Invalidate();
    UpdateSynthesisReport();
}

void CTernStdAnalysis::OnNightCalendarItemClk(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

void CTernStdAnalysis::OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_pData || !m_sessionDialog) return;
    const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
    if (!item) return;
    const std::vector<const CTernStdSession*> sessions = Sessions();
    // The item is matched to its session by exact start time; if two sessions share one, the first
    // in the data's order opens.
    const auto found = std::find_if(sessions.begin(), sessions.end(), [&](const CTernStdSession* s) {
        return s->GetDateTime() == item->GetStartDateTime();
    });
    if (found == sessions.end()) return;
    // The dialog gets a copy; "<" and ">" stop at the first and the last session.
    auto index = static_cast<std::size_t>(found - sessions.begin());
    // Each answer of previous or next opens the dialog again. With three sessions, next at index 2
    // gives min(3, 2) = 2 and shows the last one again; previous at 0 is tested first, since the
    // unsigned index would wrap.
    while (true) {
        const CTernStdSession copy(*sessions[index]);
        const INT_PTR answer = m_sessionDialog(copy, this);
        if (answer == kPreviousSession)
            index = index > 0 ? index - 1 : 0;
        else if (answer == kNextSession)
            index = std::min(index + 1, sessions.size() - 1);
        else
            break;
    }
}

// Every read or erase gets a new card object, from the factory if one is set.
std::unique_ptr<CTernStdSCard> CTernStdAnalysis::MakeCard() const {
    return m_cardFactory ? m_cardFactory() : std::make_unique<CTernStdSCard>();
}

// Runs outside the window's thread, so it works on local objects and its parameters and leaves
// m_pData and the graphs alone. Returns 0 on success; otherwise a code, with the cause noted in
// flags.
int CTernStdAnalysis::ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& out) {
    std::unique_ptr<CTernStdSCard> card = MakeCard();
    CDeviceSCardHeader header;
    // The header is read first, so a card of another device is turned away before its sessions are
    // downloaded. A failure here counts as an abort, whatever its code.
    if (const int result = card->ReadHeader(header, cancel); result != 0) {
        flags.aborted = true;
        return result;
    }
    if (header.GetDeviceType() != HW_SOMNIVALE_ALDER) {
        flags.wrongModel = true;
        return CTernStdSCard::kOtherCard;
    }
    // The card's sessions come sorted from its parser: there is no download to sort.
    auto data = std::make_unique<CTernStdData>();
    if (const int result = card->DownloadData(*data, cancel); result != 0) {
        modkit::FlagCardResult(result, flags);
        return result;
    }
    // Only a complete download reaches the caller; on the earlier returns the partly filled object
    // is destroyed and out stays untouched.
    out = std::move(data);
    return 0;
}

bool CTernStdAnalysis::EraseCard() {
    std::unique_ptr<CTernStdSCard> card = MakeCard();
    return modkit::EraseCardData(*card);
}

}  // namespace shrike
