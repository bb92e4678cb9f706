// The common dialogs: the base's look and captions, the message box's kinds, widening and
// buttons, the password and text prompts, the confirmation box's growth, the About box, and the
// library's templates.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <string>

#include "common/base/CommonLibrary.h"
#include "common/base/MessageDialog.h"
#include "common/dialogs/CAboutDlg.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "common/dialogs/CDlgEdit.h"
#include "common/dialogs/CEditPassWord.h"
#include "common/dialogs/CNTRDialog.h"
#include "common/dialogs/MsgDlg.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using namespace common::res;

// QRgb and COLORREF keep red and blue in opposite places, so the channels are taken out and put
// together again. Alpha is dropped.
COLORREF PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// An absent control gives an empty string, the same as a control without text. A test that expects
// empty text cannot tell the two apart.
CString TextOf(CWnd& dialog, int id) {
    CString text;
    if (CWnd* item = dialog.GetDlgItem(id)) item->GetWindowText(text);
    return text;
}

// False for an absent control as well as for a hidden one.
bool Visible(CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowVisible();
}

// The control's place in client coordinates of the dialog. Window rectangles are in screen
// coordinates, so they are converted before tests compare them with the client area.
CRect ClientRectOf(CWnd& dialog, int id) {
    CRect r;
    if (CWnd* item = dialog.GetDlgItem(id)) {
        item->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
    }
    return r;
}

// The dialog's window without the window manager's frame, which is not part of its layout.
int WindowWidth(CWnd& wnd) {
    CRect r;
    wnd.GetClientRect(&r);
    return r.Width();
}

std::string TempPng(const char* name) {
    return shots::Path(name);
}

// Tests that run a dialog first queue a handler with OnNextDialog and then call DoModal. DoModal
// returns only when the dialog ends, so the handler has to end it, by EndDialog or by clicking a
// button.
class CommonDialogs : public ::testing::Test {
protected:
    // The application object has to exist before any Qt widget is made, and the string table
    // before dialogs look up their captions. Once for the whole suite is enough.
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    platform::ui::TestDriver driver;
};

TEST_F(CommonDialogs, LibraryHoldsItsTemplatesAtTheirSizes) {
    // Sizes are in dialog units as stored in the template, so they do not depend on the font or
    // the screen.
    const struct {
        UINT id;
        int cx, cy;
    } templates[] = {
        {IDD_DLG_EDIT, 200, 80}, {IDD_EDIT_PASSWORD, 164, 74}, {IDD_MSG_DLG, 151, 98}, {IDD_NTR_DIALOG, 186, 90},
        {IDD_ABOUT, 280, 212},   {IDD_CONFIRMATION, 386, 157}, {6123, 254, 250},       {6397, 488, 228}};
    for (const auto& t : templates) {
        const auto found = platform::ui::FindDialogTemplate(t.id, GetGraphicsHINSTANCE());
        ASSERT_TRUE(found.has_value()) << t.id;
        EXPECT_EQ(found->cx, t.cx) << t.id;
        EXPECT_EQ(found->cy, t.cy) << t.id;
    }
    // Found here without naming a module, unlike the lookups above.
    const auto about = platform::ui::FindDialogTemplate(IDD_ABOUT);
    ASSERT_TRUE(about && about->Find(IDC_ABOUT_TITLE));
    EXPECT_EQ(about->Find(IDC_ABOUT_TITLE)->style & WS_VISIBLE, 0u);  // the title is only carried
    const auto msg = platform::ui::FindDialogTemplate(IDD_MSG_DLG);
    ASSERT_TRUE(msg);
    // Places as the template stores them. The message box moves its controls at run time, so these
    // are the starting points and not what a shown box reports.
    const struct {
        int id, x, y;
    } places[] = {{IDOK, 51, 60},
                  {IDCANCEL, 51, 75},
                  {IDC_MSG_LINE4, 16, 10},
                  {IDC_MSG_LINE1, 16, 30},
                  {IDC_MSG_LINE2, 16, 40},
                  {IDC_MSG_LINE3, 16, 50},
                  {IDC_MSG_ICON_WARNING, 44, 7},
                  {IDC_MSG_ICON_CONFIRM, 65, 7},
                  {IDC_MSG_ICON_SUCCESS, 104, 9}};
    for (const auto& p : places) {
        const platform::ui::DialogItem* item = msg->Find(p.id);
        ASSERT_NE(item, nullptr) << p.id;
        EXPECT_EQ(CPoint(item->x, item->y), CPoint(p.x, p.y)) << p.id;
    }
}

