/*
 * Condenses a set of sessions, or a set of already averaged records, into one record of means,
 * extremes and distributions. Both forms run alike: clear everything, seed the extremes from the
 * first element, add up weighted sums over all elements, then let ComputeMeans divide them. The
 * windowed forms only select the elements and pass them on. Session pointers are kept in the
 * totals and followed again when records are averaged in turn, so the sessions must outlive every
 * record built from them.
 */
#include "modules/petrel/data/CTernBilAvSession.h"

#include <algorithm>
#include <span>

namespace petrel {

namespace {

// The span's days with their fraction (GetTotalDays drops it).
double Days(const COleDateTimeSpan& span) {
    return static_cast<double>(span);
}

// A view without a copy: valid only while the array lives and isn't resized.
std::span<const double> Values(const CArray<double>& a) {
    return {a.GetData(), static_cast<std::size_t>(a.GetSize())};
}

}  // namespace

CTernBilAvSession::CTernBilAvSession() {
    InitMembers();
}

CTernBilAvSession::CTernBilAvSession(const CTernBilAvSession& other) = default;

CTernBilAvSession& CTernBilAvSession::operator=(const CTernBilAvSession& other) = default;

// Clears the working sums along with the results, so a record can be processed again without the
// former run leaking into the new one.
void CTernBilAvSession::InitMembers() {
    m_totals = decltype(m_totals)();
    m_Volum = m_VolumMin = m_VolumMax = 0;
    m_Leak = m_MinLeak = m_MaxLeak = 0;
    m_RespRate = m_RespRateMin = m_RespRateMax = 0;
    m_PourcentCycleSpon = 0;
    m_Dist.Init();
    m_VolumePerRespRates.RemoveAll();
    // Sized here because the accumulation loops write to the bins by index without growing the
    // array.
    m_VolumePerRespRates.SetSize(static_cast<INT_PTR>(kRateBinCount));
    for (INT_PTR i = 0; i < m_VolumePerRespRates.GetSize(); ++i) m_VolumePerRespRates[i] = 0;
    m_LeakSum = m_VolumSum = m_SponSum = m_RateSum = m_Cycles = 0;
}

int CTernBilAvSession::GetVolumePerRespRatesArray(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_VolumePerRespRates, out);
}

int CTernBilAvSession::GetRespRatesPercentageArray(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_Dist.rates, out);
}

int CTernBilAvSession::GetLeaksPercentageArrayLS(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_Dist.leaksLS, out);
}

int CTernBilAvSession::GetLeaksPercentageArrayLMIN(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_Dist.leaksLMIN, out);
}

// The array's pointers are dereferenced unchecked and must not be null.
int CTernBilAvSession::ProcessAverageSession(const SessionArray& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const CTernBilSession& s0 = *sessions[0];
    m_totals.Begin(s0);
    // Seeded with the first session's means. Left at the 0 of InitMembers, a minimum could never
    // rise to the lowest real reading.
    m_RespRateMin = m_RespRateMax = s0.GetFrequenceMoyenneSeance();
    m_VolumMin = m_VolumMax = s0.GetVolumeMoyenSeance();
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    // Held in tenths; dividing by 10.0 keeps the fraction, so 125 becomes 12.5.
    m_Dist.StartBackup(s0.GetBackUpFrequency() / 10.0, s0.GetBackUpFrequency() / 10.0);

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CTernBilSession& s = *sessions[n];
        m_totals.Take(s);
        // The weight of the session in days, 6 hours being 0.25. The unit cancels out when
        // ComputeMeans divides by the total, also in days.
        const double d = Days(s.GetGlobalDuration());
        m_LeakSum += d * s.GetFuitemoyenneSeance();
        m_VolumSum += d * s.GetVolumeMoyenSeance();
        m_SponSum += d * s.GetPourcentCycleSponSnc();
        m_Cycles += s.GetNombreCycleTotalSnc();
        // The rate is weighted by cycles, not by time: 12 over 6000 cycles and 18 over 3000 give
        // 126000 / 9000 = 14.
        m_RateSum += static_cast<double>(s.GetFrequenceMoyenneSeance()) * s.GetNombreCycleTotalSnc();
        m_MinLeak = std::min<double>(m_MinLeak, s.GetMinSessionLeak());
        m_MaxLeak = std::max<double>(m_MaxLeak, s.GetMaxSessionLeak());
        m_VolumMin = std::min<double>(m_VolumMin, s.GetMinSessionVolum());
        m_VolumMax = std::max<double>(m_VolumMax, s.GetMaxSessionVolum());
        m_RespRateMin = std::min<double>(m_RespRateMin, s.GetMinSessionFreq());
        m_RespRateMax = std::max<double>(m_RespRateMax, s.GetMaxSessionFreq());

        const auto& rates = s.GetRespRatesPercentageArray();
        const auto& volumes = s.GetVolumePerRespRatesArray();
        // Adds each bin's volume weighted by the time spent at that rate: 0.25 days, a share of 40
        // % and a volume of 50 add 5. ComputeMeans later divides by the summed weight, here 0.1,
        // which gives 50 again.
        for (std::size_t i = 0; i < kRateBinCount; ++i)
            m_VolumePerRespRates[static_cast<INT_PTR>(i)] += d * rates[i] / 100.0 * volumes[i];
        m_Dist.AddSession(d, rates, s.GetLeaksPercentageArrayLS(), s.GetLeaksPercentageArrayLMIN(),
                          s.GetBackUpFrequency() / 10.0);
    }
    ComputeMeans();
    return 1;
}

