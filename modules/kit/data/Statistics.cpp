/*
 * Computes the figures of averaged sessions and waveform windows: ratios that give 0 rather than
 * divide by zero, histogram bins for rate and leak, and duration-weighted means. The weighted
 * means take two steps: the AddWeighted functions accumulate into sums the caller owns and has set
 * to zero, then the Normalise functions divide them once at the end. The bilevel figures come from
 * a single pass over the minutes that uses the same bin functions. Nothing is kept between calls.
 */
#include "modules/kit/data/Statistics.h"

#include <algorithm>
#include <limits>

#include "common/base/CDM.h"

namespace modkit {

double PerHourOfUse(double count, double usageDays) {
    // 12 events over 0.25 days give 12 / 6 = 2 an hour.
    return usageDays > 0 ? count / (usageDays * 24.0) : 0.0;
}

double Percentage(double part, double whole) {
    return whole != 0 ? part / whole * 100.0 : 0.0;
}

unsigned WholeMean(unsigned total, unsigned count) {
    return count != 0 ? total / count : 0;
}

double PressureForShare(std::span<const double> shares, double percentage, double first, double step) {
    double cumulative = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        cumulative += shares[i];
        // Shares of 20, 30 and 50 with percentage 50, first 4 and step 1 reach 50 at index 1,
        // which gives 5.
        if (cumulative >= percentage) return first + step * static_cast<double>(i);
    }
    return 0.0;
}

double PressureForShare(std::span<const double> shares, double percentage, double first, double step, double highest) {
    const double level = PressureForShare(shares, percentage, first, step);
    return highest > 0 && level > highest ? highest : level;
}

std::size_t RespRateBin(unsigned rate) {
    // Tested before the subtraction, which would wrap for 0 and 1 and send them to the last bin
    // instead of the first.
    if (rate < 2) return 0;
    const std::size_t bin = rate - 2;
    return bin < kRespRateBinCount ? bin : kRespRateBinCount - 1;
}

namespace {
std::size_t TenthsBin(unsigned value) {
    // A remainder of exactly 5 stays down: 25 gives bin 2, 26 gives bin 3.
    return value / 10 + (value % 10 > 5 ? 1 : 0);
}
}  // namespace

std::size_t LeakBinLS(unsigned leak) {
    return TenthsBin(leak);
}

std::size_t LeakBinLMin(unsigned leak) {
    // 0.01 l/s is 0.6 l/min, so a leak of 42 becomes 25.2, rounds to 25 and falls in bin 2.
    return TenthsBin(static_cast<unsigned>(CDM::Round(leak * 0.6)));
}

double BreathWeightedMean(double sumOfSquares, double sum) {
    // Rates of 10 and 20 give 500 / 30 = 16.7 where a plain mean gives 15, because the faster
    // minute holds more breaths.
    return sumOfSquares > 0 && sum > 0 ? sumOfSquares / sum : 0.0;
}

WaveEvents WaveEventsOf(int actionTypeVisuRampe) {
    return actionTypeVisuRampe == 1   ? WaveEvents::Every
           : actionTypeVisuRampe == 0 ? WaveEvents::OutsideRamp
                                      : WaveEvents::None;
}

