/*
 * Shows a patient's record as a form, checks and converts what was typed, and writes it back to
 * the record, the practitioner files and the patient registry. Enter copies the record into
 * m_original and Show puts that copy into the controls. Collect reads the controls over another
 * copy of m_original, and Same compares the two, so changes are found by comparison and no flag is
 * kept. Save goes the same way before it writes. The size and weight texts last shown are
 * remembered, so that rounding to US units alone does not alter the stored metric values.
 */
#include "heron/patients/PatientEditorPage.h"

#include <QImageReader>
#include <cmath>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CPractitionerListDlg.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/patients/PatientDates.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

using namespace heron::patients;

namespace {

constexpr UINT kTextTitle = 2049;      // "Patient personal information"
constexpr UINT kTextSave = 2122;       // "Save data"
constexpr UINT kTextHome = 2053;       // "Home Address"
constexpr UINT kTextOther = 2056;      // "Address Work/Other"
constexpr UINT kTextInsurance = 2014;  // "Insurance"
constexpr UINT kTextBMIUnit = 2832;    // "kg/m²"
// The position in the array is both the combo box selection and the value stored in m_nSex, so
// entries must not be reordered. The same holds for the marital states.
constexpr UINT kSexTexts[] = {2070, 2466, 2467};
// Marital states 0 to 5: unknown, single, married, separated, divorced, widowed.
constexpr UINT kMaritalTexts[] = {2070, 2019, 2020, 2023, 2022, 2021};
// Four columns and the practitioners under them fit the pane of the main window at its default
// size inside a window manager's frame (about 920 x 625), so that neither scroll bar is needed.
constexpr int kLeft = 12;
constexpr int kRow = 21;
constexpr int kField = 19;  // an edit's height, a row less the space between two
// Four columns from kLeft end at 12 + 4 * 224 - 10 = 898, inside the width given above. An edit
// gets 224 - 108 - 10 = 106.
constexpr int kColumn = 224;
constexpr int kGap = 10;  // between an edit and the next column
constexpr int kLabel = 108;
constexpr int kTop = 54;
constexpr double kCmPerInch = 2.54;
constexpr double kKgPerPound = 0.45359237;

// Accepts digits only, so "-5" and "1.5" are refused, and takes an empty text as 0. The limit is
// tested before a digit is added: the largest number accepted is 1000009, which fits an int.
int ToInt(const CString& text, bool& ok) {
    ok = true;
    if (text.IsEmpty()) return 0;
    long long value = 0;
    for (char16_t c : text.view()) {
        if (c < u'0' || c > u'9' || value > 100000) {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return static_cast<int>(value);
}

// Zero and negative numbers become an empty text, which ToInt reads back as 0: an unset size or
// weight shows as a blank field.
CString FromInt(int value) {
    CString text;
    if (value > 0) text.Format(u"%d", value);
    return text;
}

}  // namespace

bool PatientEditorPage::Same(const Contents& a, const Contents& b) const {
    // Every text the page edits, case for case: a corrected capital is a change to keep.
    for (const Field& f : m_fields) {
        // Each field has exactly one of its two member pointers set; the null one tells which
        // structure the text belongs to.
        const CString& x = f.info ? a.info.*f.info : a.insurance.*f.insurance;
        const CString& y = f.info ? b.info.*f.info : b.insurance.*f.insurance;
        if (x != y) return false;
    }
    // What is not a text field of m_fields, such as the birth date, is left to the comparison of
    // the classes themselves.
    if (a.info != b.info || a.insurance != b.insurance) return false;
    // The id is compared separately, so that choosing another practitioner with equal details
    // still counts as a change.
    for (std::size_t s = 0; s < a.practitioners.size(); ++s)
        if (a.practitioners[s] != b.practitioners[s] || a.practitioners[s].m_sPhysID != b.practitioners[s].m_sPhysID)
            return false;
    return true;
}

PatientEditorPage::PatientEditorPage(PatientMgrView& view) : PatientPage(view) {}

PatientEditorPage::~PatientEditorPage() = default;

// Add takes over the edit. The reference returned stays good because the control lives on the
// heap, and members such as m_size and the entries of m_fields keep its address.
CMyEdit& PatientEditorPage::AddEdit(UINT id, const CRect& rect, DWORD style) {
    auto edit = std::make_unique<CMyEdit>();
    edit->Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | style, rect, &m_view, id);
    edit->SetFont(&m_font, FALSE);
    return Add(std::move(edit));
}

// Adds one row and binds its edit to a member of the patient or the insurance data; pass one
// member pointer and null for the other. Show, Collect and Same all run over m_fields, so a
// further text field needs nothing but a call of this. y is moved down to the next row.
void PatientEditorPage::AddTextField(UINT label, CString CQLDataPatientInfo::*info,
                                     CString CQLDataInsuranceInfo::*insurance, int x, int& y, const CString& suffix) {
    // Label 0 gives a row with only the suffix as its label, used for the second line of an
    // address.
    AddLabelText(label ? Text(label) + suffix : suffix, CRect(x, y + 3, x + kLabel - 4, y + kField));
    CMyEdit& edit = AddEdit(m_nextId++, CRect(x + kLabel, y, x + kColumn - kGap, y + kField));
    m_fields.push_back({label, info, insurance, &edit});
    y += kRow;
}

void PatientEditorPage::Create() {
    // Ids are handed out in the order of creation from here, so inserting a field shifts the ids
    // of those after it. Code that needs a certain field asks the control for its id, as OnCommand
    // does.
    m_nextId = IDC_PE_FIELD_FIRST;
    CRect titleRect(kLeft, 4, kLeft + 480, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, kTextTitle, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    m_save.Create(Text(kTextSave), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
                  CRect(kLeft + 4 * kColumn - kGap - 165, 12, kLeft + 4 * kColumn - kGap, 42), &m_view, IDC_PE_SAVE);
    m_save.SetFont(&m_boldFont, FALSE);
    Track(m_save);

    using I = CQLDataPatientInfo;
    using N = CQLDataInsuranceInfo;
    // Identity.
    int x = kLeft, y = kTop;
    AddTextField(2449, &I::m_sLastName, nullptr, x, y);
    AddTextField(2083, &I::m_sMaidenName, nullptr, x, y);
    AddTextField(2450, &I::m_sFirstName, nullptr, x, y);
    AddTextField(2167, &I::m_sMiddleName, nullptr, x, y);
    AddLabel(2006, CRect(x, y + 3, x + kLabel - 4, y + kField));
    m_birthDate = &AddEdit(m_nextId++, CRect(x + kLabel, y, x + kColumn - kGap, y + kField));
    y += kRow;
    // Uses x and y of the enclosing method by reference and moves y like AddTextField. The height
    // of 150 includes the opened list.
    const auto combo = [&](CComboBox& box, UINT label, const auto& texts) {
        AddLabel(label, CRect(x, y + 3, x + kLabel - 4, y + kField));
        box.Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(x + kLabel, y, x + kColumn - kGap, y + 150), &m_view,
                   m_nextId++);
        for (UINT t : texts) box.AddString(Text(t));
        box.SetFont(&m_font, FALSE);
        Track(box);
        y += kRow;
    };
    combo(m_sex, 2451, kSexTexts);
    combo(m_marital, 2196, kMaritalTexts);
    // Made empty, because the caption contains the unit, which Enter fills in.
    m_sizeLabel = &AddLabelText(CString(), CRect(x, y + 3, x + kLabel - 4, y + kField));
    // ES_NUMBER restricts typing but is no check of the contents; Collect still passes the text
    // through ToInt.
    m_size = &AddEdit(m_nextId++, CRect(x + kLabel, y, x + kColumn - kGap, y + kField), ES_NUMBER);
    y += kRow;
    m_weightLabel = &AddLabelText(CString(), CRect(x, y + 3, x + kLabel - 4, y + kField));
    m_weight = &AddEdit(m_nextId++, CRect(x + kLabel, y, x + kColumn - kGap, y + kField), ES_NUMBER);
    y += kRow;
    AddLabel(2657, CRect(x, y + 3, x + kLabel - 4, y + kField));
    m_bmi = &AddLabelText(CString(), CRect(x + kLabel + 3, y + 3, x + kColumn - kGap, y + kField));
    y += kRow;
    AddTextField(2055, &I::m_sSSN, nullptr, x, y);
    AddTextField(2199, &I::m_sEmail, nullptr, x, y);
    AddTextField(2009, &I::m_sBestHourToCall, nullptr, x, y);
    AddTextField(2010, &I::m_sBestHourToVisit, nullptr, x, y);
    // Kept because y is used again for the insurance column, while the practitioners go under this
    // one, the longest column.
    const int identityBottom = y;

    // The two addresses: street and its complement, zip code, town, state, country, phones.
    const auto address = [&](UINT heading, int left, CString I::*street, CString I::*more, CString I::*zip,
                             CString I::*town, CString I::*state, CString I::*country, CString I::*phone,
                             CString I::*cell) {
        // Its own row counter lets both address columns start at kTop without disturbing y.
        int ay = kTop;
        CStatic& title = AddLabel(heading, CRect(left, ay + 3, left + kColumn - kGap, ay + kField));
        title.SetFont(&m_boldFont, FALSE);
        ay += kRow;
        AddTextField(2025, street, nullptr, left, ay);
        AddTextField(0, more, nullptr, left, ay);
        AddTextField(2008, zip, nullptr, left, ay);
        AddTextField(2201, town, nullptr, left, ay);
        AddTextField(2202, state, nullptr, left, ay);
        AddTextField(2068, country, nullptr, left, ay);
        AddTextField(2203, phone, nullptr, left, ay);
        AddTextField(2200, cell, nullptr, left, ay);
    };
    address(kTextHome, kLeft + kColumn, &I::m_sHomeAddress, &I::m_sHomeMore, &I::m_sHomeZipCode, &I::m_sHomeTown,
            &I::m_sHomeState, &I::m_sHomeCountry, &I::m_sHomePhone, &I::m_sHomeCellPhone);
    address(kTextOther, kLeft + 2 * kColumn, &I::m_sOtherAddress, &I::m_sOtherMore, &I::m_sOtherZipCode,
            &I::m_sOtherTown, &I::m_sOtherState, &I::m_sOtherCountry, &I::m_sOtherPhone, &I::m_sOtherCellPhone);

    // Insurance: the company, then the patient's membership.
    x = kLeft + 3 * kColumn;
    y = kTop;
    CStatic& insurance = AddLabel(kTextInsurance, CRect(x, y + 3, x + kColumn - kGap, y + kField));
    insurance.SetFont(&m_boldFont, FALSE);
    y += kRow;
    AddTextField(2193, nullptr, &N::m_sName, x, y);
    AddTextField(2203, nullptr, &N::m_sPhone, x, y);
    AddTextField(2013, nullptr, &N::m_sFax, x, y);
    AddTextField(2015, nullptr, &N::m_sWeb, x, y);
    // From here on the fields belong to the patient's data and not to the insurance company's,
    // although they stand in the same column; hence the other member pointer.
    AddTextField(2204, &I::m_sInsuranceNumber, nullptr, x, y);
    AddTextField(2016, &I::m_sGroupNumber, nullptr, x, y);
    AddTextField(2017, &I::m_sPolicyHolderName, nullptr, x, y);
    AddTextField(2018, &I::m_sRelationship, nullptr, x, y);

    // The contact editor makes its own controls and lists them here, so that the page can track
    // them and show or hide them with the rest.
    std::vector<CWnd*> made;
    m_contacts.Create(&m_view, &m_font, &m_boldFont, CPoint(kLeft, identityBottom + 10), made);
    for (CWnd* control : made) Track(*control);
    ShowControls(false);
}

CString PatientEditorPage::SizeUnit() const {
    return Text(m_usUnits ? 2183 : 2181);
}

CString PatientEditorPage::WeightUnit() const {
    return Text(m_usUnits ? 2184 : 2182);
}

// On false nothing has been loaded or shown. The order matters: the units have to be known before
// the labels and Show use them, and m_original has to be set before Show, because UpdateBMI at its
// end collects over it.
bool PatientEditorPage::Enter() {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc || doc->GetPUID().IsEmpty() || !doc->GetPatient()) {
        if (doc)
            doc->MessageBoxByID(static_cast<int>(PatientMgrView::kTextNoPatient), 0, CHeronMainDoc::kPictureError,
                                false);
        return false;
    }
    m_usUnits = m_view.UsesUSUnits();
    m_sizeLabel->SetWindowText(Text(2197) + u" (" + SizeUnit() + u")");
    m_weightLabel->SetWindowText(Text(2198) + u" (" + WeightUnit() + u")");
    const CQLDataPatient& record = *doc->GetPatient();
    // Copies, not references: the record stays untouched while the user types, and these remain
    // the state that changes are measured against.
    m_original.info = record.m_PatientInfo;
    m_original.insurance = record.m_InsuranceInfo;
    m_original.practitioners = {record.m_Physician1, record.m_Physician2, record.m_Physician3};
    Show(m_original);
    LoadPicture();
    ShowControls(true);
    m_shown = true;
    // The picture is painted by Draw and is no control, so the view has to be redrawn, after
    // m_shown is set, since Draw does nothing before.
    m_view.Invalidate();
    return true;
}

