/*
 * Turns the sessions' minute records into the channels of a scrolling graph and sums up the
 * stretch on screen. AddWaveFormChannels sets up the channels; FillWaveFormGraph then appends each
 * session minute by minute, through RecordedMinutes and MinuteValues. ProcessDisplayStatistics
 * reads the visible samples back from the graph into m_Statistics, which BuildFigures prints, so
 * it has to run before the text is built. The channel order is shared by the row table, the minute
 * values and the statistics, and must change in all of them together.
 */
#include "modules/bilevel/analysis/CBilevelWaveFormsReport.h"

#include <algorithm>
#include <vector>

#include "common/base/CDM.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/analysis/DistributionHistogram.h"

namespace bilevel {

using modkit::morvane::WaveFormChannelRow;

namespace {

constexpr UINT kTextBpm = 2665;
constexpr UINT kTextMin = 2512;
constexpr UINT kTextMax = 2513;
constexpr UINT kTextAverage = 2478;

// A signal's value of minute `j` as the device's unsigned word; 0 past the series.
UINT Word(const CBilevelSession& s, CBilevelSession::Signal signal, std::size_t j) {
    // The detour through unsigned short stops sign extension: a stored -1 becomes 65535, not
    // 4294967295.
    const std::vector<short>& series = s.GetSignal(signal);
    return j < series.size() ? static_cast<unsigned short>(series[j]) : 0u;
}

}  // namespace

// The rows stand in the order of the channel indices. The spontaneous-cycle row's importance, 2 or
// 0, is the same pair FillWaveFormGraph sets again when data change.
std::array<WaveFormChannelRow, kWaveChannelCount> WaveFormChannelRows(bool mapleST) {
    return {{
        {0, u"Ramp", CHANNEL_ZONE, RGB(255, 255, 0), 0, u"%d", true, 0, 0, 1, 0, 1, -1},
        {2500, nullptr, CHANNEL_CURVE, RGB(255, 0, 255), 2680, u"%d", true, 0, 155, 25, 0, 0.6, 3},
        {2116, nullptr, CHANNEL_CURVE, RGB(0, 0, 255), kTextBpm, u"%d", true, 0, 32, 2, 0, 1, 6},
        {2653, nullptr, CHANNEL_CURVE, RGB(255, 100, 0), 0, u"%d", true, 0, 105, 25, 0, 1, mapleST ? 2 : 0, u"%"},
        // Named below: two texts joined.
        {0, nullptr, CHANNEL_EVENTS, RGB(0, 0, 255), 0, u"%d", true, 0, 0, 1, 0, 1, 1},
        {2448, nullptr, CHANNEL_CHANGES, RGB(0, 0, 255), 0, u"%d", true, 0, 0, 1, 0, 1, -1},
        {2504, nullptr, CHANNEL_CHANGES, RGB(128, 128, 128), 0, u"%d", true, 0, 0, 1, 0, 1, -1},
    }};
}

void AddWaveFormChannels(CWaveFormGraph& graph, CFont* font, bool mapleST) {
    std::array<WaveFormChannelRow, kWaveChannelCount> rows = WaveFormChannelRows(mapleST);
    // The row holds only a pointer to the name, so this string must stay alive until AddChannels
    // has returned.
    const CString events = LoadText(2036) + u" + " + LoadText(2039);
    rows[kWaveEvents].name = events.GetString();
    modkit::morvane::AddChannels(graph, font, rows);
    // A second reading of the same samples, divided by 60: a leak of 30 shows as 0.50.
    graph.GetChannel(kWaveLeak).SetSecondUnit(LoadText(2501), u"%.02f", 1.0 / 60);
    // Both zones are emptied before their targets are added, so they hold just the channels chosen
    // below.
    graph.ClearPropagationZone(kWaveRamp);
    graph.ClearPropagationZone(kWaveSession);
    // The ramp reaches all channels but zones, which also keeps it from being its own target.
    for (int i = 0; i < graph.GetChannelCount(); ++i)
        if (graph.GetChannel(i).GetType() != CHANNEL_ZONE) graph.AddPropagationZone(kWaveRamp, &graph.GetChannel(i));
    // The session zone covers only leak to events; the ramp and the two change channels stay out.
    for (int i = kWaveLeak; i <= kWaveEvents; ++i) graph.AddPropagationZone(kWaveSession, &graph.GetChannel(i));
}

// The shortest of the minute count and the signals wins: 480 minutes with one signal of 478
// samples give 478, so an incomplete last minute is dropped for all channels.
std::size_t RecordedMinutes(const CBilevelSession& s) {
    std::size_t minutes = s.Get1mnBlocNumber();
    for (std::size_t signal = 0; signal < kSignalCount; ++signal)
        minutes = std::min(minutes, s.GetSignal(static_cast<CBilevelSession::Signal>(signal)).size());
    return minutes;
}

std::array<UINT, kWaveChannelCount> MinuteValues(const CBilevelSession& s, std::size_t j) {
    // One byte packs two four-bit counts: 0x35 holds 5 in the low half and 3 in the high half, so
    // the channel gets 8.
    const UINT events = Word(s, CBilevelSession::SIGNAL_EVENTS, j);
    std::array<UINT, kWaveChannelCount> v{};
    // The ramp flag travels in the top bit of the snore byte; the channel receives 128 or 0, not 1
    // or 0.
    v[kWaveRamp] = Word(s, CBilevelSession::SIGNAL_SNORES, j) & 0x80;
    v[kWaveLeak] = Word(s, CBilevelSession::SIGNAL_LEAK, j);
    v[kWaveRate] = Word(s, CBilevelSession::SIGNAL_RESP_RATE, j);
    // Passed through unchanged, whichever the model; only the channel's importance differs between
    // the two.
    v[kWaveSpontaneous] = Word(s, CBilevelSession::SIGNAL_CYCLE_SPON, j);
    // Both counts in full: kept to four bits again, 8 and 8 would read as none.
    v[kWaveEvents] = (events & 0x0F) + ((events >> 4) & 0x0F);
    v[kWaveSettings] = Word(s, CBilevelSession::SIGNAL_RUNS, j) & 0x80;
    // The same number is repeated for each minute of a session, so the channel's value changes
    // where the next session begins.
    v[kWaveSession] = s.GetNumber();
    return v;
}

// Appends to what the graph already holds and returns the number of minutes added, which the
// caller totals.
int AddSessionBlocks(CWaveFormGraph& graph, const CBilevelSession& s) {
    const std::size_t minutes = RecordedMinutes(s);
    const CMyOleDateTime start = s.GetDateTime();
    CArray<UINT> values;
    values.SetSize(kWaveChannelCount);
    for (std::size_t j = 0; j < minutes; ++j) {
        const std::array<UINT, kWaveChannelCount> v = MinuteValues(s, j);
        for (int c = 0; c < kWaveChannelCount; ++c) values[c] = v[static_cast<std::size_t>(c)];
        // Each minute is stamped at its end: for a session starting at 22:00 the first block is at
        // 22:01 and the ninetieth at 23:30.
        CMyOleDateTime time = start + CMyOleDateTimeSpan(0, 0, static_cast<int>(j) + 1, 0);
        graph.AddBloc(time, values, true);
    }
    return static_cast<int>(minutes);
}

// Works on the part of the requested stretch that exists. With 130 samples, start 100 and count 60
// give minutes 100 to 129; start -5 and count 60 give 0 to 54. If the channels are not made yet,
// or nothing is left, the statistics are computed from an empty list.
modkit::BilevelWaveStatistics DisplayStatistics(const CWaveFormGraph& graph, int start, int count) {
    std::vector<modkit::BilevelWaveMinute> minutes;
    if (graph.GetChannelCount() == kWaveChannelCount && count > 0) {
        const int first = std::max(start, 0);
        const int end = std::min(start + count, graph.GetTotalValueCount());
        // The samples read straight from each channel's array: a year is some 160,000 minutes.
        const auto samples = [&](int channel) -> const UINT* {
            const CArray<UINT>& data = graph.GetChannel(channel).GetData();
            // A channel too short for the whole stretch yields null, so the loop below needs no
            // bounds test of its own.
            return end <= data.GetSize() ? data.GetData() : nullptr;
        };
        const UINT* rates = samples(kWaveRate);
        const UINT* leaks = samples(kWaveLeak);
        const UINT* spontaneous = samples(kWaveSpontaneous);
        const UINT* events = samples(kWaveEvents);
        // All four channels must cover the stretch, as each minute is built from one sample of
        // each.
        if (rates && leaks && spontaneous && events && end > first) {
            minutes.reserve(static_cast<std::size_t>(end - first));
            for (int i = first; i < end; ++i)
                minutes.push_back({.rate = static_cast<unsigned short>(rates[i]),
                                   .leak = static_cast<unsigned short>(leaks[i]),
                                   .spontaneous = static_cast<unsigned short>(spontaneous[i]),
                                   .events = static_cast<unsigned short>(events[i])});
        }
    }
    return modkit::ComputeBilevelWaveStatistics(minutes, modkit::WaveEvents::Every);
}

CBilevelWaveFormsReport::CBilevelWaveFormsReport(CBilevelAnalysis* owner) : WaveFormsReport(owner, kFrameOptions) {
    m_RateHistogram.SetXAxisLimited();
    m_RateHistogram.SetXCaptionUnderAxis();
    m_LeakHistogram.SetXCaptionUnderAxis();
}

CBilevelWaveFormsReport::~CBilevelWaveFormsReport() = default;

// Without data the answer is yes, so channels made before any data arrive give the spontaneous
// cycles their MapleST importance.
bool CBilevelWaveFormsReport::IsMapleST() const {
    CBilevelData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    return !data || data->GetCurrentSettings()->GetDeviceType() == MORVANE_MAPLEST;
}

int CBilevelWaveFormsReport::OnCreate(LPCREATESTRUCT cs) {
    // The base goes first, and its -1 is passed on because that value makes Windows abandon the
    // window.
    if (WaveFormsReport::OnCreate(cs) == -1) return -1;
    if (m_wLanguage == kJapanese) {
        m_Frame.Report().SetGroupProperties(TXT_FONT_NORMAL);
        m_Frame.Report().SetTitleProperties(TXT_FONT_NORMAL);
        m_RateHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
        m_LeakHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
    }
    return 0;
}

void CBilevelWaveFormsReport::AddChannels() {
    AddWaveFormChannels(m_Frame.Graph(), m_Frame.GraphFont(), IsMapleST());
}

void CBilevelWaveFormsReport::FillWaveFormGraph() {
    CWaveFormGraph& graph = m_Frame.Graph();
    // Emptied first, because AddSessionBlocks only appends and a second fill would otherwise
    // double the minutes.
    graph.ClearData();
    // The model may have changed since the channels were made.
    if (graph.GetChannelCount() > kWaveSpontaneous)
        graph.GetChannel(kWaveSpontaneous).SetImportance(IsMapleST() ? 2 : 0);
    int minutes = 0;
    for (const CBilevelSession* s : m_Sessions) minutes += AddSessionBlocks(graph, *s);
    // Takes the total over all sessions: 300 and 180 recorded minutes make 480.
    m_Frame.ShowAllMinutes(minutes);
}

// Has to be repeated whenever the displayed stretch or the samples change, since the figures are
// kept and not recomputed while printing.
void CBilevelWaveFormsReport::ProcessDisplayStatistics() {
    m_Statistics = DisplayStatistics(m_Frame.Graph(), GetDisplayStart(), GetDisplayedCount());
}

// Requires an owner with data, and statistics already computed for the stretch on screen. Groups
// are added in display order, and g always names the group currently being filled.
void CBilevelWaveFormsReport::BuildFigures(modkit::morvane::WaveFormsText& text) {
    const CBILSettings& current = *m_pOwner->GetData()->GetCurrentSettings();
    const modkit::BilevelWaveStatistics& st = m_Statistics;
    const int N = GetDisplayedCount();
    const DeviceType model = current.GetDeviceType();
    const CString bpm = LoadText(kTextBpm);
    const auto rate = [&](double perMinute) { return CString::Formatted(u"%d %s", CDM::Round(perMinute), bpm); };
    const auto whole = [](double value) { return CString::Formatted(u"%d", CDM::Round(value)); };

    // A device type that is neither of the two gets the third text.
    text.DeviceGroup(LoadText(model == MORVANE_MAPLE     ? 2082
                              : model == MORVANE_MAPLEST ? 2089
                                                         : 2070),
                     current.GetSoftVersion(), current.GetPatientReference());
    text.StretchGroup(m_Frame.Graph(), GetDisplayStart(), N);

    // Both histograms in the report font, the share of the minutes on screen per bar.
    modkit::HistogramLook look;
    // One look serves both histograms: the y axis and fonts are set once, while the x axis, first
    // value and bar width are set anew before each.
    look.y = modkit::ShareOfUseAxis();
    look.legendAndTitleFont = true;

    int g = text.Group(2116, true);
    text.Row(g, kTextMin, rate(st.rateMin));
    // Only a rate the device counted above 30 reads as beyond the scale.
    text.Row(g, kTextMax, st.rateMax > 30 ? CString(u">30 ") + bpm : rate(st.rateMax));
    text.Row(g, kTextAverage, rate(st.rateMean));
    look.x = {LoadText(2333), 2, 31, 1, u"%.f"};
    look.first = 2;
    look.binStep = 1;
    modkit::FillDistributionHistogram(text.Report(), m_RateHistogram, g, text.Font(), look, st.rateShares);

    g = text.Group(2646);
    text.EventsHeader(g);
    // The count is set against the number of displayed minutes, not against whole nights.
    text.Row(g, LoadText(2036) + u" + " + LoadText(2039) + u" :",
             modkit::morvane::WaveFormsText::StretchCount(st.events, N));

    g = text.Group(2500, true);
    text.LeakRows(g, st.leakMin, st.leakMax, st.leakMean);
    look.x = {LoadText(2500) + u" (" + LoadText(2680) + u")", 0, 160, 10, u"%.0f"};
    // Start and width still hold the rate's 2 and 1 here; left so, the leak bars would not match
    // their axis of 0 to 160 in tens.
    look.first = 0;
    look.binStep = 10;
    modkit::FillDistributionHistogram(text.Report(), m_LeakHistogram, g, text.Font(), look, st.leakSharesLMin);

    // The spontaneous share is printed for a MapleST alone, although the statistics carry it for
    // either model.
    if (model == MORVANE_MAPLEST) {
        g = text.Group(2634);
        text.Row(g, kTextMin, whole(st.spontaneousMin));
        text.Row(g, kTextMax, whole(st.spontaneousMax));
        text.Row(g, kTextAverage, whole(st.spontaneousMean));
        text.Row(g, CString(), CString());
    }
}

}  // namespace bilevel
