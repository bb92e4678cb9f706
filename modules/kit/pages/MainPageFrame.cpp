/*
 * Draws a device's main page from the layout a module gives: the photograph with its emulated
 * display, two framed groups of text below it, and the buttons around them. Buttons, forwarded
 * commands and keys on the photograph all end in OnButton, which passes the command to the parent.
 * Drawing also records positions that other methods rely on: DrawDeviceDisplay sets the picture
 * origin used to test clicks on keys, and DrawInfoTexts sets the groups' area from which OnSize
 * places the bottom buttons. The texts are refreshed through InitPage each time they are drawn.
 */
#include "modules/kit/pages/MainPageFrame.h"

#include <algorithm>

#include "modules/kit/pages/PageButtons.h"
#include "modules/kit/pages/PageCommands.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"

namespace modkit {
namespace {

constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 5;

void DrawTransparent(CDC& dc, CBitmap& bitmap, int x, int y, int width, int height) {
    // A picture that failed to load is simply not drawn.
    if (!bitmap.GetSafeHandle()) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    // Magenta pixels are left out, and source and target have the same size, so nothing is scaled.
    dc.TransparentBlt(x, y, width, height, &memory, 0, 0, width, height, RGB(255, 0, 255));
    // The bitmap has to leave the memory context before that context goes, or it could not be
    // selected again for the next drawing.
    memory.SelectObject(old);
}

// The texts keep clear of the frame around them: the title below its top line, the last glyph of
// the widest line left of its right one.
constexpr int kFrameInset = 3;

// The group draws its texts without a border in the inset rectangle, and the frame is drawn here
// around the full one; letting the group draw it would put it against the texts.
void DisplayFramed(CDC& dc, TextItemGroup& group, const CRect& frame) {
    CRect inside = frame;
    inside.DeflateRect(kFrameInset, kFrameInset);
    group.Display(dc, inside, false, nullptr, BORDER_NONE);
    if (group.GetPenWidth() <= 0) return;
    CPen pen(PS_SOLID, group.GetPenWidth(), RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    // With the stock null brush Rectangle draws only the outline; a filled one would cover the
    // texts just drawn.
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
    dc.SelectObject(oldPen);
    if (oldBrush) dc.SelectObject(oldBrush);
}

}  // namespace

LOGFONT PageFont(const char16_t* face, LONG height, LONG weight) {
    LOGFONT font{};
    // A negative height, as in the item font's -12, asks for a character height, a positive one,
    // as in the display font's 14, for a cell height.
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Stops one short of LF_FACESIZE; the structure starts zeroed, so a longer name is cut and
    // still ends in a null.
    for (std::size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) font.lfFaceName[i] = face[i];
    return font;
}

CString LabelledLine(UINT label, const CString& value) {
    return LoadText(label) + u" : " + value;
}

CString PressureText(double value, const CString& unit) {
    CString text;
    text.Format(u"%.1f %s", value, unit);
    return text;
}

std::vector<MainPageButton> DeviceMainButtons() {
    using namespace page_commands;
    using Place = MainPageButton::Place;
    // After the place come the slot (from the top in the right column, from the left in the bottom
    // block) and the bottom block's row, 0 where it has no use. The two hidden buttons still hold
    // slots 4 and 5, so slot 6 stays below their space. The first entry also matters: OnSize gives
    // its size to all the buttons.
    return {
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
}

CPoint MorvaneButtonPlace(const MainPageButton& b, CSize size, const CRect& client, const CRect& groups) {
    // The right column from the top: each slot's y is the previous one's plus the button's height
    // and this many gaps of 5.
    constexpr int kRightColumnGaps[] = {0, 1, 0, 2, 0, 1, 0, 0};
    constexpr int g = 5;
    if (b.place == MainPageButton::Place::RightColumn) {
        int y = client.top + 20;
        // The gap index is the slot just passed. With buttons 24 high, slot 1 is 20 below the top,
        // slot 2 at 49, slot 3 at 73, slot 4 at 107, slot 5 at 131 and slot 6 at 160. Slots beyond
        // 8 would land on slot 8's place.
        for (int slot = 1; slot < b.slot && slot < static_cast<int>(std::size(kRightColumnGaps)); ++slot)
            y += size.cy + kRightColumnGaps[slot] * g;
        return {client.right - size.cx, y};
    }
    // The rows of the bottom block touch, the first lying 4 below the groups' area.
    const int y = groups.bottom + 4 + (b.row - 1) * size.cy;
    // The second column is measured from the groups' area, not from the first column at 10. With
    // that area starting at 18 and buttons 160 wide, it begins at 182, which leaves 12 after the
    // first column but only 4 before the third.
    const int columnB = groups.left + size.cx + 4;
    const int x = b.slot == 1 ? 10 : b.slot == 2 ? columnB : columnB + size.cx + 4;
    return {x, y};
}

MainPageLayout MorvaneMainPageLayout() {
    using namespace page_commands;
    MainPageLayout layout;
    layout.buttons = DeviceMainButtons();
    layout.forwarded = {ID_PRINT};
    layout.placeButton = MorvaneButtonPlace;
    // The display, the model text and the keys are given relative to the photograph's top left
    // corner; drawing and KeyRect add the picture origin.
    layout.display = CRect(142, 163, 142 + 91, 163 + 61);
    layout.modelAt = CPoint(50, 298);
    layout.modelBackground = RGB(222, 223, 224);
    layout.keys = {{CRect(200, 271, 200 + 34, 271 + 20), ID_ONOFF_KEY},
                   {CRect(142, 271, 142 + 34, 271 + 20), ID_SETTINGS_KEY}};
    return layout;
}

// The result points into the vector, so it is good only until buttons are added or removed.
MainPageButton* FindButton(std::vector<MainPageButton>& buttons, UINT command) {
    const auto b = std::find_if(buttons.begin(), buttons.end(),
                                [command](const MainPageButton& button) { return button.command == command; });
    return b == buttons.end() ? nullptr : &*b;
}

// Splits a display string into plain text and icon flags. A character listed in the layout's codes
// becomes a space and raises its icon: between two letters it leaves a gap, at either end it is
// trimmed away. A code whose icon is negative or past the layout's icons is blanked without
// raising one.
MainPageFrame::LcdLine MainPageFrame::DecodeLCD(const CString& lcd, const MainPageLayout& layout) {
    LcdLine out;
    out.icons.assign(layout.icons.size(), false);
    CString line;
    for (int i = 0; i < lcd.GetLength(); ++i) {
        const char16_t c = lcd[i];
        const auto code = std::find_if(layout.codes.begin(), layout.codes.end(),
                                       [c](const MainPageLayout::Code& k) { return k.code == c; });
        if (code == layout.codes.end()) {
            line += c;
            continue;
        }
        line += u' ';
        if (code->icon >= 0 && static_cast<std::size_t>(code->icon) < out.icons.size())
            out.icons[static_cast<std::size_t>(code->icon)] = true;
    }
    line.Trim();
    out.text = line;
    return out;
}

MainPageFrame::MainPageFrame(CPPCData* data, MainPageLayout layout) : Page_BaseView(data), m_Layout(std::move(layout)) {
    m_ItemFont = PageFont(u"Arial", -12, FW_DONTCARE);
    // Read from m_Layout, because the parameter has been moved from by now.
    for (const MainPageButton& b : m_Layout.buttons) MapCommandRange(b.command, b.command, &MainPageFrame::OnCommandId);
    for (UINT command : m_Layout.forwarded) MapCommandRange(command, command, &MainPageFrame::OnCommandId);
    for (const MainPageLayout::Key& key : m_Layout.keys)
        MapCommandRange(key.command, key.command, &MainPageFrame::OnCommandId);
    // Only the objects are made here; their windows follow in OnCreate. m_Buttons[i] belongs to
    // m_Layout.buttons[i], so the layout's list must keep its order and length afterwards.
    for (std::size_t i = 0; i < m_Layout.buttons.size(); ++i) m_Buttons.push_back(std::make_unique<MyButton>());
}

MainPageFrame::~MainPageFrame() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
}

void MainPageFrame::OnCommandId(UINT command) {
    OnButton(command);
}

void MainPageFrame::OnButton(UINT command) {
    SendToParent(command);
}

void MainPageFrame::ClearGroups() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
}

void MainPageFrame::FillGroups(const Identity& identity, const std::vector<CString>& settingsLines) {
    // Without this, each refresh would add the lines again below the old ones.
    ClearGroups();
    TextItem title(LoadText(2487), m_ItemFont, 0, CPoint(0, 0));
    m_IdentityGroup.SetTextItemGroupTitle(title);
    title.SetTextItemText(LoadText(2448));
    m_SettingsGroup.SetTextItemGroupTitle(title);
    // A 1-pixel frame, as the platform draws a pen of width 0.
    m_IdentityGroup.SetPenWidth(1);
    m_SettingsGroup.SetPenWidth(1);

    // One item serves for every line, so they share font, colour and position and only the text
    // changes.
    TextItem line;
    line.SetTextItemLogFont(m_ItemFont);
    line.SetTextItemColor(m_Layout.valueColour);
    line.SetTextItemPosition(CPoint(5, 15), 0);
    const auto add = [&line](TextItemGroup& group, const CString& text) {
        line.SetTextItemText(text);
        group.AddTextItem(line);
    };
    CString hours;
    // Hours are padded to five digits and minutes to two: 12 hours and 5 minutes read 00012h05min.
    hours.Format(u"%05dh%02dmin", identity.hours, identity.minutes);
    add(m_IdentityGroup, LabelledLine(2482, identity.patientReference));
    add(m_IdentityGroup, LabelledLine(2483, identity.serialNumber));
    add(m_IdentityGroup, LabelledLine(2485, identity.softwareVersion));
    add(m_IdentityGroup, LabelledLine(2484, identity.inventoryNumber));
    add(m_IdentityGroup, LabelledLine(2430, hours));
    add(m_IdentityGroup, u" ");
    for (const CString& text : settingsLines) add(m_SettingsGroup, text);
}

// Null for a command that has no button in the layout; a button found may not have its window yet.
MyButton* MainPageFrame::Button(UINT command) {
    for (std::size_t i = 0; i < m_Layout.buttons.size(); ++i)
        if (m_Layout.buttons[i].command == command) return m_Buttons[i].get();
    return nullptr;
}

CRect MainPageFrame::KeyRect(std::size_t key) const {
    // An empty rectangle contains no point, so an unknown key can never be hit.
    if (key >= m_Layout.keys.size()) return CRect();
    CRect rect = m_Layout.keys[key].rect;
    rect.OffsetRect(m_PictureOrigin.x, m_PictureOrigin.y);
    return rect;
}

int MainPageFrame::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    for (std::size_t i = 0; i < m_Layout.buttons.size(); ++i) {
        const MainPageButton& b = m_Layout.buttons[i];
        if (m_Layout.makeButton)
            m_Layout.makeButton(*m_Buttons[i], this, b.label, b.command, b.visible);
        else
            CreatePageButton(*m_Buttons[i], this, b.label, b.command, b.visible);
    }
    // If the photograph does not load, its width and height keep their earlier values, and the
    // height still decides where the text groups start.
    if (m_Photograph.LoadBitmap(m_Layout.photograph)) {
        BITMAP info{};
        m_Photograph.GetBitmap(&info);
        m_PictureWidth = info.bmWidth;
        m_PictureHeight = info.bmHeight;
    }
    for (const MainPageLayout::Icon& icon : m_Layout.icons) {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->LoadBitmap(icon.bitmap);
        // Added even when loading failed, so that the icons keep the same indices as the layout's
        // and DecodeLCD's flags.
        m_Icons.push_back(std::move(bitmap));
    }
    return 0;
}

