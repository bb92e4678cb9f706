#pragma once
// The bilevel device screen's real-time page ("RLTView", 10025): the ten-second buffers the
// device view's worker reads one after another, drawn as a chart that scrolls one pixel a sample
// (flow, pressure and leak curves and seven event lines), a status line with the recording's
// start and duration, and the recording of the buffers to the eleven acquisition files of the
// bilevel real-time record, started by hand or armed to start on the outside recorder's start
// character (command 10491, sent by the device view). The page is the kit's bilevel one; the
// module gives its button row and its settings dialog.

#include "modules/kit/pages/BilevelRealTimePage.h"

namespace bilevel {

class CBilevelData;

class Page_RLTView : public modkit::bilevel::RealTimePageOf<CBilevelData> {
public:
    explicit Page_RLTView(CBilevelData* data);
    ~Page_RLTView() override;

    // The kit's page with this page's row of buttons.
    static modkit::RealTimePageLayout PageLayout();

    // Set while the page is the one the device view shows.
    bool m_bActive = false;

protected:
    void OnSettings() override;
};

}  // namespace bilevel