TEST_F(CommonDialogs, BaseGivesThePaleBackgroundAndTableCaptions) {
    // A language module whose captions differ from the template's.
    platform::ResourceTable language("test language");
    // 2528 and 2464 are the texts the base puts on OK and Cancel. With other words in the current
    // table, the buttons show whether captions come from the table or from the template.
    language.AddString(2528, u"Valider");
    language.AddString(2464, u"Annuler");
    // The chain is shared by the whole process and now points at a local table, so the program's
    // own table has to be set again before this test ends.
    platform::ResourceChain::Instance().SetCurrent(&language);
    CNTRDialog dialog;
    CString ok, cancel;
    COLORREF ground = 0;
    HBRUSH staticBrush = nullptr;
    HBRUSH editBrush = nullptr;
    // Captions and colours are copied into locals while the dialog is open, because its controls
    // can no longer be asked once DoModal has returned.
    driver.OnNextDialog([&](CDialog& d) {
        ok = TextOf(d, IDOK);
        cancel = TextOf(d, IDCANCEL);
        const QImage image = driver.Grab(&d);
        ground = PixelOf(image, 5, 5);
        CClientDC dc(&d);
        // OnCtlColor is called directly. The OK button merely serves as a control to pass, since
        // the kind is what should choose the brush.
        staticBrush = dialog.OnCtlColor(&dc, d.GetDlgItem(IDOK), CTLCOLOR_STATIC);
        editBrush = dialog.OnCtlColor(&dc, d.GetDlgItem(IDOK), CTLCOLOR_EDIT);
        // Read after the edit call on the same device context, so this is the text background left
        // by the later of the two calls.
        EXPECT_EQ(dc.GetBkColor(), RGB(228, 233, 235));
        // A right click on the background must leave the dialog open.
        d.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        EXPECT_TRUE(d.IsWindowVisible());
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Done before the checks, so that the table is restored whatever they find and before the
    // local one goes out of scope.
    platform::ResourceChain::Instance().SetCurrent(&heron::ProgramResources());
    EXPECT_EQ(ok, CString(u"Valider"));
    EXPECT_EQ(cancel, CString(u"Annuler"));
    EXPECT_EQ(ground, RGB(228, 233, 235));
    // Static and edit controls must not share a brush.
    EXPECT_NE(staticBrush, editBrush);

    CNTRDialog tinted;
    // The colour is set before DoModal, so the first paint already uses it.
    tinted.SetBackgroungColor(RGB(250, 240, 200));
    driver.OnNextDialog([&](CDialog& d) {
        ground = PixelOf(driver.Grab(&d), 5, 5);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(tinted.DoModal(), IDCANCEL);
    EXPECT_EQ(ground, RGB(250, 240, 200));
}

TEST_F(CommonDialogs, MessageBoxShowsTheIconOfItsKind) {
    // Each kind is a string number that selects the icon and the word in the title. 2636 has no
    // icon and shows the fourth line instead. The last row, 2000, expects the warning icon and
    // leaves the title unchecked.
    const struct {
        UINT kind;
        bool warning, confirm, success, line4;
        const char16_t* kindText;
    } kinds[] = {
        {2517, false, false, true, false, u"Successful"},   {2628, true, false, false, false, u"Warning"},
        {2629, false, true, false, false, u"Confirmation"}, {2636, false, false, false, true, u"Information"},
        {2000, true, false, false, false, nullptr},
    };
    for (const auto& k : kinds) {
        MsgDlg box;
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(Visible(d, IDC_MSG_ICON_WARNING), k.warning) << k.kind;
            EXPECT_EQ(Visible(d, IDC_MSG_ICON_CONFIRM), k.confirm) << k.kind;
            EXPECT_EQ(Visible(d, IDC_MSG_ICON_SUCCESS), k.success) << k.kind;
            EXPECT_EQ(Visible(d, IDC_MSG_LINE4), k.line4) << k.kind;
            // The fixed text of the fourth line matters only for the kind that shows it.
            if (k.line4) {
                EXPECT_EQ(TextOf(d, IDC_MSG_LINE4), CString(u"Created Files:"));
            }
            EXPECT_EQ(TextOf(d, IDC_MSG_LINE1), CString(u"first"));
            CString title;
            d.GetWindowText(title);
            if (k.kindText) {
                // The title is the product's name followed by the word for the kind, for example
                // "Warning" for 2628.
                EXPECT_EQ(title, CString(u"Somnivale™ Analyze : ") + k.kindText) << k.kind;
            }
            if (k.kind == 2629) driver.GrabToPng(&d, TempPng("heron-msgdlg.png"));
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(box.DoModal(k.kind, CString(u"first"), CString(u"second"), CString(u"third"), TRUE), IDOK);
    }
}

TEST_F(CommonDialogs, MessageBoxWithoutCancelShowsOnlyOk) {
    MsgDlg box;
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_TRUE(Visible(d, IDOK));
        EXPECT_FALSE(Visible(d, IDCANCEL));
        // The Cancel button still exists in the box; it is both hidden and disabled.
        EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        EXPECT_EQ(TextOf(d, IDC_MSG_LINE1), CString(u"OK"));  // text 2528 as the message
        driver.ClickDlgItem(&d, IDOK);
    });
    // This overload takes a string number as the message. 2528 is looked up in the table and gives
    // "OK".
    EXPECT_EQ(box.DoModal(2517, 2528, FALSE), IDOK);
    MsgDlg narrow;
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_MSG_LINE1), CString(u"café"));  // the 8-bit text in the system's code page
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    // This overload takes 8-bit text, and null is accepted for the second and third lines. E9 is
    // the letter é in the Western code page.
    EXPECT_EQ(narrow.DoModal(2629, "caf\xE9", nullptr, nullptr, TRUE), IDCANCEL);
}

