#include "modules/petrel/screens/Page_MainView.h"

#include "modules/kit/pages/PageButtons.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/PageResourceIds.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/DeviceType.h"

namespace petrel {
namespace {

using namespace pages;
using modkit::MainPageButton;
using Place = MainPageButton::Place;

// The icons in drawing order: the ramp at the left place; the blocks share the right one, a
// later one covering an earlier one.
enum Icon { kRamp, kLowerBlock, kUpperBlock, kBothBlocks };

void AddLine(TextItemGroup& group, TextItem& line, const CString& text) {
    line.SetTextItemText(text);
    group.AddTextItem(line);
}

CString Labelled(UINT label, const CString& value) {
    return LoadText(label) + u" : " + value;
}

}  // namespace

modkit::MainPageLayout Page_MainView::PageLayout() {
    modkit::MainPageLayout layout;
    // "Settings" first: the others take the size of its face.
    layout.buttons = {
        {2448, ID_SETTINGS, Place::BottomBlock, 3, 1},
        {2356, ID_REAL_TIME, Place::RightColumn, 6, 0, false},
        {2535, ID_SAMPLING, Place::RightColumn, 7, 0, false},
        {2844, ID_REAL_CURVES, Place::RightColumn, 4, 0},
        {2354, ID_DATE_HOUR, Place::BottomBlock, 3, 2},
        {2276, ID_ERASE, Place::BottomBlock, 1, 1},
        {2616, ID_DOWNLOAD_COMPLIANCE, Place::RightColumn, 1, 0},
        {2355, ID_CURRENT_SESSION, Place::RightColumn, 2, 0},
        {2488, ID_ALL_SESSIONS, Place::RightColumn, 3, 0},
        {2484, ID_INVENTORY_NUMBER, Place::BottomBlock, 2, 1},
        {2358, ID_SERIAL_PORT, Place::RightColumn, 5, 0},
        {2422, ID_PATIENT_INFORMATION, Place::BottomBlock, 1, 2},
        {2357, ID_USER_CONFIGURATION, Place::BottomBlock, 2, 2},
    };
    layout.forwarded = {ID_PRINT};
    layout.makeButton = [](MyButton& button, CWnd* parent, UINT label, UINT command, bool visible) {
        return modkit::CreatePageButton(button, parent, label, command, visible);
    };
    layout.photograph = IDB_DEVICE_PHOTO;
    layout.display = CRect(146, 131, 146 + 87, 131 + 61);
    layout.displayColour = RGB(169, 198, 167);
    layout.modelAt = CPoint(217, 267);
    layout.icons = {
        {IDB_LCD_RAMP, false}, {IDB_LCD_LOWER_BLOCK, true}, {IDB_LCD_UPPER_BLOCK, true}, {IDB_LCD_BOTH_BLOCKS, true}};
    layout.codes = {{1, kRamp},       {2, kRamp}, {3, -1}, {4, kLowerBlock}, {5, kUpperBlock},
                    {6, kBothBlocks}, {7, -1},    {8, -1}, {u'*', -1}};
    layout.keys = {{CRect(200, 232, 200 + 34, 232 + 25), ID_ONOFF_KEY},
                   {CRect(142, 232, 142 + 34, 232 + 25), ID_SETTINGS_KEY}};
    return layout;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == SOMNIVALE_MAPLE) return u"Maple";
    if (deviceType == SOMNIVALE_MAPLEST) return u"MapleST";
    return u"UNKNOWN DEVICE";
}

Page_MainView::Page_MainView(CTernBilData* data) : MainPageFrame(data, PageLayout()) {}

Page_MainView::~Page_MainView() = default;

CTernBilData* Page_MainView::Data() const {
    return static_cast<CTernBilData*>(m_pData);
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

void Page_MainView::InitPage() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
    if (!Data()) return;
    CTernBilData& data = *Data();
    const CTernBilSettings& settings = data.CurrentSettings();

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
    AddLine(m_IdentityGroup, line, Labelled(2482, settings.GetPatientReference()));
    AddLine(m_IdentityGroup, line, Labelled(2483, data.GetSerialNumber()));
    AddLine(m_IdentityGroup, line, Labelled(2485, data.GetSoftwareVersion()));
    AddLine(m_IdentityGroup, line, Labelled(2484, settings.GetClientNumber()));
    value.Format(u"%05dh%02dmin", settings.GetTimeCounterHour(), settings.GetTimeCounterMinute());
    AddLine(m_IdentityGroup, line, Labelled(2430, value));
    AddLine(m_IdentityGroup, line, u" ");

    const double f = settings.GetPressureUnit() == 1 ? 0.1 * 0.98 : 0.1;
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
    const bool bilevel = settings.IsBilevelEnabled();
    if (bilevel) {
        AddLine(m_SettingsGroup, line,
                Labelled(2650, pressure(settings.GetEPAPSetting()) + u"  ") +
                    Labelled(2649, pressure(settings.GetIPAPSetting())));
        CString rise;
        rise.Format(u"%01d", settings.GetRiseTime());
        if (data.GetDeviceType() == SOMNIVALE_MAPLEST) {
            value.Format(u"%01d %s  ", settings.GetBackUpFrequency() / 10, LoadText(2665));
            AddLine(m_SettingsGroup, line, Labelled(2651, value));
            CString ratio;
            CTernBilSettings::GetIERatioString(settings.GetIERatio(), ratio);
            AddLine(m_SettingsGroup, line, Labelled(2655, ratio) + u"  " + Labelled(2654, rise));
        } else {
            AddLine(m_SettingsGroup, line, Labelled(2654, rise));
        }
        CString inspiration;
        inspiration.Format(u"%01d", settings.GetSensibiliteInspiBil());
        CString expiration;
        expiration.Format(u"%01d", settings.GetSensibiliteExpiBil());
        AddLine(m_SettingsGroup, line, Labelled(2090, inspiration) + u" " + Labelled(2091, expiration));
    } else {
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        AddLine(m_SettingsGroup, line, Labelled(2497, value));
    }
    AddLine(m_SettingsGroup, line, Labelled(2667, pressure(settings.GetComfortPressure())));
    value.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                 static_cast<int>(settings.GetMaxRampTime()));
    AddLine(m_SettingsGroup, line, Labelled(2571, value));
    // The CPAP variant as tall as the bilevel one of the MapleST.
    if (!bilevel)
        for (int i = 0; i < 3; ++i) AddLine(m_SettingsGroup, line, u"  ");
}

void Page_MainView::OnCurrentSession() {
    if (!Data()) return;
    if (Data()->CurrentSettings().IsOnline() != 1) {
        AfxMessageBox(LoadText(2785), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SendToParent(ID_CURRENT_SESSION);
}

}  // namespace petrel
