/*
 * Condenses a list of sessions, or of records already condensed, into one set of statistics. The
 * two overloads without dates clear the record, seed the extremes from the first element, add each
 * element to running sums and let ComputeGlobalData turn the sums into means, percentages and
 * indices. Means are weighted by duration in days while event counts are plain totals, so nights
 * merge into a period without a return to their sessions. The overloads with a date window only
 * filter the list and pass it on.
 */
#include "modules/gannet/data/CTernAutoAvSession.h"

#include "modules/kit/data/Statistics.h"

namespace gannet {

namespace {
// Level i stands for 30 + 10 i tenths of cmH2O.
constexpr double kFirstLevelPressure = 30;
constexpr double kLevelStep = 10;
// The span's days with their fraction (GetTotalDays drops it).
double Days(const COleDateTimeSpan& span) {
    return static_cast<double>(span);
}
}  // namespace

CTernAutoAvSession::CTernAutoAvSession() {
    InitMembers();
}

// Copies a fresh object over this one, which also resets the base part with its totals. The tagged
// constructor is needed here: the default constructor calls InitMembers and would recurse without
// end.
void CTernAutoAvSession::InitMembers() {
    *this = CTernAutoAvSession(Uninitialised{});
}

CTernAutoAvSession::CTernAutoAvSession(Uninitialised) {}

UINT CTernAutoAvSession::GetIndexByPressLevel(UINT kind, UINT level) const {
    if (kind >= kEventRowCount || level >= kPressureLevelCount) return 0;
    return m_Events[kind][level];
}

// Only widens the range, so the caller must first seed both bounds from a real element; from the
// cleared value 0 the minimum could never rise to the lowest setting.
void CTernAutoAvSession::TakeSetPressures(double lowest, double highest) {
    if (lowest < m_MinSetPressure) m_MinSetPressure = lowest;
    if (highest > m_MaxSetPressure) m_MaxSetPressure = highest;
}

void CTernAutoAvSession::TakeExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak) {
    if (minPressure < m_MinPressure) m_MinPressure = minPressure;
    if (maxPressure > m_MaxPressure) m_MaxPressure = maxPressure;
    if (minLeak < m_MinLeak) m_MinLeak = minLeak;
    if (maxLeak > m_MaxLeak) m_MaxLeak = maxLeak;
}

// The pointers are used unchecked, so none may be null. An empty list leaves the record cleared,
// not as it was before the call.
int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoSession*>& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const CTernAutoSession& s0 = *sessions[0];
    // A session in fixed mode has one set pressure, which serves as both bounds; fixed at 90, it
    // extends a range of 60 to 80 to 60 to 90.
    const auto setPressures = [](const CTernAutoSession& s, double& lowest, double& highest) {
        const CTernAutoSettings& settings = s.GetSessionSettings();
        if (s.GetFonctionOsprey() != 0) {
            lowest = settings.GetMinPressure();
            highest = settings.GetMaxPressure();
        } else {
            lowest = highest = settings.GetConsPressure();
        }
    };
    m_totals.Begin(s0);
    // The first session's means are only a starting point within the data. The loop begins at 0
    // again, so that session's own extremes are still taken.
    m_MinPressure = m_MaxPressure = s0.GetPressionmoyenneSeance();
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    setPressures(s0, m_MinSetPressure, m_MaxSetPressure);

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        CTernAutoSession* session = sessions[n];
        const CTernAutoSession& s = *session;
        m_totals.Take(*session);
        double lowest = 0, highest = 0;
        setPressures(s, lowest, highest);
        TakeSetPressures(lowest, highest);
        // The weight of every mean below. A night of 0.25 day at 80 and one of 0.5 day at 110 give
        // 20 + 55 = 75, and 75 / 0.75 is a mean of 100.
        const double days = Days(s.GetGlobalDuration());
        m_PressureSum += days * s.GetPressionmoyenneSeance();
        m_LeakSum += days * s.GetFuitemoyenneSeance();
        TakeExtremes(s.GetMinSessionPressure(), s.GetMaxSessionPressure(), s.GetMinSessionLeak(),
                     s.GetMaxSessionLeak());
        m_Snorings_HR += s.GetRFL_HR();
        m_Runs_HR += s.GetRun_HR();
        m_LeakOverflowCount += s.GetLeakOverflowCount();
        m_SecondInApnea += s.GetSecondInApneaCounter();
        m_SecondInHypopnea += s.GetSecondInHypopneaCounter();
        const auto& shares = s.GetPressuresPercentageArray();
        const auto& leaks = s.GetAvLeakPressPerPressArray();
        modkit::AddWeighted(m_LevelShares, shares, days);
        modkit::AddWeightedLevelLeaks(m_LevelLeaks, shares, leaks, days);
        // Events are counts, so they are added unweighted, unlike the shares and profiles around
        // them.
        for (std::size_t i = 0; i < kPressureLevelCount; ++i)
            for (std::size_t k = 0; k < kEventRowCount; ++k)
                m_Events[k][i] += s.GetIndexByPressLevel(static_cast<UINT>(k), static_cast<UINT>(i));
        modkit::AddWeighted(m_PressurePerHour, s.GetPressurePerHourArray(), days);
        modkit::AddWeighted(m_LeakPerHour, s.GetLeakPerHourArray(), days);
    }
    ComputeGlobalData();
    return 1;
}