void MainPageFrame::OnDestroy() {
    m_IdentityGroup.Clear();
    m_SettingsGroup.Clear();
    for (auto& button : m_Buttons)
        if (button->GetSafeHwnd()) button->DestroyWindow();
    m_Photograph.DeleteObject();
    for (auto& icon : m_Icons) icon->DeleteObject();
    Page_BaseView::OnDestroy();
}

void MainPageFrame::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    // An empty client area, as when the window is minimised, leaves the buttons where they were.
    if (cx <= 0 || cy <= 0) return;
    // Must precede the placing below, because it brings up to date the groups' area that the
    // bottom buttons hang from.
    DrawInfoTexts();
    // Every button takes the size of the first one's face.
    CSize size(160, 24);
    if (!m_Buttons.empty() && m_Buttons.front()->GetSafeHwnd()) {
        CRect face;
        m_Buttons.front()->GetClientRect(&face);
        if (face.Width() > 0 && face.Height() > 0) size = CSize(face.Width(), face.Height());
    }
    CRect client;
    GetClientRect(&client);
    for (std::size_t i = 0; i < m_Layout.buttons.size(); ++i) {
        const MainPageButton& b = m_Layout.buttons[i];
        MyButton& button = *m_Buttons[i];
        if (!button.GetSafeHwnd()) continue;
        // A button the layout keeps hidden is hidden again, whatever showed it.
        if (!b.visible) button.ShowWindow(SW_HIDE);
        if (m_Layout.placeButton) {
            const CPoint at = m_Layout.placeButton(b, size, client, m_GroupsArea);
            button.MoveWindow(at.x, at.y, size.cx, size.cy);
        } else if (b.place == MainPageButton::Place::RightColumn) {
            // Even spacing when the layout places nothing itself: with buttons 24 high, slot 3 is
            // at 20 + 2 * 29 = 78 below the top.
            button.MoveWindow(client.right - size.cx, client.top + 20 + (b.slot - 1) * (size.cy + 5), size.cx, size.cy);
        } else {
            // With buttons 160 wide, slots 1, 2 and 3 start at 10, 174 and 338.
            button.MoveWindow(10 + (b.slot - 1) * (size.cx + 4), m_GroupsArea.bottom + 4 + (b.row - 1) * (size.cy + 4),
                              size.cx, size.cy);
        }
    }
}

