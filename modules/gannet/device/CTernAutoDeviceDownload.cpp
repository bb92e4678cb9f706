// The device screen's memory download: the small reads and the image head on the user-interface
// thread, the blocks in the worker, the end step that hands the data object to the main window,
// and the erasure of the device's sessions once the main window has stored it.

#include <memory>

#include "common/base/CMyOleDateTime.h"
#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/tern/data/IdentityRead.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

namespace {

constexpr UINT kProgressBarId = 10040;
constexpr UINT kDownloadingText = 2616;
constexpr UINT kCancelText = 2464;
constexpr UINT kNoValidSessionText = 2623;
constexpr UINT kWarningKind = 2628;
constexpr UINT kEraseQuestionText = 2286;
constexpr UINT kEraseExplanationText = 2562;
constexpr int kProgressWidth = 200;
constexpr int kProgressHeight = 20;
constexpr int kCancelWidth = 160;
constexpr int kCancelHeight = 25;

enum AfterDownload { kAskBeforeErasing = 0, kErase = 1, kKeep = 2 };

}  // namespace

void CTernAutoDevice::OnDownloadCompliance() {
    if (m_bDownloadRunning) {
        EndDownload();
        return;
    }
    m_bDownloadRunning = true;
    m_bEndRequested = false;
    DownloadCompliance();
    if (!m_bDownloadRunning) return;  // the screen disconnected
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    CreateDownloadControls();
}

void CTernAutoDevice::CreateDownloadControls() {
    CRect client;
    GetClientRect(&client);
    const CRect bar((client.Width() - kProgressWidth) / 2, (client.Height() - kProgressHeight) / 2,
                    (client.Width() + kProgressWidth) / 2, (client.Height() + kProgressHeight) / 2);
    if (!m_ProgressBar.GetSafeHwnd()) m_ProgressBar.Create(WS_CHILD | WS_VISIBLE, bar, this, kProgressBarId);
    m_ProgressBar.SetRange32(0, m_Download.ProgressUpper());
    m_ProgressBar.SetPos(0);
    const int middle = client.Height() / 2;
    const CRect status(0, middle + 40, client.Width(), middle + 80);
    if (!m_StatusText.GetSafeHwnd()) {
        m_StatusText.Create(LoadText(kDownloadingText), WS_CHILD | WS_VISIBLE | SS_CENTER, status, this, kStatusTextId);
        m_StatusText.SetFont(&m_ViewFont);
    }
    if (!m_CancelButton.GetSafeHwnd()) {
        const int left = (client.Width() - kCancelWidth) / 2;
        const CRect cancel(left, status.bottom + 10, left + kCancelWidth, status.bottom + 10 + kCancelHeight);
        m_CancelButton.Create(LoadText(kCancelText), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, cancel, this,
                              ID_END_DOWNLOAD);
        m_CancelButton.SetFont(&m_ViewFont);
    }
}

void CTernAutoDevice::DestroyDownloadControls() {
    for (CWnd* w :
         {static_cast<CWnd*>(&m_StatusText), static_cast<CWnd*>(&m_CancelButton), static_cast<CWnd*>(&m_ProgressBar)})
        if (w->GetSafeHwnd()) w->DestroyWindow();
}

// Everything that waits on the line runs in the worker: here the worker only takes its new mode.
void CTernAutoDevice::DownloadCompliance() {
    if (!PauseOrDisconnect()) {
        m_bDownloadRunning = false;
        return;
    }
    m_DownloadData = m_Data;
    EmptyStreamBuffer();
    m_Download.Begin();
    Worker().SetMode(MODE_DOWNLOAD);
    // A worker parked by an earlier failure takes up its cycles again for the download.
    const bool revived = Worker().IsParkedAfterFailure();
    if (revived) ReleaseWorkerThread();
    if ((revived && !Worker().IsRunning()) || (!revived && !ResumeOrDisconnect())) {
        if (revived) {
            AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
            OnDeviceDisconnection();
        }
        m_Download.Finish();
        m_bDownloadRunning = false;
    }
}

void CTernAutoDevice::ReadDownloadValues() {
    modkit::tern::ReadIdentity(m_Protocol, m_DownloadData);
    m_Protocol.GetDeviceCurrentConfiguration(m_DownloadData);
    m_Protocol.ReadAdvancedSettings(m_DownloadData);
    m_Protocol.GetDeviceUserSettings(m_DownloadData);

    UINT complianceHours = 0;
    UINT complianceMinutes = 0;
    UINT sessions = 0;
    m_Protocol.GetGlobalOBS(complianceHours, complianceMinutes, sessions);
    m_DownloadData.SetComplianceDuration(
        CMyOleDateTimeSpan(0, static_cast<int>(complianceHours), static_cast<int>(complianceMinutes), 0));
    m_DownloadData.SetTotalSessionsCount(sessions);

    CMyOleDateTime first;
    UINT firstHours = 0;
    UINT firstMinutes = 0;
    m_Protocol.GetConfigData(first, firstHours, firstMinutes);
    m_DownloadData.SetDateTime1stCompliance(first);
    m_DownloadData.SetHourMeterAt1stCompliance(
        CMyOleDateTimeSpan(0, static_cast<int>(firstHours), static_cast<int>(firstMinutes), 0));
}

