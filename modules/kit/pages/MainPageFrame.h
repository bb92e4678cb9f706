#pragma once
// What the device screens' main pages share: the device's photograph with its emulated display
// (the device's display text, its control codes drawn as small icons) and the model name under it,
// the identity and settings groups side by side under the photograph, the workflow buttons in a
// right column and a bottom block, the clickable keys of the photograph, and every command sent on
// to the device screen. A module gives its layout (buttons, photograph, display codes and icons,
// keys) and fills the two groups in its InitPage: the identity group is the same on every page,
// the settings group's lines are the module's.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/controls/MyButton.h"
#include "common/reports/TextItemGroup.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "platform/ui/CBitmap.h"

namespace modkit {

struct MainPageButton {
    enum class Place { RightColumn, BottomBlock };
    UINT label;  // text number
    UINT command;
    Place place;
    int slot;  // right column: 1 at the top; bottom block: the column
    int row;   // bottom block only
    bool visible = true;
};

struct MainPageLayout {
    std::vector<MainPageButton> buttons;
    // Commands without a button that are sent on all the same.
    std::vector<UINT> forwarded;
    // Makes a button: false when its window could not be made; unset: the kit's framed page button.
    std::function<bool(MyButton&, CWnd* parent, UINT label, UINT command, bool visible)> makeButton;
    // Where a button stands (its top-left), from its size, the page's client area and the groups'
    // area; unset: a right column and a bottom block of equal steps.
    std::function<CPoint(const MainPageButton&, CSize size, const CRect& client, const CRect& groups)> placeButton;
    UINT photograph = 0;
    CRect display;  // in the photograph
    COLORREF displayColour = RGB(169, 198, 167);
    CPoint modelAt;  // in the photograph
    // The model name drawn opaque on this background; unset: transparent.
    std::optional<COLORREF> modelBackground;
    struct Icon {
        UINT bitmap;
        bool right;  // of the display, else left
    };
    std::vector<Icon> icons;  // in drawing order; one side's icons share one place
    struct Code {
        char16_t code;
        int icon;  // index into icons, -1 for none
    };
    std::vector<Code> codes;  // drawn as a blank
    struct Key {
        CRect rect;  // in the photograph
        UINT command;
    };
    std::vector<Key> keys;
    // The colour of the groups' lines.
    COLORREF valueColour = RGB(10, 80, 161);
};

// The twelve buttons every device screen's main page makes, in creation order ("Settings" first:
// the others take the size of its face): the right column from the download down, the
// real-time and sampling buttons in it made but hidden, the serial port's below them; the bottom
// block's three columns under the groups.
std::vector<MainPageButton> DeviceMainButtons();
// Where the Morvane devices' main pages place those buttons: the right column with 5 pixels
// under the download and under the sampling button and 10 under "All sessions", the others
// directly one under the other; the bottom block's rows directly one under the other, its first
// column at x = 10, the next ones a button and 4 pixels apart from the groups' left.
CPoint MorvaneButtonPlace(const MainPageButton& button, CSize size, const CRect& client, const CRect& groups);
// The Morvane devices' main page (Osprey's and the bilevel module's, the same casing): the twelve
// buttons in their places, the print command sent on, the display at (142, 163) 91 x 61 in the
// picture, the model name at (50, 298) on the plate's grey, the on/off key at (200, 271) and the
// settings key at (142, 271), both 34 x 20. A module adds its picture, icons and codes.
MainPageLayout MorvaneMainPageLayout();
// The button of `command` in `buttons`; nullptr where there is none.
MainPageButton* FindButton(std::vector<MainPageButton>& buttons, UINT command);

class MainPageFrame : public Page_BaseView {
public:
    static constexpr int kIconWidth = 8;
    static constexpr int kIconHeight = 10;
    static constexpr COLORREF kValueColour = RGB(10, 80, 161);
    static constexpr COLORREF kGroupsBackground = RGB(228, 233, 235);

    struct LcdLine {
        CString text;  // trimmed
        std::vector<bool> icons;
    };
    static LcdLine DecodeLCD(const CString& lcd, const MainPageLayout& layout);

    MainPageFrame(CPPCData* data, MainPageLayout layout);
    ~MainPageFrame() override;

    int UpdateDisplay() override;
    void DrawDeviceDisplay();
    void DrawInfoTexts();

    MyButton* Button(UINT command);
    // The key's rectangle in the page, as the last painting placed it.
    CRect KeyRect(std::size_t key) const;
    const TextItemGroup& IdentityGroup() const { return m_IdentityGroup; }
    const TextItemGroup& SettingsGroup() const { return m_SettingsGroup; }
    const CRect& GroupsArea() const { return m_GroupsArea; }
    // The frames of the two groups as the last painting drew them.
    const CRect& IdentityFrame() const { return m_IdentityFrame; }
    const CRect& SettingsFrame() const { return m_SettingsFrame; }
    const MainPageLayout& Layout() const { return m_Layout; }

protected:
    // What the identity group lists, the same on every main page.
    struct Identity {
        CString patientReference;
        CString serialNumber;
        CString softwareVersion;
        CString inventoryNumber;
        int hours = 0;
        int minutes = 0;
    };
    // Both groups rebuilt: titled, framed, the identity group's lines and its closing blank, then
    // the settings group's lines as given.
    void FillGroups(const Identity& identity, const std::vector<CString>& settingsLines);
    void ClearGroups();

    // The device's display text and model name as they stand.
    virtual CString DisplayText() const = 0;
    virtual CString ModelText() const = 0;
    // A button's or a forwarded command: sent on to the device screen unless a module checks it.
    virtual void OnButton(UINT command);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;

    LOGFONT m_ItemFont{};
    TextItemGroup m_IdentityGroup;
    TextItemGroup m_SettingsGroup;

private:
    void DrawDeviceDisplay(CDC& dc);
    void DrawInfoTexts(CDC& dc);
    void OnCommandId(UINT command);

    MainPageLayout m_Layout;
    std::vector<std::unique_ptr<MyButton>> m_Buttons;
    CBitmap m_Photograph;
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    std::vector<std::unique_ptr<CBitmap>> m_Icons;
    CPoint m_PictureOrigin;
    CRect m_GroupsArea;
    CRect m_IdentityFrame;
    CRect m_SettingsFrame;
};

// A module's main page over its data object (CRTP): the display text and the model read from the
// data object's current settings, the model named by the page's static ModelName, the layout its
// static PageLayout gives; the photograph's first key the on/off key, the second the settings key.
template <class Page, class DataObject>
class MainPageOf : public MainPageFrame {
public:
    explicit MainPageOf(DataObject* data) : MainPageFrame(data, Page::PageLayout()) {}

    DataObject* Data() const { return static_cast<DataObject*>(m_pData); }
    CRect OnOffKeyRect() const { return KeyRect(0); }
    CRect SettingsKeyRect() const { return KeyRect(1); }

protected:
    CString DisplayText() const override { return Data() ? Data()->CurrentSettings().GetLCD() : CString(); }
    CString ModelText() const override {
        return Page::ModelName(Data() ? static_cast<int>(Data()->CurrentSettings().GetDeviceType()) : 0);
    }
};

// The main pages' text fonts: a LOGFONT of the face, height and weight, TrueType output precision,
// proof quality, variable-pitch Swiss family.
LOGFONT PageFont(const char16_t* face, LONG height, LONG weight);

// A group's line: the label's text, " : ", the value.
CString LabelledLine(UINT label, const CString& value);
// A pressure in its display unit, "%.1f %s".
CString PressureText(double value, const CString& unit);

}  // namespace modkit