void MainPageFrame::OnPaint() {
    CPaintDC dc(this);
    DrawDeviceDisplay(dc);
    DrawInfoTexts(dc);
}

int MainPageFrame::UpdateDisplay() {
    // Draws at once through client contexts instead of waiting for a paint; a hidden page is
    // skipped, since OnPaint draws the same content once it is shown.
    if (GetSafeHwnd() && IsWindowVisible()) {
        DrawDeviceDisplay();
        DrawInfoTexts();
    }
    return 0;
}

void MainPageFrame::DrawDeviceDisplay() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    DrawDeviceDisplay(dc);
}

void MainPageFrame::DrawDeviceDisplay(CDC& dc) {
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    // Kept for KeyRect, so clicks are tested against the place where the photograph was last
    // drawn.
    m_PictureOrigin = CPoint(window.left + kPictureLeft, kPictureTop);
    const CPoint& P = m_PictureOrigin;
    DrawTransparent(dc, m_Photograph, P.x, P.y, m_PictureWidth, m_PictureHeight);
    CRect L = m_Layout.display;
    L.OffsetRect(P.x, P.y);
    // Covers the previous text and icons, which would otherwise show through when the display is
    // redrawn without an erase.
    dc.FillSolidRect(&L, m_Layout.displayColour);

    const LcdLine line = DecodeLCD(DisplayText(), m_Layout);
    const LOGFONT displayFont = PageFont(u"arial", 14, FW_BOLD);
    CFont font;
    font.CreateFontIndirect(&displayFont);
    CFont* oldFont = dc.SelectObject(&font);
    // Drawn in the context's default colours, before the background mode changes.
    const CSize extent = dc.GetTextExtent(line.text);
    if (!line.text.IsEmpty()) dc.TextOut(L.left + (L.Width() - extent.cx) / 2, L.top + L.Height() / 2, line.text);
    // A layout with a model background gets the text on a box of that colour; without one the
    // photograph shows between the letters. The old colour is restored only where it was replaced.
    const int oldMode = dc.SetBkMode(m_Layout.modelBackground ? OPAQUE : TRANSPARENT);
    const COLORREF oldBack = m_Layout.modelBackground ? dc.SetBkColor(*m_Layout.modelBackground) : 0;
    dc.TextOut(P.x + m_Layout.modelAt.x, P.y + m_Layout.modelAt.y, ModelText());
    if (m_Layout.modelBackground) dc.SetBkColor(oldBack);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    font.DeleteObject();

    const int y = L.top + L.Height() / 2 + 2;
    // Both bounds are needed, as the bitmaps exist only after OnCreate while the flags follow the
    // layout.
    for (std::size_t i = 0; i < m_Icons.size() && i < line.icons.size(); ++i) {
        if (!line.icons[i]) continue;
        const int x = m_Layout.icons[i].right ? L.right - kIconWidth - 4 : L.left + 4;
        DrawTransparent(dc, *m_Icons[i], x, y, kIconWidth, kIconHeight);
    }
}

