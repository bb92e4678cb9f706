/*
 * Draws a button from up to four state pictures, with an optional label and icon. Pictures come
 * from files, from resources or as handles, and the SetBitmaps methods enter them in m_records,
 * the table that DrawItem reads through ChooseState. The records borrow the handles held by the
 * CBitmap members but own those passed in as handles, so FreeResources has to empty them before a
 * picture is replaced. CreateFrame builds a whole framed button in one call; the mouse and key
 * handlers look after the hover state, the hand cursor and the Alt+S shortcut.
 */
#include "common/controls/MyButton.h"

#include <QImage>

#include "common/base/CommonLibrary.h"
#include "common/controls/ControlFonts.h"
#include "common/controls/ControlMessages.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(MyButton, CBitmapButton)

namespace {

constexpr UINT kKeyS = 0x53;
// Key-up data of S released with Alt held: scan code 0x1F, Alt, previously down, released.
constexpr UINT kAltSReleased = 0xE01F;

// A negative size tells callers that the picture could not be read; they test cx.
CSize PictureSize(HBITMAP picture) {
    CBitmap* bitmap = CBitmap::FromHandle(picture);
    BITMAP info{};
    if (!bitmap || !bitmap->GetBitmap(&info)) return CSize(-1, -1);
    return CSize(info.bmWidth, info.bmHeight);
}

// The mask of a picture, made on a copy: the state pictures keep their transparent colour, by
// which they are drawn.
HBITMAP MaskOfCopy(HBITMAP picture, CSize size, COLORREF transparent) {
    CBitmap* source = CBitmap::FromHandle(picture);
    if (!source || !source->GetImage()) return nullptr;
    CBitmap copy;
    if (!copy.CreateFromImage(*source->GetImage())) return nullptr;
    return MyButton::CreateBitmapMask(copy, static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy), transparent);
}

}  // namespace

MyButton::MyButton() = default;

MyButton::~MyButton() {
    // The masks and owned pictures are bare handles that no member object would delete.
    FreeResources(FALSE);
}

BOOL MyButton::Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    m_parent = parent;
    return CBitmapButton::Create(caption, style, rect, parent, id);
}

void MyButton::MakeLabelFont() {
    if (!m_labelFont.GetSafeHandle()) common::controls::CreateControlFont(m_labelFont, {u"Arial", -11, FW_BOLD});
    // BS_OWNERDRAW is a value of several bits, so the whole of it is compared: a test for any one
    // bit would also accept other button types. Without this style DrawItem is not called.
    if ((GetStyle() & BS_OWNERDRAW) != BS_OWNERDRAW) ModifyStyle(0, BS_OWNERDRAW);
}

void MyButton::PreSubclassWindow() {
    CBitmapButton::PreSubclassWindow();
    MakeLabelFont();
}

int MyButton::OnCreate(LPCREATESTRUCT cs) {
    if (CBitmapButton::OnCreate(cs) == -1) return -1;
    MakeLabelFont();
    return 0;
}

CBitmap* MyButton::Picture(int state) {
    switch (state) {
        case kUp:
            return &m_bitmap;
        case kDown:
            return &m_bitmapSel;
        case kHover:
            return &m_bitmapFocus;
        default:
            return &m_bitmapDisabled;
    }
}

bool MyButton::LoadButImage(const CString& base) {
    static constexpr const char16_t* kSuffix[kStateCount] = {u"u.bmp", u"d.bmp", u"f.bmp", u"x.bmp"};
    CBitmap loaded[kStateCount];
    // The up picture is loaded into a local first, so if that load fails the button keeps what it
    // had. For the base but_frame50 the file is but_frame50u.bmp.
    if (!loaded[kUp].LoadFromFile(base + kSuffix[kUp])) return false;
    for (int state = kUp; state < kStateCount; ++state) {
        // A missing file for another state is no failure; that state keeps the picture it already
        // had.
        if (state != kUp && !loaded[state].LoadFromFile(base + kSuffix[state])) continue;
        FreeResources(FALSE);
        Picture(state)->DeleteObject();
        Picture(state)->Attach(loaded[state].Detach());
    }
    if (SetBitmaps() != 0) return false;
    const CSize size = PictureSize(m_bitmap);
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    return true;
}

