/*
 * Shows a device's live data as a scrolling chart and records it to files on request. Each update
 * command leads to UpdateDisplay, which copies the stream buffer, compares its counter with the
 * last one to find lost buffers, writes to the open record and then draws. Two flags carry the
 * state: m_bRecording says that a recording was asked for, m_bRecordOpen that its files are open;
 * a synchronised recording has the first without the second until the start command arrives.
 * Message boxes keep messages flowing, so drawing is switched off around them while buffers are
 * still recorded.
 */
#include "modules/kit/pages/RealTimePageFrame.h"

#include <algorithm>

#include "modules/kit/pages/MainPageFrame.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/kit/pages/RecordNameDialog.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

namespace modkit {

// Fills in the commands, texts and fonts. The frame sizes, the traces and the record's description
// are not set here; they must be in the layout before it goes to the page, whose constructor sizes
// its arrays from them.
RealTimePageLayout DeviceRealTimeLayout() {
    using namespace page_commands;
    RealTimePageLayout layout;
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
    layout.idleStatus = u">>...>>...";
    layout.recordingText = 2592;
    layout.recordingEndText = 2593;
    layout.lostText = 2594;
    layout.existsQuestion = 2595;
    layout.stopQuestion = 2596;
    layout.startedText = 2590;
    layout.durationText = 2591;
    layout.waitingText = 2047;
    layout.axisFont = PageFont(u"Arial", -11, FW_DONTCARE);
    layout.statusFont = PageFont(u"Arial", -12, FW_DONTCARE);
    return layout;
}

// The parameter is moved from first, so the later initialisers read m_Layout instead; m_Layout
// must stay declared before m_StatusText and m_Record.
RealTimePageFrame::RealTimePageFrame(CPPCData* data, RealTimePageLayout layout)
    : Page_BaseView(data), m_Layout(std::move(layout)), m_StatusText(m_Layout.idleStatus), m_Record(m_Layout.record) {
    m_Samples.assign(static_cast<std::size_t>(m_Layout.frameBytes),
                     std::vector<BYTE>(static_cast<std::size_t>(m_Layout.frameCount), 0));
    m_PreviousY.assign(m_Layout.traces, 0);
    MapCommand(m_Layout.quitCommand, &RealTimePageFrame::OnQuit);
    MapCommand(m_Layout.startCommand, &RealTimePageFrame::OnStart);
    MapCommand(m_Layout.stopCommand, &RealTimePageFrame::OnStop);
    MapCommand(m_Layout.synchroCommand, &RealTimePageFrame::OnSynchro);
    MapCommand(m_Layout.synchroStartCommand, &RealTimePageFrame::OnSynchroStart);
    MapCommand(m_Layout.settingsCommand, &RealTimePageFrame::OnSettingsCommand);
}

RealTimePageFrame::~RealTimePageFrame() {
    WriteRecordDuration();
}

// Steps from one 16-bit counter value to the next, across the wrap to 0: 1 means nothing was lost.
// From 7 to 10 gives 3, so two buffers are missing; from 65534 to 1 gives 65535 - 65534 + 1 + 1 =
// 3 as well. A negative `last` means no buffer has been seen yet.
int RealTimePageFrame::CounterGap(int last, int counter) {
    if (last < 0) return 1;
    return counter >= last ? counter - last : 65535 - last + counter + 1;
}

int RealTimePageFrame::YesNo(UINT text) {
    return ::MessageBox(GetSafeHwnd(), LoadText(text), u"Heron", MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
}

// The new text reaches the screen with a later timer tick, because DrawStatusLine draws
// m_StatusLine, which OnTimer puts together.
void RealTimePageFrame::SetStatusText(const CString& text) {
    m_StatusText = text;
    m_StatusItem.SetTextItemText(text);
}

void RealTimePageFrame::InitPage() {
    m_StatusItem.SetTextItemText(m_StatusText);
    m_StatusItem.SetTextItemLogFont(m_Layout.statusFont);
    // InitPage may run again as a page refresh; the check on m_TimerId keeps it from starting a
    // second timer.
    if (GetSafeHwnd() && !m_TimerId) m_TimerId = SetTimer(kTimerId, 1000);
}

void RealTimePageFrame::ShowPage(int show) {
    // Forgets the counter, so that the buffers that passed while the page was not shown do not
    // count as lost.
    m_LastCounter = -1;
    // Leaving the page ends a recording with its durations, so that no record is left open
    // behind a page the user no longer sees.
    if (show == SW_HIDE && (m_bRecording || m_bRecordOpen)) {
        WriteRecordDuration();
        m_bRecording = false;
        SetStatusText(m_Layout.idleStatus);
        SetButtonsIdle();
    }
    if (GetSafeHwnd()) ShowWindow(show);
}

BOOL RealTimePageFrame::DestroyWindow() {
    // The timer is stopped and the record closed while the window still exists. The destructor
    // closes the record too, which does nothing the second time.
    if (m_TimerId) {
        KillTimer(m_TimerId);
        m_TimerId = 0;
    }
    WriteRecordDuration();
    return Page_BaseView::DestroyWindow();
}

int RealTimePageFrame::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    m_ButtonFont.CreateFontIndirect(&m_Layout.statusFont);
    // Each button's id is the command the constructor has mapped to a handler. The synchro button
    // is made even when it is not to be seen; OnSize then leaves it out.
    const auto make = [this](CButton& button, const CString& caption, UINT id, bool visible) {
        button.Create(caption, WS_CHILD | (visible ? WS_VISIBLE : 0) | BS_PUSHBUTTON, CRect(), this, id);
        if (button.GetSafeHwnd()) button.SetFont(&m_ButtonFont);
    };
    make(m_QuitButton, LoadText(m_Layout.quitText), m_Layout.quitCommand, true);
    make(m_StartButton, LoadText(m_Layout.startText), m_Layout.startCommand, true);
    make(m_StopButton, LoadText(m_Layout.stopText), m_Layout.stopCommand, true);
    make(m_SynchroButton, m_Layout.synchroCaption, m_Layout.synchroCommand, m_Layout.synchroVisible);
    make(m_SettingsButton, LoadText(m_Layout.settingsText), m_Layout.settingsCommand, true);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.EnableWindow(FALSE);
    return 0;
}

// Lays the visible buttons in one row along the bottom edge, each as large as its text plus the
// padding, and ends the chart at the top of the tallest. With a padding of 10, a first text of 40
// x 14 gives a button of 50 x 24 at x = 20, and the second starts at 70 plus the first gap.
void RealTimePageFrame::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_ButtonFont);
    int x = 20;
    int top = cy;
    std::size_t placed = 0;
    const int pad = m_Layout.buttonPadding;
    for (CButton* button : {&m_QuitButton, &m_StartButton, &m_StopButton, &m_SynchroButton, &m_SettingsButton}) {
        // Tests the style bit because IsWindowVisible would be false for every button while the
        // page itself is hidden. A skipped button uses up no gap, since `placed` counts only those
        // laid out.
        if (!button->GetSafeHwnd() || !(button->GetStyle() & WS_VISIBLE)) continue;
        const CSize text = dc.GetTextExtent(button->GetWindowTextString());
        const int w = text.cx + pad;
        const int h = text.cy + pad;
        if (placed > 0 && placed - 1 < m_Layout.buttonGaps.size()) x += m_Layout.buttonGaps[placed - 1];
        button->MoveWindow(x, cy - h, w, h);
        top = std::min(top, cy - h);
        x += w;
        ++placed;
    }
    dc.SelectObject(old);
    m_ChartBottom = top;
}

