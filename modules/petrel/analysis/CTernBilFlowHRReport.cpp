/*
 * Supplies the bilevel part of the shared flow report: which channels the two panes have, how the
 * sample table treats each column, and the therapy session's values for a given minute.
 * TableColumn ties these together: the roles in MakeTable, the indexes written by ReadMinute and
 * the order of the AddChannel calls must stay in step. A change to one needs the same change in
 * the others.
 */
#include "modules/petrel/analysis/CTernBilFlowHRReport.h"

#include <vector>

#include "common/base/CColor.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "modules/kit/tern/analysis/FlowSampleWalk.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/data/CTernBilData.h"

namespace petrel {

namespace {

constexpr UINT kCmdShowWaveForms = 964;

constexpr UINT kTextFlow = 2503;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextLitresPerSecond = 2501;
constexpr UINT kTextApneasHypopneas = 2044;
constexpr UINT kTextSession = 2504;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextRespiratoryRate = 2116;
constexpr UINT kTextBpm = 2665;

CColor Rgb(BYTE red, BYTE green, BYTE blue) {
    CColor colour;
    colour.LoadColor(red, green, blue);
    return colour;
}

// Where each value goes in the table: the flow pane's three channels, then the overview's three.
enum TableColumn : int { TC_FLOW, TC_EVENTS, TC_SESSION, TC_LEAKS, TC_RATE, TC_OVERVIEW_EVENTS, TC_COUNT };

}  // namespace

CTernBilFlowHRReport::CTernBilFlowHRReport(CTernBilAnalysis* owner)
    : FlowReport(owner, {kControlId, kCmdShowWaveForms, {kTextLeaks, kTextRespiratoryRate}}) {}

// One role for each TableColumn, in the enum's order. The 3 is the number of leading columns that
// belong to the flow pane.
modkit::tern::FlowSampleTable CTernBilFlowHRReport::MakeTable() const {
    using modkit::tern::FlowRole;
    return modkit::tern::FlowSampleTable(
        {FlowRole::Sample, FlowRole::AtMinute, FlowRole::Mark, FlowRole::Held, FlowRole::Held, FlowRole::AtMinute}, 3);
}

// A recording may run longer than its therapy session: past the session's minutes there is no
// count, and no leak or rate to draw.
void CTernBilFlowHRReport::ReadMinute(const CTernBilSession& session, int minute, std::vector<UINT>& v) const {
    // With a series of 120 minutes, minute 119 gives the last value, while 120 or a negative
    // minute gives the caller's substitute. Each channel is checked against its own length.
    auto at = [&](CTernBilSession::Channel channel, UINT missing) -> UINT {
        const std::vector<WORD>& series = session.GetChannel(channel);
        return minute >= 0 && static_cast<std::size_t>(minute) < series.size()
                   ? series[static_cast<std::size_t>(minute)]
                   : missing;
    };
    // One word packs two counts of four bits each: 0x23 gives 3 + 2 = 5 events. Higher bits are
    // masked off, and a missing minute counts as 0.
    const UINT apnea = at(CTernBilSession::CHANNEL_APNEA, 0);
    v[TC_EVENTS] = (apnea & 0x0F) + (apnea >> 4 & 0x0F);
    v[TC_OVERVIEW_EVENTS] = v[TC_EVENTS];
    // Zero would be drawn as a real reading, so a missing leak or rate takes the channel's missing
    // mark instead. The flow and session columns are not written here.
    v[TC_LEAKS] = at(CTernBilSession::CHANNEL_LEAK, CWaveFormChannel::kMissingSample);
    v[TC_RATE] = at(CTernBilSession::CHANNEL_RESP_RATE, CWaveFormChannel::kMissingSample);
}

// A channel's index is its place in the calls on its pane: leak, rate, events on the overview and
// flow, events, session on the flow pane. FC_FLOW and FC_SESSION below rely on that order.
void CTernBilFlowHRReport::AddChannels() {
    CZoomedBarTitledWaveForm& flow = m_Panes.Flow();
    CTabloidBarTitledWaveForm& overview = m_Panes.Overview();
    CFont* font = m_Panes.LegendFont();
    const CColor blue = Rgb(0, 0, 255);
    overview.AddChannel(4, LoadText(kTextLeaks), CHANNEL_CURVE, Rgb(255, 0, 255), font, LoadText(kTextLitresPerMinute),
                        u"%d", true, 0, 155, 35, 0, 0.6, true);
    overview.AddChannel(0, LoadText(kTextRespiratoryRate), CHANNEL_CURVE, blue, font, LoadText(kTextBpm), u"%d", true,
                        0, 32, 7, 0, 1, true);
    overview.AddChannel(1, LoadText(kTextApneasHypopneas), CHANNEL_EVENTS, blue, font, CString(), u"%d", true, 0, 0, 1,
                        0, 1, true);
    flow.AddChannel(10, LoadText(kTextFlow), CHANNEL_CURVE, Rgb(128, 0, 0), font, LoadText(kTextLitresPerMinute), u"%d",
                    true, -180, 249, 25, -180, 1.8, true);
    // Litres per minute divided by 60: a flow of 90 reads 1.50 in the second unit.
    flow.AddSecondUnit(FC_FLOW, LoadText(kTextLitresPerSecond), u"%.02f", 1.0 / 60.0);
    flow.AddChannel(1, LoadText(kTextApneasHypopneas), CHANNEL_EVENTS, blue, font, CString(), u"%d", true, 0, 0, 1, 0,
                    1, true);
    flow.AddChannel(1, LoadText(kTextSession), CHANNEL_CHANGES, Rgb(0, 51, 0), font, CString(), u"%d", true, 0, 0, 1, 0,
                    1, true);
    // Comes last because it names the session channel by its index, which exists only once that
    // channel is added.
    m_Panes.SpreadSessionMarks(FC_SESSION);
}

}  // namespace petrel
