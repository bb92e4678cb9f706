#pragma once
// The pages a Morvane device screen (Osprey, Bilevel) switches to from its main page, and the
// worker modes that feed them, run one way for both: the real-time curves (the device's
// ten-second buffer counter reset, mode 3), the sampling page (the streaming-mode dialog, "@:"
// only when the stream feeds it, mode 5), the session in progress (mode 6) and the stored
// sessions browsed newest first with "<" and ">" (mode 7): the worker reads the session between
// the start and end pointers; "<" steps to the older one through the shown session's
// previous-session pointer, ">" to the newer one, whose end is found by reading its header, across
// the ring's end where it lies there. The buttons are right at both ends of the list.
//
// The screen befriends SessionPages<itself> and gives, besides what the kit's Morvane device view
// (MorvaneDeviceViewOf: the modes, the ring geometry, SamplingSource() and the ring members) has:
//   IDS_NO_SESSION_RECORDED, kSamplingSourceClearedFirst (the streaming choice is cleared before
//   the dialog, so that a Cancel leaves it cleared) and kNewestReadAgain (">" at the newest
//   stored session reads it again).
// Every handler runs with the worker paused (RunPaused): a link failure is told once and the
// screen disconnects.

#include <algorithm>
#include <type_traits>
#include <utility>

#include "modules/kit/device/SessionRing.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"

