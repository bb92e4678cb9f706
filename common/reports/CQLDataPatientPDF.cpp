// The patient page and notes blocks of the PDF reports.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/Profile.h"

namespace {

// Text ids of the blocks.
enum : UINT {
    kTextTitle = 2422,  // "Patient information"
    kTextNotes = 2033,  // "Notes"
    kTextLastName = 2449,
    kTextMaidenName = 2083,
    kTextFirstName = 2450,
    kTextMiddleName = 2167,
    kTextAge = 2452,
    kTextYears = 2220,
    kTextSex = 2451,
    kTextMale = 2466,
    kTextFemale = 2467,
    kTextWeight = 2453,
    kTextKg = 2182,
    kTextLb = 2184,
    kTextSize = 2454,
    kTextCm = 2181,
    kTextIn = 2183,
    kTextBmi = 2657,
    kTextBmiUnit = 2832,
    kTextAddress = 2455,
    kTextTown = 2456,
    kTextZip = 2457,
    kTextPhone = 2458,
    kTextCellPhone = 2200,
    kTextEmail = 2199,
    kTextSsn = 2055,
    kTextInsurance = 2014,
    kTextInsuranceNumber = 2204,
    kTextGroupNumber = 2016,
    kTextPolicyHolder = 2017,
    kTextRelationship = 2018,
    // First of three ids in a row: ExportPDF adds the physician's index, which gives 2084, 2085
    // and 2086.
    kTextFirstPractitioner = 2084,
};

constexpr const char16_t* kMincho = u"MS Mincho";
constexpr double kPoundsPerKilogram = 2.20462262185;
constexpr double kCentimetresPerInch = 2.54;

struct Line {
    CString label;
    CString value;
    // Extra height of the row: it takes (factor + 1) * 1.5 label heights, so 0 gives 1.5, 0.33
    // about 2 and 1 gives 3.
    double factor = 0;
};

struct Layout {
    CPDFPageSize size;
    // Where the block begins, in points down from the top of the page.
    double start = 0;
    double Right() const { return size.GetWidth() - size.GetRMargin(); }
    double Bottom() const { return size.GetHeight() - size.GetBMargin(); }
};

// Steps shared by both blocks: a landscape A4 page gives way to a new page of the default size.
Layout Begin(CPDFDocument& document, double& y) {
    Layout layout;
    document.GetPageSize(-1, layout.size);
    if (std::abs(layout.size.GetWidth() - CPDFPageSize::kA4LandscapeWidth) < 1e-6) {
        document.AddPages(1);
        // Zero makes the start below fall on the new page's top margin.
        y = 0;
        document.GetPageSize(-1, layout.size);
    }
    // A y of 0 stands for a page with nothing on it yet. Otherwise the block moves up by 4, so the
    // 10 points left under the block before shrink to 6.
    layout.start = y == 0 ? layout.size.GetTMargin() : y - 4;
    return layout;
}

CPDFTxtBox TitleBox(CPDFDocument& document) {
    CPDFTxtBox box(document.GetPDFAPI(), document.GetLanguage() == CPDFDocument::kJapanese ? kMincho : u"Arial", 10,
                   CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
    box.SetFontStyle(TXT_FONT_BOLD);
    return box;
}

CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

void MoveToNewPageWhenNeeded(CPDFDocument& document, Layout& layout, double height) {
    // Any PageBreak setting but 0 turns this check off, and the block starts where it is.
    if (GetPDFOptions().PageBreak != 0) return;
    // The block must end more than 10 points above the bottom margin. On default A4 the margin
    // lies at 751.18, so a block of 150 starting at 600 ends at 750, past the limit of 741.18, and
    // moves.
    if (layout.start + height < layout.Bottom() - 10) return;
    document.AddPages(1);
    document.GetPageSize(-1, layout.size);
    layout.start = layout.size.GetTMargin();
}

// The shaded title bar; the position under it.
double DrawTitleBar(CPDFDocument& document, const Layout& layout, CPDFTxtBox& title, const CString& text,
                    double titleHeight) {
    const double left = layout.size.GetLMargin();
    // Both callers count the same 3 * titleHeight when they ask for room, so the two must change
    // together.
    const double bottom = layout.start + 3 * titleHeight;
    document.GetPDFAPI()->RectShading(left, layout.start, layout.Right(), bottom, Rgb(235, 235, 235),
                                      Rgb(255, 255, 255), 1);
    title.Draw(text, left, layout.start, layout.Right(), bottom);
    return bottom + 1;
}

CString Measure(const CString& format, int value, UINT unit) {
    CString s;
    s.Format(format, value, LoadText(unit));
    return s;
}

CString Town(const CString& town, const CString& state) {
    // Gives "Boston (MA)"; without a state the space after the town stays.
    CString s = town + u" ";
    if (!state.IsEmpty()) s += u"(" + state + u")";
    return s;
}

}  // namespace

// Collects the rows before drawing, because the page choice needs their total height and the value
// column needs the widest label. y comes in as the end of the block above and goes out as the
// place for the next one.
void CQLDataPatient::ExportPDF(CPDFDocument& document, const CString fontName, double& y) {
    // A missing setting, or one other than "US", gives metric units.
    const bool us = CWinAppProfile().GetProfileString(u"UI", u"Units", u"") == u"US";
    Layout layout = Begin(document, y);
    CPDF* pdf = document.GetPDFAPI();

    CPDFTxtBox title = TitleBox(document);
    CPDFTxtBox label(pdf, fontName, 9, Rgb(77, 77, 77), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    CPDFTxtBox value(pdf, fontName, 9, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    // Values in MS Mincho stay at normal weight; in other fonts bold sets them off from the grey
    // labels.
    value.SetFontStyle(fontName == kMincho ? TXT_FONT_NORMAL : TXT_FONT_BOLD);

    const CQLDataPatientInfo& info = m_PatientInfo;
    std::vector<Line> lines;
    const auto add = [&](UINT id, const CString& v, double factor = 0, const char16_t* suffix = u"") {
        // The suffix goes straight after the label text, before the colon that is added when the
        // row is measured and drawn.
        lines.push_back({LoadText(id) + suffix, v, factor});
    };
    // Last, first and middle name get a row even when empty; the other text fields need a value.
    add(kTextLastName, info.m_sLastName);
    if (!info.m_sMaidenName.IsEmpty()) add(kTextMaidenName, info.m_sMaidenName);
    add(kTextFirstName, info.m_sFirstName);
    add(kTextMiddleName, info.m_sMiddleName);
    int age = 0;
    if (info.GetAge(age)) add(kTextAge, Measure(u"%d %s", age, kTextYears));
    // 1 is male and 2 is female; for other numbers the row is left out.
    if (info.m_nSex == 1 || info.m_nSex == 2) add(kTextSex, LoadText(info.m_nSex == 1 ? kTextMale : kTextFemale));
    // The record holds kilograms and centimetres: US labels get converted numbers, not just
    // other unit names.
    if (info.m_nWeight != 0) {
        // Rounded to the nearest pound: 70 kg is 154.32 and shows as 154.
        const int shown = us ? static_cast<int>(std::lround(info.m_nWeight * kPoundsPerKilogram)) : info.m_nWeight;
        // A weight of 0 has no row, while a negative one keeps its label with an empty value. The
        // size below follows the same rule.
        add(kTextWeight, info.m_nWeight < 0 ? CString() : Measure(u"%d %s", shown, us ? kTextLb : kTextKg));
    }
    if (info.m_nSize != 0) {
        // Rounded to the nearest inch: 180 cm is 70.87 and shows as 71.
        const int shown = us ? static_cast<int>(std::lround(info.m_nSize / kCentimetresPerInch)) : info.m_nSize;
        add(kTextSize, info.m_nSize < 0 ? CString() : Measure(u"%d %s", shown, us ? kTextIn : kTextCm));
    }
    double bmi = 0;
    if (info.GetBMI(bmi)) {
        CString s;
        s.Format(u"%.2f %s", bmi, LoadText(kTextBmiUnit));
        add(kTextBmi, s, 1);
    }
    const auto address = [&](const CString& street, const CString& more, const CString& town, const CString& state,
                             const CString& zip, const CString& phone, const CString& cell, const char16_t* suffix) {
        if (!street.IsEmpty()) add(kTextAddress, street + u" " + more, 0, suffix);
        if (!town.IsEmpty() || !state.IsEmpty()) add(kTextTown, Town(town, state), 0, suffix);
        if (!zip.IsEmpty()) add(kTextZip, zip, 0, suffix);
        if (!phone.IsEmpty()) add(kTextPhone, phone, 0, suffix);
        if (!cell.IsEmpty()) add(kTextCellPhone, cell, 0, suffix);
    };
    address(info.m_sHomeAddress, info.m_sHomeMore, info.m_sHomeTown, info.m_sHomeState, info.m_sHomeZipCode,
            info.m_sHomePhone, info.m_sHomeCellPhone, u"");
    // The second address uses the same labels as the first, so " [2]" tells the two apart.
    address(info.m_sOtherAddress, info.m_sOtherMore, info.m_sOtherTown, info.m_sOtherState, info.m_sOtherZipCode,
            info.m_sOtherPhone, info.m_sOtherCellPhone, u" [2]");
    if (!info.m_sEmail.IsEmpty()) add(kTextEmail, info.m_sEmail, 0.33);
    if (!info.m_sSSN.IsEmpty()) add(kTextSsn, info.m_sSSN, 0.33);
    if (!m_InsuranceInfo.m_sName.IsEmpty()) add(kTextInsurance, m_InsuranceInfo.m_sName);
    if (!info.m_sInsuranceNumber.IsEmpty()) add(kTextInsuranceNumber, info.m_sInsuranceNumber);
    if (!info.m_sGroupNumber.IsEmpty()) add(kTextGroupNumber, info.m_sGroupNumber);
    if (!info.m_sPolicyHolderName.IsEmpty()) add(kTextPolicyHolder, info.m_sPolicyHolderName);
    if (!info.m_sRelationship.IsEmpty()) add(kTextRelationship, info.m_sRelationship, 0.33);
    const CQLDataPhysician* practitioners[] = {&m_Physician1, &m_Physician2, &m_Physician3};
    for (UINT i = 0; i < 3; ++i) {
        const CQLDataPhysician& p = *practitioners[i];
        // An unnamed physician is skipped but keeps its number: when the third alone is filled in,
        // its label is still id 2086.
        if (p.m_sName.IsEmpty()) continue;
        CString speciality, s;
        p.GetSpecialityStr(speciality);
        s.Format(u"%s %s (%s)\n%s\n%s / %s", p.m_sName, p.m_sInitials, speciality, p.m_sCity, p.m_sPhone1, p.m_sPhone2);
        // The text has three lines, hence the factor 1, which makes the row three label heights
        // high.
        add(kTextFirstPractitioner + i, s, 1);
    }

    const CString titleText = LoadText(kTextTitle);
    const double titleHeight = title.GetTextHeight(titleText);
    double height = 3 * titleHeight;
    double widest = 0;
    for (const Line& line : lines) {
        const CString shown = line.label + u" :";
        // The drawing loop steps down by this same expression. If one changes without the other,
        // the page is chosen for a height that is not the one drawn.
        height += (line.factor + 1) * 1.5 * label.GetTextHeight(shown);
        widest = std::max(widest, label.GetTextWidth(shown));
    }
    MoveToNewPageWhenNeeded(document, layout, height);
    // Read after the possible page change, which reads layout.size again.
    const double left = layout.size.GetLMargin();
    // Values start 50 points right of the widest label, so they line up in one column.
    const double valueColumn = left + widest + 50;
    double position = DrawTitleBar(document, layout, title, titleText, titleHeight);

    // Reset first, so that without a photo, or after a failed load, no result of an earlier export
    // remains.
    m_bPhotoLoaded = false;
    double photoBottom = 0;
    if (!m_sRootFolder.IsEmpty()) {
        CString photo = m_sRootFolder;
        GetPatientPhotoFileName(photo, m_sPatientID);
        // The name starts out as the root folder; if the call leaves it unchanged, there is no
        // photo to load.
        if (photo != m_sRootFolder) {
            try {
                const int image = pdf->LoadImageW(u"auto", photo, CString());
                CString options;
                // The picture is placed as the image of a one-cell table, with its handle written
                // into the option text.
                options.Format(u"margin=0  image=%d colwidth=100 rowspan=3 margin=0  ", image);
                const int table = pdf->AddTableCell(-1, 1, 1, CString(), options);
                // The box is 200 points wide against the right margin and 120 high, from 20 above
                // the first row to 100 below it.
                pdf->FitTable(table, layout.Right() - 200, position - 20, layout.Right(), position + 100, CString());
                pdf->DeleteTable(table, CString());
                m_bPhotoLoaded = true;
                photoBottom = position + 100;
            } catch (CPDFException* e) {
                // A picture that cannot be read leaves the page without a photo.
                e->Delete();
            }
        }
    }

    for (const Line& line : lines) {
        const CString shown = line.label + u" :";
        label.Draw(shown, left, position, layout.Right(), layout.Bottom());
        value.Draw(line.value, valueColumn, position, layout.Right(), layout.Bottom());
        // The step follows the factor and not the value's own height, so a value of several lines
        // needs a larger factor when it is added.
        position += (line.factor + 1) * 1.5 * label.GetTextHeight(shown);
    }
    // The next block must clear both the rows and the photo: rows ending at 250 beside a photo
    // ending at 300 give 310.
    y = std::max(position, photoBottom) + 10;
}

// Measures the notes at the width between the margins, picks the page, then draws the bar and the
// text. y goes out 10 points under the measured text.
void CQLDataPatient::ExportPDFNotes(CPDFDocument& document, const CString fontName, double& y) {
    Layout layout = Begin(document, y);
    CPDFTxtBox title = TitleBox(document);
    CPDFTxtBox body(document.GetPDFAPI(), fontName, 9, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    body.SetFontStyle(TXT_FONT_NORMAL);
    // Set before measuring, because the leading is part of the style that GetTextHeight passes on.
    body.SetLeading(140);

    const CString titleText = LoadText(kTextNotes);
    const CString& notes = m_PatientInfo.m_sFreeNotes;
    const double titleHeight = title.GetTextHeight(titleText);
    const double width = layout.Right() - layout.size.GetLMargin();
    // Empty notes take no height, yet the title bar is still drawn; Draw then writes nothing.
    const double bodyHeight = notes.IsEmpty() ? 0 : body.GetTextHeight(notes, width);
    MoveToNewPageWhenNeeded(document, layout, bodyHeight + 3 * titleHeight);
    const double top = DrawTitleBar(document, layout, title, titleText, titleHeight);
    body.Draw(notes, layout.size.GetLMargin(), top, layout.Right(), layout.Bottom());
    y = top + bodyHeight + 10;
}