void CTernAutoDevice::EndDownload() {
    if (!PauseOrDisconnect()) {
        AbandonDownload();
        return;
    }
    Worker().SetMode(MODE_KEEP_ALIVE);
    if (!ResumeOrDisconnect()) {
        AbandonDownload();
        return;
    }
    DestroyDownloadControls();
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    m_bDownloadRunning = false;
    m_bErasePending = false;

    // What the preparation read is the device's as it is now, also for a cancelled download.
    if (m_Download.IsPrepared()) m_Data = m_DownloadData;
    // The worker no longer appends: the buffer is the image as it came.
    CByteArray image;
    CopyStreamBuffer(image);
    const bool complete = m_Download.IsComplete(image);
    m_Download.Finish();
    if (complete) {
        m_Data.SetDateTimeDownload(CMyOleDateTime::GetTickCount());
        m_Data.SetRawData(image);
        EmptyStreamBuffer();
        // What an earlier download of this screen parsed is not the device's memory of now; the
        // inventory number stays the one the device gave (the parse would add the image's to it).
        m_Data.DestroySessions();
        m_Data.DestroySettings();
        m_Data.ClearInfoErrorStacks();
        const CString inventory = m_Data.GetInventoryNumber();
        const int parsed = m_Data.SortSessionFromDLD();
        m_Data.SetInventoryNumber(inventory);
        if (parsed != 0) AfxMessageBox(LoadText(kNoValidSessionText), MB_OK);
        if (CWnd* frame = AfxGetMainWnd()) {
            auto copy = std::make_unique<CTernAutoData>(m_Data);
            if (frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(copy.get()), 0)) {
                copy.release();
                // The sessions go only once the main window has stored them.
                m_bErasePending = parsed == 0 && m_Data.GetSessionCount() > 0;
            }
        }
    } else {
        // A cancelled or broken download: nothing of it is kept.
        EmptyStreamBuffer();
    }

    RunPaused([this] { Worker().SetMode(MODE_CONFIGURATION); });
}

void CTernAutoDevice::AbandonDownload() {
    if (!m_bDownloadRunning) return;
    DestroyDownloadControls();
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    m_bDownloadRunning = false;
    m_bEndRequested = false;
    m_Download.Finish();
    EmptyStreamBuffer();
}

void CTernAutoDevice::OnWorkerFailed() {
    // A failed block or preparation: the screen is idle again before the user reads why, and the
    // next download starts from nothing.
    AbandonDownload();
}

void CTernAutoDevice::OnKeepAliveTick() {
    if (m_bDownloadRunning) OnUpdateProgress();
}

LRESULT CTernAutoDevice::OnDeviceDataStored(WPARAM, LPARAM) {
    if (!m_bErasePending) return 0;
    m_bErasePending = false;
    const CWinAppProfile profile;
    const int action = profile.GetProfileInt(u"General", u"ActionAfterDeviceDownload", kKeep);
    bool erase = action == kErase;
    if (action == kAskBeforeErasing) {
        CString question = LoadText(kEraseQuestionText);
        question += u" ?";
        erase = common::ShowMessageDialog(kWarningKind, question, u" ", LoadText(kEraseExplanationText), 1) == IDOK;
    }
    if (erase) EraseDeviceSessions();
    return 0;
}

void CTernAutoDevice::EraseDeviceSessions() {
    if (!PauseOrDisconnect()) return;
    try {
        m_Protocol.EraseSession();
    } catch (ProtocolException* e) {
        // The data is stored already: the user hears that the device kept its sessions, and the
        // main window ends the connection as it does after every download.
        const UINT id = m_Protocol.GetMsgStrID();
        e->Delete();
        AfxMessageBox(LoadText(id), MB_OK);
    }
    Worker().SetMode(MODE_CONFIGURATION);
    ResumeOrDisconnect();
}

void CTernAutoDevice::OnEndDownload() {
    // A second request (Cancel pressed as the last block came) must not start a new download.
    if (!m_bDownloadRunning || m_bEndRequested) return;
    // Cancel while the worker reads a block: it reads no further one and posts the end itself, so
    // that nobody waits here for the line.
    if (!m_Download.IsEndPosted() && Worker().IsRunning() && m_Download.Cancel()) {
        if (m_CancelButton.GetSafeHwnd()) m_CancelButton.EnableWindow(FALSE);
        return;
    }
    if (!m_Download.IsEndPosted() && Worker().IsRunning()) return;  // cancelled already; the end comes
    m_bEndRequested = true;
    PostMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
}

void CTernAutoDevice::OnUpdateProgress() {
    if (!m_ProgressBar.GetSafeHwnd()) return;
    int lower = 0;
    int upper = 0;
    m_ProgressBar.GetRange(lower, upper);
    if (const int wanted = m_Download.ProgressUpper(); wanted != upper) m_ProgressBar.SetRange32(0, wanted);
    m_ProgressBar.SetPos(m_Download.ProgressPosition());
}

}  // namespace gannet
