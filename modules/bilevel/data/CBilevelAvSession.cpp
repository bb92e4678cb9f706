/*
 * Averages a set of sessions, or a set of earlier averages, into one record. Both unwindowed
 * overloads reset the record, seed the extremes from the first element, add weighted sums over the
 * whole set and let Finish turn them into means. The hourly arrays and the distributions therefore
 * hold sums during the loop and means only after Finish. The windowed overloads pick elements by
 * date and pass them on to the unwindowed ones.
 */
#include "modules/bilevel/data/CBilevelAvSession.h"

#include <algorithm>

#include "modules/kit/data/Statistics.h"

namespace bilevel {

namespace {

// The span's days with their fraction.
double Days(const COleDateTimeSpan& span) {
    // Six hours give 0.25. The unit cancels out, because the sums weighted by it are divided by a
    // total in days too.
    return static_cast<double>(span);
}

int CopyOut(const CBilevelAvSession::HourArray& values, CArray<double>& out) {
    out.RemoveAll();
    out.SetSize(static_cast<INT_PTR>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) out[static_cast<INT_PTR>(i)] = values[i];
    return static_cast<int>(values.size());
}

}  // namespace

CBilevelAvSession::CBilevelAvSession() {
    InitMembers();
}

// The averaging calls this before reading their input, so the set passed in must not contain this
// record itself: its values would be gone.
void CBilevelAvSession::InitMembers() {
    m_totals = decltype(m_totals)();
    m_Leak = m_MinLeak = m_MaxLeak = 0;
    m_RespRate = m_RespRateMin = m_RespRateMax = 0;
    m_PourcentCycleSpon = 0;
    m_OneMinuteBlocks = 0;
    m_Dist.Init();
    m_RespRateHourPerHour = {};
    m_LeaksHourPerHour = {};
    m_LeakSum = m_SponSum = m_RateSquares = m_RateWeight = 0;
    m_RateCount = {};
}

// Gathers the two sums of the rate mean. Sixty minutes at 10 and sixty at 20 give squares of 30000
// and a weight of 1800, so Finish yields 16.7 and not the plain 15.
void CBilevelAvSession::AddRate(double rate, double minutes) {
    m_RateSquares += rate * rate * minutes;
    m_RateWeight += rate * minutes;
}

int CBilevelAvSession::ProcessAverageSession(const SessionArray& sessions) {
    InitMembers();
    if (sessions.GetSize() == 0) return 0;
    const CBilevelSession& s0 = *sessions[0];
    m_totals.Begin(s0);
    // Replaces the zeros of the reset, which would otherwise win as minimum. The loop visits this
    // first session again and widens the range with its real extremes.
    m_RespRateMin = m_RespRateMax = s0.GetFrequenceMoyenneSeance();
    m_MinLeak = m_MaxLeak = s0.GetFuitemoyenneSeance();
    // The session keeps this frequency in tenths: 125 stands for 12.5.
    m_Dist.StartBackup(s0.GetBackUpFrequency() / 10.0, s0.GetBackUpFrequency() / 10.0);

    for (INT_PTR n = 0; n < sessions.GetSize(); ++n) {
        const CBilevelSession& s = *sessions[n];
        m_totals.Take(s);
        const double g = Days(s.GetGlobalDuration());
        m_LeakSum += g * s.GetFuitemoyenneSeance();
        m_SponSum += g * s.GetPourcentCycleSponSnc();
        AddRate(s.GetFrequenceMoyenneSeance(), s.Get1mnBlocNumber());
        m_MinLeak = std::min<double>(m_MinLeak, s.GetMinSessionLeak());
        m_MaxLeak = std::max<double>(m_MaxLeak, s.GetMaxSessionLeak());
        m_RespRateMin = std::min<double>(m_RespRateMin, s.GetMinSessionFreq());
        m_RespRateMax = std::max<double>(m_RespRateMax, s.GetMaxSessionFreq());
        m_OneMinuteBlocks += s.Get1mnBlocNumber();
        const auto& leaks = s.GetLeakPerHourArray();
        const auto& rates = s.GetRespRatePerHourArray();
        for (std::size_t h = 0; h < kHourCount; ++h) {
            // Leak is weighted by duration, while the hourly rate is weighted by itself. An hour
            // with rate 0 adds nothing to either rate sum: 0, 10 and 20 give 500 / 30 = 16.7.
            m_LeaksHourPerHour[h] += g * leaks[h];
            m_RateCount[h] += rates[h];
            m_RespRateHourPerHour[h] += static_cast<double>(rates[h]) * rates[h];
        }
        m_Dist.AddSession(g, s.GetRespRatesPercentageArray(), s.GetLeaksPercentageArrayLS(),
                          s.GetLeaksPercentageArrayLMIN(), s.GetBackUpFrequency() / 10.0);
    }
    Finish();
    return 1;
}

int CBilevelAvSession::ProcessAverageSession(const AverageArray& averages) {
    InitMembers();
    if (averages.GetSize() == 0) return 0;
    const CBilevelAvSession& a0 = *averages[0];
    m_totals.BeginRecords(a0.m_totals);
    m_RespRateMin = m_RespRateMax = a0.m_RespRate;
    m_MinLeak = m_MaxLeak = a0.m_Leak;
    m_Dist.StartBackup(a0.m_Dist.backupMin, a0.m_Dist.backupMax);

    for (INT_PTR n = 0; n < averages.GetSize(); ++n) {
        const CBilevelAvSession& a = *averages[n];
        m_totals.TakeRecord(a.m_totals);
        const double g = Days(a.GetGlobalDuration());
        // Goes back to the sessions behind each average instead of using its mean rate, so a
        // period weighs them as one direct averaging would. Those sessions must still exist, since
        // the averages only point to them.
        for (INT_PTR k = 0; k < a.m_totals.sessions.GetSize(); ++k) {
            const CBilevelSession& s = *a.m_totals.sessions[k];
            AddRate(s.GetFrequenceMoyenneSeance(), s.Get1mnBlocNumber());
        }
        m_LeakSum += g * a.m_Leak;
        m_SponSum += g * a.m_PourcentCycleSpon;
        m_RespRateMin = std::min(m_RespRateMin, a.m_RespRateMin);
        m_RespRateMax = std::max(m_RespRateMax, a.m_RespRateMax);
        m_MinLeak = std::min(m_MinLeak, a.m_MinLeak);
        m_MaxLeak = std::max(m_MaxLeak, a.m_MaxLeak);
        m_OneMinuteBlocks += a.m_OneMinuteBlocks;
        // The hourly rates are weighted by the minutes behind them as well: 60 minutes at 10 and
        // 120 at 20 give 54000 / 3000 = 18.
        const double m = a.m_OneMinuteBlocks;
        for (std::size_t h = 0; h < kHourCount; ++h) {
            m_LeaksHourPerHour[h] += g * a.m_LeaksHourPerHour[h];
            m_RateCount[h] += m * a.m_RespRateHourPerHour[h];
            m_RespRateHourPerHour[h] += m * a.m_RespRateHourPerHour[h] * a.m_RespRateHourPerHour[h];
        }
        m_Dist.AddAverage(g, a.m_Dist);
    }
    Finish();
    return 1;
}

int CBilevelAvSession::ProcessAverageSession(const SessionArray& sessions, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    const int result = ProcessAverageSession(
        modkit::InWindow(sessions, from, to, [](const CBilevelSession& s) { return s.GetDateTime(); }));
    // Set after the averaging, which resets the totals. It also happens when no session lies in
    // the window: the result is 0, yet the record carries the window's date and length.
    m_totals.date = from;
    m_totals.maxGlobalDuration = CMyOleDateTimeSpan(to - from);
    return result;
}

int CBilevelAvSession::ProcessAverageSession(const AverageArray& averages, const CMyOleDateTime& from,
                                             const CMyOleDateTime& to) {
    if (from > to) return 0;
    // Unlike the sessions form, this one leaves the date and the longest duration as the averaging
    // set them.
    return ProcessAverageSession(
        modkit::InWindow(averages, from, to, [](const CBilevelAvSession& a) { return a.GetDateTime(); }));
}

// Divides in place, so it may run only once after each reset; a second run would divide the hourly
// means again.
void CBilevelAvSession::Finish() {
    const double total = Days(m_totals.globalDuration);
    // Without any duration every weighted sum is 0 too: the means are 0, never 0 / 0.
    if (total == 0) {
        m_Leak = m_RespRate = m_PourcentCycleSpon = 0;
    } else {
        m_Leak = m_LeakSum / total;
        m_PourcentCycleSpon = m_SponSum / total;
        // The weight can be 0 although the total is not, when the sessions have no minutes or a
        // mean rate of 0.
        m_RespRate = m_RateWeight != 0 ? m_RateSquares / m_RateWeight : 0;
        modkit::NormaliseSums(m_LeaksHourPerHour, total);
        m_Dist.Normalise(total);
    }
    // The hourly rates are weighted by themselves, not by the duration: they are means whatever
    // the durations add up to.
    for (std::size_t h = 0; h < kHourCount; ++h)
        m_RespRateHourPerHour[h] = m_RateCount[h] != 0 ? m_RespRateHourPerHour[h] / m_RateCount[h] : 0;
    m_totals.Finish();
}

int CBilevelAvSession::GetRespRateHourPerHourArray(CArray<double>& out) const {
    return CopyOut(m_RespRateHourPerHour, out);
}

int CBilevelAvSession::GetRespRatesPercentageArray(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_Dist.rates, out);
}

int CBilevelAvSession::GetLeaksPercentageArrayLS(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_Dist.leaksLS, out);
}

int CBilevelAvSession::GetLeaksPercentageArrayLMIN(CArray<double>& out) const {
    return modkit::BilevelDistributions::CopyOut(m_Dist.leaksLMIN, out);
}

int CBilevelAvSession::GetLeaksHourPerHourArray(CArray<double>& out) const {
    return CopyOut(m_LeaksHourPerHour, out);
}

}  // namespace bilevel
