#pragma once
// The frame of the minute-waveform reports: an overview pane across the top, a zoomed pane below
// it and a statistics panel over the right part of the zoomed pane, beside its graph. It makes
// and lays out the three, hands keys and wheel turns to the panes, keeps the overview in step
// with the zoomed pane, passes a time position to the other waveform report through the
// analysis view (used once, by the first report painted after it was set), ties memorised
// selections to the nights they were made on, and writes the panes and the panel into PDF
// documents, leaving the zoomed pane as the user left it. The report window that owns it fills
// the panes, computes the panel's figures and maps the panes' commands to it.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/reports/CReportWnd.h"
#include "platform/core/Collections.h"
#include "platform/ui/CFont.h"
#include "plover/panes/CTabloidBarTitledWaveForm.h"
#include "plover/panes/CZoomedBarTitledWaveForm.h"

class CPDFDocument;

namespace modkit {

// What the frame asks of the report that hosts it and, through it, of the analysis view.
class WaveFormReportHost {
public:
    virtual ~WaveFormReportHost() = default;
    // Whether the panes show sessions.
    virtual bool HasShownSessions() const = 0;
    virtual CMyOleDateTime GetSharedPosition() const = 0;
    virtual void SetSharedPosition(const CMyOleDateTime& position) = 0;
    virtual const CArray<CMyOleDateTime>& GetSelectedNights() const = 0;
    // The nights become the view's selection (its compliance graph and figures) and the report
    // shows them.
    virtual void ShowNights(const CArray<CMyOleDateTime>& nights) = 0;
};

class WaveFormReportFrame {
public:
    static constexpr UINT kIdOverview = 6301;
    static constexpr UINT kIdZoomed = 6293;
    static constexpr UINT kIdPanel = 952;
    // Between the overview and the zoomed pane, and between the zoomed graph and the panel.
    static constexpr int kPaneGap = 4;
    static constexpr int kGraphGap = 5;

    struct WindowLength {
        CString label;
        int points;
        bool isDefault;
    };

    // The minute columns a report fills its panes from: a date and a validity flag a minute, and
    // a value a minute for each channel of the zoomed pane and of the overview.
    template <std::size_t kZoomedChannels, std::size_t kOverviewChannels>
    struct MinuteColumns {
        explicit MinuteColumns(std::size_t minutes) {
            const auto size = static_cast<INT_PTR>(minutes);
            dates.SetSize(size);
            flags.SetSize(size);
            for (auto& channel : zoomed) channel.SetSize(size);
            for (auto& channel : overview) channel.SetSize(size);
        }
        CArray<CMyOleDateTime> dates;
        CArray<bool> flags;
        std::array<CArray<UINT>, kZoomedChannels> zoomed;
        std::array<CArray<UINT>, kOverviewChannels> overview;
    };

    WaveFormReportFrame(WaveFormReportHost& host, int maxPanelWidth);

    // The window lengths of the minute reports: a quarter of an hour to sixteen hours, eight
    // hours at first.
    static const std::vector<WindowLength>& MinuteWindowLengths();
    // One channel of a pane's table: its importance, its name (a text, or `name` when `nameId` is
    // 0), kind and colour, its unit (a text, or `unit` when `unitId` is 0), the legend's format and
    // whether it shows whole numbers, the axis (lowest, highest, step), the offset and scale of its
    // values, and whether its name tag stands at the usual place.
    struct PaneChannel {
        BYTE importance;
        UINT nameId;
        const char16_t* name;
        CHANNEL_TYPE type;
        COLORREF colour;
        UINT unitId;
        const char16_t* unit;
        CString format;
        bool integerLegend;
        double yMin;
        double yMax;
        double yStep;
        double offset;
        double scale;
        bool normalNameTag;
    };
    // The rows every minute report's zoomed pane has: the ramp zone, the settings changes and
    // the sessions' starts.
    static PaneChannel RampZone() {
        return {1, 0, u"Ramp", CHANNEL_ZONE, RGB(255, 255, 0), 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true};
    }
    static PaneChannel SettingsChanges(UINT name) {
        return {1, name, nullptr, CHANNEL_CHANGES, RGB(128, 128, 128), 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true};
    }
    static PaneChannel SessionChanges(UINT name) {
        return {1, name, nullptr, CHANNEL_CHANGES, RGB(128, 0, 0), 0, nullptr, u"%d", true, 0, 0, 1, 0, 1, true};
    }
    // The rows' channels added to `pane` in order, in the legend font.
    void AddChannels(CBarTitledWaveForm& pane, std::span<const PaneChannel> rows);
    // The titles of the minute reports' panes: the overview's fixed one and its legend's, the
    // zoomed pane's with its date format.
    void TitleMinutePanes(UINT legendTitle, UINT zoomedTitle, UINT dateFormat);
    // Every channel of the zoomed pane but the overlays and zones ends the ramp zone's
    // propagation, and but the settings channel the session zone's too.
    void PropagateZones(int rampZone, int sessionZone, int settingsChannel);
    // The columns into both panes, which are then drawn again with the zoomed pane's page size.
    template <std::size_t kZoomedChannels, std::size_t kOverviewChannels>
    void FillPanes(MinuteColumns<kZoomedChannels, kOverviewChannels>& columns) {
        CArray<CArray<UINT>*> zoomed, overview;
        for (auto& channel : columns.zoomed) zoomed.Add(&channel);
        for (auto& channel : columns.overview) overview.Add(&channel);
        FillPanes(columns.dates, zoomed, overview, columns.flags);
    }
    // The PDF's pages over the shown sessions' minutes, at most the page size of the options'
    // hours a page, which the zoomed pane takes too.
    void ComputePDFPages(CUIntArray& pages, int hoursPerPage, std::span<const int> sessionMinutes);

