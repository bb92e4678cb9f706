/*
 * Averages a set of sessions, or a set of averages already made, into one record of pressures,
 * leaks, histogram and hourly means. Both plain overloads work alike: clear everything, seed the
 * extremes from the first element, add each element weighted by its global duration, and let
 * Normalise divide the sums by the total duration. Until Normalise has run, the members hold
 * weighted sums and not means. The windowed overloads select the elements by start date and hand
 * them to the plain ones.
 */
#include "modules/osprey/data/COspreyAvSession.h"

#include "modules/kit/data/Statistics.h"

namespace osprey {

namespace {

// Bin k stands for its lower pressure 20 + 10 k tenths of cmH2O.
constexpr double kFirstBinPressure = 20;
constexpr double kBinStep = 10;

// An OLE span converts to a number of days, so 6 hours weigh 0.25. The unit cancels out in
// Normalise as long as the weights and the total share it.
double Days(const COleDateTimeSpan& span) {
    return static_cast<double>(span);
}

template <class Array>
int CopyOut(const Array& values, CArray<double, double>& out) {
    out.RemoveAll();
    out.SetSize(static_cast<INT_PTR>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) out[static_cast<INT_PTR>(i)] = values[i];
    return static_cast<int>(values.size());
}

// With function 0 the one constant pressure is both bounds; with any other value the bounds are
// the set minimum and maximum.
void SetPressuresOf(const COspreySession& s, double& lowest, double& highest) {
    const COspreySettings& settings = s.GetSessionSettings();
    if (s.GetFonctionOsprey() == 0) {
        lowest = highest = settings.GetConsPressure();
    } else {
        lowest = settings.GetMinPressure();
        highest = settings.GetMaxPressure();
    }
}

}  // namespace

COspreyAvSession::COspreyAvSession() {
    InitMembers();
}

void COspreyAvSession::InitMembers() {
    m_totals = decltype(m_totals)();
    m_Pressure = m_Leak = m_MinPressure = m_MaxPressure = m_MinSetPressure = m_MaxSetPressure = 0;
    m_MinLeak = m_MaxLeak = 0;
    m_PressuresPercentage = {};
    m_AvLeakPressPerPress = {};
    m_PressuresHourPerHour = {};
    m_LeaksHourPerHour = {};
}

void COspreyAvSession::FollowSetPressures(double lowest, double highest) {
    if (lowest < m_MinSetPressure) m_MinSetPressure = lowest;
    if (highest > m_MaxSetPressure) m_MaxSetPressure = highest;
}

void COspreyAvSession::FollowExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak) {
    if (minPressure < m_MinPressure) m_MinPressure = minPressure;
    if (maxPressure > m_MaxPressure) m_MaxPressure = maxPressure;
    if (minLeak < m_MinLeak) m_MinLeak = minLeak;
    if (maxLeak > m_MaxLeak) m_MaxLeak = maxLeak;
}

int COspreyAvSession::ProcessAverageSession(const CArray<COspreySession*>& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const COspreySession& s0 = *sessions[0];
    m_totals.Begin(s0);
    // Seeded from the mean and not from the session's own extremes: a session without minutes
    // still holds 255 and 0 there. FollowExtremes passes over these, as 255 is not below a
    // byte-sized mean nor 0 above it.
    m_MinPressure = m_MaxPressure = s0.GetPressionmoyenneSeance();
    SetPressuresOf(s0, m_MinSetPressure, m_MaxSetPressure);
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        COspreySession* session = sessions[n];
        const COspreySession& s = *session;
        m_totals.Take(*session);
        double lowest = 0, highest = 0;
        SetPressuresOf(s, lowest, highest);
        FollowSetPressures(lowest, highest);
        const double days = Days(s.GetGlobalDuration());
        // Six hours at 80 and three hours at 110 add 0.25 * 80 + 0.125 * 110 = 33.75; divided by a
        // total of 0.375 day that makes 90 tenths, where the plain mean would be 95.
        m_Pressure += days * s.GetPressionmoyenneSeance();
        m_Leak += days * s.GetFuitemoyenneSeance();
        FollowExtremes(s.GetMinSessionPressure(), s.GetMaxSessionPressure(), s.GetMinSessionLeak(),
                       s.GetMaxSessionLeak());
        modkit::AddWeighted(m_PressuresPercentage, s.GetPressuresPercentageArray(), days);
        // The level leaks go in together with the histogram, because a bin's mean leak alone does
        // not tell how much time was spent in that bin.
        modkit::AddWeightedLevelLeaks(m_AvLeakPressPerPress, s.GetPressuresPercentageArray(),
                                      s.GetAvLeakPressPerPressArray(), days);
        modkit::AddWeighted(m_PressuresHourPerHour, s.GetPressuresHourPerHourArray(), days);
        modkit::AddWeighted(m_LeaksHourPerHour, s.GetLeaksHourPerHourArray(), days);
    }
    Normalise();
    return 1;
}

