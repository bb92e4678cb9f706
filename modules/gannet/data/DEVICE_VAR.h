#pragma once
// The device's live variables as "@?" reports them.

#include <cstdint>

namespace gannet {

struct DEVICE_VAR {
    uint8_t Pressure = 0;          // tenths of cmH2O
    int16_t MaskPressure = 0;      // hundredths of cmH2O
    int16_t ADCPressure = 0;       // hundredths of cmH2O, from the sensor's converter
    uint8_t Voltage = 0;           // motor supply, tenths of a volt
    uint16_t MotorSpeed = 0;       // revolutions per second
    uint16_t MotorCurrent = 0;     // hundredths of an ampere
    uint16_t LinearFlow = 0;       // (value - 300) / 100 gives l/s
    uint8_t MotorTemperature = 0;  // degrees Celsius
};

}  // namespace gannet
