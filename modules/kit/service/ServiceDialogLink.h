#pragma once
// What the modules' motor and calibration dialogs ask of their device, alike on both platforms
// but for the module's data type: the live "@?" values as the motor dialog shows them, the set
// point and the blower switch through the configuration, and the voltage lines of the service
// menu; and the two dialogs on a module's data and command set (`MotorParamDialogOf`,
// `CalibrationDialogOf`), so that a module's dialog gives only its tables and its record's
// set-point limits.

#include <cstddef>
#include <iterator>

#include "modules/kit/link/DeviceVariables.h"
#include "modules/kit/service/CalibrationDialog.h"
#include "modules/kit/service/MotorParamDialog.h"

namespace modkit {

// `pressureStep` is the pressure byte's unit in tenths of cmH2O (1 or 2 by model).
inline MotorLiveValues MotorLiveValuesOf(const DEVICE_VAR& v, int pressureStep) {
    MotorLiveValues live;
    live.pressure = v.Pressure * pressureStep / 10.0;
    live.voltage = v.Voltage / 10.0;
    live.current = v.MotorCurrent / 100.0;
    live.speed = v.MotorSpeed;
    live.linearFlow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
    live.temperature = v.MotorTemperature;
    live.currentTrace = static_cast<float>(v.MotorCurrent) * 4.0f;
    return live;
}

// The calibration's "@?" values: both pressures in hundredths of cmH2O, signed.
inline CalibrationLiveValues CalibrationLiveValuesOf(const DEVICE_VAR& v) {
    CalibrationLiveValues live;
    live.sensorPressure = v.ADCPressure / 100.0;
    live.maskPressure = v.MaskPressure / 100.0;
    live.flow = (static_cast<double>(v.LinearFlow) - 300.0) / 100.0;
    return live;
}

template <class Data, class Protocol>
void WriteMotorSetPoint(Data& data, Protocol& protocol, int pressure) {
    auto& settings = data.CurrentSettings();
    settings.SetConsPressure(pressure);
    settings.SetPatientPressure(static_cast<unsigned>(pressure));
    protocol.SetConfiguration(data);
}

// The blower is switched on a fresh read of the configuration, so that nothing else the
// dialog's copy holds is written back.
template <class Data, class Protocol>
void SetBlowerOnline(Data& data, Protocol& protocol, bool on, bool onlyWhenChanged) {
    Data configuration;
    configuration.SetDeviceType(data.GetDeviceType());
    protocol.GetDeviceCurrentConfiguration(configuration);
    if (onlyWhenChanged && (configuration.CurrentSettings().IsOnline() != 0) == on) return;
    configuration.CurrentSettings().SetOnline(on ? 1 : 0);
    protocol.SetConfiguration(configuration);
}

template <class Data, class Protocol>
bool IsBlowerOnline(Protocol& protocol) {
    Data configuration;
    protocol.GetDeviceCurrentConfiguration(configuration);
    return configuration.CurrentSettings().IsOnline() != 0;
}

// The six supply voltages in the service menu's order, as the calibration dialog lists them.
template <class Dialog>
void SetSupplyVoltages(Dialog& dialog, int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5,
                       int busVoltage) {
    const struct {
        const char16_t* format;
        int millivolts;
    } lines[] = {{u"Vref  :\t%0.02fV", refVoltage}, {u"3V3   :\t%0.02fV", supply3V3},
                 {u"5V    :\t%0.02fV", supply5V},   {u"ExtBAT:\t%0.02fV", extBattery},
                 {u"Ref1V5:\t%0.02fV", ref1V5},     {u"VBUS  :\t%0.02fV", busVoltage}};
    for (std::size_t i = 0; i < std::size(lines); ++i) dialog.SetVoltage(i, lines[i].format, lines[i].millivolts);
}

// The motor dialog on the module's data and command set; the pressure byte of "@?" comes in
// `kPressureStep` tenths of cmH2O.
template <class Data, class Protocol, int kPressureStep>
class MotorParamDialogOf : public MotorParamDialog {
public:
    using MotorParamDialog::MotorParamDialog;

    // Set by the opener before DoModal.
    Protocol* m_pProtocol = nullptr;  // not owned
    Data m_Data;                      // the opener's copy; its current settings are used

protected:
    CommonCommandSet* Link() const override { return m_pProtocol; }
    MotorLiveValues ReadLiveValues() override {
        DEVICE_VAR v;
        m_pProtocol->GetDeviceVariable(v);
        return MotorLiveValuesOf(v, kPressureStep);
    }
    void ReadConfiguration() override { m_pProtocol->GetDeviceCurrentConfiguration(m_Data); }
    void WriteSetPoint(int pressure) override { WriteMotorSetPoint(m_Data, *m_pProtocol, pressure); }
    void SetBlowerOnline(bool on, bool onlyWhenChanged) override {
        modkit::SetBlowerOnline(m_Data, *m_pProtocol, on, onlyWhenChanged);
    }
};

// The calibration dialog on the module's data and command set.
template <class Data, class Protocol>
class CalibrationDialogOf : public CalibrationDialog {
public:
    using CalibrationDialog::CalibrationDialog;

    // The six voltages in millivolts as "@B" gives them, each under its own label.
    void SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5, int busVoltage) {
        SetSupplyVoltages(*this, refVoltage, supply3V3, supply5V, extBattery, ref1V5, busVoltage);
    }

    Protocol* m_pProtocol = nullptr;  // not owned; set by the opener

protected:
    CommonCommandSet* Link() const override { return m_pProtocol; }
    CalibrationLiveValues ReadLiveValues() override {
        DEVICE_VAR v;
        m_pProtocol->GetDeviceVariable(v);
        return CalibrationLiveValuesOf(v);
    }
    bool IsDeviceOnline() override { return IsBlowerOnline<Data>(*m_pProtocol); }
};

}  // namespace modkit
