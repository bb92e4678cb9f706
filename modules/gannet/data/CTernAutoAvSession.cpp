#include "modules/gannet/data/CTernAutoAvSession.h"

#include "modules/kit/data/Statistics.h"

namespace gannet {

namespace {
constexpr double kMinutesPerDay = 24.0 * 60.0;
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

void CTernAutoAvSession::InitMembers() {
    *this = CTernAutoAvSession(Uninitialised{});
}

CTernAutoAvSession::CTernAutoAvSession(Uninitialised) {}

UINT CTernAutoAvSession::GetIndexByPressLevel(UINT kind, UINT level) const {
    if (kind >= kEventRowCount || level >= kPressureLevelCount) return 0;
    return m_Events[kind][level];
}

CTernAutoSession* CTernAutoAvSession::GetSessionPtrAt(int index) const {
    if (index < 0 || index >= GetSessionCount()) return nullptr;
    return m_Sessions[index];
}

void CTernAutoAvSession::TakeSetPressures(double lowest, double highest) {
    if (lowest < m_MinSetPressure) m_MinSetPressure = lowest;
    if (highest > m_MaxSetPressure) m_MaxSetPressure = highest;
}

void CTernAutoAvSession::TakeDurations(const CMyOleDateTimeSpan& duration, const CMyOleDateTimeSpan& usage) {
    m_GlobalDuration += duration;
    if (duration < m_MinGlobalDuration)
        m_MinGlobalDuration = duration;
    else if (duration > m_MaxGlobalDuration)
        m_MaxGlobalDuration = duration;
    m_UsageDuration += usage;
    if (usage < m_MinUsageDuration)
        m_MinUsageDuration = usage;
    else if (usage > m_MaxUsageDuration)
        m_MaxUsageDuration = usage;
}

void CTernAutoAvSession::TakeExtremes(double minPressure, double maxPressure, double minLeak, double maxLeak) {
    if (minPressure < m_MinPressure) m_MinPressure = minPressure;
    if (maxPressure > m_MaxPressure) m_MaxPressure = maxPressure;
    if (minLeak < m_MinLeak) m_MinLeak = minLeak;
    if (maxLeak > m_MaxLeak) m_MaxLeak = maxLeak;
}

int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoSession*>& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const CTernAutoSession& s0 = *sessions[0];
    const auto setPressures = [](const CTernAutoSession& s, double& lowest, double& highest) {
        const CTernAutoSettings& settings = s.GetSessionSettings();
        if (s.GetFonctionOsprey() != 0) {
            lowest = settings.GetMinPressure();
            highest = settings.GetMaxPressure();
        } else {
            lowest = highest = settings.GetConsPressure();
        }
    };
    m_Date = s0.GetDateTime();
    m_MinPressure = m_MaxPressure = s0.GetPressionmoyenneSeance();
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    setPressures(s0, m_MinSetPressure, m_MaxSetPressure);
    m_MinGlobalDuration = m_MaxGlobalDuration = s0.GetGlobalDuration();
    m_MinUsageDuration = m_MaxUsageDuration = s0.GetUsingDuration();

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        CTernAutoSession* session = sessions[n];
        const CTernAutoSession& s = *session;
        m_Sessions.Add(session);
        double lowest = 0, highest = 0;
        setPressures(s, lowest, highest);
        TakeSetPressures(lowest, highest);
        TakeDurations(s.GetGlobalDuration(), s.GetUsingDuration());
        const double days = Days(s.GetGlobalDuration());
        m_PressureSum += days * s.GetPressionmoyenneSeance();
        m_LeakSum += days * s.GetFuitemoyenneSeance();
        TakeExtremes(s.GetMinSessionPressure(), s.GetMaxSessionPressure(), s.GetMinSessionLeak(),
                     s.GetMaxSessionLeak());
        m_AH_OBS_HR += s.GetAH_OBSNumber_HR();
        m_AH_CNT_HR += s.GetAH_CNTNumber_HR();
        m_Snorings_HR += s.GetRFL_HR();
        m_Runs_HR += s.GetRun_HR();
        m_AH_HR = m_AH_OBS_HR + m_AH_CNT_HR;
        m_ApneasOBS += s.GetNombrePauseSncObs();
        m_ApneasCA += s.GetNombrePauseSncCent();
        m_HypopneasOBS += s.GetNombreHypopneeSncObs();
        m_HypopneasCA += s.GetNombreHypopneeSncCent();
        m_Snorings += s.GetNombreRonflementSnc();
        m_Runs += s.GetNombreRunSnc();
        m_SettingsChanges += s.GetCompteurChangeReglage();
        m_LeakOverflowCount += s.GetLeakOverflowCount();
        m_1mnBlocks += s.Get1mnBlocNumber();
        m_SecondInApnea += s.GetSecondInApneaCounter();
        m_SecondInHypopnea += s.GetSecondInHypopneaCounter();
        m_INFO1Duration += CMyOleDateTimeSpan(s.GetTempsEnInfo01() / kMinutesPerDay);
        m_TimeInRamp += CMyOleDateTimeSpan(s.GetTimeInRampe() / kMinutesPerDay);
        if (s.GetTimeInRampe() != 0) ++m_RampCount;
        const auto& shares = s.GetPressuresPercentageArray();
        const auto& leaks = s.GetAvLeakPressPerPressArray();
        modkit::AddWeighted(m_LevelShares, shares, days);
        modkit::AddWeightedLevelLeaks(m_LevelLeaks, shares, leaks, days);
        for (std::size_t i = 0; i < kPressureLevelCount; ++i)
            for (std::size_t k = 0; k < kEventRowCount; ++k)
                m_Events[k][i] += s.GetIndexByPressLevel(static_cast<UINT>(k), static_cast<UINT>(i));
        modkit::AddWeighted(m_PressurePerHour, s.GetPressurePerHourArray(), days);
        modkit::AddWeighted(m_LeakPerHour, s.GetLeakPerHourArray(), days);
        m_DatesChangeSettings.Append(s.GetArrayDatesChangeSettings());
    }
    ComputeGlobalData();
    return 1;
}

