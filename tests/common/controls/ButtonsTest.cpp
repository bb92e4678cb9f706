// The picture buttons: state pictures and their choice, magenta showing the parent, labels, the
// service shortcut, framed and language buttons, and the graphic button's notification.

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "common/base/CommonLibrary.h"
#include "common/controls/CLanguageButton.h"
#include "common/controls/CSmartGfxButtonCtrl.h"
#include "common/controls/ControlMessages.h"
#include "common/controls/MyButton.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"
#include "tests/common/controls/ControlsFixture.h"

namespace {

using namespace controls_test;

// A 40 x 20 face of one colour with a magenta band on its left quarter.
QImage Face(QColor colour) {
    // The band covers x 0 to 9, so the tests probe x = 5 for the transparent part and x = 20 or 30
    // for the face colour.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) image.setPixelColor(x, y, QColor(255, 0, 255));
    return image;
}

// Writes base + "u.bmp" ... for the states named in `states` ("udfx").
CString WriteFaces(const QTemporaryDir& dir, const char* name, const char* states) {
    const QString base = dir.filePath(name);
    const struct {
        char state;
        QColor colour;
    } faces[] = {
        {'u', QColor(200, 0, 0)}, {'d', QColor(0, 0, 200)}, {'f', QColor(0, 200, 200)}, {'x', QColor(90, 90, 90)}};
    // A state not named in `states` gets no file, which is how the tests stage a missing picture;
    // an empty `states` writes nothing at all.
    for (const auto& f : faces)
        if (std::string(states).find(f.state) != std::string::npos)
            Face(f.colour).save(base + QChar(f.state) + ".bmp", "BMP");
    // The base has neither state letter nor extension; the loading button is expected to find the
    // files from it.
    return CString::FromUtf8(base.toStdString());
}

class Buttons : public ControlsTest {};

TEST_F(Buttons, StateChoiceFallsBackToTheUpPicture) {
    QTemporaryDir dir;
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton full;
    MyButton upOnly;
    ASSERT_TRUE(full.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 11));
    ASSERT_TRUE(upOnly.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 40, 10, 50), &host, 12));
    ASSERT_TRUE(full.LoadButImage(WriteFaces(dir, "full", "udfx")));
    ASSERT_TRUE(upOnly.LoadButImage(WriteFaces(dir, "uponly", "u")));
    // No file exists under this base, so even the up picture is missing and the load is refused.
    EXPECT_FALSE(upOnly.LoadButImage(WriteFaces(dir, "none", "")));

    // Pressed wins over disabled, as the last row shows. A button with only an up picture answers
    // kUp in every row, whatever state is asked for.
    const struct {
        UINT itemState;
        bool selected;
        MyButton::State full, upOnly;
    } cases[] = {
        {0, false, MyButton::kUp, MyButton::kUp},
        {ODS_SELECTED, false, MyButton::kDown, MyButton::kUp},
        {0, true, MyButton::kDown, MyButton::kUp},
        {ODS_DISABLED, false, MyButton::kDisabled, MyButton::kUp},
        {ODS_SELECTED | ODS_DISABLED, false, MyButton::kDown, MyButton::kUp},
    };
    for (const auto& c : cases) {
        // Selected() holds the button down without ODS_SELECTED in the item state, so the third
        // row gets kDown from an item state of 0.
        if (c.selected) full.Selected(), upOnly.Selected();
        EXPECT_EQ(full.ChooseState(c.itemState), c.full) << c.itemState << " " << c.selected;
        EXPECT_EQ(upOnly.ChooseState(c.itemState), c.upOnly) << c.itemState << " " << c.selected;
        // Releases both buttons again, or the held state of the third row would turn the disabled
        // row after it into kDown.
        full.DeSelected();
        upOnly.DeSelected();
    }
    // Sized to the up picture.
    CRect rect;
    // The button was created as 10 x 10, so 40 x 20 can only come from the loaded picture.
    full.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(40, 20));
}

