/*
 * Turns an identifier, two names and a birth date into a patient record and a registry entry.
 * Enter fetches a free identifier and clears the fields; a click or the Return key then leads to
 * CreatePatient, which stops at the first check that fails and saves after all have passed. If
 * patients with the same profile exist, it lists them and stops, and the user either picks one
 * through ChooseSimilar or goes on, which repeats the other checks without the similarity test.
 * m_proposed holds the identifier last put in the field by the page and is the baseline for
 * detecting unsaved input.
 */
#include "heron/patients/NewPatientPage.h"

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/patients/PatientDates.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/MessageBox.h"

using namespace heron::patients;

namespace {

constexpr UINT kTextNewPatient = 2531;  // "New patient"
constexpr UINT kTextNoLastName = 2163;
constexpr int kLabel = 130;

// Names are compared without regard to case, and dates by year, month and day, so a time of day
// makes no difference. Two profiles that both lack a valid date can match; one with a date and one
// without cannot.
bool SameProfile(const CPUIDIdentity& a, const CString& last, const CString& first, const CMyOleDateTime& birth) {
    if (a.GetLastName().CompareNoCase(last) != 0 || a.GetFirstName().CompareNoCase(first) != 0) return false;
    const CMyOleDateTime other = a.GetBirthDate();
    const bool valid = birth.GetStatus() == COleDateTime::valid, otherValid = other.GetStatus() == COleDateTime::valid;
    if (valid != otherValid) return false;
    return !valid || (other.GetYear() == birth.GetYear() && other.GetMonth() == birth.GetMonth() &&
                      other.GetDay() == birth.GetDay());
}

}  // namespace

NewPatientPage::NewPatientPage(PatientMgrView& view) : PatientPage(view) {}

void NewPatientPage::Create() {
    CRect titleRect(20, 4, 500, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, kTextTitle, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    int y = 66;
    // The lambda moves y down 28 after each field, so the four rows start at 66, 94, 122 and 150,
    // and y is 178 afterwards.
    const auto field = [&](CMyEdit& edit, UINT label, UINT id) {
        AddLabel(label, CRect(20, y + 3, 20 + kLabel - 4, y + 21));
        edit.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                    CRect(20 + kLabel, y, 20 + kLabel + 220, y + 22), &m_view, id);
        edit.SetFont(&m_font, FALSE);
        Track(edit);
        y += 28;
    };
    field(m_puid, 2024, IDC_NP_PUID);
    field(m_last, 2449, IDC_NP_LAST);
    field(m_first, 2450, IDC_NP_FIRST);
    field(m_birth, 2006, IDC_NP_BIRTH);
    // With y at 178 the hint's top is 153, level with the birth date label. It must be placed
    // straight after that field, before y moves again.
    AddLabelText(heron::patients::DateFormatHint(), CRect(20 + kLabel + 230, y - 25, 600, y - 7));
    m_create.Create(Text(kTextNewPatient), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
                    CRect(20 + kLabel, y + 6, 20 + kLabel + 220, y + 36), &m_view, IDC_NP_CREATE);
    m_create.SetFont(&m_boldFont, FALSE);
    Track(m_create);

    // The similar-profile box, shown when one is found.
    y += 56;
    // The four controls of this box are not passed to Track; ShowSimilar shows and hides them
    // together.
    m_similarText.Create(Text(kTextSimilar), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(20, y, 760, y + 20), &m_view,
                         IDC_NP_SIMILAR_TEXT);
    m_similarText.SetFont(&m_boldFont, FALSE);
    // The order here must match the order of the AddCell calls in CreatePatient, or values land
    // under the wrong titles.
    const UINT columns[] = {2449, 2450, 2006, 2024, 2075};
    const UINT widths[] = {150, 130, 95, 130, 130};
    for (UINT c = 0; c < 5; ++c) {
        CSmartList2ColumnAttrib attrib;
        attrib.SetTitle(Text(columns[c]));
        attrib.SetWidth(widths[c]);
        m_similarList.SetAttrib(c, attrib);
    }
    constexpr int kLines = 6;
    m_similarList.Create(5, kLines, kSimilarListId, Text(2217),
                         CRect(20, y + 24, 20 + 15 + 635, y + 24 + kLines * 15 + 53), &m_view, IDC_NP_SIMILAR_LIST);
    // The list ends 53 below its lines and the buttons start 60 below them, which leaves a gap of
    // 7 whatever kLines is.
    const int by = y + 24 + kLines * 15 + 60;
    m_choose.Create(Text(kTextChooseProfile), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(20, by, 240, by + 28),
                    &m_view, IDC_NP_CHOOSE);
    m_choose.SetFont(&m_font, FALSE);
    m_goOn.Create(Text(kTextNewPatient), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(250, by, 470, by + 28), &m_view,
                  IDC_NP_GO_ON);
    m_goOn.SetFont(&m_font, FALSE);
    ShowControls(false);
    ShowSimilar(false);
}

