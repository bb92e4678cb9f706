/*
 * Keeps the defaults, the comparison and the text output of the settings record that the Tern
 * device modules derive from. Text output runs from GetMainSettingsString or GetStrSettings
 * through the virtual GetMainSettings, where a device module puts in its own lines; GetStrSettings
 * then adds the shared groups chosen by the card mask. The humidifier setters work on one shared
 * byte, level in the low 4 bits and state in the high 4. SetPermanentHH and SetValidatedHH both
 * write the state, so the order in which they are called matters.
 */
#include "plover/tern/CTernBaseSettings.h"

#include "plover/card/CardSettingsMask.h"

namespace {

// String resource numbers that GetStrSettings hands to LoadText; the enum is unscoped so that they
// convert to UINT without a cast.
enum : UINT {
    kTextLanguage = 2032,
    kTextYes = 2060,
    kTextFilter = 2092,
    kTextService = 2093,
    kTextMemoryCard = 2094,
    kTextTimeShift = 2118,
    kTextHpa = 2214,
    kTextOff = 2225,
    kTextReminder = 2249,
    kTextMask = 2462,
    kTextPatientInfoChange = 2463,  // "Modification of patient information " (blank kept)
    kTextCmH2O = 2477,
    kTextNewPatient = 2555,
    kTextPressureUnit = 2730,
};

// Turns quarter hours into a signed hour and minute text: 24 gives " + 06:00", and -5 gives " -
// 01:15" (5 / 4 = 1 hour, 5 % 4 = 1 quarter). The sign is taken off before dividing, so neither
// part prints a minus of its own.
CString TimeShiftText(int t) {
    CString shift;
    if (t > 0)
        shift.Format(u" + %.2d:%.2d", t / 4, (t % 4) * 15);
    else if (t < 0)
        shift.Format(u" - %.2d:%.2d", -t / 4, (-t % 4) * 15);
    else
        shift = u" + 0:00";
    return shift;
}

}  // namespace

// The constructor runs this after the header's member initialisers, so the values here win; a
// changed default belongs in both places. An override has to call this version to reset the shared
// fields.
void CTernBaseSettings::InitMembers() {
    const CMyOleDateTime firstReminder(1996, 1, 1, 0, 0, 0);
    m_PatientReference.Empty();
    m_SerialNumber.Empty();
    m_Date = CMyOleDateTime();
    m_NCDate = CMyOleDateTime();
    m_PressureUnit = PRESSURE_UNIT_CMH2O;
    m_Language = CPAP_LANG_ENGLISH;
    m_HumidifierError = TERN_HH_NONE;
    // Level 1, state 0.
    m_HumidifierSetting = 0x01;
    m_LCDContrast = 5;
    // Raw tenths of cmH2O: limits of 4.0 and 20.0, and a comfort pressure of 6.0 below.
    m_LimMiniPressure = 40;
    m_LimMaxiPressure = 200;
    m_ComfortPressure = 60;
    m_RampTime = 15;
    m_MaxRampTime = 45;
    m_Online = 0;
    m_RampActivated = 0;
    m_ComplianceActivated = 0;
    m_SessionCount = 0;
    // 24 quarter hours, which is 6 hours.
    m_TimeShift = 24;
    m_PermanentHH = 1;
    m_ValidatedHH = 0;
    m_ReminderSetMask = 0;
    m_ReminderMaskFlag = m_ReminderFilterFlag = m_ReminderServiceFlag = m_ReminderMemoryCardFlag = false;
    m_ReminderFilter = m_ReminderMask = m_ReminderService = m_ReminderMemoryCard = 0;
    m_NextReminderFilter = m_NextReminderMask = m_NextReminderService = m_NextReminderMemoryCard = firstReminder;
    m_ButtonFeedbackPressed = m_ButtonSettingsPressed = m_ButtonRampPressed = m_ButtonOnOffPressed = 0;
    m_HumidifierPCB = 0;
    m_ReliableTimeStamp = false;
}

