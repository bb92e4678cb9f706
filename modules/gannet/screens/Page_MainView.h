#pragma once
// The device view's main page: the device's photograph with its display as the device shows it
// (the display's control codes drawn as small icons) and the model name, two framed groups with
// the device's identity and its current settings, and the buttons of the device view's
// workflows. Two keys of the photograph are clickable. Everything it is asked goes to the device
// view as a command; it redraws on each configuration poll (command 10028).

#include "modules/kit/pages/MainPageFrame.h"

namespace gannet {

class CTernAutoData;

class Page_MainView : public modkit::MainPageOf<Page_MainView, CTernAutoData> {
public:
    static constexpr int kButtonCount = 12;

    // The display's text with its control codes replaced, and the icons they raise.
    struct LcdLine {
        CString text;  // trimmed
        bool staircase = false;
        bool arrows = false;
        bool lowerBar = false;
        bool upperBar = false;
        bool bothBars = false;
    };
    static LcdLine DecodeLCD(const CString& lcd);
    // "Birch", "Cedar" or "UNKNOWN DEVICE".
    static CString ModelName(int deviceType);
    // The buttons, the photograph, the display's codes and icons, the keys.
    static modkit::MainPageLayout PageLayout();

    explicit Page_MainView(CTernAutoData* data);
    ~Page_MainView() override;

    void InitPage() override;

protected:
    void OnButton(UINT command) override;

    void OnCurrentSession();
};

}  // namespace gannet
