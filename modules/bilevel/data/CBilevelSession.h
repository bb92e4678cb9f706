#pragma once
// One therapy session of the Morvane-platform bilevel devices (Maple 2430, MapleST 2440): the
// 84-byte header the device keeps (start, durations, means, event counts, the settings in force),
// the extended header of the session being recorded, seven per-minute signals, and what is
// derived from them (rate and leak distributions, hourly means, extremes). It is built from a
// stored record of the device image or the memory card, or from the device's session in progress.

#include <array>
#include <cstddef>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/bilevel/data/CBILSettings.h"
#include "modules/kit/data/BilevelSessionRecord.h"
#include "platform/core/WinTypes.h"
#include "plover/morvane/CBaseSession.h"

namespace bilevel {

inline constexpr std::size_t kHourCount = modkit::kBilevelHourCount;
inline constexpr std::size_t kRateBinCount = modkit::kRespRateBinCount;
inline constexpr std::size_t kLeakBinCountLS = modkit::kBilevelLeakBinCountLS;
inline constexpr std::size_t kLeakBinCountLMIN = modkit::kBilevelLeakBinCountLMIN;
inline constexpr std::size_t kSignalCount = 7;
// A session holds one day of minutes at the most, as the devices record them.
inline constexpr std::size_t kMaxMinutes = 1440;

class CBilevelSession : public CBaseSession {
public:
    static constexpr int m_nOutClassVersion = 1;
    static constexpr std::size_t kHeaderSize = modkit::kBilevelHeaderSize;
    static constexpr std::size_t kExtendedHeaderSize = 120;
    static constexpr std::size_t kDeviceMinuteSize = 14;  // seven signed 16-bit words, high byte first
    static constexpr std::size_t kCardMinuteSize = 7;     // seven bytes

    // The per-minute signals.
    enum Signal : std::size_t {
        SIGNAL_RESP_RATE,   // breaths per minute
        SIGNAL_CYCLE_SPON,  // share of spontaneous cycles, percent
        SIGNAL_LEAK,        // hundredths of l/s
        SIGNAL_EVENTS,      // bits 0-3 obstructive events, bits 4-7 central events
        SIGNAL_RUNS,        // bits 0-6 flow-limitation runs; bit 7 the settings changed
        SIGNAL_SNORES,      // bits 0-6 snores; bit 7 a minute in ramp
        SIGNAL_DEVICE,      // the device's own value, carried along
    };

    CBilevelSession();
    explicit CBilevelSession(int number);
    // Parses `length` bytes at `record`. Record size 0: a stored record, 14-byte minutes from the
    // device or 7-byte minutes from a card (card flag 1), checked against its checksum byte. 1:
    // minutes right after the header; 2 or more: the extended header first, then the minutes; no
    // checksum. Number 0 reads the header alone. The fourth argument is not used. A header or a
    // minute run that does not fit the buffer gives a session in state 3 and nothing is read past
    // it; more than 1,440 minutes announced gives no minutes.
    CBilevelSession(const int& number, const BYTE* record, std::size_t length, const int& unused,
                    const unsigned long& recordSize, int cardFlag);
    // Everything but the checksum byte read from the record, which is 0 in the copy.
    CBilevelSession(const CBilevelSession& other);
    ~CBilevelSession() override = default;

    // Everything but the checksum byte read from the record, which keeps its own value.
    CBilevelSession& operator=(const CBilevelSession& other);
    // The base, every header field from the start to the sum of the I:E ratios (not the checksum
    // byte), the record size and the settings in force; not the signals, statistics or checksums.
    bool operator!=(const CBilevelSession& other) const;
    bool operator==(const CBilevelSession& other) const { return !(*this != other); }
    bool operator<(const CBilevelSession& other) const;
    bool operator>(const CBilevelSession& other) const;

    // An archive of a newer class version than 1 is refused (CArchiveException, badSchema).
    void Serialize(CArchive& ar) override;
    // Every derived statistic again from the signals, the event counts reconciled.
    void ProcessSignals();
    // The mean rate over [from, to]: the header's mean when the window holds the whole session,
    // else the breath-weighted mean of its minutes inside; 0 when none is inside.
    double GetAverageRespRate(const CMyOleDateTime& from, const CMyOleDateTime& to) const;