// Hiding the controls does not remove the painted picture; the redraw does.
void PatientEditorPage::Leave() {
    PatientPage::Leave();
    m_view.Invalidate();
}

void PatientEditorPage::Show(const Contents& contents) {
    for (const Field& f : m_fields)
        f.control->SetWindowText(f.info ? contents.info.*f.info : contents.insurance.*f.insurance);
    const CMyOleDateTime& birth = contents.info.m_dtBirthDate;
    m_birthDate->SetWindowText(birth.GetStatus() == COleDateTime::valid ? birth.FormatDate() : CString());
    // A stored value outside the list is shown as entry 0. Collect puts the stored value back if
    // the entry is left there.
    m_sex.SetCurSel(contents.info.m_nSex >= 1 && contents.info.m_nSex <= 2 ? contents.info.m_nSex : 0);
    m_marital.SetCurSel(contents.info.m_nMaritalStatus >= 1 && contents.info.m_nMaritalStatus <= 5
                            ? contents.info.m_nMaritalStatus
                            : 0);
    // Kilograms and centimetres are stored; US units are shown, and stored again only when changed.
    const int size = contents.info.m_nSize, weight = contents.info.m_nWeight;
    // 179 cm is 70.47 inches and shows as 70, which would convert back to 178. The texts are
    // remembered so that Collect can tell an untouched field from an edited one.
    m_shownSize = FromInt(m_usUnits && size > 0 ? static_cast<int>(std::lround(size / kCmPerInch)) : size);
    m_shownWeight = FromInt(m_usUnits && weight > 0 ? static_cast<int>(std::lround(weight / kKgPerPound)) : weight);
    m_size->SetWindowText(m_shownSize);
    m_weight->SetWindowText(m_shownWeight);
    m_contacts.Load(contents.practitioners);
    // Comes last because it reads the controls filled above.
    UpdateBMI();
}

