/*
 * Runs the settings-group check boxes of a form that edits either a device or a card.
 * OnInitialUpdate turns the card's mask into ticks, lets the derived form link and fill its
 * controls, then disables the controls of unticked groups. Later clicks go through
 * ClickedCheckSettingsGroup, which uses m_ControlLinks to find a group's controls and their
 * remembered state. SaveSettingsGroupsToSCard turns the ticks back into mask bits. Without a card
 * the mask, links and titles are left alone.
 */
#include "plover/dialogs/CTernBaseSettingsView.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/MessageBox.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNCREATE(CTernBaseSettingsView, CFormView)

namespace {

LOGFONT VerdanaBold(int height) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfQuality = PROOF_QUALITY;
    const char16_t face[] = u"Verdana";
    // The array size counts the terminating null, so the copied name is terminated too.
    for (std::size_t i = 0; i < std::size(face); ++i) font.lfFaceName[i] = face[i];
    return font;
}

constexpr int kLargeFontHeight = 14;
constexpr int kSmallFontHeight = 12;

}  // namespace

CTernBaseSettingsView::CTernBaseSettingsView() : CTernBaseSettingsView(kTemplate) {}

// Derived forms pass their own template here and still get the group box handlers mapped.
CTernBaseSettingsView::CTernBaseSettingsView(UINT templateId) : CFormView(templateId) {
    MapGroupChecks();
}

CTernBaseSettingsView::~CTernBaseSettingsView() = default;

void CTernBaseSettingsView::MapGroupChecks() {
    MapCommand(IDC_CHECK_PRESSURES, &CTernBaseSettingsView::OnBnClickedCheckPressures);
    MapCommand(IDC_CHECK_HUMIDIFIER, &CTernBaseSettingsView::OnBnClickedCheckHumidifier);
    MapCommand(IDC_CHECK_PATIENT_CIRCUIT, &CTernBaseSettingsView::OnBnClickedCheckPatientCircuit);
    MapCommand(IDC_CHECK_CC_PLUS, &CTernBaseSettingsView::OnBnClickedCheckCCPlus);
}

void CTernBaseSettingsView::PreSubclassWindow() {
    CFormView::PreSubclassWindow();
    // Any earlier font is released first, since a font object can hold only one handle at a time.
    m_LargeFont.DeleteObject();
    m_SmallFont.DeleteObject();
    const LOGFONT large = VerdanaBold(kLargeFontHeight);
    const LOGFONT small = VerdanaBold(kSmallFontHeight);
    m_LargeFont.CreateFontIndirect(&large);
    m_SmallFont.CreateFontIndirect(&small);
}

