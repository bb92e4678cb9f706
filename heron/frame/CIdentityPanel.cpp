/*
 * Keeps a copy of one patient's details and paints them as a fixed-size band. SetIdentity is the
 * way in: it reloads the record, copies its fields into members, looks for a picture and brings
 * the button labels up to date; OnPaint later draws from those members alone. The last name
 * doubles as the sign that a patient is shown, so when it is empty nothing but the white
 * background is painted. The buttons change no data here; they send messages to the active view or
 * the frame.
 */
#include "heron/frame/CIdentityPanel.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cmath>

#include "common/base/CommonLibrary.h"
#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/CPUIDIdentity.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

IMPLEMENT_DYNAMIC(CIdentityPanel, CCustWnd)

namespace {

namespace res = common::res;

// Selects the label font in LoadLabels: this language takes m_fonts[3], the others m_fonts[0].
constexpr LANGID kJapanese = 1041;
constexpr UINT kTextPatientId = 2024;
constexpr UINT kTextAge = 2452;
constexpr UINT kTextYears = 2220;
constexpr UINT kTextBmi = 2657;
constexpr UINT kTextBmiUnit = 2832;
constexpr UINT kTextPhone = 2203;
constexpr int kPatientDataPage = 21;

struct PanelButton {
    UINT id;
    UINT normal;
    UINT focus;
    UINT label;
};

// The order is that of m_buttons and m_labels, and kNotes indexes it, so moving a row means
// changing kNotes too. The focus pictures are reached by counting up from
// IDB_PATIENT_MODIFY_FOCUS, so those resource numbers must stay consecutive and in this order.
constexpr PanelButton kButtons[CIdentityPanel::kButtonCount] = {
    {CIdentityPanel::ID_MODIFY, res::IDB_PATIENT_MODIFY, res::IDB_PATIENT_MODIFY_FOCUS, 2069},
    {CIdentityPanel::ID_DELETE, res::IDB_PATIENT_DELETE, res::IDB_PATIENT_MODIFY_FOCUS + 1, 2725},
    {CIdentityPanel::ID_NOTES, res::IDB_PATIENT_NOTES, res::IDB_PATIENT_MODIFY_FOCUS + 2, 2033},
    {CIdentityPanel::ID_HISTORY, res::IDB_PATIENT_HISTORY, res::IDB_PATIENT_MODIFY_FOCUS + 3, 2051},
};
constexpr int kNotes = 2;

// Pictures are decoded scaled where the format allows it (JPEG) and whole otherwise, then scaled
// to the size shown; a decoding that would take more pixels than this is refused.
constexpr qint64 kMaxWholeDecodePixels = 24LL * 1000 * 1000;

// Centres vertically only: x is the left edge and y the middle of the line. A text 16 pixels high
// drawn at y 11 starts at 3. This keeps texts in different fonts aligned on one row.
void DrawCentred(CDC& dc, int x, int y, const CString& text) {
    dc.TextOut(x, y - dc.GetTextExtent(text).cy / 2, text);
}

}  // namespace

CIdentityPanel::CIdentityPanel() {
    MapCommand(ID_MODIFY, &CIdentityPanel::OnModify);
    MapCommand(ID_DELETE, &CIdentityPanel::OnDelete);
    MapCommand(ID_NOTES, &CIdentityPanel::OnNotes);
    MapCommand(ID_HISTORY, &CIdentityPanel::OnHistory);
}

CIdentityPanel::~CIdentityPanel() = default;

// The rectangle is stored before the window is made, because OnSize compares against it and may
// run while creation is still going on.
BOOL CIdentityPanel::Create(CPoint topLeft, CWnd* parent, UINT id) {
    m_rcCreate = CRect(topLeft.x, topLeft.y, topLeft.x + kWidth, topLeft.y + kHeight);
    return CWnd::Create(nullptr, u"IdentityPanel", WS_CHILD | WS_VISIBLE, m_rcCreate, parent, id);
}