// Reads the form into out. It starts from m_original, so whatever the page has no control for,
// such as the notes, is carried along. With tell false no box appears, which the change check and
// the BMI need since they run while the user is still typing. On false out is only partly filled
// and must not be used.
bool PatientEditorPage::Collect(Contents& out, bool tell) const {
    out = m_original;
    for (const Field& f : m_fields) {
        CString text;
        f.control->GetWindowText(text);
        text.Trim();
        if (f.info)
            out.info.*f.info = text;
        else
            out.insurance.*f.insurance = text;
    }
    CString birth;
    m_birthDate->GetWindowText(birth);
    birth.Trim();
    CMyOleDateTime date;
    // An empty text passes as the null date, so a birth date can be removed.
    if (!heron::patients::ParseDate(birth, date)) {
        if (tell) AfxMessageBox(heron::patients::BirthDateMessage(birth), MB_OK | MB_ICONWARNING);
        return false;
    }
    // A date that reads as the one shown stays as it was, to the second.
    if (!(birth == (m_original.info.m_dtBirthDate.GetStatus() == COleDateTime::valid
                        ? m_original.info.m_dtBirthDate.FormatDate()
                        : CString())))
        out.info.m_dtBirthDate = date;
    // With nothing selected the box returns -1, which becomes 0.
    out.info.m_nSex = std::max(0, m_sex.GetCurSel());
    // A record with sex 7 shows entry 0 and keeps the 7 unless the user picks another entry; the
    // marital status below is treated alike.
    if (out.info.m_nSex == 0 && (m_original.info.m_nSex < 0 || m_original.info.m_nSex > 2))
        out.info.m_nSex = m_original.info.m_nSex;
    out.info.m_nMaritalStatus = std::max(0, m_marital.GetCurSel());
    if (out.info.m_nMaritalStatus == 0 &&
        (m_original.info.m_nMaritalStatus < 0 || m_original.info.m_nMaritalStatus > 5))
        out.info.m_nMaritalStatus = m_original.info.m_nMaritalStatus;
    CString size, weight;
    m_size->GetWindowText(size);
    m_weight->GetWindowText(weight);
    size.Trim();
    weight.Trim();
    bool sizeOk = true, weightOk = true;
    // Both are read before either is judged, and the message names the size first when both are
    // wrong.
    const int sizeValue = ToInt(size, sizeOk), weightValue = ToInt(weight, weightOk);
    if (!sizeOk || !weightOk) {
        if (tell) AfxMessageBox(Text(sizeOk ? 2198 : 2197) + u" : " + (sizeOk ? weight : size), MB_OK | MB_ICONWARNING);
        return false;
    }
    // Compared as text with what was shown: a field left at 70 inches keeps its 179 cm, while 71
    // typed gives 180.34, stored as 180.
    if (size != m_shownSize)
        out.info.m_nSize = m_usUnits ? static_cast<int>(std::lround(sizeValue * kCmPerInch)) : sizeValue;
    if (weight != m_shownWeight)
        out.info.m_nWeight = m_usUnits ? static_cast<int>(std::lround(weightValue * kKgPerPound)) : weightValue;
    out.practitioners = m_contacts.Collect();
    return true;
}

