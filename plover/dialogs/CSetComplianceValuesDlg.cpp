/*
 * Passes six unsigned analysis criteria through a modal dialog and hands them back once the ranges
 * are met. The caller uses SetAnalysisCriteria and SetCNTOption before the dialog opens and
 * GetAnalysisCriteria afterwards. DoDataExchange moves the values between members and controls in
 * both directions, and OnInitDialog supplies the texts. The click handlers touch the controls
 * alone, so what they change reaches the members only through a successful save.
 */
#include "plover/dialogs/CSetComplianceValuesDlg.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetComplianceValuesDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {

// A flag held as 0 or 1 exchanged with a check box.
void ExchangeCheck(CDataExchange* dx, int id, UINT& value) {
    // Any nonzero value shows as a checked box, while a save writes exactly 1 or 0: a stored 5
    // comes back as 1.
    int state = value != 0 ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(dx, id, state);
    if (dx->m_bSaveAndValidate) value = state == BST_CHECKED ? 1 : 0;
}

}  // namespace

CSetComplianceValuesDlg::CSetComplianceValuesDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_CV_NO_APNEA_CNT, &CSetComplianceValuesDlg::OnApneaClicked);
    MapCommand(IDC_CV_NO_HYPOPNEA_CNT, &CSetComplianceValuesDlg::OnHypopneaClicked);
    MapCommand(IDC_CV_RAMP_EXCLUDED, &CSetComplianceValuesDlg::OnRampExcludedClicked);
}

CSetComplianceValuesDlg::~CSetComplianceValuesDlg() = default;

// Nothing is checked here; the ranges are applied on the save. All the arguments are UINT, so a
// swapped pair compiles silently: the hypopnea flag comes before the apnea flag, as in
// GetAnalysisCriteria.
void CSetComplianceValuesDlg::SetAnalysisCriteria(UINT hoursNumber, UINT timePercent, UINT rampIncluded, UINT allEvents,
                                                  UINT withoutHypopneaCNT, UINT withoutApneaCNT) {
    m_hoursNumber = hoursNumber;
    m_timePercent = timePercent;
    m_rampIncluded = rampIncluded;
    m_allEvents = allEvents;
    m_withoutHypopneaCNT = withoutHypopneaCNT;
    m_withoutApneaCNT = withoutApneaCNT;
}

void CSetComplianceValuesDlg::GetAnalysisCriteria(UINT& hoursNumber, UINT& timePercent, UINT& rampIncluded,
                                                  UINT& allEvents, UINT& withoutHypopneaCNT,
                                                  UINT& withoutApneaCNT) const {
    hoursNumber = m_hoursNumber;
    timePercent = m_timePercent;
    rampIncluded = m_rampIncluded;
    allEvents = m_allEvents;
    withoutHypopneaCNT = m_withoutHypopneaCNT;
    withoutApneaCNT = m_withoutApneaCNT;
}

void CSetComplianceValuesDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    // Read into copies, kept only when every value passes: a refused OK changes no member.
    UINT hours = m_hoursNumber;
    UINT percent = m_timePercent;
    UINT allEvents = m_allEvents;
    UINT withoutHypopnea = m_withoutHypopneaCNT;
    UINT withoutApnea = m_withoutApneaCNT;
    DDX_Text(dx, IDC_CV_HOURS, hours);
    DDV_MinMaxUInt(dx, hours, 1, 23);
    DDX_Text(dx, IDC_CV_PERCENT, percent);
    DDV_MinMaxUInt(dx, percent, 1, 100);
    // DDX_Radio counts from the first button of the group, so 0 selects IDC_CV_RAMP_EXCLUDED and 1
    // the button after it. The copy is signed because a group with nothing checked reads back as
    // -1.
    int ramp = static_cast<int>(m_rampIncluded);
    DDX_Radio(dx, IDC_CV_RAMP_EXCLUDED, ramp);
    ExchangeCheck(dx, IDC_CV_ALL_EVENTS, allEvents);
    ExchangeCheck(dx, IDC_CV_NO_HYPOPNEA_CNT, withoutHypopnea);
    ExchangeCheck(dx, IDC_CV_NO_APNEA_CNT, withoutApnea);
    if (!dx->m_bSaveAndValidate) return;
    m_hoursNumber = hours;
    m_timePercent = percent;
    // A stored value that neither button stands for is kept rather than read back as -1.
    if (ramp >= 0) m_rampIncluded = static_cast<UINT>(ramp);
    m_allEvents = allEvents;
    m_withoutHypopneaCNT = withoutHypopnea;
    m_withoutApneaCNT = withoutApnea;
}

