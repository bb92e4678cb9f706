#pragma once
// The Bilevel device screen's real-time page ("RLTView", 10025): the ten-second buffers the
// device view's worker reads (command 10028, from the shared buffer), and the synchronised
// recording that command 10491 starts. Its curves and recordings come with the screens.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/pages/Page_BaseView.h"

namespace bilevel {

class Page_RLTView : public modkit::Page_BaseView {
public:
    static constexpr UINT ID_SYNCHRO_RECORD = 10491;

    explicit Page_RLTView(CBilevelData* data) : Page_BaseView(data) {}

    void InitPage() override {}
    int UpdateDisplay() override { return 0; }
    // Shows or hides the page; either way the next buffer is taken as a new one.
    virtual void ShowPage(int show) {
        m_nLastBufferCounter = -1;
        if (GetSafeHwnd()) ShowWindow(show);
    }

    // Set while the page is the one shown by the device view.
    bool m_bActive = false;
    int m_nLastBufferCounter = -1;
};

}  // namespace bilevel
