#pragma once
// The statistics of a set of Osprey sessions, or of a set of nights' statistics: durations with
// their extremes, pressures and leaks weighted by device-on time, event totals, ramp and mask-off
// times, the pressure histogram and the hour-by-hour means. Pressures in tenths of cmH2O, leaks
// in hundredths of l/s, durations as spans in days.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/AvSessionTotals.h"
#include "modules/osprey/data/COspreySession.h"
#include "platform/core/Collections.h"

namespace osprey {

class COspreyAvSession {
public:
    using BinArray = std::array<double, kPressureBinCount>;
    using HourArray = std::array<double, kHourCount>;

    COspreyAvSession();
    COspreyAvSession(const COspreyAvSession&) = default;
    COspreyAvSession& operator=(const COspreyAvSession&) = default;
    ~COspreyAvSession() = default;

    // 1 when something was processed, 0 for an empty set. Each starts from nothing.
    int ProcessAverageSession(const CArray<COspreySession*>& sessions);
    int ProcessAverageSession(const CArray<COspreyAvSession*>& nights);
    // The elements that start inside [from, to]; 0 and nothing changed when from is after to.
    // Over sessions, the start becomes `from` and the longest duration the window's length.
    int ProcessAverageSession(const CArray<COspreySession*>& sessions, const CMyOleDateTime& from,
                              const CMyOleDateTime& to);
    int ProcessAverageSession(const CArray<COspreyAvSession*>& nights, const CMyOleDateTime& from,
                              const CMyOleDateTime& to);
    // The pressure (tenths of cmH2O) not exceeded during `percentage` of the time: the lower
    // pressure of the bin after the first whose cumulative share reaches it; 0 when none does.
    double ProcessPressureEfficient(unsigned percentage) const;

    CMyOleDateTime GetDateTime() const { return m_totals.date; }
    CMyOleDateTimeSpan GetGlobalDuration() const { return m_totals.globalDuration; }
    CMyOleDateTimeSpan GetMinGlobalDuration() const { return m_totals.minGlobalDuration; }
    CMyOleDateTimeSpan GetMaxGlobalDuration() const { return m_totals.maxGlobalDuration; }
    CMyOleDateTimeSpan GetUsageDuration() const { return m_totals.usageDuration; }
    CMyOleDateTimeSpan GetMinUsageDuration() const { return m_totals.minUsageDuration; }
    CMyOleDateTimeSpan GetMaxUsageDuration() const { return m_totals.maxUsageDuration; }
    double GetPressure() const { return m_Pressure; }
    double GetLeak() const { return m_Leak; }
    double GetMinPressure() const { return m_MinPressure; }
    double GetMaxPressure() const { return m_MaxPressure; }
    double GetMinSetPressure() const { return m_MinSetPressure; }
    double GetMaxSetPressure() const { return m_MaxSetPressure; }
    double GetMinLeak() const { return m_MinLeak; }
    double GetMaxLeak() const { return m_MaxLeak; }
    unsigned GetApneasOBS() const { return m_totals.apneasOBS; }
    unsigned GetApneasCA() const { return m_totals.apneasCA; }
    unsigned GetHypopneasOBS() const { return m_totals.hypopneasOBS; }
    unsigned GetHypopneasCA() const { return m_totals.hypopneasCA; }
    unsigned GetSnorings() const { return m_totals.snorings; }
    unsigned GetRuns() const { return m_totals.runs; }
    unsigned GetSettingsChanges() const { return m_totals.settingsChanges; }
    CMyOleDateTimeSpan GetINFO1Duration() const { return m_totals.info1Duration; }
    CMyOleDateTimeSpan GetTimeInRamp() const { return m_totals.timeInRamp; }
    CMyOleDateTimeSpan GetAverageTimeInRamp() const { return m_totals.averageTimeInRamp; }

    // Each empties `out`, fills it with the 20 or 24 values and returns their count.
    int GetPressuresPercentageArray(CArray<double, double>& out) const;
    int GetAvLeakPressPerPressArray(CArray<double, double>& out) const;
    int GetPressuresHourPerHourArray(CArray<double, double>& out) const;
    int GetLeaksHourPerHourArray(CArray<double, double>& out) const;
    const BinArray& PressuresPercentage() const { return m_PressuresPercentage; }

    // The sessions processed (not owned); null outside the list.
    int GetSessionCount() const { return static_cast<int>(m_totals.sessions.GetSize()); }
    COspreySession* GetSessionPtrAt(int index) const { return m_totals.SessionAt(index); }
    COspreySession* GetLastSessionPtr() const { return GetSessionPtrAt(GetSessionCount() - 1); }

protected:
    void InitMembers();

private:
    void FollowSetPressures(double lowest, double highest);
    void FollowExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak);
    void Normalise();

    modkit::AvSessionTotals<COspreySession, unsigned> m_totals;
    double m_Pressure = 0;
    double m_Leak = 0;
    double m_MinPressure = 0;
    double m_MaxPressure = 0;
    double m_MinSetPressure = 0;
    double m_MaxSetPressure = 0;
    double m_MinLeak = 0;
    double m_MaxLeak = 0;
    BinArray m_PressuresPercentage{};
    BinArray m_AvLeakPressPerPress{};
    HourArray m_PressuresHourPerHour{};
    HourArray m_LeaksHourPerHour{};
};

}  // namespace osprey
