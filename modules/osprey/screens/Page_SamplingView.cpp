#include "modules/osprey/screens/Page_SamplingView.h"

#include <algorithm>

#include "modules/kit/data/AutoCpapRecordings.h"
#include "modules/kit/pages/MainPageFrame.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/PageResourceIds.h"
#include "platform/ui/CDC.h"

namespace osprey {
namespace {

using namespace pages;
using namespace modkit::page_commands;

constexpr COLORREF kWhite = RGB(255, 255, 255);

CString Pressure(const COspreySettings& settings, double value) {
    CString unit;
    settings.GetPressureUnitString(unit);
    CString text;
    text.Format(u"%.1f %s", value * settings.GetPressureUnitCoeff(), unit);
    return text;
}

}  // namespace

modkit::SamplingPageLayout Page_SamplingView::PageLayout() {
    modkit::SamplingPageLayout layout;
    layout.frameBytes = kFrameBytes;
    layout.adcBytes = kAdcBytes;
    layout.recordedRows = kRecordedRows;
    layout.blockSize = kBlockSize;
    layout.wideRows = {2};
    // Stored twice it would put every later sample of the record 40 ms late.
    layout.dropRepeatedFrames = true;
    layout.record = modkit::autocpap::SamplingRecordLayout();
    layout.colours = {RGB(0, 0, 0),       RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 255),
                      RGB(192, 192, 192), RGB(0, 255, 0),     RGB(255, 0, 255), RGB(255, 0, 0)};
    layout.quitCommand = ID_LEAVE_PAGE;
    layout.displayCommand = ID_DISPLAY_CHANNEL;
    layout.startCommand = ID_SAMPLING_START;
    layout.stopCommand = ID_SAMPLING_STOP;
    layout.pauseCommand = ID_SAMPLING_PAUSE;
    layout.quitText = 2464;
    layout.startText = 2505;
    layout.stopText = 2619;
    layout.pauseText = 2618;
    layout.displayCaption = u"Display Channel";
    layout.existsQuestion = 2595;
    layout.stopQuestion = 2596;
    layout.panelFont = modkit::PageFont(u"Arial", -12, FW_NORMAL);
    return layout;
}

Page_SamplingView::Page_SamplingView(COspreyData* data, int displayChannels)
    : SamplingPageFrame(data, PageLayout(), displayChannels) {}

Page_SamplingView::~Page_SamplingView() = default;

COspreyData* Page_SamplingView::Data() const {
    return static_cast<COspreyData*>(m_pData);
}

CString Page_SamplingView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

std::array<WORD, Page_SamplingView::kRows> Page_SamplingView::FrameRows(const std::vector<BYTE>& frame) {
    std::array<WORD, kRows> rows{};
    if (frame.size() < static_cast<std::size_t>(kFrameBytes)) return rows;
    rows[0] = frame[1];
    rows[1] = frame[2];
    rows[2] = static_cast<WORD>(frame[3] << 8 | frame[4]);
    for (std::size_t r = 3; r < static_cast<std::size_t>(kRecordedRows); ++r) rows[r] = frame[r + 2];
    return rows;
}

void Page_SamplingView::StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) {
    const std::array<WORD, kRows> rows = FrameRows(frame);
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRecordedRows); ++r) CellAt(r, cell) = rows[r];
}

std::array<WORD, Page_SamplingView::kRows> Page_SamplingView::CurrentRows() const {
    std::array<WORD, kRows> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = Cell(static_cast<int>(r), CurrentCell());
    return rows;
}

void Page_SamplingView::DecodeFrameSettings(const std::array<WORD, kRows>& rows, COspreySettings& out) {
    out.SetConsPressure(rows[7]);
    out.SetPatientPressure(rows[8]);
    out.SetMaxPressure(rows[9]);
    out.SetMinPressure(rows[10]);
    out.SetComfortPressure(rows[11]);
    out.SetRampTime(rows[12]);
    out.SetMaxRampTime(rows[13]);
    out.SetModeOsprey(modkit::autocpap::RemapModeBits(rows[14]));
    out.SetOspreyMemory(modkit::autocpap::RemapModeBits(rows[15]));
    out.SetPresMaxCmdPause(rows[16]);
    out.SetEnableDisableFlag(rows[17]);
    out.SetRampActivated((rows[19] & 0x40) ? 1 : 0);
    out.SetComplianceActivated((rows[19] & 0x02) ? 1 : 0);
    out.SetOnline((rows[19] & 0x01) ? 1 : 0);
}

