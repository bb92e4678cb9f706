#include "modules/gannet/screens/CDlgMotorParam.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Sync.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/MessageBox.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

namespace {

using modkit::motor::Field;

// clang-format off
constexpr std::array<Field, CDlgMotorParam::kFieldCount> kFields{{
    {10359, 0, u"%1d", 10, 99, 1, u"60"},     // MotorMaxFreq
    {10360, 1, u"%1d", 0, 99, 1, u"70"},      // MotorMinVoltage
    {10358, 2, u"%1d", 20, 99, 1, u"50"},     // MaxCurrent
    {10356, 3, u"%1d", 5, 90, 5, u"15"},      // IsrMotorFrequency
    {10340, 4, u"%1d", 0, 99, 1, u"3"},       // Kslide
    {10341, 5, u"%1d", 0, 99, 1, u"7"},       // Kslf
    {10362, 6, u"%1d", 0, 99, 1, u"4"},       // OpenLoopRampDelay
    {10364, 8, u"%1d", 0, 99, 1, u"50"},      // PID IKp
    {10363, 9, u"%1d", 0, 99, 1, u"15"},      // PID IKi
    {10312, 10, u"%1d", 0, 99, 1, u"10"},     // PID Imax
    {10311, 11, u"%1d", 0, 99, 1, u"10"},     // PID Imin
    {10372, 12, u"%1d", 0, 99, 1, u"10"},     // PID SKp
    {10371, 13, u"%1d", 0, 99, 1, u"40"},     // PID SKi
    {10343, 14, u"%1d", 0, 99, 1, u"40"},     // PID Smax
    {10373, 15, u"%1d", 0, 99, 1, u"40"},     // PID Smin
    {10370, 16, u"%1d", 0, 99, 1, u"6"},      // PID PKp
    {10318, 17, u"%1d", 0, 99, 1, u"20"},     // PID PKi
    {10345, 18, u"%1d", 0, 99, 1, u"95"},     // PID Pmax
    {10344, 19, u"%1d", 0, 99, 1, u"20"},     // PID Pmin
    {10375, 20, u"%4d", 1001, 2999, 1, nullptr},  // PressureSensorOffset
    {10374, 22, u"%4d", 0, 1000, 1, nullptr},     // PressureSensorGain
    {10355, 24, u"%4d", 1451, 5449, 1, nullptr},  // FlowSensorOffset
    {10354, 26, u"%2d", 0, 200, 1, nullptr},      // FlowSensorGain
    {10353, 27, u"%2d", 6, 99, 1, u"30"},     // DelayI2C
    {10330, 28, u"%2d", 10, 99, 1, u"30"},    // WriteDelayI2C
}};
// clang-format on

constexpr std::array<int, CDlgMotorParam::kLiveCount> kLiveControls{10357, 10349, 10342, 10361, 10480, 10483};

constexpr int kMaxFrequencyPosition = 0;
constexpr int kPidPmaxPosition = 18;
constexpr int kPidPminPosition = 19;
constexpr int kPressureOffsetPosition = 20;
constexpr int kPressureGainPosition = 22;
constexpr int kFlowOffsetPosition = 24;
constexpr int kFlowGainPosition = 26;

constexpr int kSetPoint = 10350;
constexpr int kSetPointType = 10380;
constexpr int kMinCaption = 10352;
constexpr int kMaxCaption = 10351;
constexpr int kSetPointBar = 10197;
constexpr int kSendSetPointButton = 10379;
constexpr int kSendButton = 10415;
constexpr int kReadButton = 10347;
constexpr int kSpeedRadio = 10377;
constexpr int kCurrentTraceFrame = 10420;
constexpr int kPressureTraceFrame = 10419;

constexpr const char16_t* kCaption = u"Heron";
constexpr const char16_t* kRefused = u"valeur non accept\u00e9e";
constexpr const char16_t* kWriteDone = u"Ecriture OK";
constexpr const char16_t* kApplyFirst = u"Veuillez appliquer les changements de param\u00e8tres avant";
// Where the device has not given its block, nothing may be written over it.
constexpr const char16_t* kReadFirst = u"Lecture des param\u00e8tres impossible : rien n'est envoy\u00e9";
constexpr const char16_t* kNoSpeedMode = u"Mode vitesse impossible : MotorMaxFreq ou pression maximale nulle";

CString Format(const char16_t* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString FormatFloat(const char16_t* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC_NAMED(CDlgMotorParam, "CDlgMotorParam", CNTRDialog)

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(10415, &CDlgMotorParam::OnSendParameters);
    MapCommand(10346, &CDlgMotorParam::OnDefault);
    MapCommand(10347, &CDlgMotorParam::OnRead);
    MapCommand(10379, &CDlgMotorParam::OnSendSetPoint);
    MapCommand(10409, &CDlgMotorParam::OnStartMotor);
    MapCommand(10408, &CDlgMotorParam::OnStopMotor);
    MapCommand(10377, &CDlgMotorParam::OnSpeedMode);
    MapCommand(10376, &CDlgMotorParam::OnPressureMode);
}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

const std::array<int, CDlgMotorParam::kLiveCount>& CDlgMotorParam::LiveControls() {
    return kLiveControls;
}

std::size_t CDlgMotorParam::FieldIndex(int position) const {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].position == position) return i;
    return 0;
}

