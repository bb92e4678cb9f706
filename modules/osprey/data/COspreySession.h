#pragma once
// One therapy session of the Morvane-platform auto-CPAP device: the 72-byte header the device
// writes (start, durations, counters, the settings in force), the extension of record format 2,
// one block of six values per minute, and what is derived from them (pressure histogram, leak per
// pressure bin, hourly means, extremes). Pressures in tenths of cmH2O, leaks in hundredths of l/s.

#include <array>
#include <cstddef>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/PressureLevels.h"
#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/WinTypes.h"
#include "plover/morvane/CBaseSession.h"

namespace osprey {

inline constexpr modkit::PressureLevelScale kPressureBins = modkit::kTwentyPressureLevels;
inline constexpr std::size_t kPressureBinCount = 20;
inline constexpr std::size_t kHourCount = 24;

class COspreySession : public CBaseSession {
public:
    static constexpr int m_nOutClassVersion = 1;
    static constexpr std::size_t kHeaderSize = 72;
    static constexpr std::size_t kExtendedHeaderSize = 20;
    static constexpr std::size_t kMinuteBlockSize = 12;
    static constexpr std::size_t kCardMinuteBlockSize = 6;  // format 0 on a memory card
    // Formats 1 and above read no minute when the header announces more than a day.
    static constexpr unsigned kMaxMinuteBlocks = 1440;

    using Channel = std::vector<short>;
    using BinArray = std::array<double, kPressureBinCount>;
    using BinLeakArray = std::array<int, kPressureBinCount>;
    using HourArray = std::array<int, kHourCount>;

    COspreySession();
    // Parses the record of `length` bytes at `record`. Origin 1 is a memory card, anything else
    // the link. Session number 0 reads the header only. Nothing is read past `length`: a header,
    // extension or minute blocks that do not fit make a session of state 2 (invalid data) that
    // keeps what was read before. `headerSize` is not used.
    COspreySession(unsigned number, const BYTE* record, std::size_t length, int headerSize, unsigned format,
                   int origin);
    COspreySession(const COspreySession& other);
    ~COspreySession() override = default;

    COspreySession& operator=(const COspreySession& other);
    // The header, the counters and the settings in force; not the channels, the derived arrays,
    // the extended counters or the checksums.
    bool operator!=(const COspreySession& other) const;
    bool operator==(const COspreySession& other) const { return !(*this != other); }
    bool operator<(const COspreySession& other) const;
    bool operator>(const COspreySession& other) const;

    // Refuses an archive of a newer class version (CArchiveException, badSchema); a load rebuilds
    // the derived values from the channels.
    void Serialize(CArchive& ar) override;

    // Histogram, hourly means, extremes, totals and the reconciliation, again from the channels.
    void ProcessSignals();
    // Mean pressure (tenths of cmH2O) over the part of [from, to] the session covers: the
    // header's mean when the window holds the whole session, 0 when it covers no recorded minute.
    double GetAveragePressure(const CMyOleDateTime& from, const CMyOleDateTime& to) const;

