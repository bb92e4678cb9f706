/*
 * Runs the button column at the left of the frame, which turns clicks into messages and shows by
 * its marks which task is active. Task buttons send to the parent frame, and its answer decides
 * the mark; analysis buttons mark themselves and pass their command to the active view. The
 * children are created first, the first real size then places them once, and painting draws its
 * rules from those places. The analysis group stays hidden until the frame names a device code,
 * which decides the buttons shown, the id of the second one and the place of the last.
 */
#include "heron/frame/CTaskWnd.h"

#include "common/base/CommonLibrary.h"
#include "common/base/HeronMessages.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

IMPLEMENT_DYNAMIC(CTaskWnd, CWnd)

namespace {

namespace res = common::res;

constexpr UINT kTextAnalysis = 2474;
constexpr UINT kTextPressureReport = 2268;
constexpr UINT kTextRespiratoryReport = 2812;
constexpr LANGID kJapanese = 1041;
// The device code for which SetDeviceTasks leaves just the compliance button on show.
constexpr int kFixedPressureTern = 2450;
constexpr COLORREF kGradientTop = RGB(228, 233, 235);
constexpr COLORREF kGradientBottom = RGB(197, 207, 219);
constexpr COLORREF kTitleColour = RGB(86, 135, 193);
// The right rule: a 5-pixel margin within the column.
constexpr int kRightEdge = 80;

// The id is both the control id and the command it sends. The three pictures must have consecutive
// resource ids, since only the first is stored.
struct ButtonEntry {
    UINT id;
    UINT firstPicture;  // normal, down, focus
    const char16_t* caption;
};

// The enum of indices below follows this order, so a row that is added or moved has to be changed
// in both places.
constexpr ButtonEntry kTasks[] = {
    {CTaskWnd::ID_BACK, res::IDB_TASK_BACK, u"Back"},
    {CTaskWnd::ID_CONFIGURATION, res::IDB_TASK_SETTINGS, u"settings"},
    {CTaskWnd::ID_ABOUT, res::IDB_TASK_HELP, u"help"},
    {CTaskWnd::ID_PATIENTS, res::IDB_TASK_PATIENTS, u"gestionpatient"},
    {CTaskWnd::ID_MEMORY_CARD, res::IDB_TASK_MEMORY_CARD, u"memorycard"},
    {CTaskWnd::ID_DEVICE, res::IDB_TASK_CONNECTION, u"Connection"},
};

// AnalysisIndex and kAnalysisTips rely on this order. The second button starts with the pressure
// id and may get the respiratory one later; the last is handled apart from the others.
constexpr ButtonEntry kAnalysis[] = {
    {CTaskWnd::ID_SYNTHESIS, res::IDB_TASK_SYNTHESIS, u"SynthesisReport"},
    {CTaskWnd::ID_PRESSURE, res::IDB_TASK_PRESSURE, u"PressureReport"},
    {CTaskWnd::ID_WAVEFORMS, res::IDB_TASK_WAVEFORMS, u"WaveForms"},
    {CTaskWnd::ID_GLOBAL_INFO, res::IDB_TASK_GLOBAL_INFO, u"GlobalInfoReport"},
    {CTaskWnd::ID_SETTINGS_LIST, res::IDB_TASK_SETTINGS_LIST, u"SettingsReport"},
    {CTaskWnd::ID_COMPLIANCE, res::IDB_TASK_COMPLIANCE, u"PrintingReport"},
};

// The tool tips of the analysis buttons; the second is chosen by its current id.
constexpr UINT kAnalysisTips[] = {2640, kTextPressureReport, 2034, 2609, 2678, 2732};

// The indices of the task buttons in kTasks.
enum : int { kBack, kConfiguration, kAbout, kPatients, kMemoryCard, kDevice };

// Turns a command id into the button's place in kAnalysis. The pressure and respiratory ids share
// place 1 because they belong to one button whose id changes. Ids not listed, the compliance id
// among them, give 5.
int AnalysisIndex(UINT id) {
    switch (id) {
        case CTaskWnd::ID_SYNTHESIS:
            return 0;
        case CTaskWnd::ID_PRESSURE:
        case CTaskWnd::ID_RESPIRATORY:
            return 1;
        case CTaskWnd::ID_WAVEFORMS:
            return 2;
        case CTaskWnd::ID_GLOBAL_INFO:
            return 3;
        case CTaskWnd::ID_SETTINGS_LIST:
            return 4;
        default:
            return 5;
    }
}

// GetWindowRect answers in screen coordinates, while MoveWindow on a child expects those of its
// parent's client area, hence the conversion.
CRect RectIn(const CWnd& wnd, const CWnd& parent) {
    CRect r;
    wnd.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// The spread rule: the k-th (from 1) of a row of n buttons of width w.
int Spread(int n, int k, int w) {
    // The free width is shared equally between the n + 1 gaps, rounded down. In a column of 100
    // pixels, two buttons of 30 leave (100 - 60) / 3 = 13, so they start at 13 and 56. The buttons
    // must fit the column together, or the margin turns negative.
    const int margin = (CTaskWnd::kWidth - n * w) / (n + 1);
    return (w + margin) * (k - 1) + margin;
}

}  // namespace

// The respiratory id is mapped although no row of kAnalysis has it, as SetDeviceTasks gives it to
// the second button later. The analysis ids are mapped as ranges of one, and OnAnalysis receives
// the id it needs to tell them apart.
CTaskWnd::CTaskWnd() {
    MapCommand(ID_BACK, &CTaskWnd::OnBack);
    MapCommand(ID_CONFIGURATION, &CTaskWnd::OnConfiguration);
    MapCommand(ID_ABOUT, &CTaskWnd::OnAbout);
    MapCommand(ID_PATIENTS, &CTaskWnd::OnPatients);
    MapCommand(ID_MEMORY_CARD, &CTaskWnd::OnMemoryCard);
    MapCommand(ID_DEVICE, &CTaskWnd::OnDevice);
    MapCommand(ID_HOME, &CTaskWnd::OnHome);
    for (UINT id :
         {ID_SYNTHESIS, ID_PRESSURE, ID_RESPIRATORY, ID_WAVEFORMS, ID_GLOBAL_INFO, ID_SETTINGS_LIST, ID_COMPLIANCE})
        MapCommandRange(id, id, &CTaskWnd::OnAnalysis);
    MapMessage(WM_SIZEPARENT, &CTaskWnd::OnSizeParent);
}

// Commands that arrive while the program shuts down find the flag cleared and do nothing.
CTaskWnd::~CTaskWnd() {
    m_bCreated = false;
}

int CTaskWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    const platform::ResourceModule* pictures = GetGraphicsHINSTANCE();
    const CRect none(0, 0, 0, 0);
    // The buttons start with an empty rectangle. Layout gives them a position and keeps whatever
    // size they have by then.
    for (int i = 0; i < kTaskCount; ++i) {
        const ButtonEntry& button = kTasks[i];
        m_taskButtons[i].Create(button.caption, WS_CHILD | WS_VISIBLE | BS_BITMAP, none, this, button.id);
        m_taskButtons[i].LoadButImage(pictures, button.firstPicture, button.firstPicture + 1, button.firstPicture + 2,
                                      0);
    }
    for (int i = 0; i < kAnalysisCount; ++i) {
        const ButtonEntry& button = kAnalysis[i];
        // Created without WS_VISIBLE, as is the title: SetDeviceTasks shows them once a device
        // code is known.
        m_analysisButtons[i].Create(button.caption, WS_CHILD | BS_BITMAP, none, this, button.id);
        m_analysisButtons[i].LoadButImage(pictures, button.firstPicture, button.firstPicture + 1,
                                          button.firstPicture + 2, 0);
    }
    // The 80 by 20 size is kept, but the top of 600 is provisional until Layout places the title
    // under the device button.
    m_title.Create(u"Analyse", WS_CHILD | SS_RIGHT, CRect(0, 600, 80, 620), this, ID_TITLE);
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    // Set last, because a size message can arrive during creation, when there are no children yet
    // to place. OnSize, SetDeviceTasks, OnAbout and OnHome do nothing before this.
    m_bCreated = true;
    return 0;
}

