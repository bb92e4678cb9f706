#pragma once
// The Osprey device screen's main page ("MainView", 1031): the device's picture with its display
// as the device shows it (the display's control codes drawn as small icons) and the model name,
// two groups with the device's identity and its current settings, and the buttons of the device
// view's workflows (the real-time and sampling buttons placed but kept hidden). Two keys of the
// picture are clickable. Every command goes to the device view unchanged but "Current Session",
// which is only asked for while the device records one; the page redraws on each configuration
// poll (command 10028). The frame is the kit's; the module gives the layout.

#include "modules/kit/pages/MainPageFrame.h"

namespace osprey {

class COspreyData;
class COspreySettings;

class Page_MainView : public modkit::MainPageOf<Page_MainView, COspreyData> {
public:
    // "Morvane Birch", "Morvane Cedar" or "UNKNOWN DEVICE".
    static CString ModelName(int deviceType);
    // The buttons and their places, the picture, the display's codes and icons, the keys.
    static modkit::MainPageLayout PageLayout();

    explicit Page_MainView(COspreyData* data);
    ~Page_MainView() override;

    void InitPage() override { UpdateInfoTexts(); }
    int UpdateDisplay() override { return RedrawIfVisible(); }
    // Both groups rebuilt from the current settings.
    void UpdateInfoTexts();
    // The device and the groups drawn while the page is shown; nothing while it is hidden.
    int RedrawIfVisible() { return MainPageFrame::UpdateDisplay(); }

protected:
    void OnButton(UINT command) override;
};

}  // namespace osprey
