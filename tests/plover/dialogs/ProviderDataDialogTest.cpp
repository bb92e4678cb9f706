// The provider data dialog driven as a user would: the picture fitted into its frame, Browse
// copying the picture into the logo folder, Erase, a file that is no picture, a copy that
// fails, and the name and free text read back.

#include <sys/stat.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "plover/dialogs/CSetProviderDataDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;
namespace fs = std::filesystem;

// The tests look for this colour just outside the picture's rectangle. It is 115 levels of blue
// away from white, so the small tolerance in Near cannot take one for the other.
constexpr QRgb kFrameColour = qRgb(255, 212, 140);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// The group box around the frame shades what lies inside it by a few levels, as the window
// layer draws group boxes; colours are compared within that.
::testing::AssertionResult Near(QRgb got, QRgb want) {
    // The largest difference over red, green and blue decides, and alpha is ignored. Against 255,
    // 212, 140 a pixel of 251, 212, 140 is 4 away and passes, while one of 250, 212, 140 is 5 away
    // and fails.
    const int d = std::max(
        {std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)), std::abs(qBlue(got) - qBlue(want))});
    if (d <= 4) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor(got).name().toStdString() << " is not "
                                         << QColor(want).name().toStdString();
}

// Each fitted rectangle comes from two cuts on the longer side, the second measured on what the
// first has left. For 200 x 100 in 84 x 84 the height to give up is half: 84 * 0.5 / 2 = 21 off
// the top leaves 63, then 63 * 0.5 / 2 = 15.75, cut to 15, comes off the bottom, giving 69. The
// picture's own ratio alone decides, so a square picture leaves even an 86 x 84 frame whole.
TEST(ProviderPictureFit, NarrowsTheFrameToThePictureWithTwoTruncatedMoves) {
    const struct {
        CRect frame;
        int w, h;
        CRect fitted;
    } cases[] = {
        {{0, 0, 84, 84}, 200, 100, {0, 21, 84, 69}},       // 2:1 in 84: top +21, bottom -15 (15.75)
        {{10, 20, 94, 104}, 100, 200, {31, 20, 79, 104}},  // 1:2: left +21, right -15
        {{0, 0, 86, 84}, 50, 50, {0, 0, 86, 84}},          // square: the whole frame
        {{0, 0, 86, 84}, 300, 100, {0, 28, 86, 66}},       // 3:1: 28 (28.0), then 56 high: 18 (18.67)
        {{5, 5, 90, 89}, 640, 480, {5, 15, 90, 80}},       // 4:3 in 85 x 84: 10 (10.5), then 74: 9 (9.25)
        {{0, 0, 84, 84}, 1, 1000, {41, 0, 63, 84}},        // very tall: 41 (41.958), then 43: 21 (21.478)
        {{0, 0, 84, 84}, 0, 10, {0, 0, 84, 84}},           // no picture size: the frame stays
    };
    // The frame's size and the rectangle received go into the message, because one loop runs every
    // case and a bare mismatch would not tell which case failed.
    for (const auto& c : cases) {
        const CRect got = CSetProviderDataDlg::FitFrame(c.frame, c.w, c.h);
        EXPECT_EQ(got, c.fitted) << c.w << " x " << c.h << " in " << c.frame.Width() << " x " << c.frame.Height()
                                 << ": got " << got.left << ", " << got.top << ", " << got.right << ", " << got.bottom;
    }
}

// Fixture giving each test its own directory tree. Source pictures go to root / "pictures"; the
// logo folder is left to the tests, since whether it exists beforehand is part of what they check.
class ProviderDialog : public DeviceDialogs {
protected:
    ProviderDialog() {
        // The process id and the test's name keep test processes running side by side out of each
        // other's files. The name is available here because googletest builds the fixture after
        // the test has become the current one.
        root = fs::path(::testing::TempDir()) / ("provider-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its tree behind, and process ids come round again, so the
        // tree is emptied before use. Tests that expect a file or folder to be absent depend on
        // this.
        fs::remove_all(root);
        fs::create_directories(root / "pictures");
    }
    ~ProviderDialog() override { fs::remove_all(root); }

    // A picture of the size given: a blue field with a red first column, so its edges show.
    std::string Picture(const std::string& name, int w, int h, const char* format) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(20, 60, 200));
        QPainter p(&image);
        // The band is a tenth of the width, 20 pixels for a picture 200 wide, and at least one
        // pixel so that a very narrow picture still has it.
        p.fillRect(0, 0, std::max(1, w / 10), h, QColor(220, 30, 30));
        // The painter lets go of the image before it is saved.
        p.end();
        const std::string path = (root / "pictures" / name).string();
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(image.save(QString::fromStdString(path), format)) << path;
        return path;
    }
    static CString C(const std::string& s) { return CString::FromUtf8(s); }
    static CRect Frame(CDialog& d) {
        CRect r;
        // The control's rectangle arrives in screen coordinates and is turned into the dialog's
        // client coordinates, which the tests use directly as pixel positions in the grabbed
        // image. It can be asked for even while the control is hidden.
        d.GetDlgItem(13400)->GetWindowRect(&r);
        d.ScreenToClient(&r);
        return r;
    }
    fs::path root;
};

