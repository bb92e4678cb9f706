/*
 * Lays out three practitioner slots side by side and moves data between their controls and
 * CQLDataPhysician records. Create must run first, since Field, TitleBox and SpecialityBox
 * dereference pointers it fills. Load and SetPractitioner put records into the controls and keep a
 * copy in m_loaded; Collect starts from that copy and lays the edited values over it, so members
 * without a control survive. Key presses in the edits are turned into a posted request to the
 * owner, which is expected to come back through FocusField.
 */
#include "heron/patients/ContactEditor.h"

#include "heron/patients/PatientPageIds.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/UiConstants.h"

using namespace heron::patients;

namespace {

constexpr UINT kSlotTitles[ContactEditor::kSlots] = {2084, 2085, 2086};  // first ... third practitioner
constexpr UINT kTextChooseInList = 2087;
constexpr UINT kTextTitle = 2064;  // "No Title"
constexpr UINT kTextDoctor = 2063;
constexpr UINT kTextProfessor = 2062;
constexpr UINT kTextSpeciality = 2011;
constexpr UINT kSpecialities[] = {2065, 2066, 2067};
// Name, hospital, address, town, zip code, phone, fax, e-mail.
constexpr UINT kFieldLabels[ContactEditor::kFields] = {2193, 2012, 2025, 2201, 2008, 2203, 2013, 2199};
constexpr int kRow = 21;
constexpr int kLabelWidth = 100;

// Runs parallel to kFieldLabels: the same index picks the label, the edit and the record member,
// so a field added or moved must change in both tables.
CString CQLDataPhysician::*const kMembers[ContactEditor::kFields] = {
    &CQLDataPhysician::m_sName, &CQLDataPhysician::m_sHospital, &CQLDataPhysician::m_sAddress,
    &CQLDataPhysician::m_sCity, &CQLDataPhysician::m_sZipCode,  &CQLDataPhysician::m_sPhone1,
    &CQLDataPhysician::m_sFax,  &CQLDataPhysician::m_sEmail,
};

}  // namespace

// Slot 1, field 2 gives the first id + kSlotStride + 2. Create also uses offsets 30 and 31 in each
// slot for the two combo boxes, so the fields must stay below 30 and the stride above 31 to keep
// ids distinct.
UINT ContactEditor::FieldId(int slot, int field) {
    return IDC_PE_SLOT_FIRST + static_cast<UINT>(slot) * kSlotStride + static_cast<UINT>(field);
}

int ContactEditor::SlotOfChooseButton(UINT id) {
    return id >= IDC_PE_CHOOSE_FIRST && id < IDC_PE_CHOOSE_FIRST + kSlots ? static_cast<int>(id - IDC_PE_CHOOSE_FIRST)
                                                                          : -1;
}

// Comes to 42 + 168 + 32 = 242. Create's last button ends 238 below the origin, so a change to its
// row steps must be followed here.
int ContactEditor::Height() const {
    return 2 * kRow + kFields * kRow + 32;
}

// The editor owns the controls; `made` gets plain pointers, which are valid just as long as this
// object keeps them. A second call would replace the edits, boxes and buttons and leave earlier
// pointers in `made` dangling.
void ContactEditor::Create(CWnd* owner, CFont* font, CFont* bold, CPoint origin, std::vector<CWnd*>& made) {
    m_owner = owner;
    const auto label = [&](const CString& text, const CRect& r, CFont* f) {
        auto l = std::make_unique<CStatic>();
        l->Create(text, WS_CHILD | SS_LEFT | SS_NOPREFIX, r, owner);
        l->SetFont(f, FALSE);
        made.push_back(l.get());
        m_labels.push_back(std::move(l));
    };
    for (int s = 0; s < kSlots; ++s) {
        const int x = origin.x + s * kSlotWidth;
        int y = origin.y;
        label(LoadText(kSlotTitles[s]), CRect(x, y, x + kSlotWidth - 10, y + 18), bold);
        y += kRow;
        m_title[s] = std::make_unique<CComboBox>();
        m_title[s]->Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(x, y, x + 95, y + 120), owner,
                           IDC_PE_SLOT_FIRST + s * kSlotStride + 30);
        // The order of adding makes the list index equal to m_nTitle: 0 no title, 1 doctor, 2
        // professor.
        for (UINT t : {kTextTitle, kTextDoctor, kTextProfessor}) m_title[s]->AddString(LoadText(t));
        m_title[s]->SetFont(font, FALSE);
        made.push_back(m_title[s].get());
        m_speciality[s] = std::make_unique<CComboBox>();
        m_speciality[s]->Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST,
                                CRect(x + 100, y, x + kSlotWidth - 10, y + 120), owner,
                                IDC_PE_SLOT_FIRST + s * kSlotStride + 31);
        // The caption takes index 0 and stands for no choice, so the three specialities fall on 1
        // to 3, the values of m_nSpeciality.
        m_speciality[s]->AddString(LoadText(kTextSpeciality));
        for (UINT t : kSpecialities) m_speciality[s]->AddString(LoadText(t));
        m_speciality[s]->SetFont(font, FALSE);
        made.push_back(m_speciality[s].get());
        y += kRow + 2;
        for (int f = 0; f < kFields; ++f) {
            label(LoadText(kFieldLabels[f]), CRect(x, y + 2, x + kLabelWidth - 4, y + 19), font);
            auto edit = std::make_unique<CBlueEdit>();
            LOGFONT unused{};
            edit->Create(CRect(x + kLabelWidth, y, x + kSlotWidth - 10, y + 19), owner, FieldId(s, f), unused);
            edit->SetFont(font, FALSE);
            // The other controls are created without WS_VISIBLE, but this Create takes no style,
            // so the edit is hidden explicitly.
            edit->ShowWindow(SW_HIDE);
            made.push_back(edit.get());
            m_edits[s][f] = std::move(edit);
            y += kRow;
        }
        m_choose[s] = std::make_unique<CButton>();
        m_choose[s]->Create(LoadText(kTextChooseInList), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
                            CRect(x + kLabelWidth, y + 2, x + kSlotWidth - 10, y + 26), owner,
                            IDC_PE_CHOOSE_FIRST + static_cast<UINT>(s));
        m_choose[s]->SetFont(font, FALSE);
        made.push_back(m_choose[s].get());
    }
}

