#include "modules/gannet/screens/Page_RLTView.h"

#include <algorithm>

#include "common/base/HeronMessages.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/pages/RecordNameDialog.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

namespace gannet {
namespace {

using namespace pages;

constexpr const char16_t* kIdleStatus = u">>...>>...";
constexpr COLORREF kBackground = RGB(228, 233, 235);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagentaInk = RGB(255, 0, 255);
constexpr int kStatusStrip = 30;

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

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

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

int YesNo(CWnd* owner, const CString& text) {
    return ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, u"Heron", MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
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
    layout.cleanupExtensions = {u"FL", u"PR", u"LK", u"IND", u"CMD", u"CYC", u"RES", u"FLO", u"CMF", u"RUN", u"CH6"};
    layout.unitSeconds = 10;
    return layout;
}

Page_RLTView::Page_RLTView(CTernAutoData* data)
    : Page_BaseView(data), m_StatusText(kIdleStatus), m_Record(RecordLayout()) {
    for (std::vector<BYTE>& samples : m_Samples) samples.assign(kFrameCount, 0);
    m_AxisFont = MakeFont(-11);
    m_StatusFont = MakeFont(-12);
    MapCommand(ID_LEAVE_PAGE, &Page_RLTView::OnQuit);
    MapCommand(ID_RLT_START, &Page_RLTView::OnStart);
    MapCommand(ID_RLT_STOP, &Page_RLTView::OnStop);
    MapCommand(ID_SYNCHRO, &Page_RLTView::OnSynchro);
    MapCommand(ID_SYNCHRO_START, &Page_RLTView::OnSynchroStart);
    MapCommand(ID_SETTINGS, &Page_RLTView::OnSettings);
}

Page_RLTView::~Page_RLTView() {
    WriteRecordDuration();
}

CTernAutoData* Page_RLTView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

int Page_RLTView::CounterGap(int last, int counter) {
    if (last < 0) return 1;
    return counter >= last ? counter - last : 65535 - last + counter + 1;
}

void Page_RLTView::SetStatusText(const CString& text) {
    m_StatusText = text;
    m_StatusItem.SetTextItemText(text);
}

void Page_RLTView::InitPage() {
    m_StatusItem.SetTextItemText(m_StatusText);
    m_StatusItem.SetTextItemLogFont(m_StatusFont);
    if (GetSafeHwnd() && !m_TimerId) m_TimerId = SetTimer(kTimerId, 1000);
}

void Page_RLTView::ShowPage(int show) {
    m_LastCounter = -1;
    // Leaving the page ends a recording with its durations, so that no record is left open
    // behind a page the user no longer sees.
    if (show == SW_HIDE && (m_bRecording || m_bRecordOpen)) {
        WriteRecordDuration();
        m_bRecording = false;
        SetStatusText(kIdleStatus);
        SetButtonsIdle();
    }
    if (GetSafeHwnd()) ShowWindow(show);
}

BOOL Page_RLTView::DestroyWindow() {
    if (m_TimerId) {
        KillTimer(m_TimerId);
        m_TimerId = 0;
    }
    WriteRecordDuration();
    return Page_BaseView::DestroyWindow();
}

int Page_RLTView::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    m_ButtonFont.CreateFontIndirect(&m_StatusFont);
    const auto make = [this](CButton& button, const CString& caption, UINT id, bool visible) {
        button.Create(caption, WS_CHILD | (visible ? WS_VISIBLE : 0) | BS_PUSHBUTTON, CRect(), this, id);
        if (button.GetSafeHwnd()) button.SetFont(&m_ButtonFont);
    };
    make(m_QuitButton, Text(2464), ID_LEAVE_PAGE, true);
    make(m_StartButton, Text(2505), ID_RLT_START, true);
    make(m_StopButton, Text(2619), ID_RLT_STOP, true);
    make(m_SynchroButton, u"Synchro ACQ", ID_SYNCHRO, false);
    make(m_SettingsButton, Text(2448), ID_SETTINGS, true);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.EnableWindow(FALSE);
    return 0;
}

void Page_RLTView::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_ButtonFont);
    int x = 20;
    int top = cy;
    for (CButton* button : {&m_QuitButton, &m_StartButton, &m_StopButton, &m_SynchroButton, &m_SettingsButton}) {
        if (!button->GetSafeHwnd() || !(button->GetStyle() & WS_VISIBLE)) continue;
        const CSize text = dc.GetTextExtent(button->GetWindowTextString());
        const int w = text.cx + 20;
        const int h = text.cy + 20;
        button->MoveWindow(x, cy - h, w, h);
        top = std::min(top, cy - h);
        x += w + 4;
    }
    dc.SelectObject(old);
    m_ChartBottom = top;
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

