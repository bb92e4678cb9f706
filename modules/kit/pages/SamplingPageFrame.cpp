/*
 * Draws a device's sampled data as traces that sweep right one pixel column at a time, and records
 * it in blocks. UpdateDisplay takes one buffer per call. Outside streaming, DrawAdc plots it
 * straight away and stores nothing; in streaming, TakeFrame checks its counter, stores it in the
 * current cell of m_Block and draws it, and AdvanceCell hands each full block to the open record.
 * OnPaint must run first, since it sets the graph rectangle, the scales and the sweep position.
 * Recording goes through name, preparation and start in that order, and CloseRecord ends it from
 * every path.
 */
#include "modules/kit/pages/SamplingPageFrame.h"

#include <algorithm>

#include "modules/kit/pages/PageCommands.h"
#include "modules/kit/pages/RecordNameDialog.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "plover/dialogs/CBDDChannelDisplaySelect.h"

namespace modkit {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);

}  // namespace

// Fills in just the parts the device pages share; the block and frame sizes, recorded rows, fonts
// and record layout keep their defaults until the caller sets them.
SamplingPageLayout DeviceSamplingLayout() {
    using namespace page_commands;
    SamplingPageLayout layout;
    // Indexed by channel: DrawAdc takes colours[c] as the pen of channel c, so reordering the list
    // recolours the traces.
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
    return layout;
}

SamplingPageFrame::SamplingPageFrame(CPPCData* data, SamplingPageLayout layout, int displayChannels)
    : Page_BaseView(data), m_Record(layout.record), m_Layout(std::move(layout)) {
    m_Display.fill(true);
    m_PreviousY.fill(128);
    SetDisplayChannels(displayChannels);
    MapCommand(m_Layout.quitCommand, &SamplingPageFrame::OnQuit);
    MapCommand(m_Layout.displayCommand, &SamplingPageFrame::OnDisplayChannel);
    MapCommand(m_Layout.startCommand, &SamplingPageFrame::OnRecord);
    MapCommand(m_Layout.stopCommand, &SamplingPageFrame::OnStopCollection);
    MapCommand(m_Layout.pauseCommand, &SamplingPageFrame::OnPauseSampling);
}

// Does nothing more when OnDestroy has already closed the record, because CloseRecord writes the
// duration only while m_bRecordOpen is set.
SamplingPageFrame::~SamplingPageFrame() {
    CloseRecord();
}

