/*
 * Turns sessions into blocks of a waveform graph and computes figures from the blocks on display.
 * AddWaveFormChannels must set up the channels first, since the later steps address them by index.
 * AddSessionBlocks then unpacks each minute through MinuteBlockOf, which also compares the leak
 * with the limit LeakLimit derives from the pressure. ProcessDisplayStatistics reads the stored
 * samples back, skips disabled minutes while the graph's mask is on, and turns its sums into means
 * and shares at the end.
 */
#include "modules/osprey/analysis/COspreyWaveFormStatistics.h"

#include <algorithm>

#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

using modkit::morvane::WaveFormChannelRow;

// The rows must stay in the order of the WaveFormChannel enumerators, because the graph's channels
// and MinuteBlock's values are both indexed by them.
const std::array<WaveFormChannelRow, kWaveFormChannelCount> kWaveFormChannels = {{
    {0, u"Ramp", CHANNEL_ZONE, RGB(255, 255, 0), 0, u"%d", true, 0, 0, 1, 0, 1, -1},
    {2500, nullptr, CHANNEL_CURVE, RGB(255, 0, 255), 2680, u"%d", true, 0, 155, 25, 0, 0.6, 1},
    {2502, nullptr, CHANNEL_OVERLAY, RGB(255, 0, 0), 2680, u"%d", true, 0, 155, 25, 0, 0.6, -1},
    {2424, nullptr, CHANNEL_CURVE, RGB(0, 0, 255), 2477, u"%.01f", false, 0, 21, 2, 0, 0.1, 2},
    {2042, nullptr, CHANNEL_EVENTS, RGB(0, 0, 255), 0, u"%d", true, 0, 0, 1, 0, 1, 1},
    {2043, nullptr, CHANNEL_EVENTS, RGB(0, 0, 255), 0, u"%d", true, 0, 0, 1, 0, 1, 1},
    {2509, nullptr, CHANNEL_EVENTS, RGB(0, 0, 255), 0, u"%d", true, 0, 0, 1, 0, 1, 1},
    {2499, nullptr, CHANNEL_EVENTS, RGB(0, 0, 255), 0, u"%d", true, 0, 0, 1, 0, 1, 1},
    {2745, nullptr, CHANNEL_EVENTS, RGB(0, 0, 255), 0, u"%d", true, 0, 255, 1, 0, 1, 2},
    {2448, nullptr, CHANNEL_CHANGES, RGB(0, 0, 0), 0, u"%d", true, 0, 0, 1, 0, 1, -1},
    {2504, nullptr, CHANNEL_CHANGES, RGB(128, 128, 128), 0, u"%d", true, 0, 0, 1, 0, 1, -1},
}};

void AddWaveFormChannels(CWaveFormGraph& graph, CFont* font) {
    modkit::morvane::AddChannels(graph, font, kWaveFormChannels);
    graph.GetChannel(kChannelLeak).SetSecondUnit(LoadText(2501), u"%.02f", 1.0 / 60);
    graph.ClearPropagationZone(kChannelSession);
    graph.ClearPropagationZone(kChannelRamp);
    // The ramp zone spreads to nine channels: all but the ramp itself and the leak limit overlay.
    // The session zone spreads to seven, as the settings and session channels are left out too.
    for (int i = 0; i < graph.GetChannelCount(); ++i) {
        const CHANNEL_TYPE type = graph.GetChannel(i).GetType();
        if (type == CHANNEL_OVERLAY) continue;
        if (type != CHANNEL_ZONE) graph.AddPropagationZone(kChannelRamp, &graph.GetChannel(i));
        if (type != CHANNEL_ZONE && i != kChannelSettings && i != kChannelSession)
            graph.AddPropagationZone(kChannelSession, &graph.GetChannel(i));
    }
    graph.SetTwin(kChannelLeakLimit, &graph.GetChannel(kChannelLeak));
}

LeakCoefficients LeakCoefficientsOf(const COspreySettings* settings) {
    // Starts from the defaults and replaces each coefficient separately: A of 0 with B of 40 gives
    // 25 and 40.
    LeakCoefficients c;
    if (!settings) return c;
    if (settings->GetCoefficient_A_fuite() != 0) c.a = settings->GetCoefficient_A_fuite();
    if (settings->GetCoefficient_B_fuite() != 0) c.b = settings->GetCoefficient_B_fuite();
    return c;
}