    const std::vector<short>& GetSignal(Signal signal) const { return m_Signals[signal]; }
    std::size_t GetMinuteCount() const { return m_Signals[SIGNAL_RESP_RATE].size(); }
    // The settings in force: a Maple's record filled from the header; the caller sets the model.
    const CBILSettings& GetSessionSettings() const { return m_SessionSettings; }
    CBILSettings& GetSessionSettings() { return m_SessionSettings; }

    // Percent of the minutes per bin (rate bin 0 for 2 or less, bin i for i + 2, bin 29 for 31
    // or more; leak classes of 0.1 l/s and of 10 l/min) and hourly means.
    const std::array<double, kRateBinCount>& GetRespRatesPercentageArray() const { return m_Stats.RateBins; }
    const std::array<double, kLeakBinCountLS>& GetLeaksPercentageArrayLS() const { return m_Stats.LeakBinsLS; }
    const std::array<double, kLeakBinCountLMIN>& GetLeaksPercentageArrayLMIN() const { return m_Stats.LeakBinsLMIN; }
    const std::array<int, kHourCount>& GetRespRatePerHourArray() const { return m_Stats.RatePerHour; }
    const std::array<int, kHourCount>& GetLeakPerHourArray() const { return m_Stats.LeakPerHour; }
    const std::array<int, kHourCount>& GetCycleSponPerHourArray() const { return m_Stats.SponPerHour; }
    int GetMaxSessionFreq() const { return m_Stats.MaxSessionFreq; }
    int GetMinSessionFreq() const { return m_Stats.MinSessionFreq; }
    int GetMaxSessionLeak() const { return m_Stats.MaxSessionLeak; }
    int GetMinSessionLeak() const { return m_Stats.MinSessionLeak; }

