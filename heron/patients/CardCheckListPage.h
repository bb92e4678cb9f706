#pragma once
// Page 35: what a card being programmed will carry, and its making. The document holds the card
// and its settings while the page is shown: the lines of the settings and options the card's
// mask selects, one row a group of settings with its edit, and the buttons to reset, write or
// format the card or go back to the utilities. The roads that prepare, write and format a card
// are here too, as the view's messages run them.

#include <array>
#include <memory>

#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CListBox.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/tern/CTernBaseSettings.h"

class CardCheckListPage : public PatientPage {
public:
    static constexpr UINT kTextTarget = 2226;        // "Target device"
    static constexpr UINT kTextGroups = 2766;        // "Settings groups to activate"
    static constexpr UINT kTextEdit = 2212;          // "Edit"
    static constexpr UINT kTextUnchanged = 2211;     // "Unchanged on device"
    static constexpr UINT kTextReset = 2190;         // "Reset settings"
    static constexpr UINT kTextWrite = 2189;         // "Write on memory card"
    static constexpr UINT kTextFormat = 2188;        // "Format memory card"
    static constexpr UINT kTextReturn = 2218;        // "Return to memory card utilities"
    static constexpr UINT kTextNoDevice = 2131;      // "No device defined for this patient"
    static constexpr UINT kTextNotAvailable = 2699;  // "Function not available for this type of device"
    static constexpr UINT kTextNoSerial = 2251;      // "Please define serial number first"
    static constexpr UINT kTextNoSettings = 2134;    // "No settings found"
    static constexpr UINT kTextNoType = 2213;        // "Please define device type first"
    static constexpr UINT kTextEraseWarning = 2144;  // "You will erase the data on the Memory Card."
    static constexpr UINT kTextWriteWarning = 2754;  // "Warning. You are about to write on the memory card."
    static constexpr UINT kTextFormatDone = 2209;    // "Format done."
    static constexpr UINT kTextWriteDone = 2145;     // "Write done."
    static constexpr UINT kTextRemoveCard = 2248;    // "You can remove memory card from reader."
    static constexpr UINT kTextFailed = 2146;        // "Operation failed."
    static constexpr UINT kTextKeepSettings = 2755;  // "Do you want to save these settings in ... technical notes ?"
    static constexpr UINT kTextEnable = 2752;        // "enable [Yes]"
    static constexpr UINT kTextDisable = 2753;       // "disable [No]"
    static constexpr int kLastNameLimit = 30;
    static constexpr int kFirstNameLimit = 20;
    static constexpr int kDoctorLimit = 30;
    static constexpr int kReferenceLimit = 8;

    enum Group {
        kNewPatient = 0,
        kPatientInfo,
        kTimeShift,
        kPressureUnit,
        kLanguage,
        kReminders,
        kSettings,
        kPowerOn,
        kComExt,
        kGroupCount
    };
    struct GroupRow {
        UINT label;
        WORD bits;
    };
    static constexpr std::array<GroupRow, kGroupCount> kGroups = {{
        {2555, 0x0100},
        {2463, 0x0200},
        {2118, 0x0010},
        {2730, 0x0020},
        {2032, 0x0040},
        {2729, 0x0007},
        {2290, 0x0080 | 0x0400 | 0x0800 | 0x4000 | 0x8000},
        {2712, 0x1000},
        {2709, 0x2000},
    }};

    explicit CardCheckListPage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    bool OnCommand(UINT id, UINT code) override;
    void ReloadTexts() override;

    // The roads. Each answers 0, or -1 when it stopped (after its box).
    LRESULT PreparePatientCard();
    LRESULT PrepareMaintenanceCard();
    LRESULT FormatCard();
    LRESULT WriteCard();
    // The group's edit, as its button runs it.
    void EditGroup(Group group);
    // The defaults of the card's model again, nothing marked.
    void ResetSettings();
    // The lines and rows again from the document's card and settings.
    void Refresh();

    // The lines of what the card carries, as the page shows them.
    static void CardLines(CTernBaseSettings& settings, const CTernDeviceSCard& card, CStringArray& lines);
    // New settings and card objects of the code's classes; false for a code whose card class is
    // not in the program.
    static bool MakeCardObjects(int code, std::unique_ptr<CTernBaseSettings>& settings,
                                std::unique_ptr<CTernDeviceSCard>& card);

    CListBox& Lines() { return m_lines; }
    CButton& EditButton(Group g) { return m_edit[static_cast<size_t>(g)]; }
    CString GroupState(Group g) const;
    CButton& ResetButton() { return m_reset; }
    CButton& WriteButton() { return m_write; }
    CButton& FormatButton() { return m_format; }
    CButton& ReturnButton() { return m_return; }
    CString GetTitle() const { return m_title; }

private:
    CTernBaseSettings* Settings() const;
    CTernDeviceSCard* Card() const;
    LRESULT Refuse(UINT text);
    bool Warn(UINT text);

    CTitleCtrl m_titleCtrl;
    CString m_title;
    CStatic m_target;
    CStatic m_groupsTitle;
    CListBox m_lines;
    std::array<CStatic, kGroupCount> m_labels;
    std::array<CStatic, kGroupCount> m_states;
    std::array<CButton, kGroupCount> m_edit;
    CButton m_reset;
    CButton m_write;
    CButton m_format;
    CButton m_return;
};
