/*
 * Drives the modal PDF options dialog the way a user would and checks the message boxes it shows,
 * its result code and the options left in the file. A test saves option lines, hands the driver a
 * callback for the next dialog and then calls DoModal, which blocks, so the callback has to be in
 * place first. Inside the callback the controls are read, filled in and clicked. Afterwards a new
 * CPDFOptions reads the file again, so the comparison is with what was stored and not with the
 * dialog's own state.
 */
#include <QImage>

#include "common/reports/CDlgPDFOptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/CButton.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

using platform::ui::TestDriver;
using D = CDlgPDFOptions;

namespace {

// Adds a string table and a dialog driver to the report fixture. Expected texts are compared
// literally, so the table has to be registered before a dialog is created and has to stay
// registered until the test has ended.
class CDlgPDFOptionsTest : public ReportFixture {
protected:
    // The application is ensured first because widgets need one. The table is filled before it
    // joins the resource chain, so a lookup through the chain finds the complete set of texts.
    void SetUp() override {
        platform::ui::EnsureApplication();
        ReportFixture::SetUp();
        // The ids are the ones the dialog looks its texts up by, for labels as well as message
        // boxes. A changed text here must be changed in the expectations below too, since those
        // repeat it word for word.
        const std::pair<UINT, const char16_t*> texts[] = {
            {2252, u"PDF Options"},
            {2834, u"Printing Options"},
            {2842, u"Avoid page break"},
            {2833, u"Display PDF report after saving"},
            {2784, u"Night calendar in black and white"},
            {2837, u"Default zoom (opening PDF report)"},
            {2838, u"100%"},
            {2839, u"Fit page"},
            {2840, u"Fit width"},
            {2841, u"WaveForm"},
            {2825, u"Orientation"},
            {2826, u"Portrait"},
            {2827, u"Landscape"},
            {2828, u"Scale"},
            {2835, u"hours per page"},
            {2836, u"minutes per page"},
            {2843, u"Only waveform"},
            {2255, u"Security"},
            {2256, u"Enable encryption"},
            {2687, u"Old password"},
            {2552, u"Password"},
            {2257, u"Confirm"},
            {2528, u"OK"},
            {2464, u"Cancel"},
            {2681, u"Invalid password"},
            {2682, u"Please enter old password to confirm changes to security settings."},
            {2683, u"Security settings cannot be found.\nDefault password has been restored."},
            {2684, u"Caution! You are about to disable PDF file protection."},
            {2686, u"The modification of the options has been successfully completed."},
            {2690, u"Error. Software cannot save changes made to PDF options."},
            {2692, u"Default PDF password used."},
            {2693, u"Saved PDF options cannot be found."},
        };
        for (const auto& [id, text] : texts) m_texts.AddString(id, text);
        platform::ResourceChain::Instance().Register(&m_texts);
    }
    // The chain is a shared instance that was given the address of m_texts. The table dies with
    // the fixture, so it is taken out here, in the reverse order of SetUp, or the chain would keep
    // a dangling pointer.
    void TearDown() override {
        platform::ResourceChain::Instance().Unregister(&m_texts);
        ReportFixture::TearDown();
    }

    // The library's options, read from a file of these [PDF] lines.
    void Saved(const std::vector<std::string>& lines) { UseOptions(lines); }
    // Uses the program's own scrambling, so a PWD or DEFAULT_PWD line built from it reads back as
    // the given password. The result is UTF-8 to be joined to the option lines.
    static std::string Scrambled(const char16_t* password) { return CPDFOptions::ScramblePassword(password).ToUtf8(); }
    // Collects the texts in the order the driver recorded the boxes. Comparing the whole list
    // makes a missing, additional or reordered box fail the test.
    std::vector<CString> BoxTexts() const {
        std::vector<CString> out;
        for (const auto& b : driver.Boxes()) out.push_back(b.text);
        return out;
    }
    // Sets the text in one go and replaces what the control held: the hours field goes from 12 to
    // 8, not to 128. The id must exist in the dialog, as the pointer is used unchecked.
    static void Type(CDialog& d, int id, const CString& text) { d.GetDlgItem(id)->SetWindowText(text); }
    // The cast is unchecked, so the id must belong to a check box or radio button.
    static int Checked(CDialog& d, int id) { return static_cast<CButton*>(d.GetDlgItem(id))->GetCheck(); }

