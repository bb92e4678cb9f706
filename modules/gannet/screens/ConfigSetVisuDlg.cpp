#include "modules/gannet/screens/ConfigSetVisuDlg.h"

#include <algorithm>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/ConfigSettingsDlg.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "modules/kit/screens/ProgrammedSets.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

namespace {

enum : UINT {
    IDS_DISPLAY_PROGRAMMED = 2603,
    IDS_MODIFICATION = 2607,
    IDS_ROW = 2598,
    IDS_ROW_DATED = 2599,
    IDS_ROW_DATE_FORMAT = 2351,
    IDS_MODE = 2495,
    IDS_CPAP = 2575,
    IDS_LATENCY_TIME = 2359,
    IDS_RAMP_TIME = 2571,
    IDS_COMFORT_PRESSURE = 2667,
    IDS_MAX_PRESSURE = 2585,
    IDS_MIN_PRESSURE = 2586,
    IDS_PRESCRIBED_PRESSURE = 2574,
    IDS_PRESSURE_ALTER = 2340,
    IDS_YES = 2060,
    IDS_NO = 2341,
    IDS_CCPLUS = 2721,
};

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

ConfigSetVisuDlg::ConfigSetVisuDlg(CTernAutoData* data, CWnd* parent)
    : CNTRDialog(settings_ids::IDD_PROGRAMMED_SETS_VIEW, parent), m_pData(data) {
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, CTernAutoData* data, CWnd* parent)
    : CNTRDialog(templateId, parent), m_pData(data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

int ConfigSetVisuDlg::RowCount() const {
    // A device with more slots than rows shows the rows there are; one with fewer binds fewer.
    return std::clamp(m_SlotCount, 0, kRows);
}

BOOL ConfigSetVisuDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    CString caption = Text(IDS_DISPLAY_PROGRAMMED);
    if (!caption.IsEmpty()) SetWindowText(caption);
    SetDlgItemText(IDC_CURRENT_FRAME, u"");
    SetDlgItemTextIDS(IDC_BUTTON_MODIFICATION, static_cast<int>(IDS_MODIFICATION));
    const int rows = RowCount();
    m_RowFrames = std::vector<CWnd*>(static_cast<std::size_t>(rows), nullptr);
    m_ModeLines = std::vector<CStatic>(static_cast<std::size_t>(rows));
    m_RampLines = std::vector<CStatic>(static_cast<std::size_t>(rows));
    m_PressureLines = std::vector<CStatic>(static_cast<std::size_t>(rows));
    for (int j = 0; j < rows; ++j) {
        const auto i = static_cast<std::size_t>(j);
        m_RowFrames[i] = GetDlgItem(IDC_ROW_FRAME + j);
        m_ModeLines[i].SubclassDlgItem(static_cast<UINT>(IDC_MODE_LINE + j), this);
        m_RampLines[i].SubclassDlgItem(static_cast<UINT>(IDC_RAMP_LINE + j), this);
        m_PressureLines[i].SubclassDlgItem(static_cast<UINT>(IDC_PRESSURE_LINE + j), this);
        for (CWnd* line : {m_RowFrames[i], static_cast<CWnd*>(&m_ModeLines[i]), static_cast<CWnd*>(&m_RampLines[i]),
                           static_cast<CWnd*>(&m_PressureLines[i])})
            if (line && line->GetSafeHwnd()) line->SetWindowText(u"");
        for (CStatic* line : {&m_ModeLines[i], &m_RampLines[i], &m_PressureLines[i]})
            if (line->GetSafeHwnd()) line->EnableWindow(FALSE);
    }
    // The rows past the device's slots stay empty.
    for (int j = rows; j < kRows; ++j)
        for (int id : {IDC_ROW_FRAME + j, IDC_MODE_LINE + j, IDC_RAMP_LINE + j, IDC_PRESSURE_LINE + j})
            SetDlgItemText(id, u"");
    UpdateSetsText();
    return TRUE;
}

void ConfigSetVisuDlg::SetTexts(const CTernAutoSettings& s, CString& mode, CString& ramp, CString& pressure) {
    const CString unit = s.GetStringPressureUnit();
    // Pressures in the user's unit: raw tenths of cmH2O times the unit's factor.
    const auto shown = [&s](int raw) {
        return static_cast<double>(static_cast<float>(raw) * s.GetPressureUnitCoeff());
    };
    const bool autoMode = s.GetModeOsprey() != 0;
    CString part;

    mode = Text(IDS_MODE);
    if (autoMode) {
        CString pilot;
        s.GetPilotModeString(pilot);
        mode += u" : A-PAP " + pilot;
        part.Format(u" (%2.1f%s)", shown(s.GetPresMaxCmdPause()), unit);
        mode += part;
    } else {
        mode += u" : " + Text(IDS_CPAP);
    }

    ramp = Text(autoMode ? IDS_LATENCY_TIME : IDS_RAMP_TIME);
    part.Format(u":%dmin [max=%dmin] [", static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()));
    ramp += part + Text(IDS_COMFORT_PRESSURE);
    part.Format(u":%2.1f%s]", shown(static_cast<int>(s.GetComfortPressure())), unit);
    ramp += part;