bool MyButton::LoadButImage(const platform::ResourceModule* module, UINT upId, UINT downId, UINT hoverId,
                            UINT disabledId) {
    const UINT ids[kStateCount] = {upId, downId, hoverId, disabledId};
    FreeResources(FALSE);
    bool up = false;
    for (int state = kUp; state < kStateCount; ++state) {
        // An id of 0 leaves that state's picture in place, but an up id of 0 makes the call return
        // false with the records empty.
        if (ids[state] == 0) continue;
        // A failed load leaves the state without a picture.
        Picture(state)->DeleteObject();
        const BOOL ok =
            module ? Picture(state)->LoadBitmap(ids[state], module) : Picture(state)->LoadBitmap(ids[state]);
        if (state == kUp) up = ok;
    }
    if (!up) return false;
    if (SetBitmaps() != 0) return false;
    const CSize size = PictureSize(m_bitmap);
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    return true;
}

// Returns 0 on success and also when there is no up picture, which leaves the records empty; 1
// means an unreadable size, 2 a failed mask. The records are not marked as owned here, since the
// CBitmap members delete these pictures.
DWORD MyButton::SetBitmaps() {
    FreeResources(FALSE);
    if (!m_bitmap.GetSafeHandle()) return 0;
    for (int state = kUp; state < kStateCount; ++state) {
        CBitmap* picture = Picture(state);
        if (!picture->GetSafeHandle()) continue;
        const CSize size = PictureSize(*picture);
        if (size.cx < 0) {
            FreeResources(FALSE);
            return 1;
        }
        StateRecord& record = m_records[state];
        record.picture = *picture;
        record.width = size.cx;
        record.height = size.cy;
        record.transparent = kTransparent;
        record.mask = MaskOfCopy(*picture, size, kTransparent);
        if (!record.mask) {
            FreeResources(FALSE);
            return 2;
        }
    }
    if (m_hWnd) RedrawWindow();
    return 0;
}

DWORD MyButton::SetBitmaps(HBITMAP up, COLORREF upTransparent, HBITMAP down, COLORREF downTransparent) {
    FreeResources(FALSE);
    const HBITMAP pictures[2] = {up, down};
    const COLORREF keys[2] = {upTransparent, downTransparent};
    for (int state = kUp; state <= kDown; ++state) {
        if (!pictures[state]) continue;
        StateRecord& record = m_records[state];
        record.picture = pictures[state];
        // Ownership is taken before the checks, so a failure below deletes this picture too. If
        // the up picture fails, the down handle has not been reached and stays with the caller.
        record.owned = true;
        const CSize size = PictureSize(pictures[state]);
        if (size.cx < 0) {
            FreeResources(FALSE);
            return 1;
        }
        record.width = size.cx;
        record.height = size.cy;
        record.transparent = keys[state];
        record.mask = MaskOfCopy(pictures[state], size, keys[state]);
        if (!record.mask) {
            FreeResources(FALSE);
            return 2;
        }
    }
    if (m_hWnd) RedrawWindow();
    return 0;
}