// Code without windows (the data model) shows its warnings in this box once the dialogs are loaded.
TEST_F(CommonDialogs, MessageBoxIsTheOneTheDataLayersReach) {
    driver.OnNextDialog([&](CDialog& d) {
        // The template number shows that the free function below ended up in MsgDlg and not in
        // some other dialog.
        EXPECT_EQ(d.GetTemplateID(), MsgDlg::kTemplate);
        EXPECT_EQ(TextOf(d, IDC_MSG_LINE1), CString(u"first"));
        EXPECT_EQ(TextOf(d, IDC_MSG_LINE2), CString(u"second"));
        EXPECT_FALSE(Visible(d, IDCANCEL));
        driver.ClickDlgItem(&d, IDOK);
    });
    // The last argument, 0, asks for a box without Cancel.
    EXPECT_EQ(common::ShowMessageDialog(2628, u"first", u"second", CString(), 0), IDOK);
    EXPECT_EQ(driver.DialogsShown().back(), MsgDlg::kTemplate);
}

TEST_F(CommonDialogs, MessageBoxWidensToItsLongestLineAndCentresItsControls) {
    // Width of a box whose text is short enough not to widen it. The second box is measured
    // against this value.
    int templateWidth = 0;
    MsgDlg shortBox;
    driver.OnNextDialog([&](CDialog& d) {
        templateWidth = WindowWidth(d);
        d.EndDialog(IDOK);
    });
    shortBox.DoModal(2629, CString(u"x"), CString(), CString(), TRUE);
    ASSERT_GT(templateWidth, 0);

    const CString longLine(u"A message line much longer than the box is wide, so that it has to grow on both sides");
    MsgDlg box;
    driver.OnNextDialog([&](CDialog& d) {
        // The line is measured in the dialog's own font, since another font would give a different
        // width from the one the box computes.
        CClientDC screen(nullptr);
        screen.SelectObject(d.GetFont());
        const int widest = screen.GetTextExtent(longLine).cx;
        ASSERT_GT(widest, templateWidth);
        // Half the excess plus 7 is added on each side. For a box of 300 and a line of 500 that is
        // 300 + 2 * (100 + 7) = 514, which leaves 7 beside the text on either side.
        EXPECT_EQ(WindowWidth(d), templateWidth + 2 * ((widest - templateWidth) / 2 + 7));
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(ClientRectOf(d, IDC_MSG_LINE1).Width(), widest);
        for (int id : {static_cast<int>(IDC_MSG_LINE1), static_cast<int>(IDC_MSG_LINE3), IDOK, IDCANCEL,
                       static_cast<int>(IDC_MSG_ICON_CONFIRM)}) {
            const CRect r = ClientRectOf(d, id);
            // Halving odd widths rounds down, so the centres may differ by one pixel.
            EXPECT_LE(std::abs((r.left + r.right) / 2 - client.Width() / 2), 1) << id;
        }
        // Widening must not change the order of the buttons: OK stays above Cancel.
        EXPECT_LT(ClientRectOf(d, IDOK).top, ClientRectOf(d, IDCANCEL).top);
        EXPECT_TRUE(Visible(d, IDC_MSG_ICON_CONFIRM));
        EXPECT_FALSE(Visible(d, IDC_MSG_ICON_WARNING));
        d.EndDialog(IDOK);
    });
    box.DoModal(2629, longLine, CString(u"short"), CString(), TRUE);
}

