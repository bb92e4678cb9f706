/*
 * Runs the waveform report window: graph, text report, two scroll bars, buttons and a tracking
 * tooltip. CreateControls makes the controls without a size and Layout then places them. m_window
 * holds the stretch of minutes shown; scrolling changes it, Refresh repaints, and Draw hands it to
 * the graph. The cursor also lives in the graph, where the mouse moves it, so scrolling reads it
 * back first. BuildText fills the text report through a WaveFormsText, and the two export methods
 * write the graph and then that text to a PDF.
 */
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"

#include <algorithm>

#include "common/base/CMyOleDateTimeSpan.h"
#include "common/base/HeronMessages.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CReportWndGroup.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/data/WaveFormPrint.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"

namespace modkit::morvane {

void AddChannels(CWaveFormGraph& graph, CFont* font, std::span<const WaveFormChannelRow> rows) {
    for (const WaveFormChannelRow& row : rows) {
        // A text id of 0 means that the row brings its own literal; a unit may have neither and is
        // then empty.
        const CString name = row.nameId ? LoadText(row.nameId) : CString(row.name);
        const CString unit = row.unitId ? LoadText(row.unitId) : row.unit ? CString(row.unit) : CString();
        CColor colour;
        colour.LoadColor(static_cast<DWORD>(row.colour));
        CWaveFormChannel channel(graph, name, row.type, colour, font, unit, row.legendFormat, row.integerLegend,
                                 row.yMin, row.yMax, row.yStep, row.offset, row.scale, true);
        // A negative importance leaves the channel with the one it was constructed with.
        if (row.importance >= 0) channel.SetImportance(static_cast<BYTE>(row.importance));
        graph.AddChannel(channel);
    }
}

// The message carries the address of a local unique_ptr. That works because SendMessage returns
// only after the handler has run; a posted message would find the holder gone. A text the handler
// does not take is freed here on return.
LRESULT SendPeriodText(CWnd* view, CString text) {
    auto holder = std::make_unique<CString>(std::move(text));
    if (!view || !view->GetSafeHwnd()) return 0;
    return view->SendMessage(UM_EXPORT_WAVEFORMS_PDF, reinterpret_cast<WPARAM>(&holder), 0);
}

// Moves the text out of the sender's holder, so a handler owns it from here on and a second call
// for the same message gets null. It must run while the message is being handled.
std::unique_ptr<CString> AdoptPeriodText(WPARAM wParam) {
    auto* holder = reinterpret_cast<std::unique_ptr<CString>*>(wParam);
    return holder ? std::move(*holder) : nullptr;
}

// The order decides: missing data wins over everything, then an empty selection of nights.
// Sessions that are empty although nights are selected count as no data, while empty sessions
// without a selected night only ask for a period.
WaveFormsContent WaveFormsContentOf(bool hasData, int dataSessions, bool sessionsEmpty, bool noNights) {
    if (!hasData || dataSessions <= 0 || (sessionsEmpty && !noNights)) return WaveFormsContent::NoData;
    return noNights ? WaveFormsContent::NoNight : WaveFormsContent::Figures;
}

namespace {

constexpr UINT kTextTitle = 2258;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextSelectPeriod = 2059;

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

}  // namespace

WaveFormsText::WaveFormsText(CReportWnd& report, const CString& font, bool japanese) : m_report(report), m_font(font) {
    m_value.SetFont(font);
    m_value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    m_value.SetFontStyle(japanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    m_header.SetFont(font);
    m_header.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    m_header.SetFontStyle(TXT_FONT_NORMAL);
    m_item.SetTextProperties(&m_value);
}

int WaveFormsText::Group(UINT title, bool graph) {
    CReportWndGroup group(LoadText(title));
    if (graph) group.SetGraphExpanded(1);
    return m_report.AddGroup(group);
}

void WaveFormsText::Row(int group, const CString& caption, const CString& text) {
    m_item.SetCaption(caption);
    m_item.SetText(text);
    m_report.AddItemToGroup(group, m_item);
}

void WaveFormsText::Row(int group, UINT caption, const CString& text) {
    Row(group, Caption(caption), text);
}

// The item is shared by all rows, so the value style must be put back, or the rows that follow
// would be written in the header style.
void WaveFormsText::HeaderRow(int group, const CString& text) {
    m_item.SetTextProperties(&m_header);
    Row(group, CString(), text);
    m_item.SetTextProperties(&m_value);
}

void WaveFormsText::DeviceGroup(const CString& model, const CString& version, const CString& reference) {
    const int g = Group(2609);
    Row(g, 2487, CString::Formatted(u"%s (%s)", model, version));
    Row(g, 2482, reference);
}

void WaveFormsText::StretchGroup(const CWaveFormGraph& graph, int start, int count) {
    const int g = Group(2476);
    // No time to read when the sessions hold no minute.
    const bool stretch = count > 0 && start >= 0 && start + count <= graph.GetTotalValueCount();
    Row(g, 2438, stretch ? graph.GetTimeAt(start).FormatDateTime() : CString());
    // The end is the last minute shown plus one minute, not the time at start + count: that index
    // may lie past the last value or belong to a later session. With start 0 and count 60 it is
    // the time of minute 59 plus a minute.
    Row(g, 2439,
        stretch ? (graph.GetTimeAt(start + count - 1) + CMyOleDateTimeSpan(0, 0, 1, 0)).FormatDateTime() : CString());
    // 125 minutes give "02h05".
    Row(g, 2496, CString::Formatted(u"%02dh%02d", count / 60, count % 60));
}

void WaveFormsText::EventsHeader(int group) {
    HeaderRow(group, LoadText(2479) + u"   \t" + LoadText(2480));
}

// Gives the count with its index per hour: 30 events in 90 minutes are divided by 1.5 hours. A
// stretch of 0 minutes counts as one hour, which avoids a division by zero.
CString WaveFormsText::StretchCount(long long count, int minutes) {
    // A stretch of N minutes is N / 60 hours, never a whole number of them.
    const double hours = minutes != 0 ? minutes / 60.0 : 1.0;
    return FormatCountIndex(count, hours, true);
}

void WaveFormsText::LeakRows(int group, double lowest, double highest, double mean) {
    HeaderRow(group, LoadText(2680) + u"   \t" + LoadText(2501));
    Row(group, 2512, FormatLeak(lowest));
    Row(group, 2513, FormatLeak(highest));
    Row(group, 2478, FormatLeak(mean));
}

WaveFormsFrame::WaveFormsFrame(ReportChildWnd& report, const WaveFormsFrameOptions& options)
    : m_Wnd(report), m_options(options), m_tipText(std::make_unique<char16_t[]>(kTipLength)) {}

WaveFormsFrame::~WaveFormsFrame() {
    m_Graph.ClearData();
}

// Fails only when both ways of creating the button fail. The rectangle is empty because Layout
// sets the place later.
bool WaveFormsFrame::MakeButton(MyButton& button, UINT id, const Pictures& pictures) {
    const CString folder = platform::ProgramFolder() + u"image/";
    bool made = button.CreateFrame(folder, BW_FRAME00, CRect(), &m_Wnd, CString(), static_cast<int>(id), 0) != 0;
    // Without the frame pictures beside the program, a plain owner-drawn button of the same
    // pictures.
    if (!made) made = button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(), &m_Wnd, id) != 0;
    if (!made) return false;
    button.LoadButImage(nullptr, pictures.up, pictures.down, pictures.focus, pictures.disabled);
    button.ShowWindow(SW_SHOW);
    return true;
}

// Stops at the first control that cannot be made and returns false; those already made stay. The
// methods that use the controls therefore check for a window handle first. The font is created
// only if it does not exist yet.
bool WaveFormsFrame::CreateControls() {
    if (!m_GraphFont.GetSafeHandle())
        m_GraphFont.CreateFont(-9, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                               m_options.graphFont);
    if (!MakeButton(m_PdfButton, kIdPdf, IsPDFProtected() ? kPdfProtectedPictures : kPdfPictures) ||
        !MakeButton(m_PrintButton, kIdPrint, kPrintPictures) ||
        !MakeButton(m_ZoomInButton, kIdZoomIn, kZoomInPictures) ||
        !MakeButton(m_ZoomOutButton, kIdZoomOut, kZoomOutPictures))
        return false;
    if (m_options.exclusionSwitch) {
        if (!m_ExcludeCheck.Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(), &m_Wnd,
                                   kIdExclude) ||
            !m_ExcludeLabel.Create(u"", WS_CHILD | SS_LEFT, CRect(), &m_Wnd, kIdExcludeLabel))
            return false;
        m_ExcludeCheck.SetCheck(BST_UNCHECKED);
        m_ExcludeLabel.SetWindowText(LoadText(kTextExclude));
        m_ExcludeLabel.ShowWindow(SW_SHOW);
    }
    if (!m_Report.Create(CRect(), &m_Wnd, kIdReport)) return false;
    for (CScrollBar* bar : {&m_ZoomBar, &m_PositionBar}) {
        // Both bars get the same id, so OnHScroll tells them apart by their address.
        if (!bar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(), &m_Wnd, static_cast<UINT>(-1))) return false;
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 1, 1, 0, 0};
        bar->SetScrollInfo(&si, TRUE);
    }
    return true;
}