int CDlgMotorParam::FieldValue(std::size_t index) const {
    return modkit::motor::LeadingInteger(m_FieldText[index]);
}

void CDlgMotorParam::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    for (std::size_t i = 0; i < kFields.size(); ++i) DDX_Text(dx, kFields[i].control, m_FieldText[i]);
    for (std::size_t i = 0; i < kLiveControls.size(); ++i) DDX_Text(dx, kLiveControls[i], m_LiveText[i]);
    DDX_Text(dx, kSetPoint, m_SetPointText);
    DDX_Text(dx, kSetPointType, m_SetPointTypeText);
    DDX_Text(dx, kMinCaption, m_MinCaption);
    DDX_Text(dx, kMaxCaption, m_MaxCaption);
    DDX_Radio(dx, kSpeedRadio, m_Mode);
    DDX_Scroll(dx, kSetPointBar, m_ScrollValue);
}

BOOL CDlgMotorParam::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // The base gives Cancel its interface text; this dialog keeps the template's own.
    SetDlgItemText(IDCANCEL, u"Retour au programme");
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const int position = kFields[i].position;
        if (position == kPressureOffsetPosition || position == kPressureGainPosition ||
            position == kFlowOffsetPosition)
            m_FieldText[i] = u"00000";
        else if (position == kMaxFrequencyPosition)
            m_FieldText[i] = u"00";
        else
            m_FieldText[i] = u"000";
    }
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const int position = kFields[i].position;
        const bool sensor = position == kPressureOffsetPosition || position == kPressureGainPosition ||
                            position == kFlowOffsetPosition;
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kFields[i].control))) edit->LimitText(sensor ? 5 : 3);
    }
    for (std::size_t i = 0; i < 4; ++i)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kLiveControls[i]))) edit->LimitText(5);
    UpdateData(FALSE);
    LoadMotorParam();
    m_ScrollStep = m_Mode == 0 ? 10 : 5;
    StartPoll();
    return TRUE;
}

void CDlgMotorParam::StartPoll() {
    m_TimerId = SetTimer(kPollTimer, m_TimerPeriod) != 0 ? static_cast<int>(kPollTimer) : -1;
    m_bRunning = m_TimerId != -1;
}

void CDlgMotorParam::StopPoll() {
    if (m_TimerId != -1) KillTimer(static_cast<UINT_PTR>(m_TimerId));
    m_TimerId = -1;
    m_bRunning = false;
}

void CDlgMotorParam::ReportLinkFailure() {
    if (m_bFailureShown) return;
    m_bFailureShown = true;
    AfxMessageBox(m_pProtocol ? m_pProtocol->GetMsgStrID() : 0u, MB_OK);
}

bool CDlgMotorParam::CheckValue(bool check, const CString& text, int min, int max, int step) {
    if (!check || modkit::motor::IsAccepted(text, min, max, step)) return true;
    MessageBox(kRefused, kCaption, MB_OK);
    return false;
}

