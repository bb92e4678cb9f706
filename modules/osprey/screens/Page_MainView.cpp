#include "modules/osprey/screens/Page_MainView.h"

#include "modules/kit/pages/AutoCpapMainPage.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/PagePictures.h"
#include "modules/osprey/screens/PageResourceIds.h"
#include "plover/model/DeviceType.h"

namespace osprey {
namespace {

using namespace pages;
using namespace modkit::page_commands;

// The icons in loading order; the spare one no code asks for. The blocks share the right place,
// a later one covering an earlier one.
enum Icon { kRamp, kSpare, kLowerBlock, kUpperBlock, kBothBlocks };

}  // namespace

modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout = modkit::MorvaneMainPageLayout();
    layout.photograph = IDB_DEVICE_PHOTO;
    layout.icons = {{IDB_LCD_RAMP, false},
                    {IDB_LCD_SPARE, false},
                    {IDB_LCD_LOWER_BLOCK, true},
                    {IDB_LCD_UPPER_BLOCK, true},
                    {IDB_LCD_BOTH_BLOCKS, true}};
    layout.codes = {{1, kRamp},       {2, kRamp}, {3, -1}, {4, kLowerBlock}, {5, kUpperBlock},
                    {6, kBothBlocks}, {7, -1},    {8, -1}, {u'*', -1}};
    layout.valueColour = RGB(10, 79, 161);
    return layout;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == MORVANE_BIRCH) return LoadText(2080);
    if (deviceType == MORVANE_CEDAR) return LoadText(2081);
    return u"UNKNOWN DEVICE";
}

Page_MainView::Page_MainView(COspreyData* data) : MainPageOf(data) {
    // The pictures are the module's: drawn before the page first loads them.
    (void)pages::PagePictures();
}

Page_MainView::~Page_MainView() = default;

// An idle device has no session being recorded: showing one would draw an empty record (an
// invalid start, 0.0 cmH2O). The check is the Tern auto-CPAP page's.
void Page_MainView::OnButton(UINT command) {
    if (command == ID_CURRENT_SESSION &&
        !(Data() && modkit::autocpap::CurrentSessionRecorded(Data()->CurrentSettings())))
        return;
    MainPageFrame::OnButton(command);
}

void Page_MainView::UpdateInfoTexts() {
    if (!Data()) {
        ClearGroups();
        return;
    }
    COspreyData& data = *Data();
    const COspreySettings& settings = data.CurrentSettings();
    FillGroups({settings.GetPatientReference(), data.GetSerialNumber(), settings.GetSoftVersion(),
                settings.GetClientNumber(), settings.GetTimeCounterHour(), settings.GetTimeCounterMinute()},
               modkit::autocpap::MainSettingsLines(settings));
}

}  // namespace osprey
