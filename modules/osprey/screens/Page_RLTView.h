#pragma once
// The Osprey device screen's real-time page ("RLTView", 10025): the ten-second buffers the
// device view's worker reads one after another, drawn as a chart that scrolls one pixel a sample
// (flow, pressure and leak curves and the detected events), a status line with the recording's
// start and duration, and the recording of the buffers to acquisition files, started by hand or
// armed to start on the outside recorder's start character (command 10491, posted by the device
// view). The page is the kit's auto-CPAP one; the module gives the record name's proposal and its
// settings dialog.

#include "modules/kit/pages/AutoCpapRealTimePage.h"

namespace osprey {

class COspreyData;
class COspreySettings;

class Page_RLTView : public modkit::autocpap::RealTimePage {
public:
    // The kit's page with this page's row of buttons.
    static modkit::RealTimePageLayout PageLayout();

    explicit Page_RLTView(COspreyData* data);
    ~Page_RLTView() override;

    COspreyData* Data() const;

    // The worker's notification (command 10028): the buffer taken from the stream buffer.
    int TakeBuffer() { return RealTimePage::UpdateDisplay(); }
    int UpdateDisplay() override { return TakeBuffer(); }

protected:
    CString RecordReference() const override;
    void OnSettings() override;
};

}  // namespace osprey