// The buttons and labels are made without WS_VISIBLE, so they stay hidden until ShowButtons or
// SetIdentity shows them.
int CIdentityPanel::OnCreate(LPCREATESTRUCT cs) {
    if (CCustWnd::OnCreate(cs) == -1) return -1;
    const platform::ResourceModule* pictures = GetGraphicsHINSTANCE();
    for (int i = 0; i < kButtonCount; ++i) {
        const PanelButton& button = kButtons[i];
        // One column each 110 pixels: buttons at 400, 510, 620 and 730, with the labels 25 pixels
        // further right. A label ends one pixel before the next label's left edge; the last one
        // runs to the panel's edge.
        const int x = 400 + 110 * i;
        m_buttons[i].Create(u"", WS_CHILD | BS_BITMAP, CRect(x, 0, x, 0), this, button.id);
        // The normal picture also serves as the down picture.
        m_buttons[i].LoadButImage(pictures, button.normal, button.normal, button.focus, 0);
        const int left = 425 + 110 * i;
        const int right = i == kButtonCount - 1 ? kWidth : left + 109;
        m_labels[i].Create(LoadText(button.label), WS_CHILD | SS_LEFT, CRect(left, 5, right, 20), this);
        m_labels[i].SetFont(&m_fonts[0]);
    }
    return 0;
}

// Puts the window back where Create placed it. The comparison is made in the parent's coordinates,
// as m_rcCreate is, and it also ends the recursion: MoveWindow brings another size message, which
// then finds the rectangle already right.
void CIdentityPanel::OnSize(UINT type, int cx, int cy) {
    CCustWnd::OnSize(type, cx, cy);
    CRect now;
    GetWindowRect(&now);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&now);
    if (now != m_rcCreate) MoveWindow(m_rcCreate.left, m_rcCreate.top, kWidth, kHeight);
}

void CIdentityPanel::ShowButtons(bool show) {
    for (int i = 0; i < kButtonCount; ++i) {
        // Notes ignores the argument. It is shown here when there is a last name and is never
        // hidden here; only SetIdentity without a patient hides it.
        if (i == kNotes) {
            if (!m_strLastName.IsEmpty()) {
                m_buttons[i].ShowWindow(SW_SHOW);
                m_labels[i].ShowWindow(SW_SHOW);
            }
            continue;
        }
        m_buttons[i].ShowWindow(show ? SW_SHOW : SW_HIDE);
        m_labels[i].ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

// The page is kept because SetIdentity reads it to decide whether to show the buttons for a new
// patient. A direct call of ShowButtons does not change it.
void CIdentityPanel::SetPage(int page) {
    ShowButtons(page == 1);
    m_nPage = page;
}

void CIdentityPanel::ReleasePicture() {
    m_picture.DeleteObject();
    m_bPictureLoaded = false;
}

// Shrinks the shorter dimension equally from both sides, so the picture stays centred in the
// 96-pixel square. A picture of 200 x 100 gives a move of 0.5 * 96 / 2 = 24, so top and bottom
// become 31 and 79 and the result is 96 x 48. A size of zero or less returns the whole square.
CRect CIdentityPanel::FitPicture(int w, int h) {
    CRect r(kPictureSquare);
    const int side = r.Width();
    if (w <= 0 || h <= 0) return r;
    if (h < w) {
        const int move = static_cast<int>((1.0 - static_cast<double>(h) / w) * side / 2);
        r.top += move;
        r.bottom -= move;
    } else if (w < h) {
        const int move = static_cast<int>((1.0 - static_cast<double>(w) / h) * side / 2);
        r.left += move;
        r.right -= move;
    }
    return r;
}

// Sets the picture, its rectangle and the loaded flag only at the very end, so a false return
// leaves the flag and rectangle as they were. The size is checked from the header before any
// pixels are decoded, and the format is taken from the content, not the file's extension.
bool CIdentityPanel::LoadPicture(const CString& path) {
    QImageReader reader(QString::fromUtf16(path.GetString(), path.GetLength()));
    reader.setDecideFormatFromContent(true);
    const QSize announced = reader.size();
    if (!reader.canRead() || !announced.isValid() || announced.isEmpty()) return false;
    const CRect fitted = FitPicture(announced.width(), announced.height());
    const QSize shown(std::max(1, fitted.Width()), std::max(1, fitted.Height()));
    // JPEG decodes at an eighth at the least, then scales the rest.
    const bool scalesWhileDecoding = reader.format() == "jpeg";
    // A JPEG of 8000 x 6000 counts as 1000 x 750 and passes; another format of that size counts as
    // 48 million pixels and is refused.
    const qint64 divisor = scalesWhileDecoding ? 8 : 1;
    if ((announced.width() / divisor) * static_cast<qint64>(announced.height() / divisor) > kMaxWholeDecodePixels)
        return false;
    if (scalesWhileDecoding) reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull()) return false;
    if (image.size() != shown) image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_picture.CreateFromImage(image)) return false;
    m_rcPicture = fitted;
    m_bPictureLoaded = true;
    return true;
}

