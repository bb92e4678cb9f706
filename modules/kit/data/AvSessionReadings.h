#pragma once
// The readings every module's averaged session gives of its totals (AvSessionTotals or a wing's
// extension of it), under the names the reports call: the date, the durations with their
// extremes, the event totals as the module counts them, the times in INFO01 and in the ramp, and
// the sessions taken. The module's averaged session derives from this and adds its own figures.

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"

namespace modkit {

template <class Totals, class Session, class Count>
class AvSessionReadings {
public:
    CMyOleDateTime GetDateTime() const { return m_totals.date; }
    CMyOleDateTimeSpan GetGlobalDuration() const { return m_totals.globalDuration; }
    CMyOleDateTimeSpan GetMinGlobalDuration() const { return m_totals.minGlobalDuration; }
    CMyOleDateTimeSpan GetMaxGlobalDuration() const { return m_totals.maxGlobalDuration; }
    CMyOleDateTimeSpan GetUsageDuration() const { return m_totals.usageDuration; }
    CMyOleDateTimeSpan GetMinUsageDuration() const { return m_totals.minUsageDuration; }
    CMyOleDateTimeSpan GetMaxUsageDuration() const { return m_totals.maxUsageDuration; }
    Count GetApneasOBS() const { return m_totals.apneasOBS; }
    Count GetApneasCA() const { return m_totals.apneasCA; }
    Count GetHypopneasOBS() const { return m_totals.hypopneasOBS; }
    Count GetHypopneasCA() const { return m_totals.hypopneasCA; }
    Count GetSnorings() const { return m_totals.snorings; }
    Count GetRuns() const { return m_totals.runs; }
    Count GetSettingsChanges() const { return m_totals.settingsChanges; }
    CMyOleDateTimeSpan GetINFO1Duration() const { return m_totals.info1Duration; }
    CMyOleDateTimeSpan GetTimeInRamp() const { return m_totals.timeInRamp; }
    CMyOleDateTimeSpan GetAverageTimeInRamp() const { return m_totals.averageTimeInRamp; }

    int GetSessionCount() const { return static_cast<int>(m_totals.sessions.GetSize()); }
    // The sessions processed (not owned); nullptr outside the list.
    Session* GetSessionPtrAt(int index) const { return m_totals.SessionAt(index); }
    Session* GetLastSessionPtr() const { return GetSessionPtrAt(GetSessionCount() - 1); }

protected:
    Totals m_totals;
};

}  // namespace modkit
