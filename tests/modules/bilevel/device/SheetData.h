#pragma once
// The settings the bilevel sheet tests print: a Maple or MapleST with its identity, in bilevel or
// CPAP mode, with or without a ramp and the patient's pressure alteration.

#include "modules/bilevel/data/CBilevelData.h"

namespace bileveltest {

inline void PrepareSheetData(bilevel::CBilevelData& data, DeviceType code, bool bilevelMode, unsigned ramp,
                             bool alter) {
    data.SetDeviceType(code);
    data.SetSerialNumber(u"BL2430-3301");
    bilevel::CBILSettings& s = data.CurrentSettings();
    s.SetDeviceType(code);
    s.SetSoftVersion(u"VER: B010400");
    s.SetDate(CMyOleDateTime(2026, 3, 14, 21, 5, 0));
    s.SetPatientReference(u"BIL00037");
    s.SetClientNumber(u"INV77");
    s.SetPressureUnit(PRESSURE_UNIT_CMH2O);
    s.SetEnableDisableFlag(0);
    s.SetBilevelMode(bilevelMode);
    s.SetPressureAlter(alter);
    s.SetConsPressure(85);
    s.SetPatientPressure(70);
    s.SetRampTime(ramp);
    s.SetMaxRampTime(45);
    s.SetComfortPressure(40);
    s.SetHighPressureSetting(150);
    s.SetLowPressureSetting(50);
    s.SetBackUpFrequency(125);
    s.SetIERatio(120);
    s.SetSensibiliteExpiBil(2);
    s.SetSensibiliteInspiBil(3);
    s.SetRiseTime(4);
}

}  // namespace bileveltest
