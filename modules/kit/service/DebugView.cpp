/*
 * Shows a device's state as text, refreshed by a timer that runs one exchange per tick. OnTimer
 * stops the timer, echoes, reads the state through the overridable ReadState, turns it into
 * strings with Texts and lets DoDataExchange put them in the controls, then starts the timer
 * again. Consecutive failures are counted, and enough of them end the dialog with kLostDevice.
 */
#include "modules/kit/service/DebugView.h"

#include "modules/kit/link/CommonCommandSet.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit {

namespace {

CString Flag(bool set, const char16_t* on, const char16_t* off) {
    return CString(set ? on : off);
}

template <class... A>
CString Formatted(const char16_t* format, const A&... args) {
    CString text;
    text.Format(format, args...);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC_NAMED(DebugView, "DebugView", CDialog)

DebugView::DebugView(CWnd* parent) : CDialog(kTemplate, parent) {}

DebugView::~DebugView() = default;

// Needs no window or link, only a reading. The order of the entries is a contract with kValueIds:
// entry i goes to control i, so moving one here means moving its id too.
std::array<CString, DebugView::kTextCount> DebugView::Texts(const DEBUG_VAR& s) {
    // Converts to double so that the scaling below keeps its fraction: a Word2 of 250 gives 2.5,
    // not 2.
    const auto f = [](unsigned v) { return static_cast<double>(v); };
    const unsigned flags = s.StateFlags;
    return {
        Formatted(u"%02dh%02d", int{s.Byte3}, int{s.Byte4}),
        Formatted(u"%02d", int{s.Byte1}),
        Formatted(u"%02d%%", int{s.Byte2}),
        Formatted(u"%.01f  : ", f(s.Word1) / 100.0),
        Formatted(u"%.01f", f(s.Word2) / 100.0),
        Formatted(u"%d", int{s.Word4}),
        Formatted(u"%d", int{s.Word5}),
        Formatted(u"%.01f", f(s.Byte5) / 5.0),
        Formatted(u"%.01f", f(s.Byte6) / 5.0),
        Formatted(u"%.01f", (f(s.Byte7) * 3.0 - 300.0) / 100.0),
        Formatted(u"%.01f (%.01f LPM)", f(s.Byte8) / 100.0, f(s.Byte8) * 6.0 / 10.0),
        Flag(flags & 0x01, u"Observance ON", u"Observance OFF"),
        Flag(flags & 0x02, u"Rampe active", u"Rampe inactive"),
        Flag(flags & 0x20, u"ON", u"Stand By"),
        Flag(flags & 0x40, u"Changement de phase ON", u"Changement de phase OFF"),
        Flag(flags & 0x04, u"Forcé", u"Spontané"),
        Flag(flags & 0x08, u"Inspi", u"Expi"),
        Flag(flags & 0x10, u"ON", u"OFF"),
    };
}

void DebugView::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    for (std::size_t i = 0; i < kTextCount; ++i) DDX_Text(dx, kValueIds[i], m_Text[i]);
}

void DebugView::ReadState(DEBUG_VAR& state) {
    Link()->GetDeviceDebugInfo(state);
}

// A failed SetTimer leaves the id at -1 and the running flag false, the state StopPoll also
// leaves.
void DebugView::StartPoll() {
    m_TimerId = SetTimer(kPollTimer, m_Period) != 0 ? static_cast<int>(kPollTimer) : -1;
    m_bTimerRunning = m_TimerId != -1;
}

void DebugView::StopPoll() {
    if (m_TimerId != -1) KillTimer(static_cast<UINT_PTR>(m_TimerId));
    m_TimerId = -1;
    m_bTimerRunning = false;
}

BOOL DebugView::OnInitDialog() {
    CDialog::OnInitDialog();
    StartPoll();
    return TRUE;
}

void DebugView::OnTimer(UINT_PTR id) {
    if (id == kPollTimer && m_bTimerRunning && m_TimerId > 0) {
        StopPoll();
        bool lost = false;
        if (CommonCommandSet* link = Link()) {
            try {
                link->Echo(kEchoTimeout);
                DEBUG_VAR state;
                ReadState(state);
                m_Text = Texts(state);
                UpdateData(FALSE);
                // Any full exchange resets the count, so only failures in a row add up: two
                // failures, a success and two more do not end the view.
                m_Failures = 0;
            } catch (ProtocolException* e) {
                e->Delete();
                // One lost answer keeps the last texts; several in a row are a lost link.
                lost = ++m_Failures >= kFailuresToStop;
            }
        }
        if (lost) {
            // `lost` is set only where Link() was not null, so the pointer can be used here.
            AfxMessageBox(Link()->GetMsgStrID(), MB_OK);
            EndDialog(kLostDevice);
        } else {
            StartPoll();
        }
    }
    CDialog::OnTimer(id);
}

void DebugView::OnOK() {
    // A timer with no tick pending yet is stopped too: it must not poll a closing window.
    if (m_bTimerRunning) platform::ui::RemovePendingMessages(m_hWnd, WM_TIMER, WM_TIMER);
    StopPoll();
    EndDialog(IDOK);
}

void DebugView::OnCancel() {
    StopPoll();
    EndDialog(IDCANCEL);
}

}  // namespace modkit
