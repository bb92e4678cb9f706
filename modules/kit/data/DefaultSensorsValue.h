#pragma once
// The limits and defaults of the pressure and flow sensors' gains and offsets by sensor type, as
// the calibration and motor dialogs apply them. The ranges differ between modules; each module
// gives its own table.

#include <span>

#include "platform/core/CString.h"

namespace modkit {

struct SensorRange {
    int min;
    int max;
    int def;
};

// A pressure sensor type ("@B" reports 'A', 'B' or 'C') and the range of its gain.
struct PressureSensorGain {
    int type;
    SensorRange gain;
};

struct SensorTable {
    // The types listed here are the known ones; an unknown type has no gain.
    std::span<const PressureSensorGain> pressureGains;
    // For every pressure type in the (min, max, default) form; the text form knows only the
    // listed types.
    SensorRange pressureOffset;
    // Whatever the flow sensor type.
    SensorRange flowGain;
    SensorRange flowOffset;
};

class DefaultSensorsValue {
public:
    explicit DefaultSensorsValue(const SensorTable& table) : m_table(&table) {}
    DefaultSensorsValue(const DefaultSensorsValue&) = default;
    DefaultSensorsValue& operator=(const DefaultSensorsValue&) = default;
    virtual ~DefaultSensorsValue() = default;

    void SetPressureSensorType(int type) { m_PressureSensorType = type; }
    void SetFlowSensorType(int type) { m_FlowSensorType = type; }
    int GetPressureSensorType() const { return m_PressureSensorType; }
    int GetFlowSensorType() const { return m_FlowSensorType; }

    // An unknown pressure type leaves the outputs as the caller set them.
    void GetPressureSensorGain(int& min, int& max, int& def) const;
    void GetPressureSensorGain_default(CString& text) const;
    void GetPressureSensorOffset(int& min, int& max, int& def) const;
    void GetPressureSensorOffset_default(CString& text) const;
    // Both forms carry the name the dialogs call.
    void GetFlowSensorGain_default(int& min, int& max, int& def) const;
    void GetFlowSensorGain_default(CString& text) const;
    void GetFlowSensorOffset(int& min, int& max, int& def) const;
    void GetFlowSensorOffset_default(CString& text) const;

private:
    const PressureSensorGain* FindPressureType() const;

    const SensorTable* m_table;
    int m_PressureSensorType = 0;
    int m_FlowSensorType = 0;
};

}  // namespace modkit
