/*
 * Sets up the high-resolution flow report: which series its two panes draw, and how one minute of
 * a therapy session becomes one row of numbers. Three orders have to agree: AddChannels adds the
 * curves to each pane, MakeTable gives each column a role, and ReadMinute writes the columns by
 * their TC_ index. The flow samples and session marks are not written by ReadMinute; their columns
 * carry roles of their own in the table. The minute series can end before the flow does, so each
 * one is bounds-checked separately.
 */
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"

#include <vector>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CPDFOptions.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/tern/analysis/FlowSampleWalk.h"
#include "plover/panes/PaneResourceIds.h"

namespace gannet {

namespace {

constexpr UINT kCmdShowWaveForms = 964;

constexpr UINT kTextFlow = 2503;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextLitresPerSecond = 2501;
constexpr UINT kTextObstructive = 2042;
constexpr UINT kTextCentral = 2043;
constexpr UINT kTextSnoring = 2509;
constexpr UINT kTextRuns = 2499;
constexpr UINT kTextUaStatus = 2745;
constexpr UINT kTextSession = 2504;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextPressure = 2424;
constexpr UINT kTextCmH2O = 2477;
constexpr UINT kTextEvents = 2761;

// LoadColor fills an existing object, so this helper makes a colour that can be passed straight
// into a call's arguments.
CColor Rgb(BYTE red, BYTE green, BYTE blue) {
    CColor colour;
    colour.LoadColor(red, green, blue);
    return colour;
}

// Where each value goes in the table: the flow pane's seven channels, then the overview's three.
enum TableColumn : int {
    // The first seven values equal the FlowChannel numbers, and the rest are 7 plus the
    // OverviewChannel number: TC_PRESSURE is 7 + 1 = 8. A channel inserted in either pane
    // therefore shifts the columns after it.
    TC_FLOW,
    TC_OBSTRUCTIVE,
    TC_CENTRAL,
    TC_SNORING,
    TC_RUNS,
    TC_UA_STATUS,
    TC_SESSION,
    TC_LEAKS,
    TC_PRESSURE,
    TC_EVENTS,
    TC_COUNT
};

// True when the series has a value for this minute. A series of 480 values holds minutes 0 to 479;
// an empty one holds none.
template <class T>
bool Holds(const std::vector<T>& series, int minute) {
    return minute >= 0 && static_cast<std::size_t>(minute) < series.size();
}

}  // namespace

modkit::tern::FlowSampleTable CTernAutoFlowHRReport::MakeTable() const {
    using modkit::tern::FlowRole;
    // One role per column, in TableColumn order: the third AtMinute is TC_SNORING, the single Mark
    // is TC_SESSION. The closing 3 matches the overview columns at the end of the list, so it
    // changes with them.
    return modkit::tern::FlowSampleTable(
        {FlowRole::Sample, FlowRole::AtMinute, FlowRole::AtMinute, FlowRole::AtMinute, FlowRole::AtMinute,
         FlowRole::Held, FlowRole::Mark, FlowRole::Held, FlowRole::Held, FlowRole::AtMinute},
        3);
}

// The values of one minute of the session. A flow session may run longer than its therapy
// session: past the session's minutes there is no count, and no leak or pressure to draw.
void CTernAutoFlowHRReport::ReadMinute(const CTernAutoSession& session, int minute, std::vector<UINT>& v) const {
    // Each series is tested on its own, as their lengths may differ. `v` needs room for all ten
    // columns. A count or status column whose series has ended keeps the value the caller put
    // there.
    const auto& apnea = session.GetApneaArray();
    const auto& snoring = session.GetSnoringArray();
    const auto& runs = session.GetRunArray();
    const auto& status = session.GetStatusArray();
    const auto& leak = session.GetLeakArray();
    const auto& pressure = session.GetPressureArray();
    if (Holds(apnea, minute)) {
        // One byte packs two counts: 0x23 gives 3 obstructive events from the low four bits and 2
        // central ones from the high four.
        v[TC_OBSTRUCTIVE] = apnea[static_cast<std::size_t>(minute)] & 0x0F;
        v[TC_CENTRAL] = apnea[static_cast<std::size_t>(minute)] >> 4 & 0x0F;
    }
    // Only the low seven bits are the count, here and for the runs; the top bit is masked off so
    // that it cannot add 128.
    if (Holds(snoring, minute)) v[TC_SNORING] = snoring[static_cast<std::size_t>(minute)] & 0x7F;
    if (Holds(runs, minute)) v[TC_RUNS] = runs[static_cast<std::size_t>(minute)] & 0x7F;
    if (Holds(status, minute)) v[TC_UA_STATUS] = status[static_cast<std::size_t>(minute)];
    // Leak and pressure are curves, where 0 would be drawn as a measurement, so a minute past the
    // end gets the missing-sample value instead.
    v[TC_LEAKS] = Holds(leak, minute) ? leak[static_cast<std::size_t>(minute)] : CWaveFormChannel::kMissingSample;
    v[TC_PRESSURE] =
        Holds(pressure, minute) ? pressure[static_cast<std::size_t>(minute)] : CWaveFormChannel::kMissingSample;
    // Has to come after the four counts above, since it adds up the columns themselves: 3 + 2 + 4
    // + 1 gives 10. The airway status is not part of the sum.
    v[TC_EVENTS] = v[TC_OBSTRUCTIVE] + v[TC_CENTRAL] + v[TC_SNORING] + v[TC_RUNS];
}

CTernAutoFlowHRReport::CTernAutoFlowHRReport(CTernAutoAnalysis* owner)
    : FlowReport(owner, {kControlId, kCmdShowWaveForms, {kTextLeaks, kTextPressure}}) {}

// Channels are addressed by their position, so the order of the calls within each pane must follow
// FlowChannel and OverviewChannel. Calls for the two panes may be mixed, as the numbering of one
// does not affect the other.
void CTernAutoFlowHRReport::AddChannels() {
    CZoomedBarTitledWaveForm& flow = m_Panes.Flow();
    CTabloidBarTitledWaveForm& overview = m_Panes.Overview();
    CFont* font = m_Panes.LegendFont();
    const CColor blue = Rgb(0, 0, 255);
    // The factor 0.6 turns hundredths of l/s into l/min: a stored 50 is 0.5 l/s, or 30 l/min. The
    // pressure below uses 0.1 because it is stored in tenths.
    overview.AddChannel(4, LoadText(kTextLeaks), CHANNEL_CURVE, Rgb(255, 0, 255), font, LoadText(kTextLitresPerMinute),
                        u"%d", true, 0, 155, 35, 0, 0.6, true);
    overview.AddChannel(0, LoadText(kTextPressure), CHANNEL_CURVE, blue, font, LoadText(kTextCmH2O), u"%.01f", false, 0,
                        21, 5, 0, 0.1, true);
    flow.AddChannel(10, LoadText(kTextFlow), CHANNEL_CURVE, Rgb(128, 0, 0), font, LoadText(kTextLitresPerMinute), u"%d",
                    true, -180, 249, 25, -180, 1.8, true);
    // Names the flow channel by number, so that channel must already have been added. The factor
    // divides l/min by 60: 90 l/min reads 1.50 l/s.
    flow.AddSecondUnit(FC_FLOW, LoadText(kTextLitresPerSecond), u"%.02f", 1.0 / 60.0);
    // The order of this list yields channels 1 to 4, from FC_OBSTRUCTIVE to FC_RUNS.
    for (UINT name : {kTextObstructive, kTextCentral, kTextSnoring, kTextRuns})
        flow.AddChannel(1, LoadText(name), CHANNEL_EVENTS, blue, font, CString(), u"%d", true, 0, 0, 1, 0, 1, true);
    flow.AddChannel(2, LoadText(kTextUaStatus), CHANNEL_EVENTS, blue, font, CString(), u"BITMAP,6509,6508", true, 0,
                    255, 1, 0, 1, true);
    overview.AddChannel(1, LoadText(kTextEvents), CHANNEL_EVENTS, blue, font, CString(), u"%d", true, 0, 0, 1, 0, 1,
                        true);
    flow.AddChannel(1, LoadText(kTextSession), CHANNEL_CHANGES, Rgb(0, 51, 0), font, CString(), u"%d", true, 0, 0, 1, 0,
                    1, true);
    // Refers to the session channel, the last one added to the flow pane, so it has to stay after
    // that call.
    m_Panes.SpreadSessionMarks(FC_SESSION);
}

}  // namespace gannet