// Callers compare the answer with IDYES, so a box that could not be shown (result 0) counts as
// "No" and nothing is deleted or stopped.
int SamplingPageFrame::YesNo(UINT text) {
    return ::MessageBox(GetSafeHwnd(), LoadText(text), u"Heron", MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
}

// Bit i of the mask shows channel i: 5 shows channels 0 and 2. A mask outside 0 to 255 shows all
// of them, while 0 is valid and hides them all.
void SamplingPageFrame::SetDisplayChannels(int mask) {
    if (mask < 0 || mask > 255) mask = 255;
    m_DisplayChannels = mask;
    for (int i = 0; i < kChannels; ++i) m_Display[static_cast<std::size_t>(i)] = (mask >> i) & 1;
}

// Steps from one counter to the next, modulo 256: 10 to 13 gives 3, 250 to 3 gives 256 - 250 + 3 =
// 9, and a repeat gives 0. With no last counter (-1) the answer is 1, so the first frame never
// counts as a loss.
int SamplingPageFrame::CounterGap(int last, int counter) {
    if (last < 0) return 1;
    if (last > counter) return (last == 255 && counter == 0) ? 1 : 256 - last + counter;
    return counter - last;
}

// Client y of a value on the 0 to 255 scale. The slope is negative because y grows downwards: with
// the graph from 5 to 605, OnPaint sets offset 602 and slope -594 / 255, so 0 lands on 602, 100 on
// 369 and 255 on 8.
int SamplingPageFrame::Y255(int value) const {
    return static_cast<int>(m_Offset255 + m_Slope255 * value);
}

int SamplingPageFrame::Y1000(int value) const {
    return static_cast<int>(m_Offset1000 + m_Slope1000 * value);
}

int SamplingPageFrame::YAdc(int value) const {
    return static_cast<int>(m_OffsetAdc + m_SlopeAdc * value);
}

// The plain conversion: the raw byte goes to the scale unchanged, whatever the channel or the size
// of the read.
int SamplingPageFrame::AdcValue(int, BYTE value, std::size_t) const {
    return value;
}

bool SamplingPageFrame::IsWholeAdcRead(std::size_t bytes) const {
    return bytes == static_cast<std::size_t>(m_Layout.adcBytes) ||
           bytes == static_cast<std::size_t>(m_Layout.frameBytes);
}

// Three quarters of the client height goes to the graph, and two strips of a twelfth each hang
// below it. For a height of 800 the graph runs from 5 to 605 and the strips from 605 to 671 and
// 671 to 737.
void SamplingPageFrame::PlaceStreamingAreas(CDC& dc, const CRect& client) {
    const int h = client.Height();
    m_GraphRect = CRect(client.left + 130, client.top + h / 8, client.right - 130, client.bottom - h / 8);
    // Moves the rectangle without resizing it, leaving 32 pixels on the left for the scale's
    // labels. It has to come before the strips, which are placed from its bottom edge.
    m_GraphRect.MoveToXY(32, 5);
    m_LowerArea1 = CRect(m_GraphRect.left, m_GraphRect.bottom, m_GraphRect.right, m_GraphRect.bottom + h / 12);
    m_LowerArea2 = m_LowerArea1;
    m_LowerArea2.OffsetRect(0, h / 12);
    dc.FillSolidRect(&m_LowerArea1, kWhite);
    dc.FillSolidRect(&m_LowerArea2, kWhite);
}

int SamplingPageFrame::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    // The font is a member because a control keeps just the handle it is given; a local font would
    // be gone while the buttons still drew with it.
    m_ButtonFont.CreateFontIndirect(&m_Layout.panelFont);
    const auto make = [this](CButton& button, const CString& caption, UINT id) {
        button.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(), this, id);
        if (button.GetSafeHwnd()) button.SetFont(&m_ButtonFont);
    };
    make(m_QuitButton, LoadText(m_Layout.quitText), m_Layout.quitCommand);
    make(m_DisplayButton, m_Layout.displayCaption, m_Layout.displayCommand);
    make(m_StartButton, LoadText(m_Layout.startText), m_Layout.startCommand);
    make(m_StopButton, LoadText(m_Layout.stopText), m_Layout.stopCommand);
    make(m_PauseButton, LoadText(m_Layout.pauseText), m_Layout.pauseCommand);
    return 0;
}

void SamplingPageFrame::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    LayoutButtons(cx, cy);
}

// The shown buttons side by side; the hidden ones leave no gap.
void SamplingPageFrame::LayoutButtons(int, int cy) {
    CClientDC dc(this);
    // The captions must be measured in the font the buttons draw with, or the widths would not fit
    // them.
    CFont* old = dc.SelectObject(&m_ButtonFont);
    m_TextHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy, 1);
    // A little taller than the text, so that the caption is not clipped by the button's frame.
    const int h = m_TextHeight + 8;
    // With a text height of 16 the buttons are 24 high and start at cy - 44, which leaves 20
    // pixels below them.
    const int top = cy - 2 * m_TextHeight - h / 2;
    int x = 20;
    for (CButton* button : {&m_QuitButton, &m_DisplayButton, &m_StartButton, &m_StopButton, &m_PauseButton}) {
        // Tests the button's own style, not whether it can be seen on screen: OnShowWindow calls
        // this while the page itself may still be hidden.
        if (!button->GetSafeHwnd() || !(button->GetStyle() & WS_VISIBLE)) continue;
        const int w = dc.GetTextExtent(button->GetWindowTextString()).cx + 20;
        button->MoveWindow(x, top, w, h);
        x += w + 6;
    }
    dc.SelectObject(old);
}

void SamplingPageFrame::OnShowWindow(BOOL show, UINT status) {
    Page_BaseView::OnShowWindow(show, status);
    // The record is closed without the stop question, as the page is going away whatever the
    // answer would be.
    if (!show) {
        // Leaving the page ends a recording with its durations.
        if (m_bRecording || m_bRecordOpen) CloseRecord();
        return;
    }
    // Start and stop belong to streaming, the channel choice to the other mode. The row is laid
    // out again afterwards because the set of shown buttons may have changed.
    const bool streaming = m_bStreaming;
    if (m_StartButton.GetSafeHwnd()) m_StartButton.ShowWindow(streaming ? SW_SHOW : SW_HIDE);
    if (m_StopButton.GetSafeHwnd()) m_StopButton.ShowWindow(streaming ? SW_SHOW : SW_HIDE);
    if (m_DisplayButton.GetSafeHwnd()) m_DisplayButton.ShowWindow(streaming ? SW_HIDE : SW_SHOW);
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0) LayoutButtons(client.Width(), client.Height());
}

