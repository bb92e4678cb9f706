#pragma once
// The base of the Tern-platform settings forms. The same form edits a connected device's
// settings or the settings a memory card will carry; in card mode four group check boxes
// (pressures, humidifier, patient circuit, comfort calibration CC+) choose which groups the card
// carries. Clearing a group's box disables the group's controls and remembers how they were;
// ticking it again gives them back that state. Saving writes the chosen groups into the card's
// group mask.

#include "platform/core/Collections.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CStatic.h"

class CTernDeviceSCard;

// One control linked to a group check box, with the enabled state it has when its group is on.
struct structChkCtlLink {
    int nCheckId = 0;
    int nControlId = 0;
    int nNormalState = 1;  // 1 enabled, 0 disabled
};

class CTernBaseSettingsView : public CFormView {
    DECLARE_DYNCREATE(CTernBaseSettingsView)
public:
    static constexpr UINT kTemplate = 10027;
    static constexpr int IDC_CARD_TITLE = 13405;
    static constexpr int IDC_GROUPS_TITLE = 13406;
    static constexpr int IDC_CHECK_PRESSURES = 13407;
    static constexpr int IDC_CHECK_HUMIDIFIER = 13408;
    static constexpr int IDC_CHECK_PATIENT_CIRCUIT = 13409;
    static constexpr int IDC_CHECK_CC_PLUS = 13410;
    // The derived forms' "humidifier inhibited" check box.
    static constexpr int IDC_HUMIDIFIER_INHIBITED = 10666;
    // The card's group mask bits.
    static constexpr WORD kMaskPressures = 0x80;
    static constexpr WORD kMaskHumidifier = 0x400;
    static constexpr WORD kMaskHumidifierInhibited = 0x800;
    static constexpr WORD kMaskPatientCircuit = 0x4000;
    static constexpr WORD kMaskCCPlus = 0x8000;

    CTernBaseSettingsView();
    explicit CTernBaseSettingsView(UINT templateId);
    ~CTernBaseSettingsView() override;

    // Fills the derived form's controls from its settings.
    virtual void UpdateCTRL();
    // Links the derived form's controls to the group check boxes (LinkControlSettingsGroup, once
    // per control); the base has nothing to link and says so.
    virtual void InitializeControlsSettingsGroups();

    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;

    void LinkControlSettingsGroup(CButton& check, int controlId);
    bool IsSettingsGroupConfigurable(CButton& check);
    // True without a card; else when the group is configurable and its box ticked.
    bool IsSettingsGroupActivated(CButton& check);
    // The groups of the last data transfer into the card's mask.
    void SaveSettingsGroupsToSCard();
    void ClickedCheckSettingsGroup(CButton& check);
    void EnableSettingsGroupControls(CButton& check, int state);
    void SaveNormalDisplay(CButton& check);
    void InitializeSettingsGroup(CButton& check, int stringId);

    CStatic m_CardTitle;
    CStatic m_GroupsTitle;
    CButton m_ChkPressures;
    CButton m_ChkHumidifier;
    CButton m_ChkPatientCircuit;
    CButton m_ChkCCPlus;
    CFont m_LargeFont;
    CFont m_SmallFont;
    CArray<structChkCtlLink> m_ControlLinks;
    // The card being edited (not owned); null when the form edits a connected device.
    CTernDeviceSCard* m_pSCard = nullptr;
    int m_PressuresActivated = 0;
    int m_HumidifierActivated = 0;
    int m_PatientCircuitActivated = 0;
    int m_CCPlusActivated = 0;

protected:
    void PreSubclassWindow() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnBnClickedCheckPressures();
    void OnBnClickedCheckHumidifier();
    void OnBnClickedCheckPatientCircuit();
    void OnBnClickedCheckCCPlus();

private:
    void MapGroupChecks();
};
