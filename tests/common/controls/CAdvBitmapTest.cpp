/*
 * Writes small pictures to disk at run time, loads them through CAdvBitmap::LoadFromFile and reads
 * the result back pixel by pixel. The fixture makes a temporary directory before each test and
 * deletes it with its contents afterwards, so no test sees another's files. The tests cover
 * transparency, a second load into a bitmap that already holds a picture, and input that yields no
 * picture.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/controls/CAdvBitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"

namespace {

class CAdvBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        char tmpl[] = "/tmp/heron-advbitmap-XXXXXX";
        // mkdtemp overwrites the six X's in place, so the template has to be a writable array and
        // not a string literal; the path is copied only once the directory exists.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::u16string Path(const char* name) const { return CString::FromUtf8(m_dir + "/" + name).str(); }
    std::string Native(const char* name) const { return m_dir + "/" + name; }

    // A 3 x 2 picture: red, green, transparent / blue, white, half-transparent red.
    void SavePicture(const char* name, const char* format) const {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.setPixelColor(0, 0, QColor(255, 0, 0));
        image.setPixelColor(1, 0, QColor(0, 255, 0));
        image.setPixelColor(2, 0, QColor(0, 0, 0, 0));
        image.setPixelColor(0, 1, QColor(0, 0, 255));
        image.setPixelColor(1, 1, QColor(255, 255, 255));
        image.setPixelColor(2, 1, QColor(255, 0, 0, 128));
        ASSERT_TRUE(image.save(QString::fromStdString(Native(name)), format));
    }

    // Reads one pixel by selecting the bitmap into a memory device context of its own. The former
    // bitmap goes back before the context ends, which leaves this one free to be selected again by
    // the next call.
    static COLORREF Pixel(CAdvBitmap& bitmap, int x, int y) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        const COLORREF c = dc.GetPixel(x, y);
        dc.SelectObject(old);
        return c;
    }

    std::string m_dir;
};

}  // namespace

TEST_F(CAdvBitmapTest, PictureIsRenderedOverBlackAtItsOwnSize) {
    SavePicture("p.png", "PNG");
    CAdvBitmap bitmap;
    ASSERT_EQ(bitmap.LoadFromFile(Path("p.png").c_str()), 1);
    BITMAP info{};
    ASSERT_NE(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(Pixel(bitmap, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(bitmap, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(bitmap, 2, 0), RGB(0, 0, 0));  // transparent: black
    // Red at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(GetRValue(Pixel(bitmap, 2, 1)), 128, 2);
    EXPECT_EQ(GetGValue(Pixel(bitmap, 2, 1)), 0);

    SavePicture("p.bmp", "BMP");
    CAdvBitmap fromBmp;
    ASSERT_EQ(fromBmp.LoadFromFile(Path("p.bmp").c_str()), 1);
    EXPECT_EQ(Pixel(fromBmp, 0, 1), RGB(0, 0, 255));
}

TEST_F(CAdvBitmapTest, HeldPictureIsKept) {
    SavePicture("p.png", "PNG");
    QImage big(5, 5, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(QString::fromStdString(Native("big.png")), "PNG"));
    CAdvBitmap bitmap;
    ASSERT_EQ(bitmap.LoadFromFile(Path("p.png").c_str()), 1);
    EXPECT_EQ(bitmap.LoadFromFile(Path("big.png").c_str()), 0);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(Pixel(bitmap, 0, 0), RGB(255, 0, 0));
}

TEST_F(CAdvBitmapTest, UnreadableFilesGiveNothing) {
    // The unnamed stream closes at the end of the statement, leaving a file of zero bytes for the
    // loop below.
    std::ofstream(Native("empty.jpg"));
    std::ofstream(Native("text.gif")) << "not a picture";
    const char* names[] = {"missing.png", "empty.jpg", "text.gif"};
    for (const char* name : names) {
        CAdvBitmap bitmap;
        EXPECT_EQ(bitmap.LoadFromFile(Path(name).c_str()), 0) << name;
        EXPECT_EQ(bitmap.GetSafeHandle(), nullptr) << name;
    }
    CAdvBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromFile(nullptr), 0);
}
