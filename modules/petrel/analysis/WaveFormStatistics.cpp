/*
 * Reduces a run of waveform minutes to extremes, means, event totals and distributions in a single
 * pass. The loop gathers sums and per-bin counts, partly in the result itself, and the code after
 * it turns them into means and percentages. The result's arrays therefore hold meaningful figures
 * only once both stages have run.
 */
#include "modules/petrel/analysis/WaveFormStatistics.h"

#include <algorithm>

#include "modules/kit/data/Statistics.h"

namespace petrel {

WaveFormStatistics ComputeWaveFormStatistics(std::span<const WaveMinute> minutes, int actionTypeVisuRampe) {
    WaveFormStatistics st;
    const std::size_t D = minutes.size();
    if (D == 0) return st;
    double rateMin = 255, leakMin = 255, volumeMin = 255, spontaneousMin = 100;
    double rateMax = 0, leakMax = 0, volumeMax = 0, spontaneousMax = 0;
    double rateSum = 0, rateSquares = 0, leakSum = 0, volumeSum = 0, spontaneousSum = 0;
    std::array<double, 30> rateCounts{};
    for (const WaveMinute& m : minutes) {
        // The bin indexes arrays of 30 without a check here, so RespRateBin must stay below 30 for
        // every rate.
        const std::size_t bin = modkit::RespRateBin(m.rate);
        rateCounts[bin] += 1;
        // Only a sum at this point; it becomes a mean once the bin's count is final.
        st.volumePerRate[bin] += m.volume;
        // A leak beyond either scale counts in neither, so that both add up to the same minutes.
        const std::size_t ls = modkit::LeakBinLS(m.leak), lmin = modkit::LeakBinLMin(m.leak);
        if (ls < kWaveLeakBinsLS && lmin < kWaveLeakBinsLMin) {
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
        // Widened to double before multiplying, so the square can't wrap in UINT arithmetic.
        rateSquares += static_cast<double>(m.rate) * m.rate;
        leakSum += m.leak;
        volumeSum += m.volume;
        spontaneousSum += m.spontaneous;
        if (actionTypeVisuRampe == 1)
            st.eventsWithRamp += m.events;
        else if (actionTypeVisuRampe == 0 && !(m.ramp & 0x80))
            st.eventsOutsideRamp += m.events;
    }
    const double n = static_cast<double>(D);
    for (std::size_t b = 0; b < rateCounts.size(); ++b) {
        // A bin without minutes is skipped to avoid 0 / 0 and keeps a volume of 0.
        if (rateCounts[b] > 0) st.volumePerRate[b] /= rateCounts[b];
        st.rateShares[b] = rateCounts[b] * 100 / n;
    }
    // Divided by all minutes, including those left out of the bins: with one of four beyond the
    // scale, the shares add up to 75, not 100.
    for (double& share : st.leakSharesLS) share = share * 100 / n;
    for (double& share : st.leakSharesLMin) share = share * 100 / n;
    st.rateMin = rateMin;
    st.rateMax = rateMax;
    // Each minute weighs by its breaths: rates of 10 and 20 give 500 / 30, about 16.7, rather than
    // 15.
    st.rateMean = modkit::BreathWeightedMean(rateSquares, rateSum);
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

}  // namespace petrel