TEST_F(Buttons, ResourcePicturesNeedTheUpPicture) {
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 11));
    const auto* library = GetGraphicsHINSTANCE();
    // The first id is the up picture and the second the down one. A valid down picture doesn't
    // make up for a missing up picture, whether its id is 0 or names no resource.
    EXPECT_FALSE(button.LoadButImage(library, 0, common::res::IDB_NAV_BULLET, 0, 0));
    EXPECT_FALSE(button.LoadButImage(library, 59999, 0, 0, 0));
    // A failed hover picture doesn't fail the call: only the up picture is required, and the
    // button does without the other.
    ASSERT_TRUE(button.LoadButImage(library, common::res::IDB_TITLE_BAR, common::res::IDB_NAV_BULLET, 59999, 0));
    EXPECT_TRUE(button.HasPicture(MyButton::kUp));
    EXPECT_TRUE(button.HasPicture(MyButton::kDown));
    EXPECT_FALSE(button.HasPicture(MyButton::kHover));  // its load failed
    CRect rect;
    button.GetWindowRect(&rect);
    // The size comes from the up picture, IDB_TITLE_BAR, which is 26 x 26.
    EXPECT_EQ(rect.Size(), CSize(26, 26));

    // Pictures handed over by the caller, each with its own transparent colour: green in the
    // down picture is its transparent colour, and its magenta band is drawn.
    CBitmap up;
    CBitmap down;
    ASSERT_TRUE(up.CreateFromImage(Face(QColor(200, 0, 0))));
    QImage green = Face(QColor(0, 255, 0));
    ASSERT_TRUE(down.CreateFromImage(green));
    // Detach gives up each handle without deleting it, so the local CBitmap objects don't destroy
    // pictures the button has been given when they go out of scope.
    EXPECT_EQ(button.SetBitmaps(reinterpret_cast<HBITMAP>(up.Detach()), MyButton::kTransparent,
                                reinterpret_cast<HBITMAP>(down.Detach()), RGB(0, 255, 0)),
              0u);
    button.DeSelected();
    const QImage released = Grab(host);
    // The button sits at the host's origin, so host and button coordinates agree here. x = 5 lies
    // in the magenta band, which lets the host through.
    EXPECT_EQ(PixelOf(released, 5, 10), kHostColour);
    EXPECT_EQ(PixelOf(released, 20, 10), RGB(200, 0, 0));
    button.Selected();
    button.RedrawWindow();
    // The same point in the down picture stays magenta, because there only green is transparent.
    EXPECT_EQ(PixelOf(Grab(host), 5, 10), RGB(255, 0, 255));
}

TEST_F(Buttons, HoverPictureOnlyWhileTheMouseIsOver) {
    QTemporaryDir dir;
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton button;
    MyButton noHover;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 11));
    ASSERT_TRUE(noHover.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 40, 10, 50), &host, 12));
    ASSERT_TRUE(button.LoadButImage(WriteFaces(dir, "a", "udf")));
    ASSERT_TRUE(noHover.LoadButImage(WriteFaces(dir, "b", "ud")));
    // The point (20, 10) lies inside the 40 x 20 size taken from the picture, though outside the
    // 10 x 10 rectangle used at creation.
    for (MyButton* b : {&button, &noHover}) b->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(button.ChooseState(0), MyButton::kHover);
    // The mouse is over this button as well, but without an "f" file it stays with the up picture.
    EXPECT_EQ(noHover.ChooseState(0), MyButton::kUp);
    EXPECT_EQ(PixelOf(Grab(button), 30, 10), RGB(0, 200, 200));
    // Sent by hand, as no real mouse leaves the window in the test; it has to clear the hover
    // state and bring the up picture back.
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.IsHover());
    EXPECT_EQ(PixelOf(Grab(button), 30, 10), RGB(200, 0, 0));
}

