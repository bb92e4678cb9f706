#pragma once
// Page 49: the program's configuration. Each entry opens its dialog filled with the frame's
// values and, on OK, writes them back through the frame: the provider, the general choices, the
// size and weight units, the compliance criteria, the patient root, the link set-up and the PDF
// options.

#include <array>

#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"

class CMainFrame;

class ConfigurationPage : public PatientPage {
public:
    static constexpr UINT kTextTitle = 2030;  // "Configuration"
    static constexpr UINT kTextRoot = 2219;   // "Select patients root directory"
    static constexpr UINT kCmdLinkSetup = 624;
    enum Entry { kProvider = 0, kGeneral, kUnits, kCompliance, kPatientRoot, kLink, kPdfOptions, kEntryCount };
    static constexpr std::array<UINT, kEntryCount> kEntryTexts = {2278, 2292, 2608, 2423, 2219, 2269, 2252};

    explicit ConfigurationPage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    bool OnCommand(UINT id, UINT code) override;
    void ReloadTexts() override;

    // As a press of the entry's button.
    void Run(Entry entry);
    // A new patient root: refused (with a box) unless it is a folder this user can write to;
    // then written through the frame, read again and the current patient let go.
    bool ChangePatientRoot(const CString& folder);
    CButton& EntryButton(Entry entry) { return m_buttons[static_cast<size_t>(entry)]; }

    // The link set-up of command 624, in full mode.
    void LinkSetup();

private:
    CMainFrame* Frame() const;
    void Provider();
    void General();
    void Units();
    void PatientRoot();
    void PdfOptions();

    CTitleCtrl m_titleCtrl;
    std::array<CButton, kEntryCount> m_buttons;
};
