#pragma once
// The pressure unit of a Tern-platform device: centimetres of water or hectopascals.

#include "common/dialogs/CNTRDialog.h"
#include "plover/model/DeviceEnums.h"

class CSetPressureUnitsDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetPressureUnitsDlg)
public:
    static constexpr UINT kTemplate = 13000;

    explicit CSetPressureUnitsDlg(CWnd* parent = nullptr);
    ~CSetPressureUnitsDlg() override;

    void SetUnits(CPAP_PRESSURE_UNIT unit) { m_unit = unit; }
    CPAP_PRESSURE_UNIT GetUnits() const { return m_unit; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CPAP_PRESSURE_UNIT m_unit = PRESSURE_UNIT_CMH2O;
};