void NewPatientPage::ShowSimilar(bool show) {
    m_similarShown = show;
    for (CWnd* w : std::initializer_list<CWnd*>{&m_similarText, &m_similarList, &m_choose, &m_goOn})
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool NewPatientPage::Enter() {
    CPUIDFinder finder(m_view.GetPatientRoot());
    finder.Load();
    CString proposal;
    // -2: the registry cannot be written (the user was told); -1: the root cannot be listed.
    if (finder.GenerateNewPUID(proposal) != 0) return false;
    // Kept together with the field's text, so an untouched proposal does not count as a change.
    m_proposed = proposal;
    m_puid.SetWindowText(proposal);
    for (CMyEdit* edit : {&m_last, &m_first, &m_birth}) edit->SetWindowText(u"");
    ShowControls(true);
    ShowSimilar(false);
    m_shown = true;
    m_last.SetFocus();
    return true;
}

// Trimming makes a field of blanks count as empty in the checks and in HasUnsavedChanges.
CString NewPatientPage::Read(const CMyEdit& edit) const {
    CString text;
    edit.GetWindowText(text);
    text.Trim();
    return text;
}

bool NewPatientPage::HasUnsavedChanges() const {
    if (!m_shown) return false;
    return !Read(m_last).IsEmpty() || !Read(m_first).IsEmpty() || !Read(m_birth).IsEmpty() ||
           Read(m_puid) != m_proposed;
}

// Returns the fields to the state HasUnsavedChanges treats as unchanged. m_similar is left alone,
// which ChooseSimilar relies on.
void NewPatientPage::DropChanges() {
    for (CMyEdit* edit : {&m_last, &m_first, &m_birth}) edit->SetWindowText(u"");
    m_puid.SetWindowText(m_proposed);
    ShowSimilar(false);
}

int NewPatientPage::CreatePatient(bool ignoreSimilar) {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc) return -1;
    const CString puid = Read(m_puid);
    if (puid.IsEmpty()) {
        doc->MessageBoxByID(static_cast<int>(kTextEmptyPUID), 0, CHeronMainDoc::kPictureError, false);
        return -1;
    }
    // Checked before the identifier is compared with folder names or used for the record.
    if (!CPUIDFinder::IsValidPUID(puid)) {
        doc->MessageBoxByID(static_cast<int>(kTextInvalidPUID), static_cast<int>(kTextForbidden),
                            CHeronMainDoc::kPictureError, false);
        return -1;
    }
    const CString root = m_view.GetPatientRoot();
    CPUIDFinder finder(root);
    // Read again here because the registry may have changed since Enter proposed an identifier.
    finder.Load();
    // A taken identifier (typed, or taken since by another program on the same root) is refused
    // with the next free one put in its place.
    const auto refuseTaken = [&](UINT text) {
        CString next, offer;
        // If no free identifier can be had, the typed one stays in the field and the box appears
        // with an empty second text.
        if (finder.GenerateNewPUID(next) == 0) {
            m_proposed = next;
            m_puid.SetWindowText(next);
            offer.Format(u"%s is taken. The next free identifier, %s, is proposed.", puid, next);
        }
        doc->ConfirmBox(Text(text), offer, CHeronMainDoc::kPictureError, false);
        return -1;
    };
    CPUIDIdentity existing;
    if (finder.FindByPUID(existing, puid) == 0) return refuseTaken(kTextPUIDAssigned);
    // A folder of that name in any case, listed or not, deleted or not, would be taken over.
    platform::FileFinder folders;
    if (folders.FindFirst(root + u"*")) {
        do {
            const CString& name = folders.Entry().name;
            // The mark takes up four characters. They are cut off before comparing, so the folder
            // of a deleted patient A12 also blocks a typed a12.
            const CString plain = name.Left(4) == CQLDataPatient::kDeletedMark ? name.Mid(4) : name;
            if (plain.CompareNoCase(puid) == 0) return refuseTaken(kTextNumberExists);
        } while (folders.FindNext());
    }
    const CString last = Read(m_last), first = Read(m_first), birthText = Read(m_birth);
    if (last.IsEmpty()) {
        doc->MessageBoxByID(static_cast<int>(kTextNoLastName), 0, CHeronMainDoc::kPictureError, false);
        return -1;
    }
    CMyOleDateTime birth;
    if (!ParseDate(birthText, birth)) {
        AfxMessageBox(heron::patients::BirthDateMessage(birthText), MB_OK | MB_ICONWARNING);
        return -1;
    }
    if (!ignoreSimilar) {
        // The matches outlive this call because ChooseSimilar looks the selected row up among
        // them.
        m_similar.clear();
        for (int i = 0; i < finder.GetCount(); ++i) {
            CPUIDIdentity identity;
            finder.GetIdentity(identity, i);
            if (SameProfile(identity, last, first, birth)) m_similar.push_back(identity);
        }
        if (!m_similar.empty()) {
            m_similarList.EraseAllRows();
            UINT index = 0;
            for (const CPUIDIdentity& s : m_similar) {
                // The row's id is the patient's identifier; GetSelectedRowID hands it back to
                // ChooseSimilar.
                CSmartList2Row row(index++, s.GetPUID());
                row.AddCell(CSmartList2Cell(s.GetLastName()));
                row.AddCell(CSmartList2Cell(s.GetFirstName()));
                const CMyOleDateTime d = s.GetBirthDate();
                row.AddCell(CSmartList2Cell(d.GetStatus() == COleDateTime::valid ? d.FormatDate() : CString()));
                row.AddCell(CSmartList2Cell(s.GetPUID()));
                row.AddCell(CSmartList2Cell(heron::ModelName(s.GetDeviceType())));
                m_similarList.AddRow(row);
            }
            m_similarList.InitPage();
            // The first match is selected beforehand, so the choose button has a row to work on
            // without a click in the list.
            m_similarList.SetSelectedRow(m_similar.front().GetPUID());
            ShowSimilar(true);
            m_similarList.Invalidate();
            // Nothing has been saved yet. The go-on button calls again with ignoreSimilar set and
            // skips this block.
            return 1;
        }
    }
    ShowSimilar(false);

    // The registry must take the patient before anything is written, and the record is removed
    // again when the registry cannot be saved: no half-made patient stays behind.
    if (!finder.CanWriteList(true)) return -1;
    const CPUIDIdentity identity(last, first, birth, CString(), puid, CString(), -1);
    // -2 means the limit on patients is reached; any other nonzero result is reported as an
    // identifier already assigned.
    const int added = finder.AddIdentity(identity);
    if (added == -2) {
        doc->MessageBoxByID(static_cast<int>(kTextLimit), 0, CHeronMainDoc::kPictureError, false);
        return -1;
    }
    if (added != 0) {
        doc->MessageBoxByID(static_cast<int>(kTextPUIDAssigned), 0, CHeronMainDoc::kPictureError, false);
        return -1;
    }
    CQLDataPatient record(puid, root);
    record.m_PatientInfo.m_sLastName = last;
    record.m_PatientInfo.m_sFirstName = first;
    record.m_PatientInfo.m_dtBirthDate = birth;
    // The record is saved before the registry, so a failure here leaves the stored registry
    // without the new identity.
    if (record.Save(true) != 0) return -1;
    if (finder.Save() != 0) {
        CString file, folder;
        // The file goes first, then the folder. The added identity needs no undoing, since finder
        // is local to this call.
        if (record.GetRecordFilePath(file)) platform::RemoveFile(file);
        if (record.GetPatientFolder(folder)) platform::RemoveFolder(folder);
        CPUIDFinder::ShowAccessError(finder.GetRoot() + CPUIDFinder::kFileName);
        return -1;
    }
    // Nothing is left to lose on this page.
    m_proposed = puid;
    // With m_proposed already set to the new identifier, this leaves HasUnsavedChanges false
    // before GotoPage moves away.
    DropChanges();
    m_view.SelectPatient(identity);
    m_view.GotoPage(kPageEditor);
    // The patient exists by now, so the result is 0 even if the page change does not succeed.
    return 0;
}

