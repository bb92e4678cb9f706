#pragma once
// Page 30: the memory-card utilities: read a card, format it, or program a patient or a
// maintenance card (which leads to the check list).

#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"

class CardUtilitiesPage : public PatientPage {
public:
    static constexpr UINT kTextTitle = 2186;        // "Memory card utilities"
    static constexpr UINT kTextDownload = 2187;     // "Download data from memory card"
    static constexpr UINT kTextFormat = 2188;       // "Format memory card"
    static constexpr UINT kTextProgramming = 2728;  // "Programming memory card"
    static constexpr UINT kTextPatientCard = 2247;  // "Patient card"
    static constexpr UINT kTextOr = 2757;           // "OR"
    static constexpr UINT kTextMaintenance = 2700;  // "Maintenance card"

    explicit CardUtilitiesPage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    bool OnCommand(UINT id, UINT code) override;
    void ReloadTexts() override;

    CButton& DownloadButton() { return m_download; }
    CButton& FormatButton() { return m_format; }
    CButton& PatientCardButton() { return m_patientCard; }
    CButton& MaintenanceButton() { return m_maintenance; }

private:
    CTitleCtrl m_titleCtrl;
    CStatic m_programming;
    CStatic m_or;
    CButton m_download;
    CButton m_format;
    CButton m_patientCard;
    CButton m_maintenance;
};
