#pragma once
// The session record that the bilevel devices of both platforms keep alike: its 84-byte header
// (16-bit words high byte first; a one-byte field in the second byte of its word, a 32-bit field
// two words with the low word first), the running sums that follow it in a session being
// recorded, and what a session derives from its minutes (rate and leak distributions, hourly
// means, extremes). Each module keeps its own minute layout, checksum rule and archive.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/data/Statistics.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceEnums.h"

namespace modkit {

inline constexpr std::size_t kBilevelHeaderSize = 0x54;
// The running sums fill bytes 0x54 to 0x73.
inline constexpr std::size_t kBilevelRunningSumsEnd = 0x74;
// Two-digit years of the header from 96 on are of the 1900s.
inline constexpr int kBilevelYearPivot = 96;

// The header's fields as the device coded them (the start in BCD), and the running sums.
struct BilevelSessionHeader {
    BYTE Day = 0;
    BYTE Month = 0;
    BYTE Year = 0;
    BYTE Hour = 0;
    BYTE Minute = 0;
    BYTE DurationHour = 0;
    BYTE DurationMin = 0;
    BYTE DureeUtileHeure = 0;
    BYTE DureeUtileMinute = 0;
    BYTE FrequenceMoyenneSeance = 0;
    BYTE ISurERatioMoyenSeance = 0;
    BYTE PourcentCycleSponSnc = 0;
    UINT NombreCycleTotalSnc = 0;
    BYTE FuitemoyenneSeance = 0;
    UINT NombrePauseSncObs = 0;
    UINT NombrePauseSncCent = 0;
    UINT NombreHypopneeSncObs = 0;
    UINT NombreHypopneeSncCent = 0;
    UINT NombreRonflementSnc = 0;
    UINT NombreRunSnc = 0;
    UINT PreviousSessionPointer = 0;
    BYTE CompteurChangeReglage = 0;
    UINT TempsEnInfo01 = 0;
    UINT TimeInRampe = 0;
    UINT MinuteBlocNumber = 0;
    UINT TimeWithoutCycle = 0;
    BYTE PressionCPAP = 0;
    BYTE PressionCPAPPatient = 0;
    BYTE ConfortPressure = 0;
    BYTE RampDuration = 0;
    BYTE MaxRampTime = 0;
    BYTE EnableDisableFlag = 0;
    BYTE IPAPSetting = 0;
    BYTE EPAPSetting = 0;
    BYTE BackUpFrequency = 0;
    BYTE ItoEQuotient = 0;
    BYTE SensibiliteInspiBil = 0;
    BYTE SensibiliteExpiBil = 0;
    BYTE RiseTime = 0;
    BYTE CalibrationByte = 0;  // byte 81: only Petrel's records give it a meaning
    BYTE SessionChecksum = 0;