TEST_F(ProviderDialog, WithoutAReadablePictureItShowsAnEmptyFrameAndBrowse) {
    // Three ways to have no logo: no path at all, a path to a file that was never made, and a file
    // that exists but holds text.
    for (const char* logo : {"", "missing.bmp", "notapicture.bmp"}) {
        std::ofstream(root / "notapicture.bmp") << "not a picture";
        CSetProviderDataDlg dlg;
        // The empty case is kept apart because root / "" would give the directory itself with a
        // trailing separator, not an empty path.
        dlg.m_logoPath = *logo ? C((root / logo).string()) : CString();
        dlg.m_providerName = u"Home Care North";
        dlg.m_freeText = u"12 rue des Lilas";
        // The lambda runs while DoModal below has the dialog open, so it has to be registered
        // first. It must also close the dialog, or DoModal would not return.
        driver.OnNextDialog([&](CDialog& d) {
            const struct {
                int id;
                const char16_t* text;
            } shown[] = {
                {13398, u"Description of the provider"},
                {13399, u"Mention here text and picture to be displayed on screen and prints"},
                {13395, u"Provider logo"},
                {13394, u"Browse..."},
                {13401, u"Erase"},
                {13396, u"Name"},
                {13397, u"Address"},
                {13392, u"Home Care North"},
                {13393, u"12 rue des Lilas"},
            };
            for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id << " " << logo;
            // The picture control stays hidden when there is nothing to show; its rectangle still
            // marks where the empty frame is drawn.
            EXPECT_FALSE(Visible(d, 13400));
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(13392));
            ExpectTemplateSize(d, 336, 210);
            const CRect f = Frame(d);
            const QImage shot = driver.Grab(&d);
            // The outline lies just outside the rectangle. Right and bottom of a CRect are
            // exclusive, so (right, bottom) is already the first pixel beyond the corner, as (left
            // - 1, top - 1) is at the opposite one.
            EXPECT_TRUE(Near(shot.pixel(f.left - 1, f.top - 1), kFrameColour)) << logo;
            EXPECT_TRUE(Near(shot.pixel(f.right, f.bottom), kFrameColour)) << logo;
            EXPECT_TRUE(Near(shot.pixel(f.CenterPoint().x, f.CenterPoint().y), kWhite)) << logo;
            driver.ClickDlgItem(&d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Boxes().empty()) << "a failed load is not told";
    }
}

TEST_F(ProviderDialog, ALogoIsDrawnStretchedIntoTheFittedFrame) {
    CSetProviderDataDlg dlg;
    dlg.m_logoPath = C(Picture("wide.png", 200, 100, "PNG"));
    dlg.m_providerName = u"Home Care North";
    dlg.m_freeText = u"12 rue des Lilas, 69000 Lyon";
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(ItemText(d, 13394), u"Modify");
        const CRect f = Frame(d);
        // The expected rectangle comes from the dialog's own FitFrame, so this test covers where
        // and how the picture is drawn; the numbers of the fit are covered by ProviderPictureFit.
        const CRect fitted = CSetProviderDataDlg::FitFrame(f, 200, 100);
        const QImage shot = driver.Grab(&d);
        shots::Save(shot, "provider-data-dialog.png");
        // The centre lies well past the red band, in the blue field of 20, 60, 200. The limits are
        // loose because stretching and shading may shift the colours a little.
        const QColor inside = shot.pixelColor(fitted.CenterPoint().x, fitted.CenterPoint().y);
        EXPECT_LT(inside.red(), 60) << "the picture's blue";
        EXPECT_GT(inside.blue(), 150);
        // The band is stretched with the picture and still covers a tenth of the fitted width, so
        // one pixel in from the left edge is red. A picture that was cropped or mirrored would
        // fail here.
        EXPECT_GT(shot.pixelColor(fitted.left + 1, fitted.CenterPoint().y).red(), 150) << "its red edge at the left";
        // The outline follows the fitted rectangle, not the whole control: a 2:1 picture gives up
        // height, so these corners lie inside the control's area.
        EXPECT_TRUE(Near(shot.pixel(fitted.left - 1, fitted.top - 1), kFrameColour));
        EXPECT_TRUE(Near(shot.pixel(fitted.right, fitted.bottom), kFrameColour));
        EXPECT_TRUE(Near(shot.pixel(fitted.CenterPoint().x, fitted.top - 1), kFrameColour));
        // Three pixels above the picture the outline has ended. That strip was given up by the fit
        // and must show neither frame colour nor the white of an empty frame.
        EXPECT_FALSE(Near(shot.pixel(fitted.CenterPoint().x, fitted.top - 3), kFrameColour)) << "above the frame";
        EXPECT_FALSE(Near(shot.pixel(fitted.CenterPoint().x, fitted.top - 3), kWhite)) << "the dialog's background";
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_providerName, u"Home Care North");
}

