// The patient-information dialog and the quick new-patient dialog, driven as a user would:
// what they show, the limits of the names, the warning for a profile without a name, and the
// picture at the right of the quick dialog.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/ResourceChain.h"
#include "plover/patient/CNewPatientFastDlg.h"
#include "plover/patient/PatientInformationsDlg.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

// A missing control gives "<missing>" instead of a null dereference, so a wrong id fails the
// comparison with a readable text, even where the expected text is empty.
CString ItemText(CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item ? item->GetWindowTextString() : CString(u"<missing>");
}

std::string ShotPath(const std::string& name) {
    return shots::Path(name + ".png");
}

// The test framework builds a new fixture for each test, so each one has its own driver. The
// string table is registered in the constructor, before a test body can create a dialog that needs
// its texts.
class PatientDialogs : public ::testing::Test {
protected:
    PatientDialogs() { heron::RegisterStringTable(); }
    platform::ui::TestDriver driver;
};

TEST_F(PatientDialogs, InformationDialogShowsAndTakesBackTheFourNames) {
    PatientInformationsDlg dlg;
    // A reference into the dialog, not a copy: the checks after DoModal read through it what OK
    // has stored.
    PatientInformations& info = dlg.GetPatientInformations();
    info.SetLastName(u"Dupont");
    info.SetFirstName(u"Jérôme");
    info.SetSpeDoctor(u"Dr Martin");
    info.SetGenDoctor(u"Dr Lefèvre");
    info.SetComment(u"kept");
    // The handler has to be in place before DoModal, which returns only once the dialog is closed.
    // It runs while the dialog is open and must end it, here with the click on OK.
    driver.OnNextDialog([&](CDialog& d) {
        const struct {
            int id;
            const char16_t* text;
        } shown[] = {
            {13422, u"Dupont"},
            {13423, u"Jérôme"},
            {13424, u"Dr Martin"},
            {13425, u"Dr Lefèvre"},
            {13426, u"Patient information"},
            {13429, u"Last name"},
            {13427, u"First name"},
            {13430, u"Sleep specialist"},
            {13428, u"General practitioner"},
        };
        for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
        driver.GrabToPng(&d, ShotPath("patient-informations-dialog"));
        // Emptied first so that the result depends on the typed keys alone, not on the preset
        // "Dupont".
        d.GetDlgItem(13422)->SetWindowText(u"");
        driver.Type(d.GetDlgItem(13422), u"O\"Brien");  // the edits keep double quotes out
        d.GetDlgItem(13423)->SetWindowText(u"Anne");
        // An emptied edit must replace the preset "Dr Martin" with an empty text, not leave the
        // old value in the record.
        d.GetDlgItem(13424)->SetWindowText(u"");
        d.GetDlgItem(13425)->SetWindowText(u"Dr Roux");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(info.GetLastName(), u"OBrien");
    EXPECT_EQ(info.GetFirstName(), u"Anne");
    EXPECT_EQ(info.GetSpeDoctor(), u"");
    EXPECT_EQ(info.GetGenDoctor(), u"Dr Roux");
    // The comment is none of the four edited names, so OK has to leave it as it was set before the
    // dialog opened.
    EXPECT_EQ(info.GetComment(), u"kept");
}

TEST_F(PatientDialogs, InformationDialogLimitsTheNamesAndRefusesLongerOnes) {
    // The limits equal the byte widths of the same four fields in the device block: 30 for the
    // last name, 20 for the first name and 30 for each doctor.
    const struct {
        int id;
        int limit;
    } limits[] = {{13422, 30}, {13423, 20}, {13424, 30}, {13425, 30}};
    for (const auto& l : limits) {
        // Each limit gets a new dialog and record, so an overlong text from one pass cannot cause
        // the refusal in the next.
        PatientInformationsDlg dlg;
        dlg.GetPatientInformations().SetLastName(u"Dupont");
        driver.OnNextDialog([&](CDialog& d) {
            CWnd* edit = d.GetDlgItem(l.id);
            edit->SetWindowText(u"");
            // Five keys too many: for 13423, 25 are typed and 20 stay.
            driver.Type(edit, CString(u'x', l.limit + 5));
            EXPECT_EQ(edit->GetWindowTextLength(), l.limit) << l.id << ": typing stops at the limit";
            // A longer text put there by other means is refused, the dialog stays.
            edit->SetWindowText(CString(u'y', l.limit + 1));
            driver.ClickDlgItem(&d, IDOK);
            // A loop still running shows that OK was refused. The handler then has to cancel, or
            // DoModal would not return.
            EXPECT_TRUE(d.IsModalLoopRunning()) << l.id;
            driver.ClickDlgItem(&d, IDCANCEL);
        });
        // The driver outlives the loop passes, so earlier boxes are dropped to make the count
        // below that of this pass alone.
        driver.ClearBoxes();
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(driver.Boxes().size(), 1u) << l.id;
        // The refused texts never reached the record.
        EXPECT_EQ(dlg.GetPatientInformations().GetLastName(), u"Dupont") << l.id;
        // The first name was never set, so it must still be empty; this catches the 21 characters
        // put into 13423.
        EXPECT_EQ(dlg.GetPatientInformations().GetFirstName(), u"") << l.id;
    }
}

TEST_F(PatientDialogs, QuickDialogShowsItsTextsAndPresets) {
    CNewPatientFastDlg dlg;
    dlg.SetLastName(u"Durand");
    dlg.SetFirstName(u"Paul");
    dlg.SetPatientID(u"P-77");
    driver.OnNextDialog([&](CDialog& d) {
        const struct {
            int id;
            const char16_t* text;
        } shown[] = {
            {13282, u"New Patient profile"},
            {13287, u"Last name"},
            {13290, u"First name"},
            {13288, u"(Maiden Name)"},
            {13289, u"(Middle Name)"},
            {13368, u"Patient ID"},
            {13283, u"Durand"},
            {13286, u"Paul"},
            {13367, u"P-77"},
            {13284, u""},
            {13285, u""},
        };
        for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
        // The last name edit must have the focus when the dialog opens, so that the user can type
        // at once.
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(13283));
        const QImage shot = driver.Grab(&d);
        // A point near the lower left corner, clear of the texts and the picture, gives the
        // dialog's background colour. The picture tests expect the same colour wherever magenta is
        // left out.
        EXPECT_EQ(shot.pixel(3, shot.height() - 3), qRgb(191, 215, 219));
        d.GetDlgItem(13284)->SetWindowText(u"Martin");
        d.GetDlgItem(13285)->SetWindowText(u"Jean");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Boxes().empty());
    // The list holds the ids of the dialogs opened. A name warning would add 6024 after the quick
    // dialog's own 13282.
    EXPECT_EQ(driver.DialogsShown(), std::vector<UINT>{13282}) << "no warning with a name";
    EXPECT_EQ(dlg.GetLastName(), u"Durand");
    EXPECT_EQ(dlg.GetMaidenName(), u"Martin");
    EXPECT_EQ(dlg.GetMiddleName(), u"Jean");
    EXPECT_EQ(dlg.GetFirstName(), u"Paul");
    EXPECT_EQ(dlg.GetPatientID(), u"P-77");
}

// Runs the same steps for both answers to the warning: OK takes the patient ID as last name and
// closes the dialog, while Cancel returns to the open dialog with the name still empty.
TEST_F(PatientDialogs, QuickDialogWithoutNameTakesThePatientIdOnceConfirmed) {
    for (const int answer : {IDOK, IDCANCEL}) {
        CNewPatientFastDlg dlg;
        // These two are filled inside the handler, because the loop state and the edit's text can
        // be read only while the dialog exists.
        bool stayedOpen = false;
        CString lastNameEdit;
        driver.OnNextDialog([&](CDialog& d) {
            d.GetDlgItem(13367)->SetWindowText(u"1234");
            // The handler for the warning is set before the click on OK, since the warning opens
            // during that click. Set later, it would come too late to answer the box.
            driver.OnNextDialog([&](CDialog& box) {
                auto* msg = dynamic_cast<MsgDlg*>(&box);
                ASSERT_NE(msg, nullptr);
                EXPECT_NE(msg->GetTitle().Find(u"Warning"), -1) << msg->GetTitle();
                EXPECT_EQ(ItemText(box, 6028), u"Caution! Patient name not entered.");
                EXPECT_EQ(ItemText(box, 6030), u"Following string will be used as name: 1234 (Patient ID)");
                EXPECT_EQ(ItemText(box, 6032), u"");
                CWnd* cancel = box.GetDlgItem(IDCANCEL);
                EXPECT_TRUE(cancel && cancel->IsWindowVisible()) << "the warning can be cancelled";
                driver.ClickDlgItem(&box, answer);
            });
            driver.ClickDlgItem(&d, IDOK);
            // The click comes back after the warning has been answered, so the state read here
            // already reflects the answer.
            stayedOpen = d.IsModalLoopRunning();
            lastNameEdit = ItemText(d, 13283);
            // After a confirmed warning the dialog is already ending; only the cancelled case
            // still needs closing.
            if (stayedOpen) driver.ClickDlgItem(&d, IDCANCEL);
        });
        const INT_PTR result = dlg.DoModal();
        if (answer == IDOK) {
            EXPECT_EQ(result, IDOK);
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(dlg.GetLastName(), u"1234");
            EXPECT_EQ(lastNameEdit, u"1234") << "written back to the edit";
        } else {
            EXPECT_TRUE(stayedOpen) << "cancelling the warning leaves the dialog open";
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(dlg.GetLastName(), u"");
            EXPECT_EQ(lastNameEdit, u"");
        }
        // Only the last entry is compared, as the list also holds the quick dialog itself.
        EXPECT_EQ(driver.DialogsShown().back(), 6024u);
    }
}

TEST_F(PatientDialogs, QuickDialogShowsTheCommonLibrarysPicture) {
    CNewPatientFastDlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        const QImage shot = driver.Grab(&d);
        shot.save(QString::fromStdString(ShotPath("new-patient-fast-dialog-picture")));
        // The picture is 96 pixels square, with 10 pixels between it and the right edge, and is
        // centred vertically: a client area 300 high would give a top of 102.
        const int left = client.right - 10 - 96;
        const int top = (client.Height() - 96) / 2;
        EXPECT_EQ(shot.pixel(left + 72, top + 72), qRgb(255, 255, 255)) << "the badge's plus";
        EXPECT_EQ(shot.pixel(left + 42, top + 32), qRgb(120, 170, 200)) << "the face";
        EXPECT_EQ(shot.pixel(left + 1, top + 1), qRgb(191, 215, 219)) << "magenta is transparent";
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A stand-in for bitmap 6371 found first through the chain: a blue square in a magenta field.
class WithPicture : public PatientDialogs {
protected:
    WithPicture() {
        // The size differs from the library picture's 96 by 96, so the position checks also show
        // that the layout follows the picture's own size.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 255));
        QPainter p(&picture);
        // The square covers columns 10 to 29 and rows 5 to 24, which leaves a magenta border on
        // all four sides.
        p.fillRect(10, 5, 20, 20, QColor(0, 0, 255));
        // Painting is ended before the image is encoded below.
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        table.AddData(platform::ResourceType::Bitmap, 6371, std::vector<BYTE>(png.begin(), png.end()));
        // As the current module it comes before the Common library, which holds the real picture.
        platform::ResourceChain::Instance().SetCurrent(&table);
    }
    // Puts the former module back before the members are destroyed, so the chain is not left
    // pointing at a table that no longer exists.
    ~WithPicture() override { platform::ResourceChain::Instance().SetCurrent(previous); }
    // Member initializers run before the constructor's body, so this holds the module that was
    // current before SetCurrent replaced it.
    const platform::ResourceModule* previous = platform::ResourceChain::Instance().Current();
    platform::ResourceTable table{"pictures"};
};

TEST_F(WithPicture, QuickDialogDrawsItsPictureAtTheRightCentredAndKeyedOnMagenta) {
    CNewPatientFastDlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        const QImage shot = driver.Grab(&d);
        shot.save(QString::fromStdString(ShotPath("new-patient-fast-dialog")));
        // The same 10-pixel margin as for the library's picture, now with a width of 40 and a
        // height of 30.
        const int left = client.right - 10 - 40;
        const int top = (client.Height() - 30) / 2;
        const QRgb background = qRgb(191, 215, 219);
        EXPECT_EQ(shot.pixel(left + 20, top + 15), qRgb(0, 0, 255));
        // This point and the next are the first and last pixels of the square. Together with the
        // three points just outside it, they would show a shift or scaling of even one pixel.
        EXPECT_EQ(shot.pixel(left + 10, top + 5), qRgb(0, 0, 255));
        EXPECT_EQ(shot.pixel(left + 29, top + 24), qRgb(0, 0, 255));
        EXPECT_EQ(shot.pixel(left + 9, top + 15), background) << "magenta is transparent";
        EXPECT_EQ(shot.pixel(left + 30, top + 15), background);
        EXPECT_EQ(shot.pixel(left + 20, top + 4), background);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
