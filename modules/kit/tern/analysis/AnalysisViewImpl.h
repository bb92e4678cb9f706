/*
 * Connects window messages, the night grouping, the report set and the memory card for a view. New
 * data enters through ShowAnalysisData, which has the nights grouped and drawn, marks reports
 * stale and shows the current one again. Selections made on the compliance graph, a night calendar
 * or a report's graph go to m_nights, whose hooks reach back to hide reports or mark them stale.
 * The report set exists only after MakeReports, so code that may run earlier tests m_reports
 * first.
 */
#pragma once
// The members of a Tern module's analysis view; a module includes this once, in the source file
// that instantiates its view's base.

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "common/graphs/CNightCalendar.h"
#include "modules/kit/analysis/CardRead.h"
#include "modules/kit/tern/analysis/AnalysisView.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"

namespace modkit::tern {

namespace analysis_view_detail {

inline constexpr UINT kTextNoData = 2614;

}  // namespace analysis_view_detail

// The two hooks given to m_nights capture this and look at m_reports when they run, not when they
// are made. m_ComplianceGraph is declared before m_nights, so it is already constructed when
// passed here; keep that member order.
template <class View, class Traits>
AnalysisView<View, Traits>::AnalysisView()
    : AnalysisViewShell(Traits::kDeviceTasks),
      m_nights(m_ComplianceGraph, {[this] {
                                       if (!m_reports) return;
                                       for (Report* report : m_reports->With(kHiddenOnNewNights))
                                           if (report->GetSafeHwnd()) report->ShowWindow(SW_HIDE);
                                   },
                                   [this] {
                                       if (m_reports) m_reports->MarkStale(kStaleOnSelection);
                                   }}),
      m_output(Traits::kTemplatePrefix, Traits::kDefaultTemplateName, Traits::kPrintFilePrefix) {
    MapMessage(UM_OPEN_PATIENT_FILE, &AnalysisView::OnOpenPatientFile);
    MapCommand(kCmdReportTemplates, &AnalysisView::OnBnClickedButtonEdition);
    MapMessage(UM_ACTION_EDITION, &AnalysisView::OnActionEdition);
    MapMessage(UM_ACTION_EDITION_WAVEFORM, &AnalysisView::OnActionEditionWaveForm);
    MapMessage(UM_EDIT_NOTE_PAT, &AnalysisView::OnEditNotePat);
    MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph, &AnalysisView::OnComplianceGraphSelChanged);
}

template <class View, class Traits>
AnalysisView<View, Traits>::~AnalysisView() {
    // The card read ends first because its worker runs DownloadSCardData on this object and uses
    // m_cardFactory, which is destroyed after this body.
    StopCardRead();
    DestroyChildReports();
}

template <class View, class Traits>
void AnalysisView<View, Traits>::MakeReports() {
    // The static_cast needs the module's view to be under construction already, which is why this
    // cannot run from the base constructor.
    m_reports.emplace(View::Reports(), static_cast<View*>(this));
    for (const auto& row : m_reports->Rows()) {
        // A row without a command has no button, such as the first row of TernReports with the
        // patient page and the notes.
        if (row.command == 0) continue;
        // Copied out so that the handler holds the kind by value; row is only a loop reference.
        const auto kind = static_cast<ReportKind>(row.kind);
        AddCommand(row.command, row.command, 0, [this, kind](UINT) { OnReportButton(kind); });
    }
    m_output.ReadTemplates(m_reports->TemplateKeys());
}

template <class View, class Traits>
std::vector<ReportChildWnd*> AnalysisView<View, Traits>::GetScrollingReports() {
    if (!m_reports) return {};
    const std::vector<Report*> reports = m_reports->TakingKeys();
    // Built from the iterator range because a vector of Report pointers does not convert to a
    // vector of base pointers, though each element does.
    return {reports.begin(), reports.end()};
}

template <class View, class Traits>
int AnalysisView<View, Traits>::OnCreate(LPCREATESTRUCT cs) {
    if (AnalysisViewShell::OnCreate(cs) == -1) return -1;
    // The graph is made with this window as its parent, so the base OnCreate has to succeed first.
    m_nights.CreateComplianceGraph(this, m_rcMinimumSize.Width(), kIdComplianceGraph);
    return 0;
}

template <class View, class Traits>
void AnalysisView<View, Traits>::ShowReport(const ReportKind& kind, int show) {
    if (m_reports) m_reports->Show(kind, show, m_rcReportArea, m_nights.Selected());
}

template <class View, class Traits>
void AnalysisView<View, Traits>::SwitchChildReport(const ReportKind& kind, bool force) {
    // The flow report disables the compliance graph when it selects its own nights. Enabling it
    // comes before the switch, so that a flow report being switched to can still disable it again.
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.EnableWindow(TRUE);
    SetFocus();
    if (m_reports) m_reports->Switch(kind, force, m_rcReportArea, m_nights.Selected());
}

template <class View, class Traits>
void AnalysisView<View, Traits>::OnReportButton(ReportKind kind) {
    if (kind == kFlowHRReport)
        OnFlowHR();
    else
        SwitchChildReport(kind, false);
}

