#include "modules/petrel/screens/Page_SamplingView.h"

#include <algorithm>

#include "modules/kit/data/BilevelRecordings.h"
#include "modules/kit/pages/MainPageFrame.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/PageResourceIds.h"
#include "platform/ui/CDC.h"

namespace petrel {
namespace {

using namespace pages;
using namespace modkit::page_commands;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The event lines of the strip: the bit shown, its level when clear (raised by 3 when set).
struct EventLine {
    int bit;
    int low;
    const char16_t* label;
};
constexpr EventLine kEventLines[] = {
    {7, 0, u"PHS"}, {2, 4, u"APN"}, {4, 8, u"SNG"}, {5, 12, u"HYP"}, {6, 16, u"RUN"},
};

}  // namespace

modkit::SamplingPageLayout Page_SamplingView::PageLayout() {
    modkit::SamplingPageLayout layout = modkit::DeviceSamplingLayout();
    layout.frameBytes = kFrameBytes;
    layout.adcBytes = kAdcBytes;
    layout.recordedRows = modkit::bilevel::kSamplingFiles;
    layout.blockSize = kBlockSize;
    layout.record = modkit::bilevel::SamplingRecordLayout();
    for (const modkit::bilevel::SampledFile& f : modkit::bilevel::SamplingFileRows())
        layout.fileRows.push_back({f.row, f.wide});
    layout.adcScaleTop = 325;
    layout.adcGridTop = 300;
    layout.panelFont = modkit::PageFont(u"Arial", -12, FW_DONTCARE);
    return layout;
}

Page_SamplingView::Page_SamplingView(CTernBilData* data, int displayChannels)
    : SamplingPageFrame(data, PageLayout(), displayChannels) {}

Page_SamplingView::~Page_SamplingView() = default;

CTernBilData* Page_SamplingView::Data() const {
    return static_cast<CTernBilData*>(m_pData);
}

CString Page_SamplingView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

std::array<WORD, Page_SamplingView::kRows> Page_SamplingView::DecodeFrame(const std::vector<BYTE>& f) {
    std::array<WORD, kRows> rows{};
    if (f.size() < 24) return rows;
    rows[0] = static_cast<WORD>(f[1] * 2);
    rows[1] = static_cast<WORD>(f[2] * 2);
    rows[2] = f[3];
    rows[3] = f[4];
    rows[4] = static_cast<WORD>(f[5] << 8 | f[6]);
    rows[5] = f[7];
    rows[6] = static_cast<WORD>(f[8] * 2 + 100);
    for (std::size_t r = 7; r < static_cast<std::size_t>(kRows); ++r) rows[r] = f[r + 2];
    return rows;
}

void Page_SamplingView::DecodeFrameSettings(const std::array<WORD, kRows>& rows, CTernBilSettings& out) {
    out.SetConsPressure(rows[8]);
    out.SetPatientPressure(rows[9]);
    out.SetHighPressureSetting(rows[10]);
    out.SetLowPressureSetting(rows[11]);
    out.SetComfortPressure(rows[12]);
    out.SetBackUpFrequency(rows[13]);
    out.SetIERatio(rows[14]);
    out.SetSensibiliteInspiBil(rows[15]);
    out.SetSensibiliteExpiBil(rows[16]);
    out.SetRiseTime(rows[17]);
    out.SetRampTime(rows[18]);
    out.SetMaxRampTime(rows[19]);
    out.SetEnableDisableFlag(rows[20]);
    out.SetRampActivated((rows[21] & 0x04) ? 1 : 0);
    out.SetComplianceActivated((rows[21] & 0x02) ? 1 : 0);
    out.SetOnline((rows[21] & 0x01) ? 1 : 0);
}

BYTE Page_SamplingView::ShownEvents(BYTE row, BYTE previousShown) {
    if ((row & 0x0C) != 0x0C) return row;
    return static_cast<BYTE>((row & ~0x04) | ((previousShown & 0x04) ^ 0x04));
}

void Page_SamplingView::StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) {
    const std::array<WORD, kRows> rows = DecodeFrame(frame);
    for (std::size_t r = 0; r < rows.size(); ++r) CellAt(r, cell) = rows[r];
}

int Page_SamplingView::AdcValue(int channel, BYTE value, std::size_t bufferBytes) const {
    // The converter gives these two channels at half scale while the device's flag is 0.
    if (bufferBytes == static_cast<std::size_t>(kAdcBytes) && m_PressureScaleFlag == 0 &&
        (channel == 0 || channel == 2))
        return value * 2;
    return value;
}