std::vector<CString> Page_SamplingView::PanelLines(const COspreySettings& settings) {
    std::vector<CString> lines;
    lines.push_back(LoadText(2448));
    CString mode;
    settings.GetPilotModeString(mode);
    lines.push_back(mode);
    const int modeBits = settings.GetModeOsprey();
    if (modeBits != 0) {
        lines.push_back(LoadText(2525) + u" : " + Pressure(settings, settings.GetMinPressure()));
        lines.push_back(LoadText(2526) + u" : " + Pressure(settings, settings.GetMaxPressure()));
        lines.push_back(u"PMCA : " + Pressure(settings, settings.GetPresMaxCmdPause()));
        lines.push_back(LoadText(2343) + u": " + LoadText((settings.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        lines.push_back(u"CMD RUN: " + LoadText((modeBits & 0x20) ? 2170 : 2171));
    } else {
        CString unit;
        settings.GetPressureUnitString(unit);
        const double f = settings.GetPressureUnitCoeff();
        CString text;
        text.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f, unit);
        lines.push_back(LoadText(2497) + u" : " + text);
    }
    lines.push_back(LoadText(2514) + u" : ");
    CString ramp;
    ramp.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                static_cast<int>(settings.GetMaxRampTime()));
    if (settings.GetRampTime() != 0) ramp += u" (" + Pressure(settings, settings.GetComfortPressure()) + u")";
    lines.push_back(u"RT : " + ramp);
    return lines;
}

std::array<CString, 5> Page_SamplingView::ValueTexts(const std::array<WORD, kRows>& rows) {
    const double values[5] = {rows[0] / 10.0, rows[1] / 10.0, (rows[2] - 300) / 100.0, rows[3] / 100.0,
                              rows[4] * 2.0 + 100};
    const char16_t* formats[5] = {u"Pr:%0.01f", u"Csg:%0.01f", u"Fl:%0.01f", u"Lk:%0.01f", u"Spd:%0.01f"};
    std::array<CString, 5> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i].Format(formats[i], values[i]);
    return texts;
}

void Page_SamplingView::DrawPanel() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect panel(m_GraphRect.right + 1, m_GraphRect.top + 1, client.right - 2, m_GraphRect.bottom - 1);
    if (panel.IsRectEmpty()) return;
    dc.FillSolidRect(&panel, kWhite);
    // A line longer than the panel is cut at its edge, where the next frame clears it.
    dc.IntersectClipRect(&panel);
    COspreySettings settings(MORVANE_CEDAR);
    DecodeFrameSettings(CurrentRows(), settings);

    CFont font;
    font.CreateFontIndirect(&Layout().panelFont);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    int y = m_GraphRect.top + 2;
    for (const CString& line : PanelLines(settings)) {
        dc.TextOut(panel.left, y, line);
        y += lineHeight;
    }
    if (m_bRecordOpen) {
        dc.TextOut(panel.left + 1, panel.bottom - 2 * lineHeight, m_ShownRecordName);
        const long seconds = m_Record.WrittenUnits();
        CString duration;
        duration.Format(u" : %02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
        dc.TextOut(panel.left + 1, panel.bottom - lineHeight, LoadText(2591) + duration);
    }
    dc.SelectObject(old);
}

void Page_SamplingView::DrawCurves() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect clip(m_GraphRect.left, m_GraphRect.top, client.right, m_GraphRect.bottom);
    dc.IntersectClipRect(&clip);
    const std::array<WORD, kRows> rows = CurrentRows();
    for (std::size_t row = 0; row < 5; ++row) {
        const int y = row == 2 ? Y1000(rows[row]) : Y255(rows[row]);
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
    const std::array<CString, 5> texts = ValueTexts(rows);
    int y = m_GraphRect.top + m_GraphRect.Height() / 2;
    for (std::size_t row = 0; row < texts.size(); ++row) {
        dc.SetTextColor(Layout().colours[row]);
        dc.TextOut(m_GraphRect.right + 5, y, texts[row]);
        y += lineHeight;
    }
    dc.SelectObject(oldFont);
    AdvanceX(dc);
}

}  // namespace osprey
