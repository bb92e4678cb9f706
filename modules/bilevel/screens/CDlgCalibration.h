#pragma once
// The after-sales calibration of the bilevel device's pressure and flow sensors (template 10494):
// the kit's calibration dialog on this module's data and command set, with the Morvane sensor
// table, "@?" read in hundredths of cmH2O, the six voltages each under its own label and this
// module's own mask-pressure flag. The device view opens it from its hidden options with its
// worker paused, after giving it its protocol and the voltages.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/kit/service/ServiceDialogLink.h"

namespace bilevel {

class CDlgCalibration : public modkit::CalibrationDialogOf<CBilevelData, CBilevelProtocol> {
public:
    // The mask pressure's caption in this module's template.
    static constexpr int kMaskPressureCaption = 9043;

    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // Whether the mask pressure is shown ('P' toggles it); kept from one opening to the next.
    static bool s_bShowMaskPressure;

protected:
    int MaskPressureCaptionId() const override { return kMaskPressureCaption; }
};

}  // namespace bilevel
