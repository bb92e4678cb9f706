/*
 * Copies patient folders between the program's patient root and another folder, in the direction
 * m_import fixes at construction. That flag also picks the control ids, the layout, the labels and
 * where Fill finds its patients: the chosen folder for an import, the registry for an export. The
 * buttons turn list rows into identifiers through m_puids and hand them to Copy, which checks the
 * other folder, copies, refills the list and reports the outcome in one message. List rows and
 * m_puids must stay in step, so Fill rewrites both together.
 */
#include "heron/patients/PatientCopyPage.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "common/records/CQLDataPatient.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/ui/CFolderPickerDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

using namespace heron::patients;

PatientCopyPage::PatientCopyPage(PatientMgrView& view, bool import) : PatientPage(view), m_import(import) {}

// Control is an offset into the range of the page's direction, so an import page and an export
// page can be children of one view without sharing ids.
UINT PatientCopyPage::Id(UINT control) const {
    return (m_import ? IDC_CP_IMPORT_FIRST : IDC_CP_EXPORT_FIRST) + control;
}

// Null when there is no main window or it is of another type. Callers then skip reading or storing
// the paths.
CMainFrame* PatientCopyPage::Frame() const {
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

void PatientCopyPage::Create() {
    CRect titleRect(20, 4, 700, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, Id(kCopyTitle), 0);
    Track(m_titleCtrl);
    m_purpose = &AddLabel(kTextPurpose, CRect(20, 58, 900, 78));
    // The source above the target.
    const int localY = m_import ? 148 : 90;
    const int folderY = m_import ? 90 : 148;
    m_localLabel = &AddLabel(m_import ? kTextLocalTarget : kTextLocalSource, CRect(20, localY, 700, localY + 20));
    m_localLabel->SetFont(&m_boldFont, FALSE);
    m_localPath = &AddLabelText(CString(), CRect(20, localY + 22, 700, localY + 44));
    m_folderLabel = &AddLabel(m_import ? kTextSource : kTextTarget, CRect(20, folderY, 700, folderY + 20));
    m_folderLabel->SetFont(&m_boldFont, FALSE);
    m_folder.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(20, folderY + 22, 700, folderY + 46),
                    &m_view, Id(kCopyFolder));
    m_folder.SetFont(&m_font, FALSE);
    Track(m_folder);
    m_browse.Create(CString(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(710, folderY + 18, 910, folderY + 50),
                    &m_view, Id(kCopyBrowse));
    m_browse.SetFont(&m_font, FALSE);
    Track(m_browse);
    // LBS_EXTENDEDSEL lets several rows be selected, and LBS_USETABSTOPS makes the tab between
    // identifier and name line up as columns. There is no LBS_SORT, because sorting by the list
    // itself would break the match between rows and m_puids.
    m_list.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_USETABSTOPS,
                  CRect(20, 210, 700, 600), &m_view, Id(kCopyList));
    m_list.SetFont(&m_font, FALSE);
    const int tab = 80;
    m_list.SetTabStops(tab);
    Track(m_list);
    struct Button {
        CButton& button;
        UINT control;
        int y;
    };
    for (const Button& b : {Button{m_selectAll, kCopySelectAll, 210}, Button{m_copySelection, kCopySelection, 260},
                            Button{m_copyAll, kCopyAll, 304}}) {
        b.button.Create(CString(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(710, b.y, 910, b.y + 34), &m_view,
                        Id(b.control));
        b.button.SetFont(&m_font, FALSE);
        Track(b.button);
    }
    // The title, browse button and copy buttons have no text until this call.
    ReloadTexts();
    ShowControls(false);
}

// The folder edit and the list are not touched, so a change of language keeps the typed path and
// the selection.
void PatientCopyPage::ReloadTexts() {
    m_titleCtrl.SetTitle(Text(m_import ? kTextImport : kTextExport));
    if (m_purpose) m_purpose->SetWindowText(Text(kTextPurpose));
    if (m_localLabel) m_localLabel->SetWindowText(Text(m_import ? kTextLocalTarget : kTextLocalSource));
    if (m_folderLabel) m_folderLabel->SetWindowText(Text(m_import ? kTextSource : kTextTarget));
    m_browse.SetWindowText(Text(kTextBrowse));
    m_selectAll.SetWindowText(Text(kTextSelectAll));
    m_copySelection.SetWindowText(Text(kTextCopySelection));
    m_copyAll.SetWindowText(Text(kTextCopyAll));
}

bool PatientCopyPage::Enter() {
    CString root, copy;
    if (CMainFrame* frame = Frame()) frame->ReadPatientPaths(root, copy);
    m_localPath->SetWindowText(m_view.GetPatientRoot());
    m_folder.SetWindowText(copy);
    // Needed for the export, whose list does not react to changes in the folder edit. Without a
    // main frame, copy is empty and the edit starts blank.
    Fill();
    ShowControls(true);
    m_shown = true;
    return true;
}

void PatientCopyPage::Fill() {
    m_list.ResetContent();
    m_puids.clear();
    std::vector<std::pair<CString, CString>> rows;  // identifier, display name
    if (m_import) {
        CString folder;
        m_folder.GetWindowText(folder);
        folder.Trim();
        const std::vector<CString> puids =
            folder.IsEmpty() ? std::vector<CString>() : PatientFolderCopier::ListPatientFolders(folder);
        // The record is looked up with base as its root, so the path is given a closing slash if
        // it lacks one.
        const CString base = folder.Right(1) == u"/" ? folder : folder + u"/";
        for (const CString& puid : puids) {
            CQLDataPatient record(CPUIDFinder::FindPatientRecordName(base, puid), base);
            CString name;
            // A patient whose record does not load is still listed and can be copied. Its name
            // stays empty, which sorts it ahead of the named ones.
            if (record.Load() == 0) {
                const CQLDataPatientInfo& info = record.m_PatientInfo;
                // A temporary identity is built just for its display name, so both directions show
                // names in the same form.
                CPUIDIdentity(info.m_sLastName, info.m_sFirstName, info.m_dtBirthDate, CString(), puid, CString(), -1)
                    .GetDisplayName(name);
            }
            rows.emplace_back(puid, name);
        }
    } else {
        CPUIDFinder registry(m_view.GetPatientRoot());
        registry.Load();
        for (int i = 0; i < registry.GetCount(); ++i) {
            CPUIDIdentity identity;
            if (registry.GetIdentity(identity, i) != 0) continue;
            CString name;
            identity.GetDisplayName(name);
            rows.emplace_back(identity.GetPUID(), name);
        }
    }
    // By name, as a clinician looks a patient up; one name twice by identifier. (The registry
    // keeps the order of the last change, which is no order to look in.)
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // For example, Berg with B2 and berg with A1 have equal names here, so A1 comes first.
        const int byName = a.second.CompareNoCase(b.second);
        return byName != 0 ? byName < 0 : a.first.CompareNoCase(b.first) < 0;
    });
    for (const auto& [puid, name] : rows) {
        m_puids.push_back(puid);
        m_list.AddString(puid + u"\t" + name);
    }
}