    BYTE GetDurationHour() const { return m_DurationHour; }
    BYTE GetDurationMin() const { return m_DurationMin; }
    BYTE GetDureeUtileHeure() const { return m_DureeUtileHeure; }
    BYTE GetDureeUtileMinute() const { return m_DureeUtileMinute; }
    BYTE GetPressionmoyenneSeance() const { return m_PressionmoyenneSeance; }
    BYTE GetFuitemoyenneSeance() const { return m_FuitemoyenneSeance; }
    unsigned GetNombrePauseSncObs() const { return m_NombrePauseSncObs; }
    unsigned GetNombrePauseSncCent() const { return m_NombrePauseSncCent; }
    unsigned GetNombreHypopneeSncObs() const { return m_NombreHypopneeSncObs; }
    unsigned GetNombreHypopneeSncCent() const { return m_NombreHypopneeSncCent; }
    unsigned GetNombreRonflementSnc() const { return m_NombreRonflementSnc; }
    unsigned GetNombreRunSnc() const { return m_NombreRunSnc; }
    BYTE GetCompteurChangeReglage() const { return m_CompteurChangeReglage; }
    unsigned GetPreviousSessionPointer() const { return m_PreviousSessionPointer; }
    unsigned GetTempsEnInfo01() const { return m_TempsEnInfo01; }
    unsigned GetTimeInRampe() const { return m_TimeInRampe; }
    unsigned Get1mnBlocNumber() const { return m_1mnBlocNumber; }
    BYTE GetPressionCPAP() const { return m_PressionCPAP; }
    BYTE GetPressionCPAPPatient() const { return m_PressionCPAPPatient; }
    BYTE GetConfortPressure() const { return m_ConfortPressure; }
    BYTE GetRampDuration() const { return m_RampDurationByte; }
    BYTE GetMaxRampTime() const { return m_MaxRampTime; }
    BYTE GetEnableDisableFlag() const { return m_EnableDisableFlag; }
    BYTE GetPressionMaxi() const { return m_PressionMaxi; }
    BYTE GetPressionMini() const { return m_PressionMini; }
    BYTE GetFonctionOsprey() const { return m_FonctionOsprey; }
    BYTE GetModeMemoryByte() const { return m_ModeMemoryByte; }
    BYTE GetPressionMaxCmdPause() const { return m_PressionMaxCmdPause; }
    BYTE GetSpareByte() const { return m_SpareByte; }
    unsigned GetSessionChecksum() const { return m_SessionChecksum; }
    int GetPCSessionChecksum() const { return m_PCSessionChecksum; }
    unsigned GetNombreCycleNonValide() const { return m_NombreCycleNonValide; }
    unsigned GetNombreCycleNormal() const { return m_NombreCycleNormal; }
    unsigned GetNombreCycleIntermediaire() const { return m_NombreCycleIntermediaire; }
    unsigned GetNombreCycleFlowLimite() const { return m_NombreCycleFlowLimite; }
    unsigned GetSommeAllPressure() const { return m_SommeAllPressure; }
    unsigned GetComptEchToutePressSansInfo1() const { return m_ComptEchToutePressSansInfo1; }
    unsigned GetLeakSampleCounterSnc() const { return m_LeakSampleCounterSnc; }
    unsigned GetLeakSampleSumSnc() const { return m_LeakSampleSumSnc; }
    int GetMinSessionPressure() const { return m_MinSessionPressure; }
    int GetMaxSessionPressure() const { return m_MaxSessionPressure; }
    int GetMinSessionLeak() const { return m_MinSessionLeak; }
    int GetMaxSessionLeak() const { return m_MaxSessionLeak; }
    unsigned GetRecordFormat() const { return m_RecordFormat; }
    const std::array<BYTE, 5>& GetStartBytes() const { return m_StartBytes; }  // day, month, year, hour, minute
    int GetObstructiveTotal() const { return m_ObstructiveTotal; }
    int GetCentralTotal() const { return m_CentralTotal; }
    int GetLoadedVersion() const { return m_nLoadedVersion; }

    const Channel& GetPressureChannel() const { return m_PressureChannel; }
    const Channel& GetLeakChannel() const { return m_LeakChannel; }
    const Channel& GetEventChannel() const { return m_EventChannel; }  // bits 0-3 obstructive, 4-7 central
    const Channel& GetFlowLimitationChannel() const { return m_FlowLimitationChannel; }  // bit 7: settings change
    const Channel& GetSnoringChannel() const { return m_SnoringChannel; }                // bit 7: ramp
    const Channel& GetUAStatusChannel() const { return m_UAStatusChannel; }

    // Percent of the minutes in each pressure bin; mean leak in each bin; mean pressure (whole
    // cmH2O) and leak of each hour, the minutes past the 24th hour in the last.
    const BinArray& GetPressuresPercentageArray() const { return m_PressuresPercentage; }
    const BinLeakArray& GetAvLeakPressPerPressArray() const { return m_AvLeakPressPerPress; }
    const HourArray& GetPressuresHourPerHourArray() const { return m_PressuresHourPerHour; }
    const HourArray& GetLeaksHourPerHourArray() const { return m_LeaksHourPerHour; }