BOOL CTernBaseSettingsView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                                   UINT id, CCreateContext* context) {
    if (!CFormView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
    // The scroll area equals the size asked for in rect, in pixels under MM_TEXT. It is set only
    // once the window exists.
    SetScrollSizes(MM_TEXT, CSize(rect.right - rect.left, rect.bottom - rect.top));
    return TRUE;
}

void CTernBaseSettingsView::DoDataExchange(CDataExchange* dx) {
    CFormView::DoDataExchange(dx);
    DDX_Control(dx, IDC_CARD_TITLE, m_CardTitle);
    DDX_Control(dx, IDC_GROUPS_TITLE, m_GroupsTitle);
    DDX_Control(dx, IDC_CHECK_PRESSURES, m_ChkPressures);
    DDX_Control(dx, IDC_CHECK_HUMIDIFIER, m_ChkHumidifier);
    DDX_Control(dx, IDC_CHECK_PATIENT_CIRCUIT, m_ChkPatientCircuit);
    DDX_Control(dx, IDC_CHECK_CC_PLUS, m_ChkCCPlus);
    // The integers follow the boxes only when data is exchanged, so after a click they are stale
    // until the next UpdateData(TRUE).
    DDX_Check(dx, IDC_CHECK_PRESSURES, m_PressuresActivated);
    DDX_Check(dx, IDC_CHECK_HUMIDIFIER, m_HumidifierActivated);
    DDX_Check(dx, IDC_CHECK_PATIENT_CIRCUIT, m_PatientCircuitActivated);
    DDX_Check(dx, IDC_CHECK_CC_PLUS, m_CCPlusActivated);
}

void CTernBaseSettingsView::UpdateCTRL() {}

// A derived form used with a card must override this: with no links, no group is configurable and
// saving sets none of the group bits.
void CTernBaseSettingsView::InitializeControlsSettingsGroups() {
    AfxMessageBox(
        u"La méthode InitializeControlsSettingsGroups doit être codée en utilisant la méthode "
        u"LinkControlSettingsGroup autant de fois que nécessaire.",
        MB_OK | MB_ICONERROR);
}

void CTernBaseSettingsView::OnInitialUpdate() {
    using namespace plover::texts;
    if (m_pSCard) {
        const WORD mask = m_pSCard->GetMask();
        // Set before the base call below, whose data exchange copies these values into the boxes.
        // A mask of 0x880, for example, ticks pressures (0x80) and humidifier (0x800).
        m_PressuresActivated = (mask & kMaskPressures) ? 1 : 0;
        // Either humidifier bit ticks the one box; which of them was set is not kept here.
        m_HumidifierActivated = (mask & (kMaskHumidifier | kMaskHumidifierInhibited)) ? 1 : 0;
        m_PatientCircuitActivated = (mask & kMaskPatientCircuit) ? 1 : 0;
        m_CCPlusActivated = (mask & kMaskCCPlus) ? 1 : 0;
    }
    CFormView::OnInitialUpdate();
    if (m_pSCard) {
        // Needs the check boxes attached by the exchange above, because links are keyed by their
        // control ids, and must precede InitializeSettingsGroup, which skips groups without links.
        InitializeControlsSettingsGroups();
        CString title;
        title.LoadString(m_pSCard->GetCardType() != SCARD_PATIENT_CARD ? IDS_MAINTENANCE_CARD : IDS_PATIENT_CARD);
        m_CardTitle.SetWindowText(title);
        m_CardTitle.SetFont(&m_SmallFont);
        m_CardTitle.ShowWindow(SW_SHOW);
        CString groups;
        groups.LoadString(IDS_SETTINGS_GROUPS);
        m_GroupsTitle.SetWindowText(groups);
        m_GroupsTitle.ShowWindow(SW_SHOW);
    }
    // Runs before the groups are initialized, so that the enabled states UpdateCTRL leaves are the
    // ones SaveNormalDisplay remembers for unticked groups.
    UpdateCTRL();
    if (m_pSCard) {
        InitializeSettingsGroup(m_ChkPressures, static_cast<int>(IDS_PRESSURES));
        InitializeSettingsGroup(m_ChkHumidifier, static_cast<int>(IDS_HUMIDIFIER));
        InitializeSettingsGroup(m_ChkPatientCircuit, static_cast<int>(IDS_PATIENT_CIRCUIT));
        InitializeSettingsGroup(m_ChkCCPlus, static_cast<int>(IDS_COMFORT_CALIBRATION));
    }
    ResizeParentToFit();
}

// Starts with a normal state of enabled; SaveNormalDisplay replaces it before the group is
// disabled. Repeated links are not filtered out.
void CTernBaseSettingsView::LinkControlSettingsGroup(CButton& check, int controlId) {
    m_ControlLinks.Add(structChkCtlLink{check.GetDlgCtrlID(), controlId, 1});
}

// A group counts as configurable as soon as one control is linked to its box.
bool CTernBaseSettingsView::IsSettingsGroupConfigurable(CButton& check) {
    const int id = check.GetDlgCtrlID();
    for (int i = 0; i < m_ControlLinks.GetSize(); ++i)
        if (m_ControlLinks[i].nCheckId == id) return true;
    return false;
}

// Reads the box itself, so it follows clicks at once, unlike the m_...Activated values used when
// saving.
bool CTernBaseSettingsView::IsSettingsGroupActivated(CButton& check) {
    if (!m_pSCard) return true;
    return IsSettingsGroupConfigurable(check) && check.GetCheck() == BST_CHECKED;
}

// Uses the values of the last data exchange, so call UpdateData(TRUE) first. The group bits are
// cleared before any is set, so an unticked group loses its bit and the two humidifier bits do not
// end up set together.
void CTernBaseSettingsView::SaveSettingsGroupsToSCard() {
    if (!m_pSCard) return;
    m_pSCard->ClearMask(kMaskPressures | kMaskHumidifier | kMaskHumidifierInhibited | kMaskPatientCircuit |
                        kMaskCCPlus);
    if (IsSettingsGroupConfigurable(m_ChkPressures) && m_PressuresActivated) m_pSCard->SetMask(kMaskPressures);
    if (IsSettingsGroupConfigurable(m_ChkHumidifier) && m_HumidifierActivated)
        m_pSCard->SetMask(IsDlgButtonChecked(IDC_HUMIDIFIER_INHIBITED) == BST_CHECKED ? kMaskHumidifierInhibited
                                                                                      : kMaskHumidifier);
    if (IsSettingsGroupConfigurable(m_ChkPatientCircuit) && m_PatientCircuitActivated)
        m_pSCard->SetMask(kMaskPatientCircuit);
    if (IsSettingsGroupConfigurable(m_ChkCCPlus) && m_CCPlusActivated) m_pSCard->SetMask(kMaskCCPlus);
}

// Call this only while the group is enabled. After EnableSettingsGroupControls(check, 0) it would
// record every control as disabled, and ticking the box could no longer enable them.
void CTernBaseSettingsView::SaveNormalDisplay(CButton& check) {
    const int id = check.GetDlgCtrlID();
    for (int i = 0; i < m_ControlLinks.GetSize(); ++i) {
        structChkCtlLink& link = m_ControlLinks[i];
        if (link.nCheckId != id) continue;
        CWnd* control = GetDlgItem(link.nControlId);
        // A control missing from the form is recorded as disabled.
        link.nNormalState = control && control->IsWindowEnabled() ? 1 : 0;
    }
}

void CTernBaseSettingsView::EnableSettingsGroupControls(CButton& check, int state) {
    const int id = check.GetDlgCtrlID();
    for (int i = 0; i < m_ControlLinks.GetSize(); ++i) {
        const structChkCtlLink& link = m_ControlLinks[i];
        if (link.nCheckId != id) continue;
        // State 1 enables only the controls that were enabled before; any other state disables
        // them all.
        if (CWnd* control = GetDlgItem(link.nControlId)) control->EnableWindow(state == 1 && link.nNormalState == 1);
    }
}

void CTernBaseSettingsView::ClickedCheckSettingsGroup(CButton& check) {
    if (check.GetCheck() != BST_CHECKED) {
        // Remembering comes before disabling, as the state would otherwise be lost.
        SaveNormalDisplay(check);
        EnableSettingsGroupControls(check, 0);
    } else {
        EnableSettingsGroupControls(check, 1);
    }
}

void CTernBaseSettingsView::InitializeSettingsGroup(CButton& check, int stringId) {
    // A group without links keeps the caption and visibility its box already has.
    if (!IsSettingsGroupConfigurable(check)) return;
    CString text;
    if (text.LoadString(static_cast<UINT>(stringId))) check.SetWindowText(text);
    check.ShowWindow(SW_SHOW);
    // A ticked group needs nothing more: its controls already show their normal state, which is
    // recorded when the box is cleared.
    if (check.GetCheck() != BST_CHECKED) {
        SaveNormalDisplay(check);
        EnableSettingsGroupControls(check, 0);
    }
}

void CTernBaseSettingsView::OnBnClickedCheckPressures() {
    ClickedCheckSettingsGroup(m_ChkPressures);
}
void CTernBaseSettingsView::OnBnClickedCheckHumidifier() {
    ClickedCheckSettingsGroup(m_ChkHumidifier);
}
void CTernBaseSettingsView::OnBnClickedCheckPatientCircuit() {
    ClickedCheckSettingsGroup(m_ChkPatientCircuit);
}
void CTernBaseSettingsView::OnBnClickedCheckCCPlus() {
    ClickedCheckSettingsGroup(m_ChkCCPlus);
}
