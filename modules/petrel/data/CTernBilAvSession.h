#pragma once
// The statistics of a set of bilevel sessions (a night) or of a set of such records (a period):
// durations, duration-weighted means of leak, volume and spontaneous cycles, a cycle-weighted
// respiratory rate, extremes, event totals, times, and duration-weighted distributions. It refers
// to the sessions it was built from without owning them.

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/core/Collections.h"

namespace petrel {

inline constexpr std::size_t kAvLeakBinCountLS = 27;
inline constexpr std::size_t kAvLeakBinCountLMIN = 17;

class CTernBilAvSession {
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

    CMyOleDateTime GetDateTime() const { return m_Date; }
    CMyOleDateTimeSpan GetGlobalDuration() const { return m_GlobalDuration; }
    CMyOleDateTimeSpan GetMinGlobalDuration() const { return m_MinGlobalDuration; }
    CMyOleDateTimeSpan GetMaxGlobalDuration() const { return m_MaxGlobalDuration; }
    CMyOleDateTimeSpan GetUsageDuration() const { return m_UsageDuration; }
    CMyOleDateTimeSpan GetMinUsageDuration() const { return m_MinUsageDuration; }
    CMyOleDateTimeSpan GetMaxUsageDuration() const { return m_MaxUsageDuration; }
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
    double GetBackupFrMin() const { return m_BackupFrMin; }
    double GetBackupFrMax() const { return m_BackupFrMax; }
    int GetApneasOBS() const { return m_ApneasOBS; }
    int GetApneasCA() const { return m_ApneasCA; }
    int GetHypopneasOBS() const { return m_HypopneasOBS; }
    int GetHypopneasCA() const { return m_HypopneasCA; }
    int GetSnorings() const { return m_Snorings; }
    int GetRuns() const { return m_Runs; }
    int GetSettingsChanges() const { return m_SettingsChanges; }
    int Get1mnBlocNumber() const { return m_1mnBlocNumber; }
    int GetAH_OBS_HR() const { return m_AH_OBS_HR; }
    int GetAH_CNT_HR() const { return m_AH_CNT_HR; }
    int GetAH_HR() const { return m_AH_HR; }
    CMyOleDateTimeSpan GetINFO1Duration() const { return m_INFO1Duration; }
    CMyOleDateTimeSpan GetTimeInRamp() const { return m_TimeInRamp; }
    CMyOleDateTimeSpan GetAverageTimeInRamp() const { return m_AverageTimeInRamp; }

    // Each empties `out`, copies the whole distribution into it and returns its element count.
    int GetVolumePerRespRatesArray(CArray<double>& out) const;
    int GetRespRatesPercentageArray(CArray<double>& out) const;
    int GetLeaksPercentageArrayLS(CArray<double>& out) const;
    int GetLeaksPercentageArrayLMIN(CArray<double>& out) const;

    const CArray<CMyOleDateTime>& GetArrayDatesChangeSettings() const { return m_DatesChangeSettings; }
    int GetDatesChangeSettingsCount() const { return static_cast<int>(m_DatesChangeSettings.GetSize()); }
    int GetSessionCount() const { return static_cast<int>(m_Sessions.GetSize()); }
    // nullptr outside the list.
    const CTernBilSession* GetSessionPtrAt(int index) const;
    const CTernBilSession* GetLastSessionPtr() const { return GetSessionPtrAt(GetSessionCount() - 1); }

private:
    void TakeDurations(const CMyOleDateTimeSpan& duration, const CMyOleDateTimeSpan& usage);
    // The weighted sums to means over the total duration.
    void ComputeMeans();

    CMyOleDateTime m_Date;
    CMyOleDateTimeSpan m_GlobalDuration;
    CMyOleDateTimeSpan m_MinGlobalDuration;
    CMyOleDateTimeSpan m_MaxGlobalDuration;
    CMyOleDateTimeSpan m_UsageDuration;
    CMyOleDateTimeSpan m_MinUsageDuration;
    CMyOleDateTimeSpan m_MaxUsageDuration;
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
    double m_BackupFrMin = 0;
    double m_BackupFrMax = 25.0;
    int m_ApneasOBS = 0;
    int m_ApneasCA = 0;
    int m_HypopneasOBS = 0;
    int m_HypopneasCA = 0;
    int m_Snorings = 0;
    int m_Runs = 0;
    int m_SettingsChanges = 0;
    int m_1mnBlocNumber = 0;
    int m_AH_OBS_HR = 0;
    int m_AH_CNT_HR = 0;
    int m_AH_HR = 0;
    CMyOleDateTimeSpan m_INFO1Duration;
    CMyOleDateTimeSpan m_TimeInRamp;
    CMyOleDateTimeSpan m_AverageTimeInRamp;
    CArray<double> m_VolumePerRespRates;
    CArray<double> m_RespRatesPercentage;
    CArray<double> m_LeaksPercentageLS;
    CArray<double> m_LeaksPercentageLMIN;
    CArray<CMyOleDateTime> m_DatesChangeSettings;
    CArray<const CTernBilSession*> m_Sessions;

    // Working sums of one ProcessAverageSession: duration-weighted leak, volume and spontaneous
    // share, rate × cycles and cycles, and the number of elements that used the ramp.
    double m_LeakSum = 0;
    double m_VolumSum = 0;
    double m_SponSum = 0;
    double m_RateSum = 0;
    double m_Cycles = 0;
    int m_RampCount = 0;
};

}  // namespace petrel