    // The settings in force, built for the Cedar and filled from the header.
    const COspreySettings& GetSessionSettings() const { return m_SessionSettings; }
    COspreySettings& GetSessionSettings() { return m_SessionSettings; }

protected:
    void ProcessPercentage();

private:
    void Clear();
    void ResetDerived();
    void HistogramStep(std::size_t minute, int pressure, int leak);
    // Per-minute counts against the header's totals, as the device's tools reconcile them.
    void Reconcile();
    void AppendMinute(const short values[6]);

    unsigned m_DurationHourInt = 0;
    unsigned m_DurationMinuteInt = 0;
    unsigned m_RecordFormat = 0;
    std::array<BYTE, 5> m_StartBytes{};
    BYTE m_DurationHour = 0;
    BYTE m_DurationMin = 0;
    BYTE m_DureeUtileHeure = 0;
    BYTE m_DureeUtileMinute = 0;
    BYTE m_PressionmoyenneSeance = 0;
    BYTE m_FuitemoyenneSeance = 0;
    unsigned m_NombrePauseSncObs = 0;
    unsigned m_NombrePauseSncCent = 0;
    unsigned m_NombreHypopneeSncObs = 0;
    unsigned m_NombreHypopneeSncCent = 0;
    unsigned m_NombreRonflementSnc = 0;
    unsigned m_NombreRunSnc = 0;
    BYTE m_CompteurChangeReglage = 0;
    unsigned m_PreviousSessionPointer = 0;
    unsigned m_TempsEnInfo01 = 0;
    unsigned m_TimeInRampe = 0;
    unsigned m_1mnBlocNumber = 0;
    BYTE m_PressionCPAP = 0;
    BYTE m_PressionCPAPPatient = 0;
    BYTE m_ConfortPressure = 0;
    BYTE m_RampDurationByte = 0;
    BYTE m_MaxRampTime = 0;
    BYTE m_EnableDisableFlag = 0;
    BYTE m_PressionMaxi = 0;
    BYTE m_PressionMini = 0;
    BYTE m_FonctionOsprey = 0;
    BYTE m_ModeMemoryByte = 0;
    BYTE m_PressionMaxCmdPause = 0;
    BYTE m_SpareByte = 0;
    BYTE m_SessionChecksum = 0;  // 0 until a record or an archive gives it
    unsigned m_NombreCycleNonValide = 0;
    unsigned m_NombreCycleNormal = 0;
    unsigned m_NombreCycleIntermediaire = 0;
    unsigned m_NombreCycleFlowLimite = 0;
    unsigned m_SommeAllPressure = 0;
    unsigned m_ComptEchToutePressSansInfo1 = 0;
    unsigned m_LeakSampleCounterSnc = 0;
    unsigned m_LeakSampleSumSnc = 0;
    int m_PCSessionChecksum = 0;
    Channel m_PressureChannel;
    Channel m_LeakChannel;
    Channel m_EventChannel;
    Channel m_FlowLimitationChannel;
    Channel m_SnoringChannel;
    Channel m_UAStatusChannel;
    COspreySettings m_SessionSettings{MORVANE_CEDAR};
    int m_nLoadedVersion = -1;
    BinArray m_PressuresPercentage{};
    BinLeakArray m_AvLeakPressPerPress{};
    HourArray m_PressuresHourPerHour{};
    HourArray m_LeaksHourPerHour{};
    int m_MaxSessionPressure = 0;
    int m_MinSessionPressure = 255;
    int m_MaxSessionLeak = 0;
    int m_MinSessionLeak = 255;
    int m_ObstructiveTotal = 0;
    int m_CentralTotal = 0;
    // What the minutes count, for the reconciliation.
    unsigned m_MinuteObstructive = 0;
    unsigned m_MinuteCentral = 0;
    unsigned m_MinuteRuns = 0;
    unsigned m_MinuteSnoring = 0;
};

}  // namespace osprey
