#pragma once
// The session display's feed on the Tern platform: the session in progress, read again and again
// by the worker in one mode (its header, then its flow records from the session ring), and the
// stored sessions, one at a time between two ring pointers in another mode, walked with "<"
// (back along each session's previous-session pointer) and ">" (forward by each header's size
// and record count). The feed keeps the ring pointers and hands the display its inputs; the
// screen owns it, calls its set-up and walk steps with its worker paused, and runs its two cycles
// from its worker.
//
// A module's traits give its display (Traits::SessionView: the kit's session display frame with
// the module's session object, m_pSession, m_pData and m_pFlowRecordCount), its data object and
// command set; the configuration gives the header's layout and the worker's two modes.

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/device/CDeviceView.h"
#include "modules/kit/device/SessionFeedSource.h"
#include "modules/kit/tern/device/DownloadImage.h"
#include "modules/kit/tern/device/SessionRing.h"
#include "platform/ui/MessageBox.h"

namespace modkit::tern {

struct SessionFeedConfig {
    // Where the running session's header keeps the previous-session pointer.
    DownloadImage::PointerLayout previousPointer;
    // The module's record geometry.
    SessionRing::Geometry records;
    // No read of the device memory longer than this.
    UINT blockWords = DownloadImage::kBlockWords;
    int currentMode = 6;
    int storedMode = 7;
    // The current settings dated now when the stored sessions are first shown (the bilevel
    // screens do so; the auto-CPAP screens keep the date they had).
    bool datesSettingsOnBrowse = false;
};

template <class Traits>
class SessionFeed : public SessionFeedSource {
public:
    using Display = typename Traits::SessionView;
    using Data = typename Traits::Data;
    using Protocol = typename Traits::Protocol;
    using Settings = typename Traits::Settings;

    // What the feed needs of its screen besides the kit view's own operations.
    class Host {
    public:
        virtual ~Host() = default;
        // The page the display shows in place of.
        virtual CWnd* FeedMainPage() = 0;
        // On the worker thread: `apply` runs on the user-interface thread (the view's
        // PostWorkerResult).
        virtual void PostFeedResult(std::function<void()> apply) = 0;
    };

    static constexpr UINT kNoSessionText = 2553;
    static constexpr DWORD kCurrentSessionRest = 200;  // ms
    static constexpr DWORD kLoadedRest = 100;          // ms
    static constexpr DWORD kStoredSessionRest = 2;     // ms
    static constexpr DWORD kIdleRest = 100;            // ms

    SessionFeed(Host& host, CDeviceView& view, Protocol& commands, Data& data, Data& workerData,
                const SessionFeedConfig& config)
        : m_host(host), m_view(view), m_commands(commands), m_data(data), m_workerData(workerData), m_config(config) {}
    SessionFeed(const SessionFeed&) = delete;
    SessionFeed& operator=(const SessionFeed&) = delete;

    // What the display reads.
    CByteArray Bytes() const override {
        CByteArray copy;
        m_view.CopyStreamBuffer(copy);
        return copy;
    }
    int ParserSize() const override {
        return static_cast<int>(m_bCurrent ? m_nSessionSizeWords : 2 * m_nSessionSizeWords);
    }
    DWORD CurrentSessionSize() const override { return m_bCurrent ? m_nCurrentSessionSize : 0; }
    int MinPressure() const override { return m_nMinPressure; }
    int MaxPressure() const override { return m_nMaxPressure; }
    // The flow records of the session in progress the worker read last.
    UINT FlowRecordCount() const {
        const std::lock_guard lock(m_view.StreamBufferLock());
        return m_nFlowRecordCount;
    }

    // With the worker paused: the display shows the session in progress, which the worker reads
    // from now on.
    void ShowCurrentSession(Display& display) {
        display.m_pSession.reset();
        Show(display);
        display.SetCurrentSessionMode(true);
        int words = 0;
        m_commands.GetSessionSize(words);
        m_nSessionSizeWords = static_cast<UINT>(words);
        m_commands.GetSizeAdrCurrentSession(m_nCurrentSessionSize, m_nCurrentSessionAddress);
        UINT length = 0, start = 0;
        m_commands.GetSRAMSizeAdr(length, m_nRingStart, m_nRingLength, m_nCurrentSessionPointer, start);
        display.m_pData = &m_data;
        display.m_SessionNumber = static_cast<int>(m_data.CurrentSettings().GetSessionCount());
        m_bCurrent = true;
        m_commands.GetDefaultParameters(m_data);
        m_nMinPressure = m_data.GetDefaultSettings().GetLimMiniPressure();
        m_nMaxPressure = m_data.GetDefaultSettings().GetLimMaxiPressure();
        Attach(display);
        m_view.Worker().SetMode(m_config.currentMode);
    }