bool CDlgMotorParam::CheckAllValues(bool check) {
    bool accepted = true;
    if (check) {
        if (!UpdateData(TRUE)) return false;
        for (std::size_t i = 0; i < kFields.size() && accepted; ++i) {
            const Field& f = kFields[i];
            int min = f.min, max = f.max, def = 0;
            // The sensors' ranges are those of their types.
            if (f.position == kPressureGainPosition) m_SensorDefaults.GetPressureSensorGain(min, max, def);
            if (f.position == kPressureOffsetPosition) m_SensorDefaults.GetPressureSensorOffset(min, max, def);
            if (f.position == kFlowGainPosition) m_SensorDefaults.GetFlowSensorGain_default(min, max, def);
            if (f.position == kFlowOffsetPosition) m_SensorDefaults.GetFlowSensorOffset(min, max, def);
            accepted = CheckValue(true, m_FieldText[i], min, max, f.step);
        }
        const struct {
            Live live;
            int max;
        } liveChecks[] = {{LIVE_PRESSURE, 255}, {LIVE_VOLTAGE, 255}, {LIVE_SPEED, 9999}, {LIVE_CURRENT, 9999}};
        for (const auto& c : liveChecks) {
            if (!accepted) break;
            accepted = CheckValue(true, m_LiveText[c.live], 0, c.max, 1);
        }
    } else {
        UpdateData(FALSE);
    }
    Invalidate();
    UpdateWindow();
    return accepted;
}

bool CDlgMotorParam::LoadMotorParam() {
    if (!m_pProtocol) return false;
    _PARAM_MOTEUR block;
    try {
        m_pProtocol->GetMotorParam(block);
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        // What the device holds is unknown: the fields stay and nothing may be sent over it.
        m_bBlockRead = false;
        return false;
    }
    m_bFailureShown = false;
    m_PreviousFieldText = m_FieldText;
    m_PreviousLiveText = m_LiveText;
    for (std::size_t i = 0; i < kFields.size(); ++i)
        m_FieldText[i] = Format(kFields[i].readFormat, modkit::motor::ValueAt(block, kFields[i].position));
    m_Mode = m_DeviceMode = block.bytes[_PARAM_MOTEUR::kRegulationModeByte] & 1;

    DEVICE_VAR variables;
    try {
        m_pProtocol->GetDeviceVariable(variables);
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        variables = DEVICE_VAR{};
    }
    m_LiveText[LIVE_PRESSURE] = FormatFloat(u"%.1f", variables.Pressure / 10.0);
    m_LiveText[LIVE_VOLTAGE] = FormatFloat(u"%.1f", variables.Voltage / 10.0);
    m_LiveText[LIVE_CURRENT] = FormatFloat(u"%.2f", variables.MotorCurrent / 100.0);
    m_LiveText[LIVE_SPEED] = Format(u"%04d", variables.MotorSpeed);
    m_LinearFlow = (static_cast<float>(variables.LinearFlow) - 300.0f) / 100.0f;
    m_MotorTemperature = variables.MotorTemperature;
    m_LiveText[LIVE_FLOW] = FormatFloat(u"%g", static_cast<double>(m_LinearFlow));
    m_LiveText[LIVE_TEMPERATURE] = Format(u"%d", m_MotorTemperature);

    const CTernAutoSettings& settings = m_Data.CurrentSettings();
    m_LowerLimit = settings.GetLimMiniPressure();
    m_UpperLimit = settings.GetLimMaxiPressure();
    CheckAllValues(false);
    SetUpSetPointBar();
    UpdateData(TRUE);
    m_bBlockRead = true;
    return true;
}

void CDlgMotorParam::SetUpSetPointBar() {
    auto* bar = static_cast<CScrollBar*>(GetDlgItem(kSetPointBar));
    if (!bar) return;
    const int c = m_Data.CurrentSettings().GetConsPressure();
    int low = m_LowerLimit, high = m_UpperLimit, value = c;
    m_bSpeedModeUsable = false;
    if (m_Mode == 0) {
        const int f = FieldValue(FieldIndex(kMaxFrequencyPosition));
        m_SetPointTypeText = u"Consigne vitesse";
        int speed = 0;
        if (!modkit::motor::SpeedRange(f, FieldValue(FieldIndex(kPidPminPosition)),
                                       FieldValue(FieldIndex(kPidPmaxPosition)), low, high) ||
            !modkit::motor::SpeedOfPressure(f, c, m_UpperLimit, speed)) {
            // No conversion without a blower frequency and an upper limit: no set-point either.
            m_MinCaption = m_MaxCaption = m_SetPointText = u"-";
            bar->SetScrollRange(0, 0);
            bar->EnableWindow(FALSE);
            m_ScrollValue = 0;
            m_ScrollStep = 10;
            UpdateData(FALSE);
            return;
        }
        m_bSpeedModeUsable = true;
        value = speed;
        m_MinCaption = Format(u"%d", low);
        m_MaxCaption = Format(u"%d", high);
        m_ScrollStep = 10;
    } else {
        m_SetPointTypeText = u"Consigne pression";
        m_MinCaption = FormatFloat(u"%.1f", low / 10.0);
        m_MaxCaption = FormatFloat(u"%.1f", high / 10.0);
        m_ScrollStep = 5;
    }
    bar->EnableWindow(TRUE);
    bar->SetScrollRange(low, high);
    bar->SetScrollPos(value);
    if (value < low) {
        m_SetPointText = m_MinCaption;
        m_ScrollValue = low;
    } else if (value > high) {
        m_SetPointText = m_MaxCaption;
        m_ScrollValue = high;
    } else {
        m_ScrollValue = bar->GetScrollPos();
        ShowSetPoint();
    }
    UpdateData(FALSE);
}

