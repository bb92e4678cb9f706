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
#include "modules/kit/data/BilevelSessionRecord.h"
#include "modules/kit/data/Statistics.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/tern/CTernBaseSession.h"

namespace petrel {

inline constexpr std::size_t kHourCount = modkit::kBilevelHourCount;
inline constexpr std::size_t kRateBinCount = modkit::kRespRateBinCount;
inline constexpr std::size_t kLeakBinCountLS = modkit::kBilevelLeakBinCountLS;
inline constexpr std::size_t kLeakBinCountLMIN = modkit::kBilevelLeakBinCountLMIN;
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
    const std::array<double, kRateBinCount>& GetRespRatesPercentageArray() const { return m_v.stats.RateBins; }
    const std::array<double, kRateBinCount>& GetVolumePerRespRatesArray() const { return m_v.VolumePerRate; }
    const std::array<double, kLeakBinCountLS>& GetLeaksPercentageArrayLS() const { return m_v.stats.LeakBinsLS; }
    const std::array<double, kLeakBinCountLMIN>& GetLeaksPercentageArrayLMIN() const { return m_v.stats.LeakBinsLMIN; }
    const std::array<int, kHourCount>& GetRespRatePerHourArray() const { return m_v.stats.RatePerHour; }
    const std::array<int, kHourCount>& GetLeakPerHourArray() const { return m_v.stats.LeakPerHour; }
    const std::array<int, kHourCount>& GetCycleSponPerHourArray() const { return m_v.stats.SponPerHour; }

    BYTE GetDate() const { return static_cast<BYTE>(m_v.start.day); }
    BYTE GetMois() const { return static_cast<BYTE>(m_v.start.month); }
    // The full year when day and month are set, else the two digits as read.
    UINT GetAnnee() const { return static_cast<UINT>(m_v.start.year); }
    BYTE GetHeureDebut() const { return static_cast<BYTE>(m_v.start.hour); }
    BYTE GetMinuteDebut() const { return static_cast<BYTE>(m_v.start.minute); }
    BYTE GetDurationHour() const { return m_v.h.DurationHour; }
    BYTE GetDurationMin() const { return m_v.h.DurationMin; }
    BYTE GetDureeUtileHeure() const { return m_v.h.DureeUtileHeure; }
    BYTE GetDureeUtileMinute() const { return m_v.h.DureeUtileMinute; }
    BYTE GetFrequenceMoyenneSeance() const { return m_v.h.FrequenceMoyenneSeance; }
    BYTE GetISurERatioMoyenSeance() const { return m_v.h.ISurERatioMoyenSeance; }
    BYTE GetPourcentCycleSponSnc() const { return m_v.h.PourcentCycleSponSnc; }
    UINT GetNombreCycleTotalSnc() const { return m_v.h.NombreCycleTotalSnc; }
    BYTE GetFuitemoyenneSeance() const { return m_v.h.FuitemoyenneSeance; }
    UINT GetNombrePauseSncObs() const { return m_v.h.NombrePauseSncObs; }
    UINT GetNombrePauseSncCent() const { return m_v.h.NombrePauseSncCent; }
    UINT GetNombreHypopneeSncObs() const { return m_v.h.NombreHypopneeSncObs; }
    UINT GetNombreHypopneeSncCent() const { return m_v.h.NombreHypopneeSncCent; }
    UINT GetNombreRonflementSnc() const { return m_v.h.NombreRonflementSnc; }
    UINT GetNombreRunSnc() const { return m_v.h.NombreRunSnc; }
    UINT GetPreviousSessionPointer() const { return m_v.h.PreviousSessionPointer; }
    BYTE GetCompteurChangeReglage() const { return m_v.h.CompteurChangeReglage; }
    UINT GetTempsEnInfo01() const { return m_v.h.TempsEnInfo01; }
    UINT GetTimeInRampe() const { return m_v.h.TimeInRampe; }
    UINT Get1mnBlocNumber() const { return m_v.h.MinuteBlocNumber; }
    UINT GetTimeWithoutCycle() const { return m_v.h.TimeWithoutCycle; }
    BYTE GetPressionCPAP() const { return m_v.h.PressionCPAP; }
    BYTE GetPressionCPAPPatient() const { return m_v.h.PressionCPAPPatient; }
    BYTE GetConfortPressure() const { return m_v.h.ConfortPressure; }
    // The header's ramp time byte; the time spent in ramp is CTernBaseSession::GetRampDuration.
    BYTE GetRampDuration() const { return m_v.h.RampDuration; }
    BYTE GetMaxRampTime() const { return m_v.h.MaxRampTime; }
    BYTE GetEnableDisableFlag() const { return m_v.h.EnableDisableFlag; }
    BYTE GetIPAPSetting() const { return m_v.h.IPAPSetting; }
    BYTE GetEPAPSetting() const { return m_v.h.EPAPSetting; }
    BYTE GetBackUpFrequency() const { return m_v.h.BackUpFrequency; }
    BYTE GetItoEQuotient() const { return m_v.h.ItoEQuotient; }
    BYTE GetSensibiliteInspiBil() const { return m_v.h.SensibiliteInspiBil; }
    BYTE GetSensibiliteExpiBil() const { return m_v.h.SensibiliteExpiBil; }
    BYTE GetRiseTime() const { return m_v.h.RiseTime; }
    BYTE GetSessionChecksum() const { return m_v.h.SessionChecksum; }
    UINT GetPCSessionChecksum() const { return m_v.PCSessionChecksum; }
    UINT GetCurrentSessionLength() const { return m_v.CurrentSessionLength; }

