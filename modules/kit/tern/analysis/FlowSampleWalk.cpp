/*
 * Picks the flow sessions inside a date window, finds the nights they cover and lays their samples
 * out as parallel arrays, one row per sample. Reserve makes room, Append adds a session behind the
 * rows already stored, and Trim cuts the spare room before the arrays are used. m_stored is the
 * number of valid rows; the array sizes may be larger until Trim has run. Flow bytes come from the
 * session itself, minute values from a reader the caller supplies.
 */
#include "modules/kit/tern/analysis/FlowSampleWalk.h"

#include <algorithm>

#include "common/base/CMyOleDateTimeSpan.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "plover/flow/CTernFlowHRInterpreter.h"
#include "plover/flow/CTernFlowSessionInterpreter.h"

namespace modkit::tern {

namespace {

constexpr long long kSamplesPerMinute = CTernFlowSessionInterpreter::kSamplesPerMinute;

// A time before noon belongs to the night of the day before.
CMyOleDateTime NightOf(CMyOleDateTime time) {
    // Only the date moves back, the time of day stays: 02:00 becomes 02:00 of the day before,
    // while 12:00 exactly is left alone.
    if (time.GetHour() < 12) time -= CMyOleDateTimeSpan(1, 0, 0, 0);
    return time;
}

}  // namespace

FlowShownRange ShownFlowSessions(const CTernFlowHRInterpreter& flow, bool filtered, const CMyOleDateTime& from,
                                 const CMyOleDateTime& to) {
    // Without sessions last is -1, which Empty() reports as no range.
    FlowShownRange range{0, flow.GetSessionCount() - 1};
    if (!filtered) return range;
    // Sessions outside the window are only counted, not located, so the result holds when they are
    // in date order. Of five sessions, one too early and two too late give 1 to 2. Five too early
    // give first 5 and last 4, which is empty. Nights equal to a bound stay in.
    for (int j = 0; j < flow.GetSessionCount(); ++j) {
        const CMyOleDateTime night = flow.GetSessionAt(j)->GetDateTime().GetNCDate();
        if (night < from)
            ++range.first;
        else if (night > to)
            --range.last;
    }
    return range;
}

bool FlowNightSpan(const CTernFlowHRInterpreter& flow, const FlowShownRange& range, CMyOleDateTime& start,
                   CMyOleDateTime& end) {
    if (range.Empty()) return false;
    const CTernFlowSessionInterpreter* first = flow.GetSessionAt(range.first);
    const CTernFlowSessionInterpreter* last = flow.GetSessionAt(range.last);
    if (!first || !last) return false;
    start = NightOf(first->GetDateTime());
    end = NightOf(last->GetDateTime() + last->GetGlobalDuration());
    return true;
}

// The clamp reads m_roles, not the moved-from parameter, so m_roles must stay declared before
// m_overviewChannels.
FlowSampleTable::FlowSampleTable(std::vector<FlowRole> roles, int overviewChannels)
    : m_roles(std::move(roles)),
      m_overviewChannels(std::clamp(overviewChannels, 0, static_cast<int>(m_roles.size()))),
      m_channels(m_roles.size()) {}

void FlowSampleTable::Reserve(INT_PTR samples) {
    // Never goes below the rows already stored, so a small request cannot cut samples off.
    samples = std::max<INT_PTR>(samples, m_stored);
    m_times.SetSize(samples);
    m_enabled.SetSize(samples);
    for (CArray<UINT>& channel : m_channels) channel.SetSize(samples);
}

void FlowSampleTable::Append(const CTernFlowSessionInterpreter& session, UINT mark, const MinuteReader& readMinute) {
    const unsigned int count = session.GetValueCount();
    if (count == 0) return;
    if (m_stored + static_cast<INT_PTR>(count) > m_times.GetSize()) Reserve(m_stored + static_cast<INT_PTR>(count));

    const std::size_t channels = m_roles.size();
    std::vector<UINT> minute(channels, 0);
    // What the held channels show until the session's first minute is complete.
    std::vector<UINT> held(channels, 0);
    // Raw pointers to the first free row, taken after the Reserve above because resizing may move
    // the arrays.
    std::vector<UINT*> out(channels);
    for (std::size_t c = 0; c < channels; ++c) out[c] = m_channels[c].GetData() + m_stored;
    CMilliSecDateTime* times = m_times.GetData() + m_stored;
    bool* enabled = m_enabled.GetData() + m_stored;

    const long long p = session.GetPosOfFirstPoint();
    CMilliSecDateTime time = session.GetTimeStampOfPoint(0);
    for (unsigned int i = 0; i < count; ++i) {
        // k counts from the session's start, not from its first stored sample, so minutes match
        // the reader's numbering. At 600 samples a minute, k = 1799 closes minute 2.
        const long long k = p + i;
        time.IncMilliSeconds(100);
        const bool minuteEnd = k >= 0 && (k + 1) % kSamplesPerMinute == 0;
        if (minuteEnd) {
            // Zeroed so that a value the reader leaves out, or a missing reader, gives 0 and not
            // the previous minute's value.
            std::fill(minute.begin(), minute.end(), 0);
            if (readMinute) readMinute(static_cast<int>(k / kSamplesPerMinute), minute);
        }
        for (std::size_t c = 0; c < channels; ++c) {
            UINT value = 0;
            switch (m_roles[c]) {
                case FlowRole::Sample: {
                    // A sample the device did not record is no flow at all: the curve stops there
                    // rather than showing the previous value or -180 l/min.
                    const BYTE b = session.GetValueAt(i);
                    value = b == kNoSample ? CWaveFormChannel::kMissingSample : b;
                    break;
                }
                case FlowRole::AtMinute:
                    value = minuteEnd ? minute[c] : 0;
                    break;
                case FlowRole::Held:
                    // The new value already shows at the minute's last sample. Since `held` starts
                    // at 0 in each Append, nothing carries over from the session before.
                    if (minuteEnd) held[c] = minute[c];
                    value = held[c];
                    break;
                case FlowRole::Mark:
                    value = mark;
                    break;
            }
            out[c][i] = value;
        }
        times[i] = time;
        enabled[i] = true;
    }
    // Moved on only after all rows are written, as the write positions above are based on it.
    m_stored += static_cast<INT_PTR>(count);
}

void FlowSampleTable::Trim() {
    m_times.SetSize(m_stored);
    m_enabled.SetSize(m_stored);
    for (CArray<UINT>& channel : m_channels) channel.SetSize(m_stored);
}

// The pointers lead into this table, so it must outlive their use. With five channels, two of them
// the overview's, this gives 0 to 2 and OverviewArrays 3 and 4.
CArray<CArray<UINT>*> FlowSampleTable::FlowArrays() {
    CArray<CArray<UINT>*> arrays;
    for (int c = 0; c < GetFlowChannelCount(); ++c) arrays.Add(&Channel(c));
    return arrays;
}

CArray<CArray<UINT>*> FlowSampleTable::OverviewArrays() {
    CArray<CArray<UINT>*> arrays;
    for (int c = GetFlowChannelCount(); c < GetChannelCount(); ++c) arrays.Add(&Channel(c));
    return arrays;
}

}  // namespace modkit::tern
