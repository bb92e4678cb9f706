// The graph window: its fields, the entry points of drawing, the ranges taken from the data, the
// layout of the drawing rectangle, the projections, pages, title, frame and the window handlers.

#include "common/graphs/CGraph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/base/CDM.h"
#include "common/base/CommonLibrary.h"
#include "common/controls/DrawUtils.h"
#include "common/graphs/GraphResourceIds.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/CException.h"

namespace {

constexpr DWORD kScrollBarTopOrLeftAligned = 0x0002;  // SBS_TOPALIGN / SBS_LEFTALIGN
// An axis with more graduations than this draws only the first ones: a caller's tiny step
// never turns a drawing into an endless loop.
constexpr std::size_t kMaxGraduations = 10000;

bool HasFraction(double v) {
    return v != std::trunc(v);
}

// The status is set outright, so the result counts as valid whatever status the input had. Day
// 45000.75 becomes 45000.
CMyOleDateTime WholeDay(const CMyOleDateTime& date) {
    CMyOleDateTime day(std::trunc(static_cast<double>(date)));
    day.SetStatus(COleDateTime::valid);
    return day;
}

// The status test matters: a null or invalid date is no request for an automatic range, and
// CheckXRangeValues and CheckYRangeValues refuse it later by that same status.
bool IsZeroDate(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && static_cast<double>(date) == 0.0;
}

}  // namespace

CGraph::CGraph() {
    m_titleColor.LoadColor(BYTE(255), BYTE(255), BYTE(255));
    for (CColor* c : {&m_xAxisLineColor, &m_yAxisLineColor, &m_xAxisColor, &m_yAxisColor, &m_xAxisLimitsColor})
        c->LoadColor(BYTE(77), BYTE(77), BYTE(77));
    m_paletteLow = 0;
    m_paletteHigh = LoadStandardPalette();
    ResetGraph();
    // The handlers are mapped as member pointers, and a pointer to a virtual method calls the
    // override. A derived graph therefore changes what the zoom button does by overriding
    // OnBnClickedButtonZoom, without mapping the command again.
    MapCommand(graphs::IDC_GRAPH_OPTIONS, &CGraph::OnBnClickedButtonOptions);
    MapCommand(graphs::IDC_GRAPH_ZOOM, &CGraph::OnBnClickedButtonZoom);
    MapCommand(graphs::ID_GRAPH_OPTIONS_PRINT, &CGraph::OnMenuOptionsPrint);
}

// ResetGraph comes first and takes down the buttons while the graph object is still whole; the
// scroll bars follow. Each handle is tested because a graph may be drawn to a PDF or a foreign
// context without its window ever being created.
CGraph::~CGraph() {
    ResetGraph();
    if (m_hScroll.GetSafeHwnd()) m_hScroll.DestroyWindow();
    if (m_vScroll.GetSafeHwnd()) m_vScroll.DestroyWindow();
}

BOOL CGraph::Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    if (!CWnd::Create(nullptr, u"Graph", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 1, rect, parent, id, context))
        return FALSE;
    const CRect none;
    if (!m_hScroll.Create(WS_CHILD | SBS_HORZ | kScrollBarTopOrLeftAligned, none, this, static_cast<UINT>(-1)))
        return FALSE;
    if (!m_vScroll.Create(WS_CHILD | SBS_VERT | kScrollBarTopOrLeftAligned, none, this, static_cast<UINT>(-1)))
        return FALSE;
    // Both bars start hidden, as ResetGraph also leaves them, and stay so until a layout has
    // something to scroll.
    m_hScroll.ShowScrollBar(FALSE);
    m_vScroll.ShowScrollBar(FALSE);
    return TRUE;
}

// The pointer is borrowed: the graph keeps ownership, and the curve dies with the next ResetGraph.
// An index out of range gives null, where CCurve::GetItem would throw for a negative one.
CCurve* CGraph::GetCurve(int index) const {
    if (index < 0 || index >= GetCurveCount()) return nullptr;
    return m_curves[static_cast<std::size_t>(index)].get();
}

// Takes ownership, so the curve must come from new and the caller must not delete it. Null is
// ignored.
void CGraph::AddCurve(CCurve* curve) {
    if (curve) m_curves.emplace_back(curve);
}

// Drops the content, not the configuration: curves, change marks, buttons and the zoom state go,
// while axis ranges, fonts, colours and title stay. The constructor calls it before a window
// exists, hence the handle tests. A button's window is destroyed before its object is released.
void CGraph::ResetGraph() {
    m_curves.clear();
    m_settingsChanges.clear();
    if (m_hScroll.GetSafeHwnd()) m_hScroll.ShowScrollBar(FALSE);
    if (m_vScroll.GetSafeHwnd()) m_vScroll.ShowScrollBar(FALSE);
    if (m_zoomButton) {
        if (m_zoomButton->GetSafeHwnd()) m_zoomButton->DestroyWindow();
        m_zoomButton.reset();
    }
    if (m_optionsButton) {
        if (m_optionsButton->GetSafeHwnd()) m_optionsButton->DestroyWindow();
        m_optionsButton.reset();
    }
    m_overflow = 0;
    m_zoomed = 0;
}

