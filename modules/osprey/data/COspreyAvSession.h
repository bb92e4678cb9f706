#pragma once
// The statistics of a set of Osprey sessions, or of a set of nights' statistics: durations with
// their extremes, pressures and leaks weighted by device-on time, event totals, ramp and mask-off
// times, the pressure histogram and the hour-by-hour means. Pressures in tenths of cmH2O, leaks
// in hundredths of l/s, durations as spans in days.

#include <array>

#include "common/base/CMyOleDateTime.h"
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

    CMyOleDateTime GetDateTime() const { return m_DateTime; }
    CMyOleDateTimeSpan GetGlobalDuration() const { return m_GlobalDuration; }
    CMyOleDateTimeSpan GetMinGlobalDuration() const { return m_MinGlobalDuration; }
    CMyOleDateTimeSpan GetMaxGlobalDuration() const { return m_MaxGlobalDuration; }
    CMyOleDateTimeSpan GetUsageDuration() const { return m_UsageDuration; }
    CMyOleDateTimeSpan GetMinUsageDuration() const { return m_MinUsageDuration; }
    CMyOleDateTimeSpan GetMaxUsageDuration() const { return m_MaxUsageDuration; }
    double GetPressure() const { return m_Pressure; }
    double GetLeak() const { return m_Leak; }
    double GetMinPressure() const { return m_MinPressure; }
    double GetMaxPressure() const { return m_MaxPressure; }
    double GetMinSetPressure() const { return m_MinSetPressure; }
    double GetMaxSetPressure() const { return m_MaxSetPressure; }
    double GetMinLeak() const { return m_MinLeak; }
    double GetMaxLeak() const { return m_MaxLeak; }
    unsigned GetApneasOBS() const { return m_ApneasOBS; }
    unsigned GetApneasCA() const { return m_ApneasCA; }
    unsigned GetHypopneasOBS() const { return m_HypopneasOBS; }
    unsigned GetHypopneasCA() const { return m_HypopneasCA; }
    unsigned GetSnorings() const { return m_Snorings; }
    unsigned GetRuns() const { return m_Runs; }
    unsigned GetSettingsChanges() const { return m_SettingsChanges; }
    CMyOleDateTimeSpan GetINFO1Duration() const { return m_INFO1Duration; }
    CMyOleDateTimeSpan GetTimeInRamp() const { return m_TimeInRamp; }
    CMyOleDateTimeSpan GetAverageTimeInRamp() const { return m_AverageTimeInRamp; }

    // Each empties `out`, fills it with the 20 or 24 values and returns their count.
    int GetPressuresPercentageArray(CArray<double, double>& out) const;
    int GetAvLeakPressPerPressArray(CArray<double, double>& out) const;
    int GetPressuresHourPerHourArray(CArray<double, double>& out) const;
    int GetLeaksHourPerHourArray(CArray<double, double>& out) const;
    const BinArray& PressuresPercentage() const { return m_PressuresPercentage; }

    // The sessions processed (not owned); null outside the list.
    int GetSessionCount() const { return static_cast<int>(m_Sessions.GetSize()); }
    COspreySession* GetSessionPtrAt(int index) const;
    COspreySession* GetLastSessionPtr() const { return GetSessionPtrAt(GetSessionCount() - 1); }

protected:
    void InitMembers();

private:
    void FollowSetPressures(double lowest, double highest);
    void FollowDurations(const CMyOleDateTimeSpan& duration, const CMyOleDateTimeSpan& usage);
    void FollowExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak);
    void Normalise();

    CMyOleDateTime m_DateTime;
    CMyOleDateTimeSpan m_GlobalDuration;
    CMyOleDateTimeSpan m_MinGlobalDuration;
    CMyOleDateTimeSpan m_MaxGlobalDuration;
    CMyOleDateTimeSpan m_UsageDuration;
    CMyOleDateTimeSpan m_MinUsageDuration;
    CMyOleDateTimeSpan m_MaxUsageDuration;
    double m_Pressure = 0;
    double m_Leak = 0;
    double m_MinPressure = 0;
    double m_MaxPressure = 0;
    double m_MinSetPressure = 0;
    double m_MaxSetPressure = 0;
    double m_MinLeak = 0;
    double m_MaxLeak = 0;
    unsigned m_ApneasOBS = 0;
    unsigned m_ApneasCA = 0;
    unsigned m_HypopneasOBS = 0;
    unsigned m_HypopneasCA = 0;
    unsigned m_Snorings = 0;
    unsigned m_Runs = 0;
    unsigned m_SettingsChanges = 0;
    CMyOleDateTimeSpan m_INFO1Duration;
    CMyOleDateTimeSpan m_TimeInRamp;
    CMyOleDateTimeSpan m_AverageTimeInRamp;
    unsigned m_RampCount = 0;
    BinArray m_PressuresPercentage{};
    BinArray m_AvLeakPressPerPress{};
    HourArray m_PressuresHourPerHour{};
    HourArray m_LeaksHourPerHour{};
    CArray<COspreySession*> m_Sessions;
};

}  // namespace osprey
