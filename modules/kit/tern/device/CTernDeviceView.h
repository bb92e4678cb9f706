#pragma once
// The device view of the Tern platform (Gannet, Petrel): the kit's device view over a fixed
// 915 x 630 page that scrolls, the link kept alive every 100 ms (or at the module's own period)
// once the worker has parked itself after a failure. A module's view derives from DeviceViewOf<Traits> with this as its
// traits' base view (see DeviceViewOf.h for what the module gives).

#include "modules/kit/device/CDeviceView.h"

namespace modkit::tern {

inline constexpr DeviceViewConfig kTernDeviceView{100, 915, 630};

class CTernDeviceView : public CDeviceView {
    DECLARE_DYNAMIC(CTernDeviceView)

public:
    static constexpr int kPageWidth = kTernDeviceView.pageWidth;
    static constexpr int kPageHeight = kTernDeviceView.pageHeight;
    static constexpr UINT kKeepAlivePeriod = kTernDeviceView.keepAlivePeriod;  // ms

protected:
    CTernDeviceView() : CDeviceView(kTernDeviceView) {}
    explicit CTernDeviceView(UINT keepAlivePeriod)
        : CDeviceView(DeviceViewConfig{keepAlivePeriod, kTernDeviceView.pageWidth, kTernDeviceView.pageHeight}) {}
};

}  // namespace modkit::tern
