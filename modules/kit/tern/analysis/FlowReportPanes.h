#pragma once
// The two panes of a flow report window: the flow pane with its window lengths of 3 to 60
// minutes, flow offsets and scale factors, and above it the overview that marks the flow pane's
// cursor and window. The report window that owns them adds their channels, fills them and maps
// its messages to the handlers here: layout, keys and wheel, the overview's refresh, the shared
// time position with the waveform report, the PDF pages of a print item, the waveform print of
// the displayed window and the period text of its file name.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/ui/CFont.h"
#include "plover/panes/CTabloidBarTitledWaveForm.h"
#include "plover/panes/CZoomedBarTitledWaveForm.h"

class CPDFDocument;
class CWnd;

namespace modkit::tern {

class FlowSampleTable;

class FlowReportPanes {
public:
    static constexpr UINT kIdOverview = 6301;
    static constexpr UINT kIdFlow = 6293;
    static constexpr int kGap = 4;
    static constexpr UINT kTextFlow = 2503;
    static constexpr UINT kTextLargerView = 2759;
    static constexpr UINT kTextWaveforms = 2034;
    static constexpr UINT kTextLitresPerSecond = 2501;
    static constexpr UINT kTextMinutes = 2291;

    FlowReportPanes();
    ~FlowReportPanes();
    FlowReportPanes(const FlowReportPanes&) = delete;
    FlowReportPanes& operator=(const FlowReportPanes&) = delete;

    // Arial of height -9, the legend font of both panes.
    void MakeLegendFont();
    CFont* LegendFont() { return &m_legendFont; }
    // "Flow" on the flow pane and its PDF pages; "Larger view" with the legend title "Waveforms"
    // on the overview.
    void SetTitles();
    // The session marks of `markChannel` spread over every channel of the flow pane that is not
    // an overlay curve.
    void SpreadSessionMarks(int markChannel);
    // The panes as children of `parent`, `cx` wide and down to `cy`, the overview offering
    // `signalNames`; the flow pane graduated each minute with its scale and offset on channel 0 and
    // its window lengths, offsets and scale factors. False when either could not be made.
    bool Create(CWnd* parent, int cx, int cy, const std::vector<CString>& signalNames);
    void Layout(int cx, int cy);

    void Clear();
    // Both panes filled from the table, the flow pane on its window length.
    void Fill(FlowSampleTable& samples);

    void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    // The overview follows the flow pane's cursor and window.
    void UpdateGraphs();

    bool HasSamples() const;
    // The time at the flow pane's cursor; only with samples.
    CMyOleDateTime CursorTime() const;
    // The shared position, used once: the flow pane is centred on it when it is set and differs
    // from the cursor's minute; then it is emptied.
    void TakeSharedPosition(CMyOleDateTime& position);

    // A print item: the memorised selections for period mode 0, else the flow of the item's
    // period, the newest samples, in pages of `minutesPerPage` minutes (0: one page).
    void ExportPDF(CPDFDocument& doc, double& y, const CMyOleDateTime& from, const CMyOleDateTime& to, int periodMode,
                   int minutesPerPage);
    // The samples a print item of that period takes, the newest `total` at most.
    static int PrintedSampleCount(const CMyOleDateTime& from, const CMyOleDateTime& to, int periodMode, int total);
    // The waveform print: the flow pane's displayed window on the document's current page.
    void MakePDF(CPDFDocument& doc);
    // "YYYYMMDD@HHhMM_" of the first displayed sample, then the displayed span "%dh%01dmin.";
    // empty without samples.
    void GetPeriodName(CString& out);
    static CString PeriodName(const CMyOleDateTime& first, int displayedCount, const CString& minutes);

    CZoomedBarTitledWaveForm& Flow() { return m_FlowPane; }
    CTabloidBarTitledWaveForm& Overview() { return m_OverviewPane; }

private:
    CFont m_legendFont;
    CZoomedBarTitledWaveForm m_FlowPane;
    CTabloidBarTitledWaveForm m_OverviewPane;
};

}  // namespace modkit::tern
