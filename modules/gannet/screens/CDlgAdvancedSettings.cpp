#include "modules/gannet/screens/CDlgAdvancedSettings.h"

#include <cmath>

#include "common/base/CDM.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "platform/core/Profile.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", CNTRDialog)

namespace {

constexpr UINT IDS_DEFAULT = 2529;

// A setting of the record by its accessors.
using Getter = int (*)(const CTernAutoSettings&);
using Setter = void (*)(CTernAutoSettings&, int);

#define HERON_FIELD(name)                                                       \
    [](const CTernAutoSettings& s) { return static_cast<int>(s.Get##name()); }, \
        [](CTernAutoSettings& s, int v) { s.Set##name(v); }

struct Parameter {
    int label;
    int bar;
    Getter get;
    Setter set;
    int minimum;  // -1: the default record's lowest pressure
    int maximum;  // -1: the default record's highest pressure
    int page;
    UINT textId;  // 0: the format alone
    const char16_t* format;
};

constexpr int kLowest = -1;
constexpr int kHighest = -1;

const Parameter kParameters[] = {
    {10060, 10076, HERON_FIELD(TpsPause), 5, 100, 1, 2588, u"(s):%d"},
    {10056, 10074, HERON_FIELD(IncrePause), 1, 100, 1, 2576, u"(1/10%s):%d"},
    {10117, 10119, HERON_FIELD(SeuilDetPauseCentrale), 0, 100, 1, 0, u"SeuilDetPauseCent(%%):%d"},
    {10066, 10082, HERON_FIELD(DeltaTpsAug), 0, 60, 1, 2580, u"(s):%d"},
    {10062, 10073, HERON_FIELD(TpsAttenteRonfl), 1, 90, 1, 2578, u"(s):%d"},
    {10083, 10141, HERON_FIELD(TempsMiniRonfHaut), 0, 100, 1, 2581, u"(1/100tc):%d"},
    {10059, 10070, HERON_FIELD(IncreRonfl), 1, 100, 1, 2577, u"(1/10%s):%d"},
    {10163, 10072, HERON_FIELD(IncremRonflHyp), 1, 100, 1, 0, u"IncRflHypo(1/10%s):%d"},
    {10162, 10164, HERON_FIELD(MaxCmdOnSnoring), 1, 100, 1, 0, u"MxCmdOnSng(1/10%s):%d"},
    {10092, 10144, HERON_FIELD(TpsMiniHypop), 10, 250, 1, 2582, u"(1/10s):%d"},
    {10089, 10143, HERON_FIELD(PourCentDimAmpl), 1, 100, 1, 2583, u"(%%):%d"},
    {10087, 10142, HERON_FIELD(IncremHypop), 1, 100, 1, 2584, u"(1/10%s):%d"},
    {10065, 10079, HERON_FIELD(DeltaTpsDim), 0, 30, 1, 2579, u"(min):%d"},
    {10061, 10077, HERON_FIELD(DecremConsigne), 1, 100, 1, 0, u"DecFAST(1/10%s):%d"},
    {10161, 10160, HERON_FIELD(DecremConsSlow), 1, 100, 1, 0, u"DecSLOW(1/10%s):%d"},
    {10145, 10146, HERON_FIELD(DeltaTmpEvent), 1, 30, 1, 0, u"Delta Tmp Dim Event(min):%d"},
    {10140, 10139, HERON_FIELD(MaskPressureLimit), kLowest, kHighest, 10, 0, u"Mask Pres. Limit(%s):%d"},
    {10127, 10128, HERON_FIELD(DureePressionHaute), 1, 100, 1, 0, u"Durée Pression Haute(min):%d"},
    {10147, 10125, HERON_FIELD(PressionHauteMaxi), kLowest, kHighest, 1, 0, u"PresHauteMax(1/10%s):%d"},
    {10097, 10096, nullptr, nullptr, 45, 100, 1, 0, u"Normal Limit:%d"},
    {10101, 10099, HERON_FIELD(FlowLimit), 0, 100, 1, 0, u"Flow Limit:%d"},
    {10104, 10102, HERON_FIELD(ExpertLimit), 0, 100, 1, 0, u"Expert Limit:%d"},
    {10106, 10105, HERON_FIELD(SurfaceLimit), 0, 100, 1, 0, u"Surface Limit:%d"},
    {10112, 10116, HERON_FIELD(IncremFl), 0, 100, 1, 0, u"Inc Fl(1/10%s):%d"},
    {10129, 10130, HERON_FIELD(RunRefractoryPeriode), 1, 255, 1, 0, u"Run Refractory Period:%d"},
    {10131, 10132, HERON_FIELD(CmdSurXiemeRun), 1, 100, 1, 0, u"Cmd sur Xieme RUN:%d"},
    {10134, 10133, HERON_FIELD(CmdSurNiemeCycleEnRun), 1, 100, 1, 0, u"Cmd sur Nieme cycle RUN:%d"},
    {10110, 10109, HERON_FIELD(NbreCycleMaxRunBas), 1, 255, 1, 0, u"Nb cycle max RUN bas:%d"},
    {10135, 10136, HERON_FIELD(Coefficient_A_fuite), 0, 100, 1, 0, u"Fuite A(1/10.l/(mn.%s)):%d"},
    {10137, 10138, HERON_FIELD(Coefficient_B_fuite), 0, 100, 1, 0, u"Fuite B(l/min)):%d"},
    {10121, 10148, HERON_FIELD(SensibiliteInspi), 0, 10, 1, 0, u"Sensibilité Inspi:%d"},
    {10123, 10122, HERON_FIELD(SensibiliteExpi), 0, 10, 1, 0, u"Sensibilité Expi:%d"},
};

#undef HERON_FIELD

int ProfileThumbStep() {
    const int step = CWinAppProfile().GetProfileInt(u"Settings", u"Increment", 10);
    // 0 or garbage in the file would make every drag divide by zero.
    return step > 0 ? step : 10;
}

}  // namespace

CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent) : CNTRDialog(settings_ids::IDD_ADVANCED_SETTINGS, parent) {
    MapCommand(IDC_CHECK_PAUSE, &CDlgAdvancedSettings::OnBnClickedCheckPause);
    MapCommand(IDC_BUTTON_DEFAULT, &CDlgAdvancedSettings::OnBnClickedButtonDefault);
}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

int CDlgAdvancedSettings::NormalLimitToPosition(int normalLimit) {
    return CDM::Round(std::sqrt(static_cast<float>(std::max(normalLimit, 0))) * 10.0f);
}

int CDlgAdvancedSettings::PositionToNormalLimit(int position) {
    return CDM::Round(static_cast<float>(position) * static_cast<float>(position) / 100.0f);
}

void CDlgAdvancedSettings::BuildRows() {
    m_Bars.Clear();
    for (const Parameter& p : kParameters) {
        modkit::ScrollSettingRow row;
        row.labelId = p.label;
        row.barId = p.bar;
        row.minimum = p.minimum == kLowest ? m_DefaultSettings.GetLimMiniPressure() : p.minimum;
        row.maximum = p.maximum == kHighest ? m_DefaultSettings.GetLimMaxiPressure() : p.maximum;
        row.page = p.page;
        if (p.get) {
            row.position = [this, get = p.get] { return get(m_Settings); };
            row.defaultPosition = [this, get = p.get] { return get(m_DefaultSettings); };
            row.store = [this, set = p.set](int v) { set(m_Settings, v); };
        } else {
            row.position = [this] { return NormalLimitToPosition(m_Settings.GetNormalLimit()); };
            row.defaultPosition = [this] { return NormalLimitToPosition(m_DefaultSettings.GetNormalLimit()); };
            row.store = [this](int v) { m_Settings.SetNormalLimit(PositionToNormalLimit(v)); };
        }
        CString prefix;
        if (p.textId) prefix.LoadString(p.textId);
        const CString format = prefix + p.format;
        const bool withUnit = format.Find(u"%s") >= 0;
        // The mask limit is a pressure in tenths, shown in whole units.
        const bool tenths = p.bar == IDC_MASK_PRESSURE_BAR;
        row.label = [this, format, withUnit, tenths](int position) {
            const int value = tenths ? position / 10 : position;
            CString text;
            if (withUnit)
                text.Format(format, m_Unit, value);
            else
                text.Format(format, value);
            return text;
        };
        m_Bars.Add(std::move(row));
    }
}

BOOL CDlgAdvancedSettings::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_Unit = m_Settings.GetPressureUnit() == PRESSURE_UNIT_HPA ? CString(u"hPa") : CString(u"cmH2O");
    m_ThumbStep = ProfileThumbStep();

    m_CheckPause.SubclassDlgItem(IDC_CHECK_PAUSE, this);
    m_CheckHypopnea.SubclassDlgItem(IDC_CHECK_HYPOPNEA, this);
    m_CheckSnoring.SubclassDlgItem(IDC_CHECK_SNORING, this);
    m_CheckCardiac.SubclassDlgItem(IDC_CHECK_CARDIAC, this);
    if (m_Settings.GetModeOsprey() == 0) {
        for (CButton* box : {&m_CheckPause, &m_CheckHypopnea, &m_CheckSnoring, &m_CheckCardiac})
            if (box->GetSafeHwnd()) box->EnableWindow(FALSE);
    } else {
        ShowOptions(m_Settings.GetModeOsprey());
    }

    BuildRows();
    m_Bars.Init(*this);
    SetDlgItemTextIDS(IDC_BUTTON_DEFAULT, static_cast<int>(IDS_DEFAULT));
    return TRUE;
}

void CDlgAdvancedSettings::ShowOptions(int mode) {
    if (m_CheckCardiac.GetSafeHwnd()) m_CheckCardiac.SetCheck((mode & MODE_CARDIAC) ? BST_CHECKED : BST_UNCHECKED);
    if (m_CheckPause.GetSafeHwnd()) m_CheckPause.SetCheck((mode & MODE_PAUSE) ? BST_CHECKED : BST_UNCHECKED);
    if (!(mode & MODE_PAUSE) && m_CheckCardiac.GetSafeHwnd()) m_CheckCardiac.SetCheck(BST_UNCHECKED);
    if (m_CheckCardiac.GetSafeHwnd()) m_CheckCardiac.EnableWindow((mode & MODE_PAUSE) != 0);
    if (m_CheckHypopnea.GetSafeHwnd()) m_CheckHypopnea.SetCheck((mode & MODE_HYPOPNEA) ? BST_CHECKED : BST_UNCHECKED);
    if (m_CheckSnoring.GetSafeHwnd()) m_CheckSnoring.SetCheck((mode & MODE_SNORING) ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgAdvancedSettings::UpdateStatic(CScrollBar* bar) {
    m_Bars.UpdateStatic(bar);
}

void CDlgAdvancedSettings::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_Bars.OnHScroll(bar, code, pos, m_ThumbStep);
    CNTRDialog::OnHScroll(code, pos, bar);
}

void CDlgAdvancedSettings::OnBnClickedCheckPause() {
    if (m_CheckPause.GetCheck() == BST_CHECKED) {
        m_CheckCardiac.EnableWindow(TRUE);
    } else {
        m_CheckCardiac.SetCheck(BST_UNCHECKED);
        m_CheckCardiac.EnableWindow(FALSE);
    }
}

void CDlgAdvancedSettings::OnBnClickedButtonDefault() {
    m_Bars.Default();
    if (m_Settings.GetModeOsprey() != 0) ShowOptions(m_DefaultSettings.GetOspreyMemory());
}

void CDlgAdvancedSettings::OnOK() {
    m_Bars.Store();
    int mode = m_Settings.GetModeOsprey();
    if (mode != 0) {
        const auto bit = [&mode](const CButton& box, int mask) {
            if (!box.GetSafeHwnd()) return;
            mode = box.GetCheck() == BST_CHECKED ? (mode | mask) : (mode & ~mask);
        };
        bit(m_CheckCardiac, MODE_CARDIAC);
        bit(m_CheckPause, MODE_PAUSE);
        // Cardiac oscillations mean nothing without pauses.
        if (m_CheckPause.GetSafeHwnd() && m_CheckPause.GetCheck() != BST_CHECKED) mode &= ~(MODE_PAUSE | MODE_CARDIAC);
        bit(m_CheckHypopnea, MODE_HYPOPNEA);
        bit(m_CheckSnoring, MODE_SNORING);
        m_Settings.SetModeOsprey(mode, false);
    }
    CNTRDialog::OnOK();
}

}  // namespace gannet
