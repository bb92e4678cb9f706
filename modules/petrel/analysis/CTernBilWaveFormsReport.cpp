/*
 * Spreads the shown sessions' minute values over two curve panes and sums up the stretch visible
 * in the zoomed one. BuildItems flattens the sessions into parallel columns, one entry a minute,
 * and gives them to the frame. ComputeStatistics reads the displayed minutes back from the zoomed
 * pane into m_Stats, and BuildPanel turns those figures into text rows and three graphs. The panel
 * therefore depends on the panes being filled first, and on the channel order being the same where
 * channels are added, filled and read.
 */
#include "modules/petrel/analysis/CTernBilWaveFormsReport.h"

#include <algorithm>
#include <vector>

#include "common/base/CDM.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/data/WaveFormPrint.h"
#include "modules/kit/tern/analysis/SynthesisRows.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/analysis/ReportRows.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

namespace {

using modkit::tern::AddRow;

constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextRespiratoryRate = 2116;
constexpr UINT kTextSpontaneous = 2653;
constexpr UINT kTextApneasHypopneas = 2044;
constexpr UINT kTextSettings = 2448;
constexpr UINT kTextSession = 2504;
constexpr UINT kTextLitre = 2767;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextLitresPerSecond = 2501;
constexpr UINT kTextBpm = 2665;
constexpr UINT kTextFlow = 2503;
constexpr UINT kTextLargerView = 2759;
constexpr UINT kTextCondensedView = 2760;
constexpr UINT kTextDateFormat = 2351;
constexpr UINT kTextMinutes = 2291;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextSelectPeriod = 2059;
constexpr UINT kTextReportTitle = 2258;
constexpr UINT kTextGlobalInformation = 2609;
constexpr UINT kTextDevice = 2487;
constexpr UINT kTextPatientReference = 2482;
constexpr UINT kTextAnalysisPeriod = 2476;
constexpr UINT kTextStartDate = 2438;
constexpr UINT kTextEndDate = 2439;
constexpr UINT kTextAnalysisDuration = 2496;
constexpr UINT kTextMin = 2512;
constexpr UINT kTextMax = 2513;
constexpr UINT kTextAverage = 2478;
constexpr UINT kTextTidalVolume = 2813;
constexpr UINT kTextEventsWithRamp = 2819;
constexpr UINT kTextEventsWithoutRamp = 2818;
constexpr UINT kTextIndex = 2480;
constexpr UINT kTextNumber = 2479;
constexpr UINT kTextSpontaneousShare = 2634;
constexpr UINT kTextMaple = 2697;
constexpr UINT kTextMapleST = 2698;
constexpr UINT kTextUnknown = 2070;

// Copies a fixed-size array into the CArray that the owner's graph methods take by pointer,
// keeping its length and order.
template <std::size_t N>
CArray<double> Values(const std::array<double, N>& values) {
    CArray<double> out;
    out.SetSize(static_cast<INT_PTR>(N));
    for (std::size_t i = 0; i < N; ++i) out[static_cast<INT_PTR>(i)] = values[i];
    return out;
}

}  // namespace

CTernBilWaveFormsReport::CTernBilWaveFormsReport(CTernBilAnalysis* owner)
    : WaveFormReport(
          owner, {kControlId, kMaxPanelWidth, kCmdShowFlowReport, kTextCondensedView, kTextDateFormat, kTextMinutes}) {
    m_LeaksGraph.SetXCaptionUnderAxis();
    m_RespiRateGraph.SetXCaptionUnderAxis();
    m_RespiRateGraph.SetXAxisLimited();
    m_VolumGraph.SetXCaptionUnderAxis();
    m_VolumGraph.SetXAxisLimited();
}

int CTernBilWaveFormsReport::OnCreate(LPCREATESTRUCT cs) {
    // The base window has to exist before anything is added to it. Returning -1 from OnCreate
    // makes the framework abandon the window, so a failure here or in the panes stops the
    // creation.
    if (WaveFormReport::OnCreate(cs) == -1) return -1;
    m_Frame.CreateLegendFont(-9);
    // The channels are declared before the minute panes are created.
    AddChannels();
    if (!CreateMinutePanes(cs, {kTextLeaks, kTextRespiratoryRate})) return -1;
    return 0;
}