int COspreyAvSession::ProcessAverageSession(const CArray<COspreyAvSession*>& nights) {
    InitMembers();
    if (nights.GetSize() == 0) return 0;
    const COspreyAvSession& a0 = *nights[0];
    m_totals.BeginRecords(a0.m_totals);
    m_MinPressure = a0.m_MinPressure;
    m_MaxPressure = a0.m_MaxPressure;
    m_MinSetPressure = a0.m_MinSetPressure;
    m_MaxSetPressure = a0.m_MaxSetPressure;
    // The leak bounds start from the first night's mean; its own minimum and maximum come in with
    // the first turn of the loop.
    m_MinLeak = m_MaxLeak = a0.m_Leak;

    for (INT_PTR n = 0; n < nights.GetSize(); ++n) {
        const COspreyAvSession& a = *nights[n];
        m_totals.TakeRecord(a.m_totals);
        FollowSetPressures(a.m_MinSetPressure, a.m_MaxSetPressure);
        const double days = Days(a.m_totals.globalDuration);
        m_Pressure += days * a.m_Pressure;
        m_Leak += days * a.m_Leak;
        FollowExtremes(a.m_MinPressure, a.m_MaxPressure, a.m_MinLeak, a.m_MaxLeak);
        modkit::AddWeighted(m_PressuresPercentage, a.m_PressuresPercentage, days);
        modkit::AddWeightedLevelLeaks(m_AvLeakPressPerPress, a.m_PressuresPercentage, a.m_AvLeakPressPerPress, days);
        modkit::AddWeighted(m_PressuresHourPerHour, a.m_PressuresHourPerHour, days);
        modkit::AddWeighted(m_LeaksHourPerHour, a.m_LeaksHourPerHour, days);
    }
    Normalise();
    return 1;
}

int COspreyAvSession::ProcessAverageSession(const CArray<COspreySession*>& sessions, const CMyOleDateTime& from,
                                            const CMyOleDateTime& to) {
    if (from > to) return 0;
    const int result = ProcessAverageSession(
        modkit::InWindow(sessions, from, to, [](const COspreySession& s) { return s.GetDateTime(); }));
    // Set after the call, since the plain overload begins by clearing m_totals. An empty window
    // gets them too, although the result is then 0.
    m_totals.date = from;
    m_totals.maxGlobalDuration = CMyOleDateTimeSpan(to - from);
    return result;
}

int COspreyAvSession::ProcessAverageSession(const CArray<COspreyAvSession*>& nights, const CMyOleDateTime& from,
                                            const CMyOleDateTime& to) {
    if (from > to) return 0;
    return ProcessAverageSession(
        modkit::InWindow(nights, from, to, [](const COspreyAvSession& a) { return a.GetDateTime(); }));
}

void COspreyAvSession::Normalise() {
    const double total = Days(m_totals.globalDuration);
    // With no duration there is nothing to divide by: the two means are 0 and the arrays stay as
    // summed. Finish comes last on both paths.
    if (total == 0) {
        m_Pressure = 0;
        m_Leak = 0;
    } else {
        m_Pressure /= total;
        m_Leak /= total;
        modkit::NormaliseLevels(m_PressuresPercentage, m_AvLeakPressPerPress, total);
        modkit::NormaliseSums(m_PressuresHourPerHour, total);
        modkit::NormaliseSums(m_LeaksHourPerHour, total);
    }
    m_totals.Finish();
}

double COspreyAvSession::ProcessPressureEfficient(unsigned percentage) const {
    // By the rule in the header, if bin 7 is the first whose cumulative share reaches the
    // percentage, the answer is bin 8: 20 + 10 * 8 = 100 tenths, or 10 cmH2O.
    return modkit::PressureForShare(m_PressuresPercentage, percentage, kFirstBinPressure, kBinStep);
}

int COspreyAvSession::GetPressuresPercentageArray(CArray<double, double>& out) const {
    return CopyOut(m_PressuresPercentage, out);
}

int COspreyAvSession::GetAvLeakPressPerPressArray(CArray<double, double>& out) const {
    return CopyOut(m_AvLeakPressPerPress, out);
}

int COspreyAvSession::GetPressuresHourPerHourArray(CArray<double, double>& out) const {
    return CopyOut(m_PressuresHourPerHour, out);
}

int COspreyAvSession::GetLeaksHourPerHourArray(CArray<double, double>& out) const {
    return CopyOut(m_LeaksHourPerHour, out);
}

}  // namespace osprey