    // The start as the device coded it (BCD).
    BYTE GetDate() const { return m_h.Day; }
    BYTE GetMois() const { return m_h.Month; }
    BYTE GetAnnee() const { return m_h.Year; }
    BYTE GetHeureDebut() const { return m_h.Hour; }
    BYTE GetMinuteDebut() const { return m_h.Minute; }
    BYTE GetDurationHour() const { return m_h.DurationHour; }
    BYTE GetDurationMin() const { return m_h.DurationMin; }
    BYTE GetDureeUtileHeure() const { return m_h.DureeUtileHeure; }
    BYTE GetDureeUtileMinute() const { return m_h.DureeUtileMinute; }
    BYTE GetFrequenceMoyenneSeance() const { return m_h.FrequenceMoyenneSeance; }
    BYTE GetISurERatioMoyenSeance() const { return m_h.ISurERatioMoyenSeance; }
    BYTE GetPourcentCycleSponSnc() const { return m_h.PourcentCycleSponSnc; }
    UINT GetNombreCycleTotalSnc() const { return m_h.NombreCycleTotalSnc; }
    BYTE GetFuitemoyenneSeance() const { return m_h.FuitemoyenneSeance; }
    UINT GetNombrePauseSncObs() const { return m_h.NombrePauseSncObs; }
    UINT GetNombrePauseSncCent() const { return m_h.NombrePauseSncCent; }
    UINT GetNombreHypopneeSncObs() const { return m_h.NombreHypopneeSncObs; }
    UINT GetNombreHypopneeSncCent() const { return m_h.NombreHypopneeSncCent; }
    UINT GetNombreRonflementSnc() const { return m_h.NombreRonflementSnc; }
    UINT GetNombreRunSnc() const { return m_h.NombreRunSnc; }
    unsigned long GetPreviousSessionPointer() const { return m_h.PreviousSessionPointer; }
    BYTE GetCompteurChangeReglage() const { return m_h.CompteurChangeReglage; }
    UINT GetTempsEnInfo01() const { return m_h.TempsEnInfo01; }
    UINT GetTimeInRampe() const { return m_h.TimeInRampe; }
    UINT Get1mnBlocNumber() const { return m_h.MinuteBlocNumber; }
    UINT GetTimeWithoutCycle() const { return m_h.TimeWithoutCycle; }
    BYTE GetPressionCPAP() const { return m_h.PressionCPAP; }
    BYTE GetPressionCPAPPatient() const { return m_h.PressionCPAPPatient; }
    BYTE GetConfortPressure() const { return m_h.ConfortPressure; }
    // The header's ramp time byte; the time spent in ramp is CBaseSession::GetRampDuration.
    BYTE GetRampDuration() const { return m_h.RampDuration; }
    BYTE GetMaxRampTime() const { return m_h.MaxRampTime; }
    BYTE GetEnableDisableFlag() const { return m_h.EnableDisableFlag; }
    BYTE GetIPAPSetting() const { return m_h.IPAPSetting; }
    BYTE GetEPAPSetting() const { return m_h.EPAPSetting; }
    BYTE GetBackUpFrequency() const { return m_h.BackUpFrequency; }
    BYTE GetItoEQuotient() const { return m_h.ItoEQuotient; }
    BYTE GetSensibiliteInspiBil() const { return m_h.SensibiliteInspiBil; }
    BYTE GetSensibiliteExpiBil() const { return m_h.SensibiliteExpiBil; }
    BYTE GetRiseTime() const { return m_h.RiseTime; }
    UINT GetSessionChecksum() const { return m_h.SessionChecksum; }
    BYTE GetPressionmoyenneSeance() const { return m_h.PressionmoyenneSeance; }
    UINT GetNombreCycleNonValide() const { return m_h.NombreCycleNonValide; }
    UINT GetNombreCycleNormal() const { return m_h.NombreCycleNormal; }
    UINT GetNombreCycleIntermediaire() const { return m_h.NombreCycleIntermediaire; }
    UINT GetNombreCycleFlowLimite() const { return m_h.NombreCycleFlowLimite; }
    UINT GetComptEchToutePressSansInfo1() const { return m_h.ComptEchToutePressSansInfo1; }
    UINT GetSommeAllPressure() const { return m_h.SommeAllPressure; }
    UINT GetLeakSampleCounterSnc() const { return m_h.LeakSampleCounterSnc; }
    UINT GetCompteurCycleSpontaneTotal() const { return m_h.CompteurCycleSpontaneTotal; }
    UINT GetLeakSampleSumSnc() const { return m_h.LeakSampleSumSnc; }
    unsigned long GetSommeFrequenceSnc() const { return m_h.SommeFrequenceSnc; }
    unsigned long GetSommeRatioIsurESnc() const { return m_h.SommeRatioIsurESnc; }
    UINT GetPCSessionChecksum() const { return m_PCSessionChecksum; }
    UINT GetRecordSize() const { return m_RecordSize; }

protected:
    // Bins to percent of the minutes, hourly sums to means (the last part hour over its own
    // minutes).
    void ProcessPercentage();

private:
    // Signals emptied and every own value cleared but the checksum byte; base and settings kept.
    void Clear();
    void AddMinute(const short (&values)[kSignalCount]);
    // Minutes from `at`; false, nothing read, when the run does not fit.
    bool ReadMinutes(const BYTE* record, std::size_t length, std::size_t at, std::size_t size, bool bytes);
    // The four event counts of the minutes against the header's totals.
    void Reconcile();

    int m_DurationHourInt = 0;
    int m_DurationMinuteInt = 0;
    UINT m_RecordSize = 0;
    modkit::BilevelSessionHeader m_h;
    UINT m_PCSessionChecksum = 0;
    std::array<std::vector<short>, kSignalCount> m_Signals;
    CBILSettings m_SessionSettings{MORVANE_MAPLE};
    int m_nArchiveVersion = 0;
    modkit::BilevelMinuteStats m_Stats;
    // The minutes' event counts, for the reconciling with the header.
    unsigned m_MinuteObstructive = 0;
    unsigned m_MinuteCentral = 0;
    unsigned m_MinuteSnores = 0;
    unsigned m_MinuteRuns = 0;
};

}  // namespace bilevel