// The tool tip sees the mouse only through messages relayed to it, and this is done before the
// base class, which may consume them. The handle is tested because messages can come before the
// tool tip exists.
BOOL CTaskWnd::PreTranslateMessage(MSG* msg) {
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CTaskWnd::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout) {
        AfxMessageBox(u"CTaskWnd::OnSizeParent lParam = 0");
        return 0;
    }
    // A reference into the frame's layout data, so that moving its left edge below is seen by the
    // frame. A copy would leave the view lying under the column.
    CRect& offered = static_cast<CRect&>(layout->rect);
    // The column takes the left strip at full height before the edge is moved on; in the other
    // order it would land one column width too far right.
    MoveWindow(offered.left, offered.top, kWidth, offered.Height());
    offered.left += kWidth;
    return 0;
}

void CTaskWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Layout runs once, at the first real size after creation. The places depend on the fixed
    // column width and not on the height, so later sizes need no new layout.
    if (m_bLaidOut || cx <= 0 || cy <= 0 || !m_bCreated) return;
    Layout();
    m_bLaidOut = true;
}

// Puts a window below the anchor and keeps its size; the column itself as anchor means its top
// edge. An anchor ending at 120 with a gap of 4 gives a top of 124, so the anchor must have been
// placed before.
void CTaskWnd::PlaceBelow(CWnd& wnd, CWnd* anchor, int gap, int x) {
    const int top = anchor == this ? 0 : RectIn(*anchor, *this).bottom;
    const CRect own = RectIn(wnd, *this);
    wnd.MoveWindow(x, top + gap, own.Width(), own.Height());
}