void Page_RLTView::OnPaint() {
    CPaintDC dc(this);
    GetClientRect(&m_ClientRect);
    CRect area = m_ClientRect;
    area.top += kStatusStrip;
    if (m_ChartBottom > 0) area.bottom = m_ChartBottom;
    dc.FillSolidRect(&area, kBackground);

    CFont axis;
    axis.CreateFontIndirect(&m_AxisFont);
    CFont* oldFont = dc.SelectObject(&axis);
    const CSize sample = dc.GetTextExtent(u"P (cmH2O) 00.0 ");
    const CSize events = dc.GetTextExtent(Text(2646));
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
    dc.TextOut(legendX, EventY(140) - 2 * (m_TextHeight + 2), Text(2646));
    for (const EventTrace& e : kEvents) dc.TextOut(legendX, EventY(e.high) - m_TextHeight / 2, e.label);

    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
    DrawStatusLine();
}

void Page_RLTView::DrawCurves(int counter) {
    if (m_PlotRect.IsRectEmpty()) return;
    CClientDC dc(this);
    dc.IntersectClipRect(&m_PlotRect);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen grey(PS_SOLID, 1, kGrey);
    CPen silver(PS_SOLID, 1, kSilver);
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);
    CPen magenta(PS_SOLID, 1, kMagentaInk);
    CPen* oldPen = dc.SelectObject(&white);
    const int x = m_GraphRect.right - 2;
    for (int s = 0; s < kFrameCount; ++s) {
        dc.ScrollDC(-1, 0, &m_PlotRect, &m_PlotRect, nullptr, nullptr);
        dc.SelectObject(s == 0 ? &grey : s % 25 == 0 ? &silver : &white);
        dc.MoveTo(x, m_PlotRect.top);
        dc.LineTo(x, m_PlotRect.bottom);
        for (int v = 10; v <= m_GridTop; v += 10) dc.SetPixel(x, PressureY(v), kSilver);
        dc.SetPixel(x, EventY(0), RGB(0, 0, 0));
        dc.SetPixel(x - 1, EventY(0), RGB(0, 0, 0));

        const auto trace = [&](std::size_t index, CPen& pen, int y) {
            dc.SelectObject(&pen);
            dc.MoveTo(x - 1, m_PreviousY[index]);
            dc.LineTo(x, y);
            m_PreviousY[index] = y;
        };
        const std::size_t k = static_cast<std::size_t>(s);
        trace(0, red, FlowY(m_Samples[0][k]));
        trace(1, blue, PressureY(m_Samples[1][k]));
        trace(2, magenta, FlowY(m_Samples[2][k]));
        const BYTE a = m_Samples[3][k];
        for (std::size_t e = 0; e < std::size(kEvents); ++e)
            trace(3 + e, blue, EventY((a & kEvents[e].bit) ? kEvents[e].high : kEvents[e].low));
    }
    CFont axis;
    axis.CreateFontIndirect(&m_AxisFont);
    CFont* oldFont = dc.SelectObject(&axis);
    CString text;
    text.Format(u"%ld", static_cast<long>(counter));
    const CSize size = dc.GetTextExtent(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(m_GraphRect.right - 125 - size.cx / 2, m_GraphRect.top + 1, text);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

int Page_RLTView::UpdateDisplay() {
    if (!m_pStreamBuffer || m_bBusy) return 0;
    std::vector<BYTE> buffer;
    if (!TakeStreamBuffer(buffer) || buffer.size() != static_cast<std::size_t>(kBufferBytes)) return 0;
    m_bBusy = true;
    const int counter = buffer[0] * 256 + buffer[1];
    if (counter == m_LastCounter) {
        m_bBusy = false;
        return 0;
    }
    int gap = 1;
    if (m_LastCounter == -1) {
        m_PreviousY.fill(m_GraphRect.bottom - 3);
    } else {
        gap = CounterGap(m_LastCounter, counter);
    }
    if (gap != 1 && m_bRecordOpen) {
        if (gap - 1 > kMaxFillerBuffers) {
            MessageBeep(MB_OK);
        } else {
            for (int k = 0; k < gap - 1 && m_bRecordOpen; ++k) {
                MessageBeep(MB_OK);
                WriteRecordFiles(-1);
            }
        }
    }
    m_LastCounter = counter;
    for (int s = 0; s < kFrameCount; ++s)
        for (int l = 0; l < kFrameBytes; ++l)
            m_Samples[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)] =
                buffer[static_cast<std::size_t>(2 + kFrameBytes * s + l)];
    if (m_bRecordOpen) {
        SetStatusText(Text(2592) + m_RecordName + Text(2593));
        WriteRecordFiles(counter);
    }
    if (gap != 1) SetStatusText(Text(2594));
    if (m_bDrawingEnabled && GetSafeHwnd() && IsWindowVisible()) DrawCurves(counter);
    m_bBusy = false;
    return 0;
}

