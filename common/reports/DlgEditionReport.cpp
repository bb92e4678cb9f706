/*
 * Edits named report templates, each an ordered list of printable items with a tick and a period
 * code, and turns the current one into a list of entries to print. The map of models holds the
 * data; the item list on screen is a working copy of the model named by m_current. Handlers
 * therefore store that copy before they switch, copy or print a model, and load it again
 * afterwards. The period controls always show the selected item. For PDF and printing the dialog
 * builds the entries first, then sends its owner a message, and GetItemToPrint hands the entries
 * out one by one.
 */
#include "common/reports/DlgEditionReport.h"

#include <algorithm>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgEdit.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/MessageBox.h"

IMPLEMENT_DYNAMIC(DlgEditionReport, CNTRDialog)

using namespace common::res;

namespace {

constexpr int IDS_AVAILABLE_TEMPLATES = 2736;
constexpr int IDS_CURRENT_TEMPLATE = 2737;
constexpr int IDS_REPORT_TEMPLATE = 2738;
constexpr int IDS_PERIOD_SELECTION = 2739;
constexpr int IDS_CURRENT_SELECTION = 2740;
constexpr int IDS_DELETE = 2742;
constexpr int IDS_NEW = 2743;
constexpr UINT IDS_NAME_TAKEN = 2744;
constexpr int IDS_EXPORT = 2779;
constexpr int IDS_MANUAL = 2791;
constexpr int IDS_AUTOMATIC = 2792;
constexpr int IDS_DUPLICATE = 2824;
constexpr int IDS_ITEMS = 2829;
constexpr int IDS_SAVE = 2845;
constexpr int IDS_RENAME = 2846;
constexpr int IDS_MEMORIZED = 2856;
constexpr int IDS_OPTIONS = 2615;
constexpr int IDS_REPORT_PDF = 2734;
constexpr int IDS_PRINTING = 2735;
constexpr int IDS_SECURITY = 2255;
constexpr UINT IDS_SELECT_ITEMS = 2559;
constexpr UINT IDS_WAVEFORM_CLASH = 2857;
constexpr UINT IDS_SELECTION_MISSING = 2858;
constexpr UINT IDS_WAVEFORMS = 2034;
constexpr UINT IDS_FLOW = 2503;

// Characters that would break the settings file the names are written to as section names.
const std::vector<char16_t> kRefused = {u';', u'[', u']', u'=', u'\r', u'\n'};

// Accepts an empty code, the two special codes, and a type character followed by a length: a
// listed period of type 'D' and length 7 would match "D7". Types 'S' and '*' are passed over
// because OnInitDialog hides them from the combo, so a code naming one could not be shown there.
bool IsPeriodCode(const CString& code) {
    if (code.IsEmpty() || code == kPeriodWhole || code == kPeriodMemorized) return true;
    for (const CComboPeriod::PERIOD& p : CComboPeriod::m_AllPeriods) {
        if (p.type == 'S' || p.type == '*') continue;
        CString c;
        c.Format(u"%c%d", static_cast<char16_t>(p.type), p.length);
        if (c == code) return true;
    }
    return false;
}

// The string-table text with its one "%s" replaced, never used as a format.
CString WithName(UINT id, const CString& name) {
    CString text;
    text.LoadString(id);
    const int at = text.Find(u"%s");
    // With "Use %s now" the marker is at 4, so Left(4) and Mid(6) surround the name. Without a
    // marker the text comes back unchanged.
    if (at >= 0) text = text.Left(at) + name + text.Mid(at + 2);
    return text;
}

}  // namespace