void Page_SamplingView::PlaceStreamingAreas(CDC& dc, const CRect& client) {
    const int H = client.Height();
    CRect g = client;
    g.DeflateRect(130, (H * 50 / 100) / 4);
    g.MoveToXY(32, 5);
    m_GraphRect = g;
    CRect e = client;
    e.DeflateRect(130, (H - H * 50 / 100) / 2);
    const int third = e.Height() / 3;
    e.DeflateRect(0, third);
    e.MoveToXY(32, g.bottom + 1);
    m_EventRect = e;
    dc.FillSolidRect(&m_EventRect, kWhite);
    const double bottom = e.bottom - 3;
    m_EventSlope = (e.top + 3 - bottom) / 21.0;
    m_EventOffset = bottom;
    m_EventPreviousY.fill(EventY(0));
    dc.SetTextColor(RGB(0, 0, 0));
    const char16_t* labels[] = {u"PHS", u"APN", u"SNG", u"HYP", u"RUN", u"IFL"};
    for (int i = 0; i < 6; ++i) {
        const CSize size = dc.GetTextExtent(labels[i]);
        dc.TextOut(e.left - size.cx - 2, EventY(4 * i) - size.cy / 2, labels[i]);
    }
}

int Page_SamplingView::EventY(int value) const {
    return static_cast<int>(m_EventOffset + m_EventSlope * value);
}

void Page_SamplingView::OnChartWrapped() {
    InvalidateRect(&m_EventRect);
}

void Page_SamplingView::LayoutButtons(int, int cy) {
    if (!QuitButton().GetSafeHwnd()) return;
    CClientDC dc(this);
    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* old = dc.SelectObject(&font);
    const auto caption = [&dc](CButton& b) { return dc.GetTextExtent(b.GetWindowTextString()); };
    m_TextHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const CSize quit = caption(QuitButton());
    const int quitHeight = quit.cy + 5;
    const int top = cy - 2 * quitHeight;
    int x = 20;
    int placed = 0;
    const struct {
        CButton* button;
        bool doubled;     // twice its caption's width plus 10
        bool quitHeight;  // as high as Cancel
    } row[] = {{&QuitButton(), true, true},
               {&DisplayButton(), true, true},
               {&StartButton(), true, false},
               {&StopButton(), false, false},
               {&PauseButton(), false, false}};
    for (const auto& b : row) {
        // A button that does not exist adds nothing; a hidden one keeps its place.
        if (!b.button->GetSafeHwnd()) continue;
        const CSize text = caption(*b.button);
        const int w = b.doubled ? 2 * (text.cx + 10) : text.cx + 10;
        const int h = b.quitHeight ? quitHeight : text.cy + 5;
        if (placed > 0) x += 5 * (placed == 1);
        b.button->MoveWindow(x, top, w, h);
        x += w;
        ++placed;
    }
    dc.SelectObject(old);
}

void Page_SamplingView::DrawPanel() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect& g = m_GraphRect;
    const CRect panel(g.right + 1, g.top, client.right - 2, g.bottom);
    dc.FillSolidRect(&panel, kWhite);
    std::array<WORD, kRows> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = Cell(static_cast<int>(r), CurrentCell());
    CTernBilSettings settings(SOMNIVALE_MAPLE);
    DecodeFrameSettings(rows, settings);
    const float f = settings.GetPressureUnitCoeff();
    CString unit;
    settings.GetPressureUnitString(unit);
    const auto pressure = [f, &unit](double raw) { return modkit::PressureText(raw * f, unit); };

    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    int y = g.top + 2;
    const int x = panel.left + 2;
    const auto line = [&](const CString& text) {
        dc.TextOut(x, y, text);
        y += lineHeight;
    };
    const auto labelled = [](UINT label, const CString& value) { return LoadText(label) + u" : " + value; };
    CString value;
    line(labelled(2423, settings.IsComplianceActivated() == 1 ? u"ON" : u"OFF"));
    y += lineHeight;
    line(LoadText(2448));
    const bool bilevel = settings.IsBilevelEnabled();
    line(labelled(2495, LoadText(bilevel ? 2638 : 2575)));
    if (bilevel) {
        line(labelled(2649, pressure(settings.GetIPAPSetting())));
        line(labelled(2650, pressure(settings.GetEPAPSetting())));
        value.Format(u"%d c/min", settings.GetBackUpFrequency() / 10);
        line(labelled(2336, value));
        CString ratio;
        CTernBilSettings::GetIERatioString(settings.GetIERatio(), ratio);
        line(labelled(2655, ratio));
        value.Format(u"%d", settings.GetSensibiliteInspiBil());
        line(labelled(2090, value));
        value.Format(u"%d", settings.GetSensibiliteExpiBil());
        line(labelled(2091, value));
        value.Format(u"%d", settings.GetRiseTime());
        line(labelled(2654, value));
    } else {
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        line(labelled(2497, value));
    }
    line(labelled(2514, settings.IsRampActivated() == 1 ? u"ON" : u"OFF"));
    value.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                 static_cast<int>(settings.GetMaxRampTime()));
    if (settings.GetRampTime() != 0) value += u" (" + pressure(settings.GetComfortPressure()) + u")";
    line(labelled(2571, value));
    if (m_bRecordOpen) {
        dc.TextOut(x + 1, panel.bottom - 2 * lineHeight, m_ShownRecordName);
        const long seconds = m_Record.WrittenUnits();
        CString duration;
        duration.Format(u" : %02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
        dc.TextOut(x + 1, panel.bottom - lineHeight, LoadText(2591) + duration);
    }
    dc.SelectObject(old);
}