    // With the worker paused: the display shows the newest stored session, which the worker
    // reads from now on; none recorded is told, and the main page stays.
    void ShowStoredSessions(Display& display) {
        m_commands.GetDeviceCurrentConfiguration(m_data);
        const int count = static_cast<int>(m_data.CurrentSettings().GetSessionCount());
        if (count == 0) {
            AfxMessageBox(LoadText(kNoSessionText), MB_OK);
            return;
        }
        display.m_pSession.reset();
        Show(display);
        display.SetCurrentSessionMode(false);
        display.m_SessionNumber = 0;
        Enable(display, Display::kPreviousButton, count != 1);
        Enable(display, Display::kNextButton, false);
        display.m_bSessionLoaded = false;

        int words = 0;
        m_commands.GetSessionSize(words);
        m_nSessionSizeWords = static_cast<UINT>(words);
        UINT length = 0, start = 0;
        m_commands.GetSRAMSizeAdr(length, m_nRingStart, m_nRingLength, m_nCurrentSessionPointer, start);
        m_commands.GetSizeAdrCurrentSession(m_nCurrentSessionSize, m_nCurrentSessionAddress);
        CByteArray header;
        m_commands.GetRAMdata(0, m_nCurrentSessionAddress, m_nCurrentSessionSize, header);
        UINT previous = 0;
        DownloadImage::PreviousSessionPointer(header, m_config.previousPointer, previous);
        if (m_config.datesSettingsOnBrowse) {
            // The worker's copy too: its polls replace the current settings while browsing.
            const CMyOleDateTime now = CMyOleDateTime::GetTickCount();
            m_data.CurrentSettings().SetDate(now);
            m_workerData.CurrentSettings().SetDate(now);
        }

        display.m_pData = &m_data;
        display.m_SessionNumber = count - 1;
        m_bCurrent = false;
        m_nStoredSessionEnd = m_nCurrentSessionPointer;
        m_nStoredSessionBegin = previous;
        Attach(display);
        m_view.Worker().SetMode(m_config.storedMode);
    }

    // With the worker paused: one stored session back (older), down to the first reachable.
    void PreviousSession(Display& display) {
        if (display.m_SessionNumber > 1) {
            --display.m_SessionNumber;
            Enable(display, Display::kNextButton, true);
            m_nNextSessionPointer = m_nStoredSessionEnd;
            m_nStoredSessionEnd = m_nStoredSessionBegin;
            m_nStoredSessionBegin =
                display.m_pSession ? display.m_pSession->GetPreviousSessionPointer() : m_nStoredSessionBegin;
            display.StartSessionLoad();
        } else {
            display.m_SessionNumber = 1;
            Enable(display, Display::kPreviousButton, false);
        }
    }

    // With the worker paused: one stored session forward (newer), up to the newest.
    void NextSession(Display& display) {
        const int count = static_cast<int>(m_data.CurrentSettings().GetSessionCount());
        ++display.m_SessionNumber;
        bool moved = false;
        if (display.m_SessionNumber < count) {
            UINT length = 0, start = 0, pointer = 0;
            m_commands.GetSRAMSizeAdr(length, m_nRingStart, m_nRingLength, pointer, start);
            int words = 0;
            m_commands.GetSessionSize(words);
            m_nSessionSizeWords = static_cast<UINT>(words);
            const SessionRing ring(m_nRingStart, m_nRingLength);
            const UINT at = m_nNextSessionPointer;
            CByteArray header;
            ReadRingParts(ring.Span(at, 2 * m_nSessionSizeWords + 2), header);
            UINT records = 0;
            // A header that does not hold its record count tells nothing of where the next one
            // is. The read starts with the marker: the count lies one word further.
            if (ring.Contains(at) && SessionRing::WordAt(header, m_config.records.recordCountByte + 2, records)) {
                Enable(display, Display::kPreviousButton, true);
                if (display.m_SessionNumber == count - 1) Enable(display, Display::kNextButton, false);
                m_nStoredSessionBegin = m_nStoredSessionEnd;
                m_nStoredSessionEnd = at;
                m_nNextSessionPointer =
                    ring.NextSession(at, m_nSessionSizeWords, m_config.records.minuteRecordWords * records);
                moved = true;
            }
        }
        if (!moved) {
            --display.m_SessionNumber;
            Enable(display, Display::kNextButton, false);
        }
        display.StartSessionLoad();
    }