void ContactEditor::Load(const std::array<CQLDataPhysician, kSlots>& practitioners) {
    // Kept before the controls are touched: when Create has not run, SetPractitioner returns
    // early, yet Collect can still hand these records back.
    m_loaded = practitioners;
    for (int s = 0; s < kSlots; ++s) SetPractitioner(s, practitioners[s]);
}

void ContactEditor::SetPractitioner(int slot, const CQLDataPhysician& p) {
    // The first edit stands for the whole slot: while it is null the slot has no controls, and the
    // call changes nothing.
    if (slot < 0 || slot >= kSlots || !m_edits[slot][0]) return;
    m_loaded[slot] = p;
    for (int f = 0; f < kFields; ++f) m_edits[slot][f]->SetWindowText(p.*kMembers[f]);
    m_title[slot]->SetCurSel(p.m_nTitle == 1 ? 1 : p.m_nTitle == 2 ? 2 : 0);
    m_speciality[slot]->SetCurSel(p.m_nSpeciality >= 1 && p.m_nSpeciality <= 3 ? p.m_nSpeciality : 0);
}

std::array<CQLDataPhysician, ContactEditor::kSlots> ContactEditor::Collect() const {
    std::array<CQLDataPhysician, kSlots> out = m_loaded;
    for (int s = 0; s < kSlots; ++s) {
        if (!m_edits[s][0]) continue;
        CQLDataPhysician& p = out[s];
        const CQLDataPhysician before = p;
        for (int f = 0; f < kFields; ++f) {
            CString text;
            m_edits[s][f]->GetWindowText(text);
            text.Trim();
            p.*kMembers[f] = text;
        }
        const int title = m_title[s]->GetCurSel();
        // Index 0 is also what an unknown title shows as, so it must not overwrite one. A loaded 5
        // left at index 0 stays 5, while a loaded 2 set back to index 0 becomes 0.
        p.m_nTitle = title == 1   ? 1
                     : title == 2 ? 2
                                  : (before.m_nTitle == 1 || before.m_nTitle == 2 ? 0 : before.m_nTitle);
        const int speciality = m_speciality[s]->GetCurSel();
        // The same rule for the speciality: a loaded 7 survives an untouched box, a loaded 3
        // changed to the caption becomes 0.
        p.m_nSpeciality = speciality >= 1
                              ? speciality
                              : (before.m_nSpeciality >= 1 && before.m_nSpeciality <= 3 ? 0 : before.m_nSpeciality);
        // Another person in the slot is another practitioner: the file is found or numbered anew.
        if (p.m_sName != before.m_sName) p.m_sPhysID.Empty();
        // The name decides whether a slot is filled: without one the record is cleared, even if
        // other fields were typed in.
        if (p.m_sName.IsEmpty()) p.Clear();
    }
    return out;
}

void ContactEditor::OnEditFocus(UINT id) {
    // Id 0 is ignored, so the last field that had the focus stays remembered.
    if (id != 0) m_focused = id;
}

void ContactEditor::OnEditKeyDown(UINT key, UINT id) {
    int index = -1;
    for (int s = 0; s < kSlots; ++s)
        for (int f = 0; f < kFields; ++f)
            if (FieldId(s, f) == id) index = s * kFields + f;
    if (index < 0) return;
    const int count = kSlots * kFields;
    // Steps through the 24 fields as one ring, and any key but VK_UP goes forward. Down from index
    // 7, the last field of slot 0, gives 8, slot 1's first; Up from index 0 gives (0 + 23) % 24 =
    // 23, the last field of slot 2.
    const int next = key == VK_UP ? (index + count - 1) % count : (index + 1) % count;
    // After the key's own handling, which may move the focus itself (Tab).
    if (m_owner) m_owner->PostMessage(kMsgFocusField, FieldId(next / kFields, next % kFields), 0);
}

// An id that belongs to none of the fields leaves focus and m_focused alone.
void ContactEditor::FocusField(UINT id) {
    for (int s = 0; s < kSlots; ++s)
        for (int f = 0; f < kFields; ++f)
            if (FieldId(s, f) == id) {
                m_edits[s][f]->SetFocus();
                m_edits[s][f]->SetSel(0, -1);
                m_focused = id;
            }
}