DlgEditionReport::DlgEditionReport(const ReportModelMap& models, const CString& currentModel,
                                   const std::vector<STRUCT_PRINT_ITEM>& offered, CWnd* owner, bool pdfProtected,
                                   const CMyOleDateTime& from, const CMyOleDateTime& to)
    : CNTRDialog(IDD_EDITION_REPORT, owner),
      m_current(currentModel),
      m_owner(owner),
      m_protected(pdfProtected),
      m_from(from),
      m_to(to) {
    // Must be complete before the models are read, because Usable checks them against m_offered.
    // Unknown types and repeats are dropped, the first of a type winning, and an unusable period
    // code becomes empty.
    for (const STRUCT_PRINT_ITEM& item : offered) {
        if (!IsKnownPrintItem(item.type)) continue;
        if (std::any_of(m_offered.begin(), m_offered.end(), [&](auto& o) { return o.type == item.type; })) continue;
        STRUCT_PRINT_ITEM clean = item;
        if (!IsPeriodCode(clean.period)) clean.period.Empty();
        clean.flag = clean.flag ? 1 : 0;
        m_offered.push_back(clean);
    }
    for (const auto& [name, model] : models) m_models[name] = Usable(model);
    // From here on there is at least one model and m_current names an existing one; LoadCurrent
    // and BuildPrintList index the map with it. With no models, one is made from the offered items
    // with their own ticks. An unknown current name falls back to the first in map order.
    if (m_models.empty()) {
        if (m_current.IsEmpty()) m_current.LoadString(IDS_REPORT_TEMPLATE);
        m_models[m_current] = m_offered;
    } else if (!m_models.count(m_current)) {
        m_current = m_models.begin()->first;
    }

    MapControl(LBN_SELCHANGE, IDC_ER_MODELS, &DlgEditionReport::OnModelChange);
    MapCommand(IDC_ER_NEW, &DlgEditionReport::OnNew);
    MapCommand(IDC_ER_RENAME, &DlgEditionReport::OnRename);
    MapCommand(IDC_ER_DUPLICATE, &DlgEditionReport::OnDuplicate);
    MapCommand(IDC_ER_DELETE, &DlgEditionReport::OnDelete);
    MapCommand(IDC_ER_SAVE, &DlgEditionReport::OnSave);
    MapControl(LBN_SELCHANGE, IDC_ER_ITEMS, &DlgEditionReport::OnItemSelChange);
    MapControl(LBN_DBLCLK, IDC_ER_ITEMS, &DlgEditionReport::OnItemDoubleClick);
    MapCommand(IDC_ER_ITEM_CHECK, &DlgEditionReport::OnItemCheck);
    MapCommand(IDC_ER_UP, &DlgEditionReport::OnUp);
    MapCommand(IDC_ER_DOWN, &DlgEditionReport::OnDown);
    MapCommand(IDC_ER_PERIOD, &DlgEditionReport::OnPeriodCheck);
    MapCommandRange(IDC_ER_MANUAL, IDC_ER_MANUAL, &DlgEditionReport::OnPeriodRadio);
    MapCommandRange(IDC_ER_AUTOMATIC, IDC_ER_AUTOMATIC, &DlgEditionReport::OnPeriodRadio);
    MapCommandRange(IDC_ER_MEMORIZED, IDC_ER_MEMORIZED, &DlgEditionReport::OnPeriodRadio);
    MapControl(CBN_SELCHANGE, IDC_ER_PERIOD_COMBO, &DlgEditionReport::OnComboChange);
    MapCommand(IDC_ER_EXPORT, &DlgEditionReport::OnExport);
    MapCommand(IDC_ER_OPTIONS, &DlgEditionReport::OnOptions);
    MapCommand(IDC_ER_PDF, &DlgEditionReport::OnPdf);
    MapCommand(IDC_ER_PRINT, &DlgEditionReport::OnPrint);
}

DlgEditionReport::~DlgEditionReport() = default;

