#include "modules/kit/device/DownloadController.h"

#include "common/base/MessageDialog.h"
#include "modules/kit/device/CDeviceView.h"
#include "modules/kit/device/MemoryDownload.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit {

DownloadController::DownloadController(CDeviceView& view, Host& host, MemoryDownload& download,
                                       CommonCommandSet& commands, const Config& config)
    : m_view(view), m_host(host), m_download(download), m_commands(commands), m_config(config) {}

void DownloadController::OnDownloadCompliance() {
    if (m_bStartPending) return;
    if (m_bRunning) {
        EndDownload();
        return;
    }
    if (m_view.IsKeepAlivePollRunning()) {
        // The keep-alive poll holds the line after a failure: the press is taken now, the
        // download starts once the poll has let go, and the window never waits for it.
        m_bStartPending = true;
        if (!m_config.screenOnPrepared) ShowDownloadScreen();
        m_view.AfterKeepAlivePoll([this] { StartPendingDownload(); });
        return;
    }
    if (!DownloadCompliance()) return;
    if (!m_config.screenOnPrepared) ShowDownloadScreen();
}

void DownloadController::StartPendingDownload() {
    if (!m_bStartPending) return;
    m_bStartPending = false;
    if (DownloadCompliance()) {
        OnUpdateProgress();
        return;
    }
    DestroyDownloadControls();
    if (CWnd* main = m_host.DownloadMainPage()) main->ShowWindow(SW_SHOW);
}

void DownloadController::CancelPendingDownload() {
    m_bStartPending = false;
    m_view.CancelAfterKeepAlivePoll();
    DestroyDownloadControls();
    if (CWnd* main = m_host.DownloadMainPage()) main->ShowWindow(SW_SHOW);
}

bool DownloadController::DownloadCompliance() {
    if (!m_view.PauseOrDisconnect()) return false;
    m_bRunning = true;
    m_bEndRequested = false;
    m_host.BeginDownloadData();
    m_view.EmptyStreamBuffer();
    m_download.Begin();
    DeviceWorker& worker = m_view.Worker();
    worker.SetMode(m_config.downloadMode);
    // A worker parked by an earlier failure takes up its cycles again for the download.
    const bool revived = worker.IsParkedAfterFailure();
    if (revived) m_view.ReleaseWorkerThread();
    if (revived ? worker.IsRunning() : m_view.ResumeOrDisconnect()) return true;
    if (revived) {
        AfxMessageBox(LoadText(CDeviceView::IDS_TIMEOUT_ERROR), MB_OK);
        m_view.OnDeviceDisconnection();
    }
    m_download.Finish();
    m_bRunning = false;
    return false;
}

void DownloadController::OnEndDownload() {
    if (m_bStartPending) {
        CancelPendingDownload();
        return;
    }
    // A second request (Cancel pressed as the last block came) must not start a new download.
    if (!m_bRunning || m_bEndRequested) return;
    // Cancel while the worker reads a block: it reads no further one and posts the end itself, so
    // that nobody waits here for the line.
    const bool workerReads = !m_download.IsEndPosted() && m_view.Worker().IsRunning();
    if (workerReads && m_download.Cancel()) {
        // The block on the line comes to its end (the line is in step again only once the device
        // has sent it, whether read or drained); meanwhile the screen says the download is being
        // ended and the bar stands still.
        if (m_CancelButton.GetSafeHwnd()) m_CancelButton.EnableWindow(FALSE);
        if (m_StatusText.GetSafeHwnd()) m_StatusText.SetWindowText(LoadText(kPleaseWaitText));
        return;
    }
    if (workerReads) return;  // cancelled already; the end comes
    m_bEndRequested = true;
    m_view.PostMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
}

void DownloadController::OnUpdateProgress() {
    if (!m_bRunning) return;
    if (!m_ProgressBar.GetSafeHwnd()) {
        // The preparation went through: the download screen replaces the main page.
        if (m_config.screenOnPrepared && m_download.IsPrepared()) ShowDownloadScreen();
        return;
    }
    if (m_download.IsCancelled()) return;  // the bar stops where Cancel found it
    int lower = 0;
    int upper = 0;
    m_ProgressBar.GetRange(lower, upper);
    if (const int wanted = m_download.ProgressUpper(); wanted != upper) m_ProgressBar.SetRange32(0, wanted);
    m_ProgressBar.SetPos(m_download.ProgressPosition());
}

void DownloadController::OnKeepAliveTick() {
    if (m_bRunning) OnUpdateProgress();
}