    // Worker: the session in progress read again, unless the display is still drawing the last.
    void CurrentSessionCycle(Display* display) {
        if (!display || display->m_bUpdateGuard) {
            m_view.Worker().Rest(kStoredSessionRest);
            return;
        }
        PollConfiguration();
        CByteArray bytes;
        m_commands.GetRAMdata(0, m_nCurrentSessionAddress, m_nCurrentSessionSize, bytes);
        UINT records = 0;
        SessionRing::WordAt(bytes, m_config.records.recordCountByte, records);  // a short header: none
        UINT length = 0, ringStart = 0, ringLength = 0, pointer = 0, start = 0;
        m_commands.GetSRAMSizeAdr(length, ringStart, ringLength, pointer, start);
        ReadRingParts(SessionRing(ringStart, ringLength).FlowRecords(pointer, records, m_config.records), bytes);
        {
            const std::lock_guard lock(m_view.StreamBufferLock());
            m_view.StreamBuffer().Copy(bytes);
            m_nFlowRecordCount = records;
        }
        PostUpdate(display);
        m_view.Worker().Rest(kCurrentSessionRest);
    }

    // Worker: the stored session between the two pointers read once, then only the polling.
    void StoredSessionCycle(Display* display) {
        if (!display) {
            m_view.Worker().Rest(kIdleRest);
            return;
        }
        if (display->m_bSessionLoaded) {
            PollConfiguration();
            if (m_view.Worker().Rest(kLoadedRest)) return;
            m_view.Worker().Rest(kStoredSessionRest);
            return;
        }
        const UINT end = m_nStoredSessionEnd;
        const UINT begin = m_nStoredSessionBegin;
        if (end != begin) {
            SessionRing ring(m_nRingStart, m_nRingLength);
            if (end < begin) {
                UINT length = 0, ringStart = 0, ringLength = 0, pointer = 0, start = 0;
                m_commands.GetSRAMSizeAdr(length, ringStart, ringLength, pointer, start);
                ring = SessionRing(ringStart, ringLength);
            }
            CByteArray bytes;
            ReadRingParts(ring.StoredSession(begin, end), bytes);
            CByteArray session;
            // Markers out of place, or pointers outside the ring: the display gets zeros.
            SessionRing::ExtractSession(bytes, m_nSessionSizeWords, session);
            m_view.ReplaceStreamBuffer(session);
        }
        display->m_bSessionLoaded = true;
        PostUpdate(display);
        m_view.Worker().Rest(kStoredSessionRest);
    }

private:
    static void Enable(Display& display, UINT id, bool enable) {
        if (CWnd* item = display.GetDlgItem(static_cast<int>(id))) item->EnableWindow(enable ? TRUE : FALSE);
    }
    void Show(Display& display) {
        if (CWnd* main = m_host.FeedMainPage()) main->ShowWindow(SW_HIDE);
        display.ShowWindow(SW_SHOW);
        display.SetFocus();
    }
    // The display reads this feed, over the screen's buffer.
    void Attach(Display& display) {
        m_view.EmptyStreamBuffer();
        display.AttachFeed(this);
        display.SetLangID(m_view.GetInterfaceLanguage());
    }
    void PollConfiguration() {
        m_commands.GetDeviceCurrentConfiguration(m_workerData);
        auto copy = std::make_shared<Settings>(m_workerData.CurrentSettings());
        m_host.PostFeedResult([this, copy] { m_data.CurrentSettings() = *copy; });
    }
    void PostUpdate(Display* display) {
        if (display && display->GetSafeHwnd()) display->PostMessage(WM_COMMAND, Display::ID_UPDATE_DISPLAY, 0);
    }
    // Reads the ring's parts in order into `out`, no read longer than a block.
    void ReadRingParts(const std::vector<SessionRing::Read>& reads, CByteArray& out) {
        for (const SessionRing::Read& r : reads)
            for (UINT done = 0; done < r.words;) {
                const UINT n = std::min(r.words - done, m_config.blockWords);
                m_commands.GetRAMdata(0, r.address + done, n, out);
                done += n;
            }
    }

    Host& m_host;
    CDeviceView& m_view;
    Protocol& m_commands;
    Data& m_data;
    Data& m_workerData;
    const SessionFeedConfig m_config;
    UINT m_nCurrentSessionSize = 0;
    UINT m_nCurrentSessionAddress = 0;
    UINT m_nCurrentSessionPointer = 0;
    UINT m_nFlowRecordCount = 0;
    UINT m_nStoredSessionEnd = 0;
    UINT m_nStoredSessionBegin = 0;
    UINT m_nSessionSizeWords = 0;
    // The stored session after the one shown.
    UINT m_nNextSessionPointer = 0;
    UINT m_nRingStart = 0;
    UINT m_nRingLength = 0;
    // What the display was last handed: the session in progress or a stored one, and the axes.
    bool m_bCurrent = false;
    int m_nMinPressure = 40;
    int m_nMaxPressure = 200;
};

}  // namespace modkit::tern
