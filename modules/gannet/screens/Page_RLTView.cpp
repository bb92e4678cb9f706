#include "modules/gannet/screens/Page_RLTView.h"

#include <algorithm>

#include "common/base/HeronMessages.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "platform/ui/CDC.h"

namespace gannet {
namespace {

using namespace pages;

constexpr const char16_t* kIdleStatus = u">>...>>...";
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagentaInk = RGB(255, 0, 255);

// The event traces: status A bit, level when set, level when clear, label.
struct EventTrace {
    BYTE bit;
    int high;
    int low;
    const char16_t* label;
};
constexpr EventTrace kEvents[] = {
    {0x04, 40, 32, u"APN"},  {0x08, 60, 42, u"SNG"},   {0x10, 80, 62, u"HYP"},
    {0x20, 100, 82, u"CYC"}, {0x40, 120, 102, u"RES"}, {0x80, 140, 122, u"RUN"},
};

LOGFONT MakeFont(LONG height) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t* face = u"Arial";
    for (std::size_t i = 0; face[i]; ++i) font.lfFaceName[i] = face[i];
    return font;
}

// The Indicators, Commands, ... bytes of one frame, as the outside system reads them.
BYTE Indicators(BYTE a) {
    BYTE v = 127;
    if (a & 0x10) v = 170;
    if (a & 0x04) v = 213;
    if (a & 0x08) v = 255;
    return v;
}
BYTE Commands(BYTE b) {
    BYTE v = 127;
    if (b & 0x10) v = 170;
    if (b & 0x04) v = 213;
    if (b & 0x08) v = 255;
    if (b & 0x20) v = 41;
    if (b & 0x40) v = 0;
    return v;
}
BYTE CommandFlow(BYTE b) {
    const int flow = b & 3;
    return flow == 1 ? 84 : flow == 2 ? 170 : 127;
}

}  // namespace

modkit::AcqLayout Page_RLTView::RecordLayout() {
    modkit::AcqLayout layout;
    layout.channels = {
        {u"Detection", u"FL", u"Detection signal", u"12", u"-", u"-1", u"1"},
        {u"Pressure", u"PR", u"Pressure", u"11", u"1/10°cmH20", u"0", u"255"},
        {u"Leak", u"LK", u"Leak", u"12", u"1/100°l/s", u"0", u"255"},
        {u"Indicators", u"IND", u"Indicators", u"10", u"-", u"-3", u"3"},
        {u"Commands", u"CMD", u"Commands", u"10", u"-", u"-3", u"3"},
        {u"Cycle detection", u"CYC", u"Cycle detection", u"10", u"-", u"-1", u"1"},
        {u"Respi phase", u"RES", u"Respi phase", u"10", u"-", u"-1", u"1"},
        {u"Det. flow", u"FLO", u"Det. flow", u"10", u"-", u"-1", u"1"},
        {u"Ind. RUN", u"RUN", u"Ind. RUN", u"10", u"-", u"-1", u"1"},
        {u"Cmd. flow", u"CMF", u"Cmd. flow", u"10", u"-", u"0", u"3"},
        {u"Channel6", u"CH6", u"Channel6", u"10", u"-", u"0", u"255"},
    };
    layout.extensionRoom = 7;
    layout.eventSections = true;
    layout.unitSeconds = 10;
    return layout;
}

