#pragma once
// The live variables ("@?") and the machine state ("@k") of a device, the same eight and fourteen
// fields on every module that reads them.

#include <cstdint>

namespace modkit {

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

struct DEBUG_VAR {
    // Bit 0 compliance on, 1 ramp active, 2 forced cycle, 3 inspiration, 4 pressure drop, 5 running,
    // 6 phase change on.
    uint8_t StateFlags = 0;
    uint8_t Byte1 = 0;
    uint8_t Byte2 = 0;
    uint8_t Byte3 = 0;
    uint8_t Byte4 = 0;
    uint16_t Word1 = 0;
    uint16_t Word2 = 0;
    uint16_t Word3 = 0;
    uint16_t Word4 = 0;
    uint16_t Word5 = 0;
    uint8_t Byte5 = 0;
    uint8_t Byte6 = 0;
    uint8_t Byte7 = 0;
    uint8_t Byte8 = 0;
};

}  // namespace modkit