void SamplingPageFrame::OnDestroy() {
    CloseRecord();
    Page_BaseView::OnDestroy();
}

void SamplingPageFrame::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen silverDash(PS_DASH, 1, kSilver);
    CPen silverDot(PS_DOT, 1, kSilver);
    CPen* oldPen = dc.SelectObject(&silverDash);
    CFont font;
    font.CreateFontIndirect(&m_Layout.panelFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    if (m_bStreaming) {
        PlaceStreamingAreas(dc, client);
    } else {
        m_GraphRect = CRect(client.left + 25, client.top + 50, client.right - 25, client.bottom - 50);
    }
    // Without an area the old scales stay as they were. UpdateDisplay tests the same rectangle, so
    // no trace is drawn with them.
    if (m_GraphRect.IsRectEmpty()) {
        dc.SelectObject(oldPen);
        dc.SelectObject(oldFont);
        return;
    }
    const CRect& g = m_GraphRect;
    dc.FillSolidRect(&g, kWhite);
    // Three pixels are kept free at both ends so that the extreme values do not fall on the
    // graph's edge.
    const double bottom = g.bottom - 3;
    const double top = g.top + 3;
    m_Slope255 = (top - bottom) / 255.0;
    m_Offset255 = bottom;
    m_Slope1000 = (top - bottom) / (m_bStreaming ? 1000.0 : 800.0);
    m_Offset1000 = bottom;
    // The lower limit of 1 keeps a layout with no scale top from dividing by zero.
    m_SlopeAdc = (top - bottom) / std::max(m_Layout.adcScaleTop, 1);
    m_OffsetAdc = bottom;
    // Each paint restarts the sweep at the left edge; earlier traces are not redrawn, since their
    // samples are not replayed here.
    m_X.fill(g.left + (m_bStreaming ? 0 : 0));
    const int gridTop = m_bStreaming ? 250 : m_Layout.adcGridTop;
    for (int v = 0; v <= gridTop; v += 25) {
        const int y = m_bStreaming ? Y255(v) : YAdc(v);
        dc.MoveTo(g.left, y);
        dc.LineTo(g.right, y);
        CString text;
        text.Format(u"%d", v);
        const CSize size = dc.GetTextExtent(text);
        if (m_bStreaming)
            dc.TextOut(g.left - 24, y - size.cy / 2, text);
        else
            dc.TextOut(g.right + 2, y - size.cy / 2, text);
    }
    if (m_bStreaming) {
        // Lines stand at multiples of client x, not at distances from the graph's edge: with the
        // left edge at 32 the first dotted line is at 50 and the first dashed one at 250.
        for (int x = g.left; x < g.right; ++x) {
            if (x % 250 == 0)
                dc.SelectObject(&silverDash);
            else if (x % 25 == 0)
                dc.SelectObject(&silverDot);
            else
                continue;
            dc.MoveTo(x, g.top);
            dc.LineTo(x, g.bottom);
        }
    }
    // The pens and the font are destroyed before the DC, and GDI cannot free an object that is
    // still selected, so the old ones go back first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

// Moves every channel's column on together, hidden ones included, so the traces stay aligned. With
// a right edge of 500, reaching 499 clears the chart and starts again; the repaint that follows
// sets the columns once more.
void SamplingPageFrame::AdvanceX(CDC& dc) {
    (void)dc;
    bool wrap = false;
    for (int& x : m_X) {
        ++x;
        if (x + 1 >= m_GraphRect.right) wrap = true;
    }
    if (wrap) {
        InvalidateRect(&m_GraphRect);
        m_X.fill(m_GraphRect.left + 1);
        OnChartWrapped();
    }
}

int SamplingPageFrame::UpdateDisplay() {
    // A file error shows a message box from inside this call, and its message loop may deliver
    // another update. That nested call returns without taking a buffer, so blocks and counters are
    // not changed halfway through a frame.
    if (m_bProcessing) return 0;
    m_bProcessing = true;
    std::vector<BYTE> buffer;
    if (TakeStreamBuffer(buffer) && GetSafeHwnd() && !m_GraphRect.IsRectEmpty()) {
        m_BufferSize = static_cast<int>(buffer.size());
        if (!m_bStreaming)
            DrawAdc(buffer);
        else if (buffer.size() == static_cast<std::size_t>(m_Layout.frameBytes))
            TakeFrame(buffer);
    }
    m_bProcessing = false;
    return 0;
}

void SamplingPageFrame::DrawAdc(const std::vector<BYTE>& buffer) {
    CClientDC dc(this);
    // Values beyond the scale give a y outside the graph; the clip keeps their lines off the
    // labels and buttons.
    dc.IntersectClipRect(&m_GraphRect);
    const bool whole = IsWholeAdcRead(buffer.size());
    bool any = false;
    for (int i = 0; i < kChannels; ++i) {
        const std::size_t c = static_cast<std::size_t>(i);
        if (!m_Display[c]) continue;
        any = true;
        // A read of unexpected size is not indexed at all: each channel gets a flat line near 120,
        // shifted by its number of pixels so that the lines do not cover one another.
        const int y = whole ? YAdc(AdcValue(i, buffer[c], buffer.size())) : YAdc(120) + i;
        CPen pen(PS_SOLID, 1, m_Layout.colours[c]);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_X[c] - 1, m_PreviousY[c]);
        dc.LineTo(m_X[c], y);
        dc.SelectObject(old);
        m_PreviousY[c] = y;
    }
    // With every channel hidden the sweep stands still.
    if (any) AdvanceX(dc);
}

