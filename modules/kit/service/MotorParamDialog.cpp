/*
 * Runs the motor parameters dialog: it reads the parameter block from the device into text fields,
 * checks and writes them back, sends a set-point, and polls live values into texts and two
 * scrolling traces. LoadMotorParam is the centre, since opening, the read button and the check
 * after a write all go through it, and it alone allows later writes by setting m_bBlockRead.
 * Fields live as texts in m_FieldText, in the order of m_Fields, and UpdateData moves them to and
 * from the controls. Link exceptions are caught and deleted in the handler that made the call, and
 * shown through ReportLinkFailure.
 */
#include "modules/kit/service/MotorParamDialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Profile.h"
#include "platform/core/Sync.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit {

namespace {

using motor::Field;

// Indexed by the Live constants in step with m_LiveText. The first four entries are the ones that
// get a text limit in OnInitDialog and a comparison in IsChanged, so their place at the front
// matters.
constexpr std::array<int, MotorParamDialog::kLiveCount> kLiveControls{10357, 10349, 10342, 10361, 10480, 10483};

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
constexpr UINT kUpdateFields = 10453;
constexpr UINT kRestartTraces = 10425;
constexpr UINT kFirstAuxFlag = 10477;
constexpr UINT kLastAuxFlag = 10479;
constexpr UINT kAuxDefaults = 10422;
constexpr int kSetPointChars = 5;

// The fixed auxiliary values of command 10422, the first one replaced by the profile's.
constexpr std::array<int, MotorParamDialog::kAuxCount> kAuxFixed = {118, 8, 190, 25, 128, 10, 150, 50,
                                                                    200, 8, 105, 50, 0,   0,  15};

constexpr const char16_t* kCaption = u"Heron";
constexpr const char16_t* kRefused = u"valeur non accept\u00e9e";
constexpr const char16_t* kWriteDone = u"Ecriture OK";
// Shown when the mode radio differs from m_DeviceMode, because the set-point would be converted
// for a mode that has not been applied.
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

IMPLEMENT_DYNAMIC_NAMED(MotorParamDialog, "MotorParamDialog", CNTRDialog)

MotorParamDialog::MotorParamDialog(std::span<const Field> fields, const SensorTable& sensors, CWnd* parent)
    : CNTRDialog(kTemplate, parent),
      m_SensorDefaults(sensors),
      m_FieldText(fields.size()),
      m_PreviousFieldText(fields.size()),
      m_Fields(fields) {
    MapCommand(10415, &MotorParamDialog::OnSendParameters);
    MapCommand(10346, &MotorParamDialog::OnDefault);
    MapCommand(10347, &MotorParamDialog::OnRead);
    MapCommand(10379, &MotorParamDialog::OnSendSetPoint);
    MapCommand(10409, &MotorParamDialog::OnStartMotor);
    MapCommand(10408, &MotorParamDialog::OnStopMotor);
    MapCommand(10377, &MotorParamDialog::OnSpeedMode);
    MapCommand(10376, &MotorParamDialog::OnPressureMode);
    MapCommand(kUpdateFields, &MotorParamDialog::OnUpdateFields);
    MapCommand(kRestartTraces, &MotorParamDialog::OnRestartTraces);
    // One handler serves the whole range and gets the control's id, from which it works out the
    // bit to flip.
    MapCommandRange(kFirstAuxFlag, kLastAuxFlag, &MotorParamDialog::OnToggleAuxFlag);
    MapCommand(kAuxDefaults, &MotorParamDialog::OnAuxDefaults);
}

MotorParamDialog::~MotorParamDialog() = default;

const std::array<int, MotorParamDialog::kLiveCount>& MotorParamDialog::LiveControls() {
    return kLiveControls;
}

// A position that no field has gives index 0, the same as the first field, so callers must ask for
// positions their table contains.
std::size_t MotorParamDialog::FieldIndex(int position) const {
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        if (m_Fields[i].position == position) return i;
    return 0;
}

int MotorParamDialog::FieldValue(std::size_t index) const {
    // Reads the stored text, not the edit box: something just typed counts only after
    // UpdateData(TRUE).
    return motor::LeadingInteger(m_FieldText[index]);
}

// Serves both directions: UpdateData(TRUE) fills the members from the controls and
// UpdateData(FALSE) does the reverse. Anything typed but not yet fetched is therefore lost when a
// handler pushes the members out.
void MotorParamDialog::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    for (std::size_t i = 0; i < m_Fields.size(); ++i) DDX_Text(dx, m_Fields[i].control, m_FieldText[i]);
    for (std::size_t i = 0; i < kLiveControls.size(); ++i) DDX_Text(dx, kLiveControls[i], m_LiveText[i]);
    DDX_Text(dx, kSetPoint, m_SetPointText);
    DDX_Text(dx, kSetPointType, m_SetPointTypeText);
    DDX_Text(dx, kMinCaption, m_MinCaption);
    DDX_Text(dx, kMaxCaption, m_MaxCaption);
    // With neither radio selected the mode is -1, which is why the set-point and scroll handlers
    // test for a negative mode.
    DDX_Radio(dx, kSpeedRadio, m_Mode);
    DDX_Scroll(dx, kSetPointBar, m_ScrollValue);
}