TEST_F(ProviderDialog, BrowseCopiesThePictureIntoTheLogoFolderAndEraseEmptiesThePath) {
    const std::string bmp = Picture("logo.bmp", 60, 120, "BMP");
    const std::string jpg = Picture("logo.jpg", 90, 30, "JPG");
    const fs::path folder = root / "data" / "logos";  // missing: made on the way
    // Only the parent is created, so the first Browse has to make the logo folder itself.
    fs::create_directories(folder.parent_path());
    std::ofstream(root / "data" / "placeholder") << "";
    CSetProviderDataDlg dlg;
    dlg.m_logoFolder = C(folder.string());
    dlg.m_logoPath = u"";
    CString afterFirst, afterSecond;
    driver.OnNextDialog([&](CDialog& d) {
        // The answer is queued before the click, because the click is what opens the file question
        // and takes the answer.
        driver.QueueFileAnswer(C(bmp));
        driver.ClickDlgItem(&d, 13394);
        // The path is read while the dialog is still open: Browse changes it at once, without
        // waiting for OK.
        afterFirst = dlg.m_logoPath;
        EXPECT_EQ(ItemText(d, 13394), u"Browse...") << "the button keeps its caption";
        driver.QueueFileAnswer(C(jpg));
        driver.ClickDlgItem(&d, 13394);
        afterSecond = dlg.m_logoPath;
        driver.QueueFileAnswer(std::nullopt);
        driver.ClickDlgItem(&d, 13394);  // cancelled: nothing changes
        EXPECT_EQ(dlg.m_logoPath, afterSecond);
        driver.ClickDlgItem(&d, 13401);
        EXPECT_EQ(dlg.m_logoPath, u"");
        // The quotes and the line break are there to be filtered: the name comes back as Provider
        // A and the two lines come back joined by a blank.
        d.GetDlgItem(13392)->SetWindowText(u"Provider \"A\"");
        d.GetDlgItem(13393)->SetWindowText(u"line 1\nline 2");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Three Browse clicks give three questions, the cancelled one included, and Erase asks none.
    // ASSERT guards the indexing that follows.
    ASSERT_EQ(driver.FileQuestions().size(), 3u);
    const auto& q = driver.FileQuestions()[0];
    EXPECT_TRUE(q.open);
    EXPECT_EQ(q.filter, u"All pictures files (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg|");
    EXPECT_EQ(q.defaultExt, u"(*.bmp;*.gif;*.jpg)");
    EXPECT_EQ(afterFirst, C((folder / "logo.bmp").string()));
    EXPECT_EQ(afterSecond, C((folder / "logo.jpg").string()));
    EXPECT_EQ(fs::file_size(folder / "logo.bmp"), fs::file_size(bmp)) << "the copies stay after Erase";
    EXPECT_EQ(fs::file_size(folder / "logo.jpg"), fs::file_size(jpg));
    EXPECT_EQ(dlg.m_logoPath, u"");
    EXPECT_EQ(dlg.m_providerName, u"Provider A") << "the common edit keeps quotes out";
    EXPECT_EQ(dlg.m_freeText, u"line 1 line 2");
    // Walking the folder also catches leftovers such as a partly written or temporary copy, which
    // the size checks would miss.
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_TRUE(e.path().filename() == "logo.bmp" || e.path().filename() == "logo.jpg") << e.path();
}

TEST_F(ProviderDialog, AChosenPictureReplacesTheOneOfTheSameNameAndACancelKeepsTheCopy) {
    const fs::path folder = root / "logos";
    fs::create_directories(folder);
    // The old file is three bytes long, so the size comparison at the end can only hold if the new
    // picture has replaced it.
    std::ofstream(folder / "logo.gif") << "old";
    // The smallest GIF: one white pixel.
    const unsigned char gif[] = {'G',  'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,   0, 0, 0xFF, 0xFF,
                                 0xFF, ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 'D', 1, 0, ';'};
    const fs::path source = root / "pictures" / "logo.gif";
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    CSetProviderDataDlg dlg;
    // The folder is given with a trailing slash here and without one in the other tests; both
    // forms must lead to the same place for the copy.
    dlg.m_logoFolder = C(folder.string() + "/");
    dlg.m_logoPath = u"kept";
    dlg.m_providerName = u"before";
    driver.OnNextDialog([&](CDialog& d) {
        driver.QueueFileAnswer(C(source.string()));
        driver.ClickDlgItem(&d, 13394);
        // The name is edited as well, to show the difference: text fields are read back only on
        // OK, while the copy was already made by Browse and Cancel does not undo it.
        d.GetDlgItem(13392)->SetWindowText(u"after");
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(fs::file_size(folder / "logo.gif"), sizeof gif) << "replaced";
    EXPECT_EQ(dlg.m_providerName, u"before");
}

TEST_F(ProviderDialog, AFileThatIsNoPictureOrACopyThatFailsKeepsThePreviousLogo) {
    const std::string previous = Picture("previous.png", 100, 100, "PNG");
    std::ofstream(root / "pictures" / "fake.jpg") << "not a picture";
    // A regular file cannot hold a subfolder, so making "file/logos" fails whatever rights the
    // test runs with.
    std::ofstream(root / "file") << "a file where the folder would go";
    const std::string good = Picture("good.bmp", 40, 40, "BMP");
    // The flag says whether the user gets a message. A file that is no picture is passed over
    // silently; a copy that fails, or has no folder to go to, is reported.
    const struct {
        std::string folder;
        std::string chosen;
        bool told;
    } cases[] = {
        {(root / "logos").string(), (root / "pictures" / "fake.jpg").string(), false},
        {(root / "file" / "logos").string(), good, true},
        {"", good, true},
    };
    for (const auto& c : cases) {
        CSetProviderDataDlg dlg;
        dlg.m_logoFolder = C(c.folder);
        dlg.m_logoPath = C(previous);
        // The driver serves all the passes, so its boxes are emptied each time. Otherwise the
        // third case would find two boxes, its own and the second case's.
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& d) {
            driver.QueueFileAnswer(C(c.chosen));
            driver.ClickDlgItem(&d, 13394);
            const CRect f = Frame(d);
            const QImage shot = driver.Grab(&d);
            // The previous logo is square and fills the whole frame, so the centre falls in its
            // blue field.
            const QColor centre = shot.pixelColor(f.CenterPoint().x, f.CenterPoint().y);
            EXPECT_GT(centre.blue(), 150) << c.chosen << ": the previous logo is still shown";
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_logoPath, C(previous)) << c.folder << " " << c.chosen;
        if (c.told) {
            ASSERT_EQ(driver.Boxes().size(), 1u) << c.folder;
            // Only the first 12 characters, up to and including the blank after "file", are
            // compared; the rest of the message is left open.
            EXPECT_EQ(driver.Boxes()[0].text.Left(12), u"Access file ");
            EXPECT_TRUE(driver.Boxes()[0].type & MB_ICONERROR);
        } else {
            EXPECT_TRUE(driver.Boxes().empty());
        }
        // For the text file this shows that not even the folder is made when the choice is
        // refused.
        EXPECT_FALSE(fs::exists(root / "logos")) << "nothing copied";
    }
}

TEST_F(ProviderDialog, AChosenNameCannotPlaceTheCopyOutsideTheLogoFolder) {
    // On this system a file name may hold a backslash; only the part after it is the name.
    const std::string tricky = Picture("..\\..\\escaped.png", 30, 30, "PNG");
    // Neither "a" nor "logos" exists yet, so two levels have to be made for the copy.
    const fs::path folder = root / "a" / "logos";
    CSetProviderDataDlg dlg;
    dlg.m_logoFolder = C(folder.string());
    driver.OnNextDialog([&](CDialog& d) {
        driver.QueueFileAnswer(C(tricky));
        driver.ClickDlgItem(&d, 13394);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_logoPath, C((folder / "escaped.png").string()));
    EXPECT_TRUE(fs::exists(folder / "escaped.png"));
    // If the name were used as it stands with its backslashes as separators, two steps up from
    // root/a/logos would land in root. The next check covers a single step up, into root/a.
    EXPECT_FALSE(fs::exists(root / "escaped.png"));
    EXPECT_FALSE(fs::exists(root / "a" / "escaped.png"));
}

}  // namespace