// The mask goes to the caller, who must delete it, and the picture itself is changed: its
// transparent pixels turn black. Hence the copy in MaskOfCopy.
HBITMAP MyButton::CreateBitmapMask(HBITMAP picture, DWORD width, DWORD height, COLORREF transparent) {
    CBitmap* source = CBitmap::FromHandle(picture);
    if (!source) return nullptr;
    CBitmap mask;
    if (!mask.CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 1, nullptr)) return nullptr;
    CDC pictureDC;
    CDC maskDC;
    pictureDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap* oldPicture = pictureDC.SelectObject(source);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    // Colour to monochrome: white where the picture has the background colour.
    pictureDC.SetBkColor(transparent);
    maskDC.BitBlt(0, 0, static_cast<int>(width), static_cast<int>(height), &pictureDC, 0, 0, SRCCOPY);
    // Monochrome to colour: white becomes black, black white; AND blacks out the transparent pixels.
    pictureDC.SetTextColor(RGB(255, 255, 255));
    pictureDC.SetBkColor(RGB(0, 0, 0));
    // Where the mask is 1, at a transparent pixel, the AND is with black and gives 0; where it is
    // 0 the AND is with white and keeps the colour.
    pictureDC.BitBlt(0, 0, static_cast<int>(width), static_cast<int>(height), &maskDC, 0, 0, SRCAND);
    // Both bitmaps leave their DCs before the mask is handed out, since a bitmap still selected in
    // one DC cannot be selected into another.
    pictureDC.SelectObject(oldPicture);
    maskDC.SelectObject(oldMask);
    return reinterpret_cast<HBITMAP>(mask.Detach());
}

void MyButton::FreeResources(BOOL) {
    for (StateRecord& record : m_records) {
        if (record.mask) ::DeleteObject(reinterpret_cast<HGDIOBJ>(record.mask));
        if (record.owned && record.picture) ::DeleteObject(reinterpret_cast<HGDIOBJ>(record.picture));
        // The cleared record makes a second call harmless and stops DrawItem from using a dead
        // handle.
        record = StateRecord{};
    }
}

CString MyButton::FrameName(int width) {
    switch (width) {
        case BW_FRAME12:
            return u"but_frame12";
        case BW_FRAME30:
            return u"but_frame30";
        case BW_FRAME50:
            return u"but_frame50";
        case BW_FRAME160:
            return u"but_frame160";
        case BW_FRAME256:
            return u"but_frame256";
        default:
            return u"but_frame00";
    }
}

// Returns 1 on success, 0 when the window or its pictures cannot be made. The up picture sets the
// final size, so of rect only the position lasts. An icon that fails to load is no error: the
// button comes up without it.
int MyButton::CreateFrame(CString folder, BUTTON_WIDTH width, const RECT& rect, CWnd* parent, CString label, int id,
                          int iconId) {
    const CString base = folder + FrameName(width);
    m_controlId = id;
    m_iconId = iconId;
    m_label = std::move(label);
    m_hover = false;
    // Created through the framework's own Create: a framed button remembers no parent.
    if (!CBitmapButton::Create(u"but_frame", WS_CHILD | WS_VISIBLE | BS_BITMAP, rect, parent, static_cast<UINT>(id)))
        return 0;
    if (!LoadButImage(base)) {
        DestroyWindow();
        return 0;
    }
    if (iconId != 0) {
        m_icon.DeleteObject();
        if (m_icon.LoadBitmap(static_cast<UINT>(iconId))) {
            BITMAP info{};
            m_icon.GetBitmap(&info);
            m_iconWidth = info.bmWidth;
            m_iconHeight = info.bmHeight;
        }
    }
    Invalidate();
    return 1;
}

// Owners call this when the parent's background changed; the parent shows through at the next
// drawing, so only the repaint is left to do.
void MyButton::DrawTransparent(BOOL repaint) {
    if (repaint) Invalidate();
}

void MyButton::DeSelected() {
    m_selected = false;
    if (m_hWnd) RedrawWindow();
}

BOOL MyButton::DestroyWindow() {
    m_labelFont.DeleteObject();
    m_icon.DeleteObject();
    m_iconWidth = m_iconHeight = 0;
    return CBitmapButton::DestroyWindow();
}

// Pressed wins over hover, and hover over disabled; a state without a picture falls through to the
// next test. With only up and disabled pictures, a button both pressed and disabled shows the
// disabled one.
MyButton::State MyButton::ChooseState(UINT itemState) const {
    if (((itemState & ODS_SELECTED) || m_selected) && m_records[kDown].picture) return kDown;
    if (m_hover && m_records[kHover].picture) return kHover;
    if ((itemState & ODS_DISABLED) && m_records[kDisabled].picture) return kDisabled;
    return kUp;
}

void MyButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = dis->hDC;
    const CRect item(dis->rcItem);
    dc->SetBkMode(TRANSPARENT);

    // The button's surface shows the parent where nothing is drawn, so the picture goes on with
    // its transparent colour left out; the parent's pixels need no copy.
    const StateRecord& record = m_records[ChooseState(dis->itemState)];
    if (record.picture) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(CBitmap::FromHandle(record.picture));
        dc->TransparentBlt(item.left, item.top, record.width, record.height, &memory, 0, 0, record.width, record.height,
                           record.transparent);
        memory.SelectObject(old);
    }

    if (!m_label.IsEmpty()) {
        CFont* old = m_labelFont.GetSafeHandle() ? dc->SelectObject(&m_labelFont) : nullptr;
        const CSize size = dc->GetTextExtent(m_label);
        // The label is centred on the up picture in every state, so it stays put when the state
        // pictures differ in size. With a 100 by 30 picture, a 40 by 14 label and an icon 16 wide,
        // x is 8 + 30 = 38 and y is 8.
        const int width = m_records[kUp].width;
        const int height = m_records[kUp].height;
        dc->TextOut(m_iconWidth / 2 + (width - size.cx) / 2, (height - size.cy) / 2, m_label);
        if (old) dc->SelectObject(old);
    }

    if (m_icon.GetSafeHandle()) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&m_icon);
        dc->TransparentBlt(item.left + 10, (item.bottom - m_iconHeight - item.top) / 2, m_iconWidth, m_iconHeight,
                           &memory, 0, 0, m_iconWidth, m_iconHeight, kTransparent);
        memory.SelectObject(old);
    }
}

void MyButton::OnMouseMove(UINT flags, CPoint point) {
    CBitmapButton::OnMouseMove(flags, point);
    if (!m_hover) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        // A leave request is used up when the leave message comes, so each entry asks again.
        // Without a request nothing would clear m_hover, which is why the flag is set only on
        // success.
        if (TrackMouseEvent(&track)) {
            m_hover = true;
            Invalidate();
        }
    }
}

void MyButton::OnMouseLeave() {
    m_hover = false;
    Invalidate();
    CBitmapButton::OnMouseLeave();
}

BOOL MyButton::OnSetCursor(CWnd*, UINT, UINT message) {
    // The message is the mouse message behind this call, so the pressed hand appears when the left
    // button goes down.
    const UINT id = message == WM_LBUTTONDOWN ? common::res::IDC_CURSOR_HAND_DOWN : common::res::IDC_CURSOR_HAND;
    if (HCURSOR cursor = platform::ui::LoadCursorResource(id, GetGraphicsHINSTANCE())) SetCursor(cursor);
    // TRUE keeps the default handling from setting another cursor.
    return TRUE;
}

void MyButton::ServiceShortcut(UINT key, UINT flags) {
    // The flags must match exactly: 0xE01F is 0x1F plus 0x2000 for Alt, 0x4000 and 0x8000. Without
    // m_parent nothing is sent.
    if (key == kKeyS && flags == kAltSReleased && m_parent) m_parent->SendMessage(WM_COMMAND, ID_SERVICE_OPTIONS, 0);
}

void MyButton::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    ServiceShortcut(key, flags);
    CBitmapButton::OnKeyUp(key, repeatCount, flags);
}

void MyButton::OnSysKeyUp(UINT key, UINT repeatCount, UINT flags) {
    // A key released while Alt is down arrives as a system key, so Alt+S normally comes this way.
    ServiceShortcut(key, flags);
    CBitmapButton::OnSysKeyUp(key, repeatCount, flags);
}

HBRUSH MyButton::CtlColor(CDC*, UINT) {
    return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
