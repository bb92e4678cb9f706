/*
 * Drives the bilevel device's screen: it maps the page and menu commands, reads the device's
 * identity and supplies the worker's repeating cycle. RunCycle picks the reading for the current
 * mode; sampling and real-curve blocks go through HandOver into one shared stream buffer, and the
 * page is then told by a posted command. The handlers here that switch the worker's mode or write
 * a configuration do so inside RunPaused, so that no cycle works on the link or the buffer
 * meanwhile.
 */
#include "modules/petrel/device/CTernBilDevice.h"

#include <memory>
#include <mutex>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/device/IdentityRead.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/petrel/screens/DebugView.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"

namespace petrel {

using modkit::tern::CTernDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernBilDevice, "CTernBilDevice", CTernDeviceView)

CTernBilDevice::CTernBilDevice() {
    MapCommand(ID_SAV_OPTIONS, &CTernBilDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &CTernBilDevice::OnHiddenOptions);
    MapCommand(ID_DEBUG_VIEW, &CTernBilDevice::OnDebugView);
    MapCommand(ID_REAL_CURVE, &CTernBilDevice::OnRealCurve);
    MapCommand(ID_PRINT_SETTINGS, &CTernBilDevice::OnPrint);
}

CTernBilDevice::~CTernBilDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

int CTernBilDevice::OnCreate(LPCREATESTRUCT cs) {
    return CreatePages(cs);
}

void CTernBilDevice::OnInitialUpdate() {
    ShowMainPageOnly();
}

void CTernBilDevice::ReadIdentification() {
    modkit::ReadIdentity(m_Protocol, m_Data);
    ReadIdentifiedSettings();
}

// The kit's cycle gets the mode first and a true result ends the pass, so the switch sees only
// modes the kit left alone. The default branch rests 100 ms, which keeps an unhandled mode from
// spinning.
void CTernBilDevice::RunCycle(int mode) {
    if (RunTernCycle(mode)) return;
    switch (mode) {
        case MODE_REAL_TIME:
            RealTimeCycle(ID_SYNCHRO_RECORD, kSynchroTimeout, kSynchroRest);
            break;
        case MODE_SAMPLING:
            SamplingCycle();
            break;
        case MODE_REAL_CURVE:
            RealCurveCycle();
            break;
        default:
            Worker().Rest(kIdleRest);
            break;
    }
}

// Blocks are not queued: one that arrives while the page is processing is dropped, and a new one
// overwrites whatever the buffer held.
template <class Page>
void CTernBilDevice::HandOver(Page* page, const CByteArray& block) {
    if (!page || page->m_bProcessing) return;
    // Both mutexes are taken in one step, which cannot deadlock against another thread that takes
    // the same two in a different order.
    const std::scoped_lock lock(page->m_StreamBufferLock, StreamBufferLock());
    StreamBuffer().Copy(block);
    PostCommand(page, ID_UPDATE_PROGRESS);
}

void CTernBilDevice::SamplingCycle() {
    CByteArray block;
    if (m_bStreaming) {
        m_Protocol.GetChannelSample(block);
    } else {
        m_Protocol.GetADCSamples(block);
        CByteArray word;
        m_Protocol.GetRAMdata(0, kPressureScaleAddress, 1, word);
        // The flag is the second byte, so a shorter reply leaves the page's scale as it was. The
        // posted call carries a copy of the byte and looks the page up again when it runs, as the
        // page may be gone by then.
        if (word.GetSize() >= 2) {
            const BYTE flag = word[1];
            PostWorkerResult([this, flag] {
                if (Page_SamplingView* page = m_Pages.SamplingPage()) page->SetPressureScaleFlag(flag);
            });
        }
    }
    Worker().Rest(kSamplingRest);
    HandOver(m_Pages.SamplingPage(), block);
}

void CTernBilDevice::RealCurveCycle() {
    CByteArray block;
    if (!m_bStreaming) m_Protocol.GetADCRealCurve(block);
    Worker().Rest(kRealCurveRest);
    HandOver(m_Pages.RealCurvePage(), block);
}

void CTernBilDevice::OnCurrentSession() {
    CDisplaySessionView* display = SessionDisplayView();
    if (!display) return;
    const CTernBilSettings& s = m_Data.CurrentSettings();
    // An answer holds for one session only: a session count that differs from the number on
    // display, or settings that are not online, brings the question back.
    if (static_cast<int>(s.GetSessionCount()) != display->m_SessionNumber || !s.IsOnline())
        m_bCurrentSessionAsked = false;
    if (!s.IsComplianceActivated()) {
        if (!m_bCurrentSessionAsked) {
            CString question = LoadText(IDS_RECORDING_NOT_STARTED);
            question += u"\n";
            question += LoadText(IDS_REDUCE_WAITING);
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                // After a refusal, later attempts show the wait message instead of asking again.
                m_bCurrentSessionAsked = true;
                return;
            }
            const bool removed = RunPaused([this] {
                m_bStartDelayRemoved = true;
                m_bCurrentSessionAsked = true;
                // Reading the configuration first means the write below sends back the device's
                // present values with only the ramp changed.
                m_Protocol.GetDeviceCurrentConfiguration(m_Data);
                // The wait goes with the ramp: the session starts at the prescribed pressure.
                m_Data.CurrentSettings().SetRampActivated(false);
                m_Protocol.SetConfiguration(m_Data);
                m_Protocol.SetComplianceStartDelay(0);
            });
            if (!removed) return;
        } else if (!m_bStartDelayRemoved) {
            CString wait = LoadText(IDS_RECORDING_NOT_STARTED);
            wait += u"\n";
            wait += LoadText(IDS_PLEASE_WAIT);
            AfxMessageBox(wait, MB_OK | MB_ICONWARNING);
            return;
        }
    }
    TernDeviceViewOf::OnCurrentSession();
}

void CTernBilDevice::OnRealCurve() {
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    m_Pages.ShowRealCurvePage(SW_SHOW);
    m_bStreaming = false;
    RunPaused([this] {
        // The mode changes and the buffer is emptied while the worker is paused, so the page never
        // starts on samples left by the previous mode.
        Worker().SetMode(MODE_REAL_CURVE);
        EmptyStreamBuffer();
        m_Pages.SetStreamBuffer(&StreamBuffer());
    });
}

void CTernBilDevice::OnDebugView() {
    OpenDebugView<DebugView>(modkit::service::AccessWord(u"Petrel", u"HiddenOptionsAccessWord", u"marzipan"),
                             u"CTernBilDevice::OnHiddenOptions activée!", m_bHiddenOptionsUnlocked);
}

void CTernBilDevice::ShowSetupFinished() {
    ShowSetupFinishedMessage(m_Data.GetDeviceType() == SOMNIVALE_MAPLEST ? u"Somnivale MapleST" : u"Somnivale Maple");
}

}  // namespace petrel
