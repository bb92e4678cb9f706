#pragma once
// The statistics of a set of bilevel sessions (a night) or of a set of such records (a period):
// durations with their extremes, duration-weighted means of leak and spontaneous cycles, a
// breath-weighted respiratory rate, extremes, event totals, times, hour-by-hour leak and rate,
// and duration-weighted distributions. It refers to the sessions it was built from without
// owning them. Leaks in hundredths of l/s, rates in breaths per minute.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/data/AvSessionReadings.h"
#include "modules/kit/data/AvSessionTotals.h"
#include "modules/kit/data/BilevelDistributions.h"
#include "platform/core/Collections.h"

namespace bilevel {

class CBilevelAvSession : public modkit::AvSessionReadings<modkit::AvSessionTotals<const CBilevelSession, UINT>,
                                                           const CBilevelSession, UINT> {
public:
    using SessionArray = CArray<const CBilevelSession*>;
    using AverageArray = CArray<const CBilevelAvSession*>;
    using HourArray = std::array<double, kHourCount>;

    CBilevelAvSession();
    CBilevelAvSession(const CBilevelAvSession&) = default;
    CBilevelAvSession& operator=(const CBilevelAvSession&) = default;
    ~CBilevelAvSession() = default;

    // 1 when something was averaged; 0, the record cleared, for an empty set. Each starts anew.
    int ProcessAverageSession(const SessionArray& sessions);
    int ProcessAverageSession(const AverageArray& averages);
    // The elements dated within [from, to], both ends included; 0 and nothing changed when from
    // is after to. The sessions form dates the result from `from` and takes the window's length
    // for the longest duration, which the reports draw the night with.
    int ProcessAverageSession(const SessionArray& sessions, const CMyOleDateTime& from, const CMyOleDateTime& to);
    int ProcessAverageSession(const AverageArray& averages, const CMyOleDateTime& from, const CMyOleDateTime& to);

    double GetLeak() const { return m_Leak; }
    double GetMinLeak() const { return m_MinLeak; }
    double GetMaxLeak() const { return m_MaxLeak; }
    // Σr²n / Σrn over the sessions' mean rates r and minute counts n: a breath-weighted mean.
    double GetRespRate() const { return m_RespRate; }
    double GetRespRateMin() const { return m_RespRateMin; }
    double GetRespRateMax() const { return m_RespRateMax; }
    double GetPourcentCycleSpon() const { return m_PourcentCycleSpon; }
    double GetBackupFrMin() const { return m_Dist.backupMin; }
    double GetBackupFrMax() const { return m_Dist.backupMax; }
    UINT Get1mnBlocNumber() const { return m_OneMinuteBlocks; }

    // Each empties `out`, copies the 24, 30, 27, 17 or 24 values into it and returns their count.
    int GetRespRateHourPerHourArray(CArray<double>& out) const;
    int GetRespRatesPercentageArray(CArray<double>& out) const;
    int GetLeaksPercentageArrayLS(CArray<double>& out) const;
    int GetLeaksPercentageArrayLMIN(CArray<double>& out) const;
    int GetLeaksHourPerHourArray(CArray<double>& out) const;

protected:
    void InitMembers();

private:
    // The sums to means over the total duration and the rate weights.
    void Finish();
    void AddRate(double rate, double minutes);

    double m_Leak = 0;
    double m_MinLeak = 0;
    double m_MaxLeak = 0;
    double m_RespRate = 0;
    double m_RespRateMin = 0;
    double m_RespRateMax = 0;
    double m_PourcentCycleSpon = 0;
    UINT m_OneMinuteBlocks = 0;
    modkit::BilevelDistributions m_Dist;
    HourArray m_RespRateHourPerHour{};
    HourArray m_LeaksHourPerHour{};

    // Working sums of one ProcessAverageSession.
    double m_LeakSum = 0;
    double m_SponSum = 0;
    double m_RateSquares = 0;
    double m_RateWeight = 0;
    HourArray m_RateCount{};
};

}  // namespace bilevel