// Describes the channels of both panes. A channel is known afterwards only by its position, so the
// rows below must stay in the order of the OverviewChannel and ZoomedChannel enums. Moving a row
// without its enum value would draw one quantity under another's title and feed the wrong series
// to the statistics.
void CTernBilWaveFormsReport::AddChannels() {
    using Channel = modkit::WaveFormReportFrame::PaneChannel;
    constexpr COLORREF blue = RGB(0, 0, 255), magenta = RGB(255, 0, 255), orange = RGB(255, 100, 0);
    constexpr UINT lpm = kTextLitresPerMinute, bpm = kTextBpm;
    m_Frame.TitleMinutePanes(kTextFlow, kTextLargerView, kTextDateFormat);
    const Channel overview[] = {
        {4, kTextLeaks, nullptr, CHANNEL_CURVE, magenta, lpm, nullptr, u"%d", true, 0, 155, 35, 0, 0.6, true},
        {0, kTextRespiratoryRate, nullptr, CHANNEL_CURVE, blue, bpm, nullptr, u"%d", true, 0, 32, 7, 0, 1, true},
        {1, kTextApneasHypopneas, nullptr, CHANNEL_EVENTS, blue, 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true},
    };
    m_Frame.AddChannels(m_Frame.Overview(), overview);

    // Eight rows for the eight values before ZC_COUNT. The last three come from frame helpers but
    // take up positions like the others.
    const Channel zoomedRows[] = {
        {4, 0, u"Volume", CHANNEL_CURVE, blue, kTextLitre, nullptr, u"%2.1f", false, 0, 2.55, 0.5, 0, 0.01, true},
        {4, kTextLeaks, nullptr, CHANNEL_CURVE, magenta, lpm, nullptr, u"%d", true, 0, 155, 25, 0, 0.6, true},
        {4, kTextRespiratoryRate, nullptr, CHANNEL_CURVE, blue, bpm, nullptr, u"%d", true, 0, 32, 4, 0, 1, true},
        {4, kTextSpontaneous, nullptr, CHANNEL_CURVE, orange, 0, u"%", u"%d", true, 0, 105, 25, 0, 1, true},
        {0, kTextApneasHypopneas, nullptr, CHANNEL_CHANGES, orange, 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true},
        modkit::WaveFormReportFrame::SettingsChanges(kTextSettings),
        modkit::WaveFormReportFrame::SessionChanges(kTextSession),
        modkit::WaveFormReportFrame::RampZone(),
    };
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
    m_Frame.AddChannels(zoomed, zoomedRows);
    // Litres per minute divided by 60 give litres per second: a leak of 30 is also shown as 0.50.
    zoomed.AddSecondUnit(ZC_LEAK, LoadText(kTextLitresPerSecond), u"%.02f", 1.0 / 60);

    m_Frame.PropagateZones(ZC_RAMP, ZC_SESSION, ZC_SETTINGS);
}

