#pragma once
// The Bilevel device screen's main page ("MainView", 1031): built on the device view's data
// object, it redraws itself on each configuration poll (command 10028) and sends its download
// (10034) and stored-sessions (10036) buttons to the device view. Its layout and picture of the
// device's display come with the screens.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/pages/Page_BaseView.h"

namespace bilevel {

class Page_MainView : public modkit::Page_BaseView {
public:
    static constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
    static constexpr UINT ID_ALL_SESSIONS = 10036;

    explicit Page_MainView(CBilevelData* data) : Page_BaseView(data) {}

    // The page rebuilt from the data object.
    void InitPage() override { DrawLCD(); }
    int UpdateDisplay() override {
        DrawLCD();
        return 0;
    }
    // The picture of the device's display redrawn from the current settings.
    virtual void DrawLCD() {
        if (GetSafeHwnd()) Invalidate(FALSE);
    }
    CBilevelData* Data() const { return static_cast<CBilevelData*>(m_pData); }
};

}  // namespace bilevel