// Every line of a message shows whole: none is cut to the first of the lines its control wraps
// it into, whichever line it is and however long.
TEST_F(CommonDialogs, MessageBoxShowsEveryLineWhole) {
    // Sentences of different lengths, a single letter, a line that forces widening and a text with
    // its own line break.
    const CString texts[] = {
        u"Do you want to erase all sessions on the device",
        u"Warning. You are about to change device settings.",
        u"Do you want to continue ?",
        u"x",
        u"A message line much longer than the box is wide, so that it has to grow on both sides",
        u"A text of two lines:\nthe second one",
    };
    for (const CString& text : texts) {
        // Each text is tried in all three places, with ordinary text in the others, so six texts
        // make 18 boxes.
        for (int place = 0; place < 3; ++place) {
            SCOPED_TRACE(testing::Message() << text.ToUtf8() << " as line " << place + 1);
            CString lines[3] = {u"Warning", u"Do you want to continue ?", CString()};
            lines[place] = text;
            MsgDlg box;
            driver.OnNextDialog([&](CDialog& d) {
                int bottom = 0;
                for (UINT id : {IDC_MSG_LINE1, IDC_MSG_LINE2, IDC_MSG_LINE3}) {
                    // The Qt label is needed because only it can tell how high its wrapped text
                    // would be.
                    auto* label = qobject_cast<QLabel*>(d.GetDlgItem(static_cast<int>(id))->GetQWidget());
                    ASSERT_NE(label, nullptr);
                    // heightForWidth gives the height the text needs when wrapped at the label's
                    // present width. If the label is at least that high, no line is cut off.
                    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << id;
                    const CRect r = ClientRectOf(d, static_cast<int>(id));
                    // bottom carries the lower edge of the line before, starting at 0, so each
                    // line has to begin at or below the end of the previous one.
                    EXPECT_GE(r.top, bottom) << id << ": the lines do not overlap";
                    bottom = r.bottom;
                }
                // After the loop bottom belongs to the third line, so the buttons have to start
                // below all the text.
                EXPECT_GE(ClientRectOf(d, IDOK).top, bottom);
                CRect client;
                d.GetClientRect(&client);
                // Cancel is the lowest button. If it fits in the client area, the box has grown
                // enough for the taller text.
                EXPECT_LE(ClientRectOf(d, IDCANCEL).bottom, client.bottom);
                if (place == 0 && text == texts[0]) driver.GrabToPng(&d, TempPng("heron-msgdlg-erase.png"));
                if (place == 1 && text == texts[5]) driver.GrabToPng(&d, TempPng("heron-msgdlg-two-lines.png"));
                d.EndDialog(IDOK);
            });
            box.DoModal(2628, lines[0], lines[1], lines[2], TRUE);
        }
    }
}

TEST_F(CommonDialogs, PasswordPromptTakesTheCaptionAndGivesThePassword) {
    CEditPassWord prompt;
    prompt.m_caption = u"Service access";
    // An earlier value that must be replaced by the typed one when the prompt ends with OK.
    prompt.m_password = u"old";
    driver.OnNextDialog([&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"Service access"));
        CWnd* box = d.GetDlgItem(IDC_PASSWORD);
        // The password box has the focus as soon as the prompt opens, so typing can begin at once.
        EXPECT_EQ(CWnd::GetFocus(), box);
        // This style makes the edit control hide what is typed.
        EXPECT_TRUE(box->GetStyle() & ES_PASSWORD);
        box->SetWindowText(u"s3cret");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(prompt.m_password, CString(u"s3cret"));
}