// The record being computed must not be in the array itself, since it is cleared before the
// elements are read.
int CTernBilAvSession::ProcessAverageSession(const AverageArray& averages) {
    InitMembers();
    if (averages.GetSize() == 0) return 0;
    const CTernBilAvSession& a0 = *averages[0];
    m_totals.BeginRecords(a0.m_totals);
    m_RespRateMin = m_RespRateMax = a0.m_RespRate;
    m_VolumMin = m_VolumMax = a0.m_Volum;
    m_MinLeak = m_MaxLeak = a0.m_Leak;
    m_Dist.StartBackup(a0.m_Dist.backupMin, a0.m_Dist.backupMax);

    for (INT_PTR n = 0; n < averages.GetSize(); ++n) {
        const CTernBilAvSession& a = *averages[n];
        m_totals.TakeRecord(a.m_totals);
        const double d = Days(a.GetGlobalDuration());
        m_LeakSum += d * a.m_Leak;
        m_VolumSum += d * a.m_Volum;
        m_SponSum += d * a.m_PourcentCycleSpon;
        // Goes back to the underlying sessions for cycles and rates, so a period's mean rate has
        // the same weighting as one computed from its sessions directly.
        for (INT_PTR k = 0; k < a.m_totals.sessions.GetSize(); ++k) {
            const CTernBilSession& s = *a.m_totals.sessions[k];
            m_Cycles += s.GetNombreCycleTotalSnc();
            m_RateSum += static_cast<double>(s.GetFrequenceMoyenneSeance()) * s.GetNombreCycleTotalSnc();
        }
        // Compares with the record's own extremes, not its means, so the peak of a single night
        // survives into the period.
        m_MinLeak = std::min(m_MinLeak, a.m_MinLeak);
        m_MaxLeak = std::max(m_MaxLeak, a.m_MaxLeak);
        m_VolumMin = std::min(m_VolumMin, a.m_VolumMin);
        m_VolumMax = std::max(m_VolumMax, a.m_VolumMax);
        m_RespRateMin = std::min(m_RespRateMin, a.m_RespRateMin);
        m_RespRateMax = std::max(m_RespRateMax, a.m_RespRateMax);
        const std::span<const double> rates = Values(a.m_Dist.rates);
        const std::span<const double> volumes = Values(a.m_VolumePerRespRates);
        // Stops at the shorter of the two arrays, so a record with fewer bins is not read past its
        // end.
        for (std::size_t i = 0; i < std::min(rates.size(), volumes.size()); ++i)
            m_VolumePerRespRates[static_cast<INT_PTR>(i)] += d * rates[i] / 100.0 * volumes[i];
        m_Dist.AddAverage(d, a.m_Dist);
    }
    ComputeMeans();
    return 1;
}

int CTernBilAvSession::ProcessAverageSession(const SessionArray& sessions, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    // Tested before anything is cleared, so a reversed window leaves the former result in place.
    if (from > to) return 0;
    const int result = ProcessAverageSession(
        modkit::InWindow(sessions, from, to, [](const CTernBilSession& s) { return s.GetDateTime(); }));
    // Set after the call, which clears the totals. An empty window therefore also leaves a cleared
    // record dated `from`, with 0 returned.
    m_totals.date = from;
    return result;
}

int CTernBilAvSession::ProcessAverageSession(const AverageArray& averages, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    // Unlike the sessions form, this one does not put `from` in as the date.
    return ProcessAverageSession(
        modkit::InWindow(averages, from, to, [](const CTernBilAvSession& a) { return a.GetDateTime(); }));
}

// Runs once, after the last element has been added: it divides in place, so a second run would
// scale the volumes per rate again.
void CTernBilAvSession::ComputeMeans() {
    const double total = Days(m_totals.globalDuration);
    // Without any duration every weighted sum is 0 too: the means are 0, never 0 / 0.
    if (total == 0) {
        m_Leak = m_Volum = m_RespRate = m_PourcentCycleSpon = 0;
    } else {
        m_Leak = m_LeakSum / total;
        m_Volum = m_VolumSum / total;
        // Cycles can be 0 although there is a duration, so this divisor has its own test.
        m_RespRate = m_Cycles != 0 ? m_RateSum / m_Cycles : 0;
        m_PourcentCycleSpon = m_SponSum / total;
        const CArray<double>& rates = m_Dist.rates;
        // Must come before Normalise, while the rates still hold the duration-weighted sums that
        // match the volume sums. A bin with no share is skipped and keeps its value.
        for (INT_PTR i = 0; i < std::min(rates.GetSize(), m_VolumePerRespRates.GetSize()); ++i)
            if (rates[i] != 0) m_VolumePerRespRates[i] /= rates[i] / 100.0;
        m_Dist.Normalise(total);
    }
    // Done in both cases, so the totals are completed even for a set without duration.
    m_totals.Finish();
}

}  // namespace petrel