// Describes the one tool, the report window itself. Adding, showing and hiding must all pass the
// same hwnd and uId, by which the tooltip finds its tool. The callback text makes the tooltip ask
// for its text through OnToolTipNeedText, and TTF_TRACK leaves its position to TrackPosition.
TOOLINFO WaveFormsFrame::Tool() const {
    TOOLINFO ti;
    ti.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = m_Wnd.GetSafeHwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(m_Wnd.GetSafeHwnd());
    ti.lpszText = LPSTR_TEXTCALLBACK;
    return ti;
}

void WaveFormsFrame::CreateToolTip() {
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(&m_Wnd, TTS_ALWAYSTIP)) return;
    const TOOLINFO tool = Tool();
    tip->AddTool(tool);
    tip->TrackActivate(TRUE, &tool);
    tip->SetMaxTipWidth(-1);
    tip->SetDelayTime(TTDT_AUTOPOP, 32767);
    tip->SetDelayTime(TTDT_INITIAL, 200);
    tip->SetDelayTime(TTDT_RESHOW, 200);
    tip->Activate(TRUE);
    // The member is set only once the tooltip is complete. If its creation failed it stays null,
    // and the report works on without a tooltip.
    m_pToolTip = std::move(tip);
    HideTip();
}

void WaveFormsFrame::Layout(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    CRect r;
    m_Wnd.GetClientRect(&r);
    r.left += m_options.sideInset;
    r.right -= m_options.sideInset;
    const int w = r.Width();
    // The graph takes two thirds, rounded down to a multiple of 2: a width of 1000 gives 666 to
    // the graph and, after a gap of 5, 329 to the text report.
    const int t = (w / 3) * 2;
    const CRect area(r.left, r.top, r.left + t, r.bottom - kBandHeight);
    {
        CClientDC dc(&m_Wnd);
        // The graph answers with the rectangle for the position bar, so this must come before that
        // bar is moved.
        m_rectPositionBar = m_Graph.SetDisplayRectDC(dc, area, 15);
    }
    if (m_Report.GetSafeHwnd()) m_Report.MoveWindow(area.right + 5, area.top, w - t - 5, area.Height(), TRUE);
    if (m_PositionBar.GetSafeHwnd()) m_PositionBar.MoveWindow(&m_rectPositionBar, TRUE);

    // Keeps the button's present size, centres it in the band's height and returns its width. A
    // button without a window returns 0 and takes no width in the row.
    const auto place = [&](MyButton& button, int x) {
        if (!button.GetSafeHwnd()) return 0;
        CRect client;
        button.GetClientRect(&client);
        const int bw = client.Width(), bh = client.Height();
        button.MoveWindow(x, r.bottom - (kBandHeight - bh) / 2 - bh, bw, bh, TRUE);
        return bw;
    };
    // After each step x is the right edge of what was just placed, except that the zoom-out button
    // adds 15 more. The zoom bar thus touches both zoom buttons, and the PDF button stands 30
    // pixels from the zoom-out button.
    int x = r.left;
    x += place(m_ZoomInButton, x + 15) + 15;
    if (m_ZoomBar.GetSafeHwnd()) m_ZoomBar.MoveWindow(x, r.bottom - 34, kZoomBarWidth, 28, TRUE);
    x += kZoomBarWidth;
    x += place(m_ZoomOutButton, x) + 15;
    x += place(m_PdfButton, x + 15) + 15;
    place(m_PrintButton, x + 15);

    if (m_ExcludeCheck.GetSafeHwnd()) m_ExcludeCheck.MoveWindow(area.right + 10, r.bottom - 27, 15, 15, TRUE);
    if (m_ExcludeLabel.GetSafeHwnd())
        m_ExcludeLabel.MoveWindow(area.right + 30, r.bottom - 27, r.right - area.right - 35, 15, TRUE);
}