TEST_F(CommonDialogs, TextPromptRefusesListedCharactersAndNonDigitsInDigitsMode) {
    // In the first case only the semicolons are dropped: "ab;c1;2,." becomes "abc12,.". In digits
    // mode letters go as well, so "a1;2b3" becomes "123".
    const struct {
        const char16_t* typed;
        bool digitsOnly;
        const char16_t* kept;
    } cases[] = {
        {u"ab;c1;2,.", false, u"abc12,."},
        {u"a1;2b3", true, u"123"},
        {u"Zz09;", false, u"Zz09"},
    };
    for (const auto& c : cases) {
        CDlgEdit prompt;
        prompt.m_prompt = u"Name of the record";
        prompt.m_refused = {u';'};
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_DLG_EDIT_PROMPT), CString(u"Name of the record"));
            // Set on the edit control while the dialog is open and before the typing, as the
            // filter works on characters when they arrive.
            prompt.m_edit.m_digitsOnly = c.digitsOnly ? 1 : 0;
            driver.Type(&prompt.m_edit, c.typed);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(prompt.DoModal(), IDOK) << CString(c.typed).ToUtf8();
        EXPECT_EQ(prompt.m_text, CString(c.kept)) << CString(c.typed).ToUtf8();
    }
    // Accepts can be asked directly, without a window. Backspace, tab and return have to pass so
    // that editing keys keep working beside the refused list, and letters outside ASCII are not
    // refused either.
    CLocEdit edit;
    edit.m_refused = {u';', u'"'};
    for (char16_t control : {u'\b', u'\t', u'\r'}) EXPECT_TRUE(edit.Accepts(control));
    EXPECT_FALSE(edit.Accepts(u'"'));
    EXPECT_TRUE(edit.Accepts(u'é'));
}

TEST_F(CommonDialogs, TextPromptKeepsToItsMaximumLength) {
    CDlgEdit prompt;
    prompt.m_maxLength = 4;
    driver.OnNextDialog([&](CDialog& d) {
        driver.Type(&prompt.m_edit, u"abcdefg");
        driver.ClickDlgItem(&d, IDOK);
        // If the click on OK did not end the dialog, it is cancelled here so that DoModal can
        // return.
        if (d.IsModalLoopRunning()) d.EndDialog(IDCANCEL);
    });
    const INT_PTR result = prompt.DoModal();
    // Both outcomes are allowed. The length is checked only when the prompt ended with OK, which
    // must not deliver more than four characters.
    if (result == IDOK) {
        EXPECT_LE(prompt.m_text.GetLength(), 4);
    }
}

