/*
 * Builds and drives an analysis window with a calendar graph on top, one child report at a time
 * below it and two rows of buttons. A report button's command runs OnReportButton,
 * SwitchChildReport and ShowReport, which makes the window on demand and gives it
 * m_SelectedNights. Selections travel both ways: HandSelectionToShownReport pushes the view's
 * nights down, TakeReportSelection brings a report's choice up. Outside callers name a report by
 * the module's kind; SlotOf turns that into a slot counted from 1, and the arrays are indexed by
 * slot less one. LayOut has no effect until OnCreate has made the graph and the synthesis button.
 */
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CDlgPDFOptions.h"
#include "common/reports/CPDFOptions.h"
#include "platform/ui/CWinApp.h"

namespace modkit::morvane {

// The order matters: a row's index is also its button's index in the view's array, and
// ShowPdfProtection takes row 0 as the PDF button. The last column is the final x, since LayOut
// changes only the height at which these buttons sit.
const std::array<OutputButtonRow, 5> kOutputButtons = {{
    {953, u"PDF", 6107, 6106, 2611, 10},
    {973, u"PDFOptions", 6136, 6135, 2252, 60},
    {954, u"Print", 6109, 6108, 2612, 160},
    {955, u"PrintCaddy", 6121, 6119, 2559, 210},
    {957, u"ASCII Export", 6138, 6137, 2671, 310},
}};

namespace {

constexpr int kButtonRowTop = 560;
constexpr int kButtonGap = 2;
// The report buttons' slots from the right edge leftwards.
constexpr std::array<int, kReportCount> kRightToLeft = {kReportSettings, kReportGlobalInfo, kReportWaveForms,
                                                        kReportPressure, kReportCompliance, kReportSynthesis};

}  // namespace

void CreateOutputButtons(CWnd* parent, std::array<MyButton, 5>& buttons, CToolTipCtrl& tips) {
    // Pictures from whichever loaded module holds them (a language pack or the program).
    for (std::size_t i = 0; i < kOutputButtons.size(); ++i) {
        const OutputButtonRow& row = kOutputButtons[i];
        MyButton& button = buttons[i];
        // A button that fails keeps its place in the array without a window, so the later ones
        // still match their rows.
        if (!button.Create(row.text, WS_CHILD | WS_VISIBLE | BS_BITMAP,
                           CRect(row.x, kButtonRowTop, row.x + kButtonSize, kButtonRowTop + kButtonSize), parent,
                           row.id))
            continue;
        // These rows have no pressed picture, so the up picture serves for both states.
        button.LoadButImage(nullptr, row.up, row.up, row.focus, 0);
        tips.AddTool(&button, row.tooltip);
    }
}

void ShowPdfProtection(MyButton& pdf) {
    if (!pdf.GetSafeHwnd()) return;
    const OutputButtonRow& row = kOutputButtons[0];
    const bool protectedPdf = IsPDFProtected();
    const UINT up = protectedPdf ? kPdfProtectedUp : row.up;
    const UINT focus = protectedPdf ? kPdfProtectedFocus : row.focus;
    pdf.LoadButImage(nullptr, up, up, focus, 0);
    if (pdf.IsWindowVisible()) {
        pdf.Invalidate();
        pdf.UpdateWindow();
    }
}

MorvaneAnalysisView::MorvaneAnalysisView(const AnalysisViewConfig& config) : AnalysisViewShell(-1), m_config(config) {
    m_wLanguage = MorvaneReportWnd::kDefaultLanguage;
    MapMessage(UM_EDIT_NOTE_PAT, &MorvaneAnalysisView::OnEditNotePat);
    for (const ReportButtonRow& row : m_config.reports) {
        const int report = row.report;
        // The kind is captured by value, so the command does not depend on the loop's row.
        AddCommand(row.id, row.id, 0, [this, report](UINT) { OnReportButton(report); });
    }
}

MorvaneAnalysisView::~MorvaneAnalysisView() {
    // A derived class whose card work runs in the thread must already have stopped it in its own
    // destructor, because its members are gone by now. Repeating DestroyChildReports does no harm:
    // the slots are then empty.
    StopCardRead();
    DestroyChildReports();
}

// There is no range check: `slot` must be 1 to 6. Kinds go through SlotOf first.
std::unique_ptr<MorvaneReportWnd>& MorvaneAnalysisView::Slot(int slot) {
    return m_reports[static_cast<std::size_t>(slot - 1)];
}

// If two rows name the same kind, the first one wins.
int MorvaneAnalysisView::SlotOf(int report) const {
    if (report == kReportNone) return kReportNone;
    for (std::size_t i = 0; i < m_config.reports.size(); ++i)
        if (m_config.reports[i].report == report) return static_cast<int>(i) + 1;
    return kReportNone;
}

int MorvaneAnalysisView::KindAt(int slot) const {
    if (slot < 1 || slot > kReportCount) return kReportNone;
    return m_config.reports[static_cast<std::size_t>(slot - 1)].report;
}

// Null either for a kind no row names or for a slot with no report installed yet, so callers must
// test it.
MorvaneReportWnd* MorvaneAnalysisView::GetReport(int report) const {
    const int slot = SlotOf(report);
    if (slot == kReportNone) return nullptr;
    return m_reports[static_cast<std::size_t>(slot - 1)].get();
}

void MorvaneAnalysisView::InstallReport(int report, std::unique_ptr<MorvaneReportWnd> made) {
    const int at = SlotOf(report);
    if (at == kReportNone) return;
    std::unique_ptr<MorvaneReportWnd>& slot = Slot(at);
    // Cleared before the old object goes, or the pointer would dangle. The current kind stays as
    // it was, so SwitchChildReport to that same kind returns early; ShowReport is what brings the
    // new report up.
    if (slot && slot.get() == m_pCurrentReport) m_pCurrentReport = nullptr;
    if (slot && slot->GetSafeHwnd()) slot->DestroyWindow();
    slot = std::move(made);
}

void MorvaneAnalysisView::DestroyChildReports() {
    m_pCurrentReport = nullptr;
    // These constants are used as slot numbers here, not as kinds, so the loop reaches all six
    // slots however the module numbers its reports.
    for (int report :
         {kReportSynthesis, kReportCompliance, kReportPressure, kReportWaveForms, kReportSettings, kReportGlobalInfo}) {
        std::unique_ptr<MorvaneReportWnd>& slot = Slot(report);
        if (slot && slot->GetSafeHwnd()) slot->DestroyWindow();
        slot.reset();
    }
}

MyButton* MorvaneAnalysisView::GetReportButton(int report) {
    const int slot = SlotOf(report);
    if (slot == kReportNone) return nullptr;
    return &SlotButton(slot);
}

MyButton* MorvaneAnalysisView::GetOutputButton(UINT id) {
    for (std::size_t i = 0; i < kOutputButtons.size(); ++i)
        if (kOutputButtons[i].id == id) return &m_OutputButtons[i];
    return nullptr;
}

int MorvaneAnalysisView::OnCreate(LPCREATESTRUCT cs) {
    if (AnalysisViewShell::OnCreate(cs) == -1) return -1;
    m_wLanguage = ReadInterfaceLanguage(MorvaneReportWnd::kDefaultLanguage);
    m_ToolTip.Create(this, TTS_ALWAYSTIP);

    m_ComplianceGraph.Create(CRect(10, 10, 780, 180), this, kIdComplianceGraph);
    m_ComplianceGraph.SetTitle(LoadText(kTextAnalysisPeriod), u"Arial", 10, TXT_FONT_BOLD);
    m_ComplianceGraph.LoadShadingPalette(CColor(BC_CYAN, CS_RGB), CColor(BC_YELLOW, CS_RGB), CColor(BC_RED, CS_RGB),
                                         m_config.paletteLow, m_config.paletteHigh);
    m_ComplianceGraph.ShowNumberOnHAxis(1);
    m_ComplianceGraph.ShowWindow(SW_HIDE);

    CreateOutputButtons(this, m_OutputButtons, m_ToolTip);
    // Must follow the creation of the buttons, as it does nothing while the PDF button has no
    // window.
    UpdatePDFIcon();
    for (std::size_t i = 0; i < m_config.reports.size(); ++i) {
        const ReportButtonRow& row = m_config.reports[i];
        MyButton& button = m_ReportButtons[i];
        // Made at the origin with only a size; LayOut gives the real place.
        if (!button.Create(row.text, WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(0, 0, kButtonSize, kButtonSize), this,
                           row.id))
            continue;
        button.LoadButImage(nullptr, row.up, row.down, 0, 0);
        m_ToolTip.AddTool(&button, row.tooltip);
    }
    m_ToolTip.Activate(TRUE);
    return 0;
}

// Example with 40-pixel buttons, the graph at its created place and a client area of 800 x 600: b
// is 45, the report area runs from y 185 to 555 and its right edge is 10 + 800 - 20 = 790. The
// output buttons go to y 560. The report buttons go to y 555, settings at x 748, then every 42
// pixels leftwards to synthesis at 538.
void MorvaneAnalysisView::LayOut(int width, int height) {
    MyButton& synthesis = SlotButton(kReportSynthesis);
    if (!synthesis.GetSafeHwnd() || !m_ComplianceGraph.GetSafeHwnd()) return;
    CRect button;
    synthesis.GetWindowRect(&button);
    const int b = button.Height() + 5;
    CRect graph;
    m_ComplianceGraph.GetWindowRect(&graph);
    ScreenToClient(&graph);
    m_rcReportArea = CRect(0, graph.bottom + 5, graph.left + width - 20, height - b);
    if (m_pCurrentReport && m_pCurrentReport->GetSafeHwnd()) m_pCurrentReport->MoveWindow(m_rcReportArea, TRUE);
    for (std::size_t i = 0; i < kOutputButtons.size(); ++i) {
        MyButton& output = m_OutputButtons[i];
        if (!output.GetSafeHwnd()) continue;
        CRect r;
        output.GetWindowRect(&r);
        ScreenToClient(&r);
        output.MoveWindow(r.left, height - b + 5, button.Width(), button.Height(), TRUE);
    }
    int x = m_rcReportArea.right;
    for (int slot : kRightToLeft) {
        MyButton& reportButton = SlotButton(slot);
        // Stepped before the window test, so a missing button leaves a gap and the others keep
        // their places.
        x -= button.Width() + kButtonGap;
        if (reportButton.GetSafeHwnd())
            reportButton.MoveWindow(x, m_rcReportArea.bottom, button.Width(), button.Height(), TRUE);
    }
}

void MorvaneAnalysisView::ShowReport(int report, int show) {
    MorvaneReportWnd* wnd = GetReport(report);
    if (!wnd) return;
    if (show == 1) {
        // Tested at each showing, so a window that could not be made is tried again next time.
        if (!wnd->GetSafeHwnd()) {
            // A window that could not be made shows nothing; the report is driven all the same.
            wnd->Create();
            wnd->UpdateReport();
        }
        // Given at every showing, so a report that was hidden while the selection changed catches
        // up here.
        wnd->SelectNights(m_SelectedNights);
        m_pCurrentReport = wnd;
        if (!wnd->GetSafeHwnd()) return;
        wnd->ShowWindow(SW_SHOW);
        CRect r;
        wnd->GetWindowRect(&r);
        ScreenToClient(&r);
        // Only the size comes from the report area; the top left corner stays where the window
        // already is.
        wnd->MoveWindow(r.left, r.top, m_rcReportArea.Width(), m_rcReportArea.Height(), TRUE);
    } else if (show == 0) {
        if (wnd->GetSafeHwnd()) wnd->ShowWindow(SW_HIDE);
    }
}

void MorvaneAnalysisView::SwitchChildReport(int report) {
    // HideAllReports leaves the current kind unchanged, so after it this test would keep the same
    // report hidden. ShowAnalysisData therefore calls ShowReport for the current kind before it
    // presses a button.
    if (report == m_nCurrentReport) return;
    ShowReport(m_nCurrentReport, 0);
    m_nCurrentReport = report;
    ShowReport(m_nCurrentReport, 1);
}

void MorvaneAnalysisView::OnReportButton(int report) {
    // The button of a report the module does not have (yet) changes nothing.
    if (!GetReport(report)) return;
    for (int slot = 1; slot <= kReportCount; ++slot) {
        MyButton& button = SlotButton(slot);
        if (KindAt(slot) == report)
            button.Selected();
        else
            button.DeSelected();
        if (button.GetSafeHwnd()) button.Invalidate();
    }
    SwitchChildReport(report);
}

void MorvaneAnalysisView::HideAllReports() {
    for (int slot = 1; slot <= kReportCount; ++slot) ShowReport(KindAt(slot), 0);
}

void MorvaneAnalysisView::MarkSelectionChanged(std::initializer_list<int> order) {
    for (int report : order)
        if (MorvaneReportWnd* wnd = GetReport(report)) wnd->SetSelectionChanged();
}

void MorvaneAnalysisView::HandSelectionToShownReport() {
    m_bSelectionLocked = true;
    // A report that is itself passing a selection on is skipped, which keeps the change from
    // coming back to its source.
    if (m_pCurrentReport && !m_pCurrentReport->IsPropagating()) m_pCurrentReport->SelectNights(m_SelectedNights);
    m_bSelectionLocked = false;
}

bool MorvaneAnalysisView::TakeReportSelection(const std::vector<CMyOleDateTime>& selected) {
    const bool single = m_SelectedNights.GetSize() == 1;
    // Copied before the array is emptied. Only a single night is compared: night A chosen again
    // after A returns false, while A and B chosen again after A and B still recompute and return
    // true.
    const CMyOleDateTime before = single ? m_SelectedNights[0] : CMyOleDateTime();
    m_SelectedNights.RemoveAll();
    for (const CMyOleDateTime& night : selected) m_SelectedNights.Add(night);
    if (single && selected.size() == 1 && selected[0] == before) return false;
    UpdateSelectionParameters();
    return true;
}

LRESULT MorvaneAnalysisView::OnEditNotePat(WPARAM, LPARAM) {
    // Rebuilds the report at once instead of marking it, so an edited note appears without a
    // change of selection.
    if (MorvaneReportWnd* info = Slot(kReportGlobalInfo).get()) info->UpdateReport();
    return 0;
}

void MorvaneAnalysisView::UpdatePDFIcon() {
    MyButton* pdf = GetOutputButton(kIdPdfButton);
    if (!pdf || !pdf->GetSafeHwnd()) return;
    ShowPdfProtection(*pdf);
    if (MorvaneReportWnd* waveforms = Slot(kReportWaveForms).get(); waveforms && waveforms->GetSafeHwnd())
        waveforms->SendMessage(UM_WAVEFORMS_REFRESH, 0, 0);
}

void MorvaneAnalysisView::OnBnClickedButtonPdfOptions() {
    CDlgPDFOptions dialog(this);
    dialog.DoModal();
    UpdatePDFIcon();
}

BOOL MorvaneAnalysisView::PreTranslateMessage(MSG* msg) {
    // The tooltip control learns of mouse moves over the buttons only through this relay, which
    // must come before the message is dispatched.
    if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(msg);
    return AnalysisViewShell::PreTranslateMessage(msg);
}

void MorvaneAnalysisView::ShowButtons(bool show) {
    for (MyButton& button : m_ReportButtons)
        if (button.GetSafeHwnd()) button.ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (MyButton& button : m_OutputButtons)
        if (button.GetSafeHwnd()) button.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void MorvaneAnalysisView::OnCardReadStarting() {
    AnalysisViewShell::OnCardReadStarting();
    // Hidden buttons cannot be clicked, so no report switch or output starts from them during the
    // read.
    ShowButtons(false);
}

void MorvaneAnalysisView::OnCardReadFinished() {
    AnalysisViewShell::OnCardReadFinished();
    // Back after every outcome, so that a failed read leaves a screen to work from.
    ShowButtons(true);
}

}  // namespace modkit::morvane