bool PatientEditorPage::HasUnsavedChanges() const {
    // Before the page is entered m_original does not describe what the controls hold.
    if (!m_shown) return false;
    Contents now;
    // Fields that cannot be read are a change the user made.
    if (!Collect(now, false)) return true;
    return !Same(now, m_original);
}

void PatientEditorPage::DropChanges() {
    if (m_shown) Show(m_original);
}

CString PatientEditorPage::GetBMIText() const {
    CString text;
    if (m_bmi) m_bmi->GetWindowText(text);
    return text;
}

// Goes through Collect, so inches and pounds are already metric when the index is computed. Any
// field that cannot be read, the birth date included, leaves the result blank.
void PatientEditorPage::UpdateBMI() {
    Contents now;
    double bmi = 0;
    CString text;
    if (Collect(now, false) && now.info.GetBMI(bmi)) text.Format(u"%.2f %s", bmi, Text(kTextBMIUnit).GetString());
    m_bmi->SetWindowText(text);
}

// The old picture is dropped first: each early return then leaves no picture, and Draw shows its
// text instead of the previous patient's face.
void PatientEditorPage::LoadPicture() {
    m_picture.DeleteObject();
    m_pictureSize = CSize(0, 0);
    m_picturePath.Empty();
    CString path;
    if (CHeronMainApp* app = HeronApp()) app->FindPatientPicture(path, m_view.GetPUID());
    if (path.IsEmpty()) return;
    QImageReader reader(QString::fromUtf16(path.GetString(), path.GetLength()));
    // The format is taken from the contents, so a file with the wrong extension can still be read.
    reader.setDecideFormatFromContent(true);
    // Asked of the reader before decoding, so that the size can be judged before memory is spent
    // on the pixels.
    const QSize announced = reader.size();
    if (!reader.canRead() || !announced.isValid() || announced.isEmpty()) return;
    // Decoded at the size it is shown, never at the size the file announces.
    const QSize shown = announced.scaled(kPictureRect.Width(), kPictureRect.Height(), Qt::KeepAspectRatio);
    // JPEG can be reduced while it is decoded; other formats may need the full image in memory
    // first, so they are limited to 24 million pixels: 6000 x 4000 passes, 6000 x 4001 does not.
    // The cast keeps the product from overflowing an int.
    if (static_cast<qint64>(announced.width()) * announced.height() > 24'000'000LL && reader.format() != "jpeg") return;
    reader.setScaledSize(shown);
    const QImage image = reader.read();
    if (image.isNull() || !m_picture.CreateFromImage(image)) return;
    // The size of the image actually decoded, which Draw uses for centring. The path is set only
    // on success, so an empty path means no picture.
    m_pictureSize = CSize(image.width(), image.height());
    m_picturePath = path;
}