void CDlgMotorParam::ShowSetPoint() {
    m_SetPointText = m_Mode == 0 ? Format(u"%d", m_ScrollValue) : FormatFloat(u"%.1f", m_ScrollValue / 10.0);
}

bool CDlgMotorParam::SendParameters() {
    if (!m_pProtocol || !m_bBlockRead) {
        MessageBox(kReadFirst, kCaption, MB_OK);
        return false;
    }
    if (!CheckAllValues(true)) return false;
    if (CWnd* button = GetDlgItem(kSendButton)) button->EnableWindow(FALSE);
    _PARAM_MOTEUR block = modkit::motor::BuildBlock(kFields, m_FieldText, m_Mode);
    bool written = true;
    try {
        m_pProtocol->SetMotorParam(block);
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        written = false;
    }
    Sleep(kReadBackPause);
    // The fields show what the device holds now, whatever the write did.
    const bool readBack = LoadMotorParam();
    if (CWnd* button = GetDlgItem(kSendButton)) button->EnableWindow(TRUE);
    const bool confirmed = written && readBack && modkit::motor::BuildBlock(kFields, m_FieldText, m_Mode) == block;
    if (confirmed) MessageBox(kWriteDone, kCaption, MB_OK);
    return confirmed;
}

void CDlgMotorParam::OnSendParameters() {
    SendParameters();
}

void CDlgMotorParam::OnDefault() {
    m_PreviousFieldText = m_FieldText;
    m_PreviousLiveText = m_LiveText;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const Field& f = kFields[i];
        if (f.defaultText) {
            m_FieldText[i] = f.defaultText;
            continue;
        }
        // An unknown pressure sensor type leaves its two texts as they are.
        if (f.position == kPressureOffsetPosition) m_SensorDefaults.GetPressureSensorOffset_default(m_FieldText[i]);
        if (f.position == kPressureGainPosition) m_SensorDefaults.GetPressureSensorGain_default(m_FieldText[i]);
        if (f.position == kFlowOffsetPosition) m_SensorDefaults.GetFlowSensorOffset_default(m_FieldText[i]);
        if (f.position == kFlowGainPosition) m_SensorDefaults.GetFlowSensorGain_default(m_FieldText[i]);
    }
    m_Mode = m_DeviceMode = 1;
    CheckAllValues(false);
}

void CDlgMotorParam::OnRead() {
    if (CWnd* button = GetDlgItem(kReadButton)) button->EnableWindow(FALSE);
    LoadMotorParam();
    if (CWnd* button = GetDlgItem(kReadButton)) button->EnableWindow(TRUE);
}

void CDlgMotorParam::OnSpeedMode() {
    m_Mode = 0;
}

void CDlgMotorParam::OnPressureMode() {
    m_Mode = 1;
}

void CDlgMotorParam::OnSendSetPoint() {
    if (m_Mode != m_DeviceMode) {
        MessageBox(kApplyFirst, kCaption, MB_OK);
        return;
    }
    if (!m_pProtocol || m_Mode < 0) return;
    if (m_Mode == 0 && !m_bSpeedModeUsable) {
        MessageBox(kNoSpeedMode, kCaption, MB_OK);
        return;
    }
    if (CWnd* button = GetDlgItem(kSendSetPointButton)) button->EnableWindow(FALSE);
    try {
        m_pProtocol->GetDeviceCurrentConfiguration(m_Data);
        CString text;
        GetDlgItemText(kSetPoint, text);
        int c = 0;
        if (m_Mode == 1) {
            c = static_cast<int>(std::strtod(text.ToUtf8().c_str(), nullptr) * 10);
        } else {
            modkit::motor::PressureOfSpeed(modkit::motor::LeadingInteger(text), m_UpperLimit,
                                           FieldValue(FieldIndex(kMaxFrequencyPosition)), c);
        }
        // Never outside what the device allows, whatever was typed.
        CTernAutoSettings& settings = m_Data.CurrentSettings();
        c = std::max(settings.GetLimMiniPressure(), std::min(c, settings.GetLimMaxiPressure()));
        settings.SetConsPressure(c);
        settings.SetPatientPressure(static_cast<unsigned>(c));
        m_pProtocol->SetConfiguration(m_Data);
        Sleep(kSetPointPause);
        m_bFailureShown = false;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
    }
    if (CWnd* button = GetDlgItem(kSendSetPointButton)) button->EnableWindow(TRUE);
}