// Brings a model into line with the offered items: afterwards it holds each offered type exactly
// once. The model's own order comes first, without types not offered and without repeats, then the
// missing types follow. With A, B, C offered, a model of C, A, C becomes C, A, B, with B unticked.
ReportModel DlgEditionReport::Usable(const ReportModel& model) const {
    ReportModel out;
    for (const STRUCT_PRINT_ITEM& item : model) {
        const bool offered =
            std::any_of(m_offered.begin(), m_offered.end(), [&](auto& o) { return o.type == item.type; });
        const bool twice = std::any_of(out.begin(), out.end(), [&](auto& o) { return o.type == item.type; });
        if (!offered || twice) continue;
        STRUCT_PRINT_ITEM clean = item;
        clean.flag = clean.flag ? 1 : 0;
        if (!IsPeriodCode(clean.period)) clean.period.Empty();
        out.push_back(clean);
    }
    for (const STRUCT_PRINT_ITEM& o : m_offered)
        if (std::none_of(out.begin(), out.end(), [&](auto& i) { return i.type == o.type; })) {
            // Unticked, so a type the model did not mention is listed but not printed until the
            // user asks for it. Its offered period is kept.
            STRUCT_PRINT_ITEM added = o;
            added.flag = 0;
            out.push_back(added);
        }
    return out;
}

// The memorized period needs a selection made for the same kind of item: the waveform flag serves
// both waveform types, the flow flag only PRINT_FLOW_HR.
bool DlgEditionReport::AllowsMemorized(int type) const {
    return ((type == PRINT_WAVEFORMS || type == PRINT_WAVEFORMS_G) && m_waveformSelection) ||
           (type == PRINT_FLOW_HR && m_flowSelection);
}

BOOL DlgEditionReport::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    CString title;
    if (title.LoadString(IDS_REPORT_TEMPLATE)) SetWindowText(title);
    const std::pair<UINT, int> texts[] = {
        {IDC_ER_TEMPLATE_GROUP, IDS_REPORT_TEMPLATE},
        {IDC_ER_AVAILABLE_LABEL, IDS_AVAILABLE_TEMPLATES},
        {IDC_ER_CURRENT_LABEL, IDS_CURRENT_TEMPLATE},
        {IDC_ER_NEW, IDS_NEW},
        {IDC_ER_RENAME, IDS_RENAME},
        {IDC_ER_DUPLICATE, IDS_DUPLICATE},
        {IDC_ER_DELETE, IDS_DELETE},
        {IDC_ER_SAVE, IDS_SAVE},
        {IDC_ER_ITEMS_LABEL, IDS_ITEMS},
        {IDC_ER_PERIOD, IDS_PERIOD_SELECTION},
        {IDC_ER_MANUAL, IDS_MANUAL},
        {IDC_ER_MANUAL_LABEL, IDS_CURRENT_SELECTION},
        {IDC_ER_AUTOMATIC, IDS_AUTOMATIC},
        {IDC_ER_MEMORIZED, IDS_MEMORIZED},
        {IDC_ER_EXPORT, IDS_EXPORT},
        {IDC_ER_OPTIONS, IDS_OPTIONS},
        {IDC_ER_PDF, IDS_REPORT_PDF},
        {IDC_ER_PRINT, IDS_PRINTING},
        {IDC_ER_PROTECTED, IDS_SECURITY},
    };
    for (const auto& [control, text] : texts) SetDlgItemTextIDS(static_cast<int>(control), text);
    // The controls are attached and the combo loaded before LoadCurrent at the end, which fills
    // the item list and selects a period in the combo.
    m_modelList.SubclassDlgItem(IDC_ER_MODELS, this);
    m_combo.SubclassDlgItem(IDC_ER_PERIOD_COMBO, this);
    m_combo.Load();
    // The same two types IsPeriodCode refuses, so the combo does not offer a code that would be
    // emptied the next time the models are read.
    m_combo.ShowHidePeriod(false, 'S', -1);
    m_combo.ShowHidePeriod(false, '*', -1);
    m_combo.SetInitialRange(m_from, m_to);
    m_items.Attach(this, IDC_ER_ITEMS, IDC_ER_ITEM_CHECK);
    // Applies the state given to the constructor, when there was no window yet to show the mark
    // in.
    SetPDFProtected(m_protected);
    FillModels();
    LoadCurrent();
    return TRUE;
}