    TestDriver driver;
    platform::ResourceTable m_texts{"dialog texts"};
};

// Covers the round trip from saved values to controls and back. For example ZOOM=1 selects "Fit
// page", clicking "Fit width" then stores 2, and WF_ORIENT goes from 1 to 0 when Portrait replaces
// Landscape.
TEST_F(CDlgPDFOptionsTest, ShowsTheSavedOptionsAndWritesTheChangedOnes) {
    Saved({"PageBreak=0", "ZOOM=1", "WF_ORIENT=1", "WF_SCALE=12", "FL_SCALE=0", "NC_BW=1", "PWD="});
    D dlg;
    // The callback runs while DoModal is active. It captures by reference, which works because
    // driver and test body outlive the modal loop.
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), CString(u"PDF Options"));
        EXPECT_EQ(d.GetDlgItem(D::IDC_ZOOM_LABEL)->GetWindowTextString(),
                  CString(u"Default zoom (opening PDF report)"));
        EXPECT_EQ(Checked(d, D::IDC_AVOID_PAGE_BREAK), BST_CHECKED) << "checked means PageBreak 0";
        EXPECT_EQ(Checked(d, D::IDC_ZOOM_FIT_PAGE), BST_CHECKED);
        EXPECT_EQ(Checked(d, D::IDC_LANDSCAPE), BST_CHECKED);
        EXPECT_EQ(Checked(d, D::IDC_NIGHT_CALENDAR_BW), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItem(D::IDC_HOURS)->GetWindowTextString(), CString(u"12"));
        for (int id : {D::IDC_OLD_PASSWORD, D::IDC_PASSWORD, D::IDC_CONFIRM})
            EXPECT_TRUE(d.GetDlgItem(id)->GetStyle() & ES_PASSWORD) << "hidden characters in " << id;
        driver.GrabToPng(&d, shots::Path("pdf-options.png"));
        driver.Click(d.GetDlgItem(D::IDC_AVOID_PAGE_BREAK), CPoint(6, 8));  // on its box, as a user would
        EXPECT_EQ(Checked(d, D::IDC_AVOID_PAGE_BREAK), BST_UNCHECKED);
        driver.Click(d.GetDlgItem(D::IDC_ZOOM_FIT_WIDTH));
        driver.Click(d.GetDlgItem(D::IDC_PORTRAIT));
        Type(d, D::IDC_HOURS, u"8");
        Type(d, D::IDC_MINUTES, u"30");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"The modification of the options has been successfully completed."});
    // PageBreak is stored inverted: the box "Avoid page break" started checked for 0, was clicked
    // off, and so must be written as 1. NC_BW was not touched in the dialog and has to keep its 1.
    const CPDFOptions written(CString::FromUtf8(optionsFile));
    EXPECT_EQ(written.PageBreak, 1);
    EXPECT_EQ(written.ZOOM, 2);
    EXPECT_EQ(written.WF_ORIENT, 0);
    EXPECT_EQ(written.WF_SCALE, 8);
    EXPECT_EQ(written.FL_SCALE, 30);
    EXPECT_EQ(written.NC_BW, 1);
    EXPECT_EQ(GetPDFOptions().ZOOM, 2) << "the library's own options follow";
}

// The options object is built while the file is absent, so it remembers that nothing was found,
// and the file it wrote is then removed again. The dialog therefore opens with that news to tell,
// even though the user just cancels.
TEST_F(CDlgPDFOptionsTest, CancelWritesNothingAndAMissingFileIsToldOnce) {
    std::remove(optionsFile.c_str());
    GetPDFOptions() = CPDFOptions(CString::FromUtf8(optionsFile));  // writes the defaults
    std::remove(optionsFile.c_str());
    D dlg;
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Saved PDF options cannot be found."});
    EXPECT_EQ(CPDFOptions(CString::FromUtf8(optionsFile)).WF_SCALE, 16) << "the defaults were written";
}

