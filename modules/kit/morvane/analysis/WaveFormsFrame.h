#pragma once
// What the Morvane waveform reports (Osprey, Bilevel) share around their single waveform graph:
// the graph with its font, the text report beside it, the band below it with the zoom-in button,
// the zoom bar, the zoom-out button, the PDF and print buttons, the switch that leaves out the
// invalid minutes, the position bar under the graph, the value tooltip, the zoom and scroll
// rules, the cursor under the mouse, the period text of the displayed stretch and both PDF
// writers. The module's report fills the graph's channels and minutes and builds the text report;
// the frame tells it (UpdateReport) whenever the displayed stretch changes.

#include <array>
#include <functional>
#include <memory>
#include <span>

#include "common/base/CColor.h"
#include "common/controls/MyButton.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "modules/kit/analysis/ReportChildWnd.h"
#include "modules/kit/morvane/analysis/WaveFormWindow.h"
#include "platform/core/CString.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CToolTipCtrl.h"

class CGraph;
class CPDFDocument;

namespace modkit::morvane {

// One channel of a report's table: its name (a text of the table, or `name` when `nameId` is
// 0), kind, colour, unit (a text, or `unit` when `unitId` is 0, none when both are), legend
// format, Y axis, offset, scale and importance (-1 leaves the channel's own).
struct WaveFormChannelRow {
    UINT nameId;
    const char16_t* name;
    CHANNEL_TYPE type;
    COLORREF colour;
    UINT unitId;
    const char16_t* legendFormat;
    bool integerLegend;
    double yMin, yMax, yStep;
    double offset, scale;
    int importance;
    const char16_t* unit = nullptr;
};

// The rows' channels added to the graph in order, each in `font` with its name in the normal
// position.
void AddChannels(CWaveFormGraph& graph, CFont* font, std::span<const WaveFormChannelRow> rows);

// The period text travels to the view as a heap string that the view adopts: wParam points to
// the sender's holder, from which the receiver takes it; what it leaves is freed by the sender,
// so the string is freed exactly once, handled or not.
LRESULT SendPeriodText(CWnd* view, CString text);
std::unique_ptr<CString> AdoptPeriodText(WPARAM wParam);

struct WaveFormsFrameOptions {
    // The client rectangle is narrowed by this at its left and its right (a negative value widens).
    int sideInset = 4;
    // The graph's font face.
    const char16_t* graphFont = u"Arial";
    // The "Exclude invalid zones" switch and its label.
    bool exclusionSwitch = true;
    // A zoom step redraws only the graph's data too (the position bar's step always does).
    bool zoomKeepsContext = false;
    // A point without values hides the tooltip; otherwise it stays as it is.
    bool hideTipWithoutValue = true;
};

// What a waveform report's text shows: "No data available" alone (no data, data without a session,
// or no session among the nights chosen), "Please select a period to analyze" alone (no night
// chosen), or the figures of the minutes shown.
enum class WaveFormsContent { NoData, NoNight, Figures };
WaveFormsContent WaveFormsContentOf(bool hasData, int dataSessions, bool sessionsEmpty, bool noNights);

// The rows of a waveform report's text: captions a text and " :", values in the report font, black
// and bold (normal in Japanese), header rows grey and normal with an empty caption.
class WaveFormsText {
public:
    WaveFormsText(CReportWnd& report, const CString& font, bool japanese);

    CReportWnd& Report() { return m_report; }
    const CString& Font() const { return m_font; }
    // A group titled by a text, with room for a graph when `graph`.
    int Group(UINT title, bool graph = false);
    void Row(int group, UINT caption, const CString& text);
    void Row(int group, const CString& caption, const CString& text);
    void HeaderRow(int group, const CString& text);

    // "Global Information": the model and its software version, and the patient reference.
    void DeviceGroup(const CString& model, const CString& version, const CString& reference);
    // "Analysis period" of `count` minutes from `start`: the first minute's time, the last one's
    // end and "%02dh%02d"; no times when nothing is shown.
    void StretchGroup(const CWaveFormGraph& graph, int start, int count);
    // The events' header row, "Number" and "Index (evts/h)".
    void EventsHeader(int group);
    // A count of the stretch with its index per hour of `minutes` (per hour of 1 when none).
    static CString StretchCount(long long count, int minutes);
    // The leaks' header row (l/min, l/s), then "Min.", "Max." and "Aver." in both units.
    void LeakRows(int group, double lowest, double highest, double mean);

private:
    CReportWnd& m_report;
    CString m_font;
    CDCTxtBox m_value;
    CDCTxtBox m_header;
    CReportWndItem m_item;
};

class WaveFormsFrame {
public:
    static constexpr UINT kIdPdf = 13266;
    static constexpr UINT kIdPrint = 13267;
    static constexpr UINT kIdZoomIn = 10561;
    static constexpr UINT kIdZoomOut = 10562;
    static constexpr UINT kIdExclude = 10624;
    static constexpr UINT kIdExcludeLabel = 10625;
    static constexpr UINT kIdReport = 952;
    static constexpr UINT kTextExclude = 2679;
    static constexpr UINT kTextMinutes = 2291;
    // The band under the graph and the zoom bar's width.
    static constexpr int kBandHeight = 40;
    static constexpr int kZoomBarWidth = 295;
    // What the full export puts on a page.
    static constexpr UINT kMinutesPerPage = 720;
    static constexpr std::size_t kTipLength = 256;