bool PatientCopyPage::OnCommand(UINT id, UINT code) {
    if (id == Id(kCopyFolder) && code == EN_CHANGE) {
        // An import reads its patients from this folder, so the list follows the edit. An export
        // lists the registry, which the folder does not affect.
        if (m_import) Fill();
        return true;
    }
    if (code != BN_CLICKED) return false;
    if (id == Id(kCopyBrowse))
        Browse();
    else if (id == Id(kCopySelectAll))
        SelectAll();
    else if (id == Id(kCopySelection))
        CopySelection();
    else if (id == Id(kCopyAll))
        CopyAll();
    else
        return false;
    return true;
}

void PatientCopyPage::Browse() {
    CString typed;
    m_folder.GetWindowText(typed);
    // Held in a variable because lpstrTitle is a bare pointer; the text must live until DoModal
    // returns.
    const CString title = Text(m_import ? kTextSource : kTextTarget);
    CFolderPickerDialog picker(typed.Trim(), 0, &m_view);
    picker.m_ofn.lpstrTitle = title;
    if (picker.DoModal() != IDOK) return;
    // The import lists the chosen folder's patients as the edit changes.
    m_folder.SetWindowText(picker.GetPathName());
}

void PatientCopyPage::SelectAll() {
    for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetSel(i, TRUE);
}

