#pragma once
// The bilevel device screen's main page: the device's photograph with its display as the device
// shows it (the display's control codes drawn as small icons) and the model name, two groups with
// the device's identity and its current settings, and the buttons of the device view's
// workflows (the real-time and sampling buttons made but kept hidden). Two keys of the photograph
// are clickable. Everything it is asked goes to the device view as a command; it redraws on each
// configuration poll (command 10028). The frame is the kit's; the module gives the layout.

#include "modules/kit/pages/MainPageFrame.h"

namespace petrel {

class CTernBilData;

class Page_MainView : public modkit::MainPageOf<Page_MainView, CTernBilData> {
public:
    // "Maple", "MapleST" or "UNKNOWN DEVICE".
    static CString ModelName(int deviceType);
    // The buttons, the photograph, the display's codes and icons, the keys.
    static modkit::MainPageLayout PageLayout();

    explicit Page_MainView(CTernBilData* data);
    ~Page_MainView() override;

    void InitPage() override;

protected:
    void OnButton(UINT command) override;

    void OnCurrentSession();
};

}  // namespace petrel
