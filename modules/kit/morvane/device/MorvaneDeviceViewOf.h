#pragma once
// A Morvane module's device view from its traits (Osprey, Bilevel): the kit's device view with the
// Morvane memory download (modules/kit/morvane/device/MemoryDownload), what its preparation reads
// (DownloadValues) and its screen (the kit's DownloadController: shown only once the preparation
// went through), the ten records of the device's settings history, and the commands of the
// download mapped here: 10034, 10544, 10028 and UM_DEVICE_DATA_STORED. Beside DeviceViewOf's, the
// traits give kPreviousPointer, where the running session's record keeps its previous-session
// pointer. The leaf gives ReadDownloadValues, the worker's reads before the head.

#include "common/base/HeronMessages.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/DownloadController.h"
#include "modules/kit/morvane/device/DownloadValues.h"
#include "modules/kit/morvane/device/MemoryDownload.h"

namespace modkit::morvane {

template <class Traits>
class MorvaneDeviceViewOf : public DeviceViewOf<Traits>,
                            protected modkit::MemoryDownload::Host,
                            protected DownloadController::Host {
public:
    using Data = typename Traits::Data;
    using Settings = typename Traits::Settings;
    static constexpr int kSettingsStackSize = 10;
    using Values = DownloadValues<Data, Settings, kSettingsStackSize>;
    using StackHeld = typename Values::StackHeld;

    bool IsDownloadRunning() const { return m_DownloadSteps.IsRunning(); }
    const MemoryDownload& Download() const { return m_Download; }
    const Settings& StackRecord(int i) const { return m_SettingsStack[i]; }

protected:
    MorvaneDeviceViewOf() {
        this->MapMessage(UM_DEVICE_DATA_STORED, &MorvaneDeviceViewOf::OnDeviceDataStored);
        this->MapCommand(DownloadController::ID_DOWNLOAD_COMPLIANCE, &MorvaneDeviceViewOf::OnDownloadCompliance);
        this->MapCommand(DownloadController::ID_END_DOWNLOAD, &MorvaneDeviceViewOf::OnEndOfDownload);
        this->MapCommand(DeviceViewOf<Traits>::ID_UPDATE_PROGRESS, &MorvaneDeviceViewOf::OnUpdateProgress);
    }

    // The download's hooks: the worker's side, then the screen's.
    void ReplaceImage(const CByteArray& head) override { this->ReplaceStreamBuffer(head); }
    void AppendToImage(const CByteArray& block) override { this->AppendToStreamBuffer(block); }
    void PostToView(UINT command) override { this->PostCommand(this, command); }
    void BeginDownloadData() override { m_DownloadValues.Begin(this->m_Data); }
    void KeepDownloadValues() override { m_DownloadValues.Keep(this->m_Data, m_SettingsStack); }
    int ParseDownloadImage(const CByteArray& image) override { return ParseDownloadInto(this->m_Data, image); }
    int DownloadedSessionCount() override { return this->m_Data.GetSessionCount(); }
    int PostDownloadedData() override { return PostDownloadCopy(this->m_Data); }
    void OnDownloadEnding() override { m_DownloadValues.TellFailure(); }
    CWnd* DownloadMainPage() override { return this->m_Pages.MainPage(); }
    void OnKeepAliveTick() override { m_DownloadSteps.OnKeepAliveTick(); }
    void OnWorkerFailed() override { m_DownloadSteps.OnWorkerFailed(); }

    // 10034 (a download starts, or the running one ends), its preparation, 10544 (the worker's
    // end, Cancel) and 10028 (the bar).
    void OnDownloadCompliance() { m_DownloadSteps.OnDownloadCompliance(); }
    void DownloadCompliance() { m_DownloadSteps.DownloadCompliance(); }
    void OnEndOfDownload() { m_DownloadSteps.OnEndDownload(); }
    void OnUpdateProgress() { m_DownloadSteps.OnUpdateProgress(); }
    LRESULT OnDeviceDataStored(WPARAM, LPARAM) { return m_DownloadSteps.OnDeviceDataStored(); }

    // The ten records of the device's settings history, newest first.
    Settings m_SettingsStack[kSettingsStackSize];
    MemoryDownload m_Download{*this, this->m_Protocol, this->Worker(), {Traits::kPreviousPointer}};
    // What the worker's preparation reads, taken by the end step.
    Values m_DownloadValues;
    DownloadController m_DownloadSteps{
        *this, *this, m_Download, this->m_Protocol, {.screenOnPrepared = true, .controlStyle = WS_TABSTOP}};
};

}  // namespace modkit::morvane
