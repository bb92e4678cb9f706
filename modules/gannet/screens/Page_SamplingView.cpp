#include "modules/gannet/screens/Page_SamplingView.h"

#include <algorithm>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/pages/RecordNameDialog.h"
#include "plover/dialogs/CBDDChannelDisplaySelect.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

namespace gannet {
namespace {

using namespace pages;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

modkit::AcqLayout Page_SamplingView::RecordLayout() {
    modkit::AcqLayout layout;
    layout.channels = {
        {u"Pressure", u"PR", u"Pressure", u"11", u"1/10°cmH20", u"0", u"255"},
        {u"Consigne", u"PC", u"Consigne", u"11", u"1/10°cmH20", u"0", u"255"},
        {u"Flow", u"FLW", u"Flow", u"12", u"1/100°l/s", u"0", u"65535", u"25", u"16", 2},
        {u"Leak", u"LK", u"Leak", u"12", u"1/100°l/s", u"0", u"255"},
        {u"Speed", u"SPD", u"Speed", u"13", u"-", u"0", u"255"},
        {u"Events", u"DET", u"Events", u"10", u"-", u"0", u"255"},
        {u"Commands", u"CMD", u"Commands", u"10", u"-", u"-3", u"3"},
    };
    for (int channel = 7; channel < kRecordedRows; ++channel) {
        modkit::AcqChannel c{nullptr, nullptr, u"NO", u"13", u"-", u"-1", u"1", u"1", u"8"};
        c.fixedName.Format(u"C%02d", channel);
        c.fixedExtension.Format(u"CH%d", channel);
        layout.channels.push_back(c);
    }
    layout.extensionRoom = 19;
    layout.eventSections = false;
    layout.cleanupExtensions = {u"FLW", u"PR", u"LK", u"PC", u"CMD", u"DET"};
    layout.unitSeconds = 1;
    return layout;
}

Page_SamplingView::Page_SamplingView(CTernAutoData* data, int displayChannels)
    : Page_BaseView(data), m_Record(RecordLayout()) {
    m_Colour = {RGB(0, 0, 0),       RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 255),
                RGB(192, 192, 192), RGB(0, 255, 0),     RGB(255, 0, 255), RGB(255, 0, 0)};
    m_Display.fill(true);
    m_PreviousY.fill(128);
    m_PanelFont.lfHeight = -12;
    m_PanelFont.lfWeight = FW_NORMAL;
    m_PanelFont.lfOutPrecision = OUT_TT_PRECIS;
    m_PanelFont.lfQuality = PROOF_QUALITY;
    m_PanelFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t* face = u"Arial";
    for (std::size_t i = 0; face[i]; ++i) m_PanelFont.lfFaceName[i] = face[i];
    SetDisplayChannels(displayChannels);
    MapCommand(ID_LEAVE_PAGE, &Page_SamplingView::OnQuit);
    MapCommand(ID_DISPLAY_CHANNEL, &Page_SamplingView::OnDisplayChannel);
    MapCommand(ID_SAMPLING_START, &Page_SamplingView::OnRecord);
    MapCommand(ID_SAMPLING_STOP, &Page_SamplingView::OnStopCollection);
    MapCommand(ID_SAMPLING_PAUSE, &Page_SamplingView::OnPauseSampling);
}

Page_SamplingView::~Page_SamplingView() {
    CloseRecord();
}

CTernAutoData* Page_SamplingView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

// A mask outside 0..255 is stored as 255, and the channels shown follow what is stored, so that
// the mask saved for the next session is the one the user saw.
void Page_SamplingView::SetDisplayChannels(int mask) {
    if (mask < 0 || mask > 255) mask = 255;
    m_DisplayChannels = mask;
    for (int i = 0; i < kChannels; ++i) m_Display[static_cast<std::size_t>(i)] = (mask >> i) & 1;
}

int Page_SamplingView::CounterGap(int last, int counter) {
    if (last < 0) return 1;
    if (last > counter) return (last == 255 && counter == 0) ? 1 : 256 - last + counter;
    return counter - last;
}

int Page_SamplingView::RemapModeBits(int frameBits) {
    int bits = 0;
    if (frameBits & 0x10) bits |= 0x04;
    if (frameBits & 0x08) bits |= 0x08;
    if (frameBits & 0x04) bits |= 0x10;
    if (frameBits & 0x20) bits |= 0x20;
    if (frameBits & 0x80) bits |= 0x80;
    return bits;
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

int Page_SamplingView::Y255(int value) const {
    return static_cast<int>(m_Offset255 + m_Slope255 * value);
}
int Page_SamplingView::Y1000(int value) const {
    return static_cast<int>(m_Offset1000 + m_Slope1000 * value);
}

int Page_SamplingView::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    m_ButtonFont.CreateFontIndirect(&m_PanelFont);
    const auto make = [this](CButton& button, const CString& caption, UINT id) {
        button.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(), this, id);
        if (button.GetSafeHwnd()) button.SetFont(&m_ButtonFont);
    };
    make(m_QuitButton, Text(2464), ID_LEAVE_PAGE);
    make(m_DisplayButton, u"Display Channel", ID_DISPLAY_CHANNEL);
    make(m_StartButton, Text(2505), ID_SAMPLING_START);
    make(m_StopButton, Text(2619), ID_SAMPLING_STOP);
    make(m_PauseButton, Text(2618), ID_SAMPLING_PAUSE);
    return 0;
}

