#pragma once
// One therapy session of the Tern-platform bilevel devices: the 84-byte header the device keeps
// (start, durations, counters and means, the settings in force), the running sums of the session
// it is recording now, its one-minute blocks, and what is derived from them (rate and leak
// distributions, volume per rate, hourly means, extremes, event counts, settings-change times).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/Statistics.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/tern/CTernBaseSession.h"

namespace petrel {

inline constexpr std::size_t kHourCount = 24;
inline constexpr std::size_t kRateBinCount = modkit::kRespRateBinCount;
inline constexpr std::size_t kLeakBinCountLS = 26;
inline constexpr std::size_t kLeakBinCountLMIN = 16;
inline constexpr std::size_t kChannelCount = 8;

class CTernBilSession : public CTernBaseSession {
public:
    static constexpr std::size_t kHeaderSize = 0x54;
    static constexpr std::size_t kRunningSumsSize = 0x20;
    static constexpr std::size_t kBlockSize = 8;

    // The per-minute channels, one per block byte.
    enum Channel : std::size_t {
        CHANNEL_RESP_RATE,
        CHANNEL_CYCLE_SPON,
        CHANNEL_LEAK,
        CHANNEL_APNEA,   // low four bits obstructive, high four central
        CHANNEL_FLAGS1,  // bit 7: the settings changed in this minute
        CHANNEL_FLAGS2,  // bit 7: the minute's counts are not to be added
        CHANNEL_BYTE6,
        CHANNEL_VOLUME,
    };

    CTernBilSession();
    // Parses `size` bytes at `data`. A current-session length above 1 marks the session the
    // device is recording now: its running sums follow the header and it has no checksum. The card
    // flag 1 marks a session read from a memory card. A buffer too short for what the header
    // announces gives a session in state 3 and nothing is read past it.
    CTernBilSession(const int& number, const BYTE* data, const int& size, const void* unused,
                    const unsigned long& currentSessionLength, int cardFlag);
    CTernBilSession(const CTernBilSession& other);
    ~CTernBilSession() override = default;

    CTernBilSession& operator=(const CTernBilSession& other);
    bool operator!=(const CTernBilSession& other) const;
    bool operator==(const CTernBilSession& other) const { return !(*this != other); }
    bool operator<(const CTernBilSession& other) const;
    bool operator>(const CTernBilSession& other) const;

    TimeStampedElement* AllocCopy() const override { return new CTernBilSession(*this); }
    void Clear();

    // Mean respiratory rate over the part of [from, to] that the session covers: the header's mean
    // when the window holds the whole session, else the breath-weighted mean of the minutes inside
    // it; 0 when no minute with a rate is inside.
    double GetAverageRespRate(CMyOleDateTime from, CMyOleDateTime to) const;

    // The settings in force, built for the Maple model and filled from the header.
    const CTernBilSettings& GetSessionSettings() const { return m_SessionSettings; }
    CTernBilSettings& GetSessionSettings() { return m_SessionSettings; }

    const std::vector<WORD>& GetChannel(Channel channel) const { return m_v.Channels[channel]; }
    const CArray<CMyOleDateTime>& GetArrayDatesChangeSettings() const { return m_v.DatesChangeSettings; }
    int GetDatesChangeSettingsCount() const { return static_cast<int>(m_v.DatesChangeSettings.GetSize()); }

    // Percent of the minutes per bin (rate bin i for i + 2 breaths per minute; leak bins of 0.1 l/s
    // and of 10 l/min), the mean volume of each rate bin, and hourly means; minutes past the 24th
    // hour count in the last.
    const std::array<double, kRateBinCount>& GetRespRatesPercentageArray() const { return m_v.RateBins; }
    const std::array<double, kRateBinCount>& GetVolumePerRespRatesArray() const { return m_v.VolumePerRate; }
    const std::array<double, kLeakBinCountLS>& GetLeaksPercentageArrayLS() const { return m_v.LeakBinsLS; }
    const std::array<double, kLeakBinCountLMIN>& GetLeaksPercentageArrayLMIN() const { return m_v.LeakBinsLMIN; }
    const std::array<int, kHourCount>& GetRespRatePerHourArray() const { return m_v.RatePerHour; }
    const std::array<int, kHourCount>& GetLeakPerHourArray() const { return m_v.LeakPerHour; }
    const std::array<int, kHourCount>& GetCycleSponPerHourArray() const { return m_v.SponPerHour; }