template <class View, class Traits>
void AnalysisView<View, Traits>::OnFlowHR() {
    // The flow report is shown only when the interpreter reports success; without data, or when it
    // fails, the current report stays and a message appears.
    if (m_pData && m_pData->RunFlowHRInterpreter()) {
        SwitchChildReport(static_cast<ReportKind>(kFlowHRReport), false);
        return;
    }
    MsgDlg box(this);
    box.DoModal(kTextWarning, LoadText(analysis_view_detail::kTextNoData), CString(), CString(), 0);
}

template <class View, class Traits>
void AnalysisView<View, Traits>::OnSAVOptions() {
    if (!m_pData) return;
    CTernInfosErrorsDlg dialog(*m_pData, this);
    dialog.DoModal();
}

template <class View, class Traits>
void AnalysisView<View, Traits>::OnReportRClick(NMHDR*, LRESULT* result) {
    // SendMessage waits for the answer, so the criteria are settled before the reports are marked.
    // Only 1 marks them stale; without a frame the answer is 0 and nothing changes.
    const LRESULT answer =
        FrameWnd() ? FrameWnd()->SendMessage(UM_COMPLIANCE_CRITERIA, Traits::kCriteriaQuestion, 0) : 0;
    if (result) *result = answer;
    if (answer != 1 || !m_reports) return;
    m_reports->MarkStale(kStaleOnCriteria);
}

template <class View, class Traits>
LRESULT AnalysisView<View, Traits>::OnOpenPatientFile(WPARAM, LPARAM) {
    auto empty = std::make_unique<Data>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. Ownership goes
    // with the call, and m_pData only observes the object.
    m_pData = empty.get();
    AskFrameToLoadFile(std::move(empty));
    return 0;
}

template <class View, class Traits>
LRESULT AnalysisView<View, Traits>::OnEditNotePat(WPARAM, LPARAM) {
    if (Report* report = GetReport(static_cast<ReportKind>(kGlobalInfoReport))) report->UpdateReport();
    return 0;
}

template <class View, class Traits>
void AnalysisView<View, Traits>::ShowAnalysisData(CPPCData* incoming, CQLDataPatient* patient) {
    // The patient is stored even when the data is null or of another module's type; in that case
    // the previous data and nights stay as they are.
    m_pPatient = patient;
    auto* data = dynamic_cast<Data*>(incoming);
    if (!data) return;
    // The object handed over now is the one the document keeps; an earlier one may be gone.
    m_pData = data;
    m_pData->DisplaySessionOverlapProblem();
    // The order matters from here: the nights are grouped before their bars are drawn, and the
    // reports are marked stale and let go of old data before the current one is shown again.
    Sort24HSessions();
    UpdateComplianceGraph();
    if (m_reports) m_reports->MarkStale(kStaleOnNewData);
    DataReplaced();
    ShowReport(GetCurrentReportKind(), 1);
    // The last argument names the task-bar button: the synthesis when there is at least one
    // session, the global information when there are none.
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(kDeviceTasks),
                           m_pData->GetSessionCount() > 0 ? kCmdSynthesis : kCmdGlobalInfo);
}

template <class View, class Traits>
void AnalysisView<View, Traits>::OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    // A selection that m_nights does not take ends here, so the current report is not given its
    // nights again.
    if (!notification || !m_nights.TakeGraphSelection()) return;
    if (Report* current = GetCurrentReport()) current->SelectDates(m_nights.Selected());
}

template <class View, class Traits>
bool AnalysisView<View, Traits>::OnNightCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification,
                                                           LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    calendar.GetSelectedItems(selected);
    // The result is true only when the selected period moved, which tells the calling report
    // whether the figures were recomputed.
    return m_nights.TakeReportSelection(selected);
}

template <class View, class Traits>
bool AnalysisView<View, Traits>::OnReportGraphSelChanged(CCalendarGraph& graph, NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    graph.GetSelectedItems(selected);
    return m_nights.TakeReportSelection(selected);
}

template <class View, class Traits>
void AnalysisView<View, Traits>::OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_pData || !m_sessionDialog) return;
    const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
    if (!item) return;
    // The dialog's answer steers the browsing: 10041 goes to the previous session, 10042 to the
    // next, and another value ends it.
    Nights::BrowseSessions(
        *m_pData, *item, [this](const Session& session) { return m_sessionDialog(session, this); }, kPreviousSession,
        kNextSession);
}

template <class View, class Traits>
std::unique_ptr<typename Traits::Card> AnalysisView<View, Traits>::MakeCard() const {
    // Each call gives a new card owned by the caller, so a download and an erase never share one.
    return m_cardFactory ? m_cardFactory() : std::make_unique<Card>();
}

template <class View, class Traits>
int AnalysisView<View, Traits>::DownloadSCardData(CEvent& cancel, CardErrorFlags& flags,
                                                  std::unique_ptr<CPPCData>& out) {
    // This runs on the download thread. The card lives only for this call, and the result leaves
    // through out, so m_pData is not touched here.
    std::unique_ptr<Card> card = MakeCard();
    return ReadCardData<Data>(*card, &Traits::IsModel, cancel, flags, out);
}

template <class View, class Traits>
bool AnalysisView<View, Traits>::EraseCard() {
    std::unique_ptr<Card> card = MakeCard();
    return EraseCardData(*card);
}

}  // namespace modkit::tern
