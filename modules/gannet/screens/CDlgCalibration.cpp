#include "modules/gannet/screens/CDlgCalibration.h"

#include "common/dialogs/MsgDlg.h"
#include "platform/core/Sync.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

namespace {

constexpr int kPressureGainEdit = 6022;
constexpr int kPressureOffsetEdit = 10557;
constexpr int kFlowGainEdit = 10558;
constexpr int kFlowOffsetEdit = 10559;
constexpr int kPressureLabel = 10545;
constexpr int kFlowLabel = 10552;
constexpr int kSensorPressureEdit = 10553;
constexpr int kMaskPressureEdit = 10556;
constexpr int kMaskPressureCaption = 10623;
constexpr int kFlowEdit = 10554;
constexpr int kFlowLpmEdit = 10560;
constexpr int kFirstVoltage = 10489;
constexpr UINT kMaskKey = 0x50;  // P

constexpr int kWarningTitle = 2628;
constexpr int kChangeWarning = 2127;
constexpr int kContinueQuestion = 2128;

constexpr const char16_t* kCalibrationDone = u"Auto calibration done";
constexpr const char16_t* kServiceCaption = u"SAV options";
constexpr const char16_t* kSwitchOff = u"Please SwitchOFF the device and wait 5s before to proceed!";

using Motor = _PARAM_MOTEUR;

CString Text(int id) {
    CString text;
    text.LoadString(static_cast<UINT>(id));
    return text;
}

CString Hundredths(float value) {
    CString text;
    text.Format(u"%.02f", static_cast<double>(value));
    return text;
}

}  // namespace

bool CDlgCalibration::s_bShowMaskPressure = false;

IMPLEMENT_DYNAMIC_NAMED(CDlgCalibration, "CDlgCalibration", CNTRDialog)

CDlgCalibration::CDlgCalibration(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(10555, &CDlgCalibration::OnAutomaticOffsets);
    MapCommand(13140, &CDlgCalibration::OnDefault);
    for (UINT id : {kPressureGainEdit, kPressureOffsetEdit, kFlowGainEdit, kFlowOffsetEdit})
        MapControl(EN_CHANGE, id, &CDlgCalibration::OnValueChanged);
}

CDlgCalibration::~CDlgCalibration() = default;

void CDlgCalibration::SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5,
                                  int busVoltage) {
    const struct {
        const char16_t* format;
        int millivolts;
    } lines[] = {{u"Vref  :\t%0.02fV", refVoltage}, {u"3V3   :\t%0.02fV", supply3V3},
                 {u"5V    :\t%0.02fV", supply5V},   {u"ExtBAT:\t%0.02fV", extBattery},
                 {u"Ref1V5:\t%0.02fV", ref1V5},     {u"VBUS  :\t%0.02fV", busVoltage}};
    for (std::size_t i = 0; i < m_Voltage.size(); ++i) m_Voltage[i].Format(lines[i].format, lines[i].millivolts / 1000.0);
}

void CDlgCalibration::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    for (std::size_t i = 0; i < m_Voltage.size(); ++i) DDX_Text(dx, kFirstVoltage + static_cast<int>(i), m_Voltage[i]);
    DDX_Control(dx, 10548, m_SpinPressureGain);
    DDX_Text(dx, kPressureGainEdit, m_PressureGain);
    DDX_Control(dx, 10549, m_SpinPressureOffset);
    DDX_Text(dx, kPressureOffsetEdit, m_PressureOffset);
    DDX_Control(dx, 10550, m_SpinFlowGain);
    DDX_Text(dx, kFlowGainEdit, m_FlowGain);
    DDX_Control(dx, 10551, m_SpinFlowOffset);
    DDX_Text(dx, kFlowOffsetEdit, m_FlowOffset);
}

bool CDlgCalibration::PressureGainInRange(int gain) const {
    return gain >= m_PressureGainRange[0] && gain <= m_PressureGainRange[1];
}

