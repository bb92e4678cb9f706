#include "modules/petrel/data/CTernBilAvSession.h"

#include <algorithm>
#include <span>

namespace petrel {

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;

// The span's days with their fraction (GetTotalDays drops it).
double Days(const COleDateTimeSpan& span) {
    return static_cast<double>(span);
}

void CopyInto(const CArray<double>& from, CArray<double>& out) {
    out.RemoveAll();
    out.Append(from);
}

// to[i] += weight × from[i] over the shorter of the two.
template <class From>
void AddWeighted(CArray<double>& to, const From& from, double weight) {
    const std::size_t n = std::min(static_cast<std::size_t>(to.GetSize()), std::size(from));
    for (std::size_t i = 0; i < n; ++i) to[static_cast<INT_PTR>(i)] += weight * from[i];
}

std::span<const double> Values(const CArray<double>& a) {
    return {a.GetData(), static_cast<std::size_t>(a.GetSize())};
}

}  // namespace

CTernBilAvSession::CTernBilAvSession() {
    InitMembers();
}

CTernBilAvSession::CTernBilAvSession(const CTernBilAvSession& other) = default;

CTernBilAvSession& CTernBilAvSession::operator=(const CTernBilAvSession& other) = default;

void CTernBilAvSession::InitMembers() {
    m_Date = CMyOleDateTime();
    m_GlobalDuration = m_MinGlobalDuration = m_MaxGlobalDuration = CMyOleDateTimeSpan();
    m_UsageDuration = m_MinUsageDuration = m_MaxUsageDuration = CMyOleDateTimeSpan();
    m_Volum = m_VolumMin = m_VolumMax = 0;
    m_Leak = m_MinLeak = m_MaxLeak = 0;
    m_RespRate = m_RespRateMin = m_RespRateMax = 0;
    m_PourcentCycleSpon = 0;
    m_BackupFrMin = 0;
    m_BackupFrMax = 25.0;
    m_ApneasOBS = m_ApneasCA = m_HypopneasOBS = m_HypopneasCA = 0;
    m_Snorings = m_Runs = m_SettingsChanges = m_1mnBlocNumber = 0;
    m_AH_OBS_HR = m_AH_CNT_HR = m_AH_HR = 0;
    m_INFO1Duration = m_TimeInRamp = m_AverageTimeInRamp = CMyOleDateTimeSpan();
    const auto zeroes = [](CArray<double>& a, std::size_t n) {
        a.RemoveAll();
        a.SetSize(static_cast<INT_PTR>(n));
        for (INT_PTR i = 0; i < a.GetSize(); ++i) a[i] = 0;
    };
    zeroes(m_VolumePerRespRates, kRateBinCount);
    zeroes(m_RespRatesPercentage, kRateBinCount);
    zeroes(m_LeaksPercentageLS, kAvLeakBinCountLS);
    zeroes(m_LeaksPercentageLMIN, kAvLeakBinCountLMIN);
    m_Sessions.RemoveAll();
    m_DatesChangeSettings.RemoveAll();
    m_LeakSum = m_VolumSum = m_SponSum = m_RateSum = m_Cycles = 0;
    m_RampCount = 0;
}

int CTernBilAvSession::GetVolumePerRespRatesArray(CArray<double>& out) const {
    CopyInto(m_VolumePerRespRates, out);
    return static_cast<int>(out.GetSize());
}

int CTernBilAvSession::GetRespRatesPercentageArray(CArray<double>& out) const {
    CopyInto(m_RespRatesPercentage, out);
    return static_cast<int>(out.GetSize());
}

int CTernBilAvSession::GetLeaksPercentageArrayLS(CArray<double>& out) const {
    CopyInto(m_LeaksPercentageLS, out);
    return static_cast<int>(out.GetSize());
}

int CTernBilAvSession::GetLeaksPercentageArrayLMIN(CArray<double>& out) const {
    CopyInto(m_LeaksPercentageLMIN, out);
    return static_cast<int>(out.GetSize());
}

const CTernBilSession* CTernBilAvSession::GetSessionPtrAt(int index) const {
    if (index < 0 || index >= GetSessionCount()) return nullptr;
    return m_Sessions[index];
}

void CTernBilAvSession::TakeDurations(const CMyOleDateTimeSpan& duration, const CMyOleDateTimeSpan& usage) {
    m_GlobalDuration += duration;
    m_MinGlobalDuration = std::min(m_MinGlobalDuration, duration);
    m_MaxGlobalDuration = std::max(m_MaxGlobalDuration, duration);
    m_UsageDuration += usage;
    m_MinUsageDuration = std::min(m_MinUsageDuration, usage);
    m_MaxUsageDuration = std::max(m_MaxUsageDuration, usage);
}

