#include "modules/gannet/screens/Page_SamplingView.h"

#include <algorithm>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/data/AutoCpapRecordings.h"
#include "modules/kit/pages/PageCommands.h"
#include "platform/ui/CDC.h"

namespace gannet {
namespace {

using namespace pages;
using namespace modkit::page_commands;

constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

modkit::SamplingPageLayout Page_SamplingView::PageLayout() {
    modkit::SamplingPageLayout layout;
    layout.frameBytes = kFrameBytes;
    layout.adcBytes = kAdcBytes;
    layout.recordedRows = kRecordedRows;
    layout.blockSize = kBlockSize;
    layout.wideRows = {2};
    layout.record = modkit::autocpap::SamplingRecordLayout();
    layout.colours = {RGB(0, 0, 0),       RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 255),
                      RGB(192, 192, 192), RGB(0, 255, 0),     RGB(255, 0, 255), RGB(255, 0, 0)};
    layout.quitCommand = ID_LEAVE_PAGE;
    layout.displayCommand = ID_DISPLAY_CHANNEL;
    layout.startCommand = ID_SAMPLING_START;
    layout.stopCommand = ID_SAMPLING_STOP;
    layout.pauseCommand = ID_SAMPLING_PAUSE;
    layout.updateCommand = ID_UPDATE;
    layout.quitText = 2464;
    layout.startText = 2505;
    layout.stopText = 2619;
    layout.pauseText = 2618;
    layout.displayCaption = u"Display Channel";
    layout.existsQuestion = 2595;
    layout.stopQuestion = 2596;
    LOGFONT& font = layout.panelFont;
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t* face = u"Arial";
    for (std::size_t i = 0; face[i]; ++i) font.lfFaceName[i] = face[i];
    return layout;
}

Page_SamplingView::Page_SamplingView(CTernAutoData* data, int displayChannels)
    : SamplingPageFrame(data, PageLayout(), displayChannels) {}

Page_SamplingView::~Page_SamplingView() = default;

CTernAutoData* Page_SamplingView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

CString Page_SamplingView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

void Page_SamplingView::StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) {
    CellAt(0, cell) = frame[1];
    CellAt(1, cell) = frame[2];
    CellAt(2, cell) = static_cast<WORD>(frame[3] << 8 | frame[4]);
    for (std::size_t r = 3; r < static_cast<std::size_t>(kRecordedRows); ++r) CellAt(r, cell) = frame[r + 2];
}

int Page_SamplingView::RemapModeBits(int frameBits) {
    return modkit::autocpap::RemapModeBits(frameBits);
}

void Page_SamplingView::DecodeFrameSettings(const std::array<WORD, kRows>& cells, CTernAutoSettings& out) {
    out.SetConsPressure(cells[7]);
    out.SetPatientPressure(cells[8]);
    out.SetMaxPressure(cells[9]);
    out.SetMinPressure(cells[10]);
    out.SetComfortPressure(cells[11]);
    out.SetRampTime(cells[12]);
    out.SetMaxRampTime(cells[13]);
    out.SetModeOsprey(RemapModeBits(cells[14]), false);
    out.SetOspreyMemory(RemapModeBits(cells[15]), false);
    out.SetPresMaxCmdPause(cells[16]);
    out.SetEnableDisableFlag(cells[17]);
    out.SetRampActivated((cells[19] & 0x40) ? 1 : 0);
    out.SetComplianceActivated((cells[19] & 0x02) ? 1 : 0);
    out.SetOnline((cells[19] & 0x01) ? 1 : 0);
}

void Page_SamplingView::DrawPanel() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect panel(m_GraphRect.right, m_GraphRect.top, client.right, m_GraphRect.bottom);
    dc.FillSolidRect(&panel, kWhite);
    std::array<WORD, kRows> cells{};
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRows); ++r)
        cells[r] = Cell(static_cast<int>(r), CurrentCell());
    CTernAutoSettings settings(SOMNIVALE_CEDAR);
    if (Data()) settings.SetPressureUnit(Data()->CurrentSettings().GetPressureUnit());
    DecodeFrameSettings(cells, settings);

    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    int y = panel.top;
    const int x = panel.left + 5;
    const auto line = [&](const CString& text) {
        dc.TextOut(x, y, text);
        y += lineHeight;
    };
    line(LoadText(2448));
    CString mode;
    settings.GetPilotModeString(mode);
    line(LoadText(2495) + u" : " + mode);
    const int modeBits = settings.GetModeOsprey();
    if (modeBits != 0) {
        line(LoadText(2525) + u" : " + settings.FormatPressure(settings.GetMinPressure()));
        line(LoadText(2526) + u" : " + settings.FormatPressure(settings.GetMaxPressure()));
        line(u"PMCA : " + settings.FormatPressure(settings.GetPresMaxCmdPause()));
        line(LoadText(2343) + u": " + LoadText((settings.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        line(u"CMD RUN: " + LoadText((modeBits & 0x20) ? 2170 : 2171));
    } else {
        const float f = settings.GetPressureUnitCoeff();
        CString unit;
        settings.GetPressureUnitString(unit);
        CString text;
        text.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f, unit);
        line(LoadText(2497) + u" : " + text);
    }
    line(LoadText(2514) + u" : ");
    CString ramp;
    ramp.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                static_cast<int>(settings.GetMaxRampTime()));
    if (settings.GetRampTime() != 0) ramp += u" (" + settings.FormatPressure(settings.GetComfortPressure()) + u")";
    line(u"RT : " + ramp);
    if (m_bRecordOpen) {
        dc.TextOut(x, panel.bottom - 2 * lineHeight, m_ShownRecordName);
        const long seconds = m_Record.WrittenUnits();
        CString duration;
        duration.Format(u" : %02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
        dc.TextOut(x, panel.bottom - lineHeight, LoadText(2591) + duration);
    }
    dc.SelectObject(old);
}

void Page_SamplingView::DrawCurves() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect clip(m_GraphRect.left, m_GraphRect.top, client.right, m_GraphRect.bottom);
    dc.IntersectClipRect(&clip);
    const int cell = CurrentCell();
    for (std::size_t row = 0; row < 5; ++row) {
        const int value = Cell(static_cast<int>(row), cell);
        const int y = row == 2 ? Y1000(value) : Y255(value);
        CPen pen(PS_SOLID, 1, Layout().colours[row]);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[row] - 1, m_PreviousY[row]);
        dc.LineTo(m_X[row], y);
        dc.SelectObject(old);
        m_PreviousY[row] = y;
    }
    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const double values[5] = {Cell(0, cell) / 10.0, Cell(1, cell) / 10.0, (Cell(2, cell) - 300) / 100.0,
                              Cell(3, cell) / 100.0, Cell(4, cell) * 2.0 + 100};
    const char16_t* formats[5] = {u"Pr:%0.01f", u"Csg:%0.01f", u"Fl:%0.01f", u"Lk:%0.01f", u"Spd:%0.01f"};
    int y = m_GraphRect.top + m_GraphRect.Height() / 2;
    for (std::size_t row = 0; row < 5; ++row) {
        CString text;
        text.Format(formats[row], values[row]);
        dc.SetTextColor(Layout().colours[row]);
        dc.TextOut(m_GraphRect.right + 5, y, text);
        y += lineHeight;
    }
    dc.SelectObject(oldFont);
    AdvanceX(dc);
}

}  // namespace gannet
