/*
 * Turns two settings into display text and carries the flag and equality helpers for the records
 * built on BilevelSettingsFields. The texts for the two modes come from string ids through
 * LoadText, while IERatioText gives the ratio text. All but the static ratio lookup work on m_b,
 * and the mode text follows the same flag word that SetFlagBit edits.
 */
#include "modules/kit/data/BilevelSettingsFields.h"

#include "modules/kit/data/IERatio.h"

namespace modkit {

namespace {

enum : UINT {
    kTextCPAP = 2575,
    kTextBilevel = 2638,
};

}  // namespace

void BilevelSettingsFields::GetIERatioString(const int& code, CString& text) {
    text = IERatioText(code);
}

void BilevelSettingsFields::GetPilotModeString(CString& text) const {
    text = LoadText(FlagBit(kBilevelBit) ? kTextBilevel : kTextCPAP);
}

// Sets or clears `bit` and leaves the rest of the word as it was: with flags 0x09, switching off
// 0x08 leaves 0x01.
void BilevelSettingsFields::SetFlagBit(int bit, bool on) {
    m_b.EnableDisableFlag = on ? m_b.EnableDisableFlag | bit : m_b.EnableDisableFlag & ~bit;
}

bool BilevelSettingsFields::SameBilevelFields(const BilevelSettingsFields& other) const {
    const Fields& a = m_b;
    const Fields& b = other.m_b;
    // The comparison is written out by hand, so a field added to Fields must be added here too, or
    // records that differ only in it compare equal.
    return a.ConsPressure == b.ConsPressure && a.PatientPressure == b.PatientPressure && a.IPAP == b.IPAP &&
           a.EPAP == b.EPAP && a.BackUpFrequency == b.BackUpFrequency && a.IERatio == b.IERatio &&
           a.SensibiliteInspiBil == b.SensibiliteInspiBil && a.SensibiliteExpiBil == b.SensibiliteExpiBil &&
           a.RiseTime == b.RiseTime && a.EnableDisableFlag == b.EnableDisableFlag && a.NormalLimit == b.NormalLimit &&
           a.FlowLimit == b.FlowLimit && a.ExpertLimit == b.ExpertLimit && a.SurfaceLimit == b.SurfaceLimit &&
           a.TempsMiniRonflHaut == b.TempsMiniRonflHaut && a.TpsPause == b.TpsPause &&
           a.PourcentDimAmpPause == b.PourcentDimAmpPause && a.PourcentDimAmpHypop == b.PourcentDimAmpHypop &&
           a.TpsMiniHypop == b.TpsMiniHypop && a.MinPressure == b.MinPressure && a.MaxPressure == b.MaxPressure &&
           a.MaxCPAPPressure == b.MaxCPAPPressure && a.SeuilDetPauseCentrale == b.SeuilDetPauseCentrale &&
           a.TimeCounterHour == b.TimeCounterHour && a.TimeCounterMinute == b.TimeCounterMinute &&
           a.ClientNumber == b.ClientNumber && a.LanguageDefined == b.LanguageDefined &&
           a.LanguageSelected == b.LanguageSelected;
}

}  // namespace modkit
