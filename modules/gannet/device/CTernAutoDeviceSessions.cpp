// The device screen's feeds of the session display: the session in progress read every 200 ms
// (worker mode 6) and the stored sessions one at a time between two ring pointers (worker mode
// 7), walked with "<" and ">".

#include <algorithm>
#include <memory>

#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/tern/device/DownloadImage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

using modkit::tern::DownloadImage;
using modkit::tern::SessionRing;

namespace {

constexpr UINT kNoSessionText = 2553;
constexpr DWORD kCurrentSessionRest = 200;  // ms
constexpr DWORD kLoadedRest = 100;          // ms
constexpr DWORD kStoredSessionRest = 2;     // ms
// A stored session's header as the ">" walk reads it: its record count is word 22 behind the
// marker.
constexpr std::size_t kWalkRecordCountByte = SessionRing::kRecordCountByte + 2;

void Enable(CWnd* display, UINT id, bool enable) {
    if (CWnd* item = display->GetDlgItem(static_cast<int>(id))) item->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace

void CTernAutoDevice::ReadRingParts(const std::vector<SessionRing::Read>& reads, CByteArray& out) {
    for (const SessionRing::Read& r : reads)
        for (UINT done = 0; done < r.words;) {
            const UINT n = std::min(r.words - done, kDownloadBlockWords);
            m_Protocol.GetRAMdata(0, r.address + done, n, out);
            done += n;
        }
}

void CTernAutoDevice::OnCurrentSession() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    RunPaused([&] {
        display->m_pSession.reset();
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        display->ShowWindow(SW_SHOW);
        display->SetFocus();
        display->SetCurrentSessionMode(true);
        int words = 0;
        m_Protocol.GetSessionSize(words);
        m_nSessionSizeWords = static_cast<UINT>(words);
        m_Protocol.GetSizeAdrCurrentSession(m_nCurrentSessionSize, m_nCurrentSessionAddress);
        UINT length = 0, start = 0;
        m_Protocol.GetSRAMSizeAdr(length, m_nRingStart, m_nRingLength, m_nCurrentSessionPointer, start);
        display->m_pData = &m_Data;
        display->m_SessionNumber = static_cast<int>(m_Data.CurrentSettings().GetSessionCount());
        display->m_SessionSize = static_cast<int>(m_nSessionSizeWords);
        display->m_CurrentSessionSize = m_nCurrentSessionSize;
        m_Protocol.GetDefaultParameters(m_Data);
        display->m_MinPressure = m_Data.GetDefaultSettings().GetLimMiniPressure();
        display->m_MaxPressure = m_Data.GetDefaultSettings().GetLimMaxiPressure();
        display->m_pFlowRecordCount = &m_nFlowRecordCount;
        EmptyStreamBuffer();
        display->m_pBuffer = &StreamBuffer();
        display->m_pBufferLock = &StreamBufferLock();
        display->SetLangID(m_wLanguage);
        Worker().SetMode(MODE_CURRENT_SESSION);
    });
}

void CTernAutoDevice::CurrentSessionCycle() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display || display->m_bUpdateGuard) {
        // The display is drawing what it has: the next reading waits for it.
        Worker().Rest(kStoredSessionRest);
        return;
    }
    m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
    auto copy = std::make_shared<CTernAutoSettings>(m_WorkerData.CurrentSettings());
    PostWorkerResult([this, copy] { m_Data.CurrentSettings() = *copy; });

    CByteArray bytes;
    m_Protocol.GetRAMdata(0, m_nCurrentSessionAddress, m_nCurrentSessionSize, bytes);
    UINT records = 0;
    SessionRing::WordAt(bytes, SessionRing::kRecordCountByte, records);  // a short header: none
    UINT length = 0, ringStart = 0, ringLength = 0, pointer = 0, start = 0;
    m_Protocol.GetSRAMSizeAdr(length, ringStart, ringLength, pointer, start);
    ReadRingParts(SessionRing(ringStart, ringLength).FlowRecords(pointer, records), bytes);
    {
        const std::lock_guard lock(StreamBufferLock());
        StreamBuffer().Copy(bytes);
        m_nFlowRecordCount = records;
    }
    PostCommand(display, ID_UPDATE_PROGRESS);
    Worker().Rest(kCurrentSessionRest);
}