TEST_F(Buttons, MagentaShowsTheParentAndTheMaskMarksIt) {
    QTemporaryDir dir;
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 30, 30), &host, 11));
    ASSERT_TRUE(button.LoadButImage(WriteFaces(dir, "m", "u")));
    const QImage image = Grab(host);
    // The button starts at (20, 20), so host point (25, 30) is button point (5, 10) in the band,
    // and (50, 30) is (30, 10) on the face.
    EXPECT_EQ(PixelOf(image, 20 + 5, 30), kHostColour);
    EXPECT_EQ(PixelOf(image, 20 + 30, 30), RGB(200, 0, 0));

    CBitmap picture;
    ASSERT_TRUE(picture.CreateFromImage(Face(QColor(200, 0, 0))));
    CBitmap mask;
    // The mask comes back as a raw handle, which the CBitmap takes over and frees. The call also
    // changes `picture` itself, as the last two checks show.
    mask.Attach(reinterpret_cast<HGDIOBJ>(MyButton::CreateBitmapMask(picture, 40, 20, MyButton::kTransparent)));
    ASSERT_NE(mask.GetSafeHandle(), nullptr);
    const QImage* maskImage = mask.GetImage();
    const QImage* pictureImage = picture.GetImage();
    ASSERT_TRUE(maskImage && pictureImage);
    // White marks the transparent pixels and black the opaque ones. The picture's own transparent
    // pixels turn black, so combining it by OR over a background cut out with the mask adds
    // nothing there.
    EXPECT_EQ(QColor(maskImage->pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(maskImage->pixel(30, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(pictureImage->pixel(5, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(pictureImage->pixel(30, 5)), QColor(200, 0, 0));
}

TEST_F(Buttons, AltSReleasedSendsServiceOptionsToTheRememberedParentOnly) {
    QTemporaryDir dir;
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton created;
    ASSERT_TRUE(created.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 11));
    MyButton framed;
    // The folder is still empty, so creation reports 0. The same object is used again below, which
    // shows that a failed attempt leaves it usable.
    ASSERT_EQ(framed.CreateFrame(CString::FromUtf8(dir.path().toStdString() + "/"), BW_FRAME30, CRect(0, 40, 10, 50),
                                 &host, u"", 12, 0),
              0);  // no frame pictures yet
    WriteFaces(dir, "but_frame30", "udfx");
    ASSERT_EQ(framed.CreateFrame(CString::FromUtf8(dir.path().toStdString() + "/"), BW_FRAME30, CRect(0, 40, 10, 50),
                                 &host, u"", 12, 0),
              1);

    // Counts only commands with a zero lParam, the form that carries no control handle, so
    // ordinary button notifications don't count.
    const auto commands = [&host] {
        int n = 0;
        for (const Message& m : host.received)
            n += m.message == WM_COMMAND && m.wParam == ID_SERVICE_OPTIONS && m.lParam == 0;
        return n;
    };
    // The flags form the high word of a key message's lParam, where 0x2000 says Alt is held:
    // 0xE01F has that bit and 0xC01F lacks it. The framed button sends nothing even with the right
    // keys, because CreateFrame leaves no parent remembered.
    const struct {
        MyButton* button;
        UINT message;
        WPARAM key;
        UINT flags;
        int sent;
    } cases[] = {
        {&created, WM_SYSKEYUP, 'S', 0xE01F, 1}, {&created, WM_KEYUP, 'S', 0xE01F, 1},
        {&created, WM_SYSKEYUP, 'S', 0xC01F, 0},                                          // Alt not held
        {&created, WM_SYSKEYUP, 'D', 0xE01F, 0}, {&framed, WM_SYSKEYUP, 'S', 0xE01F, 0},  // no parent remembered
    };
    for (const auto& c : cases) {
        // Drops what creation and earlier rows sent, so each count belongs to one key message.
        host.received.clear();
        // The shift binds tighter than the OR: 0xE01F becomes 0xE01F0001, with a repeat count of 1
        // in the low word.
        c.button->SendMessage(c.message, c.key, static_cast<LPARAM>(static_cast<DWORD>(c.flags) << 16 | 1));
        EXPECT_EQ(commands(), c.sent) << c.message << " " << c.key << " " << std::hex << c.flags;
    }
}

TEST_F(Buttons, HandCursorOverTheButtonsAndPressedWhileTheButtonGoesDown) {
    QTemporaryDir dir;
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 11));
    ASSERT_TRUE(button.LoadButImage(WriteFaces(dir, "c", "u")));
    CSmartGfxButtonCtrl gfx;
    ASSERT_TRUE(gfx.Create(CRect(0, 40, 10, 50), &host, u"x", 1, common::res::IDB_NAV_BULLET, 0, &host, 2));
    // Only MyButton changes its cursor on button down, from 6157 to 6158; the graphic button shows
    // 6157 for both mouse messages.
    const struct {
        CWnd* wnd;
        UINT mouse;
        UINT cursor;
    } cases[] = {{&button, WM_MOUSEMOVE, 6157},
                 {&button, WM_LBUTTONDOWN, 6158},
                 {&gfx, WM_MOUSEMOVE, 6157},
                 {&gfx, WM_LBUTTONDOWN, 6157}};
    for (const auto& c : cases) {
        // WM_SETCURSOR carries the hit-test code in the low word and the mouse message that caused
        // it in the high word, so one call can stand for a move or a press.
        c.wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(c.wnd->m_hWnd), MAKELPARAM(HTCLIENT, c.mouse));
        EXPECT_EQ(platform::ui::CursorResourceId(platform::ui::LastCursor()), c.cursor) << c.mouse;
    }
}

