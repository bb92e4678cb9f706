#include "modules/osprey/screens/Page_MainView.h"

#include "modules/kit/pages/PageButtons.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/PagePictures.h"
#include "modules/osprey/screens/PageResourceIds.h"
#include "plover/model/DeviceType.h"

namespace osprey {
namespace {

using namespace pages;
using modkit::MainPageButton;
using Place = MainPageButton::Place;

// The icons in loading order; the spare one no code asks for. The blocks share the right place,
// a later one covering an earlier one.
enum Icon { kRamp, kSpare, kLowerBlock, kUpperBlock, kBothBlocks };

void AddLine(TextItemGroup& group, TextItem& line, const CString& text) {
    line.SetTextItemText(text);
    group.AddTextItem(line);
}

CString Labelled(UINT label, const CString& value) {
    return LoadText(label) + u" : " + value;
}

// The right column from the top: each slot's y is the previous one's plus the button's height
// and this many gaps of 5.
constexpr int kRightColumnGaps[] = {0, 1, 0, 2, 0, 1};

CPoint PlaceButton(const MainPageButton& b, CSize size, const CRect& client, const CRect& groups) {
    constexpr int g = 5;
    if (b.place == Place::RightColumn) {
        int y = client.top + 20;
        for (int slot = 1; slot < b.slot; ++slot) y += size.cy + kRightColumnGaps[slot] * g;
        return {client.right - size.cx, y};
    }
    const int y = groups.bottom + 4 + (b.row - 1) * size.cy;
    const int columnB = groups.left + size.cx + 4;
    const int x = b.slot == 1 ? 10 : b.slot == 2 ? columnB : columnB + size.cx + 4;
    return {x, y};
}

}  // namespace

modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout;
    // In creation order; "Settings" first: the others take the size of its face.
    layout.buttons = {
        {2448, ID_SETTINGS, Place::BottomBlock, 3, 1},
        {2356, ID_REAL_TIME, Place::RightColumn, 4, 0, false},
        {2535, ID_SAMPLING, Place::RightColumn, 5, 0, false},
        {2354, ID_DATE_HOUR, Place::BottomBlock, 3, 2},
        {2276, ID_ERASE, Place::BottomBlock, 1, 1},
        {2616, ID_DOWNLOAD_COMPLIANCE, Place::RightColumn, 1, 0},
        {2355, ID_CURRENT_SESSION, Place::RightColumn, 2, 0},
        {2488, ID_ALL_SESSIONS, Place::RightColumn, 3, 0},
        {2484, ID_INVENTORY_NUMBER, Place::BottomBlock, 2, 1},
        {2358, ID_SERIAL_PORT, Place::RightColumn, 6, 0},
        {2422, ID_PATIENT_INFORMATION, Place::BottomBlock, 1, 2},
        {2357, ID_USER_CONFIGURATION, Place::BottomBlock, 2, 2},
    };
    layout.forwarded = {ID_PRINT};
    layout.makeButton = [](MyButton& button, CWnd* parent, UINT label, UINT command, bool visible) {
        return modkit::CreatePageButton(button, parent, label, command, visible);
    };
    layout.placeButton = PlaceButton;
    layout.photograph = IDB_DEVICE_PHOTO;
    layout.display = CRect(142, 163, 142 + 91, 163 + 61);
    layout.displayColour = RGB(169, 198, 167);
    layout.modelAt = CPoint(50, 298);
    layout.modelBackground = RGB(222, 223, 224);
    layout.icons = {{IDB_LCD_RAMP, false},
                    {IDB_LCD_SPARE, false},
                    {IDB_LCD_LOWER_BLOCK, true},
                    {IDB_LCD_UPPER_BLOCK, true},
                    {IDB_LCD_BOTH_BLOCKS, true}};
    layout.codes = {{1, kRamp},       {2, kRamp}, {3, -1}, {4, kLowerBlock}, {5, kUpperBlock},
                    {6, kBothBlocks}, {7, -1},    {8, -1}, {u'*', -1}};
    layout.keys = {{CRect(200, 271, 200 + 34, 271 + 20), ID_ONOFF_KEY},
                   {CRect(142, 271, 142 + 34, 271 + 20), ID_SETTINGS_KEY}};
    return layout;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == MORVANE_BIRCH) return LoadText(2080);
    if (deviceType == MORVANE_CEDAR) return LoadText(2081);
    return u"UNKNOWN DEVICE";
}