// The cast throws before any field is written, so a refused record leaves this one as it was. Only
// the fields of this class are copied; a derived record has to copy its own.
void CTernBaseSettings::Assign(const CPPCSettings& other) {
    *this = dynamic_cast<const CTernBaseSettings&>(other);
}

int CTernBaseSettings::GetMainSettings(CStringArray&, DWORD) {
    return 0;
}

// A field added to the class must be added here too, or two records that differ only in it count
// as equal.
bool CTernBaseSettings::operator==(const CTernBaseSettings& o) const {
    return m_PatientReference == o.m_PatientReference && m_DeviceType == o.m_DeviceType &&
           m_SerialNumber == o.m_SerialNumber && m_PressureUnit == o.m_PressureUnit && m_Language == o.m_Language &&
           m_HumidifierSetting == o.m_HumidifierSetting && m_HumidifierError == o.m_HumidifierError &&
           m_LCDContrast == o.m_LCDContrast && m_ComfortPressure == o.m_ComfortPressure && m_RampTime == o.m_RampTime &&
           m_MaxRampTime == o.m_MaxRampTime && m_Online == o.m_Online && m_RampActivated == o.m_RampActivated &&
           m_ComplianceActivated == o.m_ComplianceActivated && m_SessionCount == o.m_SessionCount &&
           m_TimeShift == o.m_TimeShift && m_ReminderSetMask == o.m_ReminderSetMask &&
           m_ReminderMaskFlag == o.m_ReminderMaskFlag && m_ReminderFilterFlag == o.m_ReminderFilterFlag &&
           m_ReminderServiceFlag == o.m_ReminderServiceFlag && m_ReminderMemoryCardFlag == o.m_ReminderMemoryCardFlag &&
           m_ReminderFilter == o.m_ReminderFilter && m_ReminderMask == o.m_ReminderMask &&
           m_ReminderService == o.m_ReminderService && m_ReminderMemoryCard == o.m_ReminderMemoryCard &&
           m_NextReminderFilter == o.m_NextReminderFilter && m_NextReminderMask == o.m_NextReminderMask &&
           m_NextReminderService == o.m_NextReminderService && m_NextReminderMemoryCard == o.m_NextReminderMemoryCard &&
           m_ButtonFeedbackPressed == o.m_ButtonFeedbackPressed &&
           m_ButtonSettingsPressed == o.m_ButtonSettingsPressed && m_ButtonRampPressed == o.m_ButtonRampPressed &&
           m_ButtonOnOffPressed == o.m_ButtonOnOffPressed && m_HumidifierPCB == o.m_HumidifierPCB &&
           m_LimMiniPressure == o.m_LimMiniPressure && m_LimMaxiPressure == o.m_LimMaxiPressure &&
           m_PermanentHH == o.m_PermanentHH && m_ReliableTimeStamp == o.m_ReliableTimeStamp &&
           m_ValidatedHH == o.m_ValidatedHH;
}

// A record of a derived class passes the cast as well, and then only the fields of this class are
// compared.
bool CTernBaseSettings::IsContentEqual(const TimeStampedElement& other) const {
    const auto* settings = dynamic_cast<const CTernBaseSettings*>(&other);
    return settings && *this == *settings;
}

// Sets both dates together; code that writes m_Date directly must also renew m_NCDate, which
// GetNCDate returns as stored.
void CTernBaseSettings::SetDate(const CMyOleDateTime& d) {
    m_Date = d;
    m_NCDate = d.GetNCDate();
}

CString CTernBaseSettings::GetStringPressureUnit() const {
    return plover::PressureUnitText(m_PressureUnit);
}

float CTernBaseSettings::GetPressureUnitCoeff() const {
    return plover::PressureUnitCoeff(m_PressureUnit);
}

// The record's own unit decides the result: a raw 100 stands for 10.0 cmH2O or 9.8 hPa.
CString CTernBaseSettings::FormatPressure(double raw) const {
    return plover::FormatPressure(m_PressureUnit, raw);
}