TEST_F(Buttons, FramedButtonCentresItsLabelOnThePicture) {
    QTemporaryDir dir;
    WriteFaces(dir, "but_frame50", "u");
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton button;
    ASSERT_EQ(button.CreateFrame(CString::FromUtf8(dir.path().toStdString() + "/"), BW_FRAME50, CRect(0, 0, 1, 1),
                                 &host, u"A label wider than the picture", 12, 0),
              1);
    EXPECT_EQ(MyButton::FrameName(BW_FRAME50), CString(u"but_frame50"));
    // A style with no frame of its own falls back to the "00" name instead of an empty one.
    EXPECT_EQ(MyButton::FrameName(99), CString(u"but_frame00"));
    // The label overflows on both sides: dark text pixels reach both ends of the picture.
    const QImage image = Grab(button);
    SavePng(button, "heron-framed-button.png");
    // The range is half open, from `from` up to but not including `to`. Face pixels have red 200
    // and band pixels have red and blue 255, so neither passes for dark and only label text does.
    const auto dark = [&image](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qRed(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) < 100) return true;
        return false;
    };
    // Columns 10 to 15 start right after the magenta band and 34 to 39 end the 40-pixel picture.
    // Text in both means the overflow is shared between the two sides.
    EXPECT_TRUE(dark(10, 16));
    EXPECT_TRUE(dark(34, 40));
}

// The pictures the reports' upper-airway status rows and the card download's stop button ask
// the library for exist, at the sizes their places are laid out for.
TEST_F(Buttons, TheStatusLegendsAndTheStopIconAreInTheLibrary) {
    const struct {
        UINT id;
        CSize size;
    } pictures[] = {{common::res::IDB_UA_STATUS_LOW, {22, 12}},
                    {common::res::IDB_UA_STATUS_HIGH, {22, 12}},
                    {common::res::IDB_STOP_ICON, {20, 20}}};
    // Three cells of 26 x 22 pixels, enlarged eight times, make 624 x 176. The largest pictures
    // fit: 22 wide needs 176 of the 208 in a cell, and 20 high plus the 8-pixel top margin needs
    // 168.
    QImage sheet(3 * 26 * 8, 22 * 8, QImage::Format_RGB32);
    sheet.fill(QColor(228, 233, 235));
    QPainter painter(&sheet);
    int x = 0;
    for (const auto& p : pictures) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(p.id)) << p.id;
        BITMAP info{};
        ASSERT_TRUE(bitmap.GetBitmap(&info));
        EXPECT_EQ(CSize(info.bmWidth, info.bmHeight), p.size) << p.id;
        ASSERT_NE(bitmap.GetImage(), nullptr);
        const QImage& picture = *bitmap.GetImage();
        painter.drawImage(QRect(x, 8, picture.width() * 8, picture.height() * 8), picture);
        x += 26 * 8;
    }
    // Painting has to be finished before the sheet is read for saving.
    painter.end();
    shots::Save(sheet, "heron-status-and-stop-pictures.png");
}

TEST_F(Buttons, TheStopButtonShowsItsIconBesideTheLabel) {
    QTemporaryDir dir;
    WriteFaces(dir, "but_frame30", "u");
    Host host;
    ASSERT_TRUE(host.Make());
    MyButton button;
    ASSERT_EQ(button.CreateFrame(CString::FromUtf8(dir.path().toStdString() + "/"), BW_FRAME30, CRect(0, 0, 1, 1),
                                 &host, u"Stop", 1140, static_cast<int>(common::res::IDB_STOP_ICON)),
              1);
    const QImage image = Grab(button);
    SavePng(button, "heron-stop-button.png");
    // The icon's white square on its red disc, ten pixels in; its magenta corners show the face.
    EXPECT_EQ(PixelOf(image, 20, image.height() / 2), RGB(255, 255, 255));
    // The icon spans x 10 to 29, so x = 20 is its middle and x = 12 lies near its left edge,
    // outside the white square.
    EXPECT_GT(qRed(image.pixel(12, image.height() / 2)), 150);
    EXPECT_LT(qGreen(image.pixel(12, image.height() / 2)), 80);
    // Half the 20-pixel icon above the middle line is its top row, so this point is its upper left
    // corner.
    EXPECT_NE(PixelOf(image, 10, image.height() / 2 - 10), RGB(255, 0, 255));
}

