// The device screen's memory download: the small reads and the image head on the user-interface
// thread, the blocks in the worker, the end step that hands the data object to the main window,
// and the erasure of the device's sessions once the main window has stored it.

#include <memory>

#include "common/base/CMyOleDateTime.h"
#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/device/DownloadImage.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

using modkit::tern::DownloadImage;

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
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    CreateDownloadControls();
}

void CTernAutoDevice::CreateDownloadControls() {
    CRect client;
    GetClientRect(&client);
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

void CTernAutoDevice::DownloadCompliance() {
    CWaitCursor wait;
    RunPaused([&] {
        Worker().SetMode(MODE_KEEP_ALIVE);
        CTernAutoSettings& s = m_Data.CurrentSettings();
        m_Data.SetSoftwareVersion(m_Protocol.GetEmbeddedSoftwareVersion());
        s.SetPatientReference(m_Protocol.GetPatientReference());
        const CString serial = m_Protocol.GetSerialNumber();
        s.SetSerialNumber(serial);
        m_Data.SetSerialNumber(serial);
        CString inventory;
        m_Protocol.GetInventoryNumber(inventory);
        m_Data.SetInventoryNumber(inventory);
        s.SetClientNumber(m_Data.GetInventoryNumber());

        int hours = 0;
        int minutes = 0;
        m_Protocol.GetHourMeter(hours, minutes);
        s.SetTimeCounterHour(hours);
        s.SetTimeCounterMinute(minutes);
        m_Data.SetHourMeter(CMyOleDateTimeSpan(0, hours, minutes, 0));

        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        m_Protocol.ReadAdvancedSettings(m_Data);
        m_Protocol.GetDeviceUserSettings(m_Data);

        UINT complianceHours = 0;
        UINT complianceMinutes = 0;
        UINT sessions = 0;
        m_Protocol.GetGlobalOBS(complianceHours, complianceMinutes, sessions);
        m_Data.SetComplianceDuration(
            CMyOleDateTimeSpan(0, static_cast<int>(complianceHours), static_cast<int>(complianceMinutes), 0));
        m_Data.SetTotalSessionsCount(sessions);

        CMyOleDateTime first;
        UINT firstHours = 0;
        UINT firstMinutes = 0;
        m_Protocol.GetConfigData(first, firstHours, firstMinutes);
        m_Data.SetDateTime1stCompliance(first);
        m_Data.SetHourMeterAt1stCompliance(
            CMyOleDateTimeSpan(0, static_cast<int>(firstHours), static_cast<int>(firstMinutes), 0));

        DownloadImage::Head head;
        UINT start = 0;
        m_Protocol.GetSRAMSizeAdr(head.length, head.ringStart, head.ringLength, head.currentSession, start);
        head.start = start;
        m_nDownloadLength = head.length;
        const DownloadImage::Counters counters = DownloadImage::Split(head.length, start, kDownloadBlockWords);
        m_nBlockSize = counters.blockSize;
        m_nBlockCount = counters.blockCount;
        m_nRemainder = counters.remainder;
        m_nNextAddress = counters.nextAddress;
        m_nBlockIndex = counters.blockIndex;

        int sessionWords = 0;
        m_Protocol.GetSessionSize(sessionWords);
        head.sessionSize = static_cast<BYTE>(sessionWords);

        UINT currentSize = 0;
        UINT currentAddress = 0;
        m_Protocol.GetSizeAdrCurrentSession(currentSize, currentAddress);
        CByteArray header;
        m_Protocol.GetRAMdata(0, currentAddress, currentSize, header);
        // A header too short for the pointer leaves it 0: the parse then finds no session.
        DownloadImage::PreviousSessionPointer(header, DownloadImage::kTernAutoPointer, head.previousSession);

        m_Protocol.GetAllDataAddress(head.dataAddresses);
        m_Protocol.GetRAMFlashDateBufferInfo(head.flashDate);
        m_Protocol.GetSettingsStackInfoBuffer(head.settingsStack);
        m_Protocol.GetFlowBufferInfo(head.flowInfo);
        CByteArray image;
        if (!DownloadImage::WriteHead(head, image))
            m_Protocol.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
        ReplaceStreamBuffer(image);

        CRect client;
        GetClientRect(&client);
        const CRect bar((client.Width() - kProgressWidth) / 2, (client.Height() - kProgressHeight) / 2,
                        (client.Width() + kProgressWidth) / 2, (client.Height() + kProgressHeight) / 2);
        if (!m_ProgressBar.GetSafeHwnd()) m_ProgressBar.Create(WS_CHILD | WS_VISIBLE, bar, this, kProgressBarId);
        m_ProgressBar.SetRange32(0, DownloadImage::ProgressUpper(counters));
        m_ProgressBar.SetPos(0);
        Worker().SetMode(MODE_DOWNLOAD);
    });
}

void CTernAutoDevice::EndDownload() {
    if (!PauseOrDisconnect()) return;
    Worker().SetMode(MODE_KEEP_ALIVE);
    ResumeOrDisconnect();
    DestroyDownloadControls();
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    m_bDownloadRunning = false;
    m_bErasePending = false;

    // The worker no longer appends: the buffer is the image as it came.
    CByteArray image;
    CopyStreamBuffer(image);
    if (image.GetSize() > 0 && DownloadImage::IsComplete(image, m_nDownloadLength)) {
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

    if (!PauseOrDisconnect()) return;
    Worker().SetMode(MODE_CONFIGURATION);
    ResumeOrDisconnect();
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
    m_bEndRequested = true;
    PostMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
}

void CTernAutoDevice::OnUpdateProgress() {
    if (m_ProgressBar.GetSafeHwnd()) m_ProgressBar.SetPos(static_cast<int>(m_nBlockIndex));
}

}  // namespace gannet
