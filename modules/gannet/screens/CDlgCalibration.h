#pragma once
// The after-sales calibration of the auto-CPAP device's two sensors: each sensor's type, gain and
// offset as the motor block holds them; the gains changed on their spins and written while the
// dialog runs, each value only within its own sensor range and read back; the device's automatic
// offset calibration ("@A") on a device that is off; the defaults of the sensor types; the flow
// (and, on P, the mask pressure) every 200 ms. On exit it asks whether to keep the changes and
// writes the values read at opening back when the answer is no.

#include <array>

#include "common/dialogs/CNTRDialog.h"
#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "platform/core/CString.h"
#include "platform/ui/CSpinButtonCtrl.h"

namespace gannet {

class CDlgCalibration : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgCalibration)

public:
    static constexpr UINT kTemplate = 10494;
    static constexpr int kLostDevice = 1024;
    static constexpr UINT kPollTimer = 1;
    static constexpr UINT kPollPeriod = 200;       // ms
    static constexpr DWORD kEchoTimeout = 2000;    // ms
    static constexpr DWORD kSwitchOffWait = 5000;  // ms
    static constexpr COLORREF kAtLimitColour = RGB(255, 0, 0);

    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // The six voltages in millivolts, each under its own label.
    void SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5, int busVoltage);

    // Whether the value lies in its sensor type's range (an unknown pressure type: 0..1000).
    bool PressureGainInRange(int gain) const;
    bool PressureOffsetInRange(int offset) const;
    bool FlowGainInRange(int gain) const;
    bool FlowOffsetInRange(int offset) const;

    void OnAutomaticOffsets();
    void OnDefault();
    void OnValueChanged();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    void OnTimer(UINT_PTR id) override;

    CTernAutoProtocol* m_pProtocol = nullptr;  // not owned; set by the opener
    int m_TimerId = -1;
    UINT m_TimerPeriod = kPollPeriod;
    bool m_bRunning = false;
    std::array<CString, 6> m_Voltage;  // statics 10489 to 10494
    CSpinButtonCtrl m_SpinPressureGain;
    int m_PressureGain = 0;
    CSpinButtonCtrl m_SpinPressureOffset;
    int m_PressureOffset = 0;
    CSpinButtonCtrl m_SpinFlowGain;
    int m_FlowGain = 0;
    CSpinButtonCtrl m_SpinFlowOffset;
    int m_FlowOffset = 0;
    DefaultSensorsValue m_SensorDefaults;
    float m_SensorPressure = 0;  // cmH2O
    float m_MaskPressure = 0;    // cmH2O
    float m_FlowLs = 0;
    float m_FlowLpm = 0;
    bool m_bAutoCalibration = false;
    bool m_bValueEdited = false;
    bool m_bPressureLabelRed = false;
    bool m_bFlowLabelRed = false;
    int m_OpenPressureOffset = 0;
    int m_OpenPressureGain = 0;
    int m_OpenFlowGain = 0;
    int m_OpenFlowOffset = 0;
    int m_DefPressureOffset = 0;
    int m_DefPressureGain = 0;
    int m_DefFlowGain = 0;
    int m_DefFlowOffset = 0;

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    struct Values {
        int pressureOffset;
        int pressureGain;
        int flowOffset;
        int flowGain;
    };
    bool ValuesInRange(const Values& v) const;
    // Reads the block, puts the four values in, writes it when each lies in its range and reads
    // it back into the values shown; false after a link failure (told once) or a refusal.
    bool WriteValues(const Values& v);
    void TakeBlock(const _PARAM_MOTEUR& block);
    void ShowValues();
    void ReportLinkFailure();
    void StartPoll();
    void StopPoll();
    void ShowMaskPressure();

    bool m_bFailureShown = false;
    std::array<int, 2> m_PressureGainRange{0, 1000};
};

}  // namespace gannet
