#pragma once
// The units in which the application shows height and weight: centimetres and kilograms
// (standard) or inches and pounds (US).

#include "common/dialogs/CNTRDialog.h"

class CSetSizeAndWeightUnitsDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetSizeAndWeightUnitsDlg)
public:
    static constexpr UINT kTemplate = 13279;

    explicit CSetSizeAndWeightUnitsDlg(CWnd* parent = nullptr);
    ~CSetSizeAndWeightUnitsDlg() override;

    void SetStdUnits(bool standard) { m_bStdUnits = standard; }
    bool IsStdUnits() const { return m_bStdUnits; }

    BOOL OnInitDialog() override;
    void OnCancel() override;

    bool m_bStdUnits = true;

private:
    void OnStandard();
    void OnUs();
    bool m_atOpening = true;
};
