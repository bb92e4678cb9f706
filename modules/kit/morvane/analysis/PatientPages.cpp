/*
 * Lays out the patient page and the notes page of a PDF document. Both exports turn the incoming y
 * into a page box, draw the title and band through Header, place their text below it and hand the
 * new position back through y, so pages can be chained. The patient page first collects its rows
 * as plain label, value and factor, which lets it measure the label column before anything is
 * drawn in it. Without a PDF interface both return early and leave y as it was.
 */
#include "modules/kit/morvane/analysis/PatientPages.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/ui/CWinApp.h"

namespace modkit::morvane {

namespace {

enum : UINT {
    kTextTitle = 2422,
    kTextNotes = 2033,
    kTextLastName = 2449,
    kTextMaidenName = 2083,
    kTextFirstName = 2450,
    kTextMiddleName = 2167,
    kTextAge = 2452,
    kTextSex = 2451,
    kTextMale = 2466,
    kTextFemale = 2467,
    kTextWeight = 2453,
    kTextSize = 2454,
    kTextBmi = 2657,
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
    // The first of three consecutive texts: PatientPageRows adds the practitioner's index,
    // reaching 2086, so these ids must stay together.
    kTextFirstPractitioner = 2084,
    // Also a base: specialities 1 to 3 select 2065 to 2067.
    kTextGeneral = 2065,
};

CString OrDash(const CString& value) {
    return value.IsEmpty() ? CString(u"-") : value;
}

// The state is appended even when the town is empty, which then reads as a dash followed by the
// state in brackets.
CString Town(const CString& town, const CString& state) {
    CString shown = OrDash(town);
    if (!state.IsEmpty()) shown += u" (" + state + u")";
    return shown;
}

CColor Band() {
    CColor c;
    c.LoadColor(BYTE{191}, BYTE{215}, BYTE{219});
    return c;
}

// Edges as positions on the page, not margins; y grows downwards, so bottom is normally the larger
// of the two vertical values.
struct Box {
    double left, right, top, bottom;
};

Box PageBox(const CPDFDocument& doc, double y) {
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    return {size.GetLMargin(), size.GetWidth() - size.GetRMargin(), y != 0 ? y : size.GetTMargin(),
            size.GetHeight() - size.GetBMargin()};
}

// The title and the band under it; the position below them.
double Header(CPDF* pdf, const CString& font, const Box& box, UINT title) {
    CPDFTxtBox text(pdf, font, 10, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    text.SetFontStyle(TXT_FONT_BOLD);
    const CString shown = LoadText(title);
    text.Draw(shown, box.left, box.top, box.right, box.bottom);
    // With box.top at 40 and a text height of 10, the band runs from 53 to 57 and the content
    // starts at 68, 11 below the band.
    double y = box.top + 1.3 * text.GetTextHeight(shown);
    pdf->SetColor(u"fill", Band());
    pdf->Rect(box.left, y, box.right - box.left, 4);
    pdf->Fill();
    return y + 15;
}

}  // namespace

std::vector<PatientPageRow> PatientPageRows(const CQLDataPatient& patient, const PatientPageRules& rules) {
    const CQLDataPatientInfo& info = patient.m_PatientInfo;
    std::vector<PatientPageRow> rows;
    // Appends a row whether or not the value is set, so an unset field still takes its place on
    // the page; OrDash supplies the text shown for it.
    const auto add = [&](UINT label, const CString& value, double factor, const char16_t* ending = u" :") {
        rows.push_back({LoadText(label) + ending, OrDash(value), factor});
    };
    add(kTextLastName, info.m_sLastName, 1.5);
    add(kTextMaidenName, info.m_sMaidenName, 1.5);
    add(kTextFirstName, info.m_sFirstName, 1.5);
    add(kTextMiddleName, info.m_sMiddleName, 2);
    // GetAge fills this by reference, and its result decides whether the number is used: on false
    // an empty string goes in and the row shows a dash. The BMI below works the same way.
    int age = 0;
    add(kTextAge, info.GetAge(age) ? CString::Formatted(u"%d", age) : CString(), 1.5);
    add(kTextSex, info.m_nSex == 1 ? LoadText(kTextMale) : info.m_nSex == 2 ? LoadText(kTextFemale) : CString(), 1.5);
    // The two rules differ only for negative weights: -1 prints as "-1 kg" under the first and as
    // a dash under the second. Zero is a dash under both.
    const bool weightShown = rules.weightWhenNotZero ? info.m_nWeight != 0 : info.m_nWeight > 0;
    add(kTextWeight, weightShown ? CString::Formatted(u"%d kg", info.m_nWeight) : CString(), 1.5);
    add(kTextSize, info.m_nSize > 0 ? CString::Formatted(u"%d cm", info.m_nSize) : CString(), 1.5);
    double bmi = 0;
    add(kTextBmi, info.GetBMI(bmi) ? CString::Formatted(u"%.2f", bmi) : CString(), 3);
    // Shared by the home and the other address, so both keep the same five rows in the same order;
    // the ending tells their labels apart.
    const auto address = [&](const CString& street, const CString& more, const CString& town, const CString& state,
                             const CString& zip, const CString& phone, const CString& cell, const char16_t* ending,
                             double cellFactor) {
        // The additional address text appears only together with a street; when the street is
        // empty the whole row is a dash.
        add(kTextAddress, street.IsEmpty() ? CString() : street + u" " + more, 1.5, ending);
        // Each town row with the state of its own address.
        rows.push_back({LoadText(kTextTown) + ending, Town(town, state), 1.5});
        add(kTextZip, zip, 1.5, ending);
        add(kTextPhone, phone, 1.5, ending);
        add(kTextCellPhone, cell, cellFactor, ending);
    };
    // Only the home address takes its cell-phone factor from the rules; the other address is fixed
    // at 1.5.
    address(info.m_sHomeAddress, info.m_sHomeMore, info.m_sHomeTown, info.m_sHomeState, info.m_sHomeZipCode,
            info.m_sHomePhone, info.m_sHomeCellPhone, u" :", rules.cellPhoneFactor);
    address(info.m_sOtherAddress, info.m_sOtherMore, info.m_sOtherTown, info.m_sOtherState, info.m_sOtherZipCode,
            info.m_sOtherPhone, info.m_sOtherCellPhone, u" [2] :", 1.5);
    add(kTextEmail, info.m_sEmail, 2);
    add(kTextSsn, info.m_sSSN, 2);
    add(kTextInsurance, patient.m_InsuranceInfo.m_sName, 1.5);
    add(kTextInsuranceNumber, info.m_sInsuranceNumber, 1.5);
    add(kTextGroupNumber, info.m_sGroupNumber, 1.5);
    add(kTextPolicyHolder, info.m_sPolicyHolderName, 1.5);
    add(kTextRelationship, info.m_sRelationship, 2);
    const CQLDataPhysician* practitioners[] = {&patient.m_Physician1, &patient.m_Physician2, &patient.m_Physician3};
    for (UINT i = 0; i < 3; ++i) {
        const CQLDataPhysician& p = *practitioners[i];
        // Skipping happens before the label is chosen by index, so the remaining practitioners
        // keep their own labels: if only the second has a name, its row still uses text 2085.
        if (p.m_sName.IsEmpty()) continue;
        const int speciality = p.m_nSpeciality;
        // A speciality outside 1 to 3 gives an empty text, and the brackets in the format below
        // are still printed around it.
        const CString specialityText =
            speciality >= 1 && speciality <= 3 ? LoadText(kTextGeneral + static_cast<UINT>(speciality) - 1) : CString();
        // The value holds two line breaks and so takes three lines, which is why the first two
        // practitioners advance by 3 label heights; the third uses 1.5.
        rows.push_back({LoadText(kTextFirstPractitioner + i) + u" :",
                        CString::Formatted(u"%s %s (%s)\n%s\n%s / %s", p.m_sName, p.m_sInitials, specialityText,
                                           p.m_sCity, p.m_sPhone1, p.m_sPhone2),
                        i < 2 ? 3.0 : 1.5});
    }
    return rows;
}

// Used for measuring, not drawing. The list depends on no patient field, so for a given font and
// language the value column stays put from one patient to the next. Practitioner labels are not
// part of it.
std::vector<CString> PatientPageListedLabels() {
    std::vector<CString> labels;
    for (const UINT id : {kTextLastName, kTextFirstName, kTextSex, kTextAge, kTextWeight, kTextSize, kTextBmi})
        labels.push_back(LoadText(id));
    for (const UINT id : {kTextAddress, kTextTown, kTextZip, kTextPhone, kTextCellPhone})
        labels.push_back(LoadText(id) + u" [2]");
    for (const UINT id : {kTextMaidenName, kTextMiddleName, kTextEmail, kTextSsn, kTextInsurance, kTextInsuranceNumber,
                          kTextGroupNumber, kTextPolicyHolder, kTextRelationship})
        labels.push_back(LoadText(id));
    return labels;
}

void ExportPatientInfosPDF(CPDFDocument& doc, const CString& font, const CQLDataPatient& patient,
                           const PatientPageRules& rules, double& y) {
    CPDF* pdf = doc.GetPDFAPI();
    if (!pdf) return;
    const Box box = PageBox(doc, y);
    double position = Header(pdf, font, box, kTextTitle);
    CPDFTxtBox label(pdf, font, 8, CColor(BC_GRAY77, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    CPDFTxtBox value(pdf, font, 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    value.SetFontStyle(TXT_FONT_BOLD);
    const std::vector<PatientPageRow> rows = PatientPageRows(patient, rules);
    // The column has to be known before the first row is drawn, hence this separate pass; it
    // measures with the same text box that later draws the labels.
    double widest = 0;
    const bool listed = rules.valueColumn == ValueColumn::kListedLabels;
    if (listed) {
        for (const CString& text : PatientPageListedLabels()) widest = std::max(widest, label.GetTextWidth(text));
    } else {
        for (const PatientPageRow& row : rows) widest = std::max(widest, label.GetTextWidth(row.label));
    }
    const double labels = box.left + 20;
    // With box.left at 30 and a widest label of 80, labels start at 50 and values at 180 for the
    // listed labels, or at 150 for the drawn ones.
    const double values = labels + widest + (listed ? 50 : 20);
    for (const PatientPageRow& row : rows) {
        label.Draw(row.label, labels, position, box.right, box.bottom);
        value.Draw(row.value, values, position, box.right, box.bottom);
        // The advance uses the label's height alone: a height of 10 and a factor of 1.5 move down
        // by 15. A value of several lines does not push the next row, so its factor has to make
        // the room.
        position += row.factor * label.GetTextHeight(row.label);
    }
    y = position;
}

void ExportNotesPDF(CPDFDocument& doc, const CString& font, const CQLDataPatient& patient, double& y) {
    CPDF* pdf = doc.GetPDFAPI();
    if (!pdf) return;
    const Box box = PageBox(doc, y);
    const double top = Header(pdf, font, box, kTextNotes);
    CPDFTxtBox notes(pdf, font, 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    notes.SetLeading(140);
    const CString text = patient.GetFreeNotes();
    notes.Draw(text, box.left, top, box.right, box.bottom, PDF_TXT_FIT_BOX);
    // The height is measured over the same width and depth the notes were drawn in. Empty notes
    // add nothing, leaving y at the position Header returned.
    y = top + (text.IsEmpty() ? 0 : notes.GetTextHeight(text, box.right - box.left, box.bottom - top));
}

}  // namespace modkit::morvane