// Works in two passes: the first adds up the minutes of the shown sessions to size the columns,
// the second fills them. Both measure a session with minutesOf, so the running index ends exactly
// at the total and cannot pass the end of a column.
void CTernBilWaveFormsReport::BuildItems() {
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
    CTabloidBarTitledWaveForm& overview = m_Frame.Overview();
    zoomed.ClearData();
    overview.ClearData();

    // A session's channels hold a value for each of its minutes; the rate channel counts them.
    auto minutesOf = [](const CTernBilSession& s) { return s.GetChannel(CTernBilSession::CHANNEL_RESP_RATE).size(); };
    std::size_t total = 0;
    for (const CTernBilSession* s : m_ShownSessions) total += minutesOf(*s);
    modkit::WaveFormReportFrame::MinuteColumns<ZC_COUNT, OC_COUNT> columns(total);
    auto& [dates, flags, z, o] = columns;

    // Runs on across sessions and is not reset, so the sessions lie end to end in the columns.
    INT_PTR at = 0;
    CMyOleDateTime previousNight;
    for (std::size_t index = 0; index < m_ShownSessions.size(); ++index) {
        const CTernBilSession& s = *m_ShownSessions[index];
        const CMyOleDateTime night = s.GetNCDate();
        UINT mark = s.GetNumber();
        // The first session has no predecessor and is marked without regard to previousNight,
        // which is not yet set. Session 3 opening a night is stored as 0x10003, and session 4 of
        // the same night as plain 4.
        if (index == 0 || night != previousNight) mark += kNewNightMark;
        previousNight = night;
        // The rate channel sets the number of minutes, and another channel may be shorter. Its
        // missing minutes read as 0 instead of running past the end of the vector.
        auto value = [&](CTernBilSession::Channel channel, std::size_t k) -> UINT {
            const std::vector<WORD>& series = s.GetChannel(channel);
            return k < series.size() ? series[k] : 0u;
        };
        const CMyOleDateTime start = s.GetDateTime();
        const std::size_t minutes = minutesOf(s);
        for (std::size_t k = 0; k < minutes; ++k, ++at) {
            // The two counts sit in the low eight bits: 0x23 gives 3 + 2 = 5 events for the
            // minute.
            const UINT apnea = value(CTernBilSession::CHANNEL_APNEA, k);
            // Both counts of the minute, each of four bits, in full: masked to four bits again,
            // 8 and 8 would read as none.
            const UINT events = (apnea & 0x0F) + ((apnea >> 4) & 0x0F);
            // A minute is stamped one step after its index: in a session starting at 22:00, the
            // first value stands at 22:01.
            dates[at] = start + CMyOleDateTimeSpan(0, 0, static_cast<int>(k) + 1, 0);
            flags[at] = true;
            z[ZC_VOLUME][at] = value(CTernBilSession::CHANNEL_VOLUME, k);
            z[ZC_LEAK][at] = value(CTernBilSession::CHANNEL_LEAK, k);
            z[ZC_RATE][at] = value(CTernBilSession::CHANNEL_RESP_RATE, k);
            z[ZC_SPONTANEOUS][at] = value(CTernBilSession::CHANNEL_CYCLE_SPON, k);
            z[ZC_EVENTS][at] = events;
            // Keeps one bit in place, so the column holds 0 or 0x80, not 0 or 1. The ramp column
            // below is built the same way.
            z[ZC_SETTINGS][at] = value(CTernBilSession::CHANNEL_FLAGS1, k) & 0x80;
            z[ZC_SESSION][at] = mark;
            z[ZC_RAMP][at] = value(CTernBilSession::CHANNEL_FLAGS2, k) & 0x80;
            // The overview repeats the zoomed values at the same index, so one position means the
            // same minute in both panes.
            o[OC_LEAK][at] = z[ZC_LEAK][at];
            o[OC_RATE][at] = z[ZC_RATE][at];
            o[OC_EVENTS][at] = events;
        }
    }

    m_Frame.FillPanes(columns);
}

void CTernBilWaveFormsReport::UpdateGraphs() {
    m_Frame.UpdateGraphs();
}

// Collects the minutes in the zoomed pane's current window and replaces m_Stats. Without a
// displayed window the list stays empty but the computation still runs, so figures from an earlier
// window are not kept.
void CTernBilWaveFormsReport::ComputeStatistics() {
    int first = 0, count = 0;
    std::vector<modkit::BilevelWaveMinute> minutes;
    if (m_Frame.GetDisplayedWindow(first, count)) {
        CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
        const CWaveFormChannel& rate = zoomed.GetChannel(ZC_RATE);
        const CWaveFormChannel& volume = zoomed.GetChannel(ZC_VOLUME);
        const CWaveFormChannel& leak = zoomed.GetChannel(ZC_LEAK);
        const CWaveFormChannel& spontaneous = zoomed.GetChannel(ZC_SPONTANEOUS);
        const CWaveFormChannel& events = zoomed.GetChannel(ZC_EVENTS);
        const CWaveFormChannel& ramp = zoomed.GetChannel(ZC_RAMP);
        minutes.reserve(static_cast<std::size_t>(count));
        // The braces fill a BilevelWaveMinute by position: rate, volume, leak, spontaneous,
        // events, ramp. This is not the order of the ZoomedChannel enum.
        for (int i = first; i < first + count; ++i)
            minutes.push_back(
                {rate.GetAt(i), volume.GetAt(i), leak.GetAt(i), spontaneous.GetAt(i), events.GetAt(i), ramp.GetAt(i)});
    }
    // The ramp option is read afresh on each call and decides which events the statistics take in.
    m_Stats = modkit::ComputeBilevelWaveStatistics(
        minutes, modkit::WaveEventsOf(modkit::ReadComplianceCriteria().actionTypeVisuRampe));
}