modkit::RealTimePageLayout Page_RLTView::PageLayout() {
    modkit::RealTimePageLayout layout;
    layout.frameCount = kFrameCount;
    layout.frameBytes = kFrameBytes;
    layout.unitSeconds = 10;
    layout.traces = 3 + std::size(kEvents);
    layout.record = RecordLayout();
    layout.quitCommand = ID_LEAVE_PAGE;
    layout.startCommand = ID_RLT_START;
    layout.stopCommand = ID_RLT_STOP;
    layout.synchroCommand = ID_SYNCHRO;
    layout.synchroStartCommand = ID_SYNCHRO_START;
    layout.settingsCommand = ID_SETTINGS;
    layout.updateCommand = ID_UPDATE;
    layout.quitText = 2464;
    layout.startText = 2505;
    layout.stopText = 2619;
    layout.settingsText = 2448;
    layout.synchroCaption = u"Synchro ACQ";
    layout.idleStatus = kIdleStatus;
    layout.recordingText = 2592;
    layout.recordingEndText = 2593;
    layout.lostText = 2594;
    layout.existsQuestion = 2595;
    layout.stopQuestion = 2596;
    layout.startedText = 2590;
    layout.durationText = 2591;
    layout.waitingText = 2047;
    layout.axisFont = MakeFont(-11);
    layout.statusFont = MakeFont(-12);
    return layout;
}

Page_RLTView::Page_RLTView(CTernAutoData* data)
    : RealTimePageFrame(data, PageLayout()),
      m_RedPen(PS_SOLID, 1, kRed),
      m_BluePen(PS_SOLID, 1, kBlue),
      m_MagentaPen(PS_SOLID, 1, kMagentaInk) {}

Page_RLTView::~Page_RLTView() = default;

CTernAutoData* Page_RLTView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

CString Page_RLTView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

int Page_RLTView::EventY(int value) const {
    return static_cast<int>(m_EventOffset + m_EventSlope * static_cast<float>(value));
}
int Page_RLTView::PressureY(int value) const {
    return static_cast<int>(m_PressureOffset + m_PressureSlope * static_cast<float>(value));
}
int Page_RLTView::FlowY(int value) const {
    return static_cast<int>(m_FlowOffset + m_FlowSlope * static_cast<float>(value));
}

void Page_RLTView::PaintChart(CDC& dc, const CRect& area) {
    CFont axis;
    axis.CreateFontIndirect(&Layout().axisFont);
    CFont* oldFont = dc.SelectObject(&axis);
    const CSize sample = dc.GetTextExtent(u"P (cmH2O) 00.0 ");
    const CSize events = dc.GetTextExtent(LoadText(2646));
    m_TextHeight = std::max<int>(sample.cy, 1);
    const int labels = static_cast<int>(1.5 * std::max(sample.cx, events.cx));
    m_GraphRect = CRect(area.left + labels, area.top + 2, area.right - 2, area.bottom - 2);
    if (m_GraphRect.IsRectEmpty()) {
        dc.SelectObject(oldFont);
        return;
    }
    const CRect& g = m_GraphRect;
    const int h = g.Height();
    const float eventTop = static_cast<float>(g.top + 3);
    const float eventZero = static_cast<float>(g.top + 2 * h / 5 - 3);
    m_EventSlope = (eventTop - eventZero) / 255.0f;
    m_EventOffset = eventZero;
    const float curveTop = static_cast<float>(g.top + 2 * h / 5 + 3);
    const float curveZero = static_cast<float>(g.bottom - 3);
    m_PressureSlope = m_FlowSlope = (curveTop - curveZero) / 255.0f;
    m_PressureOffset = m_FlowOffset = curveZero;
    m_PlotRect = CRect(g.left + 1, g.top + 1, g.right - 1, g.bottom - 1);

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen silver(PS_SOLID, 1, kSilver);
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(&g);
    const auto hline = [&dc](int left, int right, int y) {
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    };
    hline(g.left, g.right, EventY(0));

    dc.SetBkMode(TRANSPARENT);
    const double step = std::abs(10.0 * m_PressureSlope);
    const int every = step > 0 ? static_cast<int>(m_TextHeight / step) + 1 : 1;
    for (int v = 10, line = 1; v <= 250; v += 10, ++line) {
        const int y = PressureY(v);
        dc.SelectObject(&silver);
        hline(g.left + 1, g.right - 1, y);
        if (line % every != 0) continue;
        dc.SelectObject(&black);
        hline(g.left - 3, g.left, y);
        CString text;
        text.Format(u"%02.1f", v / 10.0);
        const CSize size = dc.GetTextExtent(text);
        dc.SetTextColor(kBlue);
        dc.TextOut(g.left - 4 - size.cx, y - size.cy / 2, text);
        text.Format(u"%02.1f", v / 100.0);
        const CSize flow = dc.GetTextExtent(text);
        dc.SetTextColor(kRed);
        dc.TextOut(g.left - 4 - 35 - flow.cx, y - flow.cy / 2, text);
    }

    const int legendX = area.left + 4;
    int y = g.top + h / 2;
    const struct {
        const char16_t* text;
        COLORREF colour;
    } legends[] = {{u"Pr (cmH2O)", kBlue}, {u"Fl (l/s)", kRed}, {u"Lk (l/s)", kMagentaInk}};
    for (const auto& legend : legends) {
        dc.SetTextColor(legend.colour);
        dc.TextOut(legendX, y, legend.text);
        y += m_TextHeight + 2;
    }
    dc.SetTextColor(kBlue);
    dc.TextOut(legendX, EventY(140) - 2 * (m_TextHeight + 2), LoadText(2646));
    for (const EventTrace& e : kEvents) dc.TextOut(legendX, EventY(e.high) - m_TextHeight / 2, e.label);

    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}