// Merges finished records. This object must not be in the list, because it is cleared before the
// first record is read.
int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoAvSession*>& records) {
    InitMembers();
    if (records.GetSize() == 0) return 0;
    const CTernAutoAvSession& r0 = *records[0];
    m_totals.BeginRecords(r0.m_totals);
    m_MinPressure = r0.m_MinPressure;
    m_MaxPressure = r0.m_MaxPressure;
    m_MinSetPressure = r0.m_MinSetPressure;
    m_MaxSetPressure = r0.m_MaxSetPressure;
    m_MinLeak = m_MaxLeak = r0.m_Leak;

    for (INT_PTR n = 0; n < records.GetSize(); ++n) {
        const CTernAutoAvSession& r = *records[n];
        m_totals.TakeRecord(r.m_totals);
        TakeSetPressures(r.m_MinSetPressure, r.m_MaxSetPressure);
        // A record holds means, so multiplying by its duration restores the sums that
        // ComputeGlobalData divides again; a plain average would give a short night the weight of
        // a long one.
        const double days = Days(r.GetGlobalDuration());
        m_PressureSum += days * r.m_Pressure;
        m_LeakSum += days * r.m_Leak;
        TakeExtremes(r.m_MinPressure, r.m_MaxPressure, r.m_MinLeak, r.m_MaxLeak);
        m_Snorings_HR += r.m_Snorings_HR;
        m_Runs_HR += r.m_Runs_HR;
        m_LeakOverflowCount += r.m_LeakOverflowCount;
        m_SecondInApnea += r.m_SecondInApnea;
        m_SecondInHypopnea += r.m_SecondInHypopnea;
        modkit::AddWeighted(m_LevelShares, r.m_LevelShares, days);
        // The leaks are weighted by the record's own shares as well as its days, so r's shares are
        // passed here and not the sum in progress.
        modkit::AddWeightedLevelLeaks(m_LevelLeaks, r.m_LevelShares, r.m_LevelLeaks, days);
        for (std::size_t i = 0; i < kPressureLevelCount; ++i)
            for (std::size_t k = 0; k < kEventRowCount; ++k) m_Events[k][i] += r.m_Events[k][i];
        modkit::AddWeighted(m_PressurePerHour, r.m_PressurePerHour, days);
        modkit::AddWeighted(m_LeakPerHour, r.m_LeakPerHour, days);
    }
    ComputeGlobalData();
    return 1;
}

int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoSession*>& sessions, const CMyOleDateTime& from,
                                              const CMyOleDateTime& to) {
    // Tested before anything is cleared, which is what keeps the record untouched for a reversed
    // window.
    if (from > to) return 0;
    const int result = ProcessAverageSession(
        modkit::InWindow(sessions, from, to, [](const CTernAutoSession& s) { return s.GetDateTime(); }));
    // Must follow the inner call, which clears the totals and would wipe both values. They are set
    // even when no session fell in the window.
    m_totals.date = from;
    m_totals.maxGlobalDuration = CMyOleDateTimeSpan(to - from);
    return result;
}

