/*
 * Checks the patient band at the top of a test frame: its docking and folding, the patient it
 * shows, its buttons, the fitting of the picture and the cutting of long texts. Tests save a
 * record, and often a picture, under the data root, then hand an identity and the record to the
 * band, directly or by UM_SET_IDENTITY. The band reads the record again from its file, so changes
 * to the object count only once saved. Results are read from the panel's getters and from the
 * pixels of a grabbed image. Tests that check pixels expand the band first.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/records/CQLDataPatient.h"
#include "heron/frame/CIdentityWnd.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageQueue.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/heron/frame/TestFrame.h"
#include "tests/support/Shots.h"

namespace frame_test {
// A view that goes by the patient manager's class name, without registering a class of that
// name beside the program's own.
class ManagerNamedView : public CView {
public:
    void OnDraw(CDC*) override {}
    const CRuntimeClass* GetRuntimeClass() const override {
        // Static, because the caller uses the address after the call has returned. The band goes
        // by the name, and the base entry still leads to CView.
        static const CRuntimeClass named{"PatientMgrView", 0xFFFF, nullptr, RUNTIME_CLASS(CView)};
        return &named;
    }
};
}  // namespace frame_test

namespace {

namespace fs = std::filesystem;
using frame_test::Heard;
using frame_test::TestFrame;

// Drops the alpha channel so that a pixel compares directly with an RGB value. The coordinates
// must lie inside the image.
COLORREF PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// All three channels must be dark. Text counts, while the empty picture frame's grey of 200 and a
// pure red or blue do not.
bool IsInk(COLORREF c) {
    return GetRValue(c) < 160 && GetGValue(c) < 160 && GetBValue(c) < 160;
}

// The rightmost inked column of the rows, or -1.
int RightmostInk(const QImage& image, int top, int bottom, int from) {
    // The row bottom is left out, so 47 to 61 covers fourteen rows. Starting at from skips
    // whatever stands further left, such as the picture.
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = from; x < image.width(); ++x)
            if (IsInk(PixelOf(image, x, y))) right = std::max(right, x);
    return right;
}

// The first of January has been reached on whatever day the test runs, so the age does not depend
// on the date. With 47 in 2024 the birth date is 1 January 1977.
CMyOleDateTime BirthDate(int yearsAgo) {
    CMyOleDateTime now = CMyOleDateTime::GetCurrentTime();
    return CMyOleDateTime(COleDateTime(now.GetYear() - yearsAgo, 1, 1, 0, 0, 0));
}

class IdentityBand : public heron_test::HeronFixture {
protected:
    // Done here and not in a constructor, so that a failed ASSERT skips the test body.
    void SetUp() override {
        frame = new TestFrame;
        ASSERT_TRUE(frame->Make());
        frame->Start();
        driver.Pump();
    }
    // The last pump handles what the closing window left in the queue.
    void TearDown() override {
        frame->DestroyWindow();
        driver.Pump();
    }
    CIdentityWnd& Band() { return frame->band; }
    CIdentityPanel& Panel() { return frame->band.Panel(); }

    // Writes the record and returns the object it was written from, so both agree until a test
    // changes the object. The count of practitioners must lie between 0 and 3, the size of the
    // arrays below.
    std::unique_ptr<CQLDataPatient> SavePatient(const CString& puid, const CString& last, int practitioners = 3) {
        auto patient = std::make_unique<CQLDataPatient>(puid, RootText());
        CQLDataPatientInfo& info = patient->m_PatientInfo;
        info.m_sLastName = last;
        info.m_sFirstName = u"Jeanne";
        info.m_sMiddleName = u"Marie";
        info.m_dtBirthDate = BirthDate(47);
        info.m_sHomeAddress = u"12 Harbour Road";
        info.m_sHomeMore = u"Building C";
        info.m_sHomeZipCode = u"04101";
        info.m_sHomeTown = u"Portland";
        info.m_sHomeState = u"ME";
        info.m_sHomePhone = u"207 555 0142";
        info.m_nSize = 170;
        info.m_nWeight = 72;
        CQLDataPhysician* physicians[3] = {&patient->m_Physician1, &patient->m_Physician2, &patient->m_Physician3};
        const char16_t* names[3] = {u"Whitfield", u"Okafor", u"Lindqvist"};
        for (int k = 0; k < practitioners; ++k) {
            // Gives the titles 1, 2, 1 and the specialities 1, 2, 3, so neighbouring practitioners
            // differ.
            physicians[k]->m_nTitle = 1 + k % 2;
            physicians[k]->m_nSpeciality = 1 + k;
            physicians[k]->m_sName = names[k];
            // The second practitioner has no phone, which covers a line without one; the other two
            // numbers end in 10 and 12.
            physicians[k]->m_sPhone1 = k == 1 ? u"" : u"207 555 01" + CString::Formatted(u"%d", 10 + k);
        }
        EXPECT_EQ(patient->Save(false), 0);
        return patient;
    }
    // Carries the same birth date as the saved record, so the expected age is the same whether the
    // panel takes it from the record or from the identity.
    CPUIDIdentity IdentityOf(const CString& puid, const CString& last) {
        return CPUIDIdentity(last, u"Jeanne", BirthDate(47), u"", puid, u"SN1", 2470);
    }
    // Root() ends with its own separator, so the identifier is appended directly.
    std::string PatientFolder(const CString& puid) { return Root() + puid.ToUtf8(); }
    // The file is named .jpg whatever the format, and the default is PNG, so the picture has to be
    // recognised by its content.
    void WritePicture(const CString& puid, int w, int h, const char* format = "PNG", QColor colour = Qt::red) {
        fs::create_directories(PatientFolder(puid));
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(PatientFolder(puid) + "/" + puid.ToUtf8() + ".jpg"), format));
    }
    // Writes raw bytes under the name of the patient's picture, for content that no image class
    // would save.
    void WriteBytes(const CString& puid, const std::string& bytes) {
        fs::create_directories(PatientFolder(puid));
        std::ofstream(PatientFolder(puid) + "/" + puid.ToUtf8() + ".jpg", std::ios::binary) << bytes;
    }
    // The message carries bare addresses. SendMessage returns after the frame has handled it, so a
    // temporary identity in the caller's expression lives long enough.
    void Send(const CPUIDIdentity& identity, CQLDataPatient* patient) {
        frame->SendMessage(UM_SET_IDENTITY, reinterpret_cast<WPARAM>(&identity), reinterpret_cast<LPARAM>(patient));
        driver.Pump();
    }
    // The button toggles, so it is clicked only while the band is below its full height. Repeated
    // calls, as in a loop over patients, leave it expanded.
    void Expand() {
        if (Band().GetHeight() < CIdentityWnd::kExpandedHeight) driver.Click(&Band().CollapseButton());
        driver.Pump();
    }
    // Returns control identifiers in index order and checks on the way that each button and its
    // label are shown or hidden together.
    std::vector<int> VisibleButtons() {
        std::vector<int> shown;
        for (int i = 0; i < CIdentityPanel::kButtonCount; ++i) {
            EXPECT_EQ(Panel().Button(i).IsWindowVisible(), Panel().Label(i).IsWindowVisible()) << i;
            if (Panel().Button(i).IsWindowVisible()) shown.push_back(Panel().Button(i).GetDlgCtrlID());
        }
        return shown;
    }

    TestFrame* frame = nullptr;
};

// Goes through screen coordinates, so the parent need not be the direct one.
CRect RectIn(CWnd& wnd, CWnd& parent) {
    CRect r;
    wnd.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

TEST_F(IdentityBand, DocksAtTheTopBesideTheTaskBarAndCollapsesAndExpands) {
    CRect client;
    frame->GetClientRect(&client);
    // The band begins at 85, beside the task bar, and takes 32 rows while collapsed; the view
    // starts right below it.
    EXPECT_EQ(RectIn(Band(), *frame), CRect(85, 0, client.right, 32));
    EXPECT_EQ(RectIn(*frame->View(), *frame).top, 32);
    // The panel keeps its full 906 x 130 even in the collapsed band, which merely shows its upper
    // part.
    EXPECT_EQ(RectIn(Panel(), Band()), CRect(10, 5, 916, 135));
    const int width = client.right - 85;
    EXPECT_EQ(RectIn(Band().CollapseButton(), Band()), CRect(width - 16, 0, width, 16));
    EXPECT_TRUE(Panel().IsPhotoHidden());

    driver.Click(&Band().CollapseButton());
    driver.Pump();
    EXPECT_EQ(Band().GetHeight(), 130);
    EXPECT_FALSE(Panel().IsPhotoHidden());
    EXPECT_EQ(RectIn(Band(), *frame), CRect(85, 0, client.right, 130));
    EXPECT_EQ(RectIn(*frame->View(), *frame).top, 130);

    // The panel keeps its place and size whatever moves it.
    Panel().MoveWindow(0, 0, 300, 20);
    EXPECT_EQ(RectIn(Panel(), Band()), CRect(10, 5, 916, 135));

    // A wider frame must carry the collapse button along to the band's new right edge.
    frame->MoveWindow(0, 0, 1300, 720);
    driver.Pump();
    EXPECT_EQ(RectIn(Band().CollapseButton(), Band()).right, RectIn(Band(), Band()).Width());

    driver.Click(&Band().CollapseButton());
    driver.Pump();
    EXPECT_EQ(Band().GetHeight(), 32);
    EXPECT_TRUE(Panel().IsPhotoHidden());
    EXPECT_EQ(RectIn(*frame->View(), *frame).top, 32);
}

// In a window narrower than the panel the collapse button lies over the panel's right end: it
// stays above it, where a click reaches it.
TEST_F(IdentityBand, InANarrowWindowTheCollapseButtonStaysAboveThePanel) {
    // The band starts at 85, so at most 715 columns remain for it, while the panel reaches to 916
    // and passes under the button.
    frame->MoveWindow(0, 0, 800, 700);
    driver.Pump();
    CRect button;
    Band().CollapseButton().GetWindowRect(&button);
    CRect panel;
    Panel().GetWindowRect(&panel);
    // Without this overlap the next check would prove nothing.
    ASSERT_TRUE(panel.PtInRect(button.CenterPoint()));
    EXPECT_EQ(CWnd::WindowFromPoint(button.CenterPoint()), &Band().CollapseButton());
}

TEST_F(IdentityBand, AFullPatientIsShownAsStoredAndTheRecordIsNotWritten) {
    auto patient = SavePatient(u"P0001", u"Marchetti");
    WritePicture(u"P0001", 200, 100);
    // Unsaved changes in the object the frame hands over.
    patient->m_PatientInfo.m_sLastName = u"Changed";
    patient->m_PatientInfo.m_nWeight = 200;
    const CString file = CString::FromUtf8(PatientFolder(u"P0001") + "/P0001.dat");
    const auto written = fs::last_write_time(file.ToUtf8());
    Expand();
    // The record is loaded again into the object handed over: the unsaved name and the weight of
    // 200 give way to the stored values, and the file's time shows that nothing was written.
    EXPECT_EQ(Band().SetIdentity(IdentityOf(u"P0001", u"Marchetti"), patient.get(), 1033), 0);
    EXPECT_EQ(patient->m_PatientInfo.m_sLastName, CString(u"Marchetti"));
    EXPECT_EQ(patient->m_PatientInfo.m_nWeight, 72);
    EXPECT_EQ(fs::last_write_time(file.ToUtf8()), written);

    EXPECT_EQ(Panel().GetLastName(), CString(u"Marchetti"));
    EXPECT_EQ(Panel().GetPUID(), CString(u"P0001"));
    int age = -1;
    ASSERT_TRUE(BirthDate(47).GetAge(age));
    EXPECT_EQ(Panel().GetAge(), age);
    // 170 cm and 72 kg give 72 / 2.89, about 24.9; the unsaved 200 kg would give about 69.
    EXPECT_NEAR(Panel().GetBMI(), 72 / (1.7 * 1.7), 1e-9);
    EXPECT_TRUE(Panel().IsPictureLoaded());
    EXPECT_FALSE(Panel().IsPhotoHidden());

    const QImage image = driver.Grab(&Panel());
    // The three practitioners' lines, the black last row, the picture fitted in its square.
    for (int k = 0; k < 3; ++k) EXPECT_GT(RightmostInk(image, 47 + 25 * k, 47 + 25 * k + 14, 400), 450) << k;
    // The panel is 906 x 130, so these are both ends of its last row; the row above must still be
    // white.
    EXPECT_EQ(PixelOf(image, 0, 129), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(image, 905, 129), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(image, 50, 128), RGB(255, 255, 255));
    // The 200 x 100 picture is fitted to rows 31 to 78, so row 30 is still blank and row 55 lies
    // inside it. The colour inside is checked by limits, as scaling may shift it a little.
    EXPECT_EQ(PixelOf(image, 50, 30), RGB(255, 255, 255));
    const COLORREF inside = PixelOf(image, 50, 55);
    EXPECT_GT(GetRValue(inside), 200);
    EXPECT_LT(GetGValue(inside), 60);
}

TEST_F(IdentityBand, ARecordThatDoesNotLoadOrIsAnothersShowsTheIdentityAloneAndKeepsThePicture) {
    auto shown = SavePatient(u"P0001", u"Marchetti");
    WritePicture(u"P0001", 100, 100);
    Expand();
    ASSERT_EQ(Band().SetIdentity(IdentityOf(u"P0001", u"Marchetti"), shown.get(), 1033), 0);
    ASSERT_TRUE(Panel().IsPictureLoaded());

    auto other = SavePatient(u"P0002", u"Other");
    CQLDataPatient missing(u"P0404", RootText());
    // The first record has no file to load. The second loads, but its P0002 differs in case from
    // the identity's p0002, so it counts as another patient's.
    const struct {
        const char* what;
        CString puid;
        CQLDataPatient* record;
    } cases[] = {{"no file", u"P0404", &missing}, {"another patient's record", u"p0002", other.get()}};
    for (const auto& c : cases) {
        // Although the call returns -1, the identity's own name, identifier and age are shown. The
        // body mass index needs the record and falls to 0.
        EXPECT_EQ(Band().SetIdentity(IdentityOf(c.puid, u"Nakamura"), c.record, 1033), -1) << c.what;
        EXPECT_EQ(Panel().GetPUID(), c.puid) << c.what;
        EXPECT_EQ(Panel().GetLastName(), CString(u"Nakamura")) << c.what;
        int age = -1;
        BirthDate(47).GetAge(age);
        EXPECT_EQ(Panel().GetAge(), age) << c.what;
        EXPECT_EQ(Panel().GetBMI(), 0) << c.what;
        // The picture loaded for the first patient survives both refused records.
        EXPECT_TRUE(Panel().IsPictureLoaded()) << c.what;
        const QImage image = driver.Grab(&Panel());
        // No address, phone or practitioner.
        EXPECT_EQ(RightmostInk(image, 25, 70, 120), -1) << c.what;
        // These rows hold the phone, and the region from column 400 the practitioners; both must
        // be empty when no record is shown.
        EXPECT_EQ(RightmostInk(image, 103, 118, 120), -1) << c.what;
        EXPECT_EQ(RightmostInk(image, 40, 125, 400), -1) << c.what;
    }
    // The refused record must not be altered by the attempt.
    EXPECT_EQ(other->m_PatientInfo.m_sLastName, CString(u"Other"));
}

TEST_F(IdentityBand, NoRecordClearsThePanelAndHidesTheButtons) {
    auto patient = SavePatient(u"P0001", u"Marchetti");
    WritePicture(u"P0001", 100, 100);
    Expand();
    frame->SendMessage(UM_SHOW_IDENTITY_BAND, SW_SHOW, 1);
    Send(IdentityOf(u"P0001", u"Marchetti"), patient.get());
    // Makes sure that the buttons were there, so that their absence after the next call means
    // something.
    ASSERT_EQ(VisibleButtons().size(), 4u);
    // The identity is still a full one; the null record alone empties the panel.
    Send(IdentityOf(u"P0001", u"Marchetti"), nullptr);
    EXPECT_TRUE(VisibleButtons().empty());
    EXPECT_TRUE(Panel().GetLastName().IsEmpty());
    EXPECT_FALSE(Panel().IsPictureLoaded());
    const QImage image = driver.Grab(&Panel());
    // Steps of three also meet row 129, so the black line at the bottom, drawn for a shown
    // patient, has to be gone too.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) ASSERT_EQ(PixelOf(image, x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST_F(IdentityBand, ThePatientButtonsShowOnThePatientListAndInThePatientManager) {
    auto patient = SavePatient(u"P0001", u"Marchetti");
    Send(IdentityOf(u"P0001", u"Marchetti"), patient.get());
    // The identifiers belong to buttons 0 to 3 in this order. All four show on page 1 or under the
    // patient manager; elsewhere 433 alone remains.
    const std::vector<int> all{431, 432, 433, 434};
    const std::vector<int> notes{433};
    frame->SendMessage(UM_SHOW_IDENTITY_BAND, SW_SHOW, 1);
    EXPECT_EQ(VisibleButtons(), all);
    EXPECT_EQ(Panel().GetPage(), 1);
    frame->SendMessage(UM_SHOW_IDENTITY_BAND, SW_SHOW, 21);
    EXPECT_EQ(VisibleButtons(), notes);

    frame_test::ManagerNamedView manager;
    // The page is still 21 here, so the view's class name alone brings the other buttons back.
    Band().OnViewChanged(&manager);
    EXPECT_EQ(Panel().GetViewClassName(), CString(u"PatientMgrView"));
    EXPECT_EQ(VisibleButtons(), all);
    EXPECT_EQ(Panel().GetPage(), 21);
    Band().OnViewChanged(frame->View());
    EXPECT_EQ(Panel().GetViewClassName(), CString(u"RecordingView"));
    EXPECT_EQ(VisibleButtons(), notes);

    // The labels follow the language they are given.
    for (const auto& [language, face] : {std::pair{LANGID(1041), u"MS Mincho"}, std::pair{LANGID(1033), u"Verdana"}}) {
        Band().SetIdentity(IdentityOf(u"P0001", u"Marchetti"), patient.get(), language);
        LOGFONT font{};
        // Fatal, since the font is dereferenced on the next line.
        ASSERT_NE(Panel().Label(3).GetFont(), nullptr);
        Panel().Label(3).GetFont()->GetLogFont(&font);
        EXPECT_EQ(CString(font.lfFaceName), CString(face)) << language;
        // The text is the same for both languages; the font face is what changes.
        EXPECT_EQ(Panel().Label(3).GetWindowTextString(), CString(u"Treatment History"));
    }

    // A hidden band shows nothing and takes no room.
    frame->SendMessage(UM_SHOW_IDENTITY_BAND, SW_HIDE, 0);
    EXPECT_FALSE(Band().IsWindowVisible());
    // With the band hidden the view moves up to the very top.
    EXPECT_EQ(RectIn(*frame->View(), *frame).top, 0);
}

TEST_F(IdentityBand, ThePatientButtonsSendTheirMessages) {
    auto patient = SavePatient(u"P0001", u"Marchetti");
    frame->SendMessage(UM_SHOW_IDENTITY_BAND, SW_SHOW, 1);
    Send(IdentityOf(u"P0001", u"Marchetti"), patient.get());
    driver.Click(&Panel().Button(0));
    driver.Click(&Panel().Button(1));
    driver.Click(&Panel().Button(2));
    driver.Click(&Panel().Button(3));
    // Three of the four clicks reach the view, in the order of the clicks. The request to edit the
    // note goes to the frame itself and is checked apart.
    EXPECT_EQ(frame->View()->heard,
              (std::vector<Heard>{{UM_NEW_PATIENT, 0, 0}, {UM_REMOVE_PATIENT, 0, 0}, {UM_SHOW_PAGE, 21, 0}}));
    EXPECT_EQ(frame->Of(UM_EDIT_NOTE_PAT), (std::vector<Heard>{{UM_EDIT_NOTE_PAT, 0, 0}}));
}

TEST_F(IdentityBand, ThePictureIsFittedToItsShapeInTheSquare) {
    // The square runs from 7 to 103, 96 pixels a side. A picture of 200 x 100 becomes 96 x 48 and
    // is centred: 7 + 24 gives rows 31 to 79. At 3000 x 1 the scaled height is far below one
    // pixel, yet two rows around the middle, 54 to 56, are kept.
    const struct {
        int w, h;
        CRect rect;
    } cases[] = {
        {200, 100, {7, 31, 103, 79}},
        {100, 200, {31, 7, 79, 103}},
        {150, 150, {7, 7, 103, 103}},
        {3000, 1, {7, 54, 103, 56}},
    };
    for (const auto& c : cases) EXPECT_EQ(CIdentityPanel::FitPicture(c.w, c.h), c.rect) << c.w << "x" << c.h;

    auto patient = SavePatient(u"P0001", u"Marchetti");
    WritePicture(u"P0001", 100, 200, "JPEG", Qt::blue);
    Expand();
    Band().SetIdentity(IdentityOf(u"P0001", u"Marchetti"), patient.get(), 1033);
    EXPECT_EQ(Panel().GetPictureRect(), CRect(31, 7, 79, 103));
    const QImage image = driver.Grab(&Panel());
    EXPECT_GT(GetBValue(PixelOf(image, 55, 50)), 200);
    // Columns 29 and 81 lie two pixels outside the fitted 31 to 79, clear of the picture's blurred
    // edge.
    EXPECT_EQ(PixelOf(image, 29, 50), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(image, 81, 50), RGB(255, 255, 255));
}

// Builds the start of a PNG file that claims a size but holds no pixels. At four bytes a pixel,
// 100000 x 100000 would take 40 GB, so a reader must refuse it on the header alone.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The lengths are given here and below because some of the literals contain zero bytes, at
    // which a plain string would end.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Width, then height, four bytes each with the highest first: 100000 is written as 00 01 86
    // A0.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string("\0\0\0\0", 4);  // crc, not checked by every reader
    return s;
}

// The JPEG counterpart of PngHeader, with two bytes for each size, so 65535 is the largest.
std::string JpegHeader(uint16_t w, uint16_t h) {
    std::string s("\xFF\xD8", 2);
    // SOF0: length 17, 8 bits, height, width, three components.
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height comes before width, the reverse of the PNG header. Each is written high byte first:
    // 65000 gives FD E8.
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    s += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    s += std::string("\xFF\xD9", 2);
    return s;
}

TEST_F(IdentityBand, APictureThatIsNoImageIsTruncatedOrHugeLeavesTheEmptyFrame) {
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const std::string path = Root() + "photo.jpg";
    // No patient has been saved yet in this test, so the root may not exist when the photo is
    // written.
    fs::create_directories(Root());
    ASSERT_TRUE(photo.save(QString::fromStdString(path), "JPEG"));
    std::string jpeg;
    {
        std::ifstream in(path, std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A decoder may still deliver the upper part of a truncated file, so mayLoad accepts either
    // outcome there; the other four must not load.
    const struct {
        const char* what;
        std::string bytes;
        bool mayLoad;
    } cases[] = {
        {"text", "not a picture at all\n", false},
        {"empty", "", false},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 3), true},
        {"huge png", PngHeader(100000, 100000), false},
        {"huge jpeg", JpegHeader(65000, 65000), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new identifier for each case, B0001 to B0005, so no picture file is left over from the
        // case before.
        const CString puid = CString::Formatted(u"B%04d", ++n);
        auto patient = SavePatient(puid, u"Marchetti");
        WriteBytes(puid, c.bytes);
        Expand();
        const auto start = std::chrono::steady_clock::now();
        // A bad picture does not make the call fail: the record is loaded and shown, and the
        // result is 0.
        EXPECT_EQ(Band().SetIdentity(IdentityOf(puid, u"Marchetti"), patient.get(), 1033), 0) << c.what;
        // The time limit catches a huge size being decoded instead of refused.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
        if (!c.mayLoad) {
            EXPECT_FALSE(Panel().IsPictureLoaded()) << c.what;
        }
        const QImage image = driver.Grab(&Panel());
        if (!Panel().IsPictureLoaded()) {
            // Columns 6 and 103 lie just outside the 96-pixel square, where the grey outline is
            // drawn; the middle stays white.
            EXPECT_EQ(PixelOf(image, 6, 50), RGB(200, 200, 200)) << c.what;
            EXPECT_EQ(PixelOf(image, 103, 50), RGB(200, 200, 200)) << c.what;
            EXPECT_EQ(PixelOf(image, 50, 50), RGB(255, 255, 255)) << c.what;
        }
    }
}

TEST_F(IdentityBand, LongTextsInAnyScriptAreCutBeforeTheLimitWithTwoDots) {
    CClientDC dc(&Panel());
    // FitText measures with the font selected in the context, so the test selects one of the
    // panel's own and puts the old one back before the context goes.
    CFont* old = dc.SelectObject(&Panel().m_fonts[1]);
    const CString emoji = CString::FromUtf8("\xF0\x9F\x98\x80");  // outside the basic plane
    CString many;
    // Each of these characters takes two UTF-16 units, so the text has 600 units and a cut can
    // fall inside a pair.
    for (int i = 0; i < 300; ++i) many += emoji;
    const struct {
        const char* what;
        CString text;
    } cases[] = {
        {"latin", CString(u"Pneumologist : Dr. ") + CString(u'W', 600)},
        {"japanese", CString::FromUtf8("\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E") + CString(u'\x4E00', 500)},
        {"arabic", CString(u'\x0639', 700)},
        {"surrogate pairs", many},
    };
    const int dots = dc.GetTextExtent(CString(u"..")).cx;
    for (const auto& c : cases) {
        // The text starts at 400 in a width of 906. What is kept must end by 896, ten pixels
        // before the edge, and the two dots may go past that by their own width.
        const CString fitted = CIdentityPanel::FitText(dc, c.text, 400, 906);
        // Fatal, because the two dots are taken off by length below.
        ASSERT_GE(fitted.GetLength(), 2) << c.what;
        EXPECT_EQ(fitted.Right(2), CString(u"..")) << c.what;
        const CString kept = fitted.Left(fitted.GetLength() - 2);
        EXPECT_LE(400 + dc.GetTextExtent(kept).cx, 896) << c.what;
        if (!kept.IsEmpty()) {
            const char16_t last = kept[kept.GetLength() - 1];
            // A unit from D800 to DBFF is the first half of a pair; ending on one would leave half
            // a character.
            EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << c.what;
        }
        EXPECT_LE(400 + dc.GetTextExtent(fitted).cx, 896 + dots) << c.what;
    }
    // A text that fits is left whole.
    EXPECT_EQ(CIdentityPanel::FitText(dc, u"Dr. Whitfield", 400, 906), CString(u"Dr. Whitfield"));
    dc.SelectObject(old);

    // On screen: a practitioner of a name of hundreds of characters.
    auto patient = SavePatient(u"P0001", u"Marchetti");
    patient->m_Physician2.m_sName = CString(u'W', 600);
    patient->m_PatientInfo.m_sLastName = CString(u'\x5C71', 400);
    // Saved again, since the band takes its texts from the file and would otherwise show the short
    // names.
    ASSERT_EQ(patient->Save(false), 0);
    Expand();
    ASSERT_EQ(Band().SetIdentity(IdentityOf(u"P0001", u"x"), patient.get(), 1041), 0);
    const QImage image = driver.Grab(&Panel());
    // The second practitioner's line starts at 47 + 25 = 72.
    const int right = RightmostInk(image, 72, 86, 400);
    // The lower limit shows that the text is cut near the edge and not far too early.
    EXPECT_GT(right, 850);
    EXPECT_LE(right, 896 + dots);
    // The last name has its own limit of 390, which keeps it out of the practitioners' column at
    // 400.
    EXPECT_LE(RightmostInk(image, 0, 20, 120), 390 + dots);
}

TEST_F(IdentityBand, ShotsOfTheBandCollapsedAndExpandedWithAFullPatient) {
    auto patient = SavePatient(u"P0001", u"Marchetti-Vandenberghe de la Tour d'Auvergne");
    patient->m_Physician3.m_sName = u"Lindqvist-Abernathy, Sleep Disorders Centre of the Northern Counties Hospital";
    patient->m_Physician3.m_sPhone1 = u"+1 207 555 0199 ext. 4411";
    ASSERT_EQ(patient->Save(false), 0);
    QImage portrait(120, 150, QImage::Format_RGB32);
    portrait.fill(QColor(170, 190, 215));
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 120; ++x) {
            // Two circles make a simple portrait: a head of radius 28 around (60, 55), and
            // shoulders of radius 55 around the middle of the bottom edge, of which the upper half
            // is visible.
            const int dx = x - 60, dy = y - 55, by = y - 150;
            if (dx * dx + dy * dy < 28 * 28 || dx * dx + by * by < 55 * 55) portrait.setPixel(x, y, qRgb(70, 90, 130));
        }
    fs::create_directories(PatientFolder(u"P0001"));
    ASSERT_TRUE(portrait.save(QString::fromStdString(PatientFolder(u"P0001") + "/P0001.jpg"), "JPEG"));
    frame->SendMessage(UM_SHOW_IDENTITY_BAND, SW_SHOW, 1);
    Send(IdentityOf(u"P0001", u"Marchetti-Vandenberghe de la Tour d'Auvergne"), patient.get());
    // Taken before Expand, as the band starts collapsed.
    QImage collapsed = driver.Grab(frame);
    // The top 200 rows hold the band at either height, 32 or 130, and some of the view below, so
    // the two shots can be laid side by side.
    shots::Save(collapsed.copy(0, 0, collapsed.width(), 200), "identity-band-collapsed.png");
    Expand();
    QImage expanded = driver.Grab(frame);
    shots::Save(expanded.copy(0, 0, expanded.width(), 200), "identity-band-expanded.png");
    EXPECT_TRUE(Panel().IsPictureLoaded());
}

}  // namespace