// Each row is one attempt to change the security settings. A refused attempt leaves the dialog
// open and the stored values as they were; an accepted one closes it with IDOK.
TEST_F(CDlgPDFOptionsTest, SecurityChangesAreConfirmedByTheOldPassword) {
    // Example, "the confirmation differs": the old password "secret" is right, but "new" and "nwe"
    // do not match, so one "Invalid password" box appears, the dialog ends by Cancel, and ENCRYPT
    // stays 1 with "secret" still stored.
    const struct {
        const char* what;
        std::vector<std::string> saved;
        bool encrypt;
        const char16_t *old, *password, *confirm;
        // Stays empty where the expected boxes need no decision. Switching protection off asks for
        // one: IDCANCEL keeps ENCRYPT at 1, IDOK lets it drop to 0 and is followed by the success
        // box.
        std::vector<int> answers;    // to the boxes, in order
        std::vector<CString> boxes;  // the texts shown
        INT_PTR result;              // the second try, when there is one, cancels
        int encryptAfter;
        // Switching protection off keeps the stored password, so this is still "secret" when
        // encryptAfter is 0.
        const char16_t* passwordAfter;
    } cases[] = {
        {"a wrong old password saves nothing",
         {"ENCRYPT=1", "PWD=" + Scrambled(u"secret")},
         true,
         u"guess",
         u"new",
         u"new",
         {},
         {u"Invalid password"},
         IDCANCEL,
         1,
         u"secret"},
        {"no old password asks for it",
         {"ENCRYPT=1", "PWD=" + Scrambled(u"secret")},
         true,
         u"",
         u"new",
         u"new",
         {},
         {u"Please enter old password to confirm changes to security settings."},
         IDCANCEL,
         1,
         u"secret"},
        {"the confirmation differs",
         {"ENCRYPT=1", "PWD=" + Scrambled(u"secret")},
         true,
         u"secret",
         u"new",
         u"nwe",
         {},
         {u"Invalid password"},
         IDCANCEL,
         1,
         u"secret"},
        {"a new password",
         {"ENCRYPT=1", "PWD=" + Scrambled(u"secret")},
         true,
         u"secret",
         u"n\u00e9w",
         u"n\u00e9w",
         {},
         {u"The modification of the options has been successfully completed."},
         IDOK,
         1,
         u"n\u00e9w"},
        {"turning protection off, declined",
         {"ENCRYPT=1", "PWD=" + Scrambled(u"secret")},
         false,
         u"secret",
         u"",
         u"",
         {IDCANCEL},
         {u"Caution! You are about to disable PDF file protection."},
         IDCANCEL,
         1,
         u"secret"},
        {"turning protection off, accepted",
         {"ENCRYPT=1", "PWD=" + Scrambled(u"secret")},
         false,
         u"secret",
         u"",
         u"",
         {IDOK},
         {u"Caution! You are about to disable PDF file protection.",
          u"The modification of the options has been successfully completed."},
         IDOK,
         0,
         u"secret"},
        {"turning it on with the installation's default",
         {"ENCRYPT=0", "PWD=" + Scrambled(u"site"), "DEFAULT_PWD=" + Scrambled(u"site")},
         true,
         u"site",
         u"",
         u"",
         {},
         {u"Default PDF password used.", u"The modification of the options has been successfully completed."},
         IDOK,
         1,
         u"site"},
    };
    for (const auto& c : cases) {
        Saved(c.saved);
        // One driver serves all rows, so boxes recorded for the previous row would otherwise be
        // counted in this one.
        driver.ClearBoxes();
        // Queued before DoModal because the boxes open inside it, at a point where the test body
        // cannot react.
        for (int answer : c.answers) driver.QueueBoxAnswer(answer);
        D dlg;
        driver.OnNextDialog([&](CDialog& d) {
            // The state is set directly instead of clicked, so the row's wish holds whatever the
            // saved ENCRYPT value showed at first.
            static_cast<CButton*>(d.GetDlgItem(D::IDC_ENCRYPT))->SetCheck(c.encrypt ? BST_CHECKED : BST_UNCHECKED);
            Type(d, D::IDC_OLD_PASSWORD, c.old);
            Type(d, D::IDC_PASSWORD, c.password);
            Type(d, D::IDC_CONFIRM, c.confirm);
            driver.ClickDlgItem(&d, IDOK);
            // After a refused OK the modal loop is still running. Without this second click
            // DoModal would not return; after an accepted OK the loop has ended and the click is
            // skipped.
            if (d.IsModalLoopRunning()) driver.ClickDlgItem(&d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        // Read after the dialog has ended, for refused rows too, to show that a refusal left the
        // file's security settings alone.
        const CPDFOptions written(CString::FromUtf8(optionsFile));
        EXPECT_EQ(written.ENCRYPT, c.encryptAfter) << c.what;
        EXPECT_EQ(written.GetPassword(), CString(c.passwordAfter)) << c.what;
    }
}

// "not-hex" has seven characters and letters outside the hexadecimal range, so it cannot be
// unscrambled. The installation's default "site" takes its place, and the user is told so even
// when leaving by Cancel.
TEST_F(CDlgPDFOptionsTest, ALostPasswordIsTold) {
    Saved({"ENCRYPT=1", "PWD=not-hex", "DEFAULT_PWD=" + Scrambled(u"site")});
    D dlg;
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    dlg.DoModal();
    EXPECT_EQ(BoxTexts(),
              std::vector<CString>{u"Security settings cannot be found.\nDefault password has been restored."});
    EXPECT_EQ(CPDFOptions(CString::FromUtf8(optionsFile)).GetPassword(), CString(u"site"));
}

}  // namespace