void CTernBaseSettings::GetLanguageStr(CString& text) const {
    plover::LanguageText(m_Language, text);
}

// Higher bits of the level are cut off so they cannot spill into the state: 0x21 with level 5
// becomes 0x25.
void CTernBaseSettings::SetHumidifierLevel(BYTE level) {
    m_HumidifierSetting = static_cast<BYTE>((m_HumidifierSetting & 0xF0) | (level & 0x0F));
}

void CTernBaseSettings::SetPermanentHH(int permanent) {
    m_PermanentHH = permanent;
    // Built from the level alone, so an earlier state is replaced and not merged: 0x35 becomes
    // 0x25.
    if (permanent != 0) m_HumidifierSetting = static_cast<BYTE>(GetHumidifierLevel() | 0x20);
}

void CTernBaseSettings::SetValidatedHH(int validated) {
    m_ValidatedHH = validated;
    if (validated == 1)
        m_HumidifierSetting = static_cast<BYTE>(GetHumidifierLevel() | 0x30);
    else
        m_HumidifierSetting = static_cast<BYTE>(m_HumidifierSetting | 0x10);
}

// Reaches the device module's lines through the virtual call. The separator goes before every line
// but the first, so the text has no trailing line break and is empty when there are no lines.
int CTernBaseSettings::GetMainSettingsString(CString& text, DWORD mask) {
    CStringArray lines;
    const int result = GetMainSettings(lines, mask);
    text.Empty();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (i == 0)
            text = lines[i];
        else
            text += u"\r\n" + lines[i];
    }
    return result;
}

// Appends to the caller's lines without clearing them, in a fixed order: new patient, the device's
// own lines, then the shared groups. The status of GetMainSettings is not passed on.
int CTernBaseSettings::GetStrSettings(CStringArray& lines, DWORD mask) {
    if (mask & CARD_MASK_NEW_PATIENT) lines.Add(LoadText(kTextNewPatient));
    GetMainSettings(lines, mask);
    // One test covers four bits: whichever of them is set, every active reminder is listed.
    if (mask & (CARD_MASK_LANGUAGE | CARD_MASK_REMINDER_3 | CARD_MASK_REMINDER_2 | CARD_MASK_REMINDER_1)) {
        const struct {
            bool active;
            UINT name;
            DWORD value;
        } reminders[] = {{m_ReminderFilterFlag, kTextFilter, m_ReminderFilter},
                         {m_ReminderMaskFlag, kTextMask, m_ReminderMask},
                         {m_ReminderServiceFlag, kTextService, m_ReminderService},
                         {m_ReminderMemoryCardFlag, kTextMemoryCard, m_ReminderMemoryCard}};
        for (const auto& r : reminders) {
            if (!r.active) continue;
            CString value;
            // An active reminder with the value 0 shows the "off" text in place of a number.
            if (r.value != 0)
                value.Format(u"%d", static_cast<int>(r.value));
            else
                value = LoadText(kTextOff);
            lines.Add(LoadText(kTextReminder) + u" - " + LoadText(r.name) + u" : " + value);
        }
    }
    if (mask & CARD_MASK_LANGUAGE) {
        // Starts empty, so a language code without a name gives a line that ends after the colon.
        CString name;
        GetLanguageStr(name);
        lines.Add(LoadText(kTextLanguage) + u" : " + name);
    }
    if (mask & CARD_MASK_TIME_SHIFT) lines.Add(LoadText(kTextTimeShift) + u" : " + TimeShiftText(m_TimeShift));
    if (mask & CARD_MASK_PRESSURE_UNIT)
        lines.Add(LoadText(kTextPressureUnit) + u" : " +
                  LoadText(m_PressureUnit == PRESSURE_UNIT_HPA ? kTextHpa : kTextCmH2O));
    if (mask & CARD_MASK_PATIENT_INFO) lines.Add(LoadText(kTextPatientInfoChange) + u" : " + LoadText(kTextYes));
    return 0;
}
