#pragma once
// The bilevel device screen's main page ("MainView", 1031): the device's picture with its display
// as the device shows it (the display's control codes drawn as small icons) and the model name,
// two groups with the device's identity and its current settings, and the buttons of the device
// view's workflows (the real-time and sampling buttons placed but kept hidden). Two keys of the
// picture are clickable. Every command goes to the device view unchanged; the page redraws on each
// configuration poll (command 10028). The frame is the kit's; the module gives the layout.

#include "modules/kit/pages/MainPageFrame.h"

namespace bilevel {

class CBilevelData;

class Page_MainView : public modkit::MainPageOf<Page_MainView, CBilevelData> {
public:
    // "Morvane Maple", "Morvane MapleST" or "UNKNOWN DEVICE".
    static CString ModelName(int deviceType);
    // The buttons and their places, the picture, the display's codes and icons, the keys.
    static modkit::MainPageLayout PageLayout();

    explicit Page_MainView(CBilevelData* data);
    ~Page_MainView() override;

    // Both groups rebuilt from the device data.
    void InitPage() override;
    // The emulated display redrawn from the current settings (the device view's one-second
    // timer, after it has read the configuration again).
    void DrawLCD() { DrawDeviceDisplay(); }
};

}  // namespace bilevel