BilevelWaveStatistics ComputeBilevelWaveStatistics(std::span<const BilevelWaveMinute> minutes, WaveEvents events) {
    BilevelWaveStatistics st;
    // Leaves before the divisions by the number of minutes, and before the kNone starting values
    // could be returned as minima.
    if (minutes.empty()) return st;
    // The extremes are the minutes' own: a start at 2.55 l/s would show as the lowest leak of
    // minutes that all leak more.
    constexpr double kNone = std::numeric_limits<double>::max();
    double rateMin = kNone, leakMin = kNone, volumeMin = kNone, spontaneousMin = kNone;
    double rateMax = 0, leakMax = 0, volumeMax = 0, spontaneousMax = 0;
    double rateSum = 0, rateSquares = 0, leakSum = 0, volumeSum = 0, spontaneousSum = 0;
    std::array<double, kRespRateBinCount> rateCounts{};
    for (const BilevelWaveMinute& m : minutes) {
        const std::size_t bin = RespRateBin(m.rate);
        rateCounts[bin] += 1;
        st.volumePerRate[bin] += m.volume;
        const std::size_t ls = LeakBinLS(m.leak), lmin = LeakBinLMin(m.leak);
        // A leak of 266 falls in bin 27 of the l/s scale and is left out of both, although its 160
        // l/min would still fit bin 16 of the other. The test also keeps both indices inside their
        // arrays.
        if (ls < kWaveLeakBinCountLS && lmin < kWaveLeakBinCountLMin) {
            st.leakSharesLS[ls] += 1;
            st.leakSharesLMin[lmin] += 1;
        }
        rateMin = std::min<double>(rateMin, m.rate);
        rateMax = std::max<double>(rateMax, m.rate);
        leakMin = std::min<double>(leakMin, m.leak);
        leakMax = std::max<double>(leakMax, m.leak);
        volumeMin = std::min<double>(volumeMin, m.volume);
        volumeMax = std::max<double>(volumeMax, m.volume);
        spontaneousMin = std::min<double>(spontaneousMin, m.spontaneous);
        spontaneousMax = std::max<double>(spontaneousMax, m.spontaneous);
        rateSum += m.rate;
        // The cast comes before the product, so the square is not computed in unsigned arithmetic,
        // where it could wrap.
        rateSquares += static_cast<double>(m.rate) * m.rate;
        leakSum += m.leak;
        volumeSum += m.volume;
        spontaneousSum += m.spontaneous;
        if (events == WaveEvents::Every || (events == WaveEvents::OutsideRamp && !(m.ramp & 0x80)))
            st.events += m.events;
    }
    const double n = static_cast<double>(minutes.size());
    for (std::size_t b = 0; b < rateCounts.size(); ++b) {
        // Until here volumePerRate holds sums. A bin without minutes keeps its 0 instead of
        // becoming 0 / 0.
        if (rateCounts[b] > 0) st.volumePerRate[b] /= rateCounts[b];
        st.rateShares[b] = rateCounts[b] * 100 / n;
    }
    // Divided by all the minutes, those left out above included, so the leak shares add up to less
    // than 100 when a leak lay beyond the scales.
    for (double& share : st.leakSharesLS) share = share * 100 / n;
    for (double& share : st.leakSharesLMin) share = share * 100 / n;
    st.rateMin = rateMin;
    st.rateMax = rateMax;
    st.rateMean = BreathWeightedMean(rateSquares, rateSum);
    st.leakMin = leakMin;
    st.leakMax = leakMax;
    st.leakMean = leakSum / n;
    st.volumeMin = volumeMin;
    st.volumeMax = volumeMax;
    st.volumeMean = volumeSum / n;
    st.spontaneousMin = spontaneousMin;
    st.spontaneousMax = spontaneousMax;
    st.spontaneousMean = spontaneousSum / n;
    return st;
}

namespace {

// Cuts the window down to the session, turns its edges into indices of `rates`, one per minute
// from the start, and averages what lies between. The template serves both element types of the
// public overloads.
template <class T>
double WindowRespRateOf(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double sessionMean,
                        std::span<const T> rates, const CMyOleDateTime& from, const CMyOleDateTime& to) {
    const CMyOleDateTime end = start + duration;
    if (from <= start && to >= end) return sessionMean;
    const CMyOleDateTime lower = from > start ? from : start;
    const CMyOleDateTime upper = to < end ? to : end;
    const double first = CMyOleDateTimeSpan(lower - start).GetTotalMinutes();
    const double count = CMyOleDateTimeSpan(upper - lower).GetTotalMinutes();
    // A window that misses the session leaves `upper` at or before `lower`, and one that starts
    // after the last recorded minute has nothing to read. Both must leave before the conversions
    // to an unsigned index.
    if (count <= 0 || first < 0 || first >= static_cast<double>(rates.size())) return 0;
    const std::size_t begin = static_cast<std::size_t>(first);
    // Fractions of a minute are cut from both values: a first of 10.6 and a count of 5.9 read
    // indices 10 to 14.
    const std::size_t stop = std::min(rates.size(), begin + static_cast<std::size_t>(count));
    double sum = 0;
    double squares = 0;
    for (std::size_t i = begin; i < stop; ++i) {
        sum += rates[i];
        squares += static_cast<double>(rates[i]) * rates[i];
    }
    return BreathWeightedMean(squares, sum);
}

}  // namespace

