/*
 * Gives a settings record its defaults, copies it, compares it, stores it and writes two short
 * texts that describe it. Much of this turns on the mode word: 0 means fixed CPAP, and a nonzero
 * word selects the automatic texts. The setters keep that word within MODE_MASK, while copying and
 * loading write the fields directly, so loading ends with its own masking. Assignment, comparison
 * and both halves of Serialize each name the fields by hand, so a new field has to be considered
 * in each of them.
 */
#include "modules/osprey/data/COspreySettings.h"

#include "modules/kit/data/SettingsRecord.h"
#include "platform/core/CArchive.h"

namespace osprey {

namespace {

enum : UINT {
    kTextFlowLimitation = 2510,
    kTextAutoPap = 2570,
    kTextCpap = 2575,
};

}  // namespace

COspreySettings::COspreySettings(DeviceType type) {
    // The type goes in before InitMembers, which reads it back to choose the default mode.
    SetDeviceType(type);
    COspreySettings::InitMembers();
}

// The base starts from its defaults and operator= then fills the record. The loaded version is not
// copied, so it stays at -1 from its member initializer even when the source came from an archive.
COspreySettings::COspreySettings(const COspreySettings& other) : CBaseSettings() {
    COspreySettings::operator=(other);
}

void COspreySettings::InitMembers() {
    CBaseSettings::InitMembers();
    m_ClientNumber.Empty();
    m_LCD.Empty();
    m_TimeCounterHour = 0;
    m_TimeCounterMinute = 0;
    m_ConsPressure = 80;
    InitAutoPressureFields();
    SetPatientPressure(80);
    SetPressureAlter(0);
    SetMinPressure(30);
    SetMaxPressure(200);
    SetLimMiniPressure(30);
    SetLimMaxiPressure(200);
    SetEnableDisableFlag(0);
    SetComfortPressure(60);
    SetMaxRampTime(45);
    SetRampTime(15);
    SetPresMaxCmdPause(100);
    // A Cedar starts with all five auto flags on (0x04 + 0x08 + 0x10 + 0x20 + 0x80 = 0xBC).
    // Another type starts at 0, which is fixed CPAP at the 80 set above, that is 8.0 cmH2O.
    const int mode = GetDeviceType() == MORVANE_CEDAR ? MODE_MASK : 0;
    SetModeOsprey(mode);
    SetOspreyMemory(mode);
    m_ConfigDateTime = CMyOleDateTime();
    // -1 marks a record whose fields did not come from an archive; a successful load puts the
    // archive's version here.
    m_nLoadedVersion = -1;
}

void COspreySettings::Assign(const CPPCSettings& other) {
    modkit::AssignSameClass(*this, other);
}

int COspreySettings::ChangeDeviceType(DeviceType type) {
    return modkit::ChangeDeviceType<CBaseSettings>(*this, type);
}

void COspreySettings::SetLedButtonState(const BYTE& state) {
    modkit::SetLedButtonState<CBaseSettings>(*this, state);
}

void COspreySettings::SetEnableDisableFlag(int value) {
    m_EnableDisableFlag = value;
    // The switch is a second copy of bit 0 and has to follow the word: 0x81 turns it on, 0x80
    // turns it off. SetPressureAlter changes only the copy.
    m_PressureAlter = value & 0x01;
}

void COspreySettings::SetTitrationFlag(bool enabled) {
    // Clearing the bit first lets one path serve both cases and leaves the other options alone:
    // 0x09 becomes 0x89 when enabled and 0x09 again when disabled. Bit 0 does not change, so
    // m_PressureAlter needs no update.
    m_EnableDisableFlag &= ~kTitrationBit;
    if (enabled) m_EnableDisableFlag |= kTitrationBit;
}

// The text is added to what the caller passes in, so a caller that wants the mode alone passes an
// empty string.
void COspreySettings::GetPilotModeString(CString& text) const {
    if (m_ModeOsprey == 0) {
        text += LoadText(kTextCpap);
        return;
    }
    text += LoadText(kTextAutoPap);
    // Flow limitation is the one flag that shows: 0x24 gives the auto text with the suffix, 0x84
    // the auto text alone.
    if (m_ModeOsprey & MODE_FLOW_LIMITATION) text += u"+" + LoadText(kTextFlowLimitation);
}

// Replaces the caller's text, unlike GetPilotModeString, which appends to it.
int COspreySettings::GetMainSettings(CString& text) {
    if (m_ModeOsprey != 0)
        text = u"(A) Pmin = " + FormatPressure(m_MinPressure) + u" Pmax = " + FormatPressure(m_MaxPressure);
    else
        text = u"(C) P = " + FormatPressure(m_ConsPressure);
    return 0;
}

COspreySettings& COspreySettings::operator=(const COspreySettings& o) {
    if (this == &o) return *this;
    CBaseSettings::operator=(o);
    m_PressureAlter = o.m_PressureAlter;
    m_PatientPressure = o.m_PatientPressure;
    m_ClientNumber = o.m_ClientNumber;
    m_LCD = o.m_LCD;
    m_TimeCounterHour = o.m_TimeCounterHour;
    m_TimeCounterMinute = o.m_TimeCounterMinute;
    m_ConsPressure = o.m_ConsPressure;
    m_MaxPressure = o.m_MaxPressure;
    m_MinPressure = o.m_MinPressure;
    m_ModeOsprey = o.m_ModeOsprey;
    m_OspreyMemory = o.m_OspreyMemory;
    m_LimMiniPressure = o.m_LimMiniPressure;
    m_LimMaxiPressure = o.m_LimMaxiPressure;
    m_EnableDisableFlag = o.m_EnableDisableFlag;
    // The auto-algorithm fields sit in a second base class that the CBaseSettings assignment above
    // does not reach, so they need a call of their own.
    AutoPressureFields::operator=(o);
    m_LanguageDefined = o.m_LanguageDefined;
    m_LanguageSelected = o.m_LanguageSelected;
    m_ConfigDateTime = o.m_ConfigDateTime;
    return *this;
}

bool COspreySettings::operator==(const COspreySettings& o) const {
    // The base part decides first. A field missing from the list below would let two records that
    // differ only in it compare as equal.
    if (!CBaseSettings::operator==(o)) return false;
    return m_PressureAlter == o.m_PressureAlter && m_PatientPressure == o.m_PatientPressure &&
           m_ClientNumber == o.m_ClientNumber && m_TimeCounterHour == o.m_TimeCounterHour &&
           m_TimeCounterMinute == o.m_TimeCounterMinute && m_ConsPressure == o.m_ConsPressure &&
           m_MaxPressure == o.m_MaxPressure && m_MinPressure == o.m_MinPressure && m_ModeOsprey == o.m_ModeOsprey &&
           m_OspreyMemory == o.m_OspreyMemory && m_LimMiniPressure == o.m_LimMiniPressure &&
           m_LimMaxiPressure == o.m_LimMaxiPressure && m_EnableDisableFlag == o.m_EnableDisableFlag &&
           SameAutoPressureFields(o);
}

void COspreySettings::Serialize(CArchive& ar) {
    CBaseSettings::Serialize(ar);
    if (ar.IsStoring()) {
        // The archive holds bare values without names, so these lists and the reading ones below
        // must keep the same fields in the same order. The version goes ahead of this class's
        // fields because the reader checks it before it takes any of them.
        ar << m_nOutClassVersion << m_ClientNumber << m_LCD << static_cast<long>(m_TimeCounterHour);
        ar << m_TimeCounterMinute << m_PatientPressure << m_PressureAlter << m_ConsPressure << m_MaxPressure
           << m_MinPressure << m_ModeOsprey << m_OspreyMemory << m_LimMiniPressure << m_LimMaxiPressure
           << m_EnableDisableFlag << m_IncrePause << m_IncreRonfl << m_TpsPause << m_DecremConsigne << m_TpsAttenteRonfl
           << m_DeltaTpsDim << m_DeltaTpsAug << m_ButeeInfPeriodeRonfl << m_ButeeSupPeriodeRonfl << m_TempsMiniRonfHaut
           << m_IncremHypop << m_PourCentDimAmpl << m_TpsMiniHypop << m_DureePressionHaute << m_TempsMaxRonflHaut
           << m_PressionHauteMaxi << m_NormalLimit << m_FlowLimit << m_ExpertLimit << m_SurfaceLimit << m_PondFl
           << m_PondInt << m_PondNml << m_IncremFl << m_DecremFl << m_Coefficient_A_fuite << m_Coefficient_B_fuite
           << m_RunRefractoryPeriode << m_CmdSurXiemeRun << m_CmdSurNiemeCycleEnRun << m_NbreCycleMaxRunBas
           << m_DeltaTmpEvent << m_MaskPressureLimit << m_SensibiliteInspi << m_SensibiliteExpi
           << m_SeuilDetPauseCentrale << m_PresMaxCmdPause << m_IncremRonflHyp << m_DecremConsSlow << m_MaxCmdOnSnoring
           << m_LanguageDefined << m_LanguageSelected;
        ar << m_ConfigDateTime;
        return;
    }
    int version = 0;
    ar >> version;
    // A newer layout would be read as this one, field by field out of place.
    if (version > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    // Reached only with an accepted version: 1 passes, 2 has already thrown. After a refusal this
    // class's own fields still hold their earlier values.
    m_nLoadedVersion = version;
    // The hours are stored as a long, so they are read into a long and narrowed afterwards;
    // reading straight into the int member would use a different archive operator from the one
    // that wrote them.
    long hours = 0;
    ar >> m_ClientNumber >> m_LCD >> hours;
    m_TimeCounterHour = static_cast<int>(hours);
    ar >> m_TimeCounterMinute >> m_PatientPressure >> m_PressureAlter >> m_ConsPressure >> m_MaxPressure >>
        m_MinPressure >> m_ModeOsprey >> m_OspreyMemory >> m_LimMiniPressure >> m_LimMaxiPressure >>
        m_EnableDisableFlag >> m_IncrePause >> m_IncreRonfl >> m_TpsPause >> m_DecremConsigne >> m_TpsAttenteRonfl >>
        m_DeltaTpsDim >> m_DeltaTpsAug >> m_ButeeInfPeriodeRonfl >> m_ButeeSupPeriodeRonfl >> m_TempsMiniRonfHaut >>
        m_IncremHypop >> m_PourCentDimAmpl >> m_TpsMiniHypop >> m_DureePressionHaute >> m_TempsMaxRonflHaut >>
        m_PressionHauteMaxi >> m_NormalLimit >> m_FlowLimit >> m_ExpertLimit >> m_SurfaceLimit >> m_PondFl >>
        m_PondInt >> m_PondNml >> m_IncremFl >> m_DecremFl >> m_Coefficient_A_fuite >> m_Coefficient_B_fuite >>
        m_RunRefractoryPeriode >> m_CmdSurXiemeRun >> m_CmdSurNiemeCycleEnRun >> m_NbreCycleMaxRunBas >>
        m_DeltaTmpEvent >> m_MaskPressureLimit >> m_SensibiliteInspi >> m_SensibiliteExpi >> m_SeuilDetPauseCentrale >>
        m_PresMaxCmdPause >> m_IncremRonflHyp >> m_DecremConsSlow >> m_MaxCmdOnSnoring >> m_LanguageDefined >>
        m_LanguageSelected;
    ar >> m_ConfigDateTime;
    // The device takes only these bits; a stored word with others is never sent on as it stands.
    m_ModeOsprey &= MODE_MASK;
    // The load bypassed the setters, so their mask is applied here to both words: a stored 0xFF
    // becomes 0xBC, and 0x43 becomes 0.
    m_OspreyMemory &= MODE_MASK;
}

}  // namespace osprey