BOOL MotorParamDialog::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // The base gives Cancel its interface text; this dialog keeps the template's own.
    SetDlgItemText(IDCANCEL, u"Retour au programme");
    // Placeholders stand in the fields until a block arrives, and remain there if the first read
    // fails. The first successful load also keeps them as the previous texts.
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        const int position = m_Fields[i].position;
        if (position == kPressureOffsetPosition || position == kPressureGainPosition || position == kFlowOffsetPosition)
            m_FieldText[i] = u"00000";
        else if (position == kMaxFrequencyPosition)
            m_FieldText[i] = m_MaxFrequencyPlaceholder;
        else
            m_FieldText[i] = u"000";
    }
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        const int position = m_Fields[i].position;
        const bool sensor =
            position == kPressureOffsetPosition || position == kPressureGainPosition || position == kFlowOffsetPosition;
        // The limits match the placeholders' widths: five characters for the two offsets and the
        // pressure gain, three for the others. A control that is absent or is not an edit box is
        // passed over.
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(m_Fields[i].control))) edit->LimitText(sensor ? 5 : 3);
    }
    for (std::size_t i = 0; i < 4; ++i)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kLiveControls[i]))) edit->LimitText(5);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kSetPoint))) edit->LimitText(kSetPointChars);
    // The placeholders must reach the controls before the load, which may return early without
    // touching them.
    UpdateData(FALSE);
    LoadMotorParam();
    // Set here as well as in SetUpSetPointBar, because a failed load returns before it gets that
    // far.
    m_ScrollStep = m_Mode == 0 ? 10 : 5;
    StartPoll();
    return TRUE;
}

void MotorParamDialog::StartPoll() {
    // SetTimer returns 0 when it fails; the id then stays -1, and OnTimer and StopPoll take that
    // as no poll running.
    m_TimerId = SetTimer(kPollTimer, m_TimerPeriod) != 0 ? static_cast<int>(kPollTimer) : -1;
    m_bRunning = m_TimerId != -1;
}

// May be called when no timer runs, so handlers stop the poll without asking first.
void MotorParamDialog::StopPoll() {
    if (m_TimerId != -1) KillTimer(static_cast<UINT_PTR>(m_TimerId));
    m_TimerId = -1;
    m_bRunning = false;
}

void MotorParamDialog::ReportLinkFailure() {
    // One message stands for a run of failures: the flag is cleared only after an exchange
    // succeeds. It is set before the box opens because the box handles messages while it waits,
    // and another failure could arrive then.
    if (m_bFailureShown) return;
    m_bFailureShown = true;
    AfxMessageBox(Link() ? Link()->GetMsgStrID() : 0u, MB_OK);
}

bool MotorParamDialog::CheckValue(bool check, const CString& text, int min, int max, int step) {
    // With check false any text passes, and no message is shown.
    if (!check || motor::IsAccepted(text, min, max, step)) return true;
    MessageBox(kRefused, kCaption, MB_OK);
    return false;
}