void CTernBilWaveFormsReport::UpdateReport() {
    if (!m_Frame.Panel().GetSafeHwnd()) return;
    CTernBilData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    // Zero means there are figures to show. Any other value is the id of the text that takes the
    // place of the whole panel.
    const UINT message = PanelMessage(data && data->GetSessionCount() > 0, kTextNoData, kTextSelectPeriod);
    // Must come before BuildPanel, which only reads m_Stats and does not refresh it.
    ComputeStatistics();
    BuildPanel(message);
}

// Rebuilds the panel from m_Stats. When message is 0 the owner and its data must both exist, since
// they are dereferenced below without a further test.
void CTernBilWaveFormsReport::BuildPanel(UINT message) {
    CReportWnd& panel = m_Frame.Panel();
    CString font;
    GetReportFontName(font);
    const bool japanese = m_wLanguage == kJapanese;
    const int actionTypeVisuRampe = modkit::ReadComplianceCriteria().actionTypeVisuRampe;
    // The font settings are passed as a callback to the rebuild object, which stays alive until
    // the method returns, including the early return with a message.
    const modkit::ReportListRebuild rebuild(panel, LoadText(kTextReportTitle), nullptr, [&] {
        panel.SetAllFont(font);
        if (japanese) {
            panel.SetGroupProperties(TXT_FONT_NORMAL);
            panel.SetTitleProperties(TXT_FONT_NORMAL);
            m_LeaksGraph.SetCaptionStyle(TXT_FONT_NORMAL);
            m_RespiRateGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        }
    });
    if (message != 0) {
        panel.AddGroup(LoadText(message));
        return;
    }
    CTernBilData& data = *m_pOwner->GetData();
    const CTernBilSettings* latest = m_pOwner->GetLastSettings();
    // Without settings the model is unknown: the device row then shows the unknown text, and the
    // spontaneous group at the end is left out.
    const DeviceType model = latest ? latest->GetDeviceType() : DEVICE_TYPE_NONE;
    const modkit::BilevelWaveStatistics& st = m_Stats;
    const modkit::tern::PanelStyles styles(font, m_wLanguage);
    CReportWndItem item;
    item.SetTextProperties(&styles.value);
    auto row = [&](int group, UINT caption, const CString& text) {
        AddRow(panel, group, item, LoadText(caption), text);
    };
    // Switches the shared item to the header style for one row and back again. Without the second
    // switch, the value rows that follow would be drawn as headers.
    auto headerRow = [&](int group, const CString& text) {
        item.SetTextProperties(&styles.header);
        AddRow(panel, group, item, CString(), text);
        item.SetTextProperties(&styles.value);
    };
    // Adds a group already marked as graph-expanded and returns its index, which the caller uses
    // both for its rows and for anchoring a graph.
    auto expanded = [&](UINT title) {
        CReportWndGroup group(LoadText(title));
        group.SetGraphExpanded(1);
        return panel.AddGroup(group);
    };

    int first = 0, D = 0;
    m_Frame.GetDisplayedWindow(first, D);
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
    // Held at 0 when nothing is displayed, so the duration reads 0 h 00 and not a negative time.
    // The event index further down works from the same span. A span of 90 is written as 1 h 30.
    const int span = std::max(D - 1, 0);

    int g = panel.AddGroup(LoadText(kTextGlobalInformation));
    const CString name = LoadText(model == SOMNIVALE_MAPLE     ? kTextMaple
                                  : model == SOMNIVALE_MAPLEST ? kTextMapleST
                                                               : kTextUnknown);
    row(g, kTextDevice, CString::Formatted(u"%s (%s)", name, data.GetSoftwareVersion()));
    row(g, kTextPatientReference, data.GetCurrentSettings()->GetPatientReference());

    g = panel.AddGroup(LoadText(kTextAnalysisPeriod));
    const CString none(modkit::kNoFigure);
    // With no minutes displayed there is no first or last one to ask the pane for, so both dates
    // show the no-figure text.
    row(g, kTextStartDate, D > 0 ? zoomed.GetTimeAt(first).Format(kTextDateFormat) : none);
    row(g, kTextEndDate,
        D > 0 ? (zoomed.GetTimeAt(first + D - 1) + CMyOleDateTimeSpan(0, 0, 1, 0)).Format(kTextDateFormat) : none);
    row(g, kTextAnalysisDuration, CString::Formatted(u"%d h %02d", span / 60, span % 60));

    g = expanded(kTextRespiratoryRate);
    const CString bpm = LoadText(kTextBpm);
    row(g, kTextMin, CString::Formatted(u"%d %s", CDM::Round(st.rateMin), bpm));
    row(g, kTextMax, FormatRespRate(st.rateMax));
    row(g, kTextAverage, CString::Formatted(u"%d %s", CDM::Round(st.rateMean), bpm));
    const CArray<double> rates = Values(st.rateShares);
    // The graph goes into the group just added, so g must still be that group's index. The tidal
    // volume and leak graphs follow the same pattern.
    m_pOwner->UpdateAnchoredRespiRateGraph(panel, m_RespiRateGraph, g, font, &rates);

    g = expanded(kTextTidalVolume);
    // This looks at the owner's selection, not at the displayed window, and governs only the three
    // volume rows.
    const bool withData = m_pOwner->IsSelectionNotEmpty();
    // The statistics hold volumes in hundredths of a litre: 47 becomes 0.47 and is shown as 0.5.
    auto volume = [&](double hundredths) {
        return withData ? CString::Formatted(u"%.1f %s", hundredths / 100, LoadText(kTextLitre)) : none;
    };
    row(g, kTextMin, volume(st.volumeMin));
    row(g, kTextMax, volume(st.volumeMax));
    row(g, kTextAverage, volume(st.volumeMean));
    const CArray<double> volumes = Values(st.volumePerRate);
    m_pOwner->UpdateAnchoredVolumGraph(panel, m_VolumGraph, g, font, &volumes);

    // Only option 1 selects the heading with ramp. ComputeStatistics passes the same option on
    // when it counts, so title and number agree as long as the option has not changed between the
    // two reads.
    const bool withRamp = actionTypeVisuRampe == 1;
    g = panel.AddGroup(LoadText(withRamp ? kTextEventsWithRamp : kTextEventsWithoutRamp));
    // Number first, then index, the order in which the row below formats them.
    headerRow(g, LoadText(kTextNumber) + u"   \t" + LoadText(kTextIndex));
    const UINT events = st.events;
    // The division is in floating point: 90 minutes make 1.5 hours, where whole numbers would give
    // 1 and distort the index.
    const double hours = span / 60.0;
    row(g, kTextApneasHypopneas,
        CString::Formatted(u"%d%s\t%.1f", static_cast<int>(events), CString(modkit::tern::kColumnGap),
                           modkit::EventIndex(events, hours)));

    g = expanded(kTextLeaks);
    headerRow(g, LoadText(kTextLitresPerMinute) + u"   \t" + LoadText(kTextLitresPerSecond));
    row(g, kTextMin, modkit::FormatLeak(st.leakMin));
    row(g, kTextMax, modkit::FormatLeak(st.leakMax));
    row(g, kTextAverage, modkit::FormatLeak(st.leakMean));
    const CArray<double> leaks = Values(st.leakSharesLMin);
    m_pOwner->UpdateAnchoredLeaksGraph(panel, m_LeaksGraph, g, font, &leaks);

    // Spontaneous cycles get a group for the MapleST alone, though their curve is in the zoomed
    // pane for either model.
    if (model == SOMNIVALE_MAPLEST) {
        g = panel.AddGroup(LoadText(kTextSpontaneousShare));
        row(g, kTextMin, CString::Formatted(u"%d", CDM::Round(st.spontaneousMin)));
        row(g, kTextMax, CString::Formatted(u"%d", CDM::Round(st.spontaneousMax)));
        row(g, kTextAverage, CString::Formatted(u"%d", CDM::Round(st.spontaneousMean)));
    }
}

// Passes the frame one length per shown session, in display order. Lengths come from the rate
// channel, as in BuildItems, so the pages are reckoned on the same minutes as the curves. A
// session without minutes still adds a 0, which keeps the list in step with the sessions.
void CTernBilWaveFormsReport::ComputePDFPages(CUIntArray& pages) {
    std::vector<int> minutes;
    minutes.reserve(m_ShownSessions.size());
    for (const CTernBilSession* s : m_ShownSessions)
        minutes.push_back(static_cast<int>(s->GetChannel(CTernBilSession::CHANNEL_RESP_RATE).size()));
    m_Frame.ComputePDFPages(pages, GetPDFOptions().WF_SCALE, minutes);
}

}  // namespace petrel
