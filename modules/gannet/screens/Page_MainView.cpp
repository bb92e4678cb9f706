#include "modules/gannet/screens/Page_MainView.h"

#include <algorithm>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageButtons.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/MessageBox.h"

namespace gannet {
namespace {

using namespace pages;

struct ButtonEntry {
    UINT label;
    UINT command;
};

// The workflows in the order of their buttons.
constexpr ButtonEntry kButtons[Page_MainView::kButtonCount] = {
    {2448, ID_SETTINGS},          {2356, ID_REAL_TIME},         {2535, ID_SAMPLING},
    {2354, ID_DATE_HOUR},         {2276, ID_ERASE},             {2616, ID_DOWNLOAD_COMPLIANCE},
    {2355, ID_CURRENT_SESSION},   {2488, ID_ALL_SESSIONS},      {2484, ID_INVENTORY_NUMBER},
    {2358, ID_SERIAL_PORT},       {2422, ID_PATIENT_INFORMATION}, {2357, ID_USER_CONFIGURATION},
};

// Right column, slots 1 to 6; the real-time and sampling buttons keep their slots hidden.
constexpr UINT kRightColumn[] = {ID_DOWNLOAD_COMPLIANCE, ID_CURRENT_SESSION, ID_ALL_SESSIONS,
                                 ID_REAL_TIME,           ID_SAMPLING,        ID_SERIAL_PORT};
struct BlockPlace {
    UINT command;
    int column;
    int row;
};
constexpr BlockPlace kBottomBlock[] = {
    {ID_ERASE, 1, 1},           {ID_INVENTORY_NUMBER, 2, 1}, {ID_SETTINGS, 3, 1},
    {ID_PATIENT_INFORMATION, 1, 2}, {ID_USER_CONFIGURATION, 2, 2}, {ID_DATE_HOUR, 3, 2},
};

constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 5;
constexpr int kIconWidth = 8;
constexpr int kIconHeight = 10;

LOGFONT MakeFont(const char16_t* face, LONG height, LONG weight) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    for (std::size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) font.lfFaceName[i] = face[i];
    return font;
}

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

void DrawTransparent(CDC& dc, CBitmap& bitmap, int x, int y, int width, int height) {
    if (!bitmap.GetSafeHandle()) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.TransparentBlt(x, y, width, height, &memory, 0, 0, width, height, RGB(255, 0, 255));
    memory.SelectObject(old);
}

}  // namespace

Page_MainView::LcdLine Page_MainView::DecodeLCD(const CString& lcd) {
    LcdLine out;
    CString line;
    for (int i = 0; i < lcd.GetLength(); ++i) {
        const char16_t c = lcd[i];
        switch (c) {
            case 1:
            case 2: out.staircase = true; line += u' '; break;
            case 3: out.arrows = true; line += u' '; break;
            case 4: out.lowerBar = true; line += u' '; break;
            case 5: out.upperBar = true; line += u' '; break;
            case 6: out.bothBars = true; line += u' '; break;
            case 7:
            case 8:
            case u'*': line += u' '; break;
            default: line += c; break;
        }
    }
    line.Trim();
    out.text = line;
    return out;
}

CString Page_MainView::ModelName(int deviceType) {
    if (deviceType == 2460) return u"Birch";
    if (deviceType == 2470) return u"Cedar";
    return u"UNKNOWN DEVICE";
}

Page_MainView::Page_MainView(CTernAutoData* data) : Page_BaseView(data) {
    m_ItemFont = MakeFont(u"Arial", -12, FW_DONTCARE);
    for (const ButtonEntry& entry : kButtons)
        if (entry.command != ID_CURRENT_SESSION) MapCommandRange(entry.command, entry.command, &Page_MainView::OnForward);
    MapCommand(ID_CURRENT_SESSION, &Page_MainView::OnCurrentSession);
    MapCommandRange(ID_ONOFF_KEY, ID_SETTINGS_KEY, &Page_MainView::OnForward);
    MapCommandRange(ID_PRINT, ID_PRINT, &Page_MainView::OnForward);
}

Page_MainView::~Page_MainView() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
}

CTernAutoData* Page_MainView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

MyButton* Page_MainView::Button(UINT command) {
    for (int i = 0; i < kButtonCount; ++i)
        if (kButtons[i].command == command) return &m_Buttons[static_cast<std::size_t>(i)];
    return nullptr;
}