    BYTE GetPressionmoyenneSeance() const { return m_v.h.PressionmoyenneSeance; }
    UINT GetNombreCycleNonValide() const { return m_v.h.NombreCycleNonValide; }
    UINT GetNombreCycleNormal() const { return m_v.h.NombreCycleNormal; }
    UINT GetNombreCycleIntermediaire() const { return m_v.h.NombreCycleIntermediaire; }
    UINT GetNombreCycleFlowLimite() const { return m_v.h.NombreCycleFlowLimite; }
    UINT GetComptEchToutePressSansInfo1() const { return m_v.h.ComptEchToutePressSansInfo1; }
    UINT GetSommeAllPressure() const { return m_v.h.SommeAllPressure; }
    UINT GetLeakSampleCounterSnc() const { return m_v.h.LeakSampleCounterSnc; }
    UINT GetCompteurCycleSpontaneTotal() const { return m_v.h.CompteurCycleSpontaneTotal; }
    UINT GetLeakSampleSumSnc() const { return m_v.h.LeakSampleSumSnc; }
    UINT GetSommeFrequenceSnc() const { return m_v.h.SommeFrequenceSnc; }
    UINT GetSommeRatioIsurESnc() const { return m_v.h.SommeRatioIsurESnc; }

    int GetMinSessionFreq() const { return m_v.stats.MinSessionFreq; }
    int GetMaxSessionFreq() const { return m_v.stats.MaxSessionFreq; }
    int GetMinSessionLeak() const { return m_v.stats.MinSessionLeak; }
    int GetMaxSessionLeak() const { return m_v.stats.MaxSessionLeak; }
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
        modkit::BilevelSessionHeader h;
        modkit::BilevelStart start;  // the header's start, decoded
        UINT PCSessionChecksum = 0;
        UINT CurrentSessionLength = 0;

        std::array<std::vector<WORD>, kChannelCount> Channels;
        CArray<CMyOleDateTime> DatesChangeSettings;
        modkit::BilevelMinuteStats stats;
        int MinSessionVolum = 255;
        int MaxSessionVolum = 0;
        UINT VolumeMoyenSeance = 0;
        UINT AH_OBSNumber_HR = 0;
        UINT AH_CNTNumber_HR = 0;
        UINT AHNumber_HR = 0;
        std::array<double, kRateBinCount> VolumePerRate{};
    };

    Values m_v;
    CTernBilSettings m_SessionSettings{SOMNIVALE_MAPLE};
};

}  // namespace petrel