    BYTE GetDate() const { return m_v.Day; }
    BYTE GetMois() const { return m_v.Month; }
    // The full year when day and month are set, else the two digits as read.
    UINT GetAnnee() const { return m_v.Year; }
    BYTE GetHeureDebut() const { return m_v.Hour; }
    BYTE GetMinuteDebut() const { return m_v.Minute; }
    BYTE GetDurationHour() const { return m_v.DurationHour; }
    BYTE GetDurationMin() const { return m_v.DurationMin; }
    BYTE GetDureeUtileHeure() const { return m_v.DureeUtileHeure; }
    BYTE GetDureeUtileMinute() const { return m_v.DureeUtileMinute; }
    BYTE GetFrequenceMoyenneSeance() const { return m_v.FrequenceMoyenneSeance; }
    BYTE GetISurERatioMoyenSeance() const { return m_v.ISurERatioMoyenSeance; }
    BYTE GetPourcentCycleSponSnc() const { return m_v.PourcentCycleSponSnc; }
    UINT GetNombreCycleTotalSnc() const { return m_v.NombreCycleTotalSnc; }
    BYTE GetFuitemoyenneSeance() const { return m_v.FuitemoyenneSeance; }
    UINT GetNombrePauseSncObs() const { return m_v.NombrePauseSncObs; }
    UINT GetNombrePauseSncCent() const { return m_v.NombrePauseSncCent; }
    UINT GetNombreHypopneeSncObs() const { return m_v.NombreHypopneeSncObs; }
    UINT GetNombreHypopneeSncCent() const { return m_v.NombreHypopneeSncCent; }
    UINT GetNombreRonflementSnc() const { return m_v.NombreRonflementSnc; }
    UINT GetNombreRunSnc() const { return m_v.NombreRunSnc; }
    UINT GetPreviousSessionPointer() const { return m_v.PreviousSessionPointer; }
    BYTE GetCompteurChangeReglage() const { return m_v.CompteurChangeReglage; }
    UINT GetTempsEnInfo01() const { return m_v.TempsEnInfo01; }
    UINT GetTimeInRampe() const { return m_v.TimeInRampe; }
    UINT Get1mnBlocNumber() const { return m_v.MinuteBlocNumber; }
    UINT GetTimeWithoutCycle() const { return m_v.TimeWithoutCycle; }
    BYTE GetPressionCPAP() const { return m_v.PressionCPAP; }
    BYTE GetPressionCPAPPatient() const { return m_v.PressionCPAPPatient; }
    BYTE GetConfortPressure() const { return m_v.ConfortPressure; }
    // The header's ramp time byte; the time spent in ramp is CTernBaseSession::GetRampDuration.
    BYTE GetRampDuration() const { return m_v.RampDuration; }
    BYTE GetMaxRampTime() const { return m_v.MaxRampTime; }
    BYTE GetEnableDisableFlag() const { return m_v.EnableDisableFlag; }
    BYTE GetIPAPSetting() const { return m_v.IPAPSetting; }
    BYTE GetEPAPSetting() const { return m_v.EPAPSetting; }
    BYTE GetBackUpFrequency() const { return m_v.BackUpFrequency; }
    BYTE GetItoEQuotient() const { return m_v.ItoEQuotient; }
    BYTE GetSensibiliteInspiBil() const { return m_v.SensibiliteInspiBil; }
    BYTE GetSensibiliteExpiBil() const { return m_v.SensibiliteExpiBil; }
    BYTE GetRiseTime() const { return m_v.RiseTime; }
    BYTE GetSessionChecksum() const { return m_v.SessionChecksum; }
    UINT GetPCSessionChecksum() const { return m_v.PCSessionChecksum; }
    UINT GetCurrentSessionLength() const { return m_v.CurrentSessionLength; }