// Unlike the session overload, this one does not put the window's start and length into the
// totals.
int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoAvSession*>& records, const CMyOleDateTime& from,
                                              const CMyOleDateTime& to) {
    if (from > to) return 0;
    return ProcessAverageSession(
        modkit::InWindow(records, from, to, [](const CTernAutoAvSession& r) { return r.GetDateTime(); }));
}

// Runs once per set of sums: the level and hourly tables are divided in place, so a second call
// would divide them again.
void CTernAutoAvSession::ComputeGlobalData() {
    const double total = Days(m_totals.globalDuration);
    // Guards the divisions below. The indices and averages then keep the zeros that InitMembers
    // gave them.
    if (total == 0) {
        m_Pressure = 0;
        m_Leak = 0;
        return;
    }
    m_Pressure = m_PressureSum / total;
    m_Leak = m_LeakSum / total;
    m_LeakOverflowPct = modkit::Percentage(m_LeakOverflowCount, m_totals.oneMinuteBlocks);
    modkit::NormaliseLevels(m_LevelShares, m_LevelLeaks, total);
    modkit::NormaliseSums(m_PressurePerHour, total);
    modkit::NormaliseSums(m_LeakPerHour, total);
    const auto& t = m_totals;
    m_AH_OBS = t.apneasOBS + t.hypopneasOBS;
    m_AH_CNT = t.apneasCA + t.hypopneasCA;
    m_AH = m_AH_OBS + m_AH_CNT;
    // The indices are based on time of use, not on the global duration that weights the means. The
    // value is in days, so six hours is 0.25.
    const double usage = Days(t.usageDuration);
    m_ApneasOBSIndex = modkit::PerHourOfUse(t.apneasOBS, usage);
    m_ApneasCAIndex = modkit::PerHourOfUse(t.apneasCA, usage);
    m_HypopneasOBSIndex = modkit::PerHourOfUse(t.hypopneasOBS, usage);
    m_HypopneasCAIndex = modkit::PerHourOfUse(t.hypopneasCA, usage);
    m_SnoringsIndex = modkit::PerHourOfUse(t.snorings, usage);
    m_RunsIndex = modkit::PerHourOfUse(t.runs, usage);
    m_AH_OBSIndex = modkit::PerHourOfUse(m_AH_OBS, usage);
    m_AH_CNTIndex = modkit::PerHourOfUse(m_AH_CNT, usage);
    m_AHIndex = modkit::PerHourOfUse(m_AH, usage);
    m_AH_OBSIndex_HR = modkit::PerHourOfUse(t.ahObsHR, usage);
    m_AH_CNTIndex_HR = modkit::PerHourOfUse(t.ahCntHR, usage);
    m_AHIndex_HR = modkit::PerHourOfUse(t.ahHR, usage);
    m_SnoringsIndex_HR = modkit::PerHourOfUse(m_Snorings_HR, usage);
    m_RunsIndex_HR = modkit::PerHourOfUse(m_Runs_HR, usage);
    // The seconds are not kept apart by OBS and CA, so the divisor is the count of both: 300
    // seconds over 12 + 8 apneas give 15.
    m_AverageDurationApnea = modkit::WholeMean(m_SecondInApnea, t.apneasOBS + t.apneasCA);
    m_AverageDurationHypopnea = modkit::WholeMean(m_SecondInHypopnea, t.hypopneasOBS + t.hypopneasCA);
    m_totals.Finish();
}

// Needs the shares as ComputeGlobalData leaves them, so the record must have been processed first.
// Level 5, for instance, stands for 30 + 5 * 10 = 80 tenths.
double CTernAutoAvSession::ProcessPressureEfficient(double percentage, unsigned) const {
    return modkit::PressureForShare(m_LevelShares, percentage, kFirstLevelPressure, kLevelStep, m_MaxPressure);
}

}  // namespace gannet