void CDlgMotorParam::OnStartMotor() {
    ClearTraces();
    if (m_pProtocol) {
        CTernAutoData configuration;
        configuration.SetDeviceType(m_Data.GetDeviceType());
        try {
            m_pProtocol->GetDeviceCurrentConfiguration(configuration);
            if (!configuration.CurrentSettings().IsOnline()) {
                configuration.CurrentSettings().SetOnline(1);
                m_pProtocol->SetConfiguration(configuration);
            }
            m_bFailureShown = false;
        } catch (ProtocolException* e) {
            e->Delete();
            ReportLinkFailure();
        }
    }
    StopPoll();
    StartPoll();
}

void CDlgMotorParam::OnStopMotor() {
    if (!m_pProtocol) return;
    CTernAutoData configuration;
    configuration.SetDeviceType(m_Data.GetDeviceType());
    try {
        m_pProtocol->GetDeviceCurrentConfiguration(configuration);
        configuration.CurrentSettings().SetOnline(0);
        m_pProtocol->SetConfiguration(configuration);
        m_bFailureShown = false;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
    }
}

void CDlgMotorParam::OnOK() {
    // A refused field keeps the dialog open before anything reaches the device.
    if (!CheckAllValues(true)) return;
    OnStopMotor();
    if (SendParameters()) EndDialog(IDOK);
}

void CDlgMotorParam::OnCancel() {
    StopPoll();
    EndDialog(IDCANCEL);
}

bool CDlgMotorParam::IsChanged(int id) const {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].control == id) return GetWindowTextOf(id) != m_PreviousFieldText[i];
    for (std::size_t i = 0; i < 4; ++i)
        if (kLiveControls[i] == id) return GetWindowTextOf(id) != m_PreviousLiveText[i];
    return false;
}

CString CDlgMotorParam::GetWindowTextOf(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

HBRUSH CDlgMotorParam::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CNTRDialog::OnCtlColor(dc, control, kind);
    if (!control) return brush;
    const int id = control->GetDlgCtrlID();
    const bool alwaysRed = id == kLiveControls[LIVE_FLOW] || id == kLiveControls[LIVE_TEMPERATURE];
    dc->SetTextColor(alwaysRed || IsChanged(id) ? kChangedColour : RGB(0, 0, 0));
    return brush;
}

void CDlgMotorParam::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    auto* bar = static_cast<CScrollBar*>(GetDlgItem(kSetPointBar));
    if (bar && scrollBar == bar && m_Mode >= 0) {
        const int m = ScrollUnit();
        int v = m_ScrollValue;
        switch (code) {
            case SB_LINELEFT:
                bar->SetScrollPos(modkit::motor::LineLeft(v, m_ScrollStep, m));
                break;
            case SB_LINERIGHT:
                bar->SetScrollPos(modkit::motor::LineRight(v, m_ScrollStep, m));
                break;
            case SB_THUMBPOSITION:
                bar->SetScrollPos(modkit::motor::SnapThumb(static_cast<int>(pos), m));
                break;
            case SB_ENDSCROLL:
                m_ScrollStep = m;
                break;
            default:
                break;
        }
        m_ScrollValue = bar->GetScrollPos();
        ShowSetPoint();
        // Only the set-point's text: the fields being edited keep what was typed into them.
        SetDlgItemText(kSetPoint, m_SetPointText);
    }
    CNTRDialog::OnHScroll(code, pos, scrollBar);
}