// Gives -1 when no row is selected, when the row is not among m_similar, or when the editor page
// cannot be opened. No registry entry or record is written on this path.
int NewPatientPage::ChooseSimilar() {
    CString puid;
    if (!m_similarList.GetSelectedRowID(puid)) return -1;
    for (const CPUIDIdentity& s : m_similar)
        if (s.GetPUID() == puid) {
            DropChanges();
            m_view.SelectPatient(s);
            return m_view.GotoPage(kPageEditor) == 0 ? 0 : -1;
        }
    return -1;
}

LRESULT NewPatientPage::OnMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
    handled = true;
    // wParam carries the list's id. All three messages from this list are consumed, but a double
    // click alone acts, in the same way as the choose button.
    if (static_cast<int>(wParam) == kSimilarListId &&
        (message == UM_LIST_SEL_CHANGED || message == UM_LIST_ITEM_CLICKED || message == UM_LIST_DBLCLK)) {
        if (message == UM_LIST_DBLCLK) ChooseSimilar();
        return 0;
    }
    handled = false;
    return 0;
}

bool NewPatientPage::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_NP_CREATE:
            CreatePatient(false);
            return true;
        case IDC_NP_GO_ON:
            CreatePatient(true);
            return true;
        case IDC_NP_CHOOSE:
            ChooseSimilar();
            return true;
        default:
            return false;
    }
}

// Acts on the key before it reaches the edit. The key is used up even when creation is refused,
// and it runs the similarity test, so going on past a match takes the button.
bool NewPatientPage::PreTranslate(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return false;
    for (const CMyEdit* edit : {&m_puid, &m_last, &m_first, &m_birth})
        if (msg->hwnd == edit->GetSafeHwnd()) {
            CreatePatient(false);
            return true;
        }
    return false;
}
