#pragma once
// The analysis criteria of the compliance analysis: hours that make a day of use, the percentage
// of time for the pressure-efficiency figure, ramp time in the events and the index, snorings in
// the events-by-pressure graph, and the exclusion of central events (only where the central-event
// option applies). Values in before the modal run, out after OK; Cancel changes nothing.

#include "common/dialogs/CNTRDialog.h"

class CSetComplianceValuesDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetComplianceValuesDlg)
public:
    static constexpr UINT kTemplate = 13374;

    explicit CSetComplianceValuesDlg(CWnd* parent = nullptr);
    ~CSetComplianceValuesDlg() override;

    // In the order of the settings file: HoursNumber, TimePercent, ActionTypeVisuRampe,
    // ToutEvenement, WithoutHypopneaCNT, WithoutApneaCNT.
    void SetAnalysisCriteria(UINT hoursNumber, UINT timePercent, UINT rampIncluded, UINT allEvents,
                             UINT withoutHypopneaCNT, UINT withoutApneaCNT);
    void GetAnalysisCriteria(UINT& hoursNumber, UINT& timePercent, UINT& rampIncluded, UINT& allEvents,
                             UINT& withoutHypopneaCNT, UINT& withoutApneaCNT) const;
    void SetCNTOption(bool applies) { m_cntOption = applies; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnApneaClicked();
    void OnHypopneaClicked();
    void OnRampExcludedClicked();

    UINT m_hoursNumber = 1;
    UINT m_timePercent = 1;
    UINT m_rampIncluded = 0;
    UINT m_allEvents = 0;
    UINT m_withoutHypopneaCNT = 0;
    UINT m_withoutApneaCNT = 0;
    bool m_cntOption = false;
};
