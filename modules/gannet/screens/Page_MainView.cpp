/*
 * Describes the main page to the kit's page frame and fills it from the device's data. One layout
 * serves both the drawing and the decoding of the display's text, so icon positions, codes and
 * picture areas are kept in a single place. Button commands pass through OnButton, which handles
 * the current session itself and leaves the others to the frame.
 */
#include "modules/gannet/screens/Page_MainView.h"

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/pages/AutoCpapMainPage.h"
#include "modules/kit/pages/PageCommands.h"

namespace gannet {
namespace {

using namespace pages;
using namespace modkit::page_commands;

// The icons in drawing order; the left ones share a place, and so do the right ones.
enum Icon { kStaircase, kArrows, kLowerBar, kUpperBar, kBothBars };

}  // namespace

modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout;
    layout.buttons = modkit::DeviceMainButtons();
    layout.forwarded = {ID_PRINT};
    layout.photograph = IDB_DEVICE_PHOTO;
    // The same area as the display window in the drawn photograph: 146 + 87 = 233 and 131 + 61 =
    // 192 are its right and bottom edges. A change to the drawing has to be repeated here.
    layout.display = CRect(146, 131, 146 + 87, 131 + 61);
    layout.modelAt = CPoint(217, 267);
    // The order must follow the Icon enum, whose values serve as indexes into this list, both in
    // the codes below and in DecodeLCD.
    layout.icons = {{IDB_LCD_STAIRCASE, false},
                    {IDB_LCD_UP_DOWN, false},
                    {IDB_LCD_LOWER_BAR, true},
                    {IDB_LCD_UPPER_BAR, true},
                    {IDB_LCD_BOTH_BARS, true}};
    layout.codes = {{1, kStaircase}, {2, kStaircase}, {3, kArrows}, {4, kLowerBar}, {5, kUpperBar},
                    {6, kBothBars},  {7, -1},         {8, -1},      {u'*', -1}};
    // These areas match the inner faces of the two keys in the photograph; the on/off key, for
    // example, runs from 200 to 234 and from 232 to 257.
    layout.keys = {{CRect(200, 232, 200 + 34, 232 + 25), ID_ONOFF_KEY},
                   {CRect(142, 232, 142 + 34, 232 + 25), ID_SETTINGS_KEY}};
    return layout;
}

Page_MainView::LcdLine Page_MainView::DecodeLCD(const CString& lcd) {
    // Static, so the layout is built at the first call only and reused for later texts.
    static const modkit::MainPageLayout layout = PageLayout();
    const modkit::MainPageFrame::LcdLine decoded = modkit::MainPageFrame::DecodeLCD(lcd, layout);
    LcdLine out;
    out.text = decoded.text;
    out.staircase = decoded.icons[kStaircase];
    out.arrows = decoded.icons[kArrows];
    out.lowerBar = decoded.icons[kLowerBar];
    out.upperBar = decoded.icons[kUpperBar];
    out.bothBars = decoded.icons[kBothBars];
    return out;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == 2460) return u"Birch";
    if (deviceType == 2470) return u"Cedar";
    return u"UNKNOWN DEVICE";
}

Page_MainView::Page_MainView(CTernAutoData* data) : MainPageOf(data) {}

Page_MainView::~Page_MainView() = default;

void Page_MainView::OnButton(UINT command) {
    if (command == ID_CURRENT_SESSION)
        OnCurrentSession();
    else
        MainPageFrame::OnButton(command);
}

void Page_MainView::InitPage() {
    if (!Data()) {
        // Without data the groups are emptied, so no values of an earlier fill stay on the page.
        ClearGroups();
        return;
    }
    CTernAutoData& data = *Data();
    const CTernAutoSettings& settings = data.CurrentSettings();
    FillGroups(
        {settings.GetPatientReference(), data.GetSerialNumber(), data.GetSoftwareVersion(), settings.GetClientNumber(),
         static_cast<int>(settings.GetTimeCounterHour()), settings.GetTimeCounterMinute()},
        modkit::autocpap::MainSettingsLines(settings));
}

void Page_MainView::OnCurrentSession() {
    // The command goes to the parent only when the current settings report a recorded session;
    // otherwise the click has no effect.
    if (Data() && modkit::autocpap::CurrentSessionRecorded(Data()->CurrentSettings())) SendToParent(ID_CURRENT_SESSION);
}

}  // namespace gannet