// ---- Setters ---------------------------------------------------------------------------------

void CGraph::SetTitle(const CString& title, const CString& fontName, double fontSize, TXT_FONT_STYLE style) {
    m_title = title;
    m_titleFontName = fontName;
    m_titleFontSize = fontSize;
    m_titleFontStyle = style;
}

void CGraph::SetTitleClipRect(double left, double top, double right, double bottom) {
    m_titleClipLeft = left;
    m_titleClipTop = top;
    m_titleClipRight = right;
    m_titleClipBottom = bottom;
}

// The overload chosen also chooses the kind of axis: this one switches X to dates, the one with a
// format to numbers. The limits of the other kind stay in their fields unused. A range whose two
// ends are both zero asks ComputeAxisRanges to take it from the data.
void CGraph::SetXAxisRange(const CMyOleDateTime& from, const CMyOleDateTime& to, GRAPH_AXIS_STEP step) {
    m_xAxisType = GRAPH_AXIS_DATE;
    m_xFromDate = from;
    m_xToDate = to;
    m_xStepKind = step;
}

void CGraph::SetXAxisRange(const CString& caption, const CMyOleDateTime& from, const CMyOleDateTime& to,
                           GRAPH_AXIS_STEP step) {
    m_xCaption = caption;
    SetXAxisRange(from, to, step);
}

void CGraph::SetXAxisRange(const CString& caption, double min, double max, double step, const CString& format) {
    m_xAxisType = GRAPH_AXIS_NUMBER;
    m_xCaption = caption;
    m_xMin = min;
    m_xMax = max;
    m_xStep = step;
    m_xFormat = format;
}

void CGraph::SetYAxisRange(const CString& caption, const CMyOleDateTime& from, const CMyOleDateTime& to,
                           GRAPH_AXIS_STEP step) {
    m_yAxisType = GRAPH_AXIS_DATE;
    m_yCaption = caption;
    m_yFromDate = from;
    m_yToDate = to;
    m_yStepKind = step;
}

void CGraph::SetYAxisRange(const CString& caption, double min, double max, double step, const CString& format) {
    m_yAxisType = GRAPH_AXIS_NUMBER;
    m_yCaption = caption;
    m_yMin = min;
    m_yMax = max;
    m_yStep = step;
    m_yFormat = format;
}

void CGraph::SetXAxisFont(const CString& name, double size) {
    m_xAxisFontName = name;
    // A size of 0 changes the font's name and keeps the size set before.
    if (size != 0) m_xAxisFontSize = size;
}

void CGraph::SetYAxisFont(const CString& name, double size) {
    m_yAxisFontName = name;
    if (size != 0) m_yAxisFontSize = size;
}

void CGraph::SetDrawGrids(int horizontal, int vertical) {
    m_drawHGrid = horizontal;
    m_drawVGrid = vertical;
}

void CGraph::SetDrawAxis(int x, int y) {
    m_drawXAxis = x;
    m_drawYAxis = y;
}

void CGraph::SetCurvesLegendsFont(const CString& name, double size, TXT_FONT_STYLE style) {
    m_legendsFontName = name;
    m_legendsFontSize = size;
    m_legendsFontStyle = style;
}

void CGraph::SetTranslateLegende(int x, int y) {
    m_legendShiftX = x;
    m_legendShiftY = y;
}

void CGraph::SetGridLineWidth(double width, double dashOn, double dashOff) {
    m_gridLineWidth = width;
    m_gridDashOn = dashOn;
    m_gridDashOff = dashOff;
}

int CGraph::SettingsHaveBeenChanged(const CMyOleDateTime& date) const {
    for (const CMyOleDateTime& d : m_settingsChanges)
        if (d == date) return 1;
    return 0;
}

// ---- Ratios ----------------------------------------------------------------------------------

int CGraph::RATIO_X(double points) const {
    // The ratio is pixels per point, the resolution divided by 72: at 96 dots per inch 15 points
    // become 20 pixels. Rounding happens here, at the last step, so that layout in points keeps
    // its precision; RATIO_DRECT leaves it out altogether.
    return CDM::Round(points * m_hRatio);
}

int CGraph::RATIO_Y(double points) const {
    return CDM::Round(points * m_vRatio);
}

CRect CGraph::RATIO_RECT(const CRect& points) const {
    return CRect(RATIO_X(points.left), RATIO_Y(points.top), RATIO_X(points.right), RATIO_Y(points.bottom));
}

CRect CGraph::RATIO_RECT(const CDoubleRect& points) const {
    return CRect(RATIO_X(points.left), RATIO_Y(points.top), RATIO_X(points.right), RATIO_Y(points.bottom));
}

CDoubleRect CGraph::RATIO_DRECT(const CDoubleRect& points) const {
    return CDoubleRect(points.left * m_hRatio, points.top * m_vRatio, points.right * m_hRatio,
                       points.bottom * m_vRatio);
}

