#include "modules/gannet/screens/CDlgCalibration.h"

namespace gannet {

using modkit::CalibrationDialog;

bool CDlgCalibration::s_bShowMaskPressure = false;

IMPLEMENT_DYNAMIC_NAMED(CDlgCalibration, "CDlgCalibration", CalibrationDialog)

CDlgCalibration::CDlgCalibration(CWnd* parent) : CalibrationDialog(SensorDefaults(), s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

void CDlgCalibration::SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5,
                                  int busVoltage) {
    const struct {
        const char16_t* format;
        int millivolts;
    } lines[] = {{u"Vref  :\t%0.02fV", refVoltage}, {u"3V3   :\t%0.02fV", supply3V3},
                 {u"5V    :\t%0.02fV", supply5V},   {u"ExtBAT:\t%0.02fV", extBattery},
                 {u"Ref1V5:\t%0.02fV", ref1V5},     {u"VBUS  :\t%0.02fV", busVoltage}};
    for (std::size_t i = 0; i < std::size(lines); ++i) SetVoltage(i, lines[i].format, lines[i].millivolts);
}

// Both pressures in hundredths of cmH2O, signed.
modkit::CalibrationLiveValues CDlgCalibration::ReadLiveValues() {
    DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    modkit::CalibrationLiveValues live;
    live.sensorPressure = v.ADCPressure / 100.0f;
    live.maskPressure = v.MaskPressure / 100.0f;
    live.flow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
    return live;
}

bool CDlgCalibration::IsDeviceOnline() {
    CTernAutoData configuration;
    m_pProtocol->GetDeviceCurrentConfiguration(configuration);
    return configuration.CurrentSettings().IsOnline() != 0;
}

}  // namespace gannet