int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoAvSession*>& records) {
    InitMembers();
    if (records.GetSize() == 0) return 0;
    const CTernAutoAvSession& r0 = *records[0];
    m_Date = r0.m_Date;
    m_MinPressure = r0.m_MinPressure;
    m_MaxPressure = r0.m_MaxPressure;
    m_MinSetPressure = r0.m_MinSetPressure;
    m_MaxSetPressure = r0.m_MaxSetPressure;
    m_MinLeak = m_MaxLeak = r0.m_Leak;
    m_MinGlobalDuration = m_MaxGlobalDuration = r0.m_GlobalDuration;
    m_MinUsageDuration = m_MaxUsageDuration = r0.m_UsageDuration;

    for (INT_PTR n = 0; n < records.GetSize(); ++n) {
        const CTernAutoAvSession& r = *records[n];
        if (r.m_Date < m_Date) m_Date = r.m_Date;
        TakeSetPressures(r.m_MinSetPressure, r.m_MaxSetPressure);
        TakeDurations(r.m_GlobalDuration, r.m_UsageDuration);
        const double days = Days(r.m_GlobalDuration);
        m_PressureSum += days * r.m_Pressure;
        m_LeakSum += days * r.m_Leak;
        TakeExtremes(r.m_MinPressure, r.m_MaxPressure, r.m_MinLeak, r.m_MaxLeak);
        m_TimeInRamp += r.m_TimeInRamp;
        if (r.m_TimeInRamp != CMyOleDateTimeSpan()) ++m_RampCount;
        m_AH_OBS_HR += r.m_AH_OBS_HR;
        m_AH_CNT_HR += r.m_AH_CNT_HR;
        m_Snorings_HR += r.m_Snorings_HR;
        m_Runs_HR += r.m_Runs_HR;
        m_AH_HR = m_AH_OBS_HR + m_AH_CNT_HR;
        m_ApneasOBS += r.m_ApneasOBS;
        m_ApneasCA += r.m_ApneasCA;
        m_HypopneasOBS += r.m_HypopneasOBS;
        m_HypopneasCA += r.m_HypopneasCA;
        m_Snorings += r.m_Snorings;
        m_Runs += r.m_Runs;
        m_SettingsChanges += r.m_SettingsChanges;
        m_LeakOverflowCount += r.m_LeakOverflowCount;
        m_1mnBlocks += r.m_1mnBlocks;
        m_SecondInApnea += r.m_SecondInApnea;
        m_SecondInHypopnea += r.m_SecondInHypopnea;
        m_INFO1Duration += r.m_INFO1Duration;
        modkit::AddWeighted(m_LevelShares, r.m_LevelShares, days);
        modkit::AddWeightedLevelLeaks(m_LevelLeaks, r.m_LevelShares, r.m_LevelLeaks, days);
        for (std::size_t i = 0; i < kPressureLevelCount; ++i)
            for (std::size_t k = 0; k < kEventRowCount; ++k) m_Events[k][i] += r.m_Events[k][i];
        modkit::AddWeighted(m_PressurePerHour, r.m_PressurePerHour, days);
        modkit::AddWeighted(m_LeakPerHour, r.m_LeakPerHour, days);
        m_DatesChangeSettings.Append(r.m_DatesChangeSettings);
        m_Sessions.Append(r.m_Sessions);
    }
    ComputeGlobalData();
    return 1;
}

