#pragma once
// The after-sales dialog of a device's blower (motor) regulation, on template 10183, as every
// module's device screen opens it from its hidden options with its worker paused: the motor block
// read with "@}", edited field by field with range checks and written back with "@{"; the live
// variables polled every 100 ms into six values and two scrolling traces; the blower switched on
// and off and one speed or pressure set-point sent through the configuration. It talks to the
// device from the interface thread.
//
// A module gives its field table (ranges, steps, formats, defaults), its sensor ranges, how it
// reads "@?" and how its configuration carries the blower and the set point.
//
// Nothing is written to the device before a read of the block succeeded, and a refused field
// writes nothing. A lost link during the poll ends the dialog with kLostDevice.
//
// A language module's layout of the template may carry the auxiliary regulation values (command
// 10422 and its controls); none of them reaches the device.

#include <array>
#include <span>
#include <vector>

#include "common/dialogs/CNTRDialog.h"
#include "modules/kit/data/DefaultSensorsValue.h"
#include "modules/kit/data/PARAM_MOTEUR.h"
#include "modules/kit/service/MotorDialogRules.h"
#include "platform/core/CString.h"

class CScrollBar;

namespace modkit {

class CommonCommandSet;

// One "@?" reading in the dialog's units.
struct MotorLiveValues {
    double pressure = 0;      // cmH2O
    double voltage = 0;       // V
    double current = 0;       // A
    int speed = 0;            // revolutions per second
    double linearFlow = 0;    // l/s
    int temperature = 0;      // degrees Celsius
    double currentTrace = 0;  // the current trace's value
};

class MotorParamDialog : public CNTRDialog {
    DECLARE_DYNAMIC(MotorParamDialog)

public:
    static constexpr UINT kTemplate = 10183;
    static constexpr int kLostDevice = 1024;
    static constexpr UINT kPollTimer = 1;
    static constexpr UINT kPollPeriod = 100;      // ms
    static constexpr DWORD kReadBackPause = 500;  // ms between "@{" and the read-back
    static constexpr DWORD kSetPointPause = 100;  // ms after the configuration write
    static constexpr std::size_t kLiveCount = 6;
    // The live values, in the order of their texts.
    enum Live { LIVE_PRESSURE, LIVE_VOLTAGE, LIVE_CURRENT, LIVE_SPEED, LIVE_FLOW, LIVE_TEMPERATURE };
    static constexpr COLORREF kChangedColour = RGB(200, 20, 20);
    // Where the block keeps what the set-point bar and the sensor checks need.
    static constexpr int kMaxFrequencyPosition = 0;
    static constexpr int kPidPmaxPosition = 18;
    static constexpr int kPidPminPosition = 19;
    static constexpr int kPressureOffsetPosition = 20;
    static constexpr int kPressureGainPosition = 22;
    static constexpr int kFlowOffsetPosition = 24;
    static constexpr int kFlowGainPosition = 26;
    // The auxiliary regulation values of command 10422, in the order of kAuxControls.
    static constexpr std::size_t kAuxCount = 15;
    static constexpr std::array<int, kAuxCount> kAuxControls = {10394, 10395, 10396, 10397, 10445, 10398, 10399, 10400,
                                                                10401, 10402, 10403, 10404, 10457, 10459, 10469};
    // The auxiliary flag byte (commands 10477 to 10479 and 10422) and its control.
    static constexpr int kAuxFlagsControl = 10463;

    // `fields`: the block's fields but the mode byte, in the order the read fills them and the
    // checks run. Both tables outlive the dialog.
    MotorParamDialog(std::span<const motor::Field> fields, const SensorTable& sensors, CWnd* parent);
    ~MotorParamDialog() override;

    static const std::array<int, kLiveCount>& LiveControls();

    // The sensor types, set by the opener before DoModal.
    DefaultSensorsValue m_SensorDefaults;

    // True when check is off, or the text is accepted; otherwise the refusal box, and false.
    bool CheckValue(bool check, const CString& text, int min, int max, int step);
    bool CheckAllValues(bool check);
    static CString IntToString(int value) { return motor::IntToString(value); }
    static CString FloatToString(float value, int decimals) { return motor::FloatToString(value, decimals); }
    // Reads the block and the live values into the fields; false when the block's read failed
    // (the fields then stay as they were and nothing can be written until a read succeeds).
    bool LoadMotorParam();

