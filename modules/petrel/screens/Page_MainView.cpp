/*
 * Lays out the device's main page and fills its two groups from the data object. PageLayout gives
 * the kit's frame the buttons, picture areas and display codes, and InitPage supplies the texts.
 * OnButton takes out the current-session command for a check of its own and leaves the others to
 * the frame.
 */
#include "modules/petrel/screens/Page_MainView.h"

#include "modules/kit/pages/BilevelMainPage.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/PageResourceIds.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/DeviceType.h"

namespace petrel {
namespace {

using namespace pages;
using namespace modkit::page_commands;
using Place = modkit::MainPageButton::Place;

// The icons in drawing order: the ramp at the left place; the blocks share the right one, a
// later one covering an earlier one.
enum Icon { kRamp, kLowerBlock, kUpperBlock, kBothBlocks };

}  // namespace

modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout;
    layout.buttons = modkit::DeviceMainButtons();
    // The real-curve page's button made after the sampling one and shown fourth in the right
    // column, the serial port's under it, the hidden real-time and sampling buttons below.
    modkit::FindButton(layout.buttons, ID_REAL_TIME)->slot = 6;
    // FindButton's result is used directly, so the kit's list must hold these ids.
    modkit::FindButton(layout.buttons, ID_SAMPLING)->slot = 7;
    modkit::FindButton(layout.buttons, ID_SERIAL_PORT)->slot = 5;
    // The insert position sets the order of making and the slot sets the place on the page. It
    // comes last because an insert may move the buttons that FindButton points to.
    layout.buttons.insert(layout.buttons.begin() + 3, {2844, ID_REAL_CURVES, Place::RightColumn, 4, 0});
    layout.forwarded = {ID_PRINT};
    layout.photograph = IDB_DEVICE_PHOTO;
    // The same rectangle as the display window in the drawn photograph, 146,131 to 233,192; the
    // two must change together.
    layout.display = CRect(146, 131, 146 + 87, 131 + 61);
    layout.modelAt = CPoint(217, 267);
    // These must stay in the order of Icon, whose values the codes below use as indexes.
    layout.icons = {
        {IDB_LCD_RAMP, false}, {IDB_LCD_LOWER_BLOCK, true}, {IDB_LCD_UPPER_BLOCK, true}, {IDB_LCD_BOTH_BLOCKS, true}};
    // Codes 1 and 2 both show the ramp; -1 stands for no entry of Icon.
    layout.codes = {{1, kRamp},       {2, kRamp}, {3, -1}, {4, kLowerBlock}, {5, kUpperBlock},
                    {6, kBothBlocks}, {7, -1},    {8, -1}, {u'*', -1}};
    // These cover the faces of the two keys drawn in the photograph, so a key moved there must be
    // moved here.
    layout.keys = {{CRect(200, 232, 200 + 34, 232 + 25), ID_ONOFF_KEY},
                   {CRect(142, 232, 142 + 34, 232 + 25), ID_SETTINGS_KEY}};
    return layout;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == SOMNIVALE_MAPLE) return u"Maple";
    if (deviceType == SOMNIVALE_MAPLEST) return u"MapleST";
    return u"UNKNOWN DEVICE";
}

Page_MainView::Page_MainView(CTernBilData* data) : MainPageOf(data) {}

Page_MainView::~Page_MainView() = default;

void Page_MainView::OnButton(UINT command) {
    if (command == ID_CURRENT_SESSION)
        OnCurrentSession();
    else
        MainPageFrame::OnButton(command);
}

void Page_MainView::InitPage() {
    // Without data the groups are emptied, so no earlier device's texts stay on the page.
    if (!Data()) {
        ClearGroups();
        return;
    }
    CTernBilData& data = *Data();
    const CTernBilSettings& settings = data.CurrentSettings();
    const std::vector<CString> lines =
        modkit::bilevel::MainSettingsLines(settings, data.GetDeviceType() == SOMNIVALE_MAPLEST, {2497, 2571});
    FillGroups({settings.GetPatientReference(), data.GetSerialNumber(), data.GetSoftwareVersion(),
                settings.GetClientNumber(), settings.GetTimeCounterHour(), settings.GetTimeCounterMinute()},
               lines);
}

void Page_MainView::OnCurrentSession() {
    if (!Data()) return;
    // Only the value 1 lets the command through; with any other the user gets the message and the
    // parent hears nothing.
    if (Data()->CurrentSettings().IsOnline() != 1) {
        AfxMessageBox(LoadText(2785), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SendToParent(ID_CURRENT_SESSION);
}

}  // namespace petrel
