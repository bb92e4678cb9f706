#include "modules/gannet/screens/Page_MainView.h"

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/pages/PageButtons.h"
#include "platform/ui/MessageBox.h"

namespace gannet {
namespace {

using namespace pages;
using modkit::MainPageButton;
using Place = MainPageButton::Place;

// The icons in drawing order; the left ones share a place, and so do the right ones.
enum Icon { kStaircase, kArrows, kLowerBar, kUpperBar, kBothBars };

}  // namespace

modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout;
    // "Settings" first: the others take the size of its face.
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
    layout.photograph = IDB_DEVICE_PHOTO;
    layout.display = CRect(146, 131, 146 + 87, 131 + 61);
    layout.displayColour = kDisplayColour;
    layout.modelAt = CPoint(217, 267);
    layout.icons = {{IDB_LCD_STAIRCASE, false},
                    {IDB_LCD_UP_DOWN, false},
                    {IDB_LCD_LOWER_BAR, true},
                    {IDB_LCD_UPPER_BAR, true},
                    {IDB_LCD_BOTH_BARS, true}};
    layout.codes = {{1, kStaircase}, {2, kStaircase}, {3, kArrows}, {4, kLowerBar}, {5, kUpperBar},
                    {6, kBothBars},  {7, -1},         {8, -1},      {u'*', -1}};
    layout.keys = {{CRect(200, 232, 200 + 34, 232 + 25), ID_ONOFF_KEY},
                   {CRect(142, 232, 142 + 34, 232 + 25), ID_SETTINGS_KEY}};
    return layout;
}

Page_MainView::LcdLine Page_MainView::DecodeLCD(const CString& lcd) {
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

Page_MainView::Page_MainView(CTernAutoData* data) : MainPageFrame(data, PageLayout()) {}

Page_MainView::~Page_MainView() = default;

CTernAutoData* Page_MainView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

CString Page_MainView::DisplayText() const {
    return Data() ? Data()->CurrentSettings().GetLCD() : CString();
}

CString Page_MainView::ModelText() const {
    return ModelName(Data() ? static_cast<int>(Data()->CurrentSettings().GetDeviceType()) : 0);
}

void Page_MainView::OnButton(UINT command) {
    if (command == ID_CURRENT_SESSION)
        OnCurrentSession();
    else
        MainPageFrame::OnButton(command);
}

void Page_MainView::AddLine(TextItemGroup& group, TextItem& line, UINT label, const CString& value) {
    line.SetTextItemText(LoadText(label) + u" : " + value);
    group.AddTextItem(line);
}

void Page_MainView::InitPage() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
    if (!Data()) return;
    CTernAutoData& data = *Data();
    const CTernAutoSettings& settings = data.CurrentSettings();

    TextItem title(LoadText(2487), m_ItemFont, 0, CPoint(0, 0));
    m_IdentityGroup.SetTextItemGroupTitle(title);
    title.SetTextItemText(LoadText(2448));
    m_SettingsGroup.SetTextItemGroupTitle(title);
    // A 1-pixel frame, as the platform draws a pen of width 0.
    m_IdentityGroup.SetPenWidth(1);
    m_SettingsGroup.SetPenWidth(1);

    TextItem line;
    line.SetTextItemLogFont(m_ItemFont);
    line.SetTextItemColor(kValueColour);
    line.SetTextItemPosition(CPoint(5, 15), 0);
    CString value;
    AddLine(m_IdentityGroup, line, 2482, settings.GetPatientReference());
    AddLine(m_IdentityGroup, line, 2483, data.GetSerialNumber());
    AddLine(m_IdentityGroup, line, 2485, data.GetSoftwareVersion());
    AddLine(m_IdentityGroup, line, 2484, settings.GetClientNumber());
    value.Format(u"%05dh%02dmin", static_cast<int>(settings.GetTimeCounterHour()), settings.GetTimeCounterMinute());
    AddLine(m_IdentityGroup, line, 2430, value);
    line.SetTextItemText(u" ");
    m_IdentityGroup.AddTextItem(line);

    line.SetTextItemPosition(CPoint(5, 15), 0);
    const double f = settings.GetPressureUnit() == 1 ? 0.1 * 0.98 : 0.1;
    CString unit;
    settings.GetPressureUnitString(unit);
    CString mode;
    settings.GetPilotModeString(mode);
    AddLine(m_SettingsGroup, line, 2495, mode);
    const bool automatic = settings.GetModeOsprey() != 0;
    if (automatic) {
        value.Format(u"%.1f %s", settings.GetMinPressure() * f, unit);
        AddLine(m_SettingsGroup, line, 2525, value);
        value.Format(u"%.1f %s", settings.GetMaxPressure() * f, unit);
        AddLine(m_SettingsGroup, line, 2526, value);
        value.Format(u"%.1f %s", settings.GetPresMaxCmdPause() * f, unit);
        AddLine(m_SettingsGroup, line, 2515, value);
    } else {
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        AddLine(m_SettingsGroup, line, 2497, value);
    }
    value.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                 static_cast<int>(settings.GetMaxRampTime()));
    AddLine(m_SettingsGroup, line, automatic ? 2359 : 2571, value);
    value.Format(u"%.1f %s", settings.GetComfortPressure() * f, unit);
    AddLine(m_SettingsGroup, line, 2667, value);
}

void Page_MainView::OnCurrentSession() {
    if (!Data()) return;
    const CTernAutoSettings& settings = Data()->CurrentSettings();
    if (settings.IsOnline() != 1) {
        AfxMessageBox(LoadText(2785), MB_OK | MB_ICONEXCLAMATION);
    } else if (settings.IsComplianceActivated() == 1) {
        SendToParent(ID_CURRENT_SESSION);
    } else {
        AfxMessageBox(LoadText(2785) + u"\r\n" + LoadText(2589), MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace gannet