// ---- Entry points ----------------------------------------------------------------------------

void CGraph::Draw(CDC* dc, const CRect& pixels) {
    // Converts the pixels to points and hands over to the overload for points, which sets up the
    // device and then runs the common drawing. At 96 dots per inch a client area 960 pixels wide
    // becomes 720 points.
    if (!dc || !dc->GetSafeHdc()) return;
    const int lx = dc->GetDeviceCaps(LOGPIXELSX);
    const int ly = dc->GetDeviceCaps(LOGPIXELSY);
    if (lx <= 0 || ly <= 0) return;  // a context without a resolution cannot place points
    const CDoubleRect points(pixels.left * 72.0 / lx, pixels.top * 72.0 / ly, pixels.right * 72.0 / lx,
                             pixels.bottom * 72.0 / ly);
    // The region has the same corner size as the frame that DrawFrameDC draws and lies one pixel
    // outside it, so the curves cannot spill past the round corners and the frame's own line is
    // not cut.
    CRgn clip;
    if (m_drawFrame == 1)
        clip.CreateRoundRectRgn(pixels.left - 1, pixels.top - 1, pixels.right + 1, pixels.bottom + 1, 10, 10);
    else
        clip.CreateRectRgnIndirect(&pixels);
    dc->SelectClipRgn(&clip);
    dc->FillSolidRect(&m_plotAreaPx, RGB(255, 255, 255));
    Draw(dc, points);
    // A null region removes the clip altogether; it does not bring back one that the caller had
    // selected before the call.
    dc->SelectClipRgn(nullptr);
}

void CGraph::Draw(CDC* dc, const CDoubleRect& points) {
    if (!dc || !dc->GetSafeHdc()) return;
    const int lx = dc->GetDeviceCaps(LOGPIXELSX);
    const int ly = dc->GetDeviceCaps(LOGPIXELSY);
    if (lx <= 0 || ly <= 0) return;
    // The mode, the context and both ratios must stand before the common Draw runs, since layout,
    // projection and every drawer that asks IsDC or IsPDF depend on them. The context is borrowed
    // from the caller.
    m_outputMode = GRAPH_OUTPUT_DC;
    m_dc = dc;
    m_hRatio = lx / 72.0;
    m_vRatio = ly / 72.0;
    m_firstPage = 0;
    Draw(points);
}

void CGraph::Draw(const CDoubleRect& rect) {
    // The order matters. ComputeAxisRanges sets the steps that CheckRangesValues judges, and
    // ComputeProjections sets the scales that the drawers use. Grids, axes and legends are painted
    // over the curves. Frame and title come last and outside the test, so a graph without data has
    // them too.
    m_drawRect = rect;
    m_drawRect.NormalizeRect();
    ComputeAxisRanges();
    // A rectangle without area (a page of size 0) has no room for a plot: it says so.
    const int ok = CheckRangesValues() && m_drawRect.Width() > 0 && m_drawRect.Height() > 0;
    if (DataAvailable() == 1 && ok) {
        ComputeProjections();
        DrawCurves();
        DrawGrids();
        DrawAxis();
        DrawCurvesLegends();
    } else {
        DrawNoData();
    }
    DrawFrame();
    DrawTitle();
}

// Counts curves, not points. A curve without points passes here, but with an open number range its
// step comes out as 0, CheckRangesValues refuses it, and the graph reports no data after all.
int CGraph::DataAvailable() {
    return m_curves.empty() ? 0 : 1;
}

// ---- Ranges ----------------------------------------------------------------------------------