int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoSession*>& sessions, const CMyOleDateTime& from,
                                              const CMyOleDateTime& to) {
    if (from > to) return 0;
    CArray<CTernAutoSession*> inWindow;
    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CMyOleDateTime start = sessions[n]->GetDateTime();
        if (start >= from && start <= to) inWindow.Add(sessions[n]);
    }
    const int result = ProcessAverageSession(inWindow);
    m_Date = from;
    m_MaxGlobalDuration = CMyOleDateTimeSpan(to - from);
    return result;
}

int CTernAutoAvSession::ProcessAverageSession(const CArray<CTernAutoAvSession*>& records, const CMyOleDateTime& from,
                                              const CMyOleDateTime& to) {
    if (from > to) return 0;
    CArray<CTernAutoAvSession*> inWindow;
    for (INT_PTR n = 0; n < records.GetSize(); ++n) {
        const CMyOleDateTime date = records[n]->GetDateTime();
        if (date >= from && date <= to) inWindow.Add(records[n]);
    }
    return ProcessAverageSession(inWindow);
}

void CTernAutoAvSession::ComputeGlobalData() {
    const double total = Days(m_GlobalDuration);
    if (total == 0) {
        m_Pressure = 0;
        m_Leak = 0;
        return;
    }
    m_Pressure = m_PressureSum / total;
    m_Leak = m_LeakSum / total;
    m_LeakOverflowPct = modkit::Percentage(m_LeakOverflowCount, m_1mnBlocks);
    modkit::NormaliseLevels(m_LevelShares, m_LevelLeaks, total);
    modkit::NormaliseSums(m_PressurePerHour, total);
    modkit::NormaliseSums(m_LeakPerHour, total);
    m_AH_OBS = m_ApneasOBS + m_HypopneasOBS;
    m_AH_CNT = m_ApneasCA + m_HypopneasCA;
    m_AH = m_AH_OBS + m_AH_CNT;
    const double usage = Days(m_UsageDuration);
    m_ApneasOBSIndex = modkit::PerHourOfUse(m_ApneasOBS, usage);
    m_ApneasCAIndex = modkit::PerHourOfUse(m_ApneasCA, usage);
    m_HypopneasOBSIndex = modkit::PerHourOfUse(m_HypopneasOBS, usage);
    m_HypopneasCAIndex = modkit::PerHourOfUse(m_HypopneasCA, usage);
    m_SnoringsIndex = modkit::PerHourOfUse(m_Snorings, usage);
    m_RunsIndex = modkit::PerHourOfUse(m_Runs, usage);
    m_AH_OBSIndex = modkit::PerHourOfUse(m_AH_OBS, usage);
    m_AH_CNTIndex = modkit::PerHourOfUse(m_AH_CNT, usage);
    m_AHIndex = modkit::PerHourOfUse(m_AH, usage);
    m_AH_OBSIndex_HR = modkit::PerHourOfUse(m_AH_OBS_HR, usage);
    m_AH_CNTIndex_HR = modkit::PerHourOfUse(m_AH_CNT_HR, usage);
    m_AHIndex_HR = modkit::PerHourOfUse(m_AH_HR, usage);
    m_SnoringsIndex_HR = modkit::PerHourOfUse(m_Snorings_HR, usage);
    m_RunsIndex_HR = modkit::PerHourOfUse(m_Runs_HR, usage);
    m_AverageDurationApnea = modkit::WholeMean(m_SecondInApnea, m_ApneasOBS + m_ApneasCA);
    m_AverageDurationHypopnea = modkit::WholeMean(m_SecondInHypopnea, m_HypopneasOBS + m_HypopneasCA);
    if (m_RampCount != 0) m_AverageTimeInRamp = CMyOleDateTimeSpan(modkit::MeanDays(Days(m_TimeInRamp), m_RampCount));
}

double CTernAutoAvSession::ProcessPressureEfficient(double percentage, unsigned) const {
    return modkit::PressureForShare(m_LevelShares, percentage, kFirstLevelPressure, kLevelStep, m_MaxPressure);
}

}  // namespace gannet