// The fallback when the record cannot be used. Every field that the identity does not supply is
// emptied, so that nothing of the patient shown before stays beside the new name. A body-mass
// index of 0 is not painted, nor is an age of -1.
void CIdentityPanel::ShowIdentityAlone(const CPUIDIdentity& identity) {
    m_strPUID = identity.GetPUID();
    m_strFirstName = identity.GetFirstName();
    m_strLastName = identity.GetLastName();
    m_dtBirthDate = identity.GetBirthDate();
    m_strMiddleName.Empty();
    m_strMaidenName.Empty();
    m_strAddress1.Empty();
    m_strAddress2.Empty();
    m_strZipCode.Empty();
    m_strTown.Empty();
    m_strState.Empty();
    m_strPhone.Empty();
    m_dBMI = 0;
    int years = -1;
    m_nAge = m_dtBirthDate.GetAge(years) ? years : -1;
}

void CIdentityPanel::LoadLabels(LANGID language) {
    CFont* font = &m_fonts[language == kJapanese ? 3 : 0];
    for (int i = 0; i < kButtonCount; ++i) {
        m_labels[i].SetWindowText(LoadText(kButtons[i].label));
        m_labels[i].SetFont(font);
    }
}

// The order matters: the practitioners, age and index are reset before the record is loaded, so
// the early return for a failed load cannot show old values.
int CIdentityPanel::SetIdentity(const CPUIDIdentity& identity, CQLDataPatient* patient, LANGID language) {
    if (!patient) {
        if (m_bPictureLoaded) {
            ReleasePicture();
            m_bPhotoHidden = true;
        }
        for (int i = 0; i < kButtonCount; ++i) {
            m_buttons[i].ShowWindow(SW_HIDE);
            m_labels[i].ShowWindow(SW_HIDE);
        }
        // Enough to blank the panel: OnPaint stops at an empty last name, so the other fields may
        // keep their old values.
        m_strLastName.Empty();
        Invalidate();
        return 0;
    }
    for (Practitioner& p : m_practitioners) p = Practitioner{};
    m_strPUID = identity.GetPUID();
    m_nAge = -1;
    m_dBMI = -1.0;

    CString recordId;
    patient->GetPatientID(recordId);
    // The record is shown as stored, whatever changes the object held.
    if (patient->Load() != 0 || recordId != identity.GetPUID()) {
        // Reached when the load fails or when the record's identifier, read before the load,
        // differs from the identity's.
        ShowIdentityAlone(identity);
        return -1;
    }
    const CQLDataPatientInfo& info = patient->m_PatientInfo;
    m_strFirstName = info.m_sFirstName;
    m_strMiddleName = info.m_sMiddleName;
    m_strLastName = info.m_sLastName;
    m_strMaidenName = info.m_sMaidenName;
    m_dtBirthDate = info.m_dtBirthDate;
    m_strAddress1 = info.m_sHomeAddress;
    m_strAddress2 = info.m_sHomeMore;
    m_strZipCode = info.m_sHomeZipCode;
    m_strTown = info.m_sHomeTown;
    m_strState = info.m_sHomeState;
    m_strPhone = info.m_sHomePhone;
    // The age stays at -1 when GetAge fails, and OnPaint then leaves out the whole age row entry.
    int years = -1;
    if (info.GetAge(years)) m_nAge = years;
    double bmi = 0;
    info.GetBMI(bmi);
    m_dBMI = bmi;

    const CQLDataPhysician* physicians[3] = {&patient->m_Physician1, &patient->m_Physician2, &patient->m_Physician3};
    static constexpr const char16_t* kMarks[3] = {u"00", u"01", u"02"};
    for (int k = 0; k < 3; ++k) {
        Practitioner& p = m_practitioners[k];
        physicians[k]->GetSpecialityStr(p.speciality);
        physicians[k]->GetPhysicianTitleAndNameStr(p.titleAndName);
        p.phone = physicians[k]->m_sPhone1;
        // A slot without a name keeps an empty mark, which makes OnPaint skip it.
        if (!p.titleAndName.IsEmpty()) p.mark = kMarks[k];
    }

    // The old picture goes first, and the rectangle returns to the full square. If no picture is
    // found or it cannot be loaded, OnPaint draws an empty frame of that size.
    ReleasePicture();
    m_rcPicture = CRect(kPictureSquare);
    CString picture;
    if (CHeronMainApp* app = HeronApp()) app->FindPatientPicture(picture, m_strPUID);
    if (!picture.IsEmpty()) LoadPicture(picture);

    // m_nLabelLanguage starts at 0, so the first patient normally brings a reload; later ones do
    // so only when the language changes.
    const bool reload = language != m_nLabelLanguage;
    if (reload) LoadLabels(language);
    for (int i = 0; i < kButtonCount; ++i) {
        if (m_nPage == 1) {
            m_buttons[i].ShowWindow(SW_SHOW);
            m_labels[i].ShowWindow(SW_SHOW);
        }
    }
    m_nLabelLanguage = language;
    return 0;
}