void CGraph::ComputeAxisRanges() {
    // An axis is open when both its ends are zero. The range found is stored in the same fields,
    // so the next drawing takes it as given and does not search the data again; to have it follow
    // new data, set both ends back to zero.
    const bool xOpen = m_xAxisType == GRAPH_AXIS_NUMBER ? (m_xMin == 0 && m_xMax == 0)
                                                        : (IsZeroDate(m_xFromDate) && IsZeroDate(m_xToDate));
    const bool yOpen = m_yAxisType == GRAPH_AXIS_NUMBER ? (m_yMin == 0 && m_yMax == 0)
                                                        : (IsZeroDate(m_yFromDate) && IsZeroDate(m_yToDate));
    if (!xOpen && !yOpen) return;

    bool first = true;
    for (const auto& curve : m_curves) {
        if (!curve) continue;
        for (const CCurveItem& item : curve->GetItems()) {
            // Not drawn either; as the first item it would have made every range not a number.
            if (!std::isfinite(item.GetX()) || !std::isfinite(item.GetY()) || !std::isfinite(item.GetYMin())) continue;
            // A plain item has a lower end of 0, so an automatic Y range takes in zero: y = 5
            // gives 0 to 5, and y = -3 gives -3 to 0. A range item contributes its two ends, in
            // whichever order they were given.
            const double lo = std::min(item.GetYMin(), item.GetY());
            const double hi = std::max(item.GetYMin(), item.GetY());
            const CMyOleDateTime day = WholeDay(item.GetDate());
            // The first usable item sets the range instead of widening it. Compared with the zeros
            // that mark an open range, X values from 100 to 200 would give 0 to 200.
            if (first) {
                if (xOpen) {
                    m_xMin = m_xMax = item.GetX();
                    m_xFromDate = m_xToDate = day;
                }
                if (yOpen) {
                    m_yMin = lo;
                    m_yMax = hi;
                    m_yFromDate = m_yToDate = day;
                }
                first = false;
                continue;
            }
            if (xOpen) {
                m_xMin = std::min(m_xMin, item.GetX());
                m_xMax = std::max(m_xMax, item.GetX());
                if (static_cast<double>(day) < static_cast<double>(m_xFromDate)) m_xFromDate = day;
                if (static_cast<double>(day) > static_cast<double>(m_xToDate)) m_xToDate = day;
            }
            if (yOpen) {
                m_yMin = std::min(m_yMin, lo);
                m_yMax = std::max(m_yMax, hi);
                if (static_cast<double>(day) < static_cast<double>(m_yFromDate)) m_yFromDate = day;
                if (static_cast<double>(day) > static_cast<double>(m_yToDate)) m_yToDate = day;
            }
        }
    }
    if (xOpen) {
        if (HasFraction(m_xMax)) m_xMax += (m_xMax - m_xMin) * 0.05;
        if (m_xAxisType == GRAPH_AXIS_NUMBER)
            m_xStep = (m_xMax - m_xMin) / 10;
        else
            m_xStepKind = GRAPH_STEP_DAY;
    }
    // A fractional maximum gets 5 percent of headroom, a whole one stays on the edge: 0 to 7.5
    // becomes 0 to 7.875 with a step of 0.7875, while 0 to 10 keeps its ends and steps by 1. Where
    // every value is the same, the step is 0 and the range is refused later.
    if (yOpen) {
        if (HasFraction(m_yMax)) m_yMax += (m_yMax - m_yMin) * 0.05;
        if (m_yAxisType == GRAPH_AXIS_NUMBER)
            m_yStep = (m_yMax - m_yMin) / 10;
        else
            m_yStepKind = GRAPH_STEP_DAY;
    }
    m_xFormat = HasFraction(m_xStep) ? u"%.2f" : u"%.f";
    m_yFormat = HasFraction(m_yStep) ? u"%.2f" : u"%.f";
}

// A step that is not above zero (or not a number) would never reach the end of the range: such
// a range is refused like a step of 0, and the graph says it has no data.
int CGraph::CheckXRangeValues() {
    if (m_xAxisType == GRAPH_AXIS_NUMBER) {
        if (!(m_xStep > 0) || !std::isfinite(m_xMin) || !std::isfinite(m_xMax)) return 0;
        // A reversed range is put in order in the fields themselves: 10 to 0 becomes 0 to 10.
        // Later code can rely on min not being above max; running the axis the other way is the
        // business of m_reverseX and m_reverseY.
        if (m_xMax < m_xMin) std::swap(m_xMin, m_xMax);
    } else if (m_xAxisType == GRAPH_AXIS_DATE) {
        if (m_xFromDate.GetStatus() != COleDateTime::valid || m_xToDate.GetStatus() != COleDateTime::valid ||
            m_xStepKind == GRAPH_STEP_NONE)
            return 0;
        if (static_cast<double>(m_xFromDate) > static_cast<double>(m_xToDate)) std::swap(m_xFromDate, m_xToDate);
    }
    return 1;
}

int CGraph::CheckYRangeValues() {
    if (m_yAxisType == GRAPH_AXIS_NUMBER) {
        if (!(m_yStep > 0) || !std::isfinite(m_yMin) || !std::isfinite(m_yMax)) return 0;
        if (m_yMax < m_yMin) std::swap(m_yMin, m_yMax);
    } else if (m_yAxisType == GRAPH_AXIS_DATE) {
        if (m_yFromDate.GetStatus() != COleDateTime::valid || m_yToDate.GetStatus() != COleDateTime::valid ||
            m_yStepKind == GRAPH_STEP_NONE)
            return 0;
        if (static_cast<double>(m_yFromDate) > static_cast<double>(m_yToDate)) std::swap(m_yFromDate, m_yToDate);
    }
    return 1;
}

// Both checks run before their results are combined, because they also put reversed ranges in
// order. Joined directly with &&, a refused X range would leave the Y range unchecked and
// unswapped.
int CGraph::CheckRangesValues() {
    const int x = CheckXRangeValues();
    const int y = CheckYRangeValues();
    return x && y;
}

std::vector<double> CGraph::Graduations(double min, double max, double step) {
    std::vector<double> values;
    if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max)) return values;
    for (double v = min; v <= max && values.size() < kMaxGraduations; v += step) {
        values.push_back(v);
        if (v + step == v) break;  // the step is lost below the value's precision
    }
    return values;
}