    BYTE PressionmoyenneSeance = 0;
    UINT NombreCycleNonValide = 0;
    UINT NombreCycleNormal = 0;
    UINT NombreCycleIntermediaire = 0;
    UINT NombreCycleFlowLimite = 0;
    UINT ComptEchToutePressSansInfo1 = 0;
    UINT SommeAllPressure = 0;
    UINT LeakSampleCounterSnc = 0;
    UINT CompteurCycleSpontaneTotal = 0;
    UINT LeakSampleSumSnc = 0;
    UINT SommeFrequenceSnc = 0;
    UINT SommeRatioIsurESnc = 0;
};

// Reads bytes 1 to 83 into `h` and returns the device's header sum: every value read from bytes
// 1 to 81 as read (a one-byte field by its byte, a 16-bit one by its word, the previous-session
// pointer as its two halves). False, `h` untouched, when `size` is short of the header.
bool ReadBilevelHeader(const BYTE* q, std::size_t size, BilevelSessionHeader& h, UINT& sum);
// Reads the running sums (bytes 0x55 to 0x73) and puts the means they give in place of the
// header's, where the device has counted anything: the mean pressure the whole quotient, the
// others rounded half up; a mean above a byte stays 255. False, `h` untouched, when short.
bool ReadBilevelRunningSums(const BYTE* q, std::size_t size, BilevelSessionHeader& h);
// How the minutes of the session being recorded come from the device: as the parser reads them
// (a Tern device, a field a unit), or a byte a unit in the unit's second byte (a Morvane device).
enum class RunningMinutes { AsRead, ValueBytes };
// The session being recorded as a parser reads it: the first `parserHeader` bytes of the device's
// header (zeros where the device's is shorter), then the minutes from where the device's header of
// `deviceHeader` bytes ends (the device's may be longer than the parser's), with ValueBytes the
// second byte of each of their units; nothing is read past the buffer, a unit cut short is left.
CByteArray SpliceCurrentSession(const CByteArray& buffer, std::size_t deviceHeader, std::size_t parserHeader,
                                RunningMinutes minutes = RunningMinutes::AsRead);
// Every field from the start to the sum of the I:E ratios; the checksum byte and byte 81 left out.
bool SameBilevelHeader(const BilevelSessionHeader& a, const BilevelSessionHeader& b);

// The start decoded from its BCD bytes, the year in full only when day and month are set.
struct BilevelStart {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
};
BilevelStart DecodeBilevelStart(const BilevelSessionHeader& h);

// The base session's start (an invalid one marks the session state 2), durations and time in
// ramp from the header. Returns the decoded start.
template <class Session>
BilevelStart ApplyBilevelHeader(Session& s, const BilevelSessionHeader& h) {
    const BilevelStart d = DecodeBilevelStart(h);
    const CMyOleDateTime start(d.year, d.month, d.day, d.hour, d.minute, 0);
    s.SetDateTime(start);
    if (start.GetStatus() != COleDateTime::valid) s.SetState(SESSION_INVALID_DATE);
    s.SetGlobalDuration(CMyOleDateTimeSpan(0, h.DurationHour, h.DurationMin, 0));
    s.SetUsingDuration(CMyOleDateTimeSpan(0, h.DureeUtileHeure, h.DureeUtileMinute, 0));
    s.SetRampDuration(CMyOleDateTimeSpan(h.TimeInRampe / (24.0 * 60.0)));
    return d;
}

// The settings in force, in the header's order: CPAP, patient and comfort pressure, ramp time and
// maximum ramp time, flag word, IPAP, EPAP, backup rate, I:E code, the sensitivities, rise time.
template <class Settings>
void FillBilevelSnapshot(Settings& s, const BilevelSessionHeader& h) {
    s.SetConsPressure(h.PressionCPAP);
    s.SetPatientPressure(h.PressionCPAPPatient);
    s.SetComfortPressure(h.ConfortPressure);
    s.SetRampTime(h.RampDuration);
    s.SetMaxRampTime(h.MaxRampTime);
    s.SetEnableDisableFlag(h.EnableDisableFlag);
    s.SetHighPressureSetting(h.IPAPSetting);
    s.SetLowPressureSetting(h.EPAPSetting);
    s.SetBackUpFrequency(h.BackUpFrequency);
    s.SetIERatio(h.ItoEQuotient);
    s.SetSensibiliteInspiBil(h.SensibiliteInspiBil);
    s.SetSensibiliteExpiBil(h.SensibiliteExpiBil);
    s.SetRiseTime(h.RiseTime);
}

inline constexpr std::size_t kBilevelHourCount = 24;
inline constexpr std::size_t kBilevelLeakBinCountLS = 26;
inline constexpr std::size_t kBilevelLeakBinCountLMIN = 16;

// What a bilevel session derives from its minutes' rate, spontaneous share and leak: counts per
// bin and sums per hour while the minutes are added, percentages of the minutes and hourly means
// once Finish has run. Minutes past the 24th hour count in the last.
struct BilevelMinuteStats {
    std::array<double, kRespRateBinCount> RateBins{};
    std::array<double, kBilevelLeakBinCountLS> LeakBinsLS{};
    std::array<double, kBilevelLeakBinCountLMIN> LeakBinsLMIN{};
    std::array<int, kBilevelHourCount> RatePerHour{};
    std::array<int, kBilevelHourCount> LeakPerHour{};
    std::array<int, kBilevelHourCount> SponPerHour{};
    // The squares of the rates per hour, until Finish turns the rate sums into breath-weighted
    // means; wide enough for a last hour that holds days of minutes.
    std::array<std::int64_t, kBilevelHourCount> RateSquaresPerHour{};
    int MinSessionFreq = 255;
    int MaxSessionFreq = 0;
    int MinSessionLeak = 255;
    int MaxSessionLeak = 0;

    // Minute `minute` of the session; returns its rate bin. A leak class outside its table (a
    // leak above 2.55 l/s, or one below 0) is not counted in that table.
    std::size_t Add(std::size_t minute, int rate, int spontaneous, int leak);
    // Bins to percent of `minutes`, the hourly rate to Σr² / Σr rounded, the hourly leak and
    // spontaneous share to whole means over each hour's own minutes. Nothing for 0 minutes.
    void Finish(std::size_t minutes);
};

}  // namespace modkit