    BYTE GetPressionmoyenneSeance() const { return m_v.PressionmoyenneSeance; }
    UINT GetNombreCycleNonValide() const { return m_v.NombreCycleNonValide; }
    UINT GetNombreCycleNormal() const { return m_v.NombreCycleNormal; }
    UINT GetNombreCycleIntermediaire() const { return m_v.NombreCycleIntermediaire; }
    UINT GetNombreCycleFlowLimite() const { return m_v.NombreCycleFlowLimite; }
    UINT GetComptEchToutePressSansInfo1() const { return m_v.ComptEchToutePressSansInfo1; }
    UINT GetSommeAllPressure() const { return m_v.SommeAllPressure; }
    UINT GetLeakSampleCounterSnc() const { return m_v.LeakSampleCounterSnc; }
    UINT GetCompteurCycleSpontaneTotal() const { return m_v.CompteurCycleSpontaneTotal; }
    UINT GetLeakSampleSumSnc() const { return m_v.LeakSampleSumSnc; }
    UINT GetSommeFrequenceSnc() const { return m_v.SommeFrequenceSnc; }
    UINT GetSommeRatioIsurESnc() const { return m_v.SommeRatioIsurESnc; }

    int GetMinSessionFreq() const { return m_v.MinSessionFreq; }
    int GetMaxSessionFreq() const { return m_v.MaxSessionFreq; }
    int GetMinSessionLeak() const { return m_v.MinSessionLeak; }
    int GetMaxSessionLeak() const { return m_v.MaxSessionLeak; }
    int GetMinSessionVolum() const { return m_v.MinSessionVolum; }
    int GetMaxSessionVolum() const { return m_v.MaxSessionVolum; }
    UINT GetVolumeMoyenSeance() const { return m_v.VolumeMoyenSeance; }
    UINT GetAH_OBSNumber_HR() const { return m_v.AH_OBSNumber_HR; }
    UINT GetAH_CNTNumber_HR() const { return m_v.AH_CNTNumber_HR; }
    UINT GetAHNumber_HR() const { return m_v.AHNumber_HR; }

protected:
    // Bin counts to percentages, bin volume sums and hourly sums to means.
    void ProcessPercentage();

private:
    // False when the header does not fit.
    bool ParseHeader(const BYTE* q, std::size_t size);
    // False when the running sums do not fit.
    bool ParseRunningSums(const BYTE* q, std::size_t size);
    void ParseBlocks(const BYTE* blocks, std::size_t count);

    // Everything the record gives; a fresh one is the cleared session (extremes at 255 and 0 so
    // that the first block sets them).
    struct Values {
        BYTE Day = 0;
        BYTE Month = 0;
        UINT Year = 0;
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
        BYTE CalibrationByte = 0;
        BYTE SessionChecksum = 0;
        UINT PCSessionChecksum = 0;
        UINT CurrentSessionLength = 0;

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

        std::array<std::vector<WORD>, kChannelCount> Channels;
        CArray<CMyOleDateTime> DatesChangeSettings;
        int MinSessionFreq = 255;
        int MaxSessionFreq = 0;
        int MinSessionLeak = 255;
        int MaxSessionLeak = 0;
        int MinSessionVolum = 255;
        int MaxSessionVolum = 0;
        UINT VolumeMoyenSeance = 0;
        UINT AH_OBSNumber_HR = 0;
        UINT AH_CNTNumber_HR = 0;
        UINT AHNumber_HR = 0;
        std::array<double, kRateBinCount> RateBins{};
        std::array<double, kRateBinCount> VolumePerRate{};
        std::array<double, kLeakBinCountLS> LeakBinsLS{};
        std::array<double, kLeakBinCountLMIN> LeakBinsLMIN{};
        std::array<int, kHourCount> RatePerHour{};
        std::array<int, kHourCount> LeakPerHour{};
        std::array<int, kHourCount> SponPerHour{};
        // The squares of the rates per hour, until ProcessPercentage turns the rate sums into
        // breath-weighted means; wide enough for a session whose last hour holds days of minutes.
        std::array<std::uint64_t, kHourCount> RateSquaresPerHour{};
    };

    Values m_v;
    CTernBilSettings m_SessionSettings{SOMNIVALE_MAPLE};
};

}  // namespace petrel