// ---- Layout and projections ------------------------------------------------------------------

void CGraph::ComputeProjections() {
    // The caption case below changes the drawing rectangle through the reference r, for this
    // layout alone. The saved copy goes back at the end, because the frame and the title are drawn
    // later from the full rectangle.
    const CDoubleRect saved = m_drawRect;
    CDoubleRect& r = m_drawRect;
    if (m_xCaptionUnderAxis && m_outputMode == GRAPH_OUTPUT_DC) {
        double h = 15;
        if (m_dc) h = m_dc->GetTextExtent(m_xCaption).cy;
        r.top += 5;
        r.bottom -= h;
        // Widening the rectangle offsets the margin that is taken off for legends. At a width of
        // 400 it grows to 520, the margin is then 156, and the plot ends 364 from the left instead
        // of 280.
        r.right += CDM::Round(0.3 * r.Width());
    }
    const double w = r.Width();
    const double v = r.Height();
    // The wide margin is for the legends, the narrow one for the Y axis, and they change sides
    // when X is reversed. At a width of 400 the plot normally runs from 40 to 280 and the legends
    // from 295 to 400.
    double a = m_reverseX ? 0.3 * w : 0.1 * w;
    const double b = m_reverseX ? 0.1 * w : 0.3 * w;
    // A narrow graph's tenth cannot hold its widest Y label ("100" of a percentage, cut to
    // "00"): on the screen the plot then starts right of it.
    if (!m_reverseX && m_drawYAxis && IsDC()) {
        CDCTxtBox box(m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_RIGHT, TXT_ALIGN_CENTER);
        double widest = 0;
        for (double value : Graduations(m_yMin, m_yMax, m_yStep)) {
            CString text;
            text.Format(m_yFormat, value);
            widest = std::max(widest, box.GetTextWidth(m_dc, text));
        }
        // The labels end 4 points left of the axis.
        a = std::max(a, widest + 5);
    }
    m_plotLeft = r.left + a;
    m_plotRight = r.right - b;
    m_plotTop = r.top + 0.15 * v;
    m_plotBottom = r.bottom - 0.15 * v;
    if (!m_reverseX)
        m_legendsRect = CDoubleRect(m_plotRight + 15, m_plotTop, r.right, m_plotBottom);
    else
        m_legendsRect = CDoubleRect(r.left, m_plotTop, m_plotLeft, m_plotBottom);

    double x0 = m_xMin, x1 = m_xMax;
    if (m_reverseX) std::swap(x0, x1);
    // Y grows downwards on the page, so the maximum belongs to the top edge. This gives the Y
    // scale a negative sign unless the axis is reversed.
    double y0 = m_yMax, y1 = m_yMin;
    if (m_reverseY) std::swap(y0, y1);
    if (FindHistogram(0) != -1) {
        x0 -= m_xStep / 2;
        x1 += m_xStep / 2;
    }
    ComputeProjections(m_plotLeft, m_plotRight, m_plotTop, m_plotBottom, x0, x1, y0, y1);
    m_drawRect = saved;
}

// Fits a straight line through two pairs per axis: x0 lands on p0 and x1 on p1, likewise y on q.
// With 0 to 10 on 40 to 280 the scale is 24 and the offset 40, so 5 lands on 160. With 100 at 30
// and 0 at 130 the Y scale is -1 and the offset 130.
void CGraph::ComputeProjections(double p0, double p1, double q0, double q1, double x0, double x1, double y0,
                                double y1) {
    // Equal values would divide by zero and equal edges would flatten the plot to a line. In those
    // cases the scales of the previous call stay in force.
    if (p0 == p1 || q0 == q1 || x0 == x1 || y0 == y1) return;
    m_xScale = (p1 - p0) / (x1 - x0);
    m_xOffset = (p0 * x1 - p1 * x0) / (x1 - x0);
    m_yScale = (q1 - q0) / (y1 - y0);
    m_yOffset = (q0 * y1 - q1 * y0) / (y1 - y0);
}

// X goes through the parent graph when there is one, so a child lines up with its parent's
// columns. ProjectY has no such step: each graph keeps its own vertical scale.
double CGraph::ProjectX(double x) {
    if (m_parentGraph) return m_parentGraph->ProjectX(x);
    return m_xScale * x + m_xOffset;
}

double CGraph::ProjectX(double x, int& page) {
    if (m_parentGraph) return m_parentGraph->ProjectX(x, page);
    return m_xScale * x + m_xOffset;
}

double CGraph::ProjectX(const CMyOleDateTime& date) {
    if (m_parentGraph) return m_parentGraph->ProjectX(date);
    // The caller does not want the page, but the virtual overload reports one, so it goes into a
    // local. A derived graph that places dates in its own way is still reached through that call.
    int scratch = m_firstPage;
    return ProjectX(date, scratch);
}

