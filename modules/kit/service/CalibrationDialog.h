#pragma once
// The after-sales calibration of a device's two sensors, on template 10494, as every module's
// device screen opens it from its service menu with its worker paused: each sensor's type, gain and
// offset as the motor block holds them; the gains changed on their spins and written while the
// dialog runs, each value only within its own sensor range and read back; the device's automatic
// offset calibration ("@A") on a device that is off; the defaults of the sensor types; the flow
// (and, on P, the mask pressure) every 200 ms. On exit it asks whether to keep the changes and
// writes the values read at opening back when the answer is no.
//
// A module gives its sensor ranges, how it reads "@?" and its configuration's on-line flag, the
// order of its voltages and its own mask-pressure flag.

#include <array>

#include "common/dialogs/CNTRDialog.h"
#include "modules/kit/data/DefaultSensorsValue.h"
#include "modules/kit/data/PARAM_MOTEUR.h"
#include "platform/core/CString.h"
#include "platform/ui/CSpinButtonCtrl.h"

namespace modkit {

class CommonCommandSet;

// One "@?" reading in the dialog's units.
struct CalibrationLiveValues {
    double sensorPressure = 0;  // cmH2O
    double maskPressure = 0;    // cmH2O
    double flow = 0;            // l/s
};

class CalibrationDialog : public CNTRDialog {
    DECLARE_DYNAMIC(CalibrationDialog)

public:
    static constexpr UINT kTemplate = 10494;
    static constexpr int kLostDevice = 1024;
    static constexpr UINT kPollTimer = 1;
    static constexpr UINT kPollPeriod = 200;       // ms
    static constexpr DWORD kEchoTimeout = 2000;    // ms
    static constexpr DWORD kSwitchOffWait = 5000;  // ms
    static constexpr COLORREF kAtLimitColour = RGB(255, 0, 0);

    // `showMaskPressure`: the module's own flag, kept from one opening to the next. The sensor
    // table and the flag outlive the dialog.
    CalibrationDialog(const SensorTable& sensors, bool& showMaskPressure, CWnd* parent);
    ~CalibrationDialog() override;

    // Voltage `index` (0 to 5, the statics 10489 to 10494) from millivolts, in volts by `format`.
    void SetVoltage(std::size_t index, const char16_t* format, int millivolts);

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

protected:
    // The module's command set; null until the opener gave it.
    virtual CommonCommandSet* Link() const = 0;
    // One "@?" reading; a link failure is a ProtocolException.
    virtual CalibrationLiveValues ReadLiveValues() = 0;
    // Whether the device's configuration, read now, says it is on line.
    virtual bool IsDeviceOnline() = 0;
    // The caption shown and hidden with the mask pressure; the kit's template has 10623.
    virtual int MaskPressureCaptionId() const;

    void DoDataExchange(CDataExchange* dx) override;

private:
    struct Values {
        int pressureOffset;
        int pressureGain;
        int flowOffset;
        int flowGain;
    };
    bool ValuesInRange(const Values& v) const;
    // Reads the block, puts the four values in, writes it when each lies in its range (or
    // unchecked) and reads it back into the values shown; false after a link failure (told
    // once), a refusal or a read-back that differs.
    bool WriteValues(const Values& v, bool checkRanges = true);
    void TakeBlock(const PARAM_MOTEUR& block);
    void ShowValues();
    void ReportLinkFailure();
    void StartPoll();
    void StopPoll();
    void ShowMaskPressure();

    bool m_bFailureShown = false;
    std::array<int, 2> m_PressureGainRange{0, 1000};
    bool& m_bShowMaskPressure;
};

}  // namespace modkit