// Paints the frame and then either the picture or the text for none.
void PatientEditorPage::Draw(CDC& dc) {
    if (!m_shown) return;
    CRect frame = kPictureRect;
    frame.InflateRect(2, 2);
    dc.FillSolidRect(&frame, RGB(191, 215, 219));
    CRect inner = kPictureRect;
    dc.FillSolidRect(&inner, RGB(247, 247, 255));
    if (m_picture.GetSafeHandle()) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&m_picture);
        // The picture keeps its proportions, so it may be narrower or lower than the rectangle;
        // half of the remainder goes on each side.
        const int x = inner.left + (inner.Width() - m_pictureSize.cx) / 2;
        const int y = inner.top + (inner.Height() - m_pictureSize.cy) / 2;
        dc.BitBlt(x, y, m_pictureSize.cx, m_pictureSize.cy, &memory, 0, 0, SRCCOPY);
        // The bitmap has to be deselected before the memory context goes, since LoadPicture later
        // deletes it and a selected bitmap cannot be deleted properly.
        memory.SelectObject(old);
        return;
    }
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(100, 100, 100));
    dc.DrawText(Text(kTextNoImage), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}

// The first match wins. Text 2203 labels the phone of both addresses and of the insurance, and
// gives the home phone, which is added first.
CWnd* PatientEditorPage::FieldByLabel(UINT textId) {
    for (const Field& f : m_fields)
        if (f.label == textId) return f.control;
    if (textId == 2006) return m_birthDate;
    if (textId == 2451) return &m_sex;
    if (textId == 2196) return &m_marital;
    if (textId == 2197) return m_size;
    if (textId == 2198) return m_weight;
    return nullptr;
}