double CGraph::ProjectX(const CMyOleDateTime& date, int& page) {
    if (m_parentGraph) return m_parentGraph->ProjectX(date, page);
    // The time of day is dropped, so the items of one day share one X: 45000.25 and 45000.75 both
    // project as 45000.
    return ProjectX(std::trunc(static_cast<double>(date)));
}

double CGraph::ProjectY(double y) {
    return m_yScale * y + m_yOffset;
}

double CGraph::ProjectY(const CMyOleDateTime& date) {
    return ProjectY(std::trunc(static_cast<double>(date)));
}

// Works out the position and the page without turning to that page; ProjectCurveItem builds on it
// and does turn. The page starts as m_firstPage and stays so unless the projection of X changes
// it. A caller must test the result before using x and y, as they may not be finite.
int CGraph::ProjectItemOnPage(const CCurveItem& item, double& x, double& y, int& page) {
    x = 0;
    y = 0;
    page = m_firstPage;
    x = m_xAxisType == GRAPH_AXIS_DATE ? ProjectX(item.GetDate(), page) : ProjectX(item.GetX(), page);
    y = m_yAxisType == GRAPH_AXIS_DATE ? ProjectY(item.GetDate()) : ProjectY(item.GetY());
    // A value that is not a number (a mean of no samples) has no place: every drawer leaves the
    // item out, as it does an item the curve does not have.
    return std::isfinite(x) && std::isfinite(y) ? 1 : 0;
}

int CGraph::ProjectItemOnPage(const CCurveItem& item, double& x, double& yMin, double& y, int& page) {
    yMin = 0;
    const int found = ProjectItemOnPage(item, x, y, page);
    yMin = ProjectY(item.GetYMin());
    return found && std::isfinite(yMin) ? 1 : 0;
}

int CGraph::ProjectCurveItem(const CCurveItem& item, double& x, double& y) {
    int page = m_firstPage;
    const int found = ProjectItemOnPage(item, x, y, page);
    // Moves the document to the item's page so that what is drawn next lands there, even when the
    // item itself is refused. Comparing first avoids a needless change of page. On the screen
    // GetCurrentPage gives 0 and GotoPage does nothing.
    if (page != GetCurrentPage()) GotoPage(page);
    return found;
}

int CGraph::ProjectCurveItem(const CCurveItem& item, double& x, double& yMin, double& y) {
    int page = m_firstPage;
    const int found = ProjectItemOnPage(item, x, yMin, y, page);
    if (page != GetCurrentPage()) GotoPage(page);
    return found;
}

int CGraph::ProjectCurveItem(CCurve* curve, int index, double& x, double& y) {
    CCurveItem item;
    // The negative index is caught here because CCurve::GetItem throws for it; past the end
    // GetItem returns 0. Either way the outputs are zeroed, so the caller never reads what they
    // held before.
    if (!curve || index < 0 || curve->GetItem(index, item) == 0) {
        x = y = 0;
        return 0;
    }
    return ProjectCurveItem(item, x, y);
}

int CGraph::ProjectCurveItem(CCurve* curve, int index, double& x, double& yMin, double& y) {
    CCurveItem item;
    if (!curve || index < 0 || curve->GetItem(index, item) == 0) {
        x = yMin = y = 0;
        return 0;
    }
    return ProjectCurveItem(item, x, yMin, y);
}

// ---- Pages and scrolling ---------------------------------------------------------------------

int CGraph::GetPageCount() {
    // A child graph is laid out on its parent's pages, so the parent's count is the one that
    // holds.
    return m_parentGraph ? m_parentGraph->GetPageCount() : m_pageCount;
}

int CGraph::GetCurrentPage() {
    if (m_outputMode == GRAPH_OUTPUT_PDF && m_pdfDocument) return m_pdfDocument->GetCurrentPage();
    return 0;
}

void CGraph::GotoPage(int page) {
    if (m_outputMode == GRAPH_OUTPUT_PDF && m_pdfDocument) m_pdfDocument->GotoPage(page);
}

void CGraph::GetScrolledHOffset(double& offset) {
    offset = m_xMin;
    // A scroll position counts units of the axis and applies to the screen alone. Scrolled by 3, a
    // range from 10 starts at 13 in the window and still at 10 in a PDF, which has no scroll bar.
    if (m_outputMode == GRAPH_OUTPUT_DC) offset += m_hScrollPos;
}

void CGraph::GetScrolledHOffset(CMyOleDateTime& offset) {
    // This may be called before the first drawing, when an open range has not yet been taken from
    // the data; the range is then worked out now, so that the offset is a real first day.
    if (IsZeroDate(m_xFromDate)) ComputeAxisRanges();
    offset = m_xFromDate;
    if (m_outputMode == GRAPH_OUTPUT_DC) offset += COleDateTimeSpan(static_cast<double>(m_hScrollPos));
}

void CGraph::GetScrolledVOffset(double& offset) {
    offset = m_yMin;
    if (m_outputMode == GRAPH_OUTPUT_DC) offset += m_vScrollPos;
}