void CTernAutoDevice::OnAllSessions() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    RunPaused([&] {
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        const int count = static_cast<int>(m_Data.CurrentSettings().GetSessionCount());
        if (count == 0) {
            AfxMessageBox(LoadText(kNoSessionText), MB_OK);
            return;
        }
        display->m_pSession.reset();
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        display->ShowWindow(SW_SHOW);
        display->SetFocus();
        display->SetCurrentSessionMode(false);
        display->m_SessionNumber = 0;
        Enable(display, CDisplaySessionView::kPreviousButton, count != 1);
        Enable(display, CDisplaySessionView::kNextButton, false);
        display->m_bSessionLoaded = false;

        int words = 0;
        m_Protocol.GetSessionSize(words);
        m_nSessionSizeWords = static_cast<UINT>(words);
        UINT length = 0, start = 0;
        m_Protocol.GetSRAMSizeAdr(length, m_nRingStart, m_nRingLength, m_nCurrentSessionPointer, start);
        m_Protocol.GetSizeAdrCurrentSession(m_nCurrentSessionSize, m_nCurrentSessionAddress);
        CByteArray header;
        m_Protocol.GetRAMdata(0, m_nCurrentSessionAddress, m_nCurrentSessionSize, header);
        UINT previous = 0;
        DownloadImage::PreviousSessionPointer(header, DeviceTraits::kPreviousPointer, previous);

        display->m_pData = &m_Data;
        display->m_SessionNumber = count - 1;
        display->m_SessionSize = static_cast<int>(2 * m_nSessionSizeWords);
        display->m_CurrentSessionSize = 0;
        m_nStoredSessionEnd = m_nCurrentSessionPointer;
        m_nStoredSessionBegin = previous;
        EmptyStreamBuffer();
        display->m_pBuffer = &StreamBuffer();
        display->m_pBufferLock = &StreamBufferLock();
        display->SetLangID(m_wLanguage);
        Worker().SetMode(MODE_STORED_SESSION);
    });
}

void CTernAutoDevice::StoredSessionCycle() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) {
        Worker().Rest(kIdleRest);
        return;
    }
    if (display->m_bSessionLoaded) {
        m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
        auto copy = std::make_shared<CTernAutoSettings>(m_WorkerData.CurrentSettings());
        PostWorkerResult([this, copy] { m_Data.CurrentSettings() = *copy; });
        if (Worker().Rest(kLoadedRest)) return;
        Worker().Rest(kStoredSessionRest);
        return;
    }
    const UINT end = m_nStoredSessionEnd;
    const UINT begin = m_nStoredSessionBegin;
    if (end != begin) {
        SessionRing ring(m_nRingStart, m_nRingLength);
        if (end < begin) {
            UINT length = 0, ringStart = 0, ringLength = 0, pointer = 0, start = 0;
            m_Protocol.GetSRAMSizeAdr(length, ringStart, ringLength, pointer, start);
            ring = SessionRing(ringStart, ringLength);
        }
        CByteArray bytes;
        ReadRingParts(ring.StoredSession(begin, end), bytes);
        CByteArray session;
        // Markers out of place, or pointers outside the ring: the display gets zeros.
        SessionRing::ExtractSession(bytes, m_nSessionSizeWords, session);
        ReplaceStreamBuffer(session);
    }
    display->m_bSessionLoaded = true;
    PostCommand(display, ID_UPDATE_PROGRESS);
    Worker().Rest(kStoredSessionRest);
}

void CTernAutoDevice::OnPreviousSession() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    if (!PauseOrDisconnect()) return;
    if (display->m_SessionNumber > 1) {
        --display->m_SessionNumber;
        Enable(display, CDisplaySessionView::kNextButton, true);
        m_nNextSessionPointer = m_nStoredSessionEnd;
        m_nStoredSessionEnd = m_nStoredSessionBegin;
        m_nStoredSessionBegin =
            display->m_pSession ? display->m_pSession->GetPreviousSessionPointer() : m_nStoredSessionBegin;
        display->StartSessionLoad();
    } else {
        display->m_SessionNumber = 1;
        Enable(display, CDisplaySessionView::kPreviousButton, false);
    }
    ResumeOrDisconnect();
}

void CTernAutoDevice::OnNextSession() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    RunPaused([&] {
        const int count = static_cast<int>(m_Data.CurrentSettings().GetSessionCount());
        ++display->m_SessionNumber;
        bool moved = false;
        if (display->m_SessionNumber < count) {
            UINT length = 0, start = 0, pointer = 0;
            m_Protocol.GetSRAMSizeAdr(length, m_nRingStart, m_nRingLength, pointer, start);
            int words = 0;
            m_Protocol.GetSessionSize(words);
            m_nSessionSizeWords = static_cast<UINT>(words);
            const SessionRing ring(m_nRingStart, m_nRingLength);
            const UINT at = m_nNextSessionPointer;
            CByteArray header;
            ReadRingParts(ring.Span(at, 2 * m_nSessionSizeWords + 2), header);
            UINT records = 0;
            // A header that does not hold its record count tells nothing of where the next one is.
            if (ring.Contains(at) && SessionRing::WordAt(header, kWalkRecordCountByte, records)) {
                Enable(display, CDisplaySessionView::kPreviousButton, true);
                if (display->m_SessionNumber == count - 1) Enable(display, CDisplaySessionView::kNextButton, false);
                m_nStoredSessionBegin = m_nStoredSessionEnd;
                m_nStoredSessionEnd = at;
                m_nNextSessionPointer =
                    ring.NextSession(at, m_nSessionSizeWords, SessionRing::kMinuteRecordWords * records);
                moved = true;
            }
        }
        if (!moved) {
            --display->m_SessionNumber;
            Enable(display, CDisplaySessionView::kNextButton, false);
        }
        display->StartSessionLoad();
    });
}

// The sessions read so far, with the browsed ones the display added, as a text table.
void CTernAutoDevice::OnExportSessions() {
    modkit::SaveTextExport(m_Data, m_Data.CurrentSettings().GetPatientReference(), this);
}

}  // namespace gannet