// Works from top to bottom, as each window hangs from one placed earlier. Configuration and about
// both hang from the back button and share a row.
void CTaskWnd::Layout() {
    auto width = [this](CWnd& wnd) { return RectIn(wnd, *this).Width(); };
    // Lines up the right edges: a button 70 pixels wide starts at 10.
    auto right = [&](CWnd& wnd) { return kRightEdge - width(wnd); };
    MyButton& back = m_taskButtons[kBack];
    PlaceBelow(back, this, 4, Spread(1, 1, width(back)));
    PlaceBelow(m_taskButtons[kConfiguration], &back, 4, Spread(2, 1, width(m_taskButtons[kConfiguration])));
    PlaceBelow(m_taskButtons[kAbout], &back, 4, Spread(2, 2, width(m_taskButtons[kAbout])));
    // The gap of 16 here, and that of 24 above the title, leave room for the two-line rules that
    // OnPaint draws 8 and 9 pixels below the about and device buttons.
    PlaceBelow(m_taskButtons[kPatients], &m_taskButtons[kAbout], 16, right(m_taskButtons[kPatients]));
    PlaceBelow(m_taskButtons[kMemoryCard], &m_taskButtons[kPatients], 4, right(m_taskButtons[kMemoryCard]));
    PlaceBelow(m_taskButtons[kDevice], &m_taskButtons[kMemoryCard], 4, right(m_taskButtons[kDevice]));
    PlaceBelow(m_title, &m_taskButtons[kDevice], 24, right(m_title));
    CWnd* anchor = &m_title;
    // The hidden buttons are placed as well, so showing them later needs no layout. The exception
    // is the last one, which SetDeviceTasks moves.
    for (MyButton& button : m_analysisButtons) {
        PlaceBelow(button, anchor, 4, right(button));
        anchor = &button;
    }
}

CFrameWnd* CTaskWnd::Frame() const {
    return GetParentFrame();
}

// The four buttons act as one group with a single mark; back and about do not take part. The index
// must be one of those four, or the whole group ends up unmarked.
void CTaskWnd::MarkOnly(int index) {
    for (int i : {kConfiguration, kPatients, kMemoryCard, kDevice}) {
        if (i == index)
            m_taskButtons[i].Selected();
        else
            m_taskButtons[i].DeSelected();
    }
    m_taskButtons[index].Invalidate();
}

void CTaskWnd::ClearMarks() {
    for (int i : {kConfiguration, kPatients, kMemoryCard, kDevice}) m_taskButtons[i].DeSelected();
}

// Called by CMainFrame::EndLinkWorker when a worker is ended. It touches the device mark alone, so
// a mark on another task stays.
void CTaskWnd::ConnectionEnded() {
    if (m_taskButtons[kDevice].IsSelected()) m_taskButtons[kDevice].DeSelected();
}

