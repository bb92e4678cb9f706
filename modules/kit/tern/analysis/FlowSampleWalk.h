#pragma once
// The flow report's samples, worked out without windows: which flow sessions of the flow buffer
// lie inside the data's date window, which nights they cover, and the table of per-sample values
// that the flow pane and its overview show: the flow itself at ten samples a second, dated from
// the session's first stored sample, and beside it the values of the matching therapy session's
// minutes, given at each minute's last sample or held until the next one.

#include <functional>
#include <vector>

#include "common/base/CMilliSecDateTime.h"
#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

class CTernFlowHRInterpreter;
class CTernFlowSessionInterpreter;

namespace modkit::tern {

// The shown flow sessions, by index into the interpreter's sessions.
struct FlowShownRange {
    int first = -1;
    int last = -1;
    bool Empty() const { return last < 0 || first > last; }
};

// Every session, or without the sessions whose night date (start less 12 hours) lies before
// `from` or after `to` when the data are filtered.
FlowShownRange ShownFlowSessions(const CTernFlowHRInterpreter& flow, bool filtered, const CMyOleDateTime& from,
                                 const CMyOleDateTime& to);

// The nights the shown sessions cover: from the night of the first one's start to the night of
// the last one's end (a time before noon belongs to the day before). False for no shown session.
bool FlowNightSpan(const CTernFlowHRInterpreter& flow, const FlowShownRange& range, CMyOleDateTime& start,
                   CMyOleDateTime& end);

// What a channel of the table holds at a sample.
enum class FlowRole {
    Sample,    // the flow byte; a missing sample breaks the curve
    AtMinute,  // the minute's value at its last sample, 0 elsewhere
    Held,      // the value of the last completed minute (0 before the first)
    Mark,      // the session mark, at every sample
};

class FlowSampleTable {
public:
    // The flow byte of a sample the device did not record.
    static constexpr BYTE kNoSample = 255;

    // One role per channel, the flow pane's channels first, then `overviewChannels` of the
    // overview's.
    FlowSampleTable(std::vector<FlowRole> roles, int overviewChannels);

    // Room for `samples` samples in every array.
    void Reserve(INT_PTR samples);
    // Reads the values of minute `minute` of the matching session into `values`, one per
    // channel (only the AtMinute and Held ones are read back). A minute the session does not
    // hold is the reader's to answer: it must not read past its series.
    using MinuteReader = std::function<void(int minute, std::vector<UINT>& values)>;
    // Appends the samples of one flow session.
    void Append(const CTernFlowSessionInterpreter& session, UINT mark, const MinuteReader& readMinute);
    // Cuts every array to the samples stored.
    void Trim();

    INT_PTR GetCount() const { return m_times.GetSize(); }
    CArray<CMilliSecDateTime>& Times() { return m_times; }
    CArray<bool>& Enabled() { return m_enabled; }
    CArray<UINT>& Channel(int index) { return m_channels[static_cast<std::size_t>(index)]; }
    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }
    int GetFlowChannelCount() const { return GetChannelCount() - m_overviewChannels; }
    // The arrays FillData takes, in channel order.
    CArray<CArray<UINT>*> FlowArrays();
    CArray<CArray<UINT>*> OverviewArrays();

private:
    std::vector<FlowRole> m_roles;
    int m_overviewChannels;
    CArray<CMilliSecDateTime> m_times;
    CArray<bool> m_enabled;
    std::vector<CArray<UINT>> m_channels;
    INT_PTR m_stored = 0;
};

}  // namespace modkit::tern