// Called once for every cell filled, real or filler. The index returns to 0 whether or not the
// block was recorded, so m_CurrentCell stays below blockSize.
void SamplingPageFrame::AdvanceCell() {
    ++m_CurrentCell;
    if (m_CurrentCell >= m_Layout.blockSize) {
        if (m_bRecording && m_bRecordOpen) WriteRecordFiles();
        m_CurrentCell = 0;
    }
}

// Byte 0 is the frame counter. Lost frames are filled in before the new one is stored, which keeps
// the record's time axis true. A repeated counter is either dropped or stored as a new frame, as
// the layout says.
void SamplingPageFrame::TakeFrame(const std::vector<BYTE>& frame) {
    const int c = frame[0];
    const int gap = CounterGap(m_LastCounter, c);
    if (gap == 0 && m_Layout.dropRepeatedFrames) return;
    // A gap of n means n - 1 frames lost; a repeated counter is a new frame.
    for (int k = 1; k < gap; ++k) {
        const std::size_t cell = static_cast<std::size_t>(m_CurrentCell);
        // The cell before the first is the last of the previous block, whose values are still in
        // m_Block.
        const std::size_t before = m_CurrentCell > 0 ? cell - 1 : static_cast<std::size_t>(m_Layout.blockSize - 1);
        // Fillers alternate between 0 and 255, judged by row 0 of the cell before. For a jump from
        // 10 to 13 after a row 0 value of 57, the two lost frames become 0 and then 255 in every
        // row.
        const WORD filler = m_Block[0][before] == 0 ? 255 : 0;
        for (auto& row : m_Block) row[cell] = filler;
        AdvanceCell();
    }
    m_LastCounter = c;
    StoreFrame(frame, static_cast<std::size_t>(m_CurrentCell));
    if (IsWindowVisible()) {
        DrawPanel();
        DrawCurves();
    }
    // Comes after the drawing, so that m_CurrentCell still names the new frame's cell while the
    // panel and curves are drawn.
    AdvanceCell();
}

void SamplingPageFrame::CreateAcqSettingsFile() {
    m_Record.CreateAcqSettingsFile();
}

// False means the name was bad or the user kept the existing record; old files are deleted only
// after a "Yes". True creates no record yet, that is left to CreateRecordFiles.
bool SamplingPageFrame::PrepareRecordFiles(const CString& descriptorExtension) {
    const modkit::AcqRecording::Prepared prepared = m_Record.Prepare(m_RecordName, descriptorExtension);
    if (prepared == modkit::AcqRecording::Prepared::BadName) return false;
    if (prepared == modkit::AcqRecording::Prepared::Exists) {
        const int answer = YesNo(m_Layout.existsQuestion);
        if (answer != IDYES) return false;
        m_Record.DeleteOldRecord();
    }
    return true;
}