// The child controls are released while their windows still exist, before the base class handles
// the destruction. The handle checks cover a dialog whose controls were never attached.
void DlgEditionReport::OnDestroy() {
    m_items.Detach();
    if (m_combo.m_hWnd) m_combo.UnsubclassWindow();
    if (m_modelList.m_hWnd) m_modelList.UnsubclassWindow();
    CNTRDialog::OnDestroy();
}

// May be called before the window exists: the state is then only remembered, and OnInitDialog
// shows it.
void DlgEditionReport::SetPDFProtected(bool on) {
    m_protected = on;
    if (m_hWnd)
        if (CWnd* mark = GetDlgItem(IDC_ER_PROTECTED)) mark->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void DlgEditionReport::FillModels() {
    if (!m_modelList.m_hWnd) return;
    m_modelList.ResetContent();
    // The index counts entries in map order, so it fits the list box only while that keeps the
    // strings in the order they are added.
    int index = 0, selected = -1;
    for (const auto& entry : m_models) {
        m_modelList.AddString(entry.first);
        if (entry.first == m_current) selected = index;
        ++index;
    }
    m_modelList.SetCurSel(selected);
    SetDlgItemText(IDC_ER_CURRENT, m_current);
    // The last model cannot be deleted; OnDelete checks the same condition again.
    if (CWnd* del = GetDlgItem(IDC_ER_DELETE)) del->EnableWindow(m_models.size() > 1);
}

// Replaces the rows on screen, so edits not yet stored are lost: callers run StoreCurrent first
// unless the old model is being deleted.
void DlgEditionReport::LoadCurrent() {
    m_items.SetItems(m_models[m_current]);
    ShowPeriod();
}

void DlgEditionReport::StoreCurrent() {
    // The check keeps operator[] from creating a model under a name that is not in the map.
    if (m_models.count(m_current)) m_models[m_current] = m_items.GetItems();
}

// The exception lets OnRename change only the case of a name: "week" may become "Week" although
// the two compare equal here.
bool DlgEditionReport::NameTaken(const CString& name, const CString* except) const {
    // Section names of the settings file differ by more than case.
    for (const auto& entry : m_models)
        if ((!except || entry.first != *except) && entry.first.CompareNoCase(name.GetString()) == 0) return true;
    return false;
}

// False when the user cancels, or when the trimmed name is empty or holds a refused character. The
// output may already have been written by then, so callers use it only on true.
bool DlgEditionReport::AskName(const CString& initial, CString& name) {
    CDlgEdit dialog(this);
    dialog.m_text = initial;
    dialog.m_prompt.LoadString(IDS_REPORT_TEMPLATE);
    dialog.m_refused = kRefused;
    if (dialog.DoModal() != IDOK) return false;
    name = dialog.m_text;
    name.Trim();
    if (name.IsEmpty()) return false;
    // A pasted name may still hold what typing refuses.
    for (char16_t c : kRefused)
        if (name.Find(c) >= 0) {
            MessageBeep(MB_ICONWARNING);
            return false;
        }
    return true;
}

void DlgEditionReport::OnModelChange() {
    const int i = m_modelList.GetCurSel();
    if (i < 0) return;
    CString name;
    m_modelList.GetText(i, name);
    if (name == m_current || !m_models.count(name)) return;
    // Stored while m_current still names the old model; after the switch the edits would land in
    // the new one.
    StoreCurrent();
    m_current = name;
    SetDlgItemText(IDC_ER_CURRENT, m_current);
    LoadCurrent();
}

void DlgEditionReport::OnNew() {
    CString name;
    if (!AskName(CString(), name)) return;
    if (NameTaken(name, nullptr)) {
        AfxMessageBox(IDS_NAME_TAKEN, MB_OK | MB_ICONWARNING);
        return;
    }
    StoreCurrent();
    // An empty model passed through Usable yields every offered item, unticked, in the offered
    // order.
    m_models[name] = Usable({});
    m_current = name;
    FillModels();
    LoadCurrent();
}

void DlgEditionReport::OnRename() {
    CString name;
    if (!AskName(m_current, name) || name == m_current) return;
    if (NameTaken(name, &m_current)) {
        AfxMessageBox(IDS_NAME_TAKEN, MB_OK | MB_ICONWARNING);
        return;
    }
    StoreCurrent();
    // Copied before the erase, which destroys the stored items. The rows on screen are the same
    // under the new name, so only the model list is refilled.
    ReportModel items = m_models[m_current];
    m_models.erase(m_current);
    m_models[name] = items;
    m_current = name;
    FillModels();
}

void DlgEditionReport::OnDuplicate() {
    CString name;
    if (!AskName(m_current, name)) return;
    // No name is excepted here, so the current name, offered as the starting text, has to be
    // changed.
    if (NameTaken(name, nullptr)) {
        AfxMessageBox(IDS_NAME_TAKEN, MB_OK | MB_ICONWARNING);
        return;
    }
    // Edits on screen are stored first, so both the original and the duplicate contain them.
    StoreCurrent();
    m_models[name] = m_models[m_current];
    m_current = name;
    FillModels();
    LoadCurrent();
}

void DlgEditionReport::OnDelete() {
    // With at least two models, one remains after the erase and std::prev below has an element to
    // step back to.
    if (m_models.size() <= 1) return;
    auto it = m_models.find(m_current);
    if (it == m_models.end()) return;
    // The next model in map order becomes current, or the previous one when the last was deleted:
    // of A, B, C, deleting B selects C and deleting C selects B. Nothing is stored beforehand,
    // since the rows on screen belong to the model being removed.
    it = m_models.erase(it);
    if (it == m_models.end()) it = std::prev(m_models.end());
    m_current = it->first;
    FillModels();
    LoadCurrent();
}

void DlgEditionReport::OnSave() {
    StoreCurrent();
}

void DlgEditionReport::OnItemSelChange() {
    m_items.OnSelChange();
    ShowPeriod();
}

void DlgEditionReport::OnItemCheck() {
    m_items.OnCheck();
    StoreCurrent();
}

void DlgEditionReport::OnItemDoubleClick() {
    m_items.OnDoubleClick();
    StoreCurrent();
}

void DlgEditionReport::OnUp() {
    // A move changes the order within the model, which is also the print order, so it is stored at
    // once.
    m_items.Move(-1);
    StoreCurrent();
    ShowPeriod();
}

void DlgEditionReport::OnDown() {
    m_items.Move(1);
    StoreCurrent();
    ShowPeriod();
}

// Derives all period controls from the selected item's code. No selection disables them; an empty
// code leaves only the check box enabled. Any code other than the two special ones counts as
// automatic, and only then is the combo enabled and set to that period.
void DlgEditionReport::ShowPeriod() {
    if (!m_hWnd) return;
    const int i = m_items.GetSelected();
    const bool any = i >= 0;
    const CString code = any ? m_items.GetItems()[i].period : CString();
    const bool has = any && !code.IsEmpty();
    GetDlgItem(IDC_ER_PERIOD)->EnableWindow(any);
    CheckDlgButton(IDC_ER_PERIOD, has ? BST_CHECKED : BST_UNCHECKED);
    const bool memorized = code == kPeriodMemorized, whole = code == kPeriodWhole;
    CheckDlgButton(IDC_ER_MANUAL, has && whole ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ER_MEMORIZED, has && memorized ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ER_AUTOMATIC, has && !memorized && !whole ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_ER_MANUAL)->EnableWindow(has);
    GetDlgItem(IDC_ER_AUTOMATIC)->EnableWindow(has);
    GetDlgItem(IDC_ER_PERIOD_COMBO)->EnableWindow(has && !memorized && !whole);
    // The test on "has" comes first because without a selection the index is -1 and must not reach
    // the item list.
    GetDlgItem(IDC_ER_MEMORIZED)->EnableWindow(has && AllowsMemorized(m_items.GetItems()[i].type));
    if (has && !memorized && !whole)
        m_combo.SelectPeriod(code);
    else
        m_combo.SetCurSel(-1);
}

// The one way the period controls change an item: the working copy is written first, then stored
// in the model, then the controls are redrawn from it. Without a selection nothing happens.
void DlgEditionReport::SetCode(const CString& code) {
    const int i = m_items.GetSelected();
    if (i < 0) return;
    m_items.Items()[i].period = code;
    StoreCurrent();
    ShowPeriod();
}

void DlgEditionReport::OnPeriodCheck() {
    // Ticking the box starts with the whole period, which the radio buttons can then change;
    // clearing it removes the code.
    SetCode(IsDlgButtonChecked(IDC_ER_PERIOD) == BST_CHECKED ? CString(kPeriodWhole) : CString());
}

void DlgEditionReport::OnPeriodRadio(UINT id) {
    const int i = m_items.GetSelected();
    if (i < 0) return;
    if (id == IDC_ER_MANUAL) {
        SetCode(kPeriodWhole);
    } else if (id == IDC_ER_MEMORIZED) {
        if (AllowsMemorized(m_items.GetItems()[i].type)) SetCode(kPeriodMemorized);
    } else {
        CString code;
        // The combo has no selection while another mode is active, so its first entry is taken as
        // the starting period. If that gives no code either, the item keeps the one it had.
        if (!m_combo.GetPeriod(code)) {
            m_combo.SetCurSel(0);
            m_combo.GetPeriod(code);
        }
        if (!code.IsEmpty()) SetCode(code);
    }
}

void DlgEditionReport::OnComboChange() {
    CString code;
    if (m_combo.GetPeriod(code)) SetCode(code);
}

// Rebuilds m_print from the ticked items of the stored model, in model order. It reads the map and
// not the rows on screen, so StoreCurrent has to run before it.
void DlgEditionReport::BuildPrintList() {
    m_print.clear();
    const ReportModel& model = m_models[m_current];
    for (const STRUCT_PRINT_ITEM& item : model) {
        if (!item.flag) continue;
        // Each entry starts with the dialog's whole range; only a period whose real range can be
        // computed replaces it.
        PrintEntry e{item.type, MODE_NONE, m_from, m_to};
        if (item.period.IsEmpty()) {
            e.mode = MODE_NONE;
        } else if (item.period == kPeriodMemorized) {
            e.mode = MODE_MEMORIZED;
        } else if (item.period == kPeriodWhole) {
            e.mode = MODE_WHOLE;
        } else {
            e.mode = MODE_PERIOD;
            // The visible combo does the date calculation, so its selection changes from item to
            // item in this loop. If the window is gone, or the period cannot be selected or
            // computed, the entry keeps MODE_PERIOD with the whole range.
            if (m_combo.m_hWnd && m_combo.SelectPeriod(item.period) >= 0) {
                CMyOleDateTime start, end;
                int days = 0;
                if (m_combo.GetRealRange(start, end, days, false)) {
                    e.from = start;
                    e.to = end;
                }
            }
        }
        m_print.push_back(e);
    }
    ShowPeriod();  // the combo showed the periods computed
}

// Stores the edits, offers to add memorized selections the model leaves out, then builds the print
// list and checks it. On false m_print is empty and the caller sends nothing.
bool DlgEditionReport::PrepareItemsForPrinting() {
    StoreCurrent();
    ReportModel& model = m_models[m_current];
    auto find = [&](int type) {
        return std::find_if(model.begin(), model.end(), [&](auto& i) { return i.type == type; });
    };
    // Only ticked items count: an unticked one with the memorized period would not print the
    // selection, so the question is still asked.
    auto usesMemorized = [&](std::initializer_list<int> types) {
        return std::any_of(model.begin(), model.end(), [&](auto& i) {
            return i.flag && i.period == kPeriodMemorized &&
                   std::find(types.begin(), types.end(), i.type) != types.end();
        });
    };
    // One row per selection: whether it exists, the types that can print it, the type changed if
    // the user agrees, and the view name for the question. A memorized PRINT_WAVEFORMS_G thus
    // suppresses the waveform question, but a yes changes PRINT_WAVEFORMS.
    const struct {
        bool flagged;
        std::initializer_list<int> types;
        int target;
        UINT view;
    } memorized[] = {
        {m_waveformSelection, {PRINT_WAVEFORMS, PRINT_WAVEFORMS_G}, PRINT_WAVEFORMS, IDS_WAVEFORMS},
        {m_flowSelection, {PRINT_FLOW_HR}, PRINT_FLOW_HR, IDS_FLOW},
    };
    for (const auto& m : memorized) {
        if (!m.flagged || usesMemorized(m.types) || find(m.target) == model.end()) continue;
        CString view;
        view.LoadString(m.view);
        if (AfxMessageBox(WithName(IDS_SELECTION_MISSING, view), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            auto it = find(m.target);
            it->period = kPeriodMemorized;
            it->flag = 1;
        }
    }
    // A yes above changed the stored model directly, so the rows on screen are reloaded; otherwise
    // the next StoreCurrent would write the old ones back over it.
    m_items.SetItems(model);
    ShowPeriod();

    BuildPrintList();
    if (m_print.empty()) {
        AfxMessageBox(IDS_SELECT_ITEMS, MB_OK | MB_ICONWARNING);
        return false;
    }
    // PRINT_WAVEFORMS with the memorized period cannot be printed along with PRINT_WAVEFORMS_G,
    // whatever period the latter has. The list already built is emptied so that none of its
    // entries can be fetched.
    const auto waveform = find(PRINT_WAVEFORMS), graph = find(PRINT_WAVEFORMS_G);
    if (waveform != model.end() && graph != model.end() && waveform->flag && waveform->period == kPeriodMemorized &&
        graph->flag) {
        AfxMessageBox(IDS_WAVEFORM_CLASH, MB_OK | MB_ICONWARNING);
        m_print.clear();
        return false;
    }
    return true;
}

// False past either end of the list, so a caller can count up from 0 until it fails. The dates are
// written only for MODE_WHOLE and MODE_PERIOD; in the other modes the caller's values stay
// untouched.
bool DlgEditionReport::GetItemToPrint(int index, PRINT_ITEM_TYPE& type, CMyOleDateTime& from, CMyOleDateTime& to,
                                      int& mode) const {
    if (index < 0 || index >= static_cast<int>(m_print.size())) return false;
    const PrintEntry& e = m_print[index];
    type = e.type;
    mode = e.mode;
    if (e.mode == MODE_WHOLE || e.mode == MODE_PERIOD) {
        from = e.from;
        to = e.to;
    }
    return true;
}

void DlgEditionReport::Send(int action) {
    // The message carries only the action; the entries wait in m_print, which must be built before
    // this call.
    if (m_owner) m_owner->SendMessage(UM_ACTION_EDITION, static_cast<WPARAM>(action), 0);
}

void DlgEditionReport::OnPdf() {
    if (PrepareItemsForPrinting()) Send(ACTION_PDF);
}

void DlgEditionReport::OnPrint() {
    if (PrepareItemsForPrinting()) Send(ACTION_PRINT);
}

void DlgEditionReport::OnOK() {
    StoreCurrent();
    // Built while the controls still exist, since the combo computes the periods. Unlike PDF and
    // printing, closing asks no questions and accepts an empty list.
    BuildPrintList();
    CNTRDialog::OnOK();
}