namespace modkit::morvane {

template <class Device>
struct SessionPages {
    // 10025.
    static void RealTimeAcq(Device& d) {
        if (CWnd* main = d.m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        d.m_Pages.ShowRealTimePage(SW_SHOW);
        d.RunPaused([&d] {
            d.m_Protocol.Reset10secondRealTimeBufferCounter();
            d.Worker().SetMode(Device::MODE_REAL_TIME);
            d.EmptyStreamBuffer();
            d.m_Pages.SetStreamBuffer(&d.StreamBuffer());
        });
    }

    // 10026.
    static void Sampling(Device& d) {
        if constexpr (Device::kSamplingSourceClearedFirst) d.SamplingSource() = false;
        CDlgSetStreamingMode dialog(&d);
        dialog.m_Streaming = 0;
        if (dialog.DoModal() != IDOK) return;
        d.SamplingSource() = dialog.m_Streaming != 0;
        const bool streaming = d.SamplingSource();
        d.m_Pages.SetSamplingStreaming(streaming);
        if (CWnd* main = d.m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        d.m_Pages.ShowSamplingPage(SW_SHOW);
        d.RunPaused([&d, streaming] {
            d.Worker().SetMode(Device::MODE_SAMPLING);
            d.EmptyStreamBuffer();
            d.m_Pages.SetStreamBuffer(&d.StreamBuffer());
            if (streaming) d.m_Protocol.StartStreaming();
        });
    }

    // 10035.
    static void CurrentSession(Device& d) {
        d.RunPaused([&d] {
            auto* view = d.m_Pages.SessionView();
            if (!view) return;
            view->m_pSession.reset();
            if (CWnd* main = d.m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
            view->SetCurrentSessionMode(true);
            d.m_Pages.ShowSessionDisplay(SW_SHOW);
            view->SetFocus();
            int headerWords = 0;
            d.m_Protocol.GetSessionSize(headerWords);
            d.m_nSessionHeaderWords = headerWords;
            UINT size = 0, address = 0;
            d.m_Protocol.GetSizeAdrCurrentSession(size, address);
            d.m_nCurrentSessionSize = size;
            d.m_nCurrentSessionAddress = address;
            UINT memory = 0, ringStart = 0, ringLength = 0, newest = 0;
            d.m_Protocol.GetSRAMSizeAdr(memory, ringStart, ringLength, newest);
            d.m_Protocol.GetDefaultParameters(d.m_Data);
            view->m_nSessionSize = headerWords;
            view->m_nCurrentSessionSize = size;
            Feed(d, *view);
            d.Worker().SetMode(Device::MODE_CURRENT_SESSION);
        });
    }

    // 10036: the newest stored session first.
    static void StoredSessions(Device& d) {
        d.RunPaused([&d] {
            auto* view = d.m_Pages.SessionView();
            if (!view) return;
            d.m_Protocol.GetDeviceCurrentConfiguration(d.m_Data);
            const UINT count = d.m_Data.CurrentSettings().GetSessionCount();
            if (count == 0) {
                AfxMessageBox(LoadText(Device::IDS_NO_SESSION_RECORDED), MB_OK);
                return;
            }
            view->m_pSession.reset();
            if (CWnd* main = d.m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
            view->m_nCurrentSessionSize = 0;
            view->SetCurrentSessionMode(false);
            d.m_Pages.ShowSessionDisplay(SW_SHOW);
            view->SetFocus();
            view->m_nSessionIndex = 0;
            EnableBrowse(*view, count > 1, false);
            view->m_bSessionLoaded = false;
            int headerWords = 0;
            d.m_Protocol.GetSessionSize(headerWords);
            d.m_nSessionHeaderWords = headerWords;
            UINT memory = 0, ringStart = 0, ringLength = 0, newest = 0;
            d.m_Protocol.GetSRAMSizeAdr(memory, ringStart, ringLength, newest);
            UINT size = 0, address = 0;
            d.m_Protocol.GetSizeAdrCurrentSession(size, address);
            d.m_nCurrentSessionSize = size;
            d.m_nCurrentSessionAddress = address;
            CByteArray record;
            d.m_Protocol.GetRAMdata(0, address, size, record);
            const Session<decltype(*view)> current(0, record.GetData(), static_cast<std::size_t>(record.GetSize()),
                                                   headerWords, size, 0);
            // The newest stored session ends where the session in progress begins.
            d.m_nShownSessionEnd = newest;
            d.m_nShownSessionStart = static_cast<UINT>(current.GetPreviousSessionPointer());
            d.m_nSessionAddress = newest;
            view->m_nSessionIndex = static_cast<int>(count) - 1;
            view->m_nSessionSize = 2 * headerWords;
            Feed(d, *view);
            d.Worker().SetMode(Device::MODE_STORED_SESSION);
        });
    }

    // 10041: the older session, through the previous-session pointer of the one shown.
    static void PreviousSession(Device& d) {
        d.RunPaused([&d] {
            auto* view = d.m_Pages.SessionView();
            if (!view) return;
            // Nothing to go back from before the shown session has been read.
            if (view->m_nSessionIndex > 1 && view->m_pSession) {
                --view->m_nSessionIndex;
                EnableBrowse(*view, true, true);
                d.m_nSessionAddress = d.m_nShownSessionEnd.load();
                d.m_nShownSessionEnd = d.m_nShownSessionStart.load();
                d.m_nShownSessionStart = static_cast<UINT>(view->m_pSession->GetPreviousSessionPointer());
                view->m_bSessionLoaded = false;
                view->StartSessionLoad();
            }
            if (view->m_nSessionIndex < 2) {
                view->m_nSessionIndex = 1;
                EnableBrowse(*view, false, IsEnabled(*view, View<decltype(*view)>::kNextButton));
            }
        });
    }

    // 10042: the newer session, up to the newest; at the newest it is read again.
    static void NextSession(Device& d) {
        d.RunPaused([&d] {
            auto* view = d.m_Pages.SessionView();
            if (!view) return;
            const int count = static_cast<int>(d.m_Data.CurrentSettings().GetSessionCount());
            ++view->m_nSessionIndex;
            if (view->m_nSessionIndex < count) {
                EnableBrowse(*view, true, view->m_nSessionIndex != count - 1);
                d.m_nShownSessionStart = d.m_nShownSessionEnd.load();
                d.m_nShownSessionEnd = d.m_nSessionAddress.load();
                d.m_nSessionAddress = NextSessionEnd<Session<decltype(*view)>>(d, d.m_nSessionAddress.load());
            } else {
                --view->m_nSessionIndex;
                EnableBrowse(*view, IsEnabled(*view, View<decltype(*view)>::kPreviousButton), false);
                if constexpr (!Device::kNewestReadAgain) return;
            }
            view->m_bSessionLoaded = false;
            view->StartSessionLoad();
        });
    }

private:
    template <class V>
    using View = std::remove_cvref_t<V>;
    template <class V>
    using Session = std::remove_cvref_t<decltype(*std::declval<V>().m_pSession)>;

    // The end of the stored session that starts at `start`: its head read (two markers and the
    // header, the header a byte a unit), parsed, and its minute records counted past it.
    template <class S>
    static UINT NextSessionEnd(Device& d, UINT start) {
        UINT memory = 0, ringStart = 0, ringLength = 0, newest = 0;
        d.m_Protocol.GetSRAMSizeAdr(memory, ringStart, ringLength, newest);
        int headerWords = 0;
        d.m_Protocol.GetSessionSize(headerWords);
        const auto n = static_cast<UINT>(std::max(headerWords, 0));
        const SessionRing ring(ringStart, ringLength);
        CByteArray head;
        ReadRingParts(d.m_Protocol, ring.Span(start, 2 * n + 2), head);
        CByteArray header;
        for (UINT u = 2; u < 2 * n + 2 && 2 * u + 1 < static_cast<UINT>(head.GetSize()); ++u)
            header.Add(head[static_cast<INT_PTR>(2 * u + 1)]);
        const S next(0, header.GetData(), static_cast<std::size_t>(header.GetSize()), headerWords, 0, 0);
        return ring.NextSession(start, 2 * n + 2, Device::kSessionRecords.minuteRecordWords * next.Get1mnBlocNumber());
    }

    // What the session view reads besides its mode's own members.
    template <class View>
    static void Feed(Device& d, View& view) {
        view.m_pData = &d.m_Data;
        // The display limits from the defaults: a bilevel record's own pressure range and its CPAP
        // maximum, else the record's limits.
        const auto& defaults = d.m_Data.GetDefaultSettings();
        if constexpr (requires { defaults.GetMaxCPAPPressure(); }) {
            view.m_nMinPressureLimit = defaults.GetMinPressure();
            view.m_nMaxPressureLimit = defaults.GetMaxPressure();
            if constexpr (requires { view.m_nMaxCPAPPressureLimit; })
                view.m_nMaxCPAPPressureLimit = defaults.GetMaxCPAPPressure();
        } else {
            view.m_nMinPressureLimit = defaults.GetLimMiniPressure();
            view.m_nMaxPressureLimit = defaults.GetLimMaxiPressure();
        }
        d.EmptyStreamBuffer();
        view.m_pRawBuffer = &d.StreamBuffer();
        if constexpr (requires { view.m_pRawBufferLock; }) view.m_pRawBufferLock = &d.StreamBufferLock();
        view.SetLangID(d.m_wLanguage);
    }

    // The view's own browse state where it keeps one, else its two buttons.
    template <class V>
    static void EnableBrowse(V& view, bool previous, bool next) {
        if constexpr (requires { view.EnableBrowse(previous, next); }) {
            view.EnableBrowse(previous, next);
        } else {
            for (const auto& [button, on] : {std::pair{V::kPreviousButton, previous}, std::pair{V::kNextButton, next}})
                if (CWnd* item = view.GetDlgItem(static_cast<int>(button))) item->EnableWindow(on ? TRUE : FALSE);
        }
    }
    template <class V>
    static bool IsEnabled(V& view, UINT button) {
        if constexpr (requires { view.IsNextEnabled(); })
            return button == V::kNextButton ? view.IsNextEnabled() : view.IsPreviousEnabled();
        const CWnd* item = view.GetDlgItem(static_cast<int>(button));
        return item && item->IsWindowEnabled();
    }
};

}  // namespace modkit::morvane
