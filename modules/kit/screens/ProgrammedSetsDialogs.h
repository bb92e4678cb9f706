#pragma once
// The two dialogs of the programmed settings sets, as every device module shows them: five rows
// (the current settings, then four programmed sets), each a caption and three lines, bound one
// per slot the device has. The viewing dialog writes the rows; the editing dialog adds a set at a
// chosen date, deletes the latest one and changes any one in the module's settings dialog.
// `Set` has a public `m_SetNumber`, `m_Settings` (whose GetConfigDateTime is the set's date) and
// GetConfigDateTime(); the module gives the three lines of a set and runs its own dialogs.

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

#include "common/dialogs/CNTRDialog.h"
#include "modules/kit/screens/ProgrammedSets.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/SetHourDlg.h"

namespace modkit {

template <class Set>
class ConfigSetVisuDlgT : public CNTRDialog {
public:
    static constexpr int kRows = 5;
    enum : int {
        IDC_ROW_FRAME = 10236,
        IDC_CURRENT_FRAME = 10242,
        IDC_MODE_LINE = 10243,
        IDC_RAMP_LINE = 10248,
        IDC_PRESSURE_LINE = 10253,
        IDC_BUTTON_MODIFICATION = 10277,
    };
    enum : UINT {
        IDS_DISPLAY_PROGRAMMED = 2603,
        IDS_MODIFICATION = 2607,
        IDS_ROW = 2598,
        IDS_ROW_DATED = 2599,
        IDS_ROW_DATE_FORMAT = 2351,
    };

    // Given by the caller before DoModal: the device's number of set slots, and the list in date
    // order with the current settings first. After IDOK the list to write.
    int m_SlotCount = 0;
    std::list<Set> m_Sets;

    // Renumbers the sets in list order and writes every row.
    void UpdateSetsText() {
        const int rows = RowCount();
        for (int j = 0; j < rows; ++j) {
            for (auto* lines : {&m_ModeLines, &m_RampLines, &m_PressureLines})
                if (CStatic* line = Bound(*lines, j)) line->SetWindowText(u"");
            if (j >= 1)
                if (CWnd* frame = m_RowFrames[static_cast<std::size_t>(j)]) {
                    CString caption;
                    caption.Format(IDS_ROW, j);
                    frame->SetWindowText(caption);
                }
        }
        int i = 0;
        for (Set& set : m_Sets) {
            set.m_SetNumber = static_cast<unsigned>(i);
            if (i < rows) {
                if (i >= 1)
                    if (CWnd* frame = m_RowFrames[static_cast<std::size_t>(i)]) {
                        frame->EnableWindow(TRUE);
                        CString caption;
                        caption.Format(IDS_ROW_DATED, i, set.GetConfigDateTime().Format(IDS_ROW_DATE_FORMAT));
                        frame->SetWindowText(caption);
                    }
                CString texts[3];
                SetTexts(set, texts[0], texts[1], texts[2]);
                int k = 0;
                for (auto* lines : {&m_ModeLines, &m_RampLines, &m_PressureLines}) {
                    if (CStatic* line = Bound(*lines, i)) {
                        line->EnableWindow(TRUE);
                        line->SetWindowText(texts[k]);
                    }
                    ++k;
                }
            }
            ++i;
        }
    }

protected:
    ConfigSetVisuDlgT(UINT templateId, CWnd* parent) : CNTRDialog(templateId, parent) {}

    // Modification: `editor` given the current settings and the sets still to come; its list
    // replaces this one when it ends with OK, which ends this dialog with IDOK.
    template <class Editor>
    void EditSets(Editor& editor, const Set& current) {
        editor.m_SlotCount = m_SlotCount;
        editor.m_Sets = SetsStillToCome(current, m_Sets);
        if (editor.DoModal() != IDOK) return;
        m_Sets = editor.m_Sets;
        EndDialog(IDOK);
    }

    // The three lines of a set: mode, ramp, pressures.
    virtual void SetTexts(const Set& set, CString& mode, CString& ramp, CString& pressure) = 0;

