#pragma once
// The statistics of a set of auto-CPAP sessions (a night) or of a set of such records (a
// period): durations, duration-weighted means, extremes, event totals and indices, the time and
// leak per pressure level, hourly profiles, settings-change dates. It refers to the sessions it
// was built from without owning them.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/tern/data/AvSessionReadings.h"
#include "platform/core/Collections.h"

namespace gannet {

class CTernAutoAvSession : public modkit::tern::AvSessionReadings<CTernAutoSession, UINT> {
public:
    using LevelArray = std::array<double, kPressureLevelCount>;
    using HourArray = std::array<double, kHourCount>;
    using EventTable = std::array<std::array<UINT, kPressureLevelCount>, kEventRowCount>;

    CTernAutoAvSession();
    CTernAutoAvSession(const CTernAutoAvSession& other) = default;
    CTernAutoAvSession& operator=(const CTernAutoAvSession& other) = default;

    // 0, the record cleared, for an empty array; else 1.
    int ProcessAverageSession(const CArray<CTernAutoSession*>& sessions);
    int ProcessAverageSession(const CArray<CTernAutoAvSession*>& records);
    // The sessions that start within [from, to]; the record is then dated from, with the
    // window's length as its longest duration, whatever the result. 0 untouched when from > to.
    int ProcessAverageSession(const CArray<CTernAutoSession*>& sessions, const CMyOleDateTime& from,
                              const CMyOleDateTime& to);
    // The records dated within [from, to]; 0 untouched when from > to.
    int ProcessAverageSession(const CArray<CTernAutoAvSession*>& records, const CMyOleDateTime& from,
                              const CMyOleDateTime& to);
    // The pressure (tenths of cmH2O) not exceeded during `percentage` of the time; 0 when the
    // level shares never reach it.
    double ProcessPressureEfficient(double percentage, unsigned unused = 0) const;

    double GetPressure() const { return m_Pressure; }
    double GetLeak() const { return m_Leak; }
    double GetMinPressure() const { return m_MinPressure; }
    double GetMaxPressure() const { return m_MaxPressure; }
    double GetMinSetPressure() const { return m_MinSetPressure; }
    double GetMaxSetPressure() const { return m_MaxSetPressure; }
    double GetMinLeak() const { return m_MinLeak; }
    double GetMaxLeak() const { return m_MaxLeak; }
    double GetLeakOverflowPct() const { return m_LeakOverflowPct; }
    UINT Get1mnBlocks() const { return m_totals.oneMinuteBlocks; }
    UINT GetLeakOverflowCount() const { return m_LeakOverflowCount; }
    UINT GetSecondInApneaCounter() const { return m_SecondInApnea; }
    UINT GetSecondInHypopneaCounter() const { return m_SecondInHypopnea; }
    double GetAverageDurationApnea() const { return m_AverageDurationApnea; }
    double GetAverageDurationHypopnea() const { return m_AverageDurationHypopnea; }
    UINT GetAH_OBS() const { return m_AH_OBS; }
    UINT GetAH_CNT() const { return m_AH_CNT; }
    UINT GetAH() const { return m_AH; }
    UINT GetSnorings_HR() const { return m_Snorings_HR; }
    UINT GetRuns_HR() const { return m_Runs_HR; }
    double GetSnoringsIndex_HR() const { return m_SnoringsIndex_HR; }
    double GetRunsIndex_HR() const { return m_RunsIndex_HR; }
    double GetAH_OBSIndex_HR() const { return m_AH_OBSIndex_HR; }
    double GetAH_CNTIndex_HR() const { return m_AH_CNTIndex_HR; }
    double GetAHIndex_HR() const { return m_AHIndex_HR; }
    double GetApneasOBSIndex() const { return m_ApneasOBSIndex; }
    double GetApneasCAIndex() const { return m_ApneasCAIndex; }
    double GetHypopneasOBSIndex() const { return m_HypopneasOBSIndex; }
    double GetHypopneasCAIndex() const { return m_HypopneasCAIndex; }
    double GetSnoringsIndex() const { return m_SnoringsIndex; }
    double GetRunsIndex() const { return m_RunsIndex; }
    double GetAH_OBSIndex() const { return m_AH_OBSIndex; }
    double GetAH_CNTIndex() const { return m_AH_CNTIndex; }
    double GetAHIndex() const { return m_AHIndex; }
    const LevelArray& GetPressuresPercentageArray() const { return m_LevelShares; }
    const LevelArray& GetAvLeakPressPerPressArray() const { return m_LevelLeaks; }
    const EventTable& GetIndexArray() const { return m_Events; }
    // 0 outside the table.
    UINT GetIndexByPressLevel(UINT kind, UINT level) const;
    const HourArray& GetPressuresHourPerHourArray() const { return m_PressurePerHour; }
    const HourArray& GetLeaksHourPerHourArray() const { return m_LeakPerHour; }

protected:
    void InitMembers();
    void ComputeGlobalData();

private:
    struct Uninitialised {};
    explicit CTernAutoAvSession(Uninitialised);
    void TakeSetPressures(double lowest, double highest);
    void TakeExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak);

    double m_Pressure = 0;
    double m_Leak = 0;
    // Duration-weighted sums until ComputeGlobalData makes them means.
    double m_PressureSum = 0;
    double m_LeakSum = 0;
    double m_MinPressure = 0;
    double m_MaxPressure = 0;
    double m_MinSetPressure = 0;
    double m_MaxSetPressure = 0;
    double m_MinLeak = 0;
    double m_MaxLeak = 0;
    double m_LeakOverflowPct = 0;
    UINT m_LeakOverflowCount = 0;
    UINT m_SecondInApnea = 0;
    UINT m_SecondInHypopnea = 0;
    double m_AverageDurationApnea = 0;
    double m_AverageDurationHypopnea = 0;
    UINT m_AH_OBS = 0;
    UINT m_AH_CNT = 0;
    UINT m_AH = 0;
    UINT m_Snorings_HR = 0;
    UINT m_Runs_HR = 0;
    double m_SnoringsIndex_HR = 0;
    double m_RunsIndex_HR = 0;
    double m_AH_OBSIndex_HR = 0;
    double m_AH_CNTIndex_HR = 0;
    double m_AHIndex_HR = 0;
    double m_ApneasOBSIndex = 0;
    double m_ApneasCAIndex = 0;
    double m_HypopneasOBSIndex = 0;
    double m_HypopneasCAIndex = 0;
    double m_SnoringsIndex = 0;
    double m_RunsIndex = 0;
    double m_AH_OBSIndex = 0;
    double m_AH_CNTIndex = 0;
    double m_AHIndex = 0;
    LevelArray m_LevelShares{};
    LevelArray m_LevelLeaks{};
    EventTable m_Events{};
    HourArray m_PressurePerHour{};
    HourArray m_LeakPerHour{};
};

}  // namespace gannet