// Returns 0 when the record was saved, 1 when nothing was written because nothing changed or the
// user declined, and -1 when the input was refused or a write failed. Input is checked before the
// user is asked, and practitioner files are written before the record that refers to them.
int PatientEditorPage::Save() {
    CHeronMainDoc* doc = m_view.Document();
    CQLDataPatient* record = doc ? doc->GetPatient() : nullptr;
    if (!record) return -1;
    Contents now;
    if (!Collect(now, true)) return -1;
    // Collect has trimmed the text, so a name of spaces counts as missing.
    if (now.info.m_sLastName.IsEmpty()) {
        doc->MessageBoxByID(static_cast<int>(kTextNoLastName), 0, CHeronMainDoc::kPictureError, false);
        return -1;
    }
    if (Same(now, m_original)) {
        doc->MessageBoxByID(static_cast<int>(kTextNoChange), 0, CHeronMainDoc::kPictureNotSaved, false);
        return 1;
    }
    if (doc->MessageBoxByID(static_cast<int>(kTextConfirmChanges), 0, CHeronMainDoc::kPictureSave, true) != IDOK)
        return 1;
    // New practitioners get their file (an existing one of the same name is reused).
    const CString folder = m_view.GetPractitionerFolder();
    for (std::size_t s = 0; s < now.practitioners.size(); ++s) {
        CQLDataPhysician& p = now.practitioners[s];
        // Skips empty slots and practitioners that are unchanged and already have an id. An
        // unchanged one without an id still gets one, as the file name is made from it.
        if (p.m_sName.IsEmpty() || (p == m_original.practitioners[s] && !p.m_sPhysID.IsEmpty())) continue;
        // p refers into now, so the id assigned here also reaches the record below.
        if (doc->AssignPractitionerID(p) < 0) {
            doc->ShowAccessDenied(folder);
            return -1;
        }
        if (doc->SavePractitioner(folder, p.m_sPhysID + u".ini", p) != 0) return -1;
    }
    // The record is written before the registry: a registry that cannot be written leaves the
    // record as edited but the list as it was, which the next rebuild mends.
    CQLDataPatientInfo previousInfo = record->m_PatientInfo;
    // Kept with the patient data and the practitioners so that a failed save can put the
    // document's record back; it would otherwise hold edits that are not on disk.
    CQLDataInsuranceInfo previousInsurance = record->m_InsuranceInfo;
    const std::array<CQLDataPhysician, 3> previous = {record->m_Physician1, record->m_Physician2, record->m_Physician3};
    record->m_PatientInfo = now.info;
    // The notes are not edited on this page. They are taken from the record as it is now, so that
    // notes changed since Enter are not overwritten by the older copy in m_original.
    record->m_PatientInfo.m_sFreeNotes = previousInfo.m_sFreeNotes;
    record->m_PatientInfo.m_sTechNotes = previousInfo.m_sTechNotes;
    record->m_InsuranceInfo = now.insurance;
    record->m_Physician1 = now.practitioners[0];
    record->m_Physician2 = now.practitioners[1];
    record->m_Physician3 = now.practitioners[2];
    if (record->Save(true) != 0) {
        record->m_PatientInfo = previousInfo;
        record->m_InsuranceInfo = previousInsurance;
        record->m_Physician1 = previous[0];
        record->m_Physician2 = previous[1];
        record->m_Physician3 = previous[2];
        return -1;
    }
    // The saved state becomes the new reference, so HasUnsavedChanges turns false. Showing it
    // again also renews the remembered size and weight texts, on which the next Collect depends.
    m_original = now;
    m_original.info.m_sFreeNotes = previousInfo.m_sFreeNotes;
    m_original.info.m_sTechNotes = previousInfo.m_sTechNotes;
    Show(m_original);

    CPUIDFinder finder(m_view.GetPatientRoot());
    CPUIDIdentity old;
    finder.Load();
    const bool listed = finder.FindByPUID(old, doc->GetPUID()) == 0;
    // A listed patient keeps its serial number and device type, which this page does not edit; a
    // new entry starts with no serial number and -1 as its type.
    const CPUIDIdentity identity(now.info.m_sLastName, now.info.m_sFirstName, now.info.m_dtBirthDate,
                                 now.info.m_sMaidenName, listed ? old.GetPUID() : doc->GetPUID(),
                                 listed ? old.GetSerialNumber() : CString(), listed ? old.GetDeviceType() : -1);
    const int placed = listed ? finder.ReplaceIdentity(identity) : finder.AddIdentity(identity);
    // A registry that cannot be written brings up a box but leaves the result at 0, because the
    // record itself has been saved.
    if (placed == 0 && finder.Save() != 0) CPUIDFinder::ShowAccessError(finder.GetRoot() + CPUIDFinder::kFileName);
    m_view.SelectPatient(identity);
    return 0;
}