void Page_RLTView::WriteRecordFiles(int counter) {
    if (!m_bRecordOpen) return;
    std::vector<std::vector<BYTE>> unit(11, std::vector<BYTE>(static_cast<std::size_t>(kFrameCount)));
    for (std::size_t k = 0; k < static_cast<std::size_t>(kFrameCount); ++k) {
        if (counter < 0) {
            const BYTE filler = (k % 2 == 0) ? 250 : 5;
            for (std::vector<BYTE>& channel : unit) channel[k] = filler;
            continue;
        }
        const BYTE a = m_Samples[3][k];
        const BYTE b = m_Samples[4][k];
        unit[0][k] = m_Samples[0][k];
        unit[1][k] = m_Samples[1][k];
        unit[2][k] = m_Samples[2][k];
        unit[3][k] = Indicators(a);
        unit[4][k] = Commands(b);
        unit[5][k] = (a & 0x40) ? 133 : 5;
        unit[6][k] = (a & 0x20) ? 192 : 64;
        unit[7][k] = static_cast<BYTE>((a & 3) * 85);
        unit[8][k] = (a & 0x80) ? 133 : 5;
        unit[9][k] = CommandFlow(b);
        unit[10][k] = m_Samples[5][k];
    }
    if (m_Record.WriteUnit(unit)) {
        m_WrittenBuffers = m_Record.WrittenUnits();
        return;
    }
    CloseAfterFileError();
}