TEST_F(Buttons, LanguageButtonNeedsItsFolderAndStartsHidden) {
    QTemporaryDir dir;
    WriteFaces(dir, "but_frame12", "udfx");
    Host host;
    ASSERT_TRUE(host.Make());
    // The folder is static and shared by all language buttons, so it is emptied first to get the
    // refusal below, whatever was set earlier.
    CLanguageButton::SetBmpFilesPath(u"");
    CLanguageButton refused;
    EXPECT_FALSE(refused.CreateLanguageButton(&host, 20, 2528, 0, 0x0C, 1, true));
    CLanguageButton::SetBmpFilesPath(CString::FromUtf8(dir.path().toStdString() + "/"));
    CLanguageButton french;
    ASSERT_TRUE(french.CreateLanguageButton(&host, 21, 2528, 0, 0x0C, 1, true));
    EXPECT_FALSE(french.IsWindowVisible());
    // The language id joins the two arguments: sublanguage 1 shifted left by ten bits is 0x0400,
    // and primary language 0x0C makes it 0x040C.
    EXPECT_EQ(french.GetLangID(), 0x040C);
    EXPECT_TRUE(french.IsActivated());
    EXPECT_EQ(french.GetLabel(), CString(u"OK"));
    // Clears the shared folder, since the temporary directory is deleted when the test ends and
    // later buttons must not look there.
    CLanguageButton::SetBmpFilesPath(u"");
}

TEST_F(Buttons, GraphicButtonTellsItsWindowOnButtonDown) {
    Host host({UM_GFX_BUTTON_CLICKED});
    ASSERT_TRUE(host.Make());
    CSmartGfxButtonCtrl missing;
    // A main picture that can't be loaded makes creation fail.
    EXPECT_FALSE(missing.Create(CRect(0, 0, 10, 10), &host, u"x", 1, 59999, 0, &host, 2));
    CSmartGfxButtonCtrl button;
    ASSERT_TRUE(
        button.Create(CRect(10, 10, 20, 20), &host, u"New patient", 34, common::res::IDB_NAV_BULLET, 0, &host, 12));
    CSize size;
    EXPECT_EQ(button.GetControlSize(size), 0);
    CRect rect;
    button.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates; without the conversion the corner couldn't be
    // compared with the (10, 10) given at creation.
    host.ScreenToClient(&rect);
    // Only the top left corner of the creation rectangle is kept; its 10 x 10 size gives way to
    // the size computed from the content.
    EXPECT_EQ(rect.Size(), size);
    EXPECT_EQ(rect.TopLeft(), CPoint(10, 10));
    // The bullet picture is 14 high and centred: a control 24 high would put it at y = 5. The text
    // starts at 24, which is the 14-pixel picture with 5 pixels on either side.
    EXPECT_EQ(button.GetPicturePosition(), CPoint(5, (size.cy - 14) / 2));
    EXPECT_EQ(button.GetTextPosition().x, 14 + 10);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The message arrives on button down, with no button up sent. Its wParam is the last argument
    // of Create, 12, and its lParam the button's own id, 34.
    EXPECT_EQ(host.Received(UM_GFX_BUTTON_CLICKED), (std::vector<Message>{{UM_GFX_BUTTON_CLICKED, 12, 34}}));
    SavePng(button, "heron-gfx-button.png");
    // The box's outline is whole: above and below the picture, and at its right end.
    const QImage image = Grab(button);
    // Accepts a range of blues instead of one exact colour, so blended edge pixels still count as
    // outline.
    const auto outline = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.blue() > 150 && c.red() < 120 && c.green() < 120;
    };
    // The picture starts at x = 5 and is 14 wide, so column 12 runs through its middle, where a
    // picture drawn over the outline would show as a gap.
    const int pictureMiddle = button.GetPicturePosition().x + 7;
    EXPECT_TRUE(outline(pictureMiddle, 0)) << "over the picture";
    EXPECT_TRUE(outline(pictureMiddle, size.cy - 1)) << "under the picture";
    EXPECT_TRUE(outline(size.cx - 1, size.cy / 2) || outline(size.cx - 2, size.cy / 2)) << "at the right end";

    // With a second picture the text sits over it, both right of the main picture.
    CSmartGfxButtonCtrl twoPictures;
    ASSERT_TRUE(twoPictures.Create(CRect(10, 60, 20, 70), &host, u"Card", 1, common::res::IDB_NAV_BULLET,
                                   common::res::IDB_TITLE_BAR, &host, 2));
    // Refills the size for this button; until here it still holds that of the first one.
    twoPictures.GetControlSize(size);
    const CPoint text = twoPictures.GetTextPosition();
    const CPoint second = twoPictures.GetSecondPicturePosition();
    EXPECT_GE(text.x, 14 + 10);
    EXPECT_GE(second.x, 14 + 10);
    EXPECT_GT(second.y, text.y);
    // The second picture is 26 x 26, so the control must grow in both directions until it contains
    // that picture's lower right corner.
    EXPECT_GE(size.cx, second.x + 26);
    EXPECT_GE(size.cy, second.y + 26);
}

}  // namespace