void Page_RLTView::DrawFrame(CDC& dc, int x, int frame) {
    CPen& red = m_RedPen;
    CPen& blue = m_BluePen;
    CPen& magenta = m_MagentaPen;
    for (int v = 10; v <= m_GridTop; v += 10) dc.SetPixel(x, PressureY(v), kSilver);
    dc.SetPixel(x, EventY(0), RGB(0, 0, 0));
    dc.SetPixel(x - 1, EventY(0), RGB(0, 0, 0));
    Trace(dc, 0, red, x, FlowY(Sample(0, frame)));
    Trace(dc, 1, blue, x, PressureY(Sample(1, frame)));
    Trace(dc, 2, magenta, x, FlowY(Sample(2, frame)));
    const BYTE a = Sample(3, frame);
    for (std::size_t e = 0; e < std::size(kEvents); ++e)
        Trace(dc, 3 + e, blue, x, EventY((a & kEvents[e].bit) ? kEvents[e].high : kEvents[e].low));
}

void Page_RLTView::FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t k) const {
    const int s = static_cast<int>(k);
    const BYTE a = Sample(3, s);
    const BYTE b = Sample(4, s);
    unit[0][k] = Sample(0, s);
    unit[1][k] = Sample(1, s);
    unit[2][k] = Sample(2, s);
    unit[3][k] = Indicators(a);
    unit[4][k] = Commands(b);
    unit[5][k] = (a & 0x40) ? 133 : 5;
    unit[6][k] = (a & 0x20) ? 192 : 64;
    unit[7][k] = static_cast<BYTE>((a & 3) * 85);
    unit[8][k] = (a & 0x80) ? 133 : 5;
    unit[9][k] = CommandFlow(b);
    unit[10][k] = Sample(5, s);
}

bool Page_RLTView::EditSettings(CTernAutoSettings& settings, const CTernAutoSettings& defaults) {
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceSettings(settings);
    dialog.SetDeviceDefaultSettings(defaults);
    dialog.SetInitCTRLDone(false);
    dialog.SetDispProgReg(false);
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetNewSettings(settings);
    return true;
}

// The frame keeps the chart still while the dialog is open.
void Page_RLTView::OnSettings() {
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
    if (Data()) {
        CTernAutoSettings edited = Data()->CurrentSettings();
        if (EditSettings(edited, Data()->GetDefaultSettings())) {
            Data()->CurrentSettings() = edited;
            SendToParent(ID_WRITE_SETTINGS);
        }
    }
}

}  // namespace gannet
