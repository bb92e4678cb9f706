#pragma once
// The skeleton twin's device screen: a second, small Tern configuration of the kit's device view,
// for the kit's contract tests. It speaks to the simulator's auto-CPAP device (the only Tern
// personality the simulator plays) through Gannet's records and command set, and differs from
// Gannet's screen in everything a configuration gives: its name, its one model (the Cedar; a
// Birch is another module's), its pages (none), its identification reads, its worker modes and
// its previous-session pointer. A shared workflow that leans on Gannet's screen fails here.
//
// Header only (the twin's folder builds a module of its own): one file of a test program
// includes it, and that file defines the run-time class (TWIN_DEVICE_RUNTIME_CLASS).

#include <memory>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/IdentityRead.h"
#include "modules/kit/pages/SamplingPageFrame.h"
#include "modules/kit/tern/device/CTernDeviceView.h"
#include "modules/kit/tern/device/DownloadImage.h"

namespace skeletontwin {

// No page at all: the view is all there is.
class TwinPages {
public:
    TwinPages(gannet::CTernAutoData&, int channelMask) : m_mask(channelMask) {}
    void Move(const CRect&) {}
    void Destroy() {}
    CWnd* MainPage() const { return nullptr; }
    CWnd* SamplingPage() const { return nullptr; }
    int GetDisplayChannelMask() const { return m_mask; }

private:
    int m_mask;
};

struct TwinDeviceTraits {
    using BaseView = modkit::tern::CTernDeviceView;
    using Data = gannet::CTernAutoData;
    using Settings = gannet::CTernAutoSettings;
    using Protocol = gannet::CTernAutoProtocol;
    using SettingsForm = CWnd;
    using SessionView = CWnd;
    using SamplingPage = modkit::SamplingPageFrame;
    using Pages = TwinPages;
    static constexpr const char16_t* kViewName = u"CTwinDevice";
    static constexpr modkit::ModelCode kModels[] = {{gannet::CTernAutoProtocol::kModelCedar, 2470}};
    static constexpr modkit::tern::DownloadImage::PointerLayout kPreviousPointer{42, 40};
};

class CTwinDevice : public modkit::DeviceViewOf<TwinDeviceTraits> {
    DECLARE_DYNCREATE(CTwinDevice)

public:
    // Its one worker mode besides the polling's rest: the configuration read every half second.
    static constexpr int MODE_CONFIGURATION = kModePolling;
    static constexpr DWORD kPollingRest = 500;  // ms

    void OnInitialUpdate() override {
        DeviceViewOf::OnInitialUpdate();
        ArmKeepAliveTimer();
    }

protected:
    void ReadIdentification() override {
        modkit::ReadIdentity(m_Protocol, m_Data);
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
    }
    void RunCycle(int mode) override {
        if (mode == MODE_CONFIGURATION)
            ConfigurationCycle(kPollingRest);
        else
            Worker().Rest(kPollingRest);
    }
    void KeepAlivePoll() override {
        m_Protocol.Echo(kEchoTimeout);
        m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
    }
    void ShowKeepAlivePoll() override { m_Data.CurrentSettings() = m_WorkerData.CurrentSettings(); }
};

}  // namespace skeletontwin

#define TWIN_DEVICE_RUNTIME_CLASS()                                        \
    namespace skeletontwin {                                               \
    using modkit::tern::CTernDeviceView;                                   \
    IMPLEMENT_DYNCREATE_NAMED(CTwinDevice, "CTwinDevice", CTernDeviceView) \
    }
