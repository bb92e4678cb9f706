#include "modules/bilevel/screens/Page_MainView.h"

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/PagePictures.h"
#include "modules/bilevel/screens/PageResourceIds.h"
#include "modules/kit/pages/BilevelMainPage.h"
#include "plover/model/DeviceType.h"

namespace bilevel {
namespace {

using namespace pages;

// The icons in loading order: the ramp and the arrows at the left place; the blocks share the
// right one, a later one covering an earlier one.
enum Icon { kRamp, kUpDown, kLowerBlock, kUpperBlock, kBothBlocks };

}  // namespace

// The kit's Morvane layout; the arrows of code 3 drawn at the left, beside the ramp.
modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout = modkit::MorvaneMainPageLayout();
    layout.photograph = IDB_DEVICE_PHOTO;
    layout.icons = {{IDB_LCD_RAMP, false},
                    {IDB_LCD_UP_DOWN, false},
                    {IDB_LCD_LOWER_BLOCK, true},
                    {IDB_LCD_UPPER_BLOCK, true},
                    {IDB_LCD_BOTH_BLOCKS, true}};
    layout.codes = {{1, kRamp},       {2, kRamp}, {3, kUpDown}, {4, kLowerBlock}, {5, kUpperBlock},
                    {6, kBothBlocks}, {7, -1},    {8, -1},      {u'*', -1}};
    return layout;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == MORVANE_MAPLE) return LoadText(2082);
    if (deviceType == MORVANE_MAPLEST) return LoadText(2089);
    return u"UNKNOWN DEVICE";
}

Page_MainView::Page_MainView(CBilevelData* data) : MainPageOf(data) {
    // The pictures are the module's: drawn before the page first loads them.
    (void)pages::PagePictures();
}

Page_MainView::~Page_MainView() = default;

void Page_MainView::InitPage() {
    if (!Data()) {
        ClearGroups();
        return;
    }
    CBilevelData& data = *Data();
    const CBILSettings& settings = data.CurrentSettings();
    // The inventory number as the configuration read it, else as the data object keeps it.
    CString inventory = settings.GetClientNumber();
    if (inventory.IsEmpty()) inventory = data.GetInventoryNumber();
    FillGroups({settings.GetPatientReference(), data.GetSerialNumber(), settings.GetSoftVersion(), inventory,
                settings.GetTimeCounterHour(), settings.GetTimeCounterMinute()},
               modkit::bilevel::MainSettingsLines(settings, data.GetDeviceType() == MORVANE_MAPLEST, {2524, 2527}));
}

}  // namespace bilevel