void DownloadController::AbandonDownload() {
    // A failed block or preparation: the screen is idle again before the user reads why, and the
    // next download starts from nothing.
    if (!m_bRunning) return;
    DestroyDownloadControls();
    if (CWnd* main = m_host.DownloadMainPage()) main->ShowWindow(SW_SHOW);
    m_bRunning = false;
    m_bEndRequested = false;
    m_download.Finish();
    m_view.EmptyStreamBuffer();
}

void DownloadController::EndDownload() {
    if (!m_view.PauseOrDisconnect()) {
        AbandonDownload();
        return;
    }
    m_view.Worker().SetMode(m_config.keepAliveMode);
    if (!m_view.ResumeOrDisconnect()) {
        AbandonDownload();
        return;
    }
    DestroyDownloadControls();
    if (CWnd* main = m_host.DownloadMainPage()) main->ShowWindow(SW_SHOW);
    m_bRunning = false;
    m_bErasePending = false;
    m_host.OnDownloadEnding();

    if (m_download.IsPrepared()) m_host.KeepDownloadValues();
    // The worker no longer appends: the buffer is the image as it came.
    CByteArray image;
    m_view.CopyStreamBuffer(image);
    const bool complete = m_download.IsComplete(image);
    m_download.Finish();
    m_view.EmptyStreamBuffer();
    if (complete) {
        const int parsed = m_host.ParseDownloadImage(image);
        // An erased device parses without fault but brings no session: the user is told so too,
        // before the data is stored for the patient.
        if (parsed != 0 || m_host.DownloadedSessionCount() == 0) AfxMessageBox(LoadText(kNoValidSessionText), MB_OK);
        // The sessions go only once the main window has stored them.
        m_bErasePending = m_host.PostDownloadedData() > 0 && parsed == 0;
    }
    m_view.RunPaused([this] { m_view.Worker().SetMode(m_config.pollingMode); });
}

LRESULT DownloadController::OnDeviceDataStored() {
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

void DownloadController::EraseDeviceSessions() {
    if (!m_view.PauseOrDisconnect()) return;
    try {
        m_commands.EraseSession();
    } catch (ProtocolException* e) {
        // The data is stored already: the user hears that the device kept its sessions, and the
        // main window ends the connection as it does after every download.
        const UINT id = m_commands.GetMsgStrID();
        e->Delete();
        AfxMessageBox(LoadText(id), MB_OK);
    }
    m_view.Worker().SetMode(m_config.pollingMode);
    m_view.ResumeOrDisconnect();
}

void DownloadController::ShowDownloadScreen() {
    if (CWnd* main = m_host.DownloadMainPage()) main->ShowWindow(SW_HIDE);
    CreateDownloadControls();
}

void DownloadController::CreateDownloadControls() {
    CRect client;
    m_view.GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    const int barLeft = client.left + (w - kProgressWidth) / 2;
    const int barTop = client.top + (h - kProgressHeight) / 2;
    if (!m_ProgressBar.GetSafeHwnd())
        m_ProgressBar.Create(WS_CHILD | WS_VISIBLE,
                             CRect(barLeft, barTop, barLeft + kProgressWidth, barTop + kProgressHeight), &m_view,
                             kProgressBarId);
    m_ProgressBar.SetRange32(0, m_download.ProgressUpper());
    m_ProgressBar.SetPos(m_download.ProgressPosition());
    if (!m_StatusText.GetSafeHwnd()) {
        m_StatusText.Create(LoadText(kDownloadingText), WS_CHILD | WS_VISIBLE | SS_CENTER | m_config.controlStyle,
                            CRect(0, h / 2 + 40, w, h / 2 + 80), &m_view, CDeviceView::kStatusTextId);
        m_StatusText.SetFont(&m_view.m_ViewFont);
    }
    if (!m_CancelButton.GetSafeHwnd()) {
        m_CancelButton.Create(LoadText(kCancelText), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | m_config.controlStyle,
                              CRect(w / 2 - kCancelHalfWidth, h / 2 + 90, w / 2 + kCancelHalfWidth, h / 2 + 115),
                              &m_view, ID_END_DOWNLOAD);
        m_CancelButton.SetFont(&m_view.m_ViewFont);
    }
}

void DownloadController::DestroyDownloadControls() {
    for (CWnd* w :
         {static_cast<CWnd*>(&m_StatusText), static_cast<CWnd*>(&m_CancelButton), static_cast<CWnd*>(&m_ProgressBar)})
        if (w->GetSafeHwnd()) w->DestroyWindow();
}

}  // namespace modkit