    void OnSendParameters();
    void OnDefault();
    void OnRead();
    void OnSendSetPoint();
    void OnStartMotor();
    void OnStopMotor();
    void OnSpeedMode();
    void OnPressureMode();
    // The commands of a layout with the auxiliary controls.
    void OnUpdateFields();
    void OnRestartTraces();
    void OnToggleAuxFlag(UINT id);
    void OnAuxDefaults();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    void OnTimer(UINT_PTR id) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;

    // State, public for the device screens' tests.
    std::vector<CString> m_FieldText;
    std::vector<CString> m_PreviousFieldText;
    std::array<CString, kLiveCount> m_LiveText;
    std::array<CString, kLiveCount> m_PreviousLiveText;
    int m_Mode = -1;  // 0 speed, 1 pressure; -1 until the first read
    int m_DeviceMode = -1;
    CString m_SetPointText;
    CString m_SetPointTypeText;
    CString m_MinCaption;
    CString m_MaxCaption;
    int m_ScrollValue = 0;
    int m_ScrollStep = 5;
    int m_LowerLimit = 0;  // 1/10 cmH2O
    int m_UpperLimit = 0;
    float m_Pressure = 0;  // cmH2O
    float m_CurrentTrace = 0;
    float m_LinearFlow = 0;  // l/s
    int m_MotorTemperature = 0;
    int m_TimerId = -1;
    bool m_bRunning = false;
    UINT m_TimerPeriod = kPollPeriod;
    int m_CurrentTraceX = 0;
    int m_CurrentTraceHeight = 0;
    int m_PressureTraceX = 0;
    int m_PressureTraceHeight = 0;
    // Whether the block now shown came from the device.
    bool m_bBlockRead = false;
    // The speed mode's conversions need a blower frequency and an upper pressure limit.
    bool m_bSpeedModeUsable = false;
    // A link failure is told once, until an exchange succeeds again.
    bool m_bFailureShown = false;
    // What command 10422 last showed: [Settings] "KDefaut" first, then fixed values.
    std::array<int, kAuxCount> m_AuxValues{};
    BYTE m_AuxFlags = 0;

protected:
    // The module's command set; null until the opener gave it.
    virtual CommonCommandSet* Link() const = 0;
    // One "@?" reading; a link failure is a ProtocolException.
    virtual MotorLiveValues ReadLiveValues() = 0;
    // The set-point bar's pressure limits and the set-point pressure (1/10 cmH2O) the module's
    // data object holds.
    virtual void SetPointSettings(int& lower, int& upper, int& setPoint) const = 0;
    // The device's configuration read into the module's data object.
    virtual void ReadConfiguration() = 0;
    // The configuration read last written with `pressure` as its set-point and patient pressure.
    virtual void WriteSetPoint(int pressure) = 0;
    // The configuration read and written with the blower's on-line flag `on`; when
    // `onlyWhenChanged`, nothing is written if the flag already was so.
    virtual void SetBlowerOnline(bool on, bool onlyWhenChanged) = 0;

    void DoDataExchange(CDataExchange* dx) override;

    // What the fields show until the first read; MotorMaxFreq's differs by module.
    const char16_t* m_MaxFrequencyPlaceholder = u"00";

private:
    // "@}" then "@{" with a read-back; false when nothing was written or the write failed.
    bool SendParameters();
    void ReportLinkFailure();
    void StartPoll();
    void StopPoll();
    void SetUpSetPointBar();
    void ShowSetPoint();
    void ClearTraces();
    void AdvanceTraces();
    void DrawTrace(UINT frameId, int& x, int& lastHeight, int height, COLORREF cursor, COLORREF line, bool wrapEarly);
    void ShowLiveValues(const MotorLiveValues& v, bool atRead);
    CString GetWindowTextOf(int id) const;
    // Whether the text of control `id` differs from the one it had before the last load.
    bool IsChanged(int id) const;
    int FieldValue(std::size_t index) const;
    std::size_t FieldIndex(int position) const;
    // Set-point in the mode's unit: 1/10 cmH2O or speed.
    int ScrollUnit() const { return m_Mode == 0 ? 10 : 5; }

    std::span<const motor::Field> m_Fields;
};

}  // namespace modkit