void PatientEditorPage::ChoosePractitioner(int slot) {
    CHeronMainDoc* doc = m_view.Document();
    // The slot arrives as a message parameter, so its range is checked before it is used as an
    // index.
    if (!doc || slot < 0 || slot >= ContactEditor::kSlots) return;
    CPractitionerListDlg dialog(m_view.GetPractitionerFolder(), &m_view);
    CQLDataPhysician p;
    PractitionerFind* find = doc->FindFirstPractitioner(p);
    // A null search starts the loop at -1, so its body is skipped. p is reused for each
    // practitioner and cleared at the end of a turn, so that no detail of one carries over to the
    // next.
    for (int more = find ? 0 : -1; more == 0; more = doc->FindNextPractitioner(find, p)) {
        CString speciality;
        p.GetSpecialityStr(speciality);
        dialog.AddPractitioner(p.m_sPhysID, p.m_sName, speciality, p.m_sAddress + u" " + p.m_sCity);
        p.Clear();
    }
    doc->CloseFind(find);
    if (dialog.DoModal() != IDOK) return;
    const CString id = dialog.GetSelectedPractitioner();
    // The id becomes part of a file name, so it has to be a plain valid name and not a path.
    if (id.IsEmpty() || !CPUIDFinder::IsValidFolderName(id)) return;
    CQLDataPhysician chosen;
    CString folder = m_view.GetPractitionerFolder();
    if (folder.Right(1) != u"/") folder += u"/";
    // The dialog returns only an id, so the full details are read from the file. An empty name
    // afterwards means nothing usable was read, and the slot is left alone.
    doc->ReadPractitioner(folder + CHeronMainApp::kPractitionerFolderName, id + u".ini", chosen);
    if (chosen.m_sName.IsEmpty()) return;
    // Changes the form only; the record follows when the user saves.
    m_contacts.SetPractitioner(slot, chosen);
}

