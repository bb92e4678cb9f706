#pragma once
// What the Gannet device screen is made of, as the kit's device view takes it: its records, its
// command set, its pages and forms, the model bytes it serves and where its devices keep the
// previous-session pointer.

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/gannet/device/DevicePageSet.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/ConfigSet.h"
#include "modules/gannet/screens/ConfigSetVisuDlg.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/tern/device/CTernDeviceView.h"
#include "modules/kit/tern/device/DownloadImage.h"
#include "modules/kit/tern/device/SessionRing.h"
#include "plover/model/DeviceType.h"

namespace gannet {

struct DeviceTraits {
    using BaseView = modkit::tern::CTernDeviceView;
    using Data = CTernAutoData;
    using Settings = CTernAutoSettings;
    using Protocol = CTernAutoProtocol;
    using SettingsForm = CPAPSettingsView;
    using SessionView = CDisplaySessionView;
    using SamplingPage = Page_SamplingView;
    using Pages = DevicePageSet;
    using ConfigSet = gannet::ConfigSet;
    using SetsDialog = ConfigSetVisuDlg;
    static constexpr const char16_t* kSettingsFormClass = CPAPSettingsView::kClassName;
    static constexpr const char16_t* kSettingsFormWindow = CPAPSettingsView::kWindowName;
    static constexpr UINT kSettingsFormId = CPAPSettingsView::kChildId;
    static constexpr const char16_t* kViewName = u"CTernAutoDevice";
    static constexpr modkit::ModelCode kModels[] = {
        {CTernAutoProtocol::kModelBirch, SOMNIVALE_BIRCH},
        {CTernAutoProtocol::kModelCedar, SOMNIVALE_CEDAR},
    };
    static constexpr modkit::tern::DownloadImage::PointerLayout kPreviousPointer{38, 36};
    // 12-word flow records at + 38, 3-word minute records, their count at byte 44.
    static constexpr modkit::tern::SessionRing::Geometry kSessionRecords{};
};

}  // namespace gannet
