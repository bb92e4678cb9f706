/*
 * Keeps four sensor values in step with a device while the dialog is open. OnInitDialog reads the
 * gains and offsets, remembers them for a later restore, and takes ranges and defaults from the
 * sensor table. Each timer tick then either runs a requested automatic calibration or refreshes
 * the live readings and writes an edit that OnValueChanged flagged. Edits, defaults and the
 * restore go through WriteValues, which reads the device's block back into the members and the
 * edits. The timer stays stopped while a tick is handled, because a message box opened meanwhile
 * still dispatches messages.
 */
#include "modules/kit/service/CalibrationDialog.h"

#include "common/dialogs/MsgDlg.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Sync.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit {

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
// The six voltage statics have consecutive ids, so index 2 is control 10491; DoDataExchange relies
// on that.
constexpr int kFirstVoltage = 10489;
constexpr UINT kMaskKey = 0x50;  // P

constexpr int kWarningTitle = 2628;
constexpr int kChangeWarning = 2127;
constexpr int kContinueQuestion = 2128;
constexpr UINT kOperationFailed = 2146;

constexpr const char16_t* kCalibrationDone = u"Auto calibration done";
constexpr const char16_t* kServiceCaption = u"SAV options";
constexpr const char16_t* kSwitchOff = u"Please SwitchOFF the device and wait 5s before to proceed!";

using Motor = PARAM_MOTEUR;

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

IMPLEMENT_DYNAMIC_NAMED(CalibrationDialog, "CalibrationDialog", CNTRDialog)