BOOL CSetComplianceValuesDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDC_VALUE_GROUP, IDS_ANALYSIS_PARAMETERS);
    SetDlgItemTextIDS(IDC_CV_DAYS_LABEL, IDS_DAYS_OF_USAGE);
    SetDlgItemTextIDS(IDC_CV_HOURS_LABEL, IDS_HOURS);
    SetDlgItemTextIDS(IDC_CV_EVENTS_GROUP, IDS_EVENTS_AND_AHI);
    SetDlgItemTextIDS(IDC_CV_RAMP_EXCLUDED, IDS_EXCLUDING_RAMP);
    SetDlgItemTextIDS(IDC_CV_RAMP_INCLUDED, IDS_INCLUDING_RAMP);
    SetDlgItemTextIDS(IDC_CV_CNT_GROUP, IDS_EVENTS_IN_REPORTS);
    SetDlgItemTextIDS(IDC_CV_NO_HYPOPNEA_CNT, IDS_EXCLUDE_HYPOPNEAS);
    SetDlgItemTextIDS(IDC_CV_NO_APNEA_CNT, IDS_EXCLUDE_APNEAS);
    SetDlgItemTextIDS(IDC_CV_GRAPH_GROUP, IDS_EVENTS_BY_PRESSURE);
    SetDlgItemTextIDS(IDC_CV_ALL_EVENTS, IDS_VIEWING_SNORINGS);
    // The greyed boxes still take part in the exchange, so flags preset without the option come
    // back from OK.
    if (!m_cntOption) {
        if (CWnd* box = GetDlgItem(IDC_CV_NO_HYPOPNEA_CNT)) box->EnableWindow(FALSE);
        if (CWnd* box = GetDlgItem(IDC_CV_NO_APNEA_CNT)) box->EnableWindow(FALSE);
    }

    // The percentage sits inside the sentence: the text around the number goes either side of
    // the field, in whatever language the sentence is.
    CString sentence;
    // The 90 marks the place of the number and is not the percentage shown; Format and Find must
    // use the same one. With "over 90 % of", at is 4: Left gives "over" and Mid(8) gives "% of". A
    // sentence without the marker goes whole before the field.
    sentence.Format(IDS_PRESSURE_EFFICIENT, 90);
    const int at = sentence.Find(u" 90 ");
    if (at > 0) {
        SetDlgItemText(IDC_CV_PERCENT_BEFORE, sentence.Left(at));
        SetDlgItemText(IDC_CV_PERCENT_AFTER, sentence.Mid(at + 4));
    } else {
        SetDlgItemText(IDC_CV_PERCENT_BEFORE, sentence);
        SetDlgItemText(IDC_CV_PERCENT_AFTER, u"");
    }

    // Two digits are enough for 23 and three for 100; 99 hours can still be typed and is refused
    // on OK.
    if (auto* hours = dynamic_cast<CEdit*>(GetDlgItem(IDC_CV_HOURS))) hours->LimitText(2);
    if (auto* percent = dynamic_cast<CEdit*>(GetDlgItem(IDC_CV_PERCENT))) percent->LimitText(3);
    return TRUE;
}

// While ramp time is excluded, the two exclusion boxes go together.
void CSetComplianceValuesDlg::OnApneaClicked() {
    if (IsDlgButtonChecked(IDC_CV_RAMP_EXCLUDED) == BST_CHECKED)
        CheckDlgButton(IDC_CV_NO_HYPOPNEA_CNT, IsDlgButtonChecked(IDC_CV_NO_APNEA_CNT));
}

void CSetComplianceValuesDlg::OnHypopneaClicked() {
    if (IsDlgButtonChecked(IDC_CV_RAMP_EXCLUDED) == BST_CHECKED)
        CheckDlgButton(IDC_CV_NO_APNEA_CNT, IsDlgButtonChecked(IDC_CV_NO_HYPOPNEA_CNT));
}

void CSetComplianceValuesDlg::OnRampExcludedClicked() {
    // Without the option the two boxes are disabled, and a click on the ramp button must not alter
    // their preset flags.
    if (!m_cntOption) return;
    // One checked and one clear box end as two checked, while two clear boxes stay clear. From
    // then on the other two handlers keep them equal.
    if (IsDlgButtonChecked(IDC_CV_NO_HYPOPNEA_CNT) != IsDlgButtonChecked(IDC_CV_NO_APNEA_CNT)) {
        CheckDlgButton(IDC_CV_NO_HYPOPNEA_CNT, BST_CHECKED);
        CheckDlgButton(IDC_CV_NO_APNEA_CNT, BST_CHECKED);
    }
}