    // The legend font of both panes (Arial, 10 pixels unless given), made before the panes take
    // channels.
    void CreateLegendFont(int height = -10);
    // The panes and the panel as children of `report`, a window of cx x cy: the overview with its
    // signal names, the zoomed pane with the window lengths, one offset and one scale, its scale
    // and offset boxes hidden and its exclude-invalid box shown; the panel in the report font.
    // The panes' channels are added before. False when a window could not be made.
    bool Create(CWnd* report, int cx, int cy, const CString& font, LANGID language,
                const std::vector<CString>& signalNames, const std::vector<WindowLength>& lengths,
                const CString& offsetLabel, const CString& scaleLabel);
    // The panel at most the frame's width, a third of the window otherwise.
    void Layout(int cx, int cy);

    void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);

    // The overview's cursor and mark follow the zoomed pane.
    void UpdateGraphs();
    // The zoomed pane's cursor time becomes the shared position, then `command` goes to `view`.
    void ShowOtherReport(CWnd* view, UINT command, LPARAM lParam);
    // The shared position, when set and not the cursor's time, centres the zoomed pane; it is
    // cleared either way.
    void UseSharedPosition();
    // The selected nights go with the page just memorised.
    void AddPDFSelection();
    // The nights of the memorised page about to be shown become the selection when they differ.
    void DisplayReportSelection();
    // The print request of the zoomed pane, to the view: wParam 0 waveforms, 1 flow.
    static void PrintWaveForms(CWnd* view, WPARAM which);

    // Item "WaveformsG": the memorised pages for period mode 0, else the shown minutes over
    // `pages` of at most `pageSize` points.
    void ExportWaveForms(CPDFDocument& doc, double& y, int periodMode, CUIntArray& pages, UINT pageSize);
    // Item "Waveforms": the panel over all shown minutes (the pane on "All" while it is written).
    void ExportStatistics(CPDFDocument& doc, double& y);
    // The waveform print: the zoomed pane's window on the page prepared, then, unless only the
    // waveforms are asked for, the panel on an A4 portrait page of its own.
    void MakePDF(CPDFDocument& doc, bool onlyWaveForms);

    // The zoomed pane's displayed window: its first point and count; false when it shows none.
    bool GetDisplayedWindow(int& first, int& count) const;

    CTabloidBarTitledWaveForm& Overview() { return m_Overview; }
    CZoomedBarTitledWaveForm& Zoomed() { return m_Zoomed; }
    CReportWnd& Panel() { return m_Panel; }
    CFont* LegendFont() { return &m_LegendFont; }
    int GetMaxPanelWidth() const { return m_nMaxPanelWidth; }

private:
    void FillPanes(CArray<CMyOleDateTime>& dates, CArray<CArray<UINT>*>& zoomed, CArray<CArray<UINT>*>& overview,
                   CArray<bool>& flags);

    // What the user chose on the zoomed pane, kept across an export.
    struct ZoomState {
        int pageChoice = -1;
        UINT start = 0;
        UINT count = 0;
        int cursor = 0;
    };
    ZoomState SaveZoom();
    void RestoreZoom(const ZoomState& state);

    WaveFormReportHost& m_Host;
    int m_nMaxPanelWidth;
    CFont m_LegendFont;
    CTabloidBarTitledWaveForm m_Overview{true};
    CZoomedBarTitledWaveForm m_Zoomed{CString(), 10.0, TXT_FONT_BOLD, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER};
    CReportWnd m_Panel;
};

}  // namespace modkit