void CDlgMotorParam::OnTimer(UINT_PTR id) {
    if (id != kPollTimer || m_TimerId == -1) {
        CNTRDialog::OnTimer(id);
        return;
    }
    StopPoll();
    if (!m_pProtocol) return;
    try {
        DEVICE_VAR v;
        m_pProtocol->GetDeviceVariable(v);
        m_Pressure = v.Pressure / 10.0f;
        m_CurrentTrace = static_cast<float>(v.MotorCurrent) * 4.0f;
        m_LinearFlow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
        m_MotorTemperature = v.MotorTemperature;
        SetDlgItemText(kLiveControls[LIVE_FLOW], FloatToString(m_LinearFlow, 2));
        SetDlgItemText(kLiveControls[LIVE_TEMPERATURE], IntToString(m_MotorTemperature));
        AdvanceTraces();

        m_pProtocol->GetDeviceVariable(v);
        m_LiveText[LIVE_PRESSURE] = FormatFloat(u"%.1f", v.Pressure / 10.0);
        m_LiveText[LIVE_VOLTAGE] = FormatFloat(u"%.1f", v.Voltage / 10.0);
        m_LiveText[LIVE_CURRENT] = FormatFloat(u"%.2f", v.MotorCurrent / 100.0);
        m_LiveText[LIVE_SPEED] = Format(u"%4d", v.MotorSpeed);
        m_LinearFlow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
        m_MotorTemperature = v.MotorTemperature;
        m_LiveText[LIVE_FLOW] = FloatToString(m_LinearFlow, 2);
        m_LiveText[LIVE_TEMPERATURE] = IntToString(m_MotorTemperature);
        for (std::size_t i = 0; i < kLiveControls.size(); ++i) SetDlgItemText(kLiveControls[i], m_LiveText[i]);
        m_bFailureShown = false;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        // The device is gone: the opener disconnects.
        EndDialog(kLostDevice);
        return;
    }
    StartPoll();
}

void CDlgMotorParam::ClearTraces() {
    for (int id : {kCurrentTraceFrame, kPressureTraceFrame}) {
        CWnd* frame = GetDlgItem(id);
        if (!frame) continue;
        CRect r;
        frame->GetClientRect(&r);
        CDC* dc = frame->GetDC();
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        frame->ReleaseDC(dc);
    }
    m_CurrentTraceX = m_PressureTraceX = 0;
    m_CurrentTraceHeight = m_PressureTraceHeight = 0;
}

void CDlgMotorParam::AdvanceTraces() {
    if (CWnd* frame = GetDlgItem(kCurrentTraceFrame)) {
        CRect r;
        frame->GetClientRect(&r);
        DrawTrace(kCurrentTraceFrame, m_CurrentTraceX, m_CurrentTraceHeight,
                  modkit::motor::CurrentTraceHeight(r.Height(), m_CurrentTrace), RGB(255, 255, 128), RGB(0, 0, 0),
                  true);
    }
    if (CWnd* frame = GetDlgItem(kPressureTraceFrame)) {
        CRect r;
        frame->GetClientRect(&r);
        DrawTrace(kPressureTraceFrame, m_PressureTraceX, m_PressureTraceHeight,
                  modkit::motor::PressureTraceHeight(r.Height(), m_Pressure), RGB(0, 0, 0), RGB(255, 255, 0), false);
    }
}

void CDlgMotorParam::DrawTrace(UINT frameId, int& x, int& lastHeight, int height, COLORREF cursor, COLORREF line,
                               bool wrapEarly) {
    CWnd* frame = GetDlgItem(static_cast<int>(frameId));
    if (!frame) return;
    CRect r;
    frame->GetClientRect(&r);
    CDC* dc = frame->GetDC();
    CPen cursorPen(PS_SOLID, 1, cursor);
    CPen linePen(PS_SOLID, 1, line);
    CPen* old = dc->SelectObject(&cursorPen);
    for (int column : {x + 1, x + 2}) {
        dc->MoveTo(column, 0);
        dc->LineTo(column, r.bottom);
    }
    dc->SelectObject(&linePen);
    dc->MoveTo(x, r.bottom - lastHeight);
    dc->LineTo(x + 2, r.bottom - height);
    lastHeight = height;
    if (x + 1 >= r.Width()) {
        dc->SelectObject(&cursorPen);
        for (int column : {0, 1}) {
            dc->MoveTo(column, 0);
            dc->LineTo(column, r.bottom);
        }
    }
    dc->SelectObject(old);
    frame->ReleaseDC(dc);
    x += 2;
    if ((wrapEarly ? x + 1 : x) >= r.Width()) x = 0;
}

}  // namespace gannet