void CGraph::GetScrolledVOffset(CMyOleDateTime& offset) {
    offset = m_yFromDate;
    if (m_outputMode == GRAPH_OUTPUT_DC) offset += COleDateTimeSpan(static_cast<double>(m_vScrollPos));
}

// ---- Title, frame, no data -------------------------------------------------------------------

void CGraph::DrawTitle() {
    if (m_title.IsEmpty()) return;
    CDoubleRect r = m_drawRect;
    // A clip side of 0 means "not set" and keeps that side of the drawing rectangle, so the sides
    // can be set one by one. A position of exactly 0 cannot be asked for this way.
    if (m_titleClipLeft != 0) r.left = m_titleClipLeft;
    if (m_titleClipTop != 0) r.top = m_titleClipTop;
    if (m_titleClipRight != 0) r.right = m_titleClipRight;
    if (m_titleClipBottom != 0) r.bottom = m_titleClipBottom;
    if (r.left == r.right || r.top == r.bottom) return;
    if (IsPDF()) {
        // The title is repeated on the pages that the graph spreads over, as DrawFramePDF does
        // with the frame.
        OnEveryPage([&] {
            CPDFTxtBox box(m_pdf);
            box.SetFont(m_titleFontName, m_titleFontSize);
            box.SetHAlign(m_titleHAlign);
            box.SetVAlign(m_titleVAlign);
            box.SetFontStyle(m_titleFontStyle);
            box.SetTransparent(false);
            box.Draw(m_title, r, PDF_TXT_FIT_BOX);
        });
    } else if (IsDC()) {
        const int oldMode = m_dc->SetBkMode(OPAQUE);
        CDCTxtBox box;
        box.SetFont(m_titleFontName, m_titleFontSize);
        box.SetVAlign(m_titleVAlign);
        box.SetHAlign(TXT_ALIGN_LEFT);
        box.SetFontStyle(m_titleFontStyle);
        box.SetFontColor(m_titleColor);
        box.Draw(m_dc, u" " + m_title + u" ", r.left + 20, r.top + 2, r.right, r.bottom);
        m_dc->SetBkMode(oldMode);
    }
}

void CGraph::DrawFrame() {
    if (m_drawFrame == 0) return;
    if (IsPDF())
        DrawFramePDF();
    else if (IsDC())
        DrawFrameDC();
}

void CGraph::DrawFramePDF() {
    OnEveryPage([&] {
        m_pdf->setlinewidth(0.5);
        CColor black;
        black.LoadColor(0.0, 0.0, 0.0, 1.0);
        m_pdf->SetColor(u"stroke", black);
        m_pdf->Rect(m_drawRect);
        m_pdf->stroke();
    });
}