void Page_SamplingView::DrawCurves() {
    CClientDC dc(this);
    const CRect& g = m_GraphRect;
    const int cell = CurrentCell();
    std::array<WORD, kRows> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = Cell(static_cast<int>(r), cell);
    CTernBilSettings settings(SOMNIVALE_MAPLE);
    DecodeFrameSettings(rows, settings);
    const bool bilevel = settings.IsBilevelEnabled();

    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const double values[7] = {
        rows[0] / 10.0,          rows[1] / 10.0,  static_cast<double>(rows[2]), static_cast<double>(rows[3]),
        (rows[4] - 300) / 100.0, rows[5] / 100.0, static_cast<double>(rows[6])};
    const char16_t* formats[7] = {u"Pr:%0.01f", u"Csg:%0.01f", u"Frq:%.f",   u"Prct T.Insp:%0.01f",
                                  u"Fl:%0.01f", u"Lk:%0.01f",  u"Spd:%0.01f"};
    for (std::size_t i = 0; i < 7; ++i) {
        if (!bilevel && (i == 2 || i == 3)) continue;
        const COLORREF colour = Layout().colours[i];
        CString text;
        text.Format(formats[i], values[i]);
        dc.SetTextColor(colour);
        dc.TextOut(g.right + 5, g.top + g.Height() / 2 + static_cast<int>(i) * lineHeight, text);
        const int y = i == 4 ? Y1000(rows[4]) : i == 6 ? Y255(rows[6] / 2) : Y255(rows[i]);
        dc.SaveDC();
        dc.IntersectClipRect(&g);
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[i] - 1, m_PreviousY[i]);
        dc.LineTo(m_X[i], y);
        dc.SelectObject(old);
        dc.RestoreDC(-1);
        m_PreviousY[i] = y;
    }
    dc.SelectObject(oldFont);

    // The event strip at the curves' column.
    m_ShownEvents = ShownEvents(static_cast<BYTE>(rows[7]), m_ShownEvents);
    const int x = m_X[0];
    dc.SaveDC();
    dc.IntersectClipRect(&m_EventRect);
    CPen blue(PS_SOLID, 1, Layout().colours[2]);
    CPen red(PS_SOLID, 1, Layout().colours[7]);
    CPen* oldPen = dc.SelectObject(&blue);
    for (std::size_t e = 0; e < std::size(kEventLines); ++e) {
        const EventLine& line = kEventLines[e];
        const int y = EventY(line.low + (((m_ShownEvents >> line.bit) & 1) ? 3 : 0));
        dc.MoveTo(x - 1, m_EventPreviousY[e]);
        dc.LineTo(x, y);
        m_EventPreviousY[e] = y;
    }
    dc.SelectObject(&red);
    const int ifl = EventY(7 * (m_ShownEvents & 3));
    dc.MoveTo(x - 1, m_EventPreviousY[5]);
    dc.LineTo(x, ifl);
    m_EventPreviousY[5] = ifl;
    dc.SelectObject(oldPen);
    dc.RestoreDC(-1);
    AdvanceX(dc);
}

}  // namespace petrel
