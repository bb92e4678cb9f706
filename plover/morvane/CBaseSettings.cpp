/*
 * Gives a settings record its defaults, copies and compares it, and moves it to and from an
 * archive. InitMembers supplies the starting values for both constructors, and operator= does the
 * copying for the copy constructor and for Assign. Serialize writes and reads one fixed sequence
 * of fields; when the version and device type have already been taken from the archive,
 * __DontSerializeClassVersionAndDeviceType must be called before the load. A new field needs a
 * place in InitMembers, operator=, operator== and both halves of Serialize, at the same position
 * in each half. The other methods turn stored values into text or numbers.
 */
#include "plover/morvane/CBaseSettings.h"

#include <typeinfo>

#include "platform/core/CArchive.h"

namespace {

// A character that is not a digit counts as 0 instead of stopping the conversion, so the digits
// after it keep their weights.
int DigitValue(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

}  // namespace

// InitMembers is virtual, but during construction this class's own version runs, so a derived
// record has to set the defaults of its own fields itself. It leaves the class version and the
// preset alone, which is why they are set here.
CBaseSettings::CBaseSettings() {
    InitMembers();
    m_nClassVersion = 0;
    m_nPresetClassVersion = -1;
}

// The preset belongs to one object's load and is not taken over: a copy starts with none and reads
// the version and the device type from its archive. The operator= called here is this class's own,
// even when a derived record is being copied.
CBaseSettings::CBaseSettings(const CBaseSettings& other) : CPPCSettings(other) {
    InitMembers();
    operator=(other);
    m_nPresetClassVersion = -1;
}

// The call to operator= is virtual, so a derived record that overrides it for a CBaseSettings
// argument copies its own fields too.
void CBaseSettings::Assign(const CPPCSettings& other) {
    operator=(dynamic_cast<const CBaseSettings&>(other));
}

// Also usable on a record already filled, since the fields that identify the device are left
// alone. In tenths of cmH2O the pressure limits are 3.0 (30) and 20.0 (200), and the comfort
// pressure is 6.0 (60).
void CBaseSettings::InitMembers() {
    const CMyOleDateTime firstReminder(1996, 1, 1, 0, 0, 0);
    m_sPatientReference.Empty();
    m_HourMeter = CMyOleDateTimeSpan();
    m_Date = CMyOleDateTime();
    m_PressureUnit = PRESSURE_UNIT_CMH2O;
    m_Language = CPAP_LANG_ENGLISH;
    m_HumidifierError = HH_NO_ERROR;
    m_HumidifierSetting = 0;
    m_LCDContrast = 5;
    m_LimMiniPressure = 30;
    m_LimMaxiPressure = 200;
    m_ComfortPressure = 60;
    m_RampTime = 15;
    m_MaxRampTime = 45;
    m_Online = 0;
    m_RampActivated = 0;
    m_ComplianceActivated = 0;
    m_SessionCount = 0;
    m_TimeShift = 24;
    // The flag starts at 1 while the humidifier setting above starts at 0; the matching bit 0x20
    // enters the setting only when the record is stored.
    m_PermanentHH = 1;
    m_ValidatedHH = 0;
    m_ReminderSetMask = 0;
    m_bReminderMask = m_bReminderFilter = m_bReminderService = m_bReminderMemoryCard = false;
    m_ReminderFilter = m_ReminderMask = m_ReminderService = m_ReminderMemoryCard = 0;
    // The member initializers leave these four dates default-constructed, so a record gets this
    // common starting date only through InitMembers.
    m_NextReminderFilter = m_NextReminderMask = m_NextReminderService = m_NextReminderMemoryCard = firstReminder;
    m_ButtonFeedbackPressed = m_ButtonSettingsPressed = m_ButtonRampPressed = m_ButtonOnOffPressed = 0;
    m_HumidifierPCB = 0;
}

int CBaseSettings::GetMainSettings(CString&) {
    return 0;
}

// The class version read goes along with the values, but the preset stays the target's own, so
// assigning to a record prepared for an older-layout load does not undo that preparation.
CBaseSettings& CBaseSettings::operator=(const CBaseSettings& other) {
    if (&other == this) return *this;
    const int presetVersion = m_nPresetClassVersion;
    const int presetType = m_nPresetDeviceType;
    m_nClassVersion = other.m_nClassVersion;
    m_sPatientReference = other.m_sPatientReference;
    m_sSerialNumber = other.m_sSerialNumber;
    m_sSoftVersion = other.m_sSoftVersion;
    m_HourMeter = other.m_HourMeter;
    m_Date = other.m_Date;
    m_DeviceType = other.m_DeviceType;
    m_PressureUnit = other.m_PressureUnit;
    m_Language = other.m_Language;
    m_HumidifierError = other.m_HumidifierError;
    m_HumidifierSetting = other.m_HumidifierSetting;
    m_LCDContrast = other.m_LCDContrast;
    m_LimMiniPressure = other.m_LimMiniPressure;
    m_LimMaxiPressure = other.m_LimMaxiPressure;
    m_ComfortPressure = other.m_ComfortPressure;
    m_RampTime = other.m_RampTime;
    m_MaxRampTime = other.m_MaxRampTime;
    m_Online = other.m_Online;
    m_RampActivated = other.m_RampActivated;
    m_ComplianceActivated = other.m_ComplianceActivated;
    m_SessionCount = other.m_SessionCount;
    m_TimeShift = other.m_TimeShift;
    m_PermanentHH = other.m_PermanentHH;
    m_ValidatedHH = other.m_ValidatedHH;
    m_ReminderSetMask = other.m_ReminderSetMask;
    m_bReminderMask = other.m_bReminderMask;
    m_bReminderFilter = other.m_bReminderFilter;
    m_bReminderService = other.m_bReminderService;
    m_bReminderMemoryCard = other.m_bReminderMemoryCard;
    m_ReminderFilter = other.m_ReminderFilter;
    m_ReminderMask = other.m_ReminderMask;
    m_ReminderService = other.m_ReminderService;
    m_ReminderMemoryCard = other.m_ReminderMemoryCard;
    m_NextReminderFilter = other.m_NextReminderFilter;
    m_NextReminderMask = other.m_NextReminderMask;
    m_NextReminderService = other.m_NextReminderService;
    m_NextReminderMemoryCard = other.m_NextReminderMemoryCard;
    m_ButtonFeedbackPressed = other.m_ButtonFeedbackPressed;
    m_ButtonSettingsPressed = other.m_ButtonSettingsPressed;
    m_ButtonRampPressed = other.m_ButtonRampPressed;
    m_ButtonOnOffPressed = other.m_ButtonOnOffPressed;
    m_HumidifierPCB = other.m_HumidifierPCB;
    m_nPresetClassVersion = presetVersion;
    m_nPresetDeviceType = presetType;
    return *this;
}

// The preset does not count either. The humidifier setting is compared as a whole byte in addition
// to the two flags, so records with equal flags still differ when any other bit of it differs.
bool CBaseSettings::operator==(const CBaseSettings& o) const {
    return m_sPatientReference == o.m_sPatientReference && m_DeviceType == o.m_DeviceType &&
           m_sSerialNumber == o.m_sSerialNumber && m_sSoftVersion == o.m_sSoftVersion && m_HourMeter == o.m_HourMeter &&
           m_PressureUnit == o.m_PressureUnit && m_Language == o.m_Language &&
           m_HumidifierSetting == o.m_HumidifierSetting && m_HumidifierError == o.m_HumidifierError &&
           m_LCDContrast == o.m_LCDContrast && m_ComfortPressure == o.m_ComfortPressure && m_RampTime == o.m_RampTime &&
           m_MaxRampTime == o.m_MaxRampTime && m_Online == o.m_Online && m_RampActivated == o.m_RampActivated &&
           m_ComplianceActivated == o.m_ComplianceActivated && m_SessionCount == o.m_SessionCount &&
           m_TimeShift == o.m_TimeShift && m_ReminderSetMask == o.m_ReminderSetMask &&
           m_bReminderMask == o.m_bReminderMask && m_bReminderFilter == o.m_bReminderFilter &&
           m_bReminderService == o.m_bReminderService && m_bReminderMemoryCard == o.m_bReminderMemoryCard &&
           m_ReminderFilter == o.m_ReminderFilter && m_ReminderMask == o.m_ReminderMask &&
           m_ReminderService == o.m_ReminderService && m_ReminderMemoryCard == o.m_ReminderMemoryCard &&
           m_NextReminderFilter == o.m_NextReminderFilter && m_NextReminderMask == o.m_NextReminderMask &&
           m_NextReminderService == o.m_NextReminderService && m_NextReminderMemoryCard == o.m_NextReminderMemoryCard &&
           m_ButtonFeedbackPressed == o.m_ButtonFeedbackPressed &&
           m_ButtonSettingsPressed == o.m_ButtonSettingsPressed && m_ButtonRampPressed == o.m_ButtonRampPressed &&
           m_ButtonOnOffPressed == o.m_ButtonOnOffPressed && m_HumidifierPCB == o.m_HumidifierPCB &&
           m_LimMiniPressure == o.m_LimMiniPressure && m_LimMaxiPressure == o.m_LimMaxiPressure &&
           m_PermanentHH == o.m_PermanentHH && m_ValidatedHH == o.m_ValidatedHH;
}

// A class version of -1 means no preset, so passing -1 removes one. Serialize uses the preset
// without clearing it, and only loading looks at it: storing writes both values in any case.
void CBaseSettings::__DontSerializeClassVersionAndDeviceType(int classVersion, int deviceType) {
    m_nPresetClassVersion = classVersion;
    m_nPresetDeviceType = deviceType;
}

// The two halves must name the same fields in the same order, because the archive holds no field
// names or lengths to recover from a mismatch.
void CBaseSettings::Serialize(CArchive& ar) {
    // Storing changes the record itself as well: one with setting 0x05, permanent 1 and validated
    // 0 holds 0x25 afterwards.
    if (ar.IsStoring()) {
        // Both flag bits follow the flags, cleared as well as set: loading derives the flags
        // from these bits, so a flag once stored as 1 used to come back as 1 for ever.
        m_HumidifierSetting =
            static_cast<BYTE>((m_HumidifierSetting & ~(kPermanentHHBit | kValidatedHHBit)) |
                              (m_PermanentHH ? kPermanentHHBit : 0) | (m_ValidatedHH ? kValidatedHHBit : 0));
        // The version written is the one this class produces, not m_nClassVersion, which only
        // tells what the last load met.
        ar << m_nOutClassVersion << m_DeviceType;
        ar << m_sPatientReference << m_sSerialNumber << m_sSoftVersion;
        ar << m_HourMeter << m_Date;
        ar << m_PressureUnit << m_Language;
        ar << m_HumidifierSetting;
        ar << m_HumidifierError << m_LCDContrast;
        ar << m_ComfortPressure << m_RampTime << m_MaxRampTime << m_Online << m_RampActivated << m_ComplianceActivated
           << m_SessionCount;
        ar << m_TimeShift << m_ReminderSetMask;
        ar << m_bReminderMask << m_bReminderFilter << m_bReminderService << m_bReminderMemoryCard;
        ar << m_ReminderFilter << m_ReminderMask << m_ReminderService << m_ReminderMemoryCard;
        ar << m_NextReminderFilter << m_NextReminderMask << m_NextReminderService << m_NextReminderMemoryCard;
        ar << m_ButtonFeedbackPressed << m_ButtonSettingsPressed << m_ButtonRampPressed << m_ButtonOnOffPressed
           << m_HumidifierPCB;
        ar << m_LimMiniPressure << m_LimMaxiPressure;
        return;
    }

    // With a preset, the first value taken from the archive is the patient reference. A preset
    // version goes through the same check as one that was read.
    const bool preset = m_nPresetClassVersion != -1;
    if (preset)
        m_nClassVersion = m_nPresetClassVersion;
    else
        ar >> m_nClassVersion;
    // A derived record reads its own fields right after these: returning here would leave
    // them to be read out of place from a layout this class does not know.
    if (m_nClassVersion != m_nOutClassVersion) {
        // Cleared before the throw, because nothing after it runs. The fields below still hold
        // their values from before the load.
        m_nClassVersion = 0;
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    // The type is taken only after the version has been accepted, so a refused record keeps its
    // old type.
    if (preset)
        m_DeviceType = static_cast<DeviceType>(m_nPresetDeviceType);
    else
        ar >> m_DeviceType;
    ar >> m_sPatientReference >> m_sSerialNumber >> m_sSoftVersion;
    ar >> m_HourMeter >> m_Date;
    ar >> m_PressureUnit >> m_Language;
    ar >> m_HumidifierSetting;
    ar >> m_HumidifierError >> m_LCDContrast;
    ar >> m_ComfortPressure >> m_RampTime >> m_MaxRampTime >> m_Online >> m_RampActivated >> m_ComplianceActivated >>
        m_SessionCount;
    ar >> m_TimeShift >> m_ReminderSetMask;
    ar >> m_bReminderMask >> m_bReminderFilter >> m_bReminderService >> m_bReminderMemoryCard;
    ar >> m_ReminderFilter >> m_ReminderMask >> m_ReminderService >> m_ReminderMemoryCard;
    ar >> m_NextReminderFilter >> m_NextReminderMask >> m_NextReminderService >> m_NextReminderMemoryCard;
    ar >> m_ButtonFeedbackPressed >> m_ButtonSettingsPressed >> m_ButtonRampPressed >> m_ButtonOnOffPressed >>
        m_HumidifierPCB;
    ar >> m_LimMiniPressure >> m_LimMaxiPressure;
    // The flags have no place of their own in the archive and come back as exactly 0 or 1: a
    // setting of 0x25 gives permanent 1 and validated 0, and 0x35 gives 1 for both. The bits also
    // stay in the setting byte.
    m_PermanentHH = (m_HumidifierSetting & kPermanentHHBit) ? 1 : 0;
    m_ValidatedHH = (m_HumidifierSetting & kValidatedHHBit) ? 1 : 0;
}

CString CBaseSettings::GetStringPressureUnit() const {
    return plover::PressureUnitText(m_PressureUnit);
}

float CBaseSettings::GetPressureUnitCoeff() const {
    return plover::PressureUnitCoeff(m_PressureUnit);
}

CString CBaseSettings::FormatPressure(double tenthsCmH2O) const {
    return plover::FormatPressure(m_PressureUnit, tenthsCmH2O);
}

void CBaseSettings::GetLanguageStr(CString& text) const {
    plover::LanguageText(m_Language, text);
}

double CBaseSettings::GetSoftVersionInDoubleFormat() const {
    const CString& v = m_sSoftVersion;
    const int length = v.GetLength();
    // Eight characters guarantee the series letter and the two digits before the decimal point.
    if (length < 8) return 0.0;
    const char16_t series = v[5];
    if (series != u'S' && series != u'C' && series != u'A' && series != u'B' && series != u'T') return 0.0;
    static constexpr double kWeights[] = {10.0, 1.0, 0.1, 0.01, 0.001, 0.0001};
    double result = 0.0;
    // Missing decimals add nothing, so "VER:1S02" gives 2.0, and characters after index 11 are
    // ignored.
    for (int i = 0; i < 6 && 6 + i < length; ++i) result += kWeights[i] * DigitValue(v[6 + i]);
    // Only the sign shows the other prefix; the digits are read from the same positions, so the
    // size of the number stays comparable.
    if (v.Left(4).CompareNoCase(u"VER:") != 0) result = -result;
    return result;
}