// Passes the focus and key messages of the edits on to the contact editor. Messages not listed
// here go back with handled set to false.
LRESULT PatientEditorPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
        case UM_EDIT_FOCUS:
            m_contacts.OnEditFocus(static_cast<UINT>(wParam));
            return 0;
        case UM_EDIT_KEYDOWN:
            m_contacts.OnEditKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
            return 0;
        case UM_SELECT_PRACTITIONER:
            ChoosePractitioner(static_cast<int>(wParam));
            return 0;
        case UM_CONTACT_CHANGED:
            return 0;  // changes are found by comparing with the record
        default:
            break;
    }
    handled = false;
    return 0;
}

bool PatientEditorPage::OnCommand(UINT id, UINT code) {
    if (id == IDC_PE_SAVE && code == BN_CLICKED) {
        Save();
        return true;
    }
    // The slot is negative for any id that is not a choose button. The request goes through the
    // view as UM_SELECT_PRACTITIONER, the message that OnMessage answers with ChoosePractitioner.
    if (const int slot = ContactEditor::SlotOfChooseButton(id); slot >= 0 && code == BN_CLICKED) {
        m_view.SendMessage(UM_SELECT_PRACTITIONER, static_cast<WPARAM>(slot), 0);
        return true;
    }
    // The ids were handed out at creation, so they are asked of the controls, which are null until
    // Create has run. Every notification of the two fields counts as handled, but only an edit or
    // a loss of focus computes the BMI again.
    if ((m_size && id == static_cast<UINT>(m_size->GetDlgCtrlID())) ||
        (m_weight && id == static_cast<UINT>(m_weight->GetDlgCtrlID()))) {
        if (code == EN_KILLFOCUS || code == EN_CHANGE) UpdateBMI();
        return true;
    }
    return false;
}
