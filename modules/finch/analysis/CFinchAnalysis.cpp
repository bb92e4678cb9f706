/*
 * Builds the analysis screen's child windows, sizes them, and moves data into them from a card or
 * a patient file. A card is parsed by ReadCardInWorker, while an opened file starts as an empty
 * data object handed to the frame. ShowAnalysisData then takes the loaded object, refills the
 * graph and calendar and selects every night, which also fills the report. All panels read through
 * m_pData, a pointer this view does not own, so it is tested before use.
 */
#include "modules/finch/analysis/CFinchAnalysis.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CDlgPDFOptions.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/finch/screens/CErrorStackDlg.h"
#include "modules/finch/screens/CFinchSessionDlg.h"
#include "modules/kit/analysis/CardRead.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/fixed/analysis/FixedGraphs.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/card/CDeviceSCardHeader.h"

namespace finch {

IMPLEMENT_DYNCREATE_NAMED(CFinchAnalysis, "CFinchAnalysis", CScrollView)

namespace {

constexpr UINT kTextAnalysisPeriod = 2476;
constexpr UINT kTextPressureAxis = 2331;
// Bounds of both pressure palettes and of the calendar's pressure axis, so a change here moves the
// colours and the axis together.
constexpr int kPaletteLow = 3;
constexpr int kPaletteHigh = 20;
// The software versions whose cards keep the error stacks: an 'S' at index 5, 1.06 or later.
constexpr int kServiceLetterAt = 5;
constexpr double kFirstStackVersion = 1.06;

}  // namespace

CFinchAnalysis::CFinchAnalysis() : modkit::AnalysisViewShell(-1) {
    // Holds only until OnCreate reads the interface language.
    m_wLanguage = modkit::morvane::MorvaneReportWnd::kDefaultLanguage;
    InitOutputs();
    MapMessage(UM_OPEN_PATIENT_FILE, &CFinchAnalysis::OnOpenPatientFile);
    MapCommand(kCmdPdfOptions, &CFinchAnalysis::OnBnClickedButtonPdfOptions);
    MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph, &CFinchAnalysis::OnComplianceGraphSelChanged);
    MapNotify(graphs::NM_NC_SELCHANGE, kIdNightCalendar, &CFinchAnalysis::OnNightCalendarSelChanged);
    MapNotify(graphs::NM_NC_BUTTON_UP, kIdNightCalendar, &CFinchAnalysis::OnNightCalendarItemClk);
    MapNotify(graphs::NM_NC_DBLCLK, kIdNightCalendar, &CFinchAnalysis::OnNightCalendarItemDblClk);
    // The session's pressures in the unit of the device's settings.
    m_sessionDialog = [this](const CFinchSession& session, CWnd* parent) {
        // Looked up when the dialog opens, not when this function is stored, so the unit follows
        // the data then shown; without settings it is cmH2O.
        const CFinchSettings* settings = m_pData ? m_pData->GetSettings(0) : nullptr;
        CFinchSessionDlg dialog(session, parent, settings ? settings->GetPressureUnit() : PRESSURE_UNIT_CMH2O);
        dialog.DoModal();
    };
    m_errorStackDialog = [](CFinchData& data, CWnd* parent) {
        CErrorStackDlg dialog(parent);
        dialog.LoadData(data);
        dialog.DoModal();
    };
}

// The read must end here, while this class's members still exist and its ReadCardInWorker override
// can still be reached; in the base destructor both would be gone.
CFinchAnalysis::~CFinchAnalysis() {
    StopCardRead();
}