int CTernBilAvSession::ProcessAverageSession(const SessionArray& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const CTernBilSession& s0 = *sessions[0];
    m_Date = s0.GetDateTime();
    m_RespRateMin = m_RespRateMax = s0.GetFrequenceMoyenneSeance();
    m_VolumMin = m_VolumMax = s0.GetVolumeMoyenSeance();
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    m_MinGlobalDuration = m_MaxGlobalDuration = s0.GetGlobalDuration();
    m_MinUsageDuration = m_MaxUsageDuration = s0.GetUsingDuration();
    m_BackupFrMin = m_BackupFrMax = s0.GetBackUpFrequency() / 10.0;

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CTernBilSession& s = *sessions[n];
        m_Sessions.Add(&s);
        TakeDurations(s.GetGlobalDuration(), s.GetUsingDuration());
        const double d = Days(s.GetGlobalDuration());
        m_LeakSum += d * s.GetFuitemoyenneSeance();
        m_VolumSum += d * s.GetVolumeMoyenSeance();
        m_SponSum += d * s.GetPourcentCycleSponSnc();
        m_Cycles += s.GetNombreCycleTotalSnc();
        m_RateSum += static_cast<double>(s.GetFrequenceMoyenneSeance()) * s.GetNombreCycleTotalSnc();
        m_MinLeak = std::min<double>(m_MinLeak, s.GetMinSessionLeak());
        m_MaxLeak = std::max<double>(m_MaxLeak, s.GetMaxSessionLeak());
        m_VolumMin = std::min<double>(m_VolumMin, s.GetMinSessionVolum());
        m_VolumMax = std::max<double>(m_VolumMax, s.GetMaxSessionVolum());
        m_RespRateMin = std::min<double>(m_RespRateMin, s.GetMinSessionFreq());
        m_RespRateMax = std::max<double>(m_RespRateMax, s.GetMaxSessionFreq());
        m_AH_OBS_HR += static_cast<int>(s.GetAH_OBSNumber_HR());
        m_AH_CNT_HR += static_cast<int>(s.GetAH_CNTNumber_HR());
        m_AH_HR = m_AH_OBS_HR + m_AH_CNT_HR;
        m_ApneasOBS += static_cast<int>(s.GetNombrePauseSncObs());
        m_ApneasCA += static_cast<int>(s.GetNombrePauseSncCent());
        m_HypopneasOBS += static_cast<int>(s.GetNombreHypopneeSncObs());
        m_HypopneasCA += static_cast<int>(s.GetNombreHypopneeSncCent());
        m_Snorings += static_cast<int>(s.GetNombreRonflementSnc());
        m_Runs += static_cast<int>(s.GetNombreRunSnc());
        m_SettingsChanges += s.GetCompteurChangeReglage();
        m_1mnBlocNumber += static_cast<int>(s.Get1mnBlocNumber());
        m_INFO1Duration += CMyOleDateTimeSpan(s.GetTempsEnInfo01() / kMinutesPerDay);
        m_TimeInRamp += CMyOleDateTimeSpan(s.GetTimeInRampe() / kMinutesPerDay);
        if (s.GetTimeInRampe() != 0) ++m_RampCount;

        const auto& rates = s.GetRespRatesPercentageArray();
        const auto& volumes = s.GetVolumePerRespRatesArray();
        for (std::size_t i = 0; i < kRateBinCount; ++i) {
            const auto k = static_cast<INT_PTR>(i);
            m_RespRatesPercentage[k] += d * rates[i];
            m_VolumePerRespRates[k] += d * rates[i] / 100.0 * volumes[i];
        }
        // A session has one leak bin fewer than the average in each unit: the last stays 0.
        AddWeighted(m_LeaksPercentageLS, s.GetLeaksPercentageArrayLS(), d);
        AddWeighted(m_LeaksPercentageLMIN, s.GetLeaksPercentageArrayLMIN(), d);

        m_BackupFrMax = std::max(m_BackupFrMax, s.GetBackUpFrequency() / 10.0);
        m_BackupFrMin = std::min(m_BackupFrMin, s.GetBackUpFrequency() / 10.0);
        m_DatesChangeSettings.Append(s.GetArrayDatesChangeSettings());
    }
    ComputeMeans();
    return 1;
}