    BOOL OnInitDialog() override {
        CNTRDialog::OnInitDialog();
        CString caption;
        if (caption.LoadString(IDS_DISPLAY_PROGRAMMED)) SetWindowText(caption);
        SetDlgItemText(IDC_CURRENT_FRAME, u"");
        SetDlgItemTextIDS(IDC_BUTTON_MODIFICATION, static_cast<int>(IDS_MODIFICATION));
        const int rows = RowCount();
        const auto n = static_cast<std::size_t>(rows);
        m_RowFrames = std::vector<CWnd*>(n, nullptr);
        m_ModeLines = std::vector<CStatic>(n);
        m_RampLines = std::vector<CStatic>(n);
        m_PressureLines = std::vector<CStatic>(n);
        for (int j = 0; j < rows; ++j) {
            const auto i = static_cast<std::size_t>(j);
            // The caption is a group box or a static of the template: its own control object.
            m_RowFrames[i] = GetDlgItem(IDC_ROW_FRAME + j);
            if (m_RowFrames[i]) m_RowFrames[i]->SetWindowText(u"");
            const int ids[] = {IDC_MODE_LINE + j, IDC_RAMP_LINE + j, IDC_PRESSURE_LINE + j};
            int k = 0;
            for (auto* lines : {&m_ModeLines, &m_RampLines, &m_PressureLines}) {
                CStatic& line = (*lines)[i];
                line.SubclassDlgItem(static_cast<UINT>(ids[k++]), this);
                if (!line.GetSafeHwnd()) continue;
                line.SetWindowText(u"");
                line.EnableWindow(FALSE);
            }
        }
        // The rows past the device's slots stay empty.
        for (int j = rows; j < kRows; ++j)
            for (int id : {IDC_ROW_FRAME + j, IDC_MODE_LINE + j, IDC_RAMP_LINE + j, IDC_PRESSURE_LINE + j})
                SetDlgItemText(id, u"");
        UpdateSetsText();
        return TRUE;
    }

    // The rows that have controls: one per slot, at most kRows (a device reporting more slots
    // shows the rows there are).
    int RowCount() const { return std::clamp(m_SlotCount, 0, kRows); }

    std::vector<CWnd*> m_RowFrames;  // the template's own controls, not owned
    std::vector<CStatic> m_ModeLines;
    std::vector<CStatic> m_RampLines;
    std::vector<CStatic> m_PressureLines;

private:
    static CStatic* Bound(std::vector<CStatic>& lines, int j) {
        CStatic& line = lines[static_cast<std::size_t>(j)];
        return line.GetSafeHwnd() ? &line : nullptr;
    }
};

// `Visu` is the module's viewing dialog (a ConfigSetVisuDlgT); the module gives the dialogs that
// pick a date and edit one set's settings.
template <class Visu, class Set>
class ConfigSettingsDlgT : public Visu {
public:
    enum : int {
        IDC_BUTTON_NEW_SET = 10231,
        IDC_BUTTON_CHANGE_FIRST = 10232,
        IDC_BUTTON_CHANGE_LAST = 10235,
        IDC_BUTTON_DELETE_SET = 10241,
    };
    enum : UINT {
        IDS_MODIFICATION_TITLE = 2597,
        IDS_NEW_SETTING = 2096,
        IDS_DELETE_SET = 2265,
        IDS_CURRENT_SETTINGS = 2643,
        IDS_DATE_BEFORE = 2601,
        IDS_DATE_TAKEN = 2602,
    };

    // Opens the module's settings dialog on set `number`; true when the user confirmed the change.
    bool ModifySet(unsigned number) {
        if (this->m_Sets.empty()) return false;
        auto it = std::find_if(this->m_Sets.begin(), this->m_Sets.end(),
                               [number](const Set& s) { return s.m_SetNumber == number; });
        if (it == this->m_Sets.end()) return false;
        auto settings = it->m_Settings;
        if (!EditSettings(settings)) return false;
        it->SetSettings(settings);
        this->UpdateSetsText();
        return true;
    }

protected:
    template <class... A>
    explicit ConfigSettingsDlgT(A&&... args) : Visu(std::forward<A>(args)...) {
        this->MapCommand(IDC_BUTTON_NEW_SET, &ConfigSettingsDlgT::OnBnClickedButtonNewSet);
        this->MapCommand(IDC_BUTTON_DELETE_SET, &ConfigSettingsDlgT::OnBnClickedButtonDeleteSet);
        this->MapCommandRange(IDC_BUTTON_CHANGE_FIRST, IDC_BUTTON_CHANGE_LAST, &ConfigSettingsDlgT::OnChange);
    }

    // The date of a new set, starting from `start`; false when the user cancels.
    virtual bool AskSetDate(CMyOleDateTime& date, const CMyOleDateTime& start) {
        SetHourDlg dialog(this);
        dialog.m_DateTime = start;
        if (dialog.DoModal() != IDOK) return false;
        date = dialog.m_DateTime;
        return true;
    }
    // Edits one set's settings in place; false when the user cancels.
    virtual bool EditSettings(decltype(Set::m_Settings)& settings) = 0;