void SamplingPageFrame::CreateRecordFiles() {
    m_bRecordOpen = m_Record.StartRecord(CMyOleDateTime::GetTickCount());
    if (!m_bRecordOpen) AfxMessageBox(m_Record.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
}

// Forgetting the counter and going back to cell 0 makes the first recorded block begin with the
// next frame, without fillers. m_bRecording stays false until OnRecord has seen that the record
// opened; AdvanceCell writes nothing before that.
void SamplingPageFrame::StartRecording() {
    CreateRecordFiles();
    m_LastCounter = -1;
    m_CurrentCell = 0;
    m_bRecording = false;
}

// Turns one full block into one byte run per recorded file. An entry in fileRows decides both the
// source row and the width; otherwise file f takes row f, wide if listed in wideRows. A row
// outside the block leaves that file's run empty.
void SamplingPageFrame::WriteRecordFiles() {
    std::vector<std::vector<BYTE>> unit(static_cast<std::size_t>(m_Layout.recordedRows));
    for (std::size_t f = 0; f < unit.size(); ++f) {
        std::size_t row = f;
        bool wide = std::find(m_Layout.wideRows.begin(), m_Layout.wideRows.end(), static_cast<int>(f)) !=
                    m_Layout.wideRows.end();
        if (f < m_Layout.fileRows.size()) {
            row = static_cast<std::size_t>(m_Layout.fileRows[f].row);
            wide = m_Layout.fileRows[f].wide;
        }
        if (row >= m_Block.size()) continue;
        for (std::size_t k = 0; k < static_cast<std::size_t>(m_Layout.blockSize); ++k) {
            const WORD v = m_Block[row][k];
            // Low byte first: 0x0123 is written as 23 01 in a wide file, and as 23 alone in a
            // narrow one.
            unit[f].push_back(static_cast<BYTE>(v & 0xFF));
            if (wide) unit[f].push_back(static_cast<BYTE>(v >> 8));
        }
    }
    if (!m_Record.WriteUnit(unit)) CloseAfterFileError();
}

void SamplingPageFrame::WriteRecordDuration() {
    m_Record.WriteRecordDuration();
}

// Can be called at any time and repeatedly: the duration is written while the record is still
// marked open, and a second call finds nothing to write.
void SamplingPageFrame::CloseRecord() {
    if (m_bRecordOpen) WriteRecordDuration();
    m_bRecordOpen = false;
    m_bRecording = false;
    m_ShownRecordName.Empty();
}

// One message, and the record closed with what reached every file.
void SamplingPageFrame::CloseAfterFileError() {
    // The record is closed before the message appears, so nothing handled by the box's message
    // loop can write to it.
    CloseRecord();
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
    AfxMessageBox(m_Record.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
}

// Returns true only when the record was closed; OnQuit relies on this to stay on the page after a
// "No".
bool SamplingPageFrame::StopRecording() {
    const int answer = YesNo(m_Layout.stopQuestion);
    if (answer != IDYES) return false;
    CloseRecord();
    return true;
}

// During a recording the same command asks to stop it. Otherwise each step may end the attempt (no
// name given, old record kept, files not opened), and m_bRecording is set only after the last one.
void SamplingPageFrame::OnRecord() {
    if (m_bRecording) {
        StopRecording();
        return;
    }
    m_LastCounter = -1;
    CString name;
    const CString reference = RecordReference();
    if (modkit::AskRecordName(this, reference, name) != modkit::RecordNameAnswer::Given) return;
    m_RecordName = name;
    if (!PrepareRecordFiles(u".INI")) return;
    StartRecording();
    if (!m_bRecordOpen) return;
    m_ShownRecordName = name;
    m_bRecording = true;
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(FALSE);
}

// Empties the thread's queue, discarding the update commands and dispatching the rest so that
// paints and clicks are not lost. The bound ends the loop even if messages keep arriving as fast
// as they are removed.
void SamplingPageFrame::DropPendingUpdates() {
    MSG msg{};
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == m_Layout.updateCommand) continue;
        ::DispatchMessage(&msg);
    }
}

void SamplingPageFrame::OnStopCollection() {
    // Done before the stop question, whose message loop would otherwise work through the queued
    // updates.
    DropPendingUpdates();
    if (m_bRecording) StopRecording();
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
}

void SamplingPageFrame::OnQuit() {
    DropPendingUpdates();
    // "No" to stopping keeps the user on the page with the recording going on.
    if (m_bRecording && !StopRecording()) return;
    if (m_StartButton.GetSafeHwnd()) m_StartButton.EnableWindow(TRUE);
    SendToParent(m_Layout.quitCommand);
}

void SamplingPageFrame::OnPauseSampling() {
    m_bFrozen = !m_bFrozen;
    SendToParent(m_Layout.pauseCommand);
}

void SamplingPageFrame::OnDisplayChannel() {
    CBDDChannelDisplaySelect dialog(this);
    dialog.m_ChannelMask = m_DisplayChannels;
    if (dialog.DoModal() == IDOK) SetDisplayChannels(dialog.m_ChannelMask);
    // Repaints after Cancel too, which restarts the sweep from the left edge.
    Invalidate();
}

}  // namespace modkit