void Page_SamplingView::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    LayoutButtons(cx, cy);
}

// The shown buttons side by side; the hidden ones leave no gap.
void Page_SamplingView::LayoutButtons(int, int cy) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_ButtonFont);
    m_TextHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    // A little taller than the text, so that the caption is not clipped by the button's frame.
    const int h = m_TextHeight + 8;
    const int top = cy - 2 * m_TextHeight - h / 2;
    int x = 20;
    for (CButton* button : {&m_QuitButton, &m_DisplayButton, &m_StartButton, &m_StopButton, &m_PauseButton}) {
        if (!button->GetSafeHwnd() || !(button->GetStyle() & WS_VISIBLE)) continue;
        const int w = dc.GetTextExtent(button->GetWindowTextString()).cx + 20;
        button->MoveWindow(x, top, w, h);
        x += w + 6;
    }
    dc.SelectObject(old);
}

void Page_SamplingView::OnShowWindow(BOOL show, UINT status) {
    Page_BaseView::OnShowWindow(show, status);
    if (!show) {
        // Leaving the page ends a recording with its durations.
        if (m_bRecording || m_bRecordOpen) CloseRecord();
        return;
    }
    const bool streaming = m_bStreaming;
    if (m_StartButton.GetSafeHwnd()) m_StartButton.ShowWindow(streaming ? SW_SHOW : SW_HIDE);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.ShowWindow(streaming ? SW_SHOW : SW_HIDE);
    if (m_DisplayButton.GetSafeHwnd()) m_DisplayButton.ShowWindow(streaming ? SW_HIDE : SW_SHOW);
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0) LayoutButtons(client.Width(), client.Height());
}

void Page_SamplingView::OnDestroy() {
    CloseRecord();
    Page_BaseView::OnDestroy();
}