double Page_MainView::PressureFactor(const COspreySettings& settings) {
    return settings.GetPressureUnit() == PRESSURE_UNIT_HPA ? 0.1 * 0.98 : 0.1;
}

Page_MainView::Page_MainView(COspreyData* data) : MainPageFrame(data, PageLayout()) {
    // The pictures are the module's: drawn before the page first loads them.
    (void)pages::PagePictures();
}

Page_MainView::~Page_MainView() = default;

COspreyData* Page_MainView::Data() const {
    return static_cast<COspreyData*>(m_pData);
}

CString Page_MainView::DisplayText() const {
    return Data() ? Data()->CurrentSettings().GetLCD() : CString();
}

CString Page_MainView::ModelText() const {
    return ModelName(Data() ? static_cast<int>(Data()->CurrentSettings().GetDeviceType()) : 0);
}

void Page_MainView::UpdateInfoTexts() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
    if (!Data()) return;
    COspreyData& data = *Data();
    const COspreySettings& settings = data.CurrentSettings();

    TextItem title(LoadText(2487), m_ItemFont, 0, CPoint(0, 0));
    m_IdentityGroup.SetTextItemGroupTitle(title);
    title.SetTextItemText(LoadText(2448));
    m_SettingsGroup.SetTextItemGroupTitle(title);
    // A 1-pixel frame, as the platform draws a pen of width 0.
    m_IdentityGroup.SetPenWidth(1);
    m_SettingsGroup.SetPenWidth(1);

    TextItem line;
    line.SetTextItemLogFont(m_ItemFont);
    line.SetTextItemColor(RGB(10, 79, 161));
    line.SetTextItemPosition(CPoint(5, 15), 0);
    CString value;
    AddLine(m_IdentityGroup, line, Labelled(2482, settings.GetPatientReference()));
    AddLine(m_IdentityGroup, line, Labelled(2483, data.GetSerialNumber()));
    AddLine(m_IdentityGroup, line, Labelled(2485, settings.GetSoftVersion()));
    AddLine(m_IdentityGroup, line, Labelled(2484, settings.GetClientNumber()));
    value.Format(u"%05dh%02dmin", settings.GetTimeCounterHour(), settings.GetTimeCounterMinute());
    AddLine(m_IdentityGroup, line, Labelled(2430, value));
    AddLine(m_IdentityGroup, line, u" ");

    const double f = PressureFactor(settings);
    CString unit;
    settings.GetPressureUnitString(unit);
    const auto pressure = [f, &unit](double raw) {
        CString text;
        text.Format(u"%.1f %s", raw * f, unit);
        return text;
    };
    CString mode;
    settings.GetPilotModeString(mode);
    AddLine(m_SettingsGroup, line, Labelled(2495, mode));
    const bool automatic = settings.GetModeOsprey() != 0;
    if (automatic) {
        AddLine(m_SettingsGroup, line, Labelled(2525, pressure(settings.GetMinPressure())));
        AddLine(m_SettingsGroup, line, Labelled(2526, pressure(settings.GetMaxPressure())));
        AddLine(m_SettingsGroup, line, Labelled(2515, pressure(settings.GetPresMaxCmdPause())));
    } else {
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        AddLine(m_SettingsGroup, line, Labelled(2497, value));
    }
    value.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                 static_cast<int>(settings.GetMaxRampTime()));
    AddLine(m_SettingsGroup, line, Labelled(automatic ? 2359 : 2571, value));
    AddLine(m_SettingsGroup, line, Labelled(2667, pressure(settings.GetComfortPressure())));
}

}  // namespace osprey
