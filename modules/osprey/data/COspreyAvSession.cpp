#include "modules/osprey/data/COspreyAvSession.h"

#include "modules/kit/data/Statistics.h"

namespace osprey {

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;
// Bin k stands for its lower pressure 20 + 10 k tenths of cmH2O.
constexpr double kFirstBinPressure = 20;
constexpr double kBinStep = 10;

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
    m_DateTime = CMyOleDateTime();
    m_GlobalDuration = m_MinGlobalDuration = m_MaxGlobalDuration = CMyOleDateTimeSpan();
    m_UsageDuration = m_MinUsageDuration = m_MaxUsageDuration = CMyOleDateTimeSpan();
    m_Pressure = m_Leak = m_MinPressure = m_MaxPressure = m_MinSetPressure = m_MaxSetPressure = 0;
    m_MinLeak = m_MaxLeak = 0;
    m_ApneasOBS = m_ApneasCA = m_HypopneasOBS = m_HypopneasCA = m_Snorings = m_Runs = m_SettingsChanges = 0;
    m_INFO1Duration = m_TimeInRamp = m_AverageTimeInRamp = CMyOleDateTimeSpan();
    m_RampCount = 0;
    m_PressuresPercentage = {};
    m_AvLeakPressPerPress = {};
    m_PressuresHourPerHour = {};
    m_LeaksHourPerHour = {};
    m_Sessions.RemoveAll();
}

COspreySession* COspreyAvSession::GetSessionPtrAt(int index) const {
    if (index < 0 || index >= GetSessionCount()) return nullptr;
    return m_Sessions[index];
}

void COspreyAvSession::FollowSetPressures(double lowest, double highest) {
    if (lowest < m_MinSetPressure) m_MinSetPressure = lowest;
    if (highest > m_MaxSetPressure) m_MaxSetPressure = highest;
}

void COspreyAvSession::FollowDurations(const CMyOleDateTimeSpan& duration, const CMyOleDateTimeSpan& usage) {
    m_GlobalDuration += duration;
    if (duration < m_MinGlobalDuration) m_MinGlobalDuration = duration;
    if (duration > m_MaxGlobalDuration) m_MaxGlobalDuration = duration;
    m_UsageDuration += usage;
    if (usage < m_MinUsageDuration) m_MinUsageDuration = usage;
    if (usage > m_MaxUsageDuration) m_MaxUsageDuration = usage;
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
    m_DateTime = s0.GetDateTime();
    m_MinPressure = m_MaxPressure = s0.GetPressionmoyenneSeance();
    SetPressuresOf(s0, m_MinSetPressure, m_MaxSetPressure);
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    m_MinGlobalDuration = m_MaxGlobalDuration = s0.GetGlobalDuration();
    m_MinUsageDuration = m_MaxUsageDuration = s0.GetUsingDuration();

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        COspreySession* session = sessions[n];
        const COspreySession& s = *session;
        m_Sessions.Add(session);
        double lowest = 0, highest = 0;
        SetPressuresOf(s, lowest, highest);
        FollowSetPressures(lowest, highest);
        FollowDurations(s.GetGlobalDuration(), s.GetUsingDuration());
        const double days = Days(s.GetGlobalDuration());
        m_Pressure += days * s.GetPressionmoyenneSeance();
        m_Leak += days * s.GetFuitemoyenneSeance();
        FollowExtremes(s.GetMinSessionPressure(), s.GetMaxSessionPressure(), s.GetMinSessionLeak(),
                       s.GetMaxSessionLeak());
        m_ApneasOBS += s.GetNombrePauseSncObs();
        m_ApneasCA += s.GetNombrePauseSncCent();
        m_HypopneasOBS += s.GetNombreHypopneeSncObs();
        m_HypopneasCA += s.GetNombreHypopneeSncCent();
        m_Snorings += s.GetNombreRonflementSnc();
        m_Runs += s.GetNombreRunSnc();
        m_SettingsChanges += s.GetCompteurChangeReglage();
        m_INFO1Duration += CMyOleDateTimeSpan(s.GetTempsEnInfo01() / kMinutesPerDay);
        m_TimeInRamp += CMyOleDateTimeSpan(s.GetTimeInRampe() / kMinutesPerDay);
        if (s.GetTimeInRampe() != 0) ++m_RampCount;
        modkit::AddWeighted(m_PressuresPercentage, s.GetPressuresPercentageArray(), days);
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
    m_DateTime = a0.m_DateTime;
    m_MinPressure = a0.m_MinPressure;
    m_MaxPressure = a0.m_MaxPressure;
    m_MinSetPressure = a0.m_MinSetPressure;
    m_MaxSetPressure = a0.m_MaxSetPressure;
    m_MinLeak = m_MaxLeak = a0.m_Leak;
    m_MinGlobalDuration = m_MaxGlobalDuration = a0.m_GlobalDuration;
    m_MinUsageDuration = m_MaxUsageDuration = a0.m_UsageDuration;

    for (INT_PTR n = 0; n < nights.GetSize(); ++n) {
        const COspreyAvSession& a = *nights[n];
        if (a.m_DateTime < m_DateTime) m_DateTime = a.m_DateTime;
        FollowSetPressures(a.m_MinSetPressure, a.m_MaxSetPressure);
        FollowDurations(a.m_GlobalDuration, a.m_UsageDuration);
        const double days = Days(a.m_GlobalDuration);
        m_Pressure += days * a.m_Pressure;
        m_Leak += days * a.m_Leak;
        FollowExtremes(a.m_MinPressure, a.m_MaxPressure, a.m_MinLeak, a.m_MaxLeak);
        m_ApneasOBS += a.m_ApneasOBS;
        m_ApneasCA += a.m_ApneasCA;
        m_HypopneasOBS += a.m_HypopneasOBS;
        m_HypopneasCA += a.m_HypopneasCA;
        m_Snorings += a.m_Snorings;
        m_Runs += a.m_Runs;
        m_SettingsChanges += a.m_SettingsChanges;
        m_INFO1Duration += a.m_INFO1Duration;
        m_TimeInRamp += a.m_TimeInRamp;
        if (a.m_TimeInRamp != CMyOleDateTimeSpan()) ++m_RampCount;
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
    CArray<COspreySession*> inWindow;
    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CMyOleDateTime start = sessions[n]->GetDateTime();
        if (start >= from && start <= to) inWindow.Add(sessions[n]);
    }
    const int result = ProcessAverageSession(inWindow);
    m_DateTime = from;
    m_MaxGlobalDuration = CMyOleDateTimeSpan(to - from);
    return result;
}

int COspreyAvSession::ProcessAverageSession(const CArray<COspreyAvSession*>& nights, const CMyOleDateTime& from,
                                            const CMyOleDateTime& to) {
    if (from > to) return 0;
    CArray<COspreyAvSession*> inWindow;
    for (INT_PTR n = 0; n < nights.GetSize(); ++n) {
        const CMyOleDateTime date = nights[n]->GetDateTime();
        if (date >= from && date <= to) inWindow.Add(nights[n]);
    }
    return ProcessAverageSession(inWindow);
}

void COspreyAvSession::Normalise() {
    const double total = Days(m_GlobalDuration);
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
    if (m_RampCount != 0) m_AverageTimeInRamp = CMyOleDateTimeSpan(modkit::MeanDays(Days(m_TimeInRamp), m_RampCount));
}

double COspreyAvSession::ProcessPressureEfficient(unsigned percentage) const {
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