void Page_SamplingView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    CPen silverDash(PS_DASH, 1, kSilver);
    CPen silverDot(PS_DOT, 1, kSilver);
    CPen* oldPen = dc.SelectObject(&silverDash);
    CFont font;
    font.CreateFontIndirect(&m_PanelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    if (m_bStreaming) {
        m_GraphRect = CRect(client.left + 130, client.top + h / 8, client.right - 130, client.bottom - h / 8);
        m_GraphRect.MoveToXY(32, 5);
        m_LowerArea1 = CRect(m_GraphRect.left, m_GraphRect.bottom, m_GraphRect.right, m_GraphRect.bottom + h / 12);
        m_LowerArea2 = m_LowerArea1;
        m_LowerArea2.OffsetRect(0, h / 12);
        dc.FillSolidRect(&m_LowerArea1, kWhite);
        dc.FillSolidRect(&m_LowerArea2, kWhite);
    } else {
        m_GraphRect = CRect(client.left + 25, client.top + 50, client.right - 25, client.bottom - 50);
    }
    if (m_GraphRect.IsRectEmpty()) {
        dc.SelectObject(oldPen);
        dc.SelectObject(oldFont);
        return;
    }
    const CRect& g = m_GraphRect;
    dc.FillSolidRect(&g, kWhite);
    const double bottom = g.bottom - 3;
    const double top = g.top + 3;
    m_Slope255 = (top - bottom) / 255.0;
    m_Offset255 = bottom;
    m_Slope1000 = (top - bottom) / (m_bStreaming ? 1000.0 : 800.0);
    m_Offset1000 = bottom;
    m_X.fill(g.left + (m_bStreaming ? 0 : 0));
    for (int v = 0; v <= 250; v += 25) {
        const int y = Y255(v);
        dc.MoveTo(g.left, y);
        dc.LineTo(g.right, y);
        CString text;
        text.Format(u"%d", v);
        const CSize size = dc.GetTextExtent(text);
        if (m_bStreaming) dc.TextOut(g.left - 24, y - size.cy / 2, text);
        else dc.TextOut(g.right + 2, y - size.cy / 2, text);
    }
    if (m_bStreaming) {
        for (int x = g.left; x < g.right; ++x) {
            if (x % 250 == 0) dc.SelectObject(&silverDash);
            else if (x % 25 == 0) dc.SelectObject(&silverDot);
            else continue;
            dc.MoveTo(x, g.top);
            dc.LineTo(x, g.bottom);
        }
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void Page_SamplingView::AdvanceX(CDC& dc) {
    (void)dc;
    bool wrap = false;
    for (int& x : m_X) {
        ++x;
        if (x + 1 >= m_GraphRect.right) wrap = true;
    }
    if (wrap) {
        InvalidateRect(&m_GraphRect);
        m_X.fill(m_GraphRect.left + 1);
    }
}

int Page_SamplingView::UpdateDisplay() {
    if (m_bProcessing) return 0;
    m_bProcessing = true;
    std::vector<BYTE> buffer;
    if (TakeStreamBuffer(buffer) && GetSafeHwnd() && !m_GraphRect.IsRectEmpty()) {
        m_BufferSize = static_cast<int>(buffer.size());
        if (!m_bStreaming) DrawAdc(buffer);
        else if (buffer.size() == static_cast<std::size_t>(kFrameBytes)) TakeFrame(buffer);
    }
    m_bProcessing = false;
    return 0;
}

void Page_SamplingView::DrawAdc(const std::vector<BYTE>& buffer) {
    CClientDC dc(this);
    dc.IntersectClipRect(&m_GraphRect);
    const bool whole = buffer.size() == static_cast<std::size_t>(kAdcBytes) ||
                       buffer.size() == static_cast<std::size_t>(kFrameBytes);
    bool any = false;
    for (int i = 0; i < kChannels; ++i) {
        const std::size_t c = static_cast<std::size_t>(i);
        if (!m_Display[c]) continue;
        any = true;
        const int y = whole ? Y255(buffer[c]) : Y255(120) + i;
        CPen pen(PS_SOLID, 1, m_Colour[c]);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[c] - 1, m_PreviousY[c]);
        dc.LineTo(m_X[c], y);
        dc.SelectObject(old);
        m_PreviousY[c] = y;
    }
    if (any) AdvanceX(dc);
}

void Page_SamplingView::AdvanceCell() {
    ++m_CurrentCell;
    if (m_CurrentCell >= kBlockSize) {
        if (m_bRecording && m_bRecordOpen) WriteRecordFiles();
        m_CurrentCell = 0;
    }
}

void Page_SamplingView::TakeFrame(const std::vector<BYTE>& frame) {
    const int c = frame[0];
    const int gap = CounterGap(m_LastCounter, c);
    // A gap of n means n - 1 frames lost; a repeated counter is a new frame.
    for (int k = 1; k < gap; ++k) {
        const std::size_t cell = static_cast<std::size_t>(m_CurrentCell);
        const std::size_t before = m_CurrentCell > 0 ? cell - 1 : static_cast<std::size_t>(kBlockSize - 1);
        const WORD filler = m_Block[0][before] == 0 ? 255 : 0;
        for (auto& row : m_Block) row[cell] = filler;
        AdvanceCell();
    }
    m_LastCounter = c;
    const std::size_t cell = static_cast<std::size_t>(m_CurrentCell);
    m_Block[0][cell] = frame[1];
    m_Block[1][cell] = frame[2];
    m_Block[2][cell] = static_cast<WORD>(frame[3] << 8 | frame[4]);
    for (std::size_t r = 3; r < static_cast<std::size_t>(kRecordedRows); ++r) m_Block[r][cell] = frame[r + 2];
    if (IsWindowVisible()) {
        DrawPanel();
        DrawCurves();
    }
    AdvanceCell();
}

void Page_SamplingView::DrawPanel() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect panel(m_GraphRect.right, m_GraphRect.top, client.right, m_GraphRect.bottom);
    dc.FillSolidRect(&panel, kWhite);
    std::array<WORD, kRows> cells{};
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRows); ++r)
        cells[r] = m_Block[r][static_cast<std::size_t>(m_CurrentCell)];
    CTernAutoSettings settings(SOMNIVALE_CEDAR);
    if (Data()) settings.SetPressureUnit(Data()->CurrentSettings().GetPressureUnit());
    DecodeFrameSettings(cells, settings);

    CFont font;
    font.CreateFontIndirect(&m_PanelFont);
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
    line(Text(2448));
    CString mode;
    settings.GetPilotModeString(mode);
    line(Text(2495) + u" : " + mode);
    const int modeBits = settings.GetModeOsprey();
    if (modeBits != 0) {
        line(Text(2525) + u" : " + settings.FormatPressure(settings.GetMinPressure()));
        line(Text(2526) + u" : " + settings.FormatPressure(settings.GetMaxPressure()));
        line(u"PMCA : " + settings.FormatPressure(settings.GetPresMaxCmdPause()));
        line(Text(2343) + u": " + Text((settings.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        line(u"CMD RUN: " + Text((modeBits & 0x20) ? 2170 : 2171));
    } else {
        const float f = settings.GetPressureUnitCoeff();
        CString unit;
        settings.GetPressureUnitString(unit);
        CString text;
        text.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f, unit);
        line(Text(2497) + u" : " + text);
    }
    line(Text(2514) + u" : ");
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
        dc.TextOut(x, panel.bottom - lineHeight, Text(2591) + duration);
    }
    dc.SelectObject(old);
}

