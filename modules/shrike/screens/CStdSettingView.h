#pragma once
// The fixed-pressure device's prescription form: set pressure with the patient's optional
// alteration, comfort pressure, ramp times and the humidifier, with a ramp diagram that follows
// every change. The main program shows it to edit the prescription a patient's memory card will
// carry; the card's group boxes choose what the card write takes. The record is changed only by
// OK.

#include <optional>

#include "modules/kit/screens/CpapRules.h"
#include "modules/kit/screens/SettingsForm.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"
#include "plover/drawings/Rampe.h"

namespace shrike {

class CStdSettingView : public modkit::SettingsForm<CTernBaseSettingsView> {
    DECLARE_DYNCREATE(CStdSettingView)

public:
    static constexpr UINT kTemplate = 5001;
    enum : int {
        IDC_TITLE = 13005,
        IDC_PRESSURE_TITLE = 13030,
        IDC_RAMP_TITLE = 13171,
        IDC_PRESSURE_GROUP = 13145,
        IDC_RAMP_GROUP = 13067,
        IDC_RAMP_DIAGRAM = 13173,
        IDC_RADIO_STEP_05 = 13148,
        IDC_RADIO_STEP_10 = 13056,
        IDC_PRESSURE_LABEL = 5032,
        IDC_PRESSURE_VALUE = 13174,
        IDC_PRESSURE_BAR = 13169,
        IDC_ALTER_LABEL_FIRST = 5048,  // to 5052, beside 13159 to 13163
        IDC_COMFORT_LABEL = 13167,
        IDC_COMFORT_VALUE = 13143,
        IDC_COMFORT_BAR = 13168,
        IDC_MAX_RAMP_LABEL = 13166,
        IDC_MAX_RAMP_VALUE = 13142,
        IDC_MAX_RAMP_BAR = 13165,
        IDC_RAMP_LABEL = 13147,
        IDC_RAMP_VALUE = 13141,
        IDC_RAMP_BAR = 13146,
        IDC_BUTTON_DEFAULT = 13140,
        IDC_BUTTON_OK = 13172,
    };

    CStdSettingView();
    ~CStdSettingView() override;

    void SetSettings(CTernStdSettings* settings) { m_pSettings = settings; }
    CTernStdSettings* GetSettings() const { return m_pSettings; }
    void SetMemoryCard(CTernDeviceSCard* card) { m_pSCard = card; }

    int GetIncrement() const { return m_nIncrement; }
    int GetWorkingPatientPressure() const { return m_nPatientPressure; }
    const Rampe& GetRamp() const { return m_Rampe; }
    CScrollBar& GetPressureBar() { return m_PressureBar; }
    CScrollBar& GetComfortBar() { return m_ComfortBar; }
    CScrollBar& GetRampBar() { return m_RampBar; }
    CScrollBar& GetMaxRampBar() { return m_MaxRampBar; }

    void UpdateCTRL() override;
    void InitializeControlsSettingsGroups() override;
    void UpdateStatic(CScrollBar* bar) override;
    BOOL DestroyWindow() override;

    void OnBnClickedRadio05();
    void OnBnClickedRadio10();
    void OnBnClickedCheckPressureAlter();
    void OnSetPressureAlter(UINT id);
    void OnBnClickedButtonDefault();
    void OnBnClickedButtonOk();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnPaint() override;

    void CheckSetting();
    LRESULT OnSetBaseSetting(WPARAM settings, LPARAM);

private:
    modkit::cpap::PressureLimits Limits() const;
    CString Pressure(int tenths) const;
    void ShowPatientPressure();
    void ShowAlteration(bool show);
    // The set-pressure bar's page and the comfort bar's range after the step or the patient
    // pressure changed.
    void UpdateRanges();
    void SetBar(CScrollBar& bar, int position);
    void SetText(int id, const CString& text);

    CTernStdSettings* m_pSettings = nullptr;  // not owned
    CTernStdSettings m_DefaultSettings;
    // The default record's ramp-activated flag once Default was pressed, for OK to take: no
    // control shows it.
    std::optional<int> m_defaultRampActivated;
    int m_nIncrement = modkit::kDefaultIncrement;
    int m_nPatientPressure = 0;
    CString m_strPatientPressure;
    Rampe m_Rampe;
    bool m_bRampMade = false;
    CStatic m_RampPlaceholder;
    CScrollBar m_PressureBar, m_ComfortBar, m_MaxRampBar, m_RampBar;
    CStatic m_PressureValue, m_ComfortValue, m_MaxRampValue, m_RampValue;
    CFont m_TitleFont;
};

}  // namespace shrike
