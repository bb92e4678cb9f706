#pragma once
// What the simulated device knows: its identity, clock, counters, memory and sensor readings.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devsim {

struct DeviceState {
    std::uint8_t deviceType = 0x28;                     // the "@g" type byte (link identifier)
    std::string softwareVersion = "SIM 1.00.00 ";       // 12 characters
    std::string serialNumber = "SN0000000000000001  ";  // 20 characters
    std::string patientReference = "REF00001";          // 8 characters
    int hours = 300;                                    // hour meter
    int minutes = 30;
    // The clock as the device gives it: "WW;DD;MM;YY;hh;mm;ss" (Monday is 01).
    std::string clock = "07;03;03;24;14;05;09";
    // Memory banks by number; bank 0 answers each byte as two hexadecimal digits, the others
    // as the byte itself.
    std::map<int, std::vector<std::uint8_t>> banks;
    // The flow buffer in bank 0 and the third value of its description.
    unsigned flowAddress = 0;
    unsigned flowSize = 0;
    unsigned flowThird = 0;
    std::vector<std::uint8_t> humidifierStack = std::vector<std::uint8_t>(30, 0);
    std::vector<std::uint8_t> adcSamples = std::vector<std::uint8_t>(8, 0);
    // The bytes of the "@k" answer after "@k" (the readings stand at answer positions 3, 18-20).
    std::string adcRealCurve = std::string(19, '0');
    int sensorOffsetRecomputations = 0;
};

}  // namespace devsim
