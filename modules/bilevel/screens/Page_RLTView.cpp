/*
 * Gives the kit's real-time page this module's button spacing and opens the CPAP settings dialog
 * when the page calls for its settings.
 */
#include "modules/bilevel/screens/Page_RLTView.h"

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/DlgCPAPSettings.h"

namespace bilevel {

modkit::RealTimePageLayout Page_RLTView::PageLayout() {
    // Starts from the kit's layout, so only the gaps differ.
    modkit::RealTimePageLayout layout = RealTimePage::PageLayout();
    // Each button 5 pixels after the one before it.
    layout.buttonGaps = {5, 5, 5, 5};
    return layout;
}

Page_RLTView::Page_RLTView(CBilevelData* data) : RealTimePageOf(data, PageLayout()) {}

Page_RLTView::~Page_RLTView() = default;

void Page_RLTView::OnSettings() {
    EditSettings<DlgCPAPSettings>();
}

}  // namespace bilevel