int Page_MainView::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonEntry& entry = kButtons[i];
        CreatePageButton(m_Buttons[static_cast<std::size_t>(i)], this, entry.label, entry.command,
                         entry.command != ID_REAL_TIME && entry.command != ID_SAMPLING);
    }
    if (m_DevicePicture.LoadBitmap(IDB_DEVICE_PHOTO)) {
        BITMAP info{};
        m_DevicePicture.GetBitmap(&info);
        m_PictureWidth = info.bmWidth;
        m_PictureHeight = info.bmHeight;
    }
    m_IconStaircase.LoadBitmap(IDB_LCD_STAIRCASE);
    m_IconArrows.LoadBitmap(IDB_LCD_UP_DOWN);
    m_IconLowerBar.LoadBitmap(IDB_LCD_LOWER_BAR);
    m_IconUpperBar.LoadBitmap(IDB_LCD_UPPER_BAR);
    m_IconBothBars.LoadBitmap(IDB_LCD_BOTH_BARS);
    return 0;
}

void Page_MainView::OnDestroy() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
    for (MyButton& button : m_Buttons)
        if (button.GetSafeHwnd()) button.DestroyWindow();
    m_DevicePicture.DeleteObject();
    m_IconStaircase.DeleteObject();
    m_IconArrows.DeleteObject();
    m_IconLowerBar.DeleteObject();
    m_IconUpperBar.DeleteObject();
    m_IconBothBars.DeleteObject();
    Page_BaseView::OnDestroy();
}

void Page_MainView::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    DrawInfoTexts();
    const CSize size = PageButtonSize(*Button(ID_SETTINGS));
    const int bw = size.cx;
    const int bh = size.cy;
    CRect client;
    GetClientRect(&client);
    int y = client.top + 20;
    for (UINT command : kRightColumn) {
        MyButton* button = Button(command);
        if (button->GetSafeHwnd()) button->MoveWindow(client.right - bw, y, bw, bh);
        y += bh + 5;
    }
    for (const BlockPlace& place : kBottomBlock) {
        MyButton* button = Button(place.command);
        if (!button->GetSafeHwnd()) continue;
        const int x = 10 + (place.column - 1) * (bw + 4);
        const int top = m_GroupsArea.bottom + 4 + (place.row - 1) * (bh + 4);
        button->MoveWindow(x, top, bw, bh);
    }
}

void Page_MainView::OnPaint() {
    CPaintDC dc(this);
    DrawDeviceDisplay(dc);
    DrawInfoTexts(dc);
}

int Page_MainView::UpdateDisplay() {
    if (GetSafeHwnd() && IsWindowVisible()) {
        DrawDeviceDisplay();
        DrawInfoTexts();
    }
    return 0;
}

void Page_MainView::DrawDeviceDisplay() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    DrawDeviceDisplay(dc);
}

void Page_MainView::DrawDeviceDisplay(CDC& dc) {
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    const CRect P(window.left + kPictureLeft, kPictureTop, window.left + kPictureLeft + m_PictureWidth,
                  kPictureTop + m_PictureHeight);
    DrawTransparent(dc, m_DevicePicture, P.left, P.top, m_PictureWidth, m_PictureHeight);
    m_OnOffKeyRect = CRect(P.left + 200, P.top + 232, P.left + 200 + 34, P.top + 232 + 25);
    m_SettingsKeyRect = CRect(P.left + 142, P.top + 232, P.left + 142 + 34, P.top + 232 + 25);
    const CRect L(P.left + 146, P.top + 131, P.left + 146 + 87, P.top + 131 + 61);
    dc.FillSolidRect(&L, kDisplayColour);

    const CTernAutoSettings* settings = Data() ? &Data()->CurrentSettings() : nullptr;
    const LcdLine line = DecodeLCD(settings ? settings->GetLCD() : CString());

    const LOGFONT displayFont = MakeFont(u"arial", 14, FW_BOLD);
    CFont font;
    font.CreateFontIndirect(&displayFont);
    CFont* oldFont = dc.SelectObject(&font);
    // Drawn in the context's default colours, before the background mode changes.
    const CSize extent = dc.GetTextExtent(line.text);
    if (!line.text.IsEmpty()) dc.TextOut(L.left + (L.Width() - extent.cx) / 2, L.top + L.Height() / 2, line.text);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(P.left + 217, P.top + 267, ModelName(settings ? static_cast<int>(settings->GetDeviceType()) : 0));
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    font.DeleteObject();

    const int iconY = L.top + L.Height() / 2 + 2;
    const int leftX = L.left + 4;
    const int rightX = L.right - kIconWidth - 4;
    if (line.staircase) DrawTransparent(dc, m_IconStaircase, leftX, iconY, kIconWidth, kIconHeight);
    if (line.arrows) DrawTransparent(dc, m_IconArrows, leftX, iconY, kIconWidth, kIconHeight);
    if (line.lowerBar) DrawTransparent(dc, m_IconLowerBar, rightX, iconY, kIconWidth, kIconHeight);
    if (line.upperBar) DrawTransparent(dc, m_IconUpperBar, rightX, iconY, kIconWidth, kIconHeight);
    if (line.bothBars) DrawTransparent(dc, m_IconBothBars, rightX, iconY, kIconWidth, kIconHeight);
}