void Page_SamplingView::DrawCurves() {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect clip(m_GraphRect.left, m_GraphRect.top, client.right, m_GraphRect.bottom);
    dc.IntersectClipRect(&clip);
    const std::size_t cell = static_cast<std::size_t>(m_CurrentCell);
    for (std::size_t row = 0; row < 5; ++row) {
        const int value = m_Block[row][cell];
        const int y = row == 2 ? Y1000(value) : Y255(value);
        CPen pen(PS_SOLID, 1, m_Colour[row]);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[row] - 1, m_PreviousY[row]);
        dc.LineTo(m_X[row], y);
        dc.SelectObject(old);
        m_PreviousY[row] = y;
    }
    CFont font;
    font.CreateFontIndirect(&m_PanelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    const double values[5] = {m_Block[0][cell] / 10.0, m_Block[1][cell] / 10.0, (m_Block[2][cell] - 300) / 100.0,
                              m_Block[3][cell] / 100.0, m_Block[4][cell] * 2.0 + 100};
    const char16_t* formats[5] = {u"Pr:%0.01f", u"Csg:%0.01f", u"Fl:%0.01f", u"Lk:%0.01f", u"Spd:%0.01f"};
    int y = m_GraphRect.top + m_GraphRect.Height() / 2;
    for (std::size_t row = 0; row < 5; ++row) {
        CString text;
        text.Format(formats[row], values[row]);
        dc.SetTextColor(m_Colour[row]);
        dc.TextOut(m_GraphRect.right + 5, y, text);
        y += lineHeight;
    }
    dc.SelectObject(oldFont);
    AdvanceX(dc);
}