    // The pictures of the four buttons: up, down, focus, disabled.
    struct Pictures {
        UINT up, down, focus, disabled;
    };
    static constexpr Pictures kPdfPictures{6207, 6205, 6203, 6202};
    static constexpr Pictures kPdfProtectedPictures{6208, 6206, 6204, 6202};
    static constexpr Pictures kPrintPictures{6212, 6211, 6210, 6209};
    static constexpr Pictures kZoomInPictures{6213, 6213, 6213, 6214};
    static constexpr Pictures kZoomOutPictures{6215, 6215, 6215, 6216};

    WaveFormsFrame(ReportChildWnd& report, const WaveFormsFrameOptions& options = {});
    ~WaveFormsFrame();

    // The graph's font, the four buttons, the switch, the text report and both bars, as children
    // of the report; false when a window could not be made. The channels come next, then the
    // tooltip.
    bool CreateControls();
    void CreateToolTip();
    // The report of cx x cy laid out.
    void Layout(int cx, int cy);
    bool Draw(CDC& dc);

    // The graph holds `minutes` blocks: all of them shown, the cursor in the middle, both bars
    // and the buttons' enabling set.
    void ShowAllMinutes(int minutes);
    // A bar's scroll code; the report rebuilt and redrawn when the stretch moved.
    void OnHScroll(UINT code, CScrollBar* bar);
    void ZoomIn() { OnHScroll(SB_PAGELEFT, &m_ZoomBar); }
    void ZoomOut() { OnHScroll(SB_PAGERIGHT, &m_ZoomBar); }
    // The switch as the check box shows it.
    void OnExcludeClicked();

    // The mouse; each handler ends with the default handling of its message.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    // The tooltip's request for its text; false when it is not the report's tool.
    bool OnToolTipNeedText(NMHDR* header, LRESULT* result);
    // The label draws on the report's background; null for every other control.
    HBRUSH CtlColor(CDC* dc, CWnd* control);

    // The PDF button's pictures by the PDF protection now; 1, or 0 without its window.
    LRESULT RefreshPdfButton();
    // The period text of the displayed stretch (the kit's waveform period name counting the
    // minutes shown; empty when none is shown), and that text sent to the view.
    CString PeriodText() const;
    void SendPeriod(CWnd* view);

    // The text report rebuilt under "WaveForm Report", its drawing stopped and every group gone;
    // unless there is no data, the part of `view` behind it repainted first; the groups of
    // `content`, the figures by `figures`; then the report font on every row (in Japanese the
    // groups, the title and the `histograms`' captions in normal style) and drawing on again.
    void BuildText(CWnd* view, WaveFormsContent content, const CString& font, bool japanese,
                   std::span<CGraph* const> histograms, const std::function<void(WaveFormsText&)>& figures);

    // Every block from `y`, 720 a page, then the text report; the displayed stretch on the
    // current page, a new page, then the text report.
    void ExportPDF(CPDFDocument& doc, double& y);
    void ExportDisplayedPartPDF(CPDFDocument& doc, double& y);

    CWaveFormGraph& Graph() { return m_Graph; }
    const CWaveFormGraph& Graph() const { return m_Graph; }
    CFont* GraphFont() { return &m_GraphFont; }
    CReportWnd& Report() { return m_Report; }
    const MinuteWindow& Window() const { return m_window; }
    CScrollBar& ZoomBar() { return m_ZoomBar; }
    CScrollBar& PositionBar() { return m_PositionBar; }
    MyButton& PdfButton() { return m_PdfButton; }
    MyButton& PrintButton() { return m_PrintButton; }
    MyButton& ZoomInButton() { return m_ZoomInButton; }
    MyButton& ZoomOutButton() { return m_ZoomOutButton; }
    CButton& ExcludeCheck() { return m_ExcludeCheck; }
    CStatic& ExcludeLabel() { return m_ExcludeLabel; }
    CToolTipCtrl* ToolTip() { return m_pToolTip.get(); }
    const char16_t* ToolTipText() const { return m_tipText.get(); }
    CRect GetPositionBarRect() const { return m_rectPositionBar; }
    bool IsLeftDrag() const { return m_bLeftDrag; }
    bool IsRightDrag() const { return m_bRightDrag; }

private:
    bool MakeButton(MyButton& button, UINT id, const Pictures& pictures);
    TOOLINFO Tool() const;
    // The tag under the point shown with its corner `inset` pixels above and left of the
    // cursor, or the tooltip hidden; `press` may take the focus first.
    void ShowTagAt(CPoint point, bool press, int inset);
    void HideTip();
    void EnableControls();
    // The report rebuilt, the window redrawn at once, the context redraw unblocked.
    void Refresh();

    ReportChildWnd& m_Wnd;
    WaveFormsFrameOptions m_options;
    CRect m_rectPositionBar;
    CFont m_GraphFont;
    MyButton m_PdfButton;
    MyButton m_PrintButton;
    CButton m_ExcludeCheck;
    CStatic m_ExcludeLabel;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    std::unique_ptr<char16_t[]> m_tipText;
    CReportWnd m_Report;
    CScrollBar m_ZoomBar;
    CScrollBar m_PositionBar;
    MyButton m_ZoomInButton;
    MyButton m_ZoomOutButton;
    MinuteWindow m_window;
    bool m_bLeftDrag = false;
    bool m_bRightDrag = false;
    CWaveFormGraph m_Graph;
};

}  // namespace modkit::morvane