int CTernBilAvSession::ProcessAverageSession(const AverageArray& averages) {
    InitMembers();
    if (averages.GetSize() == 0) return 0;
    const CTernBilAvSession& a0 = *averages[0];
    m_Date = a0.m_Date;
    m_RespRateMin = m_RespRateMax = a0.m_RespRate;
    m_VolumMin = m_VolumMax = a0.m_Volum;
    m_MinLeak = m_MaxLeak = a0.m_Leak;
    m_MinGlobalDuration = m_MaxGlobalDuration = a0.m_GlobalDuration;
    m_MinUsageDuration = m_MaxUsageDuration = a0.m_UsageDuration;
    m_BackupFrMin = a0.m_BackupFrMin;
    m_BackupFrMax = a0.m_BackupFrMax;

    for (INT_PTR n = 0; n < averages.GetSize(); ++n) {
        const CTernBilAvSession& a = *averages[n];
        if (a.m_Date < m_Date) m_Date = a.m_Date;
        TakeDurations(a.m_GlobalDuration, a.m_UsageDuration);
        const double d = Days(a.m_GlobalDuration);
        m_LeakSum += d * a.m_Leak;
        m_VolumSum += d * a.m_Volum;
        m_SponSum += d * a.m_PourcentCycleSpon;
        for (INT_PTR k = 0; k < a.m_Sessions.GetSize(); ++k) {
            const CTernBilSession& s = *a.m_Sessions[k];
            m_Cycles += s.GetNombreCycleTotalSnc();
            m_RateSum += static_cast<double>(s.GetFrequenceMoyenneSeance()) * s.GetNombreCycleTotalSnc();
        }
        m_MinLeak = std::min(m_MinLeak, a.m_MinLeak);
        m_MaxLeak = std::max(m_MaxLeak, a.m_MaxLeak);
        m_VolumMin = std::min(m_VolumMin, a.m_VolumMin);
        m_VolumMax = std::max(m_VolumMax, a.m_VolumMax);
        m_RespRateMin = std::min(m_RespRateMin, a.m_RespRateMin);
        m_RespRateMax = std::max(m_RespRateMax, a.m_RespRateMax);
        m_BackupFrMin = std::min(m_BackupFrMin, a.m_BackupFrMin);
        m_BackupFrMax = std::max(m_BackupFrMax, a.m_BackupFrMax);
        m_AH_OBS_HR += a.m_AH_OBS_HR;
        m_AH_CNT_HR += a.m_AH_CNT_HR;
        m_AH_HR = m_AH_OBS_HR + m_AH_CNT_HR;
        m_ApneasOBS += a.m_ApneasOBS;
        m_ApneasCA += a.m_ApneasCA;
        m_HypopneasOBS += a.m_HypopneasOBS;
        m_HypopneasCA += a.m_HypopneasCA;
        m_Snorings += a.m_Snorings;
        m_Runs += a.m_Runs;
        m_SettingsChanges += a.m_SettingsChanges;
        m_1mnBlocNumber += a.m_1mnBlocNumber;
        m_INFO1Duration += a.m_INFO1Duration;
        m_TimeInRamp += a.m_TimeInRamp;
        if (a.m_TimeInRamp != CMyOleDateTimeSpan()) ++m_RampCount;

        const std::span<const double> rates = Values(a.m_RespRatesPercentage);
        const std::span<const double> volumes = Values(a.m_VolumePerRespRates);
        for (std::size_t i = 0; i < std::min(rates.size(), volumes.size()); ++i) {
            const auto k = static_cast<INT_PTR>(i);
            m_RespRatesPercentage[k] += d * rates[i];
            m_VolumePerRespRates[k] += d * rates[i] / 100.0 * volumes[i];
        }
        AddWeighted(m_LeaksPercentageLS, Values(a.m_LeaksPercentageLS), d);
        AddWeighted(m_LeaksPercentageLMIN, Values(a.m_LeaksPercentageLMIN), d);
        m_DatesChangeSettings.Append(a.m_DatesChangeSettings);
        m_Sessions.Append(a.m_Sessions);
    }
    ComputeMeans();
    return 1;
}

int CTernBilAvSession::ProcessAverageSession(const SessionArray& sessions, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    SessionArray inRange;
    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CMyOleDateTime start = sessions[n]->GetDateTime();
        if (start >= from && start <= to) inRange.Add(sessions[n]);
    }
    const int result = ProcessAverageSession(inRange);
    m_Date = from;
    return result;
}

int CTernBilAvSession::ProcessAverageSession(const AverageArray& averages, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    AverageArray inRange;
    for (INT_PTR n = 0; n < averages.GetSize(); ++n) {
        const CMyOleDateTime date = averages[n]->GetDateTime();
        if (date >= from && date <= to) inRange.Add(averages[n]);
    }
    return ProcessAverageSession(inRange);
}

void CTernBilAvSession::ComputeMeans() {
    const double total = Days(m_GlobalDuration);
    // Without any duration every weighted sum is 0 too: the means are 0, never 0 / 0.
    if (total == 0) {
        m_Leak = m_Volum = m_RespRate = m_PourcentCycleSpon = 0;
    } else {
        m_Leak = m_LeakSum / total;
        m_Volum = m_VolumSum / total;
        m_RespRate = m_Cycles != 0 ? m_RateSum / m_Cycles : 0;
        m_PourcentCycleSpon = m_SponSum / total;
        for (INT_PTR i = 0; i < m_RespRatesPercentage.GetSize(); ++i) {
            if (m_RespRatesPercentage[i] != 0) m_VolumePerRespRates[i] /= m_RespRatesPercentage[i] / 100.0;
            m_RespRatesPercentage[i] /= total;
        }
        for (INT_PTR i = 0; i < m_LeaksPercentageLS.GetSize(); ++i) m_LeaksPercentageLS[i] /= total;
        for (INT_PTR i = 0; i < m_LeaksPercentageLMIN.GetSize(); ++i) m_LeaksPercentageLMIN[i] /= total;
    }
    if (m_RampCount != 0) m_AverageTimeInRamp = CMyOleDateTimeSpan(Days(m_TimeInRamp) / m_RampCount);
}

}  // namespace petrel