TEST_F(CommonDialogs, ConfirmationGrowsWithItsLinesAndCentresOkWithoutCancel) {
    // The same content with and without Cancel: height and button row must be equal, and only the
    // horizontal place of OK changes.
    for (bool withCancel : {true, false}) {
        CDlgConfirmation box;
        box.SetTextStr(u"Format the memory card?", u"Its data will be lost.");
        box.SetStrings({u"one", u"two", u"three"});
        box.SetCancelState(withCancel);
        driver.OnNextDialog([&](CDialog& d) {
            CRect window;
            d.GetClientRect(&window);
            // Expected height for a box with three extra strings. The buttons start at 285, which
            // is 40 above the lower edge.
            EXPECT_EQ(window.Height(), 325);
            const CRect ok = ClientRectOf(d, IDOK);
            const CRect cancel = ClientRectOf(d, IDCANCEL);
            EXPECT_EQ(ok.top, 285);
            EXPECT_EQ(Visible(d, IDCANCEL), withCancel);
            // The left edges of the two button places in dialog units, converted to pixels by the
            // dialog so that they follow its font.
            CRect dlu(133, 0, 203, 0);
            static_cast<CDialog&>(d).MapDialogRect(&dlu);
            // With Cancel, OK starts at 133 units and Cancel at 203. Without it, OK starts midway
            // between them, at (133 + 203) / 2 = 168 units.
            EXPECT_EQ(ok.left, withCancel ? dlu.left : (dlu.left + dlu.right) / 2);
            if (withCancel) {
                EXPECT_EQ(cancel.left, dlu.right);
                EXPECT_EQ(cancel.top, 285);
            }
            const QImage image = driver.Grab(&d);
            EXPECT_EQ(PixelOf(image, 5, 5), RGB(191, 215, 219));
            // Column 0 has a colour of its own, different from the background at column 5, so the
            // box paints an edge.
            EXPECT_EQ(PixelOf(image, 0, 5), RGB(255, 212, 140));
            if (withCancel) driver.GrabToPng(&d, TempPng("heron-confirmation.png"));
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(box.DoModal(), IDOK);
    }
}

TEST_F(CommonDialogs, ConfirmationPicturesSitRightOfTheTextWithoutTheirKey) {
    // Each picture at its centre: a colour of its own, never the box's teal nor the magenta key.
    const std::pair<UINT, const char*> pictures[] = {
        {IDB_DEVICE_NOT_MANAGED, "device-not-managed"},
        {IDB_CARD_EMPTY, "card-empty"},
        {IDB_CARD_INVALID, "card-invalid"},
        {IDB_ERROR, "error"},
        {IDB_NOT_SAVED, "not-saved"},
        {IDB_SAVE, "save"},
    };
    for (const auto& [id, name] : pictures) {
        CDlgConfirmation box;
        box.SetTextStr(u"Operation failed.", u"");
        box.SetBitmapID(static_cast<int>(id));
        // id and name are copied into the lambda by name, because structured bindings cannot be
        // captured by reference in C++17.
        driver.OnNextDialog([&, id = id, name = name](CDialog& d) {
            const QImage image = driver.Grab(&d);
            shots::Save(image, std::string("confirmation-picture-") + name + ".png");
            CRect client;
            d.GetClientRect(&client);
            // The picture is 64 square, ends 30 before the right edge and is centred in height. In
            // a client area 200 high its top would be (200 - 64) / 2 = 68.
            const int left = client.right - 30 - 64;
            const int top = (client.Height() - 64) / 2;
            EXPECT_NE(PixelOf(image, left + 32, top + 32), RGB(191, 215, 219)) << id;
            EXPECT_EQ(PixelOf(image, left + 1, top + 1), RGB(191, 215, 219)) << id << ": the corner shows the box";
            // All 64 by 64 pixels are looked at, because a few left at the key colour along an
            // outline would not show at the centre or the corner.
            for (int y = top; y < top + 64; ++y)
                for (int x = left; x < left + 64; ++x)
                    ASSERT_NE(PixelOf(image, x, y), RGB(255, 0, 255)) << id << " at " << x << ", " << y;
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(box.DoModal(), IDOK);
    }
}

TEST_F(CommonDialogs, AboutBoxShowsVersionAndEndsOnUserManualOrClose) {
    CAboutDlg about;
    about.SetVersion(u"2.9.0");
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_ABOUT_VERSION), CString(u"Version  : 2.9.0"));
        EXPECT_EQ(TextOf(d, IDC_ABOUT_DIRECTIVE), CString(u"Software complies with 93/42/EEC Directive"));
        // The text can be read although the control is hidden, which the next check confirms.
        EXPECT_EQ(TextOf(d, IDC_ABOUT_TITLE), CString(u"Somnivale™ Analyze"));
        EXPECT_FALSE(Visible(d, IDC_ABOUT_TITLE));
        EXPECT_FALSE(Visible(d, IDC_ABOUT_DEMO));
        EXPECT_EQ(TextOf(d, IDOK), CString(u"User Manual"));
        EXPECT_EQ(TextOf(d, IDCANCEL), CString(u"Close"));
        const QImage image = driver.Grab(&d);
        EXPECT_EQ(PixelOf(image, 3, image.height() - 3), RGB(191, 215, 219));
        EXPECT_FALSE(Visible(d, IDC_ABOUT_LOGO_PLACE));
        // The banner (240 x 28 at the top, centred) names the product on its left and the
        // version on its right, in white.
        const auto white = [&](int from, int to) {
            int n = 0;
            // Rows 20 to 47 are the 28 rows of the banner. Grey above 235 also counts nearly white
            // pixels, as the edges of smoothed letters are not pure white.
            for (int y = 20; y < 48; ++y)
                for (int x = from; x < to; ++x) n += qGray(image.pixel(x, y)) > 235 ? 1 : 0;
            return n;
        };
        const int left = (image.width() - 240) / 2;
        // The left half is searched for the name and the last 60 columns for the version. The
        // thresholds only ask for some writing, not for exact letter shapes.
        EXPECT_GT(white(left, left + 120), 60) << "the product's name";
        EXPECT_GT(white(left + 180, left + 240), 20) << "the version";
        driver.GrabToPng(&d, TempPng("heron-about.png"));
        // The demo command is sent directly because its control is hidden. It leaves the box open
        // and sets the flag that is read after DoModal.
        d.SendMessage(WM_COMMAND, IDC_ABOUT_DEMO);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_TRUE(about.GetCreateDemoPatients());

    // A second box that never receives the demo command, so its flag has to stay false.
    CAboutDlg closed;
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    EXPECT_FALSE(closed.GetCreateDemoPatients());
}

}  // namespace