void Page_SamplingView::CreateAcqSettingsFile() {
    m_Record.CreateAcqSettingsFile();
}

bool Page_SamplingView::PrepareRecordFiles(const CString& descriptorExtension) {
    const modkit::AcqRecording::Prepared prepared = m_Record.Prepare(m_RecordName, descriptorExtension);
    if (prepared == modkit::AcqRecording::Prepared::BadName) return false;
    if (prepared == modkit::AcqRecording::Prepared::Exists) {
        const int answer =
            ::MessageBox(GetSafeHwnd(), Text(2595), u"Heron", MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
        if (answer != IDYES) return false;
        m_Record.DeleteOldRecord();
    }
    return true;
}

void Page_SamplingView::CreateRecordFiles() {
    m_bRecordOpen = m_Record.StartRecord(CMyOleDateTime::GetTickCount());
    if (!m_bRecordOpen) AfxMessageBox(m_Record.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
}

void Page_SamplingView::StartRecording() {
    CreateRecordFiles();
    m_LastCounter = -1;
    m_CurrentCell = 0;
    m_bRecording = false;
}

void Page_SamplingView::WriteRecordFiles() {
    std::vector<std::vector<BYTE>> unit(static_cast<std::size_t>(kRecordedRows));
    for (std::size_t r = 0; r < unit.size(); ++r) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(kBlockSize); ++k) {
            const WORD v = m_Block[r][k];
            unit[r].push_back(static_cast<BYTE>(v & 0xFF));
            if (r == 2) unit[r].push_back(static_cast<BYTE>(v >> 8));
        }
    }
    if (!m_Record.WriteUnit(unit)) CloseAfterFileError();
}

void Page_SamplingView::WriteRecordDuration() {
    m_Record.WriteRecordDuration();
}

void Page_SamplingView::CloseRecord() {
    if (m_bRecordOpen) WriteRecordDuration();
    m_bRecordOpen = false;
    m_bRecording = false;
    m_ShownRecordName.Empty();
}

// One message, and the record closed with what reached every file.
void Page_SamplingView::CloseAfterFileError() {
    CloseRecord();
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
    AfxMessageBox(m_Record.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
}

bool Page_SamplingView::StopRecording() {
    const int answer = ::MessageBox(GetSafeHwnd(), Text(2596), u"Heron", MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
    if (answer != IDYES) return false;
    CloseRecord();
    return true;
}

void Page_SamplingView::OnRecord() {
    if (m_bRecording) {
        StopRecording();
        return;
    }
    m_LastCounter = -1;
    CString name;
    const CString reference = Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
    if (modkit::AskRecordName(this, reference, name) != modkit::RecordNameAnswer::Given) return;
    m_RecordName = name;
    if (!PrepareRecordFiles(u".INI")) return;
    StartRecording();
    if (!m_bRecordOpen) return;
    m_ShownRecordName = name;
    m_bRecording = true;
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(FALSE);
}

void Page_SamplingView::DropPendingUpdates() {
    MSG msg{};
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_UPDATE) continue;
        ::DispatchMessage(&msg);
    }
}

void Page_SamplingView::OnStopCollection() {
    DropPendingUpdates();
    if (m_bRecording) StopRecording();
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
}

void Page_SamplingView::OnQuit() {
    DropPendingUpdates();
    // "No" to stopping keeps the user on the page with the recording going on.
    if (m_bRecording && !StopRecording()) return;
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
    SendToParent(ID_LEAVE_PAGE);
}

void Page_SamplingView::OnPauseSampling() {
    m_bFrozen = !m_bFrozen;
    SendToParent(ID_SAMPLING_PAUSE);
}

void Page_SamplingView::OnDisplayChannel() {
    CBDDChannelDisplaySelect dialog(this);
    dialog.m_ChannelMask = m_DisplayChannels;
    if (dialog.DoModal() == IDOK) SetDisplayChannels(dialog.m_ChannelMask);
    Invalidate();
}

}  // namespace gannet
