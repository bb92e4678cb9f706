#pragma once
// The device view's main page: the device's photograph with its display as the device shows it
// (the display's control codes drawn as small icons) and the model name, two framed groups with
// the device's identity and its current settings, and the buttons of the device view's
// workflows. Two keys of the photograph are clickable. Everything it is asked goes to the device
// view as a command; it redraws on each configuration poll (command 10028).

#include <array>

#include "common/controls/MyButton.h"
#include "common/reports/TextItemGroup.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "platform/ui/CBitmap.h"

namespace gannet {

class CTernAutoData;

class Page_MainView : public modkit::Page_BaseView {
public:
    static constexpr int kButtonCount = 12;
    static constexpr COLORREF kDisplayColour = RGB(169, 198, 167);
    static constexpr COLORREF kValueColour = RGB(10, 80, 161);
    static constexpr COLORREF kGroupsBackground = RGB(228, 233, 235);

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

    explicit Page_MainView(CTernAutoData* data);
    ~Page_MainView() override;

    void InitPage() override;
    int UpdateDisplay() override;
    void DrawDeviceDisplay();
    void DrawInfoTexts();

    CTernAutoData* Data() const;
    const TextItemGroup& IdentityGroup() const { return m_IdentityGroup; }
    const TextItemGroup& SettingsGroup() const { return m_SettingsGroup; }
    MyButton* Button(UINT command);
    const CRect& OnOffKeyRect() const { return m_OnOffKeyRect; }
    const CRect& SettingsKeyRect() const { return m_SettingsKeyRect; }
    const CRect& GroupsArea() const { return m_GroupsArea; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;

    void OnCurrentSession();
    void OnDeviceOnOffKey();
    void OnDeviceSettingsKey();
    void OnForward(UINT id);

private:
    void DrawDeviceDisplay(CDC& dc);
    void DrawInfoTexts(CDC& dc);
    void AddLine(TextItemGroup& group, TextItem& line, UINT label, const CString& value);

    LOGFONT m_ItemFont{};
    TextItemGroup m_IdentityGroup;
    TextItemGroup m_SettingsGroup;
    std::array<MyButton, kButtonCount> m_Buttons;
    CRect m_OnOffKeyRect;
    CRect m_SettingsKeyRect;
    CBitmap m_DevicePicture;
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    CBitmap m_IconStaircase;
    CBitmap m_IconArrows;
    CBitmap m_IconLowerBar;
    CBitmap m_IconUpperBar;
    CBitmap m_IconBothBars;
    CRect m_GroupsArea;
};

}  // namespace gannet
