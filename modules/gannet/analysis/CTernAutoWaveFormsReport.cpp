/*
 * Turns the minute records of the shown sessions into curves and figures. OnCreate describes the
 * channels and creates the panes; BuildItems then unpacks each record into columns that fill the
 * zoomed and overview panes. UpdateReport has ComputeStatistics read the displayed window back
 * from the zoomed pane, not from the sessions, and BuildPanel list the result kept in m_Stats, so
 * the statistics must come first. The channel enums tie all of this together: the rows in
 * AddChannels, the columns in BuildItems and the lookups in ComputeStatistics must keep the same
 * order.
 */
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"

#include <algorithm>

#include "common/base/HeronMessages.h"
#include "common/graphs/CCurve.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "common/reports/PrintItem.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/data/Statistics.h"
#include "modules/kit/data/WaveFormPrint.h"
#include "platform/ui/CWinApp.h"
#include "plover/panes/PaneResourceIds.h"

namespace gannet {

namespace {

// Texts.
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextPressure = 2424;
constexpr UINT kTextEvents = 2761;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextLitresPerSecond = 2501;
constexpr UINT kTextCmH2O = 2477;
constexpr UINT kTextLimitLeak = 2778;
constexpr UINT kTextObstructive = 2042;
constexpr UINT kTextCentral = 2043;
constexpr UINT kTextSnoring = 2509;
constexpr UINT kTextRuns = 2499;
constexpr UINT kTextUAStatus = 2745;
constexpr UINT kTextSettings = 2448;
constexpr UINT kTextSession = 2504;
constexpr UINT kTextFlow = 2503;
constexpr UINT kTextLargerView = 2759;
constexpr UINT kTextCondensedView = 2760;
constexpr UINT kTextDateFormat = 2351;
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
constexpr UINT kTextEfficientPressure = 2471;
constexpr UINT kTextEventsWithRamp = 2819;
constexpr UINT kTextEventsWithoutRamp = 2818;
constexpr UINT kTextIndex = 2480;
constexpr UINT kTextNumber = 2479;
constexpr UINT kTextTimeAbove = 2776;
constexpr UINT kTextTheLimitLeak = 2777;
constexpr UINT kTextModel2460 = 2695;
constexpr UINT kTextModel2470 = 2696;
constexpr UINT kTextUnknown = 2070;
constexpr UINT kTextPressureAxis = 2331;
constexpr UINT kTextTotalUsage = 2433;
constexpr UINT kTextMinutes = 2291;

// The upper-airway status pictures of the common library.
constexpr UINT kBitmapStatusLow = 6509;
constexpr UINT kBitmapStatusHigh = 6508;

// Pressure levels are counted from 0 in the statistics and drawn from this value on the axes, so
// level 0 stands at 3 and level 5 at 8.
constexpr int kFirstLevelPressure = 3;
constexpr int kLastAxisPressure = 21;

// Works on a copy, so the session keeps its own start time. BuildItems compares the results of
// successive sessions to find where a night begins.
CMyOleDateTime NightOf(const CMyOleDateTime& start) {
    CMyOleDateTime night = start;
    night.ToNCDate();
    return night;
}

}  // namespace

CTernAutoWaveFormsReport::CTernAutoWaveFormsReport(CTernAutoAnalysis* owner)
    : WaveFormReport(
          owner, {kControlId, kMaxPanelWidth, kCmdShowFlowReport, kTextCondensedView, kTextDateFormat, kTextMinutes}) {
    // These axis options are set once for the life of the graphs, while the ranges, fonts and
    // curve of the histogram are set again at each BuildPanel.
    m_PressureHistogram.SetXAxisLimited();
    m_PressureHistogram.SetXCaptionUnderAxis();
    m_LeakGraph.SetXAxisLimited();
    m_LeakGraph.SetXCaptionUnderAxis();
    m_IndexGraph.SetXAxisLimited();
}

// ---- Creation and layout -------------------------------------------------------------------

int CTernAutoWaveFormsReport::OnCreate(LPCREATESTRUCT cs) {
    // A failure of the base class or of the minute panes is passed on as -1, and nothing after the
    // failing step is run.
    if (WaveFormReport::OnCreate(cs) == -1) return -1;
    m_Frame.CreateLegendFont();
    AddChannels();
    if (!CreateMinutePanes(cs, {kTextLeaks, kTextPressure})) return -1;
    // BuildPanel sets the same caption style again at each rebuild; a change for Japanese has to
    // be made in both places.
    if (m_wLanguage == kJapanese) {
        m_PressureHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
        m_LeakGraph.SetCaptionStyle(TXT_FONT_NORMAL);
    }
    return 0;
}

// A row's position in each array is its channel number. The overview rows follow OverviewChannel
// and the zoomed rows ZoomedChannel, so a new channel needs its enum value and its row at the same
// place, or the data lands in a neighbour's curve.
void CTernAutoWaveFormsReport::AddChannels() {
    using Channel = modkit::WaveFormReportFrame::PaneChannel;
    constexpr COLORREF magenta = RGB(255, 0, 255), blue = RGB(0, 0, 255), green = RGB(0, 100, 50);
    constexpr UINT lpm = kTextLitresPerMinute, cm = kTextCmH2O;
    m_Frame.TitleMinutePanes(kTextFlow, kTextLargerView, kTextDateFormat);
    // The last number of a row scales raw values to the displayed unit. Leaks are held in
    // hundredths of l/s, so 0.6 turns a raw 50 into 30 l/min; pressures are held in tenths, so 0.1
    // turns 105 into 10.5 cmH2O.
    const Channel overview[] = {
        {4, kTextLeaks, nullptr, CHANNEL_CURVE, magenta, lpm, nullptr, u"%d", true, 0, 155, 35, 0, 0.6, true},
        {0, kTextPressure, nullptr, CHANNEL_CURVE, blue, cm, nullptr, u"%.01f", false, 0, 21, 5, 0, 0.1, true},
        {1, kTextEvents, nullptr, CHANNEL_EVENTS, blue, 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true},
    };
    m_Frame.AddChannels(m_Frame.Overview(), overview);

    const Channel events{1, 0, nullptr, CHANNEL_EVENTS, blue, 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true};
    // The four event rows differ only in their name, so each is a copy of the common row with its
    // text replaced.
    auto event = [&](UINT name) {
        Channel row = events;
        row.nameId = name;
        return row;
    };
    const Channel zoomedRows[] = {
        modkit::WaveFormReportFrame::RampZone(),
        {10, kTextLeaks, nullptr, CHANNEL_CURVE, magenta, lpm, nullptr, u"%d", true, 0, 155, 25, 0, 0.6, false},
        {10, kTextLimitLeak, nullptr, CHANNEL_OVERLAY, RGB(255, 0, 0), lpm, nullptr, u"%d", true, 0, 155, 25, 0, 0.6,
         false},
        {10, 0, nullptr, CHANNEL_OVERLAY, green, 0, nullptr, u"%.01f", false, 0, 21, 2, 0, 0.1, true},
        {10, 0, nullptr, CHANNEL_OVERLAY, green, 0, nullptr, u"%.01f", false, 0, 21, 2, 0, 0.1, true},
        {10, kTextPressure, nullptr, CHANNEL_CURVE, blue, cm, nullptr, u"%.01f", false, 0, 21, 2, 0, 0.1, true},
        event(kTextObstructive),
        event(kTextCentral),
        event(kTextSnoring),
        event(kTextRuns),
        {2, kTextUAStatus, nullptr, CHANNEL_EVENTS, blue, 0, nullptr,
         CString::Formatted(u"BITMAP,%d,%d", kBitmapStatusLow, kBitmapStatusHigh), true, 0, 255, 1, 0, 1, true},
        modkit::WaveFormReportFrame::SettingsChanges(kTextSettings),
        modkit::WaveFormReportFrame::SessionChanges(kTextSession),
    };
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
    m_Frame.AddChannels(zoomed, zoomedRows);
    // The second unit starts from the displayed l/min, not from the raw value: 30 l/min divided by
    // 60 reads 0.50 l/s.
    zoomed.AddSecondUnit(ZC_LEAK, LoadText(kTextLitresPerSecond), u"%.02f", 1.0 / 60);

    m_Frame.PropagateZones(ZC_RAMP, ZC_SESSION, ZC_SETTINGS);
    // Each limit row above repeats the range, step and factor of the curve it is paired with.
    // Change them together, or a limit no longer reads on the same scale as its curve.
    zoomed.SetTwinChannel(ZC_LIMIT_LEAK, ZC_LEAK);
    zoomed.SetTwinChannel(ZC_MIN_PRESSURE, ZC_PRESSURE);
    zoomed.SetTwinChannel(ZC_MAX_PRESSURE, ZC_PRESSURE);
}

// ---- Nights and the panes ------------------------------------------------------------------

void CTernAutoWaveFormsReport::BuildItems() {
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
    CTabloidBarTitledWaveForm& overview = m_Frame.Overview();
    zoomed.ClearData();
    overview.ClearData();

    std::size_t total = 0;
    // The length of the pressure series sets the number of minutes of a session. The fill loop
    // below uses the same length, so the columns are filled exactly to their end.
    for (const CTernAutoSession* s : m_ShownSessions) total += s->GetPressureArray().size();
    modkit::WaveFormReportFrame::MinuteColumns<ZC_COUNT, OC_COUNT> columns(total);
    auto& [dates, flags, z, o] = columns;

    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    // The limits in force are carried from minute to minute and from session to session, and
    // change only at a minute that marks a settings change.
    UINT minLimit = kNoLimit, maxLimit = kNoLimit;
    // A date far ahead stands for "no settings record": no minute reaches it, so the limits are
    // never looked up. Otherwise the date of the first record takes its place.
    CMyOleDateTime threshold(2099, 1, 1, 0, 0, 0);
    const bool withSettings = data && data->GetSettingsCount() > 0;
    if (withSettings)
        if (CTernBaseSettings* first = data->GetSettings(0)) threshold = first->GetDateTime();
    // A selection that starts later than the first downloaded session may begin under settings
    // made earlier, so the limits for its start are looked up here. A selection starting with the
    // very first session has none until its first marked change.
    if (!m_ShownSessions.empty() && withSettings && data->GetSessionCount() > 0 && data->GetTernSession(0) &&
        m_ShownSessions.front()->GetNumber() != data->GetTernSession(0)->GetNumber()) {
        unsigned lo = 0, hi = 0;
        if (data->GetSettingsMinMaxPressure(m_ShownSessions.front()->GetDateTime(), lo, hi, true)) {
            minLimit = lo;
            maxLimit = hi;
        }
    }

    INT_PTR at = 0;
    CMyOleDateTime previousNight;
    for (std::size_t index = 0; index < m_ShownSessions.size(); ++index) {
        const CTernAutoSession* s = m_ShownSessions[index];
        if (!s) continue;
        const CMyOleDateTime night = NightOf(s->GetDateTime());
        UINT mark = s->GetNumber();
        // The mark adds 0x10000 to the session number, so session 12 gives 0x1000C when it opens a
        // night and 0x0C when it continues one. The first index is tested apart because
        // previousNight holds no night yet.
        if (index == 0 || night != previousNight) mark += kNewNightMark;
        previousNight = night;
        const auto& pressure = s->GetPressureArray();
        const auto& leak = s->GetLeakArray();
        const auto& apnea = s->GetApneaArray();
        const auto& runs = s->GetRunArray();
        const auto& snoring = s->GetSnoringArray();
        const auto& status = s->GetStatusArray();
        const auto& limit = s->GetLeakLimitArray();
        // Every series has one value per minute record; a shorter one (never from the parser)
        // reads as zero rather than past its end.
        auto value = [](const std::vector<WORD>& series, std::size_t k) -> UINT {
            return k < series.size() ? series[k] : 0u;
        };
        const CMyOleDateTime start = s->GetDateTime();
        // k restarts with each session while at runs on through all of them, which puts the
        // sessions end to end in the columns.
        for (std::size_t k = 0; k < pressure.size(); ++k, ++at) {
            // A record is stamped with the end of its minute: in a session started at 22:00 the
            // first one stands at 22:01.
            const CMyOleDateTime stamp = start + CMyOleDateTimeSpan(0, 0, static_cast<int>(k) + 1, 0);
            const UINT p = value(pressure, k), l = value(leak, k), a = value(apnea, k), r = value(runs, k),
                       sn = value(snoring, k), lim = value(limit, k);
            // Bit 7 of the run value marks a settings change. From the first settings record on,
            // the limits are then looked up anew, and a failed lookup clears them rather than
            // leaving the former settings' range on the curve.
            if ((r & 0x80) && !(stamp < threshold)) {
                unsigned lo = 0, hi = 0;
                if (data && data->GetSettingsMinMaxPressure(stamp, lo, hi, false)) {
                    minLimit = lo;
                    maxLimit = hi;
                } else {
                    minLimit = maxLimit = kNoLimit;
                }
            }
            dates[at] = stamp;
            // The comparison is strict, as is the opposite one in ComputeStatistics: a leak equal
            // to its limit counts neither as below nor as above it.
            flags[at] = l < lim;
            // Several series pack two things into one value, separated by masks here. Bit 7 of the
            // snoring value is the ramp and the lower seven bits are the count; it stays 0x80 in
            // the column, which is the bit ComputeStatistics tests.
            z[ZC_RAMP][at] = sn & 0x80;
            z[ZC_LEAK][at] = l;
            z[ZC_LIMIT_LEAK][at] = lim;
            z[ZC_MIN_PRESSURE][at] = minLimit;
            z[ZC_MAX_PRESSURE][at] = maxLimit;
            z[ZC_PRESSURE][at] = p;
            // The low four bits count obstructive events and the next four central ones: 0x21
            // gives 1 obstructive and 2 central.
            z[ZC_OBSTRUCTIVE][at] = a & 0x0F;
            z[ZC_CENTRAL][at] = (a >> 4) & 0x0F;
            z[ZC_SNORING][at] = sn & 0x7F;
            z[ZC_RUNS][at] = r & 0x7F;
            z[ZC_UA_STATUS][at] = value(status, k);
            z[ZC_SETTINGS][at] = (r & 0x80) ? 1 : 0;
            z[ZC_SESSION][at] = mark;
            o[OC_LEAK][at] = l;
            o[OC_PRESSURE][at] = p;
            // The overview has a single event channel, so it gets the sum of the four unpacked
            // counts, without the ramp and settings bits.
            o[OC_EVENTS][at] = z[ZC_OBSTRUCTIVE][at] + z[ZC_CENTRAL][at] + z[ZC_SNORING][at] + z[ZC_RUNS][at];
        }
    }

    m_Frame.FillPanes(columns);
}

void CTernAutoWaveFormsReport::UpdateGraphs() {
    m_Frame.UpdateGraphs();
}

// ---- Statistics ----------------------------------------------------------------------------

void CTernAutoWaveFormsReport::ComputeStatistics() {
    Statistics& st = m_Stats;
    st = Statistics();
    // The criteria are read before the window is checked, so the panel still has the right
    // percentage for its caption and the right ramp choice when no minute is displayed.
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    st.actionTypeVisuRampe = criteria.actionTypeVisuRampe;
    st.timePercent = criteria.timePercent;
    int s = 0, n = 0;
    if (!m_Frame.GetDisplayedWindow(s, n)) return;
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();
    const CWaveFormChannel& pressure = zoomed.GetChannel(ZC_PRESSURE);
    const CWaveFormChannel& limit = zoomed.GetChannel(ZC_LIMIT_LEAK);
    const CWaveFormChannel& leak = zoomed.GetChannel(ZC_LEAK);
    const CWaveFormChannel& ramp = zoomed.GetChannel(ZC_RAMP);
    const CWaveFormChannel* events[kEventRowCount] = {&zoomed.GetChannel(ZC_OBSTRUCTIVE),
                                                      &zoomed.GetChannel(ZC_CENTRAL), &zoomed.GetChannel(ZC_SNORING),
                                                      &zoomed.GetChannel(ZC_RUNS)};
    std::array<double, kPressureLevelCount> minutes{};
    std::array<double, kPressureLevelCount> leakSums{};
    double pressureMax = -1000, pressureMin = 1000, leakMax = 0, leakMin = 255, pressureSum = 0, leakSum = 0;
    int above = 0, counted = 0;
    for (int i = s; i < s + n; ++i) {
        // Disabled minutes are left out of every figure, including the divisor of the averages and
        // shares.
        if (!zoomed.IsDateEnabled(i)) continue;
        const UINT p = pressure.GetAt(i);
        const UINT l = leak.GetAt(i);
        // The level found for the minute's pressure indexes its time, its leaks and its events
        // alike, which keeps the per-level graphs comparable.
        const auto level = static_cast<std::size_t>(modkit::PressureLevel(kPressureLevels, static_cast<int>(p)));
        minutes[level] += 1;
        leakSums[level] += l;
        const bool inRamp = (ramp.GetAt(i) & 0x80) != 0;
        const bool withRamp = st.actionTypeVisuRampe == 1;
        // Choice 1 counts events in all minutes, choice 0 only in those out of ramp, and only the
        // matching totals are filled. The ramp choice affects events alone: pressures and leaks
        // below take in the ramp minutes as well.
        if (withRamp || (st.actionTypeVisuRampe == 0 && !inRamp)) {
            auto& totals = withRamp ? st.eventsWithRamp : st.eventsWithoutRamp;
            for (std::size_t e = 0; e < kEventRowCount; ++e) {
                const UINT count = events[e]->GetAt(i);
                st.eventsPerLevel[e][level] += count;
                totals[e] += count;
            }
        }
        pressureMax = std::max<double>(pressureMax, p);
        pressureMin = std::min<double>(pressureMin, p);
        pressureSum += p;
        leakMax = std::max<double>(leakMax, l);
        leakMin = std::min<double>(leakMin, l);
        leakSum += l;
        if (limit.GetAt(i) < l) ++above;
        ++counted;
    }
    st.countedMinutes = counted;
    // Leaks are averaged within each level: 10, 20 and 30 over three minutes give 20. A level
    // without a minute gets 0 instead of a division by zero.
    for (std::size_t b = 0; b < kPressureLevelCount; ++b)
        st.leakPerLevel[b] = minutes[b] > 0 ? leakSums[b] / minutes[b] : 0;
    // No counted minute: every figure stays 0.
    if (counted == 0) return;
    // Shares are percentages of the counted minutes, so 120 minutes out of 480 give 25. They must
    // be complete before the efficient pressure is derived from them on the next line.
    for (std::size_t b = 0; b < kPressureLevelCount; ++b) st.pressureShares[b] = minutes[b] * 100.0 / counted;
    st.efficientPressure = modkit::PressureForShare(st.pressureShares, st.timePercent, 30, 10, pressureMax);
    st.pressureMax = pressureMax;
    st.pressureMin = pressureMin;
    st.pressureAverage = pressureSum / counted;
    st.leakMax = leakMax;
    st.leakMin = leakMin;
    st.leakAverage = leakSum / counted;
    // The share of counted minutes whose leak exceeded its limit: 12 out of 480 give 2.5 percent.
    st.timeAboveLimitLeak = static_cast<double>(above) / counted * 100;
}

void CTernAutoWaveFormsReport::UpdateReport() {
    CReportWnd& panel = m_Frame.Panel();
    // Without a panel window there is nothing to fill, and the statistics keep their former
    // values.
    if (!panel.GetSafeHwnd()) return;
    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    const UINT message = PanelMessage(data && data->GetSessionCount() > 0, kTextNoData, kTextSelectPeriod);
    // The statistics are computed even if only a message will be shown, so GetStatistics does not
    // keep the figures of an earlier window.
    ComputeStatistics();
    BuildPanel(message);
}

void CTernAutoWaveFormsReport::BuildPanel(UINT message) {
    CReportWnd& panel = m_Frame.Panel();
    CString font;
    GetReportFontName(font);
    const bool japanese = m_wLanguage == kJapanese;
    // The rebuild object lives until the method returns, the early return for a message included,
    // so all groups are added during its lifetime. Keep it a named variable: a temporary would end
    // at once.
    const modkit::ReportListRebuild rebuild(panel, LoadText(kTextReportTitle), nullptr, [&] {
        panel.SetAllFont(font);
        if (japanese) {
            panel.SetGroupProperties(TXT_FONT_NORMAL);
            panel.SetTitleProperties(TXT_FONT_NORMAL);
            m_PressureHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
            m_LeakGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        }
    });
    if (message != 0) {
        panel.AddGroup(LoadText(message));
        return;
    }
    // From here on the owner and its data are used unchecked: a message of 0 may only be passed
    // when both exist.
    CTernAutoData& data = *m_pOwner->GetData();
    const CTernAutoSettings& current = data.CurrentSettings();
    const Statistics& st = m_Stats;

    CDCTxtBox normal, header;
    normal.SetFont(font);
    normal.SetFontColor(CColor(BC_BLACK, CS_RGB));
    normal.SetFontStyle(japanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    header.SetFont(font);
    header.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    header.SetFontStyle(TXT_FONT_NORMAL);
    CReportWndItem item;
    item.SetTextProperties(&normal);
    // One item is reused for all rows, its caption and text being replaced before each add.
    auto row = [&](int group, const CString& caption, const CString& text) {
        item.SetCaption(caption);
        item.SetText(text);
        panel.AddItemToGroup(group, item);
    };
    // The normal style is put back after a header row, or the rows that follow would stay grey.
    auto headerRow = [&](int group, const CString& text) {
        item.SetTextProperties(&header);
        row(group, CString(), text);
        item.SetTextProperties(&normal);
    };

    // Starting from 0 gives an empty window if none is reported, shown below as "--" dates and no
    // duration.
    int s = 0, n = 0;
    m_Frame.GetDisplayedWindow(s, n);
    CZoomedBarTitledWaveForm& zoomed = m_Frame.Zoomed();

    // Global information.
    int g = panel.AddGroup(LoadText(kTextGlobalInformation));
    const int device = current.GetDeviceType();
    const CString model = LoadText(device == 2460 ? kTextModel2460 : device == 2470 ? kTextModel2470 : kTextUnknown);
    row(g, LoadText(kTextDevice), CString::Formatted(u"%s (%s)", model, data.GetSoftwareVersion()));
    row(g, LoadText(kTextPatientReference), current.GetPatientReference());

    // The period displayed.
    g = panel.AddGroup(LoadText(kTextAnalysisPeriod));
    // n minute stamps span n - 1 minutes: 481 of them make 480 minutes, or 8 hours. An empty
    // window would give -1, hence the lower bound.
    const int span = std::max(n - 1, 0);
    row(g, LoadText(kTextStartDate), n > 0 ? zoomed.GetTimeAt(s).Format(kTextDateFormat) : CString(u"--"));
    row(g, LoadText(kTextEndDate), n > 0 ? zoomed.GetTimeAt(s + n - 1).Format(kTextDateFormat) : CString(u"--"));
    row(g, LoadText(kTextAnalysisDuration), modkit::FormatHours(CMyOleDateTimeSpan(0, 0, span, 0)));

    // Pressure.
    CReportWndGroup pressureGroup(LoadText(kTextPressure));
    pressureGroup.SetGraphExpanded(1);
    g = panel.AddGroup(pressureGroup);
    row(g, LoadText(kTextMin), current.FormatPressure(st.pressureMin));
    row(g, LoadText(kTextMax), current.FormatPressure(st.pressureMax));
    row(g, LoadText(kTextAverage), current.FormatPressure(st.pressureAverage));
    CString efficientCaption;
    efficientCaption.Format(kTextEfficientPressure, st.timePercent);
    row(g, efficientCaption,
        modkit::FormatPercentilePressure(st.efficientPressure, [&](double p) { return current.FormatPressure(p); }));
    // The graph is a member and outlives the rebuild, so it is reset before a new curve is added
    // to it.
    m_PressureHistogram.ResetGraph();
    panel.SetGroupGraph(g, &m_PressureHistogram, 280, 100);
    // The curve is handed to the graph by AddCurve and not deleted here; it is still filled
    // through this pointer further down.
    auto* histogram = new CCurve;
    histogram->SetChart(CC_HISTOGRAM);
    histogram->SetColor(CColor(BC_DARK_BLUE, CS_RGB));
    m_PressureHistogram.AddCurve(histogram);
    m_PressureHistogram.SetXAxisRange(LoadText(kTextPressureAxis), kFirstLevelPressure, kLastAxisPressure, 1, u"%.f");
    m_PressureHistogram.SetXAxisFont(font, 8);
    m_PressureHistogram.SetYAxisFont(font, 8);
    m_PressureHistogram.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    m_PressureHistogram.SetTitleFont(font);
    m_PressureHistogram.SetYAxisRange(u"% " + LoadText(kTextTotalUsage), 0, 100, 10, u"%.f");
    for (std::size_t b = 0; b < kPressureLevelCount; ++b)
        histogram->AddItem(static_cast<double>(b) + kFirstLevelPressure, st.pressureShares[b]);

    // Detected events; a "Compliance" choice other than 0 and 1 counts none.
    const bool withRamp = st.actionTypeVisuRampe == 1;
    CReportWndGroup eventsGroup(LoadText(withRamp ? kTextEventsWithRamp : kTextEventsWithoutRamp));
    eventsGroup.SetGraphExpanded(1);
    g = panel.AddGroup(eventsGroup);
    headerRow(g, LoadText(kTextIndex) + u"   \t" + LoadText(kTextNumber));
    if (st.actionTypeVisuRampe == 0 || withRamp) {
        const auto& totals = withRamp ? st.eventsWithRamp : st.eventsWithoutRamp;
        // An index is events per hour of the displayed span, not of the counted minutes: 24 events
        // over 480 minutes give 3.0.
        const double hours = span / 60.0;
        const UINT captions[kEventRowCount] = {kTextObstructive, kTextCentral, kTextSnoring, kTextRuns};
        for (std::size_t e = 0; e < kEventRowCount; ++e) {
            // A window of a single minute lasts no hour: no index.
            const CString index =
                hours > 0 ? CString::Formatted(u"%.1f", totals[e] / hours) : CString(modkit::kNoFigure);
            row(g, LoadText(captions[e]),
                index + CString::Formatted(u"%s\t%d", CString(u"            "), static_cast<int>(totals[e])));
        }
    }
    // The per-level events follow the same ramp choice as the totals above, since both were
    // counted in the same step.
    m_pOwner->UpdateAnchoredIndexGraph(panel, m_IndexGraph, g, kFirstLevelPressure, kLastAxisPressure, font,
                                       &st.eventsPerLevel, true);

    // Leaks.
    CReportWndGroup leaksGroup(LoadText(kTextLeaks));
    leaksGroup.SetGraphExpanded(1);
    g = panel.AddGroup(leaksGroup);
    headerRow(g, LoadText(kTextLitresPerMinute) + u"   \t" + LoadText(kTextLitresPerSecond));
    row(g, LoadText(kTextMin), modkit::FormatLeak(st.leakMin));
    row(g, LoadText(kTextMax), modkit::FormatLeak(st.leakMax));
    row(g, LoadText(kTextAverage), modkit::FormatLeak(st.leakAverage));
    row(g, CString(), CString());
    // The caption is split over two rows; the figure stands beside the second.
    row(g, LoadText(kTextTimeAbove), CString());
    row(g, LoadText(kTextTheLimitLeak), CString::Formatted(u"%.1f", st.timeAboveLimitLeak) + u" %");
    m_pOwner->UpdateAnchoredLeaksGraph(panel, m_LeakGraph, g, kFirstLevelPressure, kLastAxisPressure, font,
                                       st.leakPerLevel.data());
}

void CTernAutoWaveFormsReport::ComputePDFPages(CUIntArray& pages) {
    std::vector<int> minutes;
    minutes.reserve(m_ShownSessions.size());
    // Each session contributes its length in minutes, taken from the pressure series as in
    // BuildItems, and the frame derives the pages from these lengths and the scale chosen in the
    // PDF options.
    for (const CTernAutoSession* s : m_ShownSessions)
        if (s) minutes.push_back(static_cast<int>(s->GetPressureArray().size()));
    m_Frame.ComputePDFPages(pages, GetPDFOptions().WF_SCALE, minutes);
}

}  // namespace gannet
