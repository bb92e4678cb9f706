#pragma once
// The statistics of a set of Osprey sessions, or of a set of nights' statistics: durations with
// their extremes, pressures and leaks weighted by device-on time, event totals, ramp and mask-off
// times, the pressure histogram and the hour-by-hour means. Pressures in tenths of cmH2O, leaks
// in hundredths of l/s, durations as spans in days.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/AvSessionReadings.h"
#include "modules/kit/data/AvSessionTotals.h"
#include "modules/osprey/data/COspreySession.h"
#include "platform/core/Collections.h"

namespace osprey {

class COspreyAvSession
    : public modkit::AvSessionReadings<modkit::AvSessionTotals<COspreySession, unsigned>, COspreySession, unsigned> {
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

    double GetPressure() const { return m_Pressure; }
    double GetLeak() const { return m_Leak; }
    double GetMinPressure() const { return m_MinPressure; }
    double GetMaxPressure() const { return m_MaxPressure; }
    double GetMinSetPressure() const { return m_MinSetPressure; }
    double GetMaxSetPressure() const { return m_MaxSetPressure; }
    double GetMinLeak() const { return m_MinLeak; }
    double GetMaxLeak() const { return m_MaxLeak; }

    // Each empties `out`, fills it with the 20 or 24 values and returns their count.
    int GetPressuresPercentageArray(CArray<double, double>& out) const;
    int GetAvLeakPressPerPressArray(CArray<double, double>& out) const;
    int GetPressuresHourPerHourArray(CArray<double, double>& out) const;
    int GetLeaksHourPerHourArray(CArray<double, double>& out) const;
    const BinArray& PressuresPercentage() const { return m_PressuresPercentage; }

protected:
    void InitMembers();

private:
    void FollowSetPressures(double lowest, double highest);
    void FollowExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak);
    void Normalise();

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
