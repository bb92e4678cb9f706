#pragma once
// The device view's real-time page: the ten-second buffers the device view's worker reads one
// after another, drawn as a chart that scrolls one pixel a sample (flow, pressure and leak curves
// and the detected events), a status line with the recording's start and duration, and the
// recording of the buffers to acquisition files, started by hand or armed to start on the
// outside recorder's start character (command 10491, posted by the device view). The page is
// the kit's auto-CPAP one; the module gives the record name's proposal and its settings dialog.

#include "modules/kit/pages/AutoCpapRealTimePage.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class Page_RLTView : public modkit::autocpap::RealTimePage {
public:
    explicit Page_RLTView(CTernAutoData* data);
    ~Page_RLTView() override;

    CTernAutoData* Data() const;

protected:
    CString RecordReference() const override;
    void OnSettings() override;

private:
    // The settings dialog of the Settings button: true when the user kept new settings.
    bool EditSettings(CTernAutoSettings& settings, const CTernAutoSettings& defaults);
};

}  // namespace gannet