double WindowRespRate(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double sessionMean,
                      std::span<const unsigned short> rates, const CMyOleDateTime& from, const CMyOleDateTime& to) {
    return WindowRespRateOf(start, duration, sessionMean, rates, from, to);
}

double WindowRespRate(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double sessionMean,
                      std::span<const short> rates, const CMyOleDateTime& from, const CMyOleDateTime& to) {
    return WindowRespRateOf(start, duration, sessionMean, rates, from, to);
}

unsigned short TakeSurplus(unsigned short firstMinute, unsigned shift, unsigned mask, long long minuteTotal,
                           long long headerTotal) {
    if (minuteTotal <= headerTotal) return firstMinute;
    const auto surplus = static_cast<unsigned>(minuteTotal - headerTotal) & mask;
    const unsigned field = (firstMinute >> shift) & mask;
    // Without this test field - surplus would wrap and set bits outside the field. With shift 4,
    // mask 0x0F and a surplus of 2, 0x53 holds 5 in the field and becomes 0x33.
    if (field < surplus) return firstMinute;
    return static_cast<unsigned short>((firstMinute & ~(mask << shift)) | ((field - surplus) << shift));
}

namespace {

template <class T>
void AddWeightedOf(std::span<double> sums, std::span<const T> values, double days) {
    // The spans may differ in length; sums past the shorter one stay as they were.
    const std::size_t n = std::min(sums.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) sums[i] += days * values[i];
}

template <class T>
void AddWeightedLevelLeaksOf(std::span<double> leaks, std::span<const double> shares, std::span<const T> levelLeaks,
                             double days) {
    const std::size_t n = std::min({leaks.size(), shares.size(), levelLeaks.size()});
    // Two days with a share of 25 % and a leak of 40 add 2 × 25 / 100 × 40 = 20.
    for (std::size_t i = 0; i < n; ++i) leaks[i] += days * shares[i] / 100.0 * levelLeaks[i];
}

}  // namespace

void AddWeighted(std::span<double> sums, std::span<const double> values, double days) {
    AddWeightedOf(sums, values, days);
}

void AddWeighted(std::span<double> sums, std::span<const int> values, double days) {
    AddWeightedOf(sums, values, days);
}

void AddWeightedLevelLeaks(std::span<double> leaks, std::span<const double> shares, std::span<const double> levelLeaks,
                           double days) {
    AddWeightedLevelLeaksOf(leaks, shares, levelLeaks, days);
}

void AddWeightedLevelLeaks(std::span<double> leaks, std::span<const double> shares, std::span<const int> levelLeaks,
                           double days) {
    AddWeightedLevelLeaksOf(leaks, shares, levelLeaks, days);
}

void NormaliseLevels(std::span<double> shares, std::span<double> leaks, double totalDays) {
    if (totalDays == 0) return;
    const std::size_t n = std::min(shares.size(), leaks.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The share is still the sum of days × percent here, so this undoes the weighting of
        // AddWeightedLevelLeaks: 20 / (50 / 100) = 40. It must come before the next line, which
        // turns that 50 into 25 over two days. A level without time is skipped to avoid dividing
        // by 0.
        if (shares[i] != 0) leaks[i] = leaks[i] / (shares[i] / 100.0);
        shares[i] /= totalDays;
    }
}

void NormaliseSums(std::span<double> sums, double totalDays) {
    if (totalDays == 0) return;
    // A value of 10 over 1 day and 20 over 3 days sum to 70, and 70 / 4 gives 17.5.
    for (double& s : sums) s /= totalDays;
}

double MeanDays(double days, unsigned count) {
    return count == 0 ? 0.0 : days / count;
}

}  // namespace modkit