    // The caption of the boxes that refuse a date; empty for the program's own.
    virtual CString RefusalCaption() const { return CString(); }
    void Refuse(UINT textId) {
        const CString caption = RefusalCaption();
        if (caption.IsEmpty())
            AfxMessageBox(textId, MB_OK | MB_ICONWARNING);
        else
            this->MessageBox(LoadText(textId), caption, MB_OK | MB_ICONWARNING);
    }

    BOOL OnInitDialog() override {
        Visu::OnInitDialog();
        CString caption;
        if (caption.LoadString(IDS_MODIFICATION_TITLE)) this->SetWindowText(caption);
        m_NewButton.SubclassDlgItem(IDC_BUTTON_NEW_SET, this);
        this->SetDlgItemTextIDS(IDC_BUTTON_NEW_SET, static_cast<int>(IDS_NEW_SETTING));
        m_DeleteButton.SubclassDlgItem(IDC_BUTTON_DELETE_SET, this);
        this->SetDlgItemTextIDS(IDC_BUTTON_DELETE_SET, static_cast<int>(IDS_DELETE_SET));
        const int rows = this->RowCount();
        m_ChangeButtons = std::vector<CButton>(static_cast<std::size_t>(std::max(rows, 1)));
        for (int j = 1; j < rows; ++j) {
            CButton& button = m_ChangeButtons[static_cast<std::size_t>(j)];
            button.SubclassDlgItem(static_cast<UINT>(IDC_BUTTON_CHANGE_FIRST + j - 1), this);
            CString text;
            text.Format(Visu::IDS_ROW, j);
            button.SetWindowText(text);
        }
        // The buttons of rows the device has no slot for stay there, disabled.
        for (int id = IDC_BUTTON_CHANGE_FIRST + std::max(rows - 1, 0); id <= IDC_BUTTON_CHANGE_LAST; ++id)
            if (CWnd* button = this->GetDlgItem(id)) button->EnableWindow(FALSE);
        EnableButtons();
        this->UpdateSetsText();
        this->SetDlgItemTextIDS(Visu::IDC_ROW_FRAME, static_cast<int>(IDS_CURRENT_SETTINGS));
        return TRUE;
    }

    void OnBnClickedButtonNewSet() {
        if (this->m_Sets.empty() || this->RowCount() < 2) return;
        // The new set starts from the latest programmed settings (or the current ones).
        Set fresh = this->m_Sets.back();
        CMyOleDateTime date;
        if (!AskSetDate(date, fresh.GetConfigDateTime())) return;
        switch (CheckNewSetDate(this->m_Sets, date)) {
            case NewSetDate::BeforeDeviceClock:
                Refuse(IDS_DATE_BEFORE);
                return;
            case NewSetDate::AlreadyProgrammed:
                Refuse(IDS_DATE_TAKEN);
                return;
            case NewSetDate::Accepted:
                break;
        }
        // A full list loses its latest set, but only once the new set is confirmed: until then it
        // is kept aside and comes back when the new set is cancelled.
        std::list<Set> kept;
        const int capacity = this->RowCount();
        if (static_cast<int>(this->m_Sets.size()) >= capacity && this->m_Sets.size() >= 2)
            kept.splice(kept.begin(), this->m_Sets, std::prev(this->m_Sets.end()));
        fresh.m_Settings.SetConfigDateTime(date);
        const int position = InsertSet(this->m_Sets, fresh);
        this->UpdateSetsText();
        if (!ModifySet(static_cast<unsigned>(position))) {
            this->m_Sets.erase(std::next(this->m_Sets.begin(), position));
            this->m_Sets.splice(this->m_Sets.end(), kept);
        }
        EnableButtons();
        this->UpdateSetsText();
    }

    void OnBnClickedButtonDeleteSet() {
        if (this->m_Sets.size() < 2) return;
        this->m_Sets.pop_back();
        EnableButtons();
        this->UpdateSetsText();
    }

    void OnChange(UINT id) {
        if (this->m_Sets.empty()) return;
        ModifySet(id - IDC_BUTTON_CHANGE_FIRST + 1);
    }

private:
    void EnableButtons() {
        const int rows = this->RowCount();
        const int sets = static_cast<int>(this->m_Sets.size());
        for (int j = 1; j < rows; ++j) {
            CButton& button = m_ChangeButtons[static_cast<std::size_t>(j)];
            if (button.GetSafeHwnd()) button.EnableWindow(j < sets);
        }
        if (m_DeleteButton.GetSafeHwnd()) m_DeleteButton.EnableWindow(sets >= 2);
        // Without a row for a programmed set there is nothing to add.
        if (m_NewButton.GetSafeHwnd()) m_NewButton.EnableWindow(rows >= 2);
    }

    CButton m_DeleteButton;
    CButton m_NewButton;
    std::vector<CButton> m_ChangeButtons;
};

}  // namespace modkit