std::vector<PatientFolderCopier::Result> PatientCopyPage::CopySelection() {
    std::vector<CString> chosen;
    for (int i = 0; i < m_list.GetCount() && i < static_cast<int>(m_puids.size()); ++i)
        if (m_list.GetSel(i) > 0) chosen.push_back(m_puids[static_cast<size_t>(i)]);
    return Copy(chosen);
}

std::vector<PatientFolderCopier::Result> PatientCopyPage::CopyAll() {
    // Passes m_puids itself, not a copy; see the use of Fill in Copy.
    return Copy(m_puids);
}

bool PatientCopyPage::OtherFolder(CString& folder) {
    namespace fs = std::filesystem;
    m_folder.GetWindowText(folder);
    folder.Trim();
    std::error_code error;
    const fs::path path(folder.ToUtf8());
    // The folder must be an absolute path to an existing directory other than the patient root.
    // equivalent compares the directories themselves, so another spelling of the root or a link to
    // it is refused as well.
    const bool usable = !folder.IsEmpty() && path.is_absolute() && fs::is_directory(path, error) &&
                        !fs::equivalent(path, fs::path(m_view.GetPatientRoot().ToUtf8()), error);
    if (!usable) {
        AfxMessageBox(Text(m_import ? kTextSource : kTextTarget) + u"\n" + folder, MB_OK | MB_ICONERROR);
        return false;
    }
    // Stored after the check, so a refused path does not replace the remembered one.
    if (CMainFrame* frame = Frame()) frame->WriteCopyUtilityPath(folder);
    return true;
}

std::vector<PatientFolderCopier::Result> PatientCopyPage::Copy(const std::vector<CString>& puids) {
    std::vector<PatientFolderCopier::Result> results;
    // With nothing chosen, the call ends without a message and without checking the folder.
    if (puids.empty()) return results;
    CString folder;
    if (!OtherFolder(folder)) return results;
    const CString local = m_view.GetPatientRoot();
    PatientFolderCopier copier(m_import ? folder : local, m_import ? local : folder, m_import);
    CWaitCursor wait;
    for (const CString& puid : puids) results.push_back(copier.Copy(puid));
    copier.Finish();
    // From CopyAll, puids refers to m_puids, which Fill clears and refills. It must not be read
    // after this line; the report counts from results instead.
    Fill();
    TellResults(results, m_import ? local : folder);
    return results;
}

void PatientCopyPage::TellResults(const std::vector<PatientFolderCopier::Result>& results,
                                  const CString& folder) const {
    using Result = PatientFolderCopier::Result;
    const auto count = [&](std::initializer_list<Result> kinds) {
        return static_cast<int>(std::count_if(results.begin(), results.end(), [&](Result r) {
            return std::find(kinds.begin(), kinds.end(), r) != kinds.end();
        }));
    };
    // A duplicate counts as copied and is mentioned again on its own line. Two kCopied, one
    // kDuplicated, one kSkipped and one kFailed give 3 of 5 copied, then 1 under a new identifier,
    // 1 skipped and 1 not copied. kAdded is kept out of the copied figure.
    const int copied = count({Result::kCopied, Result::kDuplicated});
    const int renamed = count({Result::kDuplicated});
    const int added = count({Result::kAdded});
    const int skipped = count({Result::kSkipped});
    const int failed = count({Result::kRefused, Result::kFailed});
    CString text;
    text.Format(u"%s: %d of %d patient folders copied to %s.", Text(m_import ? kTextImport : kTextExport), copied,
                static_cast<int>(results.size()), folder);
    const auto line = [&text](int n, const char16_t* what) {
        // Kinds that did not occur get no line.
        if (n == 0) return;
        CString more;
        more.Format(u"\n%d %s", n, what);
        text += more;
    };
    line(renamed, u"copied under a new identifier (duplicate).");
    line(added, u"completed with the downloads they lacked.");
    line(skipped, u"skipped.");
    line(failed, u"not copied: see the messages shown.");
    AfxMessageBox(text, MB_OK | (failed > 0 ? MB_ICONWARNING : MB_ICONINFORMATION));
}