short LeakLimit(int pressure, const LeakCoefficients& coefficients) {
    // At 10 cmH2O the pressure is 100, so the defaults give (100 × 25 + 50 × 100) / 60 = 125, that
    // is 1.25 l/s. The arithmetic is done in 64 bits before the result is narrowed.
    const long long limit = (static_cast<long long>(pressure) * coefficients.a + coefficients.b * 100LL) / 60;
    return static_cast<short>(limit);
}

namespace {

short At(const COspreySession::Channel& channel, std::size_t j) {
    return j < channel.size() ? channel[j] : short{0};
}

// A 16-bit value as the graph's 32 bits, its sign carried.
UINT Widened(short value) {
    // A value of -1 becomes 0xFFFFFFFF; the statistics cast samples back to 16 bits before using
    // them.
    return static_cast<UINT>(static_cast<int>(value));
}

}  // namespace

MinuteBlock MinuteBlockOf(const COspreySession& s, std::size_t j, const LeakCoefficients& coefficients) {
    const UINT snoring = Widened(At(s.GetSnoringChannel(), j));
    const UINT events = Widened(At(s.GetEventChannel(), j));
    const UINT flow = Widened(At(s.GetFlowLimitationChannel(), j));
    const short pressure = At(s.GetPressureChannel(), j);
    MinuteBlock b;
    // The snoring byte carries two channels: 0x85 gives a ramp value of 128 and a snoring count of
    // 5. The flow limitation byte is split the same way into the settings mark and its count.
    b.values[kChannelRamp] = snoring & 0x80;
    b.values[kChannelLeak] = Widened(At(s.GetLeakChannel(), j));
    b.values[kChannelLeakLimit] = Widened(LeakLimit(pressure, coefficients));
    b.values[kChannelPressure] = Widened(pressure);
    // One byte holds two counts, the low half obstructive and the high half central: 0x32 gives 2
    // and 3.
    b.values[kChannelObstructive] = events & 0x0F;
    b.values[kChannelCentral] = (events & 0xF0) >> 4;
    b.values[kChannelSnoring] = snoring & 0x7F;
    b.values[kChannelFlowLimitation] = flow & 0x7F;
    b.values[kChannelUAStatus] = Widened(At(s.GetUAStatusChannel(), j));
    b.values[kChannelSettings] = flow & 0x80;
    b.values[kChannelSession] = s.GetNumber();
    // The comparison is strict, so with a limit of 125 a leak of 124 leaves the minute enabled and
    // 125 disables it.
    b.enabled = b.values[kChannelLeak] < b.values[kChannelLeakLimit];
    return b;
}

int AddSessionBlocks(CWaveFormGraph& graph, const COspreySession& s, const LeakCoefficients& coefficients) {
    const std::size_t minutes = s.GetPressureChannel().size();
    const CMyOleDateTime start = s.GetDateTime();
    CArray<UINT> values;
    values.SetSize(kWaveFormChannelCount);
    for (std::size_t j = 0; j < minutes; ++j) {
        const MinuteBlock b = MinuteBlockOf(s, j, coefficients);
        for (int c = 0; c < kWaveFormChannelCount; ++c) values[c] = b.values[static_cast<std::size_t>(c)];
        // The whole offset goes into the span's minutes argument, so j = 90 passes 91 minutes
        // rather than an hour and a remainder.
        CMyOleDateTime time = start + CMyOleDateTimeSpan(0, 0, static_cast<int>(j) + 1, 0);
        graph.AddBloc(time, values, b.enabled);
    }
    return static_cast<int>(minutes);
}

