#pragma once
// The statistics of a set of bilevel sessions (a night) or of a set of such records (a period):
// durations, duration-weighted means of leak, volume and spontaneous cycles, a cycle-weighted
// respiratory rate, extremes, event totals, times, and duration-weighted distributions. It refers
// to the sessions it was built from without owning them.

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/data/BilevelDistributions.h"
#include "modules/kit/tern/data/AvSessionReadings.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/core/Collections.h"

namespace petrel {

inline constexpr std::size_t kAvLeakBinCountLS = modkit::kAvLeakBinCountLS;
inline constexpr std::size_t kAvLeakBinCountLMIN = modkit::kAvLeakBinCountLMIN;

class CTernBilAvSession : public modkit::tern::AvSessionReadings<const CTernBilSession, int> {
public:
    using SessionArray = CArray<const CTernBilSession*>;
    using AverageArray = CArray<const CTernBilAvSession*>;

    CTernBilAvSession();
    CTernBilAvSession(const CTernBilAvSession& other);
    CTernBilAvSession& operator=(const CTernBilAvSession& other);
    ~CTernBilAvSession() = default;

    void InitMembers();

    // 0, the record cleared, for an empty array; else 1.
    int ProcessAverageSession(const SessionArray& sessions);
    int ProcessAverageSession(const AverageArray& averages);
    // The elements dated within [from, to], both ends included; 0 and nothing changed when from
    // is later than to. The sessions form dates the result from `from`.
    int ProcessAverageSession(const SessionArray& sessions, const CMyOleDateTime& from, const CMyOleDateTime& to);
    int ProcessAverageSession(const AverageArray& averages, const CMyOleDateTime& from, const CMyOleDateTime& to);

    double GetVolum() const { return m_Volum; }
    double GetVolumMin() const { return m_VolumMin; }
    double GetVolumMax() const { return m_VolumMax; }
    double GetLeak() const { return m_Leak; }
    double GetMinLeak() const { return m_MinLeak; }
    double GetMaxLeak() const { return m_MaxLeak; }
    double GetRespRate() const { return m_RespRate; }
    double GetRespRateMin() const { return m_RespRateMin; }
    double GetRespRateMax() const { return m_RespRateMax; }
    double GetPourcentCycleSpon() const { return m_PourcentCycleSpon; }
    double GetBackupFrMin() const { return m_Dist.backupMin; }
    double GetBackupFrMax() const { return m_Dist.backupMax; }
    int Get1mnBlocNumber() const { return m_totals.oneMinuteBlocks; }

    // Each empties `out`, copies the whole distribution into it and returns its element count.
    int GetVolumePerRespRatesArray(CArray<double>& out) const;
    int GetRespRatesPercentageArray(CArray<double>& out) const;
    int GetLeaksPercentageArrayLS(CArray<double>& out) const;
    int GetLeaksPercentageArrayLMIN(CArray<double>& out) const;

    const CArray<CMyOleDateTime>& GetArrayDatesChangeSettings() const { return m_totals.datesChangeSettings; }

private:
    // The weighted sums to means over the total duration.
    void ComputeMeans();

    double m_Volum = 0;
    double m_VolumMin = 0;
    double m_VolumMax = 0;
    double m_Leak = 0;
    double m_MinLeak = 0;
    double m_MaxLeak = 0;
    double m_RespRate = 0;
    double m_RespRateMin = 0;
    double m_RespRateMax = 0;
    double m_PourcentCycleSpon = 0;
    modkit::BilevelDistributions m_Dist;
    CArray<double> m_VolumePerRespRates;

    // Working sums of one ProcessAverageSession: duration-weighted leak, volume and spontaneous
    // share, rate × cycles and cycles.
    double m_LeakSum = 0;
    double m_VolumSum = 0;
    double m_SponSum = 0;
    double m_RateSum = 0;
    double m_Cycles = 0;
};

}  // namespace petrel