CalibrationDialog::CalibrationDialog(const SensorTable& sensors, bool& showMaskPressure, CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_SensorDefaults(sensors), m_bShowMaskPressure(showMaskPressure) {
    MapCommand(10555, &CalibrationDialog::OnAutomaticOffsets);
    MapCommand(13140, &CalibrationDialog::OnDefault);
    // One handler serves the four edits: which of them changed does not matter, since a write
    // sends all four values together.
    for (UINT id : {kPressureGainEdit, kPressureOffsetEdit, kFlowGainEdit, kFlowOffsetEdit})
        MapControl(EN_CHANGE, id, &CalibrationDialog::OnValueChanged);
}

CalibrationDialog::~CalibrationDialog() = default;

// Only the text is stored here, so it appears at the next UpdateData(FALSE). An index past the
// last static is ignored; 3300 mV reaches the format as 3.3.
void CalibrationDialog::SetVoltage(std::size_t index, const char16_t* format, int millivolts) {
    if (index < m_Voltage.size()) m_Voltage[index].Format(format, millivolts / 1000.0);
}

void CalibrationDialog::DoDataExchange(CDataExchange* dx) {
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

// Uses the range kept by OnInitDialog instead of asking the table again: a fresh query starting
// from zeros would lose the 0..1000 fallback of an unknown type.
bool CalibrationDialog::PressureGainInRange(int gain) const {
    return gain >= m_PressureGainRange[0] && gain <= m_PressureGainRange[1];
}

// The table answers for the sensor type it was last given, so the result counts only once
// OnInitDialog has set that type. Both ends of the range are accepted.
bool CalibrationDialog::PressureOffsetInRange(int offset) const {
    int min = 0, max = 0, def = 0;
    m_SensorDefaults.GetPressureSensorOffset(min, max, def);
    return offset >= min && offset <= max;
}

bool CalibrationDialog::FlowGainInRange(int gain) const {
    int min = 0, max = 0, def = 0;
    m_SensorDefaults.GetFlowSensorGain_default(min, max, def);
    return gain >= min && gain <= max;
}

bool CalibrationDialog::FlowOffsetInRange(int offset) const {
    int min = 0, max = 0, def = 0;
    m_SensorDefaults.GetFlowSensorOffset(min, max, def);
    return offset >= min && offset <= max;
}

// One value outside its range refuses the whole set, so a write never carries only some of the
// four.
bool CalibrationDialog::ValuesInRange(const Values& v) const {
    return PressureOffsetInRange(v.pressureOffset) && PressureGainInRange(v.pressureGain) &&
           FlowOffsetInRange(v.flowOffset) && FlowGainInRange(v.flowGain);
}

// SetTimer returns 0 on failure; the id then stays -1 and m_bRunning false, so the two members
// agree in either case and OnTimer can test both.
void CalibrationDialog::StartPoll() {
    m_TimerId = SetTimer(kPollTimer, m_TimerPeriod) != 0 ? static_cast<int>(kPollTimer) : -1;
    m_bRunning = m_TimerId != -1;
}

// May be called when no timer runs: the -1 id skips KillTimer, and the state ends the same.
void CalibrationDialog::StopPoll() {
    if (m_TimerId != -1) KillTimer(static_cast<UINT_PTR>(m_TimerId));
    m_TimerId = -1;
    m_bRunning = false;
}

// The flag is set before the box opens, so a second failure reported while the box is still up
// opens no other. A successful exchange clears it, and the next failure is told again.
void CalibrationDialog::ReportLinkFailure() {
    if (m_bFailureShown) return;
    m_bFailureShown = true;
    AfxMessageBox(Link() ? Link()->GetMsgStrID() : 0u, MB_OK);
}

// Setting an edit's text sends EN_CHANGE at once, which runs OnValueChanged. The flag is therefore
// cleared after UpdateData; cleared before it, the next tick would write the same values back to
// the device.
void CalibrationDialog::ShowValues() {
    UpdateData(FALSE);
    // Filling the edits is no edit of the technician's.
    m_bValueEdited = false;
}

int CalibrationDialog::MaskPressureCaptionId() const {
    return kMaskPressureCaption;
}

// A control the template lacks is skipped, so a module's template may leave out the edit or its
// caption.
void CalibrationDialog::ShowMaskPressure() {
    for (int id : {kMaskPressureEdit, MaskPressureCaptionId()})
        if (CWnd* item = GetDlgItem(id)) item->ShowWindow(m_bShowMaskPressure ? SW_SHOW : SW_HIDE);
}

BOOL CalibrationDialog::OnInitDialog() {
    // The base gives OK its interface text; this dialog keeps the template's own.
    CString exit;
    // Read before the base call, which replaces the button's text.
    GetDlgItemText(IDOK, exit);
    CNTRDialog::OnInitDialog();
    SetDlgItemText(IDOK, exit.IsEmpty() ? CString(u"Exit") : exit);
    StartPoll();
    const struct {
        CSpinButtonCtrl& spin;
        int edit;
    } spins[] = {{m_SpinPressureGain, kPressureGainEdit},
                 {m_SpinPressureOffset, kPressureOffsetEdit},
                 {m_SpinFlowGain, kFlowGainEdit},
                 {m_SpinFlowOffset, kFlowOffsetEdit}};
    // The spins must already be attached to their controls, which DoDataExchange does, so this
    // stays after the base initialisation.
    for (const auto& s : spins) s.spin.SetBuddy(GetDlgItem(s.edit));
    ShowMaskPressure();

    int pressureType = 0, flowType = 0;
    if (!Link()) {
        // The poll is already running here, so leaving early has to stop it before the dialog
        // ends.
        StopPoll();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    try {
        Link()->GetPressureSensorType_GainAndOffset(pressureType, m_PressureGain, m_PressureOffset);
        Link()->GetFlowSensorType_GainAndOffset(flowType, m_FlowGain, m_FlowOffset);
    } catch (ProtocolException* e) {
        e->Delete();
        // Nothing to calibrate from: the technician is told, and the dialog goes.
        ReportLinkFailure();
        StopPoll();
        EndDialog(IDCANCEL);
        return TRUE;
    }

    // These copies are what OnOK compares with and writes back. They are taken before any write
    // can change the members.
    m_OpenPressureGain = m_PressureGain;
    m_OpenPressureOffset = m_PressureOffset;
    // The type goes in first: the range and default queries that follow depend on it.
    m_SensorDefaults.SetPressureSensorType(pressureType);
    // An unknown type keeps the whole gain range and its own gain as the default.
    int min = 0, max = 1000, def = m_PressureGain;
    m_SensorDefaults.GetPressureSensorGain(min, max, def);
    // Kept now because min, max and def are reused for the offset just below.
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
    // The type is a character code, so 65 adds 'A' in quotes to the label.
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

    // Comes after the spins are positioned, so that an EN_CHANGE caused by SetPos does not remain
    // as a pending edit and trigger a write on the first tick.
    ShowValues();
    m_bAutoCalibration = false;
    return TRUE;
}

// Updates the members only; the caller follows with ShowValues to bring them to the edits. The
// flow gain is taken from the block's last bytes, the other three from its words.
void CalibrationDialog::TakeBlock(const Motor& block) {
    m_PressureOffset = block.words[Motor::kPressureSensorOffsetWord];
    m_PressureGain = block.words[Motor::kPressureSensorGainWord];
    m_FlowOffset = block.words[Motor::kFlowSensorOffsetWord];
    m_FlowGain = block.lastBytes[Motor::kFlowSensorGainLastByte];
}

// The ranges are checked before the device is touched, so a refused set causes no exchange. Link
// failures are caught here, and callers see only the result.
bool CalibrationDialog::WriteValues(const Values& v, bool checkRanges) {
    if (!Link() || (checkRanges && !ValuesInRange(v))) return false;
    try {
        Motor block;
        // The current block is read first so that its other parameters go back unchanged; only the
        // four sensor values are replaced.
        Link()->GetMotorParam(block);
        block.words[Motor::kPressureSensorOffsetWord] = static_cast<WORD>(v.pressureOffset);
        block.words[Motor::kPressureSensorGainWord] = static_cast<WORD>(v.pressureGain);
        block.words[Motor::kFlowSensorOffsetWord] = static_cast<WORD>(v.flowOffset);
        // The flow gain has a single byte: 300 would be cut to 44, so a value must fit in 0..255
        // to arrive intact.
        block.lastBytes[Motor::kFlowSensorGainLastByte] = static_cast<BYTE>(v.flowGain);
        Link()->SetMotorParam(block);
        // What is shown is what the device kept.
        Motor readBack;
        Link()->GetMotorParam(readBack);
        TakeBlock(readBack);
        ShowValues();
        m_bFailureShown = false;
        // The whole block is compared, not just the four values. If the device kept something
        // else, the edits already show what it kept and the result is false.
        return readBack == block;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        return false;
    }
}

void CalibrationDialog::OnValueChanged() {
    m_bValueEdited = true;
}

void CalibrationDialog::OnTimer(UINT_PTR id) {
    // A tick that was already queued when the poll stopped can still arrive; the state test drops
    // it.
    if (id == kPollTimer && m_bRunning && m_TimerId != -1) {
        StopPoll();
        bool lost = false;
        if (Link()) {
            try {
                if (m_bAutoCalibration) {
                    // Cleared before the command goes out, so one request gives one calibration
                    // whatever its outcome.
                    m_bAutoCalibration = false;
                    Link()->AutoCalibration();
                    {
                        CWaitCursor wait;
                        MessageBox(kCalibrationDone, kServiceCaption, MB_OK);
                    }
                    // The calibration changes values inside the device, so the block is read again
                    // to bring the members and edits up to date.
                    Motor block;
                    Link()->GetMotorParam(block);
                    TakeBlock(block);
                    ShowValues();
                } else {
                    Link()->Echo(kEchoTimeout);
                    const CalibrationLiveValues v = ReadLiveValues();
                    m_SensorPressure = static_cast<float>(v.sensorPressure);
                    m_MaskPressure = static_cast<float>(v.maskPressure);
                    m_FlowLs = static_cast<float>(v.flow);
                    // Litres per second to litres per minute: 0.5 l/s shows as 30.00.
                    m_FlowLpm = m_FlowLs * 60.0f;
                    SetDlgItemText(kSensorPressureEdit, Hundredths(m_SensorPressure));
                    SetDlgItemText(kMaskPressureEdit, Hundredths(m_MaskPressure));
                    SetDlgItemText(kFlowEdit, Hundredths(m_FlowLs));
                    SetDlgItemText(kFlowLpmEdit, Hundredths(m_FlowLpm));
                    if (m_bValueEdited) {
                        m_bValueEdited = false;
                        // UpdateData(TRUE) returns false when an edit holds no valid number, and
                        // nothing is written then. A link failure during the write is caught
                        // inside WriteValues and does not set `lost`.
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
            // Started again only after the exchange, so a slow answer lengthens the interval
            // instead of queueing ticks.
            StartPoll();
        }
    }
    CNTRDialog::OnTimer(id);
}

// Sends no calibration itself: with the device off line it sets a flag, and the next tick runs the
// command in place of its reading.
void CalibrationDialog::OnAutomaticOffsets() {
    if (!Link()) return;
    bool online = false;
    try {
        online = IsDeviceOnline();
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        return;
    }
    if (online) {
        m_bAutoCalibration = false;
        MessageBox(kSwitchOff, nullptr, MB_OK);
        // Blocks the interface thread, and so the poll, for five seconds. Nothing is requested on
        // this path; the command has to be chosen again afterwards.
        Sleep(kSwitchOffWait);
        return;
    }
    m_bAutoCalibration = true;
}

void CalibrationDialog::OnDefault() {
    CWaitCursor wait;
    if (m_bRunning) {
        // The limit is twice the period, 400 ms with the default one.
        platform::ui::WaitTimerTick(m_hWnd, kPollTimer, 2 * m_TimerPeriod);
        StopPoll();
    }
    // Defaults pass the same range check as typed values. A successful write also clears a pending
    // edit, as the edits are refilled.
    WriteValues({m_DefPressureOffset, m_DefPressureGain, m_DefFlowOffset, m_DefFlowGain});
    StartPoll();
}

void CalibrationDialog::OnOK() {
    if (m_bRunning) {
        // KillTimer does not take back a WM_TIMER already in the queue, so that is removed as
        // well.
        platform::ui::RemovePendingMessages(m_hWnd, WM_TIMER, WM_TIMER);
        StopPoll();
    }
    // An edit the poll has not written yet is written now, as the ones before it were.
    if (m_bValueEdited) {
        m_bValueEdited = false;
        if (UpdateData(TRUE)) WriteValues({m_PressureOffset, m_PressureGain, m_FlowOffset, m_FlowGain});
    }
    // Compares with the values at opening, so an edit that was later set back by hand asks
    // nothing.
    const bool changed = m_PressureOffset != m_OpenPressureOffset || m_PressureGain != m_OpenPressureGain ||
                         m_FlowGain != m_OpenFlowGain || m_FlowOffset != m_OpenFlowOffset;
    if (changed) {
        MsgDlg question(this);
        if (question.DoModal(kWarningTitle, Text(kChangeWarning), CString(), Text(kContinueQuestion), 1) == IDCANCEL) {
            // What the device held at the opening goes back as it was, in its ranges or not, and is
            // read back: a restore that did not take is told, whatever was told before.
            m_bFailureShown = false;
            // A link failure has already shown its own box inside WriteValues and set the flag;
            // the general message is for a block that read back differently.
            if (!WriteValues({m_OpenPressureOffset, m_OpenPressureGain, m_OpenFlowOffset, m_OpenFlowGain}, false) &&
                !m_bFailureShown)
                AfxMessageBox(kOperationFailed, MB_OK | MB_ICONWARNING);
        }
    }
    EndDialog(IDOK);
}

void CalibrationDialog::OnCancel() {
    StopPoll();
    EndDialog(IDCANCEL);
}

BOOL CalibrationDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == kMaskKey) {
            // The flag belongs to the module and is held by reference, so the choice is still
            // there at the next opening. Returning TRUE consumes the key before any control gets
            // it.
            m_bShowMaskPressure = !m_bShowMaskPressure;
            ShowMaskPressure();
            return TRUE;
        }
        // Escape never closes the calibration.
        if (msg->wParam == VK_ESCAPE) return TRUE;
    }
    return CNTRDialog::PreTranslateMessage(msg);
}

// Only the text colour changes; the base's brush is returned as it is. The red flags are set once,
// in OnInitDialog, from the offsets read at opening.
HBRUSH CalibrationDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CNTRDialog::OnCtlColor(dc, control, kind);
    if (!control) return brush;
    const int id = control->GetDlgCtrlID();
    if ((id == kPressureLabel && m_bPressureLabelRed) || (id == kFlowLabel && m_bFlowLabelRed))
        dc->SetTextColor(kAtLimitColour);
    return brush;
}

}  // namespace modkit