WaveFormStatistics ProcessDisplayStatistics(const CWaveFormGraph& graph, int start, int count, int timePercent) {
    WaveFormStatistics st;
    if (count <= 0) return st;
    // The stretch is cut to the blocks that exist: a start of -5 with a count of 10 covers blocks
    // 0 to 4.
    const int first = std::max(start, 0);
    const int end = std::min(start + count, graph.GetTotalValueCount());
    if (graph.GetChannelCount() <= kChannelFlowLimitation) return st;
    // The samples read straight from each channel's array: a year is some 160,000 minutes.
    const auto samples = [&](int channel, int i) {
        const CArray<UINT>& data = graph.GetChannel(channel).GetData();
        return i < data.GetSize() ? data.GetData() : nullptr;
    };
    // Testing the last index is enough for the loop, which reads nothing beyond end - 1; a channel
    // with too few samples ends the calculation with zero figures.
    const UINT* pressures = samples(kChannelPressure, end - 1);
    const UINT* leaks = samples(kChannelLeak, end - 1);
    const UINT* counts[4] = {samples(kChannelObstructive, end - 1), samples(kChannelCentral, end - 1),
                             samples(kChannelSnoring, end - 1), samples(kChannelFlowLimitation, end - 1)};
    if (!pressures || !leaks || !counts[0] || !counts[1] || !counts[2] || !counts[3]) return st;
    // The kit's bins of every pressure the levels tell apart; all above the highest share the last.
    std::array<int, kWaveFormBins.highest + 2> binOf{};
    for (int p = 0; p < static_cast<int>(binOf.size()); ++p)
        binOf[static_cast<std::size_t>(p)] = modkit::PressureLevel(kWaveFormBins, p);
    const bool masked = graph.IsDisableMaskON();
    std::array<int, kWaveFormBinCount> binCount{};
    long long eventSums[4] = {0, 0, 0, 0};
    double pressureSum = 0, leakSum = 0;
    unsigned lowP = 0, highP = 0, lowL = 0, highL = 0;
    int k = 0;
    for (int i = first; i < end; ++i) {
        if (masked && !graph.IsDateEnabled(i)) continue;
        const unsigned p = static_cast<unsigned short>(pressures[i]);
        const unsigned l = static_cast<unsigned short>(leaks[i]);
        const int bin = binOf[std::min<std::size_t>(p, binOf.size() - 1)];
        ++binCount[static_cast<std::size_t>(bin)];
        // Holds the sum of the leaks for now; the closing loop divides it into a mean.
        st.binLeak[static_cast<std::size_t>(bin)] += l;
        // The first valid minute sets the extremes, whatever its values.
        if (k == 0) {
            lowP = highP = p;
            lowL = highL = l;
        } else {
            lowP = std::min(lowP, p);
            highP = std::max(highP, p);
            lowL = std::min(lowL, l);
            highL = std::max(highL, l);
        }
        pressureSum += p;
        leakSum += l;
        for (int e = 0; e < 4; ++e) eventSums[e] += static_cast<short>(counts[e][i]);
        ++k;
    }
    if (k == 0) return st;
    st.lowestPressure = lowP;
    st.highestPressure = highP;
    st.lowestLeak = lowL;
    st.highestLeak = highL;
    st.obsAH = static_cast<int>(eventSums[0]);
    st.cntAH = static_cast<int>(eventSums[1]);
    st.sng = static_cast<int>(eventSums[2]);
    st.flRuns = static_cast<int>(eventSums[3]);
    long long running = 0;
    for (int b = 0; b < kWaveFormBinCount; ++b) {
        const auto bi = static_cast<std::size_t>(b);
        // Leaks of 40, 50 and 60 in one bin become 150 / 3 / 100 = 0.5 l/s. An empty bin stays at
        // 0, which avoids a division by zero.
        st.binLeak[bi] = binCount[bi] > 0 ? st.binLeak[bi] / binCount[bi] / 100 : 0;
        st.binMinutes[bi] = binCount[bi] * 100.0 / k;
        // Counted in whole minutes, so that shares such as thirds still reach 100 %.
        running += binCount[bi];
        // Takes the first bin that reaches the share; 0 can mark "not found yet" because the
        // lowest result is 20. With 10 minutes, a threshold of 90, 5 minutes in bin 0 and 4 in bin
        // 1, the running count 9 gives 900 >= 900 at bin 1, hence 30 tenths.
        if (st.effectivePressure == 0 && running * 100 >= static_cast<long long>(timePercent) * k)
            st.effectivePressure = b * 10 + 20;
    }
    st.meanPressure = pressureSum / k;
    st.meanLeak = leakSum / k;
    st.validMinutes = k;
    return st;
}

}  // namespace osprey