void CGraph::DrawFrameDC() {
    const CRect frame = RATIO_RECT(m_drawRect);
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* oldPen = m_dc->SelectObject(&pen);
    // RoundRect fills its inside with the selected brush. The empty brush is what keeps the frame,
    // drawn after the curves, from painting over them.
    CGdiObject* oldBrush = m_dc->SelectStockObject(NULL_BRUSH);
    const int oldMode = m_dc->SetBkMode(TRANSPARENT);
    m_dc->RoundRect(frame.left, frame.top, frame.right, frame.bottom, 10, 10);
    if (!m_title.IsEmpty() && m_titleDrawBorder) {
        CBrush band;
        if (CreateBitmapBrush(graphs::IDB_GRAPH_TITLE_BAND, band)) {
            // The band reaches one pixel beyond the frame at the top and the sides, so it covers
            // the frame's line there.
            const CRect r(frame.left - 1, frame.top - 1, frame.right + 1, frame.top - 1 + 22);
            m_dc->FillRect(&r, &band);
        }
    }
    // The options button is made by the first framed drawing that has a window to put it in, and
    // again after ResetGraph has dropped it. It goes into the member only once its window exists;
    // after a failure the local pointer frees it and the next drawing tries again.
    if (CanShowOptions() && !m_optionsButton && GetSafeHwnd()) {
        auto button = std::make_unique<MyButton>();
        CString text;
        text.LoadString(graphs::IDS_GRAPH_OPTIONS);
        if (button->Create(text, WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(1, 1, 21, 21), this,
                           graphs::IDC_GRAPH_OPTIONS)) {
            button->LoadButImage(GetGraphicsHINSTANCE(), graphs::IDB_GRAPH_OPTIONS, 0, graphs::IDB_GRAPH_OPTIONS_FOCUS,
                                 0);
            if (m_tooltip.GetSafeHwnd()) {
                m_tooltip.AddTool(button.get(), graphs::IDS_GRAPH_OPTIONS);
                m_tooltip.Activate(TRUE);
            }
            m_optionsButton = std::move(button);
        }
    }
    m_dc->SetBkMode(oldMode);
    // The old objects must be selected back before the function ends: the pen is a local, and GDI
    // does not delete a pen that is still selected into a context.
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void CGraph::DrawNoData() {
    CString text;
    text.LoadString(graphs::IDS_NO_DATA_AVAILABLE);
    if (IsPDF()) {
        CPDFTxtBox box(m_pdf);
        box.SetHAlign(TXT_ALIGN_CENTER);
        box.SetVAlign(TXT_ALIGN_CENTER);
        box.SetFontStyle(TXT_FONT_ITALIC);
        box.Draw(text, m_drawRect, PDF_TXT_FIT_NONE);
    } else if (IsDC()) {
        CDCTxtBox box;
        box.SetHAlign(TXT_ALIGN_CENTER);
        box.SetFontStyle(TXT_FONT_ITALIC);
        box.Draw(m_dc, text, m_drawRect.left, m_drawRect.top + 50, m_drawRect.right, m_drawRect.bottom);
    }
}

// ---- Window ----------------------------------------------------------------------------------

BOOL CGraph::PreTranslateMessage(MSG* msg) {
    // The tooltip control learns of mouse movement from the messages relayed here; without this
    // the tips of the buttons would not appear.
    if (m_tooltip.GetSafeHwnd()) m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

int CGraph::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // A failed tooltip does not fail the window. The places that use it test its handle first and
    // simply go without tips.
    if (m_tooltip.Create(this, TTS_ALWAYSTIP)) m_tooltip.SetMaxTipWidth(500);
    return 0;
}

void CGraph::OnDestroy() {
    if (m_tooltip.GetSafeHwnd()) m_tooltip.DestroyWindow();
    CWnd::OnDestroy();
}

void CGraph::OnPaint() {
    // The paint context must be created even if little is drawn: it validates the update region,
    // and without it Windows would keep sending paint messages.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (DataAvailable() == 1) dc.FillSolidRect(&client, RGB(255, 255, 255));
    Draw(&dc, client);
}

namespace {

// The new position for a scroll code, or false for a code that moves nothing.
bool ScrollTarget(UINT code, UINT pos, const SCROLLINFO& info, int& target) {
    // Serves both directions, since the horizontal codes have the same numbers as their vertical
    // counterparts. The target is not limited here: from position 2 a page of 5 back gives -3, and
    // the callers deal with that in their own ways.
    switch (code) {
        case SB_LINELEFT:
            target = info.nPos - 1;
            return true;
        case SB_LINERIGHT:
            target = info.nPos + 1;
            return true;
        case SB_PAGELEFT:
            target = info.nPos - static_cast<int>(info.nPage);
            return true;
        case SB_PAGERIGHT:
            target = info.nPos + static_cast<int>(info.nPage);
            return true;
        case SB_LEFT:
            target = info.nMin;
            return true;
        case SB_RIGHT:
            target = info.nMax;
            return true;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            target = static_cast<int>(pos);
            return true;
        default:
            return false;
    }
}

}  // namespace

void CGraph::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    if (scrollBar && scrollBar == &m_hScroll) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        m_hScroll.GetScrollInfo(&info, SIF_ALL);
        const int old = m_hScrollPos;
        int target = 0;
        if (ScrollTarget(code, pos, info, target)) {
            // The control limits the position to its range, so it is read back instead of keeping
            // the target: a target of -3 on a bar that starts at 0 leaves 0. The bar must
            // therefore be set before m_hScrollPos is.
            m_hScroll.SetScrollPos(target, FALSE);
            m_hScrollPos = m_hScroll.GetScrollPos();
        }
        // Repaints only if the position moved, and UpdateWindow does it at once, so the plot
        // follows the thumb while it is dragged instead of waiting for the message queue to empty.
        if (m_hScrollPos != old) {
            InvalidateRect(&m_plotAreaPx, TRUE);
            UpdateWindow();
        }
    }
    CWnd::OnHScroll(code, pos, scrollBar);
}

void CGraph::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    if (scrollBar && scrollBar == &m_vScroll) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        m_vScroll.GetScrollInfo(&info, SIF_ALL);
        const int old = m_vScrollPos;
        int target = 0;
        // Here a target outside the range is refused, not limited: a page back that would pass the
        // start leaves the position where it was.
        if (ScrollTarget(code, pos, info, target) && target >= info.nMin && target <= info.nMax) {
            m_vScroll.SetScrollPos(target, TRUE);
            m_vScrollPos = target;
        }
        if (m_vScrollPos != old) {
            InvalidateRect(&m_plotAreaPx, TRUE);
            UpdateWindow();
        }
    }
    CWnd::OnVScroll(code, pos, scrollBar);
}

void CGraph::OnRButtonDown(UINT flags, CPoint point) {
    if (CWnd* parent = GetParent()) {
        NMHDR header{};
        header.hwndFrom = GetSafeHwnd();
        header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        header.code = graphs::NM_GRAPH_RCLICK;
        // SendMessage returns after the parent has handled the notification, which is why the
        // header can live on the stack. A parent that wants it later must copy it.
        parent->SendMessage(WM_NOTIFY, graphs::NM_GRAPH_RCLICK, reinterpret_cast<LPARAM>(&header));
    }
    CWnd::OnRButtonDown(flags, point);
}