int CFinchAnalysis::OnCreate(LPCREATESTRUCT cs) {
    if (modkit::AnalysisViewShell::OnCreate(cs) == -1) return -1;
    // A settings file without a language is given the one in use.
    m_wLanguage = modkit::morvane::ReadInterfaceLanguage(modkit::morvane::MorvaneReportWnd::kDefaultLanguage);
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    const int width = m_rcMinimumSize.Width();
    const int height = m_rcMinimumSize.Height();

    m_complianceGraph.Create(CRect(10, 10, width - 20, 180), this, kIdComplianceGraph);
    m_complianceGraph.SetTitle(LoadText(kTextAnalysisPeriod), u"Arial", 10, TXT_FONT_BOLD);
    modkit::fixed::LoadPressurePalette(m_complianceGraph, kPaletteLow, kPaletteHigh);
    m_complianceGraph.ShowNumberOnHAxis(1);
    m_complianceGraph.ShowWindow(SW_HIDE);

    // Hidden with the other panels until data arrives.
    m_synthesis.Create(this, CRect(width / 2 + 10, 190, width - 10, 410), kIdSynthesisArea, kIdReportVScroll,
                       kIdReportHScroll, 0, height);

    CString font;
    GetLanguageFont(font);
    // This rectangle overlaps the report's: at a width of 1000 the calendar ends at 560 and the
    // report starts at 510. LayOut later places the report from the calendar's actual rectangle.
    m_nightCalendar.Create(CRect(10, 190, width / 2 + 60, 190 + height - 20), this, kIdNightCalendar);
    m_nightCalendar.SetXAxisRange(LoadText(kTextPressureAxis), kPaletteLow, kPaletteHigh, 1, u"%.f");
    modkit::fixed::LoadPressurePalette(m_nightCalendar, kPaletteLow, kPaletteHigh);
    m_nightCalendar.SetTitleFont(font);
    m_nightCalendar.SetXAxisFont(font, 8);
    m_nightCalendar.SetYAxisFont(font, 8);
    m_nightCalendar.SetDaysFont(font);
    m_nightCalendar.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    m_nightCalendar.ShowWindow(SW_HIDE);

    modkit::morvane::CreateOutputButtons(this, m_outputButtons, m_toolTip);
    UpdatePDFIcon();
    m_toolTip.Activate(TRUE);
    return 0;
}

// The button array runs parallel to kOutputButtons, so the index found in one is used in the
// other; an unknown id gives null.
MyButton* CFinchAnalysis::GetOutputButton(UINT id) {
    for (std::size_t i = 0; i < modkit::morvane::kOutputButtons.size(); ++i)
        if (modkit::morvane::kOutputButtons[i].id == id) return &m_outputButtons[i];
    return nullptr;
}

void CFinchAnalysis::LayOut(int width, int height) {
    MyButton& pdf = m_outputButtons[0];
    // A size change can arrive before OnCreate has made the calendar, and there is nothing to
    // place yet.
    if (!m_nightCalendar.GetSafeHwnd()) return;
    const int g = width - 20;
    int b = 5;
    CRect button(0, 0, modkit::morvane::kButtonSize, modkit::morvane::kButtonSize);
    if (pdf.GetSafeHwnd()) {
        pdf.GetClientRect(&button);
        b += button.Height();
    }
    CRect r;
    m_nightCalendar.GetWindowRect(&r);
    ScreenToClient(&r);
    // ScreenToClient gives a top already shifted by scrolling, so the scroll position is added
    // back to get the unscrolled one. With a height of 800, 40-pixel buttons and the view scrolled
    // by 100, the top is 90, b is 45 and n is 800 - 190 - 45 = 565.
    const int n = height - (r.top + GetScrollPos(SB_VERT)) - b;
    m_nightCalendar.MoveWindow(r.left, r.top, g / 2 + 60, n, TRUE);
    m_nightCalendar.GetWindowRect(&r);
    ScreenToClient(&r);
    m_synthesis.Place(r, g);
    // Only the row's height on the screen changes: each button keeps its left edge and sits 5
    // pixels under the calendar.
    for (MyButton& output : m_outputButtons) {
        if (!output.GetSafeHwnd()) continue;
        CRect o;
        output.GetWindowRect(&o);
        ScreenToClient(&o);
        output.MoveWindow(o.left, r.bottom + 5, button.Width(), button.Height(), TRUE);
    }
}

BOOL CFinchAnalysis::PreTranslateMessage(MSG* msg) {
    // The tooltip control has to see the mouse messages before the shell, which may consume them.
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
    return modkit::AnalysisViewShell::PreTranslateMessage(msg);
}

void CFinchAnalysis::UpdatePDFIcon() {
    modkit::morvane::ShowPdfProtection(m_outputButtons[0]);
}

void CFinchAnalysis::OnBnClickedButtonPdfOptions() {
    CDlgPDFOptions dialog(this);
    dialog.DoModal();
    // Refreshed whatever the dialog returned, since the icon is drawn from the protection as it
    // now stands.
    UpdatePDFIcon();
}

// Null entries are left out, so a position in this list need not be the session's index in the
// data. The pointers belong to m_pData and must not outlive it.
std::vector<const CFinchSession*> CFinchAnalysis::Sessions() const {
    std::vector<const CFinchSession*> sessions;
    if (!m_pData) return sessions;
    for (int i = 0; i < m_pData->GetSessionCount(); ++i)
        if (const CFinchSession* s = m_pData->GetFinchSession(i)) sessions.push_back(s);
    return sessions;
}

void CFinchAnalysis::ShowOutputButtons(bool show) {
    for (MyButton& button : m_outputButtons)
        if (button.GetSafeHwnd()) button.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFinchAnalysis::ShowPanels(bool show) {
    for (CWnd* panel : {static_cast<CWnd*>(&m_complianceGraph), static_cast<CWnd*>(&m_nightCalendar)})
        if (panel->GetSafeHwnd()) panel->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show)
        m_synthesis.Show();
    else
        m_synthesis.Hide();
}