// Works in two directions. With check true it fetches the controls and tests the texts, stopping
// at the first refusal so that one message appears; with check false it pushes the members to the
// controls and returns true.
bool MotorParamDialog::CheckAllValues(bool check) {
    bool accepted = true;
    if (check) {
        if (!UpdateData(TRUE)) return false;
        for (std::size_t i = 0; i < m_Fields.size() && accepted; ++i) {
            const Field& f = m_Fields[i];
            // The table's range applies as it stands to fields other than the four sensor
            // positions tested below.
            int min = f.min, max = f.max, def = 0;
            // The sensors' ranges are those of their types.
            if (f.position == kPressureGainPosition) m_SensorDefaults.GetPressureSensorGain(min, max, def);
            if (f.position == kPressureOffsetPosition) m_SensorDefaults.GetPressureSensorOffset(min, max, def);
            if (f.position == kFlowGainPosition) m_SensorDefaults.GetFlowSensorGain_default(min, max, def);
            if (f.position == kFlowOffsetPosition) m_SensorDefaults.GetFlowSensorOffset(min, max, def);
            accepted = CheckValue(true, m_FieldText[i], min, max, f.step);
        }
        // The live boxes are checked too, by their leading integer: "12.5" counts as 12, so
        // decimals play no part.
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
    // The repaint makes OnCtlColor run again, so the colours follow the texts just fetched or
    // pushed.
    Invalidate();
    UpdateWindow();
    return accepted;
}

// Reads in two stages. Without the block the load fails and the fields stay as they are; once the
// block is in, a failure of the live values is reported but the load still succeeds.
bool MotorParamDialog::LoadMotorParam() {
    if (!Link()) return false;
    PARAM_MOTEUR block;
    try {
        Link()->GetMotorParam(block);
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        // What the device holds is unknown: the fields stay and nothing may be sent over it.
        m_bBlockRead = false;
        return false;
    }
    m_bFailureShown = false;
    // Saved before the new texts overwrite them, since IsChanged colours a field by comparing it
    // with these.
    m_PreviousFieldText = m_FieldText;
    m_PreviousLiveText = m_LiveText;
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        m_FieldText[i] = Format(m_Fields[i].readFormat, motor::ValueAt(block, m_Fields[i].position));
    // The low bit alone carries the mode. Both members are set together, so after a load the
    // radios agree with the device and OnSendSetPoint is not held back by a pending change.
    m_Mode = m_DeviceMode = block.bytes[PARAM_MOTEUR::kRegulationModeByte] & 1;

    MotorLiveValues live;
    try {
        live = ReadLiveValues();
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        // Default values replace whatever the failed read left, so the live texts do not mix old
        // and new readings.
        live = MotorLiveValues{};
    }
    ShowLiveValues(live, true);

    int setPoint = 0;
    // The limits must be stored before SetUpSetPointBar, which takes its range from these two
    // members. The set-point is not used here, as the bar fetches it again.
    SetPointSettings(m_LowerLimit, m_UpperLimit, setPoint);
    CheckAllValues(false);
    SetUpSetPointBar();
    UpdateData(TRUE);
    // Set only at the end, after the fields show the block; SendParameters refuses to write until
    // then.
    m_bBlockRead = true;
    return true;
}

void MotorParamDialog::SetUpSetPointBar() {
    auto* bar = static_cast<CScrollBar*>(GetDlgItem(kSetPointBar));
    if (!bar) return;
    int lower = 0, upper = 0, c = 0;
    // Only c is used from this call; the range comes from the members that LoadMotorParam has just
    // stored.
    SetPointSettings(lower, upper, c);
    int low = m_LowerLimit, high = m_UpperLimit, value = c;
    // Cleared first, so that leaving through the disabled branch below also leaves speed mode
    // marked unusable.
    m_bSpeedModeUsable = false;
    if (m_Mode == 0) {
        const int f = FieldValue(FieldIndex(kMaxFrequencyPosition));
        m_SetPointTypeText = u"Consigne vitesse";
        int speed = 0;
        // The order counts: the speed is computed only once the range is known to exist. With
        // frequency 60, bounds 20 and 95, set-point 100 and upper limit 200, the bar runs from 120
        // to 570 and stands at 300.
        if (!motor::SpeedRange(f, FieldValue(FieldIndex(kPidPminPosition)), FieldValue(FieldIndex(kPidPmaxPosition)),
                               low, high) ||
            !motor::SpeedOfPressure(f, c, m_UpperLimit, speed)) {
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
        // Pressures are kept in tenths, so a limit of 200 is shown as "20.0" while the bar itself
        // still works with 200.
        m_MinCaption = FormatFloat(u"%.1f", low / 10.0);
        m_MaxCaption = FormatFloat(u"%.1f", high / 10.0);
        m_ScrollStep = 5;
    }
    // Needed after an earlier load in speed mode has disabled the bar.
    bar->EnableWindow(TRUE);
    bar->SetScrollRange(low, high);
    bar->SetScrollPos(value);
    // A set-point outside the range is shown as the nearer limit; nothing is sent to the device by
    // this.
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

void MotorParamDialog::ShowSetPoint() {
    // The same bar value reads differently by mode: 125 is "125" in speed mode and "12.5" in
    // pressure mode.
    m_SetPointText = m_Mode == 0 ? Format(u"%d", m_ScrollValue) : FormatFloat(u"%.1f", m_ScrollValue / 10.0);
}

// Writes the fields, then reads the device again, and returns true only if the two agree. OnOK
// relies on that result to decide whether the dialog may close.
bool MotorParamDialog::SendParameters() {
    if (!Link() || !m_bBlockRead) {
        MessageBox(kReadFirst, kCaption, MB_OK);
        return false;
    }
    if (!CheckAllValues(true)) return false;
    // Disabled during the write, the pause and the read-back, so a second click cannot start
    // another write. Success and failure both reach the line that enables it again.
    if (CWnd* button = GetDlgItem(kSendButton)) button->EnableWindow(FALSE);
    // Built before LoadMotorParam replaces the texts, because this copy is what the read-back is
    // compared with.
    PARAM_MOTEUR block = motor::BuildBlock(m_Fields, m_FieldText, m_Mode);
    bool written = true;
    try {
        Link()->SetMotorParam(block);
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
        written = false;
    }
    // If the write and the read-back both fail, the flag in ReportLinkFailure keeps it to a single
    // message.
    Sleep(kReadBackPause);
    // The fields show what the device holds now, whatever the write did.
    const bool readBack = LoadMotorParam();
    if (CWnd* button = GetDlgItem(kSendButton)) button->EnableWindow(TRUE);
    // The read-back is compared by building a second block from the refreshed texts, in the same
    // way as the first. A write that threw is not confirmed even if the device happens to hold the
    // same values.
    const bool confirmed = written && readBack && motor::BuildBlock(m_Fields, m_FieldText, m_Mode) == block;
    if (confirmed) MessageBox(kWriteDone, kCaption, MB_OK);
    return confirmed;
}

void MotorParamDialog::OnSendParameters() {
    SendParameters();
}

void MotorParamDialog::OnDefault() {
    // Saved as in a load, so fields whose default differs from the text before it are coloured as
    // changed.
    m_PreviousFieldText = m_FieldText;
    m_PreviousLiveText = m_LiveText;
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        const Field& f = m_Fields[i];
        // A null default text marks the fields whose default comes from the sensor table instead.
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

void MotorParamDialog::OnRead() {
    if (CWnd* button = GetDlgItem(kReadButton)) button->EnableWindow(FALSE);
    LoadMotorParam();
    if (CWnd* button = GetDlgItem(kReadButton)) button->EnableWindow(TRUE);
}

void MotorParamDialog::OnSpeedMode() {
    // Only the member changes: the bar and its captions keep their range until the next load, and
    // OnSendSetPoint refuses while the mode differs from m_DeviceMode.
    m_Mode = 0;
}

void MotorParamDialog::OnPressureMode() {
    m_Mode = 1;
}

// Converts the typed set-point to tenths of pressure in either mode, limits it and writes it. The
// tests come first, so a refusal leaves the button and the link untouched.
void MotorParamDialog::OnSendSetPoint() {
    if (m_Mode != m_DeviceMode) {
        MessageBox(kApplyFirst, kCaption, MB_OK);
        return;
    }
    if (!Link() || m_Mode < 0) return;
    if (m_Mode == 0 && !m_bSpeedModeUsable) {
        MessageBox(kNoSpeedMode, kCaption, MB_OK);
        return;
    }
    if (CWnd* button = GetDlgItem(kSendSetPointButton)) button->EnableWindow(FALSE);
    try {
        // Inside the try, so a failure here leaves through the catch and no set-point is written.
        ReadConfiguration();
        CString text;
        // Taken straight from the control, which leaves the other fields' members as they were.
        GetDlgItemText(kSetPoint, text);
        int c = 0;
        if (m_Mode == 1) {
            // "12.5" becomes 125. An empty text gives 0, which the limits below then raise if the
            // lower one is higher.
            c = static_cast<int>(std::strtod(text.ToUtf8().c_str(), nullptr) * 10);
        } else {
            // With frequency 60 and upper limit 200, a typed speed of 300 becomes 100. If the
            // frequency is 0, c keeps its 0 and goes on to the limits.
            motor::PressureOfSpeed(motor::LeadingInteger(text), m_UpperLimit,
                                   FieldValue(FieldIndex(kMaxFrequencyPosition)), c);
        }
        // Never outside what the device allows, whatever was typed.
        int lower = 0, upper = 0, setPoint = 0;
        SetPointSettings(lower, upper, setPoint);
        c = std::max(lower, std::min(c, upper));
        WriteSetPoint(c);
        Sleep(kSetPointPause);
        m_bFailureShown = false;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
    }
    if (CWnd* button = GetDlgItem(kSendSetPointButton)) button->EnableWindow(TRUE);
}

void MotorParamDialog::OnStartMotor() {
    // The traces restart at the left edge even when the start command fails or there is no link.
    ClearTraces();
    if (Link()) {
        try {
            SetBlowerOnline(true, true);
            m_bFailureShown = false;
        } catch (ProtocolException* e) {
            e->Delete();
            ReportLinkFailure();
        }
    }
    // Stopping first gives the restarted timer a full period before its next tick.
    StopPoll();
    StartPoll();
}

void MotorParamDialog::OnStopMotor() {
    // The poll is left running, so the live values go on being shown after the blower is told to
    // stop.
    if (!Link()) return;
    try {
        SetBlowerOnline(false, false);
        m_bFailureShown = false;
    } catch (ProtocolException* e) {
        e->Delete();
        ReportLinkFailure();
    }
}

void MotorParamDialog::OnOK() {
    // A refused field keeps the dialog open before anything reaches the device.
    if (!CheckAllValues(true)) return;
    // The stop goes out before the parameters are written. If the write is then not confirmed, the
    // dialog stays open with the stop already sent.
    OnStopMotor();
    if (SendParameters()) EndDialog(IDOK);
}

void MotorParamDialog::OnUpdateFields() {
    UpdateData(TRUE);
}

void MotorParamDialog::OnRestartTraces() {
    // Does nothing while the poll is stopped, so this command cannot start one.
    if (!UpdateData(TRUE) || !m_bRunning) return;
    StopPoll();
    ClearTraces();
    StartPoll();
}

void MotorParamDialog::OnToggleAuxFlag(UINT id) {
    // The id's distance from the first flag is the bit: 10477 flips 1, 10478 flips 2 and 10479
    // flips 4.
    m_AuxFlags = static_cast<BYTE>(m_AuxFlags ^ (1u << (id - kFirstAuxFlag)));
}

void MotorParamDialog::OnAuxDefaults() {
    // Remembered now because StopPoll clears m_bRunning, and a poll that was not running must not
    // be started at the end.
    const bool wasRunning = m_bRunning;
    StopPoll();
    {
        // The inner block ends the wait cursor before SendParameters, which may open message
        // boxes.
        CWaitCursor wait;
        const CWinAppProfile profile;
        m_AuxValues = kAuxFixed;
        // The fixed table is copied first and its first value is then replaced; 118 remains when
        // the profile has no entry.
        m_AuxValues[0] = profile.GetProfileInt(u"Settings", u"KDefaut", kAuxFixed[0]);
        // The value 4 is the bit that the last of the three flag controls flips.
        m_AuxFlags = profile.GetProfileInt(u"Wheel", u"type", 0) == 1 ? 4 : 0;
        // Only a layout that has the controls shows them.
        for (std::size_t i = 0; i < kAuxCount; ++i)
            if (GetDlgItem(kAuxControls[i])) SetDlgItemInt(kAuxControls[i], static_cast<UINT>(m_AuxValues[i]), TRUE);
        if (GetDlgItem(kAuxFlagsControl)) SetDlgItemInt(kAuxFlagsControl, m_AuxFlags, FALSE);
    }
    SendParameters();
    if (wasRunning) StartPoll();
}

void MotorParamDialog::OnCancel() {
    // Stopped before closing so that no further tick starts an exchange; nothing is written to the
    // device on this path.
    StopPoll();
    EndDialog(IDCANCEL);
}

// Compares what the control shows now with the text held before the last load or default. A
// control outside the fields and the first four live values never counts as changed.
bool MotorParamDialog::IsChanged(int id) const {
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        if (m_Fields[i].control == id) return GetWindowTextOf(id) != m_PreviousFieldText[i];
    for (std::size_t i = 0; i < 4; ++i)
        if (kLiveControls[i] == id) return GetWindowTextOf(id) != m_PreviousLiveText[i];
    return false;
}

CString MotorParamDialog::GetWindowTextOf(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

HBRUSH MotorParamDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // The base's brush is kept and returned; only the text colour is set here.
    HBRUSH brush = CNTRDialog::OnCtlColor(dc, control, kind);
    if (!control) return brush;
    const int id = control->GetDlgCtrlID();
    const bool alwaysRed = id == kLiveControls[LIVE_FLOW] || id == kLiveControls[LIVE_TEMPERATURE];
    dc->SetTextColor(alwaysRed || IsChanged(id) ? kChangedColour : RGB(0, 0, 0));
    return brush;
}

void MotorParamDialog::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    auto* bar = static_cast<CScrollBar*>(GetDlgItem(kSetPointBar));
    // Scroll messages from another bar, or with no mode selected, go straight to the base.
    if (bar && scrollBar == bar && m_Mode >= 0) {
        const int m = ScrollUnit();
        int v = m_ScrollValue;
        switch (code) {
            case SB_LINELEFT:
                // LineLeft and LineRight double m_ScrollStep through the reference, so a held
                // arrow speeds up: in pressure mode 100 goes to 105, 115 and 135.
                bar->SetScrollPos(motor::LineLeft(v, m_ScrollStep, m));
                break;
            case SB_LINERIGHT:
                bar->SetScrollPos(motor::LineRight(v, m_ScrollStep, m));
                break;
            case SB_THUMBPOSITION:
                bar->SetScrollPos(motor::SnapThumb(static_cast<int>(pos), m));
                break;
            case SB_ENDSCROLL:
                // Releasing the bar returns the step to one unit, so the next press starts slowly
                // again.
                m_ScrollStep = m;
                break;
            default:
                break;
        }
        // The position is read back because the bar keeps it within its range, which the computed
        // value may have left.
        m_ScrollValue = bar->GetScrollPos();
        ShowSetPoint();
        // Only the set-point's text: the fields being edited keep what was typed into them.
        SetDlgItemText(kSetPoint, m_SetPointText);
    }
    CNTRDialog::OnHScroll(code, pos, scrollBar);
}

// One tick of the poll. The timer is stopped for the length of the exchanges and started again at
// the end, so slow replies cannot pile up ticks and the period counts from the end of the work.
void MotorParamDialog::OnTimer(UINT_PTR id) {
    if (id != kPollTimer || m_TimerId == -1) {
        CNTRDialog::OnTimer(id);
        return;
    }
    StopPoll();
    // Without a link the poll stays stopped until a command starts it again.
    if (!Link()) return;
    try {
        // A tick reads twice: this first reading feeds the traces, and the second one fills the
        // live texts.
        const MotorLiveValues first = ReadLiveValues();
        m_Pressure = static_cast<float>(first.pressure);
        m_CurrentTrace = static_cast<float>(first.currentTrace);
        m_LinearFlow = static_cast<float>(first.linearFlow);
        m_MotorTemperature = first.temperature;
        SetDlgItemText(kLiveControls[LIVE_FLOW], FloatToString(m_LinearFlow, 2));
        SetDlgItemText(kLiveControls[LIVE_TEMPERATURE], IntToString(m_MotorTemperature));
        AdvanceTraces();

        ShowLiveValues(ReadLiveValues(), false);
        // Only the live controls are written, since UpdateData(FALSE) would overwrite parameters
        // the user is still typing.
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

// The read's formats differ from the poll's in the speed's width and the flow's and temperature's
// texts.
void MotorParamDialog::ShowLiveValues(const MotorLiveValues& v, bool atRead) {
    m_LiveText[LIVE_PRESSURE] = FormatFloat(u"%.1f", v.pressure);
    m_LiveText[LIVE_VOLTAGE] = FormatFloat(u"%.1f", v.voltage);
    m_LiveText[LIVE_CURRENT] = FormatFloat(u"%.2f", v.current);
    // A speed of 950 is "0950" after a read and " 950" during the poll.
    m_LiveText[LIVE_SPEED] = Format(atRead ? u"%04d" : u"%4d", v.speed);
    m_LinearFlow = static_cast<float>(v.linearFlow);
    m_MotorTemperature = v.temperature;
    m_LiveText[LIVE_FLOW] =
        atRead ? FormatFloat(u"%g", static_cast<double>(m_LinearFlow)) : FloatToString(m_LinearFlow, 2);
    m_LiveText[LIVE_TEMPERATURE] = IntToString(m_MotorTemperature);
}

// Paints both frames white and also resets the positions and last heights, so the next line starts
// from the bottom left corner.
void MotorParamDialog::ClearTraces() {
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

void MotorParamDialog::AdvanceTraces() {
    // A layout without one of the frames still advances the other.
    if (CWnd* frame = GetDlgItem(kCurrentTraceFrame)) {
        CRect r;
        frame->GetClientRect(&r);
        DrawTrace(kCurrentTraceFrame, m_CurrentTraceX, m_CurrentTraceHeight,
                  motor::CurrentTraceHeight(r.Height(), m_CurrentTrace), RGB(255, 255, 128), RGB(0, 0, 0), true);
    }
    if (CWnd* frame = GetDlgItem(kPressureTraceFrame)) {
        CRect r;
        frame->GetClientRect(&r);
        DrawTrace(kPressureTraceFrame, m_PressureTraceX, m_PressureTraceHeight,
                  motor::PressureTraceHeight(r.Height(), m_Pressure), RGB(0, 0, 0), RGB(255, 255, 0), false);
    }
}

void MotorParamDialog::DrawTrace(UINT frameId, int& x, int& lastHeight, int height, COLORREF cursor, COLORREF line,
                                 bool wrapEarly) {
    CWnd* frame = GetDlgItem(static_cast<int>(frameId));
    if (!frame) return;
    CRect r;
    frame->GetClientRect(&r);
    CDC* dc = frame->GetDC();
    CPen cursorPen(PS_SOLID, 1, cursor);
    CPen linePen(PS_SOLID, 1, line);
    CPen* old = dc->SelectObject(&cursorPen);
    // The two columns ahead are painted over in the cursor colour, which wipes the previous sweep
    // and becomes the background of the new line. At x 10 these are columns 11 and 12.
    for (int column : {x + 1, x + 2}) {
        dc->MoveTo(column, 0);
        dc->LineTo(column, r.bottom);
    }
    dc->SelectObject(&linePen);
    // Heights count up from the bottom while y grows downwards, hence the subtraction. The line
    // joins the previous height at x to the new one at x + 2.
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
    // The old pen goes back before the two local pens are destroyed, as a pen must not be deleted
    // while selected into a device context.
    dc->SelectObject(old);
    frame->ReleaseDC(dc);
    x += 2;
    // The two wrap rules differ only for an odd width: at 101 pixels and x 100, the early rule
    // returns to 0 while the other draws once more.
    if ((wrapEarly ? x + 1 : x) >= r.Width()) x = 0;
}

}  // namespace modkit