void RealTimePageFrame::OnPaint() {
    CPaintDC dc(this);
    GetClientRect(&m_ClientRect);
    CRect area = m_ClientRect;
    // The status strip is left out of the fill and keeps its gradient. Before the first OnSize has
    // set m_ChartBottom, the chart area reaches down to the client area's bottom.
    area.top += kStatusStrip;
    if (m_ChartBottom > 0) area.bottom = m_ChartBottom;
    dc.FillSolidRect(&area, kBackground);
    PaintChart(dc, area);
    if (m_GraphRect.IsRectEmpty()) return;
    DrawStatusLine();
}

// Joins the new point to the trace's previous one, which the one-pixel scroll in DrawCurves has
// moved to x - 1, and keeps y for the next frame.
void RealTimePageFrame::Trace(CDC& dc, std::size_t index, CPen& pen, int x, int y) {
    dc.SelectObject(&pen);
    dc.MoveTo(x - 1, m_PreviousY[index]);
    dc.LineTo(x, y);
    m_PreviousY[index] = y;
}

void RealTimePageFrame::DrawCurves(int counter) {
    if (m_PlotRect.IsRectEmpty()) return;
    CClientDC dc(this);
    dc.IntersectClipRect(&m_PlotRect);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen grey(PS_SOLID, 1, kGrey);
    CPen silver(PS_SOLID, 1, kSilver);
    CPen* oldPen = dc.SelectObject(&white);
    const int x = m_GraphRect.right - 2;
    for (int s = 0; s < m_Layout.frameCount; ++s) {
        // Each frame moves the plot one pixel left and repaints the freed column before its curves
        // are drawn: grey for the buffer's first frame, silver for frames 25, 50 and so on, white
        // for the rest.
        dc.ScrollDC(-1, 0, &m_PlotRect, &m_PlotRect, nullptr, nullptr);
        dc.SelectObject(s == 0 ? &grey : s % 25 == 0 ? &silver : &white);
        dc.MoveTo(x, m_PlotRect.top);
        dc.LineTo(x, m_PlotRect.bottom);
        DrawFrame(dc, x, s);
    }
    CFont axis;
    axis.CreateFontIndirect(&m_Layout.axisFont);
    CFont* oldFont = dc.SelectObject(&axis);
    CString text;
    text.Format(u"%ld", static_cast<long>(counter));
    const CSize size = dc.GetTextExtent(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(m_GraphRect.right - 125 - size.cx / 2, m_GraphRect.top + 1, text);
    // The font and the pens are destroyed before `dc`, so the old objects go back in first; GDI
    // does not delete an object that is still selected.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

int RealTimePageFrame::UpdateDisplay() {
    if (!m_pStreamBuffer || m_bBusy) return 0;
    std::vector<BYTE> buffer;
    // A buffer is a two-byte counter, high byte first, followed by the frames: 100 frames of 4
    // bytes make 402 bytes, and the bytes 1 and 44 give counter 300. A buffer of another size is
    // ignored.
    const std::size_t bytes = static_cast<std::size_t>(2 + m_Layout.frameCount * m_Layout.frameBytes);
    if (!TakeStreamBuffer(buffer) || buffer.size() != bytes) return 0;
    // Keeps a second update out while this one runs: a write error shows a message box, and
    // further update commands can be dispatched while it is open.
    m_bBusy = true;
    const int counter = buffer[0] * 256 + buffer[1];
    // The same counter means the same buffer, already handled, so it is neither recorded nor drawn
    // twice.
    if (counter == m_LastCounter) {
        m_bBusy = false;
        return 0;
    }
    int gap = 1;
    if (m_LastCounter == -1) {
        std::fill(m_PreviousY.begin(), m_PreviousY.end(), m_GraphRect.bottom - 3);
    } else {
        gap = CounterGap(m_LastCounter, counter);
    }
    // Lost buffers are replaced by filler units so that the record keeps its length: a gap of 4
    // writes three. A gap with more than maxFillerBuffers missing gives one beep and no filler.
    // The loop tests m_bRecordOpen because a failed write closes the record.
    if (gap != 1 && m_bRecordOpen) {
        if (gap - 1 > m_Layout.maxFillerBuffers) {
            MessageBeep(MB_OK);
        } else {
            for (int k = 0; k < gap - 1 && m_bRecordOpen; ++k) {
                MessageBeep(MB_OK);
                WriteRecordFiles(-1);
            }
        }
    }
    m_LastCounter = counter;
    // Turns frame order into one row per byte position: with 4 bytes a frame, byte 1 of frame 3
    // comes from buffer[15] and goes to m_Samples[1][3].
    for (int s = 0; s < m_Layout.frameCount; ++s)
        for (int l = 0; l < m_Layout.frameBytes; ++l)
            m_Samples[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)] =
                buffer[static_cast<std::size_t>(2 + m_Layout.frameBytes * s + l)];
    if (m_Layout.statusFromEachBuffer) SetStatusText(CString());
    if (m_bRecordOpen) {
        // The status is set before the write, because a failed write closes the record and puts
        // the idle status back.
        SetStatusText(LoadText(m_Layout.recordingText) + m_RecordName + LoadText(m_Layout.recordingEndText));
        WriteRecordFiles(counter);
    }
    if (gap != 1) {
        const CString lost = LoadText(m_Layout.lostText);
        if (!m_Layout.statusFromEachBuffer)
            SetStatusText(lost);
        else if (m_StatusText.Find(lost) == -1)
            SetStatusText(m_StatusText + lost);
    }
    // A buffer with a newer one behind it is recorded but not drawn, so that a chart slower
    // than the device never holds the window's queue.
    if (m_bDrawingEnabled && GetSafeHwnd() && IsWindowVisible() && !NewerBufferWaiting()) DrawCurves(counter);
    m_bBusy = false;
    return 0;
}

// Builds one unit, a row of frames for each channel, and writes it whole. A negative counter asks
// for filler, 250 and 5 in turn; otherwise the counter's value plays no part.
void RealTimePageFrame::WriteRecordFiles(int counter) {
    if (!m_bRecordOpen) return;
    const std::size_t frames = static_cast<std::size_t>(m_Layout.frameCount);
    std::vector<std::vector<BYTE>> unit(m_Layout.record.channels.size(), std::vector<BYTE>(frames));
    for (std::size_t k = 0; k < frames; ++k) {
        if (counter < 0) {
            const BYTE filler = (k % 2 == 0) ? 250 : 5;
            for (std::vector<BYTE>& channel : unit) channel[k] = filler;
            continue;
        }
        FillUnit(unit, k);
    }
    if (m_Record.WriteUnit(unit)) {
        m_WrittenBuffers = m_Record.WrittenUnits();
        return;
    }
    CloseAfterFileError();
}

void RealTimePageFrame::ReportFileError() {
    // The former state is put back rather than plain true, since a caller may already have
    // switched drawing off.
    const bool drawing = m_bDrawingEnabled;
    m_bDrawingEnabled = false;
    AfxMessageBox(m_Record.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    m_bDrawingEnabled = drawing;
}

// One message, and the record closed with what reached every file.
void RealTimePageFrame::CloseAfterFileError() {
    WriteRecordDuration();
    // Read before it is cleared, and set for a plain recording as well as a synchronised one. The
    // stop goes to the view only after the message box is closed.
    const bool synchronised = m_bRecording;
    m_bRecording = false;
    SetStatusText(m_Layout.idleStatus);
    SetButtonsIdle();
    ReportFileError();
    if (synchronised) SendToParent(m_Layout.stopCommand);
}

void RealTimePageFrame::OnTimer(UINT_PTR id) {
    if (id == m_TimerId && m_TimerId != 0) {
        CString line;
        if (m_WrittenBuffers > 0) {
            // The time comes from the units written, not from the clock: 3725 seconds show as
            // 1:02:05. The start and duration appear on every tick, the status text on every
            // second one, which makes it blink.
            const long seconds = static_cast<long>(m_WrittenBuffers) * m_Layout.unitSeconds;
            CString duration;
            duration.Format(u"%d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                            static_cast<int>(seconds % 60));
            line = LoadText(m_Layout.startedText) + m_StartTime.Format(u" : %H:%M:%S - ") +
                   LoadText(m_Layout.durationText) + u" : " + duration;
        }
        if (m_Blink == 1) line += u"  " + m_StatusText;
        m_Blink ^= 1;
        m_StatusLine = line;
        m_StatusItem.SetTextItemText(line);
        if (GetSafeHwnd() && IsWindowVisible()) DrawStatusLine();
    }
    Page_BaseView::OnTimer(id);
}

void RealTimePageFrame::DrawStatusLine() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect strip(client.left, client.top, client.right, client.top + kStatusStrip);
    FillGradient(dc, strip);
    m_StatusItem.SetTextItemLogFont(m_Layout.statusFont);
    m_StatusItem.SetTextItemText(m_StatusLine);
    const CSize size = m_StatusItem.GetTextExtent(dc);
    m_StatusItem.SetTextItemPosition(CPoint(2, size.cy / 2), 0);
    m_StatusItem.Display(dc, CPoint(0, 0));
}

void RealTimePageFrame::SetButtonsIdle() {
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.EnableWindow(FALSE);
    if (m_SynchroButton.GetSafeHwnd()) m_SynchroButton.EnableWindow(TRUE);
}

void RealTimePageFrame::SetButtonsBusy() {
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(FALSE);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.EnableWindow(TRUE);
    if (m_SynchroButton.GetSafeHwnd()) m_SynchroButton.EnableWindow(FALSE);
}

// True when a usable name was given; the buttons are then those of a recording.
bool RealTimePageFrame::AskRecordName() {
    // When a name is given, drawing stays off after the return, and the caller switches it on once
    // the files are prepared. An empty name leaves the buttons as they were; the remaining answers
    // set them to idle.
    m_bDrawingEnabled = false;
    m_LastCounter = -1;
    CString name;
    const RecordNameAnswer answer = modkit::AskRecordName(this, RecordReference(), name);
    if (answer != RecordNameAnswer::Given) {
        m_bDrawingEnabled = true;
        if (answer != RecordNameAnswer::Empty) SetButtonsIdle();
        return false;
    }
    m_RecordName = name;
    SetButtonsBusy();
    return true;
}

void RealTimePageFrame::CreateAcqSettingsFile() {
    m_Record.CreateAcqSettingsFile();
}

// False means that no recording may start: the name was refused, or the user chose to keep the
// record that already has it. Only a "yes" deletes the old record.
bool RealTimePageFrame::PrepareRecordFiles(const CString& descriptorExtension) {
    const AcqRecording::Prepared prepared = m_Record.Prepare(m_RecordName, descriptorExtension);
    if (prepared == AcqRecording::Prepared::BadName) return false;
    if (prepared == AcqRecording::Prepared::Exists) {
        const bool drawing = m_bDrawingEnabled;
        m_bDrawingEnabled = false;
        const int answer = YesNo(m_Layout.existsQuestion);
        m_bDrawingEnabled = drawing;
        if (answer != IDYES) return false;
        m_Record.DeleteOldRecord();
    }
    return true;
}

void RealTimePageFrame::StartRecording() {
    CreateRecordFiles();
    // The next buffer then counts as the first, so buffers lost before the start put no filler
    // into the new record.
    m_LastCounter = -1;
}

void RealTimePageFrame::CreateRecordFiles() {
    m_StartTime = CMyOleDateTime::GetTickCount();
    m_bRecordOpen = m_Record.StartRecord(m_StartTime);
    m_WrittenBuffers = 0;
    // Callers learn of a failure from m_bRecordOpen, which stays false.
    if (!m_bRecordOpen) ReportFileError();
}

void RealTimePageFrame::WriteChannelInfo(int, const CString&, const CString&, const CString&, const CString&,
                                         const CString&, const CString&) {
    // The channel sections are written by the record itself, from the page's channel table.
}

// Can be called at any time: the first call closes the record, and later ones return at once. That
// lets the stop, the hiding, the error path and the destructor all use it.
void RealTimePageFrame::WriteRecordDuration() {
    if (!m_bRecordOpen) return;
    m_Record.WriteRecordDuration();
    m_bRecordOpen = false;
    m_WrittenBuffers = 0;
}

// True means that no recording is going on any more, also when there was none; false means that
// the user chose to continue. Buffers are still recorded while the question is open.
bool RealTimePageFrame::StopRecording() {
    if (!m_bRecording) return true;
    m_bDrawingEnabled = false;
    const int answer = YesNo(m_Layout.stopQuestion);
    m_bDrawingEnabled = true;
    if (answer != IDYES) return false;
    WriteRecordDuration();
    SetStatusText(m_Layout.idleStatus);
    m_bRecording = false;
    return true;
}

void RealTimePageFrame::OnStart() {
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
    // m_bRecording is set only once the files are open, so a failed start leaves the page idle.
    if (!m_bRecordOpen) {
        SetButtonsIdle();
        return;
    }
    m_bRecording = true;
}

void RealTimePageFrame::OnStop() {
    if (!StopRecording()) return;
    SetButtonsIdle();
    m_bRecording = false;
    // The view is told to stop even when the page was not recording, since StopRecording is then
    // true as well.
    SendToParent(m_Layout.stopCommand);
}

void RealTimePageFrame::OnSynchro() {
    if (m_bRecording) {
        if (StopRecording()) {
            SendToParent(m_Layout.synchroCommand);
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
    // The record is not opened yet; that waits for OnSynchroStart, and until then buffers are
    // drawn but not recorded. The start command has to be posted: sent from within this call, it
    // would find m_bRecording still false and be ignored.
    SendToParent(m_Layout.synchroCommand);
    SetStatusText(LoadText(m_Layout.recordingText) + m_RecordName + u"  " + LoadText(m_Layout.waitingText));
    m_bRecording = true;
}

// Reaches the page as a posted command, so that the worker never waits on the page.
void RealTimePageFrame::OnSynchroStart() {
    // Ignores a start that nobody waits for and a repeated one, which would otherwise open the
    // record anew.
    if (!m_bRecording || m_bRecordOpen) return;
    StartRecording();
    if (!m_bRecordOpen) {
        m_bRecording = false;
        SetStatusText(m_Layout.idleStatus);
        SetButtonsIdle();
        SendToParent(m_Layout.stopCommand);
        return;
    }
    m_bRecording = true;
}

bool RealTimePageFrame::NewerBufferWaiting() const {
    bool waiting = false;
    // Only looked at: the match keeps every message where it is.
    platform::ui::RemovePendingMessages(GetSafeHwnd(), WM_COMMAND, WM_COMMAND, [&](const MSG& m) {
        if (LOWORD(m.wParam) == m_Layout.updateCommand) waiting = true;
        return false;
    });
    return waiting;
}

void RealTimePageFrame::DropPendingUpdates() {
    MSG msg{};
    // Bounded, so that a worker posting without pause cannot keep the page here.
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == m_Layout.updateCommand) continue;
        ::DispatchMessage(&msg);
    }
}

void RealTimePageFrame::OnQuit() {
    DropPendingUpdates();
    // "No" to stopping keeps the user on the page with the recording going on; leaving always
    // closes the record.
    if (!StopRecording()) return;
    SetButtonsIdle();
    SendToParent(m_Layout.quitCommand);
}

void RealTimePageFrame::OnSettingsCommand() {
    // Buffers that arrive while OnSettings runs are still recorded, because the flag holds back
    // only DrawCurves.
    m_bDrawingEnabled = false;
    OnSettings();
    m_bDrawingEnabled = true;
}

}  // namespace modkit