void CFinchAnalysis::ShowAnalysisData(CPPCData* incoming, CQLDataPatient* patient) {
    CWaitCursor wait;
    m_pPatient = patient;
    auto* data = dynamic_cast<CFinchData*>(incoming);
    // Null, or data of another type, stops here and leaves the panels as they were.
    if (!data) return;
    // The object handed over now is the one the document keeps; an earlier one may be gone.
    m_pData = data;
    ShowPanels(true);
    ShowOutputButtons(true);
    UpdateComplianceGraph();
    UpdateNightCalendar();
    // Every night selected, the graph following and the report filled, as a selection in the
    // calendar does.
    m_nightCalendar.SelectAllItems();
    NMHDR header{m_nightCalendar.GetSafeHwnd(), kIdNightCalendar, graphs::NM_NC_SELCHANGE};
    LRESULT result = 0;
    OnNightCalendarSelChanged(&header, &result);
    m_complianceGraph.Invalidate();
    m_nightCalendar.Invalidate();
    // The report cannot be drawn without the settings: said here once, never while painting.
    if (!m_pData->GetSettings(0)) AfxMessageBox(kTextNoSettings, MB_ICONERROR);
}

void CFinchAnalysis::OnCardReadStarting() {
    modkit::AnalysisViewShell::OnCardReadStarting();
    ShowPanels(false);
    ShowOutputButtons(false);
}

void CFinchAnalysis::OnCardReadFinished() {
    modkit::AnalysisViewShell::OnCardReadFinished();
    // Back after every outcome, so that a failed read leaves a screen to work from.
    ShowOutputButtons(true);
    // The panels return only when there is data to draw, unlike the buttons.
    if (HasAnalysisData()) ShowPanels(true);
}

void CFinchAnalysis::OnSAVOptions() {
    if (!m_pData) return;
    const CFinchSettings* settings = m_pData->GetSettings(0);
    const CString version = settings ? settings->GetSoftVersion() : CString();
    // The tests run in this order on purpose: settings must exist, and the text must have at least
    // six characters, before index 5 is read. The 1e-9 accepts a 1.06 that floating point holds
    // slightly low, while 1.05 still fails.
    const bool stacks = settings && version.GetLength() > kServiceLetterAt && version[kServiceLetterAt] == u'S' &&
                        settings->GetSoftVersionInDoubleFormat() >= kFirstStackVersion - 1e-9;
    if (!stacks) {
        AfxMessageBox(kTextNotCompatible, MB_ICONWARNING);
        return;
    }
    if (m_errorStackDialog) m_errorStackDialog(*m_pData, this);
}

LRESULT CFinchAnalysis::OnOpenPatientFile(WPARAM, LPARAM) {
    auto empty = std::make_unique<CFinchData>();
    // Taken before the move, which leaves the local pointer null.
    m_pData = empty.get();
    AskFrameToLoadFile(std::move(empty));
    return 0;
}

void CFinchAnalysis::OnNightCalendarItemClk(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

// The calendar item is matched to a session by its start time; the first match is opened, and
// without one nothing happens.
void CFinchAnalysis::OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_pData || !m_sessionDialog) return;
    const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
    if (!item) return;
    for (const CFinchSession* s : Sessions()) {
        if (s->GetDateTime() != item->GetStartDateTime()) continue;
        // The modal dialog keeps processing messages, so the data could be replaced while it is
        // open; the copy stays valid.
        const CFinchSession copy(*s);
        m_sessionDialog(copy, this);
        return;
    }
}

// Each read or erase gets a new card object, from the factory when one is set.
std::unique_ptr<CFinchSCard> CFinchAnalysis::MakeCard() const {
    return m_cardFactory ? m_cardFactory() : std::make_unique<CFinchSCard>();
}

// Leaves m_pData alone: the parsed data goes out through the last parameter. Only a card whose
// header carries device type 34 is accepted.
int CFinchAnalysis::ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& out) {
    std::unique_ptr<CFinchSCard> card = MakeCard();
    // The card parser gives the sessions in the order they are shown.
    return modkit::ReadCardData<CFinchData>(
        *card, [](const CDeviceSCardHeader& h) { return h.GetDeviceType() == kCardModel; }, cancel, flags, out,
        modkit::CardSessions::AsParsed);
}

bool CFinchAnalysis::EraseCard() {
    std::unique_ptr<CFinchSCard> card = MakeCard();
    return modkit::EraseCardData(*card);
}

}  // namespace finch