    if (autoMode) {
        pressure = Text(IDS_MAX_PRESSURE);
        part.Format(u"=%2.1f%s-", shown(s.GetMaxPressure()), unit);
        pressure += part + Text(IDS_MIN_PRESSURE);
        part.Format(u"=%2.1f%s", shown(s.GetMinPressure()), unit);
        pressure += part;
    } else {
        pressure = Text(IDS_PRESCRIBED_PRESSURE) + u" : ";
        part.Format(u" %2.1f%s", shown(s.GetConsPressure()), unit);
        pressure += part;
        if (s.IsPressureAlter())
            part.Format(u" [%s : %s (%+2.1f%s)]", Text(IDS_PRESSURE_ALTER), Text(IDS_YES),
                        shown(static_cast<int>(s.GetPatientPressure())), unit);
        else
            part.Format(u" [%s : %s]", Text(IDS_PRESSURE_ALTER), Text(IDS_NO));
        pressure += part;
    }
    CString ccplus;
    s.GetCCPlusString(ccplus);
    pressure += u" [" + Text(IDS_CCPLUS) + u" : " + ccplus + u"]";
}

void ConfigSetVisuDlg::UpdateSetsText() {
    const int rows = RowCount();
    const auto row = [](auto& v, int j) {
        auto& s = v[static_cast<std::size_t>(j)];
        return s.GetSafeHwnd() ? &s : nullptr;
    };
    for (int j = 0; j < rows; ++j) {
        for (auto* lines : {&m_ModeLines, &m_RampLines, &m_PressureLines})
            if (CStatic* line = row(*lines, j)) line->SetWindowText(u"");
        if (j >= 1)
            if (CWnd* frame = m_RowFrames[static_cast<std::size_t>(j)]) {
                CString caption;
                caption.Format(IDS_ROW, j);
                frame->SetWindowText(caption);
            }
    }
    int i = 0;
    for (ConfigSet& set : m_Sets) {
        set.m_SetNumber = static_cast<unsigned>(i);
        if (i < rows) {
            if (i >= 1)
                if (CWnd* frame = m_RowFrames[static_cast<std::size_t>(i)]) {
                    frame->EnableWindow(TRUE);
                    CString caption;
                    caption.Format(IDS_ROW_DATED, i, set.GetConfigDateTime().Format(IDS_ROW_DATE_FORMAT));
                    frame->SetWindowText(caption);
                }
            CString mode, ramp, pressure;
            SetTexts(set.m_Settings, mode, ramp, pressure);
            const CString* texts[] = {&mode, &ramp, &pressure};
            int k = 0;
            for (auto* lines : {&m_ModeLines, &m_RampLines, &m_PressureLines}) {
                if (CStatic* line = row(*lines, i)) {
                    line->EnableWindow(TRUE);
                    line->SetWindowText(*texts[k]);
                }
                ++k;
            }
        }
        ++i;
    }
}

void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    if (!m_pData) return;
    const ConfigSet current(m_pData->CurrentSettings());
    ConfigSettingsDlg editing(m_pData, this);
    editing.m_SlotCount = m_SlotCount;
    editing.m_DefaultSettings = m_pData->GetDefaultSettings();
    editing.m_Sets = modkit::SetsStillToCome(current, m_Sets);
    if (editing.DoModal() != IDOK) return;
    m_Sets = editing.m_Sets;
    EndDialog(IDOK);
}

}  // namespace gannet