void MainPageFrame::DrawInfoTexts() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    DrawInfoTexts(dc);
}

void MainPageFrame::DrawInfoTexts(CDC& dc) {
    // Refreshes the texts before they are measured. An InitPage that called DrawInfoTexts would
    // therefore recurse without end.
    InitPage();
    const CSize a = m_IdentityGroup.GetTextExtent(dc);
    const CSize b = m_SettingsGroup.GetTextExtent(dc);
    // Both frames take the larger width and height so that they match. With 200 by 120, each is
    // 206 by 126; the first spans 20 to 226 and the second starts at 246.
    const int W = std::max(a.cx, b.cx);
    const int H = std::max(a.cy, b.cy);
    if (W == 0 && H == 0) return;
    const int top = m_PictureHeight + 10;
    const CRect identity(20, top, 20 + W + 2 * kFrameInset, top + H + 2 * kFrameInset);
    CRect settings = identity;
    settings.OffsetRect(identity.Width() + 20, 0);
    CRect area = identity;
    area.InflateRect(2, 2);
    CRect grown = settings;
    grown.InflateRect(2, 2);
    area.UnionRect(CRect(area), grown);
    // Compared before the old area is overwritten: when the groups change size, the old area is
    // repainted to clear what the new one no longer covers. Equal areas invalidate nothing, which
    // keeps OnPaint from triggering itself again and again.
    if (area != m_GroupsArea) InvalidateRect(&m_GroupsArea);
    m_GroupsArea = area;
    dc.FillSolidRect(&m_GroupsArea, kGroupsBackground);
    m_IdentityFrame = identity;
    m_SettingsFrame = settings;
    DisplayFramed(dc, m_IdentityGroup, identity);
    DisplayFramed(dc, m_SettingsGroup, settings);
}

// There is no break after a hit, so a point within two overlapping keys sends both commands. The
// base class receives the click in either case.
void MainPageFrame::OnLButtonUp(UINT flags, CPoint point) {
    // Every key is tested.
    for (std::size_t i = 0; i < m_Layout.keys.size(); ++i)
        if (KeyRect(i).PtInRect(point)) OnButton(m_Layout.keys[i].command);
    Page_BaseView::OnLButtonUp(flags, point);
}

}  // namespace modkit