void Page_RLTView::ReportFileError() {
    const bool drawing = m_bDrawingEnabled;
    m_bDrawingEnabled = false;
    AfxMessageBox(m_Record.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    m_bDrawingEnabled = drawing;
}

// One message, and the record closed with what reached every file.
void Page_RLTView::CloseAfterFileError() {
    WriteRecordDuration();
    const bool synchronised = m_bRecording;
    m_bRecording = false;
    SetStatusText(kIdleStatus);
    SetButtonsIdle();
    ReportFileError();
    if (synchronised) SendToParent(ID_RLT_STOP);
}

void Page_RLTView::OnTimer(UINT_PTR id) {
    if (id == m_TimerId && m_TimerId != 0) {
        CString line;
        if (m_WrittenBuffers > 0) {
            const long seconds = static_cast<long>(m_WrittenBuffers) * 10;
            CString duration;
            duration.Format(u"%d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                            static_cast<int>(seconds % 60));
            line = Text(2590) + m_StartTime.Format(u" : %H:%M:%S - ") + Text(2591) + u" : " + duration;
        }
        if (m_Blink == 1) line += u"  " + m_StatusText;
        m_Blink ^= 1;
        m_StatusLine = line;
        m_StatusItem.SetTextItemText(line);
        if (GetSafeHwnd() && IsWindowVisible()) DrawStatusLine();
    }
    Page_BaseView::OnTimer(id);
}

void Page_RLTView::DrawStatusLine() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect strip(client.left, client.top, client.right, client.top + kStatusStrip);
    FillGradient(dc, strip);
    m_StatusItem.SetTextItemLogFont(m_StatusFont);
    m_StatusItem.SetTextItemText(m_StatusLine);
    const CSize size = m_StatusItem.GetTextExtent(dc);
    m_StatusItem.SetTextItemPosition(CPoint(2, size.cy / 2), 0);
    m_StatusItem.Display(dc, CPoint(0, 0));
}

void Page_RLTView::SetButtonsIdle() {
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.EnableWindow(FALSE);
    if (m_SynchroButton.GetSafeHwnd()) m_SynchroButton.EnableWindow(TRUE);
}

void Page_RLTView::SetButtonsBusy() {
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(FALSE);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.EnableWindow(TRUE);
    if (m_SynchroButton.GetSafeHwnd()) m_SynchroButton.EnableWindow(FALSE);
}

// True when a usable name was given; the buttons are then those of a recording.
bool Page_RLTView::AskRecordName() {
    m_bDrawingEnabled = false;
    m_LastCounter = -1;
    CString name;
    const CString reference = Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
    const modkit::RecordNameAnswer answer = modkit::AskRecordName(this, reference, name);
    if (answer != modkit::RecordNameAnswer::Given) {
        m_bDrawingEnabled = true;
        if (answer != modkit::RecordNameAnswer::Empty) SetButtonsIdle();
        return false;
    }
    m_RecordName = name;
    SetButtonsBusy();
    return true;
}

void Page_RLTView::CreateAcqSettingsFile() {
    m_Record.CreateAcqSettingsFile();
}

bool Page_RLTView::PrepareRecordFiles(const CString& descriptorExtension) {
    const modkit::AcqRecording::Prepared prepared = m_Record.Prepare(m_RecordName, descriptorExtension);
    m_RecordBasePath = m_Record.GetRecordBasePath();
    m_DescriptorPath = m_Record.GetDescriptorPath();
    m_AcqSettingsPath = m_Record.GetSettingsPath();
    if (prepared == modkit::AcqRecording::Prepared::BadName) return false;
    if (prepared == modkit::AcqRecording::Prepared::Exists) {
        const bool drawing = m_bDrawingEnabled;
        m_bDrawingEnabled = false;
        const int answer = YesNo(this, Text(2595));
        m_bDrawingEnabled = drawing;
        if (answer != IDYES) return false;
        m_Record.DeleteOldRecord();
    }
    return true;
}

void Page_RLTView::StartRecording() {
    CreateRecordFiles();
    m_LastCounter = -1;
}

void Page_RLTView::CreateRecordFiles() {
    m_StartTime = CMyOleDateTime::GetTickCount();
    m_bRecordOpen = m_Record.StartRecord(m_StartTime);
    m_WrittenBuffers = 0;
    if (!m_bRecordOpen) ReportFileError();
}

void Page_RLTView::WriteChannelInfo(int, const CString&, const CString&, const CString&, const CString&,
                                    const CString&, const CString&) {
    // The channel sections are written by the record itself, from the page's channel table.
}

void Page_RLTView::WriteRecordDuration() {
    if (!m_bRecordOpen) return;
    m_Record.WriteRecordDuration();
    m_bRecordOpen = false;
    m_WrittenBuffers = 0;
}

bool Page_RLTView::StopRecording() {
    if (!m_bRecording) return true;
    m_bDrawingEnabled = false;
    const int answer = YesNo(this, Text(2596));
    m_bDrawingEnabled = true;
    if (answer != IDYES) return false;
    WriteRecordDuration();
    SetStatusText(kIdleStatus);
    m_bRecording = false;
    return true;
}

void Page_RLTView::OnStart() {
    if (m_bRecording) {
        StopRecording();
        return;
    }
    if (!AskRecordName()) return;
    if (!PrepareRecordFiles(u".INI")) {
        SetButtonsIdle();
        m_bDrawingEnabled = true;
        return;
    }
    m_bDrawingEnabled = true;
    StartRecording();
    if (!m_bRecordOpen) {
        SetButtonsIdle();
        return;
    }
    m_bRecording = true;
}

void Page_RLTView::OnStop() {
    if (!StopRecording()) return;
    SetButtonsIdle();
    m_bRecording = false;
    SendToParent(ID_RLT_STOP);
}

void Page_RLTView::OnSynchro() {
    if (m_bRecording) {
        if (StopRecording()) {
            SendToParent(ID_SYNCHRO);
            m_bRecording = false;
        }
        return;
    }
    if (!AskRecordName()) return;
    if (!PrepareRecordFiles(u".$$$")) {
        SetButtonsIdle();
        m_bDrawingEnabled = true;
        return;
    }
    m_bDrawingEnabled = true;
    SendToParent(ID_SYNCHRO);
    SetStatusText(Text(2592) + m_RecordName + u"  " + Text(2047));
    m_bRecording = true;
}

// Reaches the page as a posted command, so that the worker never waits on the page.
void Page_RLTView::OnSynchroStart() {
    if (!m_bRecording || m_bRecordOpen) return;
    StartRecording();
    if (!m_bRecordOpen) {
        m_bRecording = false;
        SetStatusText(kIdleStatus);
        SetButtonsIdle();
        SendToParent(ID_RLT_STOP);
        return;
    }
    m_bRecording = true;
}

void Page_RLTView::DropPendingUpdates() {
    MSG msg{};
    // Bounded, so that a worker posting without pause cannot keep the page here.
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_UPDATE) continue;
        ::DispatchMessage(&msg);
    }
}

void Page_RLTView::OnQuit() {
    DropPendingUpdates();
    // "No" to stopping keeps the user on the page with the recording going on; leaving always
    // closes the record.
    if (!StopRecording()) return;
    SetButtonsIdle();
    SendToParent(ID_LEAVE_PAGE);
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

void Page_RLTView::OnSettings() {
    m_bDrawingEnabled = false;
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
    if (Data()) {
        CTernAutoSettings edited = Data()->CurrentSettings();
        if (EditSettings(edited, Data()->GetDefaultSettings())) {
            Data()->CurrentSettings() = edited;
            SendToParent(ID_WRITE_SETTINGS);
        }
    }
    m_bDrawingEnabled = true;
}

}  // namespace gannet
