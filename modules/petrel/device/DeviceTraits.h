#pragma once
// What the bilevel device screen is made of, as the kit's device view takes it: its records, its
// command set, its pages and forms, the model bytes it serves, where its devices keep the
// previous-session pointer, and the Tern view with the bilevel devices' keep-alive period.

#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/tern/device/CTernDeviceView.h"
#include "modules/kit/tern/device/DownloadImage.h"
#include "modules/kit/tern/device/SessionRing.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "modules/petrel/device/DevicePageSet.h"
#include "modules/petrel/link/CTernBilProtocol.h"
#include "modules/petrel/screens/CPAPSettingsView.h"
#include "modules/petrel/screens/ConfigSet.h"
#include "modules/petrel/screens/ConfigSetVisuDlg.h"
#include "modules/petrel/screens/DevicePages.h"
#include "plover/model/DeviceType.h"

namespace petrel {

// The Tern view polling a parked device once a second.
class CTernBilDeviceBase : public modkit::tern::CTernDeviceView {
public:
    static constexpr UINT kKeepAlivePeriod = 1000;  // ms

protected:
    CTernBilDeviceBase() : CTernDeviceView(kKeepAlivePeriod) {}
};

struct DeviceTraits {
    using BaseView = CTernBilDeviceBase;
    using Data = CTernBilData;
    using Settings = CTernBilSettings;
    using Protocol = CTernBilProtocol;
    using SettingsForm = CPAPSettingsView;
    using SessionView = CDisplaySessionView;
    using SamplingPage = Page_SamplingView;
    using Pages = DevicePageSet;
    using ConfigSet = petrel::ConfigSet;
    using SetsDialog = ConfigSetVisuDlg;
    static constexpr const char16_t* kSettingsFormClass = nullptr;
    static constexpr const char16_t* kSettingsFormWindow = nullptr;
    static constexpr UINT kSettingsFormId = CPAPSettingsView::kDeviceChildId;
    static constexpr const char16_t* kViewName = u"CTernBilDevice";
    static constexpr modkit::ModelCode kModels[] = {
        {CTernBilProtocol::kModelMaple, SOMNIVALE_MAPLE},
        {CTernBilProtocol::kModelMapleST, SOMNIVALE_MAPLEST},
    };
    // Header words 20 and 21 (bytes 40 to 43), low word first.
    static constexpr modkit::tern::DownloadImage::PointerLayout kPreviousPointer{42, 40};
    // 8-word flow records at + 44, 4-word minute records, their count at byte 50.
    static constexpr modkit::tern::SessionRing::Geometry kSessionRecords{8, 44, 4, 50};
    // Browsing the stored sessions dates the current settings now.
    static constexpr bool kDatesSettingsOnBrowse = true;
    // A set viewer ending with 4 has the link's present error told.
    static constexpr bool kSetsToldOnFour = true;
};

}  // namespace petrel