void Page_MainView::AddLine(TextItemGroup& group, TextItem& line, UINT label, const CString& value) {
    line.SetTextItemText(Text(label) + u" : " + value);
    group.AddTextItem(line);
}

void Page_MainView::InitPage() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
    if (!Data()) return;
    CTernAutoData& data = *Data();
    const CTernAutoSettings& settings = data.CurrentSettings();

    TextItem title(Text(2487), m_ItemFont, 0, CPoint(0, 0));
    m_IdentityGroup.SetTextItemGroupTitle(title);
    title.SetTextItemText(Text(2448));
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
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f, unit);
        AddLine(m_SettingsGroup, line, 2497, value);
    }
    value.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                 static_cast<int>(settings.GetMaxRampTime()));
    AddLine(m_SettingsGroup, line, automatic ? 2359 : 2571, value);
    value.Format(u"%.1f %s", settings.GetComfortPressure() * f, unit);
    AddLine(m_SettingsGroup, line, 2667, value);
}

void Page_MainView::DrawInfoTexts() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    DrawInfoTexts(dc);
}

void Page_MainView::DrawInfoTexts(CDC& dc) {
    InitPage();
    const CSize a = m_IdentityGroup.GetTextExtent(dc);
    const CSize b = m_SettingsGroup.GetTextExtent(dc);
    const int W = std::max(a.cx, b.cx);
    const int H = std::max(a.cy, b.cy);
    CRect identity(20, m_PictureHeight + 10, 20 + W, m_PictureHeight + 10 + H);
    if (W == 0 && H == 0) return;
    CRect settings = identity;
    settings.OffsetRect(W + 20, 0);
    CRect area = identity;
    area.InflateRect(2, 2);
    CRect grown = settings;
    grown.InflateRect(2, 2);
    area.UnionRect(CRect(area), grown);
    if (area != m_GroupsArea) InvalidateRect(&m_GroupsArea);
    m_GroupsArea = area;
    dc.FillSolidRect(&m_GroupsArea, kGroupsBackground);
    m_IdentityGroup.Display(dc, identity, true, nullptr, BORDER_RECTANGLE);
    m_SettingsGroup.Display(dc, settings, true, nullptr, BORDER_RECTANGLE);
}

void Page_MainView::OnLButtonUp(UINT flags, CPoint point) {
    if (m_OnOffKeyRect.PtInRect(point)) OnDeviceOnOffKey();
    if (m_SettingsKeyRect.PtInRect(point)) OnDeviceSettingsKey();
    Page_BaseView::OnLButtonUp(flags, point);
}

void Page_MainView::OnDeviceOnOffKey() {
    SendToParent(ID_ONOFF_KEY);
}

void Page_MainView::OnDeviceSettingsKey() {
    SendToParent(ID_SETTINGS_KEY);
}

void Page_MainView::OnForward(UINT id) {
    SendToParent(id);
}

void Page_MainView::OnCurrentSession() {
    if (!Data()) return;
    const CTernAutoSettings& settings = Data()->CurrentSettings();
    if (settings.IsOnline() != 1) {
        AfxMessageBox(Text(2785), MB_OK | MB_ICONEXCLAMATION);
    } else if (settings.IsComplianceActivated() == 1) {
        SendToParent(ID_CURRENT_SESSION);
    } else {
        AfxMessageBox(Text(2785) + u"\r\n" + Text(2589), MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace gannet
