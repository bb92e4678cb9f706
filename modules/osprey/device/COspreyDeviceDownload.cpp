// The device screen's memory download: the module's reads and the image head in the worker's
// first download cycle, the blocks in the worker, the end step that hands a copy of the data
// object to the main window, and the erasure of the device's sessions once the main window has
// stored it. Also the error stacks and the settings stack the download reads.

#include <memory>

#include "common/base/CMyOleDateTime.h"
#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/osprey/data/DeviceModeBits.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "wren/protocol/ProtocolException.h"

namespace osprey {

namespace {

constexpr int kProgressWidth = 200;
constexpr int kProgressHeight = 20;
constexpr int kCancelHalfWidth = 80;

enum AfterDownload { kAskBeforeErasing = 0, kErase = 1, kKeep = 2 };

}  // namespace

// ---- Stacks ---------------------------------------------------------------------------------

void COspreyDevice::DecodeSettingsStack(const CByteArray& bytes, int newest, COspreySettings* records,
                                        std::size_t recordBytes) {
    int k = newest < 0 || newest >= kSettingsStackSize ? 0 : newest;
    for (int i = 0; i < kSettingsStackSize; ++i) {
        COspreySettings& r = records[i];
        r.InitMembers();
        const std::size_t at = recordBytes * static_cast<std::size_t>(k);
        if (recordBytes >= kStackRecordBytes && at + kStackRecordBytes <= static_cast<std::size_t>(bytes.GetSize())) {
            auto unit = [&bytes, at](std::size_t u) {
                return static_cast<int>(bytes[static_cast<INT_PTR>(at + 2 * u + 1)]);
            };
            r.SetConsPressure(unit(0));
            r.SetPatientPressure(static_cast<unsigned>(unit(1)));
            r.SetComfortPressure(static_cast<unsigned>(unit(2)));
            r.SetRampTime(static_cast<unsigned>(unit(3)));
            r.SetMaxRampTime(static_cast<unsigned>(unit(4)));
            r.SetEnableDisableFlag(unit(5));
            r.SetMaxPressure(unit(6));
            r.SetMinPressure(unit(7));
            r.SetModeOsprey(osprey::ModeFromDevice(static_cast<BYTE>(unit(8))));
            // The memory flags are in the device's bit order too.
            r.SetOspreyMemory(osprey::ModeFromDevice(static_cast<BYTE>(unit(9))));
            r.SetPresMaxCmdPause(unit(10));
        }
        k = k == 0 ? kSettingsStackSize - 1 : k - 1;
    }
}

void COspreyDevice::ReadSettingsStack(COspreyProtocol& protocol, COspreySettings* records) {
    int address = 0;
    int entries = 0;
    int recordSize = 0;
    int newest = 0;
    protocol.GetSettingsStackData(address, entries, recordSize, newest);
    // Ten records are read whatever the count, each at the size the device gives.
    if (!modkit::StackDescriptorFits(address, kSettingsStackSize, recordSize, newest,
                                     static_cast<int>(kStackRecordBytes), true))
        protocol.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    CByteArray bytes;
    protocol.GetRAMdata(0, static_cast<UINT>(address), static_cast<UINT>(kSettingsStackSize * recordSize), bytes);
    DecodeSettingsStack(bytes, newest, records, 2 * static_cast<std::size_t>(recordSize));
}

CString COspreyDevice::SettingsStackText(const COspreySettings* records) {
    CString text;
    for (int i = 0; i < kSettingsStackSize; ++i) {
        const COspreySettings& r = records[i];
        CString line;
        line.Format(u"%01d\t%02X", i + 1, r.GetConsPressure());
        for (int v : {static_cast<int>(r.GetPatientPressure()), static_cast<int>(r.GetComfortPressure()),
                      static_cast<int>(r.GetRampTime()), static_cast<int>(r.GetMaxRampTime()), r.GetEnableDisableFlag(),
                      r.GetMaxPressure(), r.GetMinPressure(), r.GetModeOsprey(), r.GetOspreyMemory()}) {
            CString value;
            value.Format(u"\t%02X", v);
            line += value;
        }
        CString last;
        last.Format(u"\t%02X\n", r.GetPresMaxCmdPause());
        text += line + last;
    }
    return text;
}

bool COspreyDevice::ReadErrorStacks(COspreyProtocol& protocol, COspreyData& data) {
    data.ClearInfoErrorStacks();
    CByteArray humidifier;
    CByteArray infos;
    try {
        protocol.GetHumidifierErrorStack(humidifier);
        protocol.GetInfoErrorStack(infos);
    } catch (ProtocolException* e) {
        e->Delete();
        return false;
    }
    data.SetHHErrorsFromBuffer(humidifier);
    data.SetInfosErrorsFromBuffer(infos);
    return true;
}

// ---- Download -------------------------------------------------------------------------------

void COspreyDevice::OnDownloadCompliance() {
    if (m_bDownloadRunning) {
        EndDownload();
        return;
    }
    StartDownload();
}

// Everything that waits on the line runs in the worker: here it only takes its new mode. The
// download screen is shown once the preparation has gone through (its first progress).
void COspreyDevice::StartDownload() {
    if (!PauseOrDisconnect()) return;
    m_bDownloadRunning = true;
    m_bEndRequested = false;
    m_nDownloadStackFailure = 0;
    // A data object of its own: a second download adds nothing twice.
    m_DownloadData.ClearParsedData();
    m_DownloadData.SetDeviceType(m_Data.GetDeviceType());
    m_DownloadData.CurrentSettings() = m_Data.CurrentSettings();
    m_DownloadData.GetDefaultSettings() = m_Data.GetDefaultSettings();
    m_DownloadData.SetSerialNumber(m_Data.GetSerialNumber());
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

void COspreyDevice::ReadDownloadValues() {
    COspreyData& d = m_DownloadData;
    COspreySettings& s = d.CurrentSettings();
    s.SetSoftVersion(m_Protocol.GetEmbeddedSoftwareVersion());
    s.SetPatientReference(m_Protocol.GetPatientReference());
    const CString serial = m_Protocol.GetSerialNumber();
    s.SetSerialNumber(serial);
    d.SetSerialNumber(serial);
    CString inventory;
    m_Protocol.GetInventoryNumber(inventory);
    d.SetInventoryNumber(inventory);
    s.SetClientNumber(d.GetInventoryNumber());
    int hours = 0;
    int minutes = 0;
    m_Protocol.GetHourMeter(hours, minutes);
    s.SetTimeCounterHour(hours);
    s.SetTimeCounterMinute(minutes);
    s.SetHourMeter(CMyOleDateTimeSpan(0, hours, minutes, 0));
    m_Protocol.GetDeviceCurrentConfiguration(d);
    m_Protocol.ReadAdvancedSettings(d);
    m_Protocol.GetDeviceUserSettings(d);

    ReadSettingsStack(m_Protocol, m_DownloadStack);
    for (const COspreySettings& record : m_DownloadStack)
        if (record.GetPatientPressure() != 0) d.AddSettings(record);

    // A failed stack read is told at the end; the download goes on without the stacks.
    if (!ReadErrorStacks(m_Protocol, d)) m_nDownloadStackFailure = m_Protocol.GetMsgStrID();

    UINT complianceHours = 0;
    UINT complianceMinutes = 0;
    UINT sessions = 0;
    m_Protocol.GetGlobalOBS(complianceHours, complianceMinutes, sessions);
    d.SetComplianceDuration(
        CMyOleDateTimeSpan(0, static_cast<int>(complianceHours), static_cast<int>(complianceMinutes), 0));
    d.SetTotalSessionsCount(sessions);

    CMyOleDateTime first;
    UINT firstHours = 0;
    UINT firstMinutes = 0;
    m_Protocol.GetConfigData(first, firstHours, firstMinutes);
    d.SetDateTime1stCompliance(first);
    d.SetHourMeterAt1stCompliance(
        CMyOleDateTimeSpan(0, static_cast<int>(firstHours), static_cast<int>(firstMinutes), 0));
}

void COspreyDevice::CreateDownloadControls() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    const CRect bar(client.left + (w - kProgressWidth) / 2, client.top + (h - kProgressHeight) / 2,
                    client.left + (w - kProgressWidth) / 2 + kProgressWidth,
                    client.top + (h - kProgressHeight) / 2 + kProgressHeight);
    if (!m_ProgressBar.GetSafeHwnd()) m_ProgressBar.Create(WS_CHILD | WS_VISIBLE, bar, this, ID_PROGRESS_BAR);
    m_ProgressBar.SetRange32(0, m_Download.ProgressUpper());
    m_ProgressBar.SetPos(m_Download.ProgressPosition());
    if (!m_StatusText.GetSafeHwnd()) {
        m_StatusText.Create(LoadText(IDS_DOWNLOADING), WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER,
                            CRect(0, h / 2 + 40, w, h / 2 + 80), this, kStatusTextId);
        m_StatusText.SetFont(&m_ViewFont);
    }
    if (!m_CancelButton.GetSafeHwnd()) {
        m_CancelButton.Create(LoadText(IDS_CANCEL), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              CRect(w / 2 - kCancelHalfWidth, h / 2 + 90, w / 2 + kCancelHalfWidth, h / 2 + 115), this,
                              ID_END_DOWNLOAD);
        m_CancelButton.SetFont(&m_ViewFont);
    }
}

void COspreyDevice::DestroyDownloadControls() {
    for (CWnd* w :
         {static_cast<CWnd*>(&m_StatusText), static_cast<CWnd*>(&m_CancelButton), static_cast<CWnd*>(&m_ProgressBar)})
        if (w->GetSafeHwnd()) w->DestroyWindow();
}

void COspreyDevice::OnUpdateProgress() {
    if (!m_bDownloadRunning) return;
    if (!m_ProgressBar.GetSafeHwnd()) {
        // The preparation went through: the download screen replaces the main page.
        if (!m_Download.IsPrepared()) return;
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        CreateDownloadControls();
        return;
    }
    int lower = 0;
    int upper = 0;
    m_ProgressBar.GetRange(lower, upper);
    if (const int wanted = m_Download.ProgressUpper(); wanted != upper) m_ProgressBar.SetRange32(0, wanted);
    m_ProgressBar.SetPos(m_Download.ProgressPosition());
}

void COspreyDevice::OnEndDownload() {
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

void COspreyDevice::OnWorkerFailed() {
    // A failed block or preparation: the screen is idle again before the user reads why, and
    // nothing of the download is kept or handed over.
    if (!m_bDownloadRunning) return;
    DestroyDownloadControls();
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    m_bDownloadRunning = false;
    m_bEndRequested = false;
    m_Download.Finish();
    EmptyStreamBuffer();
}

void COspreyDevice::EndDownload() {
    const bool paused = PauseOrDisconnect();
    if (paused) {
        Worker().SetMode(MODE_KEEP_ALIVE);
        if (!ResumeOrDisconnect()) {
            OnWorkerFailed();
            return;
        }
    }
    if (!paused) {
        OnWorkerFailed();
        return;
    }
    DestroyDownloadControls();
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    m_bDownloadRunning = false;
    m_bErasePending = false;
    if (m_nDownloadStackFailure != 0) AfxMessageBox(LoadText(m_nDownloadStackFailure), MB_OK);

    // The worker no longer appends: the buffer is the image as it came.
    CByteArray image;
    CopyStreamBuffer(image);
    const bool complete = m_Download.IsComplete(image);
    m_Download.Finish();
    EmptyStreamBuffer();
    if (complete) {
        // What the preparation read is the device's as it is now.
        m_Data.CurrentSettings() = m_DownloadData.CurrentSettings();
        m_Data.SetSerialNumber(m_DownloadData.GetSerialNumber());
        m_Data.SetInventoryNumber(m_DownloadData.GetInventoryNumber());
        for (int i = 0; i < kSettingsStackSize; ++i) m_SettingsStack[i] = m_DownloadStack[i];
        m_DownloadData.SetDateTimeDownload(CMyOleDateTime(COleDateTime::GetCurrentTime()));
        m_DownloadData.SetRawData(image);
        const int parsed = m_DownloadData.SortSessionFromDLD();
        if (parsed != 0) AfxMessageBox(LoadText(IDS_NO_VALID_SESSION), MB_OK);
        if (CWnd* frame = GetParent()) {
            auto copy = std::make_unique<COspreyData>(m_DownloadData);
            if (frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(copy.get()), 0)) {
                copy.release();
                // The sessions go only once the main window has stored them.
                m_bErasePending = parsed == 0 && m_DownloadData.GetSessionCount() > 0;
            }
        }
    }
    RunPaused([this] { Worker().SetMode(MODE_CONFIGURATION); });
}

LRESULT COspreyDevice::OnDeviceDataStored(WPARAM, LPARAM) {
    if (!m_bErasePending) return 0;
    m_bErasePending = false;
    const CWinAppProfile profile;
    const int action = profile.GetProfileInt(u"General", u"ActionAfterDeviceDownload", kKeep);
    bool erase = action == kErase;
    if (action == kAskBeforeErasing) {
        CString question = LoadText(IDS_ERASE_QUESTION);
        question += u" ?";
        erase = common::ShowMessageDialog(IDS_WARNING, question, u" ", LoadText(IDS_ERASE_DETAIL), 1) == IDOK;
    }
    if (erase) EraseDeviceSessions();
    return 0;
}

void COspreyDevice::EraseDeviceSessions() {
    if (!PauseOrDisconnect()) return;
    try {
        m_Protocol.EraseSession();
    } catch (ProtocolException* e) {
        // The data is stored already: the user hears that the device kept its sessions.
        const UINT id = m_Protocol.GetMsgStrID();
        e->Delete();
        AfxMessageBox(LoadText(id), MB_OK);
    }
    Worker().SetMode(MODE_CONFIGURATION);
    ResumeOrDisconnect();
}

}  // namespace osprey
