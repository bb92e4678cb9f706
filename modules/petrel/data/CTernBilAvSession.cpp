#include "modules/petrel/data/CTernBilAvSession.h"

#include <algorithm>
#include <span>

namespace petrel {

namespace {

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
    m_totals = decltype(m_totals)();
    m_Volum = m_VolumMin = m_VolumMax = 0;
    m_Leak = m_MinLeak = m_MaxLeak = 0;
    m_RespRate = m_RespRateMin = m_RespRateMax = 0;
    m_PourcentCycleSpon = 0;
    m_BackupFrMin = 0;
    m_BackupFrMax = 25.0;
    const auto zeroes = [](CArray<double>& a, std::size_t n) {
        a.RemoveAll();
        a.SetSize(static_cast<INT_PTR>(n));
        for (INT_PTR i = 0; i < a.GetSize(); ++i) a[i] = 0;
    };
    zeroes(m_VolumePerRespRates, kRateBinCount);
    zeroes(m_RespRatesPercentage, kRateBinCount);
    zeroes(m_LeaksPercentageLS, kAvLeakBinCountLS);
    zeroes(m_LeaksPercentageLMIN, kAvLeakBinCountLMIN);
    m_LeakSum = m_VolumSum = m_SponSum = m_RateSum = m_Cycles = 0;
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

int CTernBilAvSession::ProcessAverageSession(const SessionArray& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const CTernBilSession& s0 = *sessions[0];
    m_totals.Begin(s0);
    m_RespRateMin = m_RespRateMax = s0.GetFrequenceMoyenneSeance();
    m_VolumMin = m_VolumMax = s0.GetVolumeMoyenSeance();
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    m_BackupFrMin = m_BackupFrMax = s0.GetBackUpFrequency() / 10.0;

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CTernBilSession& s = *sessions[n];
        m_totals.Take(s);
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
    }
    ComputeMeans();
    return 1;
}

int CTernBilAvSession::ProcessAverageSession(const AverageArray& averages) {
    InitMembers();
    if (averages.GetSize() == 0) return 0;
    const CTernBilAvSession& a0 = *averages[0];
    m_totals.BeginRecords(a0.m_totals);
    m_RespRateMin = m_RespRateMax = a0.m_RespRate;
    m_VolumMin = m_VolumMax = a0.m_Volum;
    m_MinLeak = m_MaxLeak = a0.m_Leak;
    m_BackupFrMin = a0.m_BackupFrMin;
    m_BackupFrMax = a0.m_BackupFrMax;

    for (INT_PTR n = 0; n < averages.GetSize(); ++n) {
        const CTernBilAvSession& a = *averages[n];
        m_totals.TakeRecord(a.m_totals);
        const double d = Days(a.GetGlobalDuration());
        m_LeakSum += d * a.m_Leak;
        m_VolumSum += d * a.m_Volum;
        m_SponSum += d * a.m_PourcentCycleSpon;
        for (INT_PTR k = 0; k < a.m_totals.sessions.GetSize(); ++k) {
            const CTernBilSession& s = *a.m_totals.sessions[k];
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

        const std::span<const double> rates = Values(a.m_RespRatesPercentage);
        const std::span<const double> volumes = Values(a.m_VolumePerRespRates);
        for (std::size_t i = 0; i < std::min(rates.size(), volumes.size()); ++i) {
            const auto k = static_cast<INT_PTR>(i);
            m_RespRatesPercentage[k] += d * rates[i];
            m_VolumePerRespRates[k] += d * rates[i] / 100.0 * volumes[i];
        }
        AddWeighted(m_LeaksPercentageLS, Values(a.m_LeaksPercentageLS), d);
        AddWeighted(m_LeaksPercentageLMIN, Values(a.m_LeaksPercentageLMIN), d);
    }
    ComputeMeans();
    return 1;
}

int CTernBilAvSession::ProcessAverageSession(const SessionArray& sessions, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    const int result = ProcessAverageSession(
        modkit::InWindow(sessions, from, to, [](const CTernBilSession& s) { return s.GetDateTime(); }));
    m_totals.date = from;
    return result;
}

int CTernBilAvSession::ProcessAverageSession(const AverageArray& averages, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    return ProcessAverageSession(
        modkit::InWindow(averages, from, to, [](const CTernBilAvSession& a) { return a.GetDateTime(); }));
}

void CTernBilAvSession::ComputeMeans() {
    const double total = Days(m_totals.globalDuration);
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
    m_totals.Finish();
}

}  // namespace petrel