void CTaskWnd::OnBack() {
    CFrameWnd* frame = Frame();
    if (!frame) return;
    // 1 and any other positive answer mean the shell left its task.
    if (frame->SendMessage(UM_GO_BACK) > 0) ClearMarks();
}

void CTaskWnd::OnConfiguration() {
    CFrameWnd* frame = Frame();
    // Sent rather than posted, since the mark depends on the answer. On anything but 0 the earlier
    // marks stay, and the patient and memory card buttons work the same way.
    if (frame && frame->SendMessage(UM_TASK_CONFIGURATION) == 0) MarkOnly(kConfiguration);
}

void CTaskWnd::OnAbout() {
    if (!m_bCreated) return;
    // Posted, so the frame deals with it after this button's command has finished.
    if (CFrameWnd* frame = Frame()) frame->PostMessage(WM_COMMAND, ID_ABOUT, 0);
}

void CTaskWnd::OnPatients() {
    CFrameWnd* frame = Frame();
    if (frame && frame->SendMessage(UM_TASK_PATIENTS, 0) == 0) MarkOnly(kPatients);
}

void CTaskWnd::OnMemoryCard() {
    CFrameWnd* frame = Frame();
    if (frame && frame->SendMessage(UM_TASK_MEMORY_CARD) == 0) MarkOnly(kMemoryCard);
}

void CTaskWnd::OnDevice() {
    CFrameWnd* frame = Frame();
    if (!frame) return;
    LRESULT answer = 0;
    {
        // Opening the link can take seconds.
        CWaitCursor wait;
        answer = frame->SendMessage(UM_TASK_DEVICE);
    }
    // 0 means the frame has kept or started its task, 1 that an existing link was ended. On -1
    // nothing is done here, because a failed Connect sends the home command, whose handler clears
    // the marks.
    if (answer == 0)
        MarkOnly(kDevice);
    else if (answer == 1)
        ClearMarks();
}

void CTaskWnd::OnHome() {
    if (!m_bCreated) return;
    ClearMarks();
    // Connect sends the home command here while it is still running. Posting the answer lets
    // Connect return before the frame starts to disconnect and change pages.
    if (CFrameWnd* frame = Frame()) frame->PostMessage(WM_COMMAND, ID_HOME, 0);
}