bool CDlgCalibration::PressureOffsetInRange(int offset) const {
    int min = 0, max = 0, def = 0;
    m_SensorDefaults.GetPressureSensorOffset(min, max, def);
    return offset >= min && offset <= max;
}

bool CDlgCalibration::FlowGainInRange(int gain) const {
    int min = 0, max = 0, def = 0;
    m_SensorDefaults.GetFlowSensorGain_default(min, max, def);
    return gain >= min && gain <= max;
}

bool CDlgCalibration::FlowOffsetInRange(int offset) const {
    int min = 0, max = 0, def = 0;
    m_SensorDefaults.GetFlowSensorOffset(min, max, def);
    return offset >= min && offset <= max;
}

bool CDlgCalibration::ValuesInRange(const Values& v) const {
    return PressureOffsetInRange(v.pressureOffset) && PressureGainInRange(v.pressureGain) &&
           FlowOffsetInRange(v.flowOffset) && FlowGainInRange(v.flowGain);
}

void CDlgCalibration::StartPoll() {
    m_TimerId = SetTimer(kPollTimer, m_TimerPeriod) != 0 ? static_cast<int>(kPollTimer) : -1;
    m_bRunning = m_TimerId != -1;
}

void CDlgCalibration::StopPoll() {
    if (m_TimerId != -1) KillTimer(static_cast<UINT_PTR>(m_TimerId));
    m_TimerId = -1;
    m_bRunning = false;
}

void CDlgCalibration::ReportLinkFailure() {
    if (m_bFailureShown) return;
    m_bFailureShown = true;
    AfxMessageBox(m_pProtocol ? m_pProtocol->GetMsgStrID() : 0u, MB_OK);
}

void CDlgCalibration::ShowValues() {
    UpdateData(FALSE);
    // Filling the edits is no edit of the technician's.
    m_bValueEdited = false;
}

void CDlgCalibration::ShowMaskPressure() {
    for (int id : {kMaskPressureEdit, kMaskPressureCaption})
        if (CWnd* item = GetDlgItem(id)) item->ShowWindow(s_bShowMaskPressure ? SW_SHOW : SW_HIDE);
}