bool WaveFormsFrame::Draw(CDC& dc) {
    // Start and count go to the graph on each paint, so changing m_window and repainting is enough
    // to move the display. The cursor is drawn last, over the data.
    m_Graph.SetStartOfDisplayDC(static_cast<UINT>(m_window.start));
    m_Graph.SetDiplayedPointCountDC(static_cast<UINT>(m_window.count), true);
    m_Graph.DrawGraphContextDC(dc, &m_GraphFont);
    m_Graph.DrawGraphDataDC(dc, &m_GraphFont);
    m_Graph.DrawCursorDC(dc, false);
    return true;
}

namespace {

// Position, minimum, maximum and page in one step; the bar redrawn only when it is enabled.
void UpdateScrollInfo(CScrollBar& bar, const BarInfo& info) {
    if (!bar.GetSafeHwnd()) return;
    // The page is unsigned in SCROLLINFO; a negative one would become a huge number.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, info.min, info.max, static_cast<UINT>(std::max(info.page, 0)),
                  info.pos,           0};
    bar.SetScrollInfo(&si, bar.IsWindowEnabled());
}

void Enable(CWnd& control, bool on) {
    if (control.GetSafeHwnd()) control.EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

void WaveFormsFrame::EnableControls() {
    Enable(m_ZoomBar, m_window.ZoomEnabled());
    Enable(m_ZoomInButton, m_window.ZoomEnabled());
    Enable(m_ZoomOutButton, m_window.ZoomEnabled());
    Enable(m_PositionBar, m_window.PositionEnabled());
    const bool output = m_window.OutputEnabled(m_Graph.GetChannelCount());
    Enable(m_PdfButton, output);
    Enable(m_PrintButton, output);
}

// Resets the display to the whole recording; m_window must be set first, as the graph and both
// bars are filled from it. With 480 minutes the cursor goes to 240, the zoom bar to 480, and the
// position bar is disabled because nothing is left to scroll.
void WaveFormsFrame::ShowAllMinutes(int minutes) {
    m_window.ShowAll(minutes);
    m_Graph.SetStartOfDisplayDC(0);
    m_Graph.SetCursorPosInDtArray(m_window.cursor);
    m_Graph.SetDiplayedPointCountDC(static_cast<UINT>(m_window.count), true);
    UpdateScrollInfo(m_ZoomBar, m_window.ZoomBar());
    UpdateScrollInfo(m_PositionBar, m_window.PositionBar());
    EnableControls();
}

void WaveFormsFrame::Refresh() {
    m_Wnd.UpdateReport();
    m_Wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // RDW_UPDATENOW paints before RedrawWindow returns, so a block on redrawing the context, set
    // by the caller, lasts for this paint only.
    m_Graph.UnblocContextReDraw();
}

void WaveFormsFrame::OnHScroll(UINT code, CScrollBar* bar) {
    if (bar != &m_ZoomBar && bar != &m_PositionBar) return;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    bar->GetScrollInfo(&si, SIF_ALL);
    const BarInfo info{si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos};
    const std::optional<int> wanted = NewBarPosition(info, code, si.nTrackPos, m_window.count);
    if (!wanted) return;
    bar->SetScrollPos(*wanted, TRUE);
    // The bar may keep less than it was given, so its own answer counts. With 120 of 480 minutes
    // shown from minute 300, a page to the right asks for 420, but the bar keeps 360.
    const int position = bar->GetScrollPos();
    // Mouse drags move the cursor in the graph only. Without this line Zoom would centre on an old
    // minute.
    m_window.cursor = m_Graph.GetCursorPosInDtArray();
    if (bar == &m_ZoomBar) {
        m_window.Zoom(position);
        Enable(m_PositionBar, m_window.PositionEnabled());
        // A zoom changes both the start and the count, and with them the position bar's range,
        // page and position.
        UpdateScrollInfo(m_PositionBar, m_window.PositionBar());
        if (m_options.zoomKeepsContext) m_Graph.BlocContextReDraw();
    } else {
        m_window.MoveTo(position);
        m_Graph.SetCursorPosInDtArray(m_window.cursor);
        // Only the data moves: axes and legends stay as they are.
        m_Graph.BlocContextReDraw();
    }
    Refresh();
}

void WaveFormsFrame::OnExcludeClicked() {
    // Without the check box, as when the option is off, the mask stays enabled.
    m_Graph.SetDisableMask(m_ExcludeCheck.GetSafeHwnd() && m_ExcludeCheck.GetCheck() == BST_CHECKED);
    m_Graph.BlocContextReDraw();
    Refresh();
}

void WaveFormsFrame::HideTip() {
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
    const TOOLINFO tool = Tool();
    m_pToolTip->TrackActivate(FALSE, &tool);
}

// Shows the graph's value at a point in the tooltip. The text must be in the buffer before the tip
// is activated, since activation asks for it, and the tip can be measured only after that, as its
// size follows the text.
void WaveFormsFrame::ShowTagAt(CPoint point, bool press, int inset) {
    const CString tag = m_Graph.GetValueTagAt(point);
    if (tag == CString(CWaveFormChannel::kNoData)) {
        // Otherwise the tip stays where it was, with its last value.
        if (m_options.hideTipWithoutValue) HideTip();
        return;
    }
    // A longer tag is cut to what the buffer holds.
    const int n = std::min(tag.GetLength(), static_cast<int>(kTipLength) - 1);
    std::copy_n(tag.GetString(), n, m_tipText.get());
    m_tipText[static_cast<std::size_t>(n)] = 0;
    if (press && CWnd::GetFocus() != &m_Wnd) m_Wnd.SetFocus();
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
    // The tool asks for its text again each time it is activated.
    const TOOLINFO tool = Tool();
    m_pToolTip->TrackActivate(TRUE, &tool);
    CRect tip;
    m_pToolTip->GetWindowRect(&tip);
    CPoint corner = point;
    m_Wnd.ClientToScreen(&corner);
    // Puts the tip's lower right corner at the pointer, moved up and left by the inset. For a
    // pointer at (500, 300), a tip of 80 x 20 and an inset of 1, its upper left corner is at (419,
    // 279).
    m_pToolTip->TrackPosition(corner.x - tip.Width() - inset, corner.y - tip.Height() - inset);
}

void WaveFormsFrame::OnLButtonDown(UINT flags, CPoint point) {
    // An exact comparison: a press with Shift, Ctrl or another mouse button held down starts no
    // drag.
    if (flags != MK_LBUTTON) return;
    m_bLeftDrag = true;
    // With the capture, moves and the release still arrive here when the pointer leaves the
    // window.
    m_Wnd.SetCapture();
    {
        CClientDC dc(&m_Wnd);
        m_Graph.MoveCursor(dc, point);
    }
    ShowTagAt(point, true, 0);
}

// A right drag reads values under the pointer without moving the cursor.
void WaveFormsFrame::OnRButtonDown(UINT flags, CPoint point) {
    if (flags != MK_RBUTTON) return;
    m_bRightDrag = true;
    m_Wnd.SetCapture();
    ShowTagAt(point, true, 0);
}

void WaveFormsFrame::OnMouseMove(UINT, CPoint point) {
    if (!m_bLeftDrag && !m_bRightDrag) return;
    if (m_bLeftDrag) {
        CClientDC dc(&m_Wnd);
        m_Graph.MoveCursor(dc, point);
    }
    ShowTagAt(point, false, 1);
}

void WaveFormsFrame::OnLButtonUp(UINT, CPoint) {
    m_bLeftDrag = false;
    ReleaseCapture();
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_pToolTip->IsWindowVisible()) HideTip();
}