CString CIdentityPanel::FitText(CDC& dc, CString text, int x, int limit) {
    bool cut = false;
    // No character is narrower than a pixel's quarter, so what lies beyond cannot fit.
    const int longest = std::max(0, 4 * (limit - x));
    if (text.GetLength() > longest) {
        text = text.Left(longest);
        cut = true;
    }
    // The last 10 pixels before the limit are kept free for the dots, and this applies to uncut
    // text as well: from x 120 to limit 400 the text may be 270 pixels wide.
    while (!text.IsEmpty() && x + dc.GetTextExtent(text).cx > limit - 10) {
        int length = text.GetLength() - 1;
        // A character outside the basic plane goes whole.
        if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
        text = text.Left(length);
        cut = true;
    }
    if (cut) text += u"..";
    return text;
}

void CIdentityPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    // Returning here is fine for the device context, since nothing has been selected into it yet.
    if (m_strLastName.IsEmpty()) return;

    CFont* oldFont = dc.SelectObject(&m_fonts[0]);
    DrawCentred(dc, 120, 11,
                FitText(dc, m_strLastName + u"   " + m_strFirstName + u"    " + m_strMiddleName, 120, 400));
    dc.SelectObject(&m_fonts[1]);
    DrawCentred(dc, 120, 32, FitText(dc, m_strAddress1, 120, 400));
    DrawCentred(dc, 120, 47, FitText(dc, m_strAddress2, 120, 400));
    DrawCentred(dc, 120, 62, FitText(dc, m_strState + u" " + m_strZipCode + u" " + m_strTown, 120, 400));
    if (!m_strPUID.IsEmpty()) {
        DrawCentred(dc, 120, 80, LoadText(kTextPatientId));
        DrawCentred(dc, 230, 80, m_strPUID);
    }
    // The index follows the age on the same row. An age text 40 pixels wide puts it at 230 + 40 +
    // 10 = 280; without an age it takes the age's place at 230.
    int bmiX = 230;
    if (m_nAge >= 0) {
        DrawCentred(dc, 120, 95, LoadText(kTextAge));
        CString age;
        age.Format(u"%d ", m_nAge);
        age += LoadText(kTextYears);
        DrawCentred(dc, 230, 95, age);
        bmiX = 230 + dc.GetTextExtent(age).cx + 10;
    }
    if (m_dBMI > 0) {
        CString bmi;
        bmi.Format(u" %s %.2f %s", LoadText(kTextBmi), m_dBMI, LoadText(kTextBmiUnit));
        DrawCentred(dc, bmiX, 95, bmi);
    }
    if (!m_strPhone.IsEmpty()) {
        DrawCentred(dc, 120, 110, FitText(dc, LoadText(kTextPhone), 120, 230));
        DrawCentred(dc, 230, 110, FitText(dc, m_strPhone, 230, 400));
    }
    // Each slot has its own row, at 47, 72 and 97, so an empty slot leaves a gap instead of moving
    // the others up. Here y is the top of the text, not its middle.
    for (int k = 0; k < 3; ++k) {
        const Practitioner& p = m_practitioners[k];
        if (p.mark.IsEmpty()) continue;
        CString line = p.speciality + u" : " + p.titleAndName;
        if (!p.phone.IsEmpty()) line += u" (" + LoadText(kTextPhone) + u" : " + p.phone + u")";
        dc.TextOut(400, 47 + 25 * k, FitText(dc, line, 400, kWidth));
    }
    // oldPen is the pen from before any change, so restoring it at the end is also right after
    // m_pens[3] has been selected for the frame.
    CPen* oldPen = dc.SelectObject(&m_pens[0]);
    dc.MoveTo(0, kHeight - 1);
    dc.LineTo(kWidth, kHeight - 1);
    if (!m_bPhotoHidden) {
        if (!m_bPictureLoaded) {
            dc.SelectObject(&m_pens[3]);
            CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
            // Drawn one pixel outside the picture's rectangle, with a null brush so that the
            // inside is left unfilled.
            dc.Rectangle(m_rcPicture.left - 1, m_rcPicture.top - 1, m_rcPicture.right + 1, m_rcPicture.bottom + 1);
            dc.SelectObject(oldBrush);
        } else {
            BITMAP info{};
            m_picture.GetBitmap(&info);
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            CBitmap* old = memory.SelectObject(&m_picture);
            const int oldMode = dc.SetStretchBltMode(HALFTONE);
            dc.StretchBlt(m_rcPicture.left, m_rcPicture.top, m_rcPicture.Width(), m_rcPicture.Height(), &memory, 0, 0,
                          info.bmWidth, info.bmHeight, SRCCOPY);
            dc.SetStretchBltMode(oldMode);
            // The bitmap must leave the memory context before that is destroyed; it belongs to the
            // panel and is needed for the next paint.
            memory.SelectObject(old);
        }
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

// Gives the labels a transparent background and no brush, so the panel's white shows through;
// other controls get the base class's answer.
HBRUSH CIdentityPanel::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    for (CStatic& label : m_labels)
        if (wnd == &label) {
            dc->SetBkMode(TRANSPARENT);
            return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        }
    return CCustWnd::OnCtlColor(dc, wnd, ctlColor);
}

// Modify, Delete and History go to the frame's active view and do nothing when there is no frame
// or view. SendMessage returns only after the view has handled the message.
void CIdentityPanel::OnModify() {
    CFrameWnd* frame = GetParentFrame();
    if (CView* view = frame ? frame->GetActiveView() : nullptr) view->SendMessage(UM_NEW_PATIENT);
}

void CIdentityPanel::OnDelete() {
    CFrameWnd* frame = GetParentFrame();
    if (CView* view = frame ? frame->GetActiveView() : nullptr) view->SendMessage(UM_REMOVE_PATIENT);
}

// Unlike the other three, this goes to the frame itself, so it does not depend on which view is
// active.
void CIdentityPanel::OnNotes() {
    if (CFrameWnd* frame = GetParentFrame()) frame->SendMessage(UM_EDIT_NOTE_PAT);
}

void CIdentityPanel::OnHistory() {
    CFrameWnd* frame = GetParentFrame();
    if (CView* view = frame ? frame->GetActiveView() : nullptr) view->SendMessage(UM_SHOW_PAGE, kPatientDataPage);
}
