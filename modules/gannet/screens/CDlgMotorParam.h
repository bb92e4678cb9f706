#pragma once
// The after-sales dialog of the blower (motor) regulation of the auto-CPAP device: the motor
// block read with "@}", edited field by field with range checks and written back with "@{"; the
// live variables ("@?") polled every 100 ms into six values and two scrolling traces; the blower
// switched on and off and one speed or pressure set-point sent through the configuration. The
// device screen opens it with its worker paused; it talks to the device from the interface thread.
//
// Nothing is written to the device before a read of the block succeeded, and a refused field
// writes nothing. A lost link during the poll ends the dialog with kLostDevice.

#include <array>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/kit/service/MotorDialogRules.h"
#include "common/dialogs/CNTRDialog.h"
#include "platform/core/CString.h"

class CScrollBar;

namespace gannet {

class CDlgMotorParam : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgMotorParam)

public:
    static constexpr UINT kTemplate = 10183;
    static constexpr int kLostDevice = 1024;
    static constexpr UINT kPollTimer = 1;
    static constexpr UINT kPollPeriod = 100;  // ms
    static constexpr DWORD kReadBackPause = 500;  // ms between "@{" and the read-back
    static constexpr DWORD kSetPointPause = 100;  // ms after the configuration write
    // The block's fields but the mode byte, which the radios show.
    static constexpr std::size_t kFieldCount = 25;
    static constexpr std::size_t kLiveCount = 6;
    // The live values, in the order of their texts.
    enum Live { LIVE_PRESSURE, LIVE_VOLTAGE, LIVE_CURRENT, LIVE_SPEED, LIVE_FLOW, LIVE_TEMPERATURE };
    static constexpr COLORREF kChangedColour = RGB(200, 20, 20);

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    // The fields in the order the block's read fills them and the checks run: bytes 0 to 6,
    // 8 to 19, then the words and the last bytes.
    static const std::array<modkit::motor::Field, kFieldCount>& Fields();
    static const std::array<int, kLiveCount>& LiveControls();

    // Set by the opener before DoModal.
    CTernAutoProtocol* m_pProtocol = nullptr;  // not owned
    CTernAutoData m_Data;                      // the opener's copy; its current settings are used
    DefaultSensorsValue m_SensorDefaults;

    // True when check is off, or the text is accepted; otherwise the refusal box, and false.
    bool CheckValue(bool check, const CString& text, int min, int max, int step);
    bool CheckAllValues(bool check);
    static CString IntToString(int value) { return modkit::motor::IntToString(value); }
    static CString FloatToString(float value, int decimals) { return modkit::motor::FloatToString(value, decimals); }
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

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    void OnTimer(UINT_PTR id) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;

    // State, public for the device screen's tests.
    std::array<CString, kFieldCount> m_FieldText;
    std::array<CString, kFieldCount> m_PreviousFieldText;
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

protected:
    void DoDataExchange(CDataExchange* dx) override;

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
    CString GetWindowTextOf(int id) const;
    // Whether the text of control `id` differs from the one it had before the last load.
    bool IsChanged(int id) const;
    int FieldValue(std::size_t index) const;
    std::size_t FieldIndex(int position) const;
    // Set-point in the mode's unit: 1/10 cmH2O or speed.
    int ScrollUnit() const { return m_Mode == 0 ? 10 : 5; }
};

}  // namespace gannet