BOOL CDlgCalibration::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // The base gives OK its interface text; this dialog keeps the template's own.
    SetDlgItemText(IDOK, u"Exit");
    StartPoll();
    const struct {
        CSpinButtonCtrl& spin;
        int edit;
    } spins[] = {{m_SpinPressureGain, kPressureGainEdit},
                 {m_SpinPressureOffset, kPressureOffsetEdit},
                 {m_SpinFlowGain, kFlowGainEdit},
                 {m_SpinFlowOffset, kFlowOffsetEdit}};
    for (const auto& s : spins) s.spin.SetBuddy(GetDlgItem(s.edit));
    ShowMaskPressure();

    int pressureType = 0, flowType = 0;
    if (!m_pProtocol) {
        StopPoll();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    try {
        m_pProtocol->GetPressureSensorType_GainAndOffset(pressureType, m_PressureGain, m_PressureOffset);
        m_pProtocol->GetFlowSensorType_GainAndOffset(flowType, m_FlowGain, m_FlowOffset);
    } catch (ProtocolException* e) {
        e->Delete();
        // Nothing to calibrate from: the technician is told, and the dialog goes.
        ReportLinkFailure();
        StopPoll();
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_OpenPressureGain = m_PressureGain;
    m_OpenPressureOffset = m_PressureOffset;
    m_SensorDefaults.SetPressureSensorType(pressureType);
    // An unknown type keeps the whole gain range and its own gain as the default.
    int min = 0, max = 1000, def = m_PressureGain;
    m_SensorDefaults.GetPressureSensorGain(min, max, def);
    m_PressureGainRange = {min, max};
    m_SpinPressureGain.SetRange32(min, max);
    m_SpinPressureGain.SetPos(m_PressureGain);
    m_DefPressureGain = def;
    m_SensorDefaults.GetPressureSensorOffset(min, max, def);
    m_SpinPressureOffset.SetRange32(min, max);
    m_SpinPressureOffset.SetPos(m_PressureOffset);
    m_DefPressureOffset = def;
    // A value outside its sensor's range (the device's own limits and past them) is marked.
    m_bPressureLabelRed = !PressureOffsetInRange(m_PressureOffset);
    CString label;
    GetDlgItemText(kPressureLabel, label);
    label.AppendFormat(u" '%c'", static_cast<char16_t>(pressureType));
    SetDlgItemText(kPressureLabel, label);

    m_OpenFlowGain = m_FlowGain;
    m_OpenFlowOffset = m_FlowOffset;
    m_SensorDefaults.SetFlowSensorType(flowType);
    m_SensorDefaults.GetFlowSensorGain_default(min, max, def);
    m_SpinFlowGain.SetRange32(min, max);
    m_SpinFlowGain.SetPos(m_FlowGain);
    m_DefFlowGain = def;
    m_SensorDefaults.GetFlowSensorOffset(min, max, def);
    m_SpinFlowOffset.SetRange32(min, max);
    m_SpinFlowOffset.SetPos(m_FlowOffset);
    m_DefFlowOffset = def;
    m_bFlowLabelRed = !FlowOffsetInRange(m_FlowOffset);
    GetDlgItemText(kFlowLabel, label);
    label.AppendFormat(u" '%c'", static_cast<char16_t>(flowType));
    SetDlgItemText(kFlowLabel, label);

    ShowValues();
    m_bAutoCalibration = false;
    return TRUE;
}

void CDlgCalibration::TakeBlock(const Motor& block) {
    m_PressureOffset = block.words[Motor::kPressureSensorOffsetWord];
    m_PressureGain = block.words[Motor::kPressureSensorGainWord];
    m_FlowOffset = block.words[Motor::kFlowSensorOffsetWord];
    m_FlowGain = block.lastBytes[Motor::kFlowSensorGainLastByte];
}

bool CDlgCalibration::WriteValues(const Values& v) {
    if (!m_pProtocol || !ValuesInRange(v)) return false;
    try {
        Motor block;
        m_pProtocol->GetMotorParam(block);
        block.words[Motor::kPressureSensorOffsetWord] = static_cast<WORD>(v.pressureOffset);
        block.words[Motor::kPressureSensorGainWord] = static_cast<WORD>(v.pressureGain);
        block.words[Motor::kFlowSensorOffsetWord] = static_cast<WORD>(v.flowOffset);
        block.lastBytes[Motor::kFlowSensorGainLastByte] = static_cast<BYTE>(v.flowGain);
        m_pProtocol->SetMotorParam(block);
        // What is shown is what the device kept.
        Motor readBack;
        m_pProtocol->GetMotorParam(readBack);
        TakeBlock(readBack);
        ShowValues();
        m_bFailureShown = false;
        return readBack == block;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        return false;
    }
}

void CDlgCalibration::OnValueChanged() {
    m_bValueEdited = true;
}

void CDlgCalibration::OnTimer(UINT_PTR id) {
    if (id == kPollTimer && m_bRunning && m_TimerId != -1) {
        StopPoll();
        bool lost = false;
        if (m_pProtocol) {
            try {
                if (m_bAutoCalibration) {
                    m_bAutoCalibration = false;
                    m_pProtocol->AutoCalibration();
                    {
                        CWaitCursor wait;
                        MessageBox(kCalibrationDone, kServiceCaption, MB_OK);
                    }
                    Motor block;
                    m_pProtocol->GetMotorParam(block);
                    TakeBlock(block);
                    ShowValues();
                } else {
                    m_pProtocol->Echo(kEchoTimeout);
                    DEVICE_VAR v;
                    m_pProtocol->GetDeviceVariable(v);
                    m_SensorPressure = v.ADCPressure / 100.0f;
                    m_MaskPressure = v.MaskPressure / 100.0f;
                    m_FlowLs = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
                    m_FlowLpm = m_FlowLs * 60.0f;
                    SetDlgItemText(kSensorPressureEdit, Hundredths(m_SensorPressure));
                    SetDlgItemText(kMaskPressureEdit, Hundredths(m_MaskPressure));
                    SetDlgItemText(kFlowEdit, Hundredths(m_FlowLs));
                    SetDlgItemText(kFlowLpmEdit, Hundredths(m_FlowLpm));
                    if (m_bValueEdited) {
                        m_bValueEdited = false;
                        if (UpdateData(TRUE)) WriteValues({m_PressureOffset, m_PressureGain, m_FlowOffset, m_FlowGain});
                    }
                }
                m_bFailureShown = false;
            } catch (ProtocolException* e) {
                e->Delete();
                ReportLinkFailure();
                lost = true;
            }
        }
        if (lost) {
            // The device went away: told once, and the dialog ends; the opener goes on.
            EndDialog(kLostDevice);
        } else {
            StartPoll();
        }
    }
    CNTRDialog::OnTimer(id);
}

void CDlgCalibration::OnAutomaticOffsets() {
    if (!m_pProtocol) return;
    CTernAutoData configuration;
    try {
        m_pProtocol->GetDeviceCurrentConfiguration(configuration);
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        return;
    }
    if (configuration.CurrentSettings().IsOnline()) {
        m_bAutoCalibration = false;
        MessageBox(kSwitchOff, nullptr, MB_OK);
        Sleep(kSwitchOffWait);
        return;
    }
    m_bAutoCalibration = true;
}

void CDlgCalibration::OnDefault() {
    CWaitCursor wait;
    if (m_bRunning) {
        platform::ui::WaitTimerTick(m_hWnd, kPollTimer, 2 * m_TimerPeriod);
        StopPoll();
    }
    WriteValues({m_DefPressureOffset, m_DefPressureGain, m_DefFlowOffset, m_DefFlowGain});
    StartPoll();
}

void CDlgCalibration::OnOK() {
    if (m_bRunning) {
        platform::ui::RemovePendingMessages(m_hWnd, WM_TIMER, WM_TIMER);
        StopPoll();
    }
    // An edit the poll has not written yet is written now, as the ones before it were.
    if (m_bValueEdited) {
        m_bValueEdited = false;
        if (UpdateData(TRUE)) WriteValues({m_PressureOffset, m_PressureGain, m_FlowOffset, m_FlowGain});
    }
    const bool changed = m_PressureOffset != m_OpenPressureOffset || m_PressureGain != m_OpenPressureGain ||
                         m_FlowGain != m_OpenFlowGain || m_FlowOffset != m_OpenFlowOffset;
    if (changed) {
        MsgDlg question(this);
        if (question.DoModal(kWarningTitle, Text(kChangeWarning), CString(), Text(kContinueQuestion), 1) == IDCANCEL)
            WriteValues({m_OpenPressureOffset, m_OpenPressureGain, m_OpenFlowOffset, m_OpenFlowGain});
    }
    EndDialog(IDOK);
}

void CDlgCalibration::OnCancel() {
    StopPoll();
    EndDialog(IDCANCEL);
}

BOOL CDlgCalibration::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == kMaskKey) {
            s_bShowMaskPressure = !s_bShowMaskPressure;
            ShowMaskPressure();
            return TRUE;
        }
        // Escape never closes the calibration.
        if (msg->wParam == VK_ESCAPE) return TRUE;
    }
    return CNTRDialog::PreTranslateMessage(msg);
}

HBRUSH CDlgCalibration::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CNTRDialog::OnCtlColor(dc, control, kind);
    if (!control) return brush;
    const int id = control->GetDlgCtrlID();
    if ((id == kPressureLabel && m_bPressureLabelRed) || (id == kFlowLabel && m_bFlowLabelRed))
        dc->SetTextColor(kAtLimitColour);
    return brush;
}

}  // namespace gannet
