#include "modules/petrel/screens/Page_RLTView.h"

#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/DlgCPAPSettings.h"

namespace petrel {

modkit::RealTimePageLayout Page_RLTView::PageLayout() {
    modkit::RealTimePageLayout layout = RealTimePage::PageLayout();
    // Start and Stop 5 pixels apart from the button before them, Synchro ACQ and Settings
    // against it.
    layout.buttonGaps = {5, 5, 0, 0};
    return layout;
}

Page_RLTView::Page_RLTView(CTernBilData* data) : RealTimePageOf(data, PageLayout()) {}

Page_RLTView::~Page_RLTView() = default;

void Page_RLTView::OnSettings() {
    EditSettings<DlgCPAPSettings>();
}

}  // namespace petrel
