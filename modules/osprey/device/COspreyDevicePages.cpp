// The device screen's page switching: the real-time and sampling pages, the settings form, and
// the session display's current and stored sessions with the worker's ring pointers.

#include "modules/osprey/device/COspreyDevice.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"

namespace osprey {

void COspreyDevice::OnRealTimeAcq() {
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    m_Pages.ShowRealTimePage(SW_SHOW);
    RunPaused([this] {
        m_Protocol.Reset10secondRealTimeBufferCounter();
        Worker().SetMode(MODE_REAL_TIME);
        EmptyStreamBuffer();
        m_Pages.SetStreamBuffer(&StreamBuffer());
    });
}

void COspreyDevice::OnSampling() {
    CDlgSetStreamingMode dialog(this);
    dialog.m_Streaming = 0;
    if (dialog.DoModal() != IDOK) return;
    m_bStreaming = dialog.m_Streaming != 0;
    m_Pages.SetSamplingStreaming(m_bStreaming);
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    m_Pages.ShowSamplingPage(SW_SHOW);
    RunPaused([this] {
        Worker().SetMode(MODE_SAMPLING);
        EmptyStreamBuffer();
        m_Pages.SetStreamBuffer(&StreamBuffer());
        if (m_bStreaming) m_Protocol.StartStreaming();
    });
}

void COspreyDevice::OnSettings() {
    RunPaused([this] {
        if (m_pSettingsView) return;
        auto* form = new CPAPSettingsView;
        form->SetHostedByDevice(true);
        form->SetHiddenOptions(m_bHiddenOptionsUnlocked);
        CRect client;
        GetClientRect(&client);
        if (!form->Create(CPAPSettingsView::kClassName, CPAPSettingsView::kWindowName, WS_CHILD | WS_VISIBLE, client,
                          this, CPAPSettingsView::kChildId)) {
            delete form;
            MessageBeep(MB_OK);
            return;
        }
        m_pSettingsView = form;
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        const COspreySettings current = m_Data.CurrentSettings();
        form->SetDeviceSettings(current, m_Data.GetDefaultSettings());
        form->UpdateCTRL();
        form->ShowWindow(SW_SHOW);
        form->SendMessage(WM_COMMAND, CPAPSettingsView::kShownCommand, 0);
    });
}

// ---- Session display ------------------------------------------------------------------------

void COspreyDevice::OnCurrentSession() {
    RunPaused([this] {
        CDisplaySessionView* view = m_Pages.SessionView();
        if (!view) return;
        view->m_pSession.reset();
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        view->SetCurrentSessionMode(true);
        m_Pages.ShowSessionDisplay(SW_SHOW);
        view->SetFocus();
        int sessionSize = 0;
        m_Protocol.GetSessionSize(sessionSize);
        m_nSessionSize = sessionSize;
        UINT size = 0;
        UINT address = 0;
        m_Protocol.GetSizeAdrCurrentSession(size, address);
        m_nCurrentSessionSize = size;
        m_nCurrentSessionAddress = address;
        UINT memory = 0, ringStart = 0, ringLength = 0, newest = 0;
        m_Protocol.GetSRAMSizeAdr(memory, ringStart, ringLength, newest);
        m_Protocol.GetDefaultParameters(m_Data);
        view->m_pData = &m_Data;
        view->m_nSessionSize = sessionSize;
        view->m_nCurrentSessionSize = size;
        view->m_nMinPressureLimit = m_Data.GetDefaultSettings().GetLimMiniPressure();
        view->m_nMaxPressureLimit = m_Data.GetDefaultSettings().GetLimMaxiPressure();
        EmptyStreamBuffer();
        view->m_pRawBuffer = &StreamBuffer();
        view->m_pRawBufferLock = &StreamBufferLock();
        view->SetLangID(m_wLanguage);
        Worker().SetMode(MODE_CURRENT_SESSION);
    });
}

void COspreyDevice::OnAllSessions() {
    RunPaused([this] {
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        const UINT count = m_Data.CurrentSettings().GetSessionCount();
        CDisplaySessionView* view = m_Pages.SessionView();
        if (count == 0 || !view) {
            AfxMessageBox(LoadText(IDS_NO_SESSION_RECORDED), MB_OK);
            return;
        }
        view->m_pSession.reset();
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        view->m_nCurrentSessionSize = 0;
        view->SetCurrentSessionMode(false);
        m_Pages.ShowSessionDisplay(SW_SHOW);
        view->SetFocus();
        view->m_nSessionIndex = 0;
        view->EnableBrowse(count > 1, false);
        view->m_bSessionLoaded = false;
        int sessionSize = 0;
        m_Protocol.GetSessionSize(sessionSize);
        m_nSessionSize = sessionSize;
        UINT memory = 0, ringStart = 0, ringLength = 0, newest = 0;
        m_Protocol.GetSRAMSizeAdr(memory, ringStart, ringLength, newest);
        UINT size = 0;
        UINT address = 0;
        m_Protocol.GetSizeAdrCurrentSession(size, address);
        m_nCurrentSessionSize = size;
        m_nCurrentSessionAddress = address;
        CByteArray record;
        m_Protocol.GetRAMdata(0, address, size, record);
        const COspreySession current(0, record.GetData(), static_cast<std::size_t>(record.GetSize()), sessionSize, size,
                                     0);
        m_nShownSessionEnd = newest;
        m_nShownSessionStart = current.GetPreviousSessionPointer();
        m_nSessionAddress = newest;
        view->m_pData = &m_Data;
        view->m_nSessionIndex = static_cast<int>(count) - 1;
        view->m_nSessionSize = 2 * sessionSize;
        view->m_nMinPressureLimit = m_Data.GetDefaultSettings().GetLimMiniPressure();
        view->m_nMaxPressureLimit = m_Data.GetDefaultSettings().GetLimMaxiPressure();
        EmptyStreamBuffer();
        view->m_pRawBuffer = &StreamBuffer();
        view->m_pRawBufferLock = &StreamBufferLock();
        view->SetLangID(m_wLanguage);
        Worker().SetMode(MODE_STORED_SESSION);
    });
}

void COspreyDevice::OnPreviousSession() {
    RunPaused([this] {
        CDisplaySessionView* view = m_Pages.SessionView();
        if (!view) return;
        // The older session's start comes from the one shown: nothing to go back from before it
        // has been read.
        if (view->m_nSessionIndex > 1 && view->m_pSession) {
            --view->m_nSessionIndex;
            view->EnableBrowse(true, true);
            m_nSessionAddress = m_nShownSessionEnd.load();
            m_nShownSessionEnd = m_nShownSessionStart.load();
            m_nShownSessionStart = view->m_pSession->GetPreviousSessionPointer();
            // The worker reads the session now shown.
            view->m_bSessionLoaded = false;
            view->StartSessionLoad();
        }
        if (view->m_nSessionIndex < 2) {
            view->m_nSessionIndex = 1;
            view->EnableBrowse(false, view->IsNextEnabled());
        }
    });
}

void COspreyDevice::OnNextSession() {
    RunPaused([this] {
        CDisplaySessionView* view = m_Pages.SessionView();
        if (!view) return;
        const int count = static_cast<int>(m_Data.CurrentSettings().GetSessionCount());
        ++view->m_nSessionIndex;
        if (view->m_nSessionIndex < count) {
            view->EnableBrowse(true, view->m_nSessionIndex != count - 1);
            m_nShownSessionStart = m_nShownSessionEnd.load();
            m_nShownSessionEnd = m_nSessionAddress.load();
            UINT memory = 0, ringStart = 0, ringLength = 0, newest = 0;
            m_Protocol.GetSRAMSizeAdr(memory, ringStart, ringLength, newest);
            int sessionSize = 0;
            m_Protocol.GetSessionSize(sessionSize);
            const auto s = static_cast<UINT>(std::max(sessionSize, 0));
            const modkit::SessionRing ring(ringStart, ringLength);
            CByteArray data;
            modkit::ReadRingParts(m_Protocol, ring.Span(m_nSessionAddress, 2 * s + 2), data);
            CByteArray header;
            for (UINT u = 2; u < 2 * s + 2 && 2 * u + 1 < static_cast<UINT>(data.GetSize()); ++u)
                header.Add(data[static_cast<INT_PTR>(2 * u + 1)]);
            const COspreySession next(0, header.GetData(), static_cast<std::size_t>(header.GetSize()), sessionSize, 0,
                                      0);
            // Past its head (markers and header) and its minutes.
            m_nSessionAddress = ring.NextSession(m_nSessionAddress, 2 * s + 2,
                                                 kSessionRecords.minuteRecordWords * next.Get1mnBlocNumber());
            view->m_bSessionLoaded = false;
            view->StartSessionLoad();
        } else {
            --view->m_nSessionIndex;
            view->EnableBrowse(view->IsPreviousEnabled(), false);
        }
    });
}

}  // namespace osprey