void WaveFormsFrame::OnRButtonUp(UINT, CPoint) {
    m_bRightDrag = false;
    ReleaseCapture();
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_pToolTip->IsWindowVisible()) HideTip();
}

// Answers only this report's own tooltip; false tells the caller that the message was not handled.
// The tooltip gets a pointer, not a copy, so the text must stay in a member buffer that outlives
// this call.
bool WaveFormsFrame::OnToolTipNeedText(NMHDR* header, LRESULT* result) {
    if (!header || header->code != TTN_NEEDTEXTW || !m_pToolTip || header->hwndFrom != m_pToolTip->GetSafeHwnd())
        return false;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const bool byWindow = (info->uFlags & TTF_IDISHWND) != 0;
    if (byWindow) info->lpszText = m_tipText.get();
    if (result) *result = byWindow ? TRUE : FALSE;
    return true;
}

// Lets the window's background show through the exclusion label. Null means that the control is
// not the label and the caller picks the brush. The stock brush must not be deleted.
HBRUSH WaveFormsFrame::CtlColor(CDC* dc, CWnd* control) {
    if (!dc || !control || !m_ExcludeLabel.GetSafeHwnd() || control->GetSafeHwnd() != m_ExcludeLabel.GetSafeHwnd())
        return nullptr;
    dc->SetBkMode(TRANSPARENT);
    return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// Picks the pictures again by the present PDF protection, as CreateControls did at the start.
// Returns 0 when there is no button, else 1.
LRESULT WaveFormsFrame::RefreshPdfButton() {
    if (!m_PdfButton.GetSafeHwnd()) return 0;
    const Pictures& p = IsPDFProtected() ? kPdfProtectedPictures : kPdfPictures;
    m_PdfButton.LoadButImage(nullptr, p.up, p.down, p.focus, p.disabled);
    if (m_PdfButton.IsWindowVisible())
        m_PdfButton.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 1;
}

CString WaveFormsFrame::PeriodText() const {
    // A graph without blocks has no first time to name.
    if (m_window.count <= 0 || m_window.start >= m_Graph.GetTotalValueCount()) return CString();
    return WaveFormPeriodName(m_Graph.GetTimeAt(m_window.start), m_window.count, LoadText(kTextMinutes),
                              PeriodSpan::Points);
}

void WaveFormsFrame::SendPeriod(CWnd* view) {
    SendPeriodText(view, PeriodText());
}

// Rebuilds the whole text report for one of the three contents. `figures` is called only when
// there are figures to show, and the WaveFormsText it receives lives just for that call, so it
// must not be kept.
void WaveFormsFrame::BuildText(CWnd* view, WaveFormsContent content, const CString& font, bool japanese,
                               std::span<CGraph* const> histograms,
                               const std::function<void(WaveFormsText&)>& figures) {
    if (!m_Report.GetSafeHwnd()) return;
    m_Report.SetTitle(LoadText(kTextTitle));
    // Drawing is off while the groups are replaced, which avoids flicker; every path from here
    // must reach the line that turns it on again.
    m_Report.SendMessage(WM_SETREDRAW, 0, 0);
    m_Report.DeleteAllItems();
    if (content == WaveFormsContent::NoData) {
        m_Report.AddGroup(LoadText(kTextNoData));
    } else {
        // The view repaints what lies behind the report window.
        if (view && view->GetSafeHwnd()) {
            CRect area;
            m_Report.GetWindowRect(&area);
            view->ScreenToClient(&area);
            view->InvalidateRect(&area, TRUE);
            view->UpdateWindow();
        }
        if (content == WaveFormsContent::NoNight) {
            m_Report.AddGroup(LoadText(kTextSelectPeriod));
        } else if (figures) {
            WaveFormsText text(m_Report, font, japanese);
            figures(text);
        }
    }
    m_Report.SendMessage(WM_SETREDRAW, 1, 0);
    m_Report.SetAllFont(font);
    if (japanese) {
        m_Report.SetGroupProperties(TXT_FONT_NORMAL);
        m_Report.SetTitleProperties(TXT_FONT_NORMAL);
        for (CGraph* graph : histograms)
            if (graph) graph->SetCaptionStyle(TXT_FONT_NORMAL);
    }
    // Turning drawing on again does not repaint what was skipped, so the window is invalidated as
    // a whole.
    m_Report.Invalidate(TRUE);
}

// Writes the whole recording, split by kMinutesPerPage, whatever stretch is on the screen.
void WaveFormsFrame::ExportPDF(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI()) return;
    m_Graph.ExportPDF(doc, y, kMinutesPerPage);
    if (m_Report.GetSafeHwnd()) m_Report.ExportPDF(doc, y, false);
}

void WaveFormsFrame::ExportDisplayedPartPDF(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI()) return;
    // The page takes as many minutes as are shown. The lower limit of 0 keeps a negative count
    // from becoming huge in the cast.
    m_Graph.SetPDFMaxPageSize(static_cast<UINT>(std::max(m_window.count, 0)));
    if (m_window.count > 0)
        m_Graph.DrawWaveFormPartPDF(doc, static_cast<UINT>(m_window.start), static_cast<UINT>(m_window.count));
    // The text report starts on a page of its own, at the caller's y, which drawing the graph part
    // does not change.
    doc.AddPages(1);
    if (m_Report.GetSafeHwnd()) m_Report.ExportPDF(doc, y, false);
}

}  // namespace modkit::morvane
