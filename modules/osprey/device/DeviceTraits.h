#pragma once
// What the Osprey device screen is made of, as the kit's device view takes it: the Morvane view,
// its records, its command set, its pages and settings form, and the model bytes it serves.

#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/MemoryDownload.h"
#include "modules/kit/device/SessionRing.h"
#include "modules/kit/morvane/device/MorvaneDeviceView.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySettings.h"
#include "modules/osprey/device/DevicePageSet.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CPAPSettingsView.h"
#include "modules/osprey/screens/DevicePages.h"
#include "plover/model/DeviceType.h"

namespace osprey {

struct DeviceTraits {
    using BaseView = modkit::morvane::CMorvaneDeviceView;
    using Data = COspreyData;
    using Settings = COspreySettings;
    using Protocol = COspreyProtocol;
    using SettingsForm = CPAPSettingsView;
    using SessionView = CDisplaySessionView;
    using SamplingPage = Page_SamplingView;
    using Pages = DevicePageSet;
    static constexpr const char16_t* kViewName = u"COspreyDevice";
    // The running session's record: its field 18 the previous-session pointer's low word, 19 its
    // high word.
    static constexpr modkit::SessionPointerLayout kPreviousPointer{38, 36};
    static constexpr modkit::ModelCode kModels[] = {
        {COspreyProtocol::kModelBirch, MORVANE_BIRCH},
        {COspreyProtocol::kModelCedar, MORVANE_CEDAR},
    };
    // The ring's records: 12 units a minute of the running session from 76 units after its start
    // (two markers, the 72 header bytes a byte a unit, two markers), 6 a minute of a stored one, the
    // running session's record counting its minutes at byte 44.
    static constexpr modkit::SessionRecordGeometry kSessionRecords{12, 76, 6, 44};
    // A stored session of no length leaves the session display's buffer as it is.
    static constexpr bool kEmptySessionIsUnreadable = false;
};

}  // namespace osprey
