#pragma once
// The device view of the Morvane platform (Osprey, Bilevel), as a configuration of the kit's
// device view: a plain view whose pages fill the client at (0, 0, cx, cy) (nothing scrolls), the
// link kept alive every second once the worker has parked itself after a failure, and the
// interface language of [UI] Lang, where 0 (or none) keeps 1033 and writes it back.

#include "modules/kit/device/CDeviceView.h"

namespace modkit::morvane {

inline constexpr DeviceViewConfig kMorvaneDeviceView{1000, 0, 0};

class CMorvaneDeviceView : public CDeviceView {
    DECLARE_DYNAMIC(CMorvaneDeviceView)

public:
    static constexpr LANGID kDefaultLanguage = 1033;
    static constexpr UINT kKeepAlivePeriod = kMorvaneDeviceView.keepAlivePeriod;  // ms

protected:
    CMorvaneDeviceView() : CDeviceView(kMorvaneDeviceView) {}

    int OnCreate(LPCREATESTRUCT cs) override;
};

}  // namespace modkit::morvane
