#pragma once
// What the Bilevel device screen is made of, as the kit's device view takes it: the Morvane view,
// its records, its command set, its pages and settings form, and the model bytes it serves.

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/device/DevicePageSet.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/bilevel/screens/CPAPSettingsView.h"
#include "modules/bilevel/screens/DevicePages.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/MemoryDownload.h"
#include "modules/kit/device/SessionRing.h"
#include "modules/kit/morvane/device/MorvaneDeviceView.h"
#include "plover/model/DeviceType.h"

namespace bilevel {

struct DeviceTraits {
    using BaseView = modkit::morvane::CMorvaneDeviceView;
    using Data = CBilevelData;
    using Settings = CBILSettings;
    using Protocol = CBilevelProtocol;
    using SettingsForm = CPAPSettingsView;
    using SessionView = CDisplaySessionView;
    using SamplingPage = Page_SamplingView;
    using Pages = DevicePageSet;
    static constexpr const char16_t* kViewName = u"CBilevelDevice";
    // The running session's record: its field 20 the previous-session pointer's low word, 21 its
    // high word.
    static constexpr modkit::SessionPointerLayout kPreviousPointer{42, 40};
    // The inventory number's warning comes before its edit too.
    static constexpr bool kInventoryConfirmedFirst = true;
    static constexpr modkit::ModelCode kModels[] = {
        {CBilevelProtocol::kModelMaple, MORVANE_MAPLE},
        {CBilevelProtocol::kModelMapleST, MORVANE_MAPLEST},
    };
    // The running session's records: 14 units a minute (its 14 bytes a byte a unit) from 86 units
    // after its start (the start marker, then the 84 header bytes a byte a unit; no end marker while
    // it runs), 7 a minute of a stored one, its header counting its minutes at bytes 0x32-0x33.
    static constexpr modkit::SessionRecordGeometry kSessionRecords{14, 86, 7, 0x32};
    // A stored session of no length is one that cannot be read: zeros for its header, never the
    // session the display showed before under the new index.
    static constexpr bool kEmptySessionIsUnreadable = true;
};

}  // namespace bilevel
