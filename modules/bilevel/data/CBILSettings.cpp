/*
 * Constructs, copies, compares and archives a settings record whose values lie in two base parts,
 * CBaseSettings and BilevelSettingsFields. Copying, comparing and resetting handle the two in
 * turn, so a field added to either part has to be covered by that part's own functions. Storing
 * and loading share one function and must keep the same field order.
 */
#include "modules/bilevel/data/CBILSettings.h"

#include "modules/kit/data/SettingsRecord.h"
#include "platform/core/CArchive.h"

namespace bilevel {

CBILSettings::CBILSettings(DeviceType type) {
    SetDeviceType(type);
    CBILSettings::InitMembers();
}

// Both bases start out default-constructed and the assignment then fills them. The archive version
// is not assigned, so a copy of a loaded record starts at 0.
CBILSettings::CBILSettings(const CBILSettings& other) : CBaseSettings(), BilevelSettingsFields() {
    CBILSettings::operator=(other);
}

// The archive version is left alone here, so Clear keeps the one from the last load.
void CBILSettings::InitMembers() {
    CBaseSettings::InitMembers();
    InitBilevelFields();
}

void CBILSettings::Assign(const CPPCSettings& other) {
    modkit::AssignSameClass(*this, other);
}

int CBILSettings::ChangeDeviceType(DeviceType type) {
    return modkit::ChangeDeviceType<CBaseSettings>(*this, type);
}

void CBILSettings::SetLedButtonState(const BYTE& state) {
    modkit::SetLedButtonState<CBaseSettings>(*this, state);
}

int CBILSettings::GetMainSettings(CString& text) {
    // The two pressure limits in bilevel mode, as the device's own summary shows them.
    if (IsBilevelEnabled())
        text = u"(A) Pmin = " + FormatPressure(m_b.MinPressure) + u" Pmax = " + FormatPressure(m_b.MaxPressure);
    else
        text = u"(C) P = " + FormatPressure(m_b.ConsPressure);
    return 0;
}

CBILSettings& CBILSettings::operator=(const CBILSettings& other) {
    if (this == &other) return *this;
    CBaseSettings::operator=(other);
    BilevelSettingsFields::operator=(other);
    return *this;
}

bool CBILSettings::operator==(const CBILSettings& other) const {
    // The base parts compared as base records, whatever their own class adds.
    if (!CBaseSettings::operator==(other)) return false;
    return SameBilevelFields(other);
}

// The base part comes first in the archive, then the class version, then this class's fields. A
// field added to one branch needs the same place and type in the other, or every later value is
// read out of step.
void CBILSettings::Serialize(CArchive& ar) {
    CBaseSettings::Serialize(ar);
    Fields& f = m_b;
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion << f.ConsPressure << f.PatientPressure << f.IPAP << f.EPAP << f.BackUpFrequency
           << f.IERatio << f.SensibiliteInspiBil << f.SensibiliteExpiBil << f.RiseTime << f.EnableDisableFlag
           << f.NormalLimit << f.FlowLimit << f.ExpertLimit << f.SurfaceLimit << f.TempsMiniRonflHaut << f.TpsPause
           << f.PourcentDimAmpPause << f.PourcentDimAmpHypop << f.TpsMiniHypop << f.MinPressure << f.MaxPressure
           << f.MaxCPAPPressure << f.SeuilDetPauseCentrale << f.LanguageDefined << f.LanguageSelected;
        // The hours are archived as a long, so the loading branch reads them into a long before
        // casting to int.
        ar << static_cast<long>(f.TimeCounterHour) << f.TimeCounterMinute;
        ar << f.ConfigDateTime << f.ClientNumber << f.LCD;
        return;
    }
    int version = 0;
    ar >> version;
    // A newer layout would be read as this one, field by field out of place.
    if (version > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    // Set only after the check, so a refused archive leaves the earlier version number in place.
    m_nArchiveVersion = version;
    ar >> f.ConsPressure >> f.PatientPressure >> f.IPAP >> f.EPAP >> f.BackUpFrequency >> f.IERatio >>
        f.SensibiliteInspiBil >> f.SensibiliteExpiBil >> f.RiseTime >> f.EnableDisableFlag >> f.NormalLimit >>
        f.FlowLimit >> f.ExpertLimit >> f.SurfaceLimit >> f.TempsMiniRonflHaut >> f.TpsPause >> f.PourcentDimAmpPause >>
        f.PourcentDimAmpHypop >> f.TpsMiniHypop >> f.MinPressure >> f.MaxPressure >> f.MaxCPAPPressure >>
        f.SeuilDetPauseCentrale >> f.LanguageDefined >> f.LanguageSelected;
    long hours = 0;
    ar >> hours >> f.TimeCounterMinute;
    f.TimeCounterHour = static_cast<int>(hours);
    ar >> f.ConfigDateTime >> f.ClientNumber >> f.LCD;
    // The hour meter is rebuilt from the two counters, so both must be loaded first: 1500 hours
    // and 30 minutes give a span of 62 days, 12 hours and 30 minutes.
    SetHourMeter(CMyOleDateTimeSpan(0, f.TimeCounterHour, f.TimeCounterMinute, 0));
}

}  // namespace bilevel