void CTaskWnd::OnAnalysis(UINT id) {
    const int index = AnalysisIndex(id);
    // The report buttons behave like radio buttons. The compliance button lies beyond kRadioCount
    // and leaves their marks as they are.
    if (index < kRadioCount) {
        for (int i = 0; i < kRadioCount; ++i) {
            if (i == index)
                m_analysisButtons[i].Selected();
            else
                m_analysisButtons[i].DeSelected();
        }
        m_analysisButtons[index].Invalidate();
    }
    CFrameWnd* frame = Frame();
    // The view receives the id unchanged, so it can tell pressure from respiratory although both
    // come from one button. Without a frame or a view nothing is sent.
    if (CView* view = frame ? frame->GetActiveView() : nullptr) view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CTaskWnd::SetAnalysisTips() {
    for (int i = 0; i < kRadioCount; ++i) {
        MyButton& button = m_analysisButtons[i];
        UINT text = kAnalysisTips[i];
        // The second button's text follows its present id, so SetDeviceTasks has to set that id
        // before calling this.
        if (i == 1)
            text =
                button.GetDlgCtrlID() == static_cast<int>(ID_PRESSURE) ? kTextPressureReport : kTextRespiratoryReport;
        // Removed before it is added, so that a repeated call replaces the text instead of
        // registering the button twice.
        m_toolTip.DelTool(&button);
        m_toolTip.AddTool(&button, text);
    }
}

// Code -1 hides the whole group, 2450 shows the compliance button alone, and other codes show
// every button. The group can change with each call, so a branch has to set the visibility and
// place it depends on.
void CTaskWnd::SetDeviceTasks(int code, int button) {
    if (!m_bCreated) return;
    m_nDeviceCode = code;
    MyButton& compliance = m_analysisButtons[5];
    if (code == -1) {
        m_title.ShowWindow(SW_HIDE);
        for (MyButton& b : m_analysisButtons) b.ShowWindow(SW_HIDE);
    } else {
        // The font is made anew on each call, so the previous one is released first. It is a
        // member because the title goes on using it after this function returns.
        m_titleFont.DeleteObject();
        m_titleFont.CreateFont(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                               GetGraphicsNTRLanguage() == kJapanese ? u"MS Mincho" : u"Arial");
        m_title.SetFont(&m_titleFont);
        CString text;
        text.LoadString(kTextAnalysis);
        m_title.SetWindowText(text);
        m_title.ShowWindow(SW_SHOW);
        const int x = kRightEdge - RectIn(compliance, *this).Width();
        if (code == kFixedPressureTern) {
            for (int i = 0; i < kRadioCount; ++i) m_analysisButtons[i].ShowWindow(SW_HIDE);
            // With the other buttons hidden, the compliance button moves up under the title to
            // close the gap. The branch below puts it back under the fifth button.
            PlaceBelow(compliance, &m_title, 4, x);
        } else {
            for (int i = 0; i < kRadioCount; ++i) m_analysisButtons[i].ShowWindow(SW_SHOW);
            PlaceBelow(compliance, &m_analysisButtons[4], 4, x);
            // 2460 and 2470 give the second button the pressure id; other codes that reach this
            // line give it the respiratory id.
            const bool pressure = code == 2460 || code == 2470;
            m_analysisButtons[1].SetDlgCtrlID(static_cast<int>(pressure ? ID_PRESSURE : ID_RESPIRATORY));
            SetAnalysisTips();
        }
        compliance.ShowWindow(SW_SHOW);
        m_toolTip.DelTool(&compliance);
        m_toolTip.AddTool(&compliance, kAnalysisTips[5]);
        m_toolTip.Activate(TRUE);
    }
    // Acts as if that button had been clicked. It comes last, when visibility and ids are settled,
    // so OnAnalysis marks the right button and the view gets a matching command. 0 or less starts
    // nothing.
    if (button > 0) SendMessage(WM_COMMAND, MAKEWPARAM(button, 0), 0);
}

// Reports the background as done, since OnPaint covers the whole client area; erasing it first
// would cause flicker.
BOOL CTaskWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CTaskWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The gradient is drawn into a bitmap in memory and copied in one step, so no half-drawn
    // background is seen.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap surface;
    surface.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&surface);
    // TRIVERTEX takes 16 bits per colour channel, so the 8-bit values move up by 8 bits: 228
    // becomes 58368. The two points are the top left and bottom right corners.
    TRIVERTEX vertices[2] = {
        {0, 0, static_cast<COLOR16>(GetRValue(kGradientTop) << 8), static_cast<COLOR16>(GetGValue(kGradientTop) << 8),
         static_cast<COLOR16>(GetBValue(kGradientTop) << 8), 0},
        {client.Width(), client.Height(), static_cast<COLOR16>(GetRValue(kGradientBottom) << 8),
         static_cast<COLOR16>(GetGValue(kGradientBottom) << 8), static_cast<COLOR16>(GetBValue(kGradientBottom) << 8),
         0},
    };
    GRADIENT_RECT rect{0, 1};
    memory.GradientFill(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before both are destroyed, as Windows does not
    // delete a bitmap that is still selected.
    memory.SelectObject(old);
    // The rules below take their height from button positions, which mean nothing before Layout
    // has run.
    if (!m_bLaidOut) return;
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* oldPen = dc.SelectObject(&shadow);
    // Each rule is a dark line with a light one directly beneath, which looks engraved. Under a
    // button ending at 90 they lie at 98 and 99.
    for (int index : {kAbout, kDevice}) {
        const int y = RectIn(m_taskButtons[index], *this).bottom + 8;
        dc.SelectObject(&shadow);
        dc.MoveTo(0, y);
        dc.LineTo(kWidth, y);
        dc.SelectObject(&highlight);
        dc.MoveTo(0, y + 1);
        dc.LineTo(kWidth, y + 1);
    }
    // Both pens are destroyed on return, so neither may stay selected.
    dc.SelectObject(oldPen);
}

HBRUSH CTaskWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // The title is drawn without a background of its own: transparent text and an empty brush let
    // the gradient show through. Other controls get the default colours.
    if (wnd && (wnd->GetDlgCtrlID() & 0xFFFF) == static_cast<int>(ID_TITLE)) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(kTitleColour);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CWnd::OnCtlColor(dc, wnd, ctlColor);
}
