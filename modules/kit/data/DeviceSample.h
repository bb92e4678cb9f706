#pragma once
// One real-time sample ("@F") of the auto-CPAP and bilevel devices of both platforms, seven values
// in the order the devices send them; the command that reads it decides the scaling. Each module
// names it as its own.

#include <cstdint>

namespace modkit {

class DeviceSample {
public:
    DeviceSample() = default;
    DeviceSample(const DeviceSample&) = default;
    DeviceSample& operator=(const DeviceSample&) = default;
    ~DeviceSample() = default;

    void InitMembers() { *this = DeviceSample(); }

    const uint32_t& GetPressure() const { return m_Pressure; }
    void SetPressure(const uint32_t& v) { m_Pressure = v; }
    const uint32_t& GetBlowerSpeed() const { return m_BlowerSpeed; }
    void SetBlowerSpeed(const uint32_t& v) { m_BlowerSpeed = v; }
    const uint32_t& GetPrescribedPressure() const { return m_PrescribedPressure; }
    void SetPrescribedPressure(const uint32_t& v) { m_PrescribedPressure = v; }
    const uint32_t& GetFlow() const { return m_Flow; }
    void SetFlow(const uint32_t& v) { m_Flow = v; }
    const uint32_t& GetBlowerTemperature() const { return m_BlowerTemperature; }
    void SetBlowerTemperature(const uint32_t& v) { m_BlowerTemperature = v; }
    const uint32_t& GetFLBase() const { return m_FLBase; }
    void SetFLBase(const uint32_t& v) { m_FLBase = v; }
    const uint32_t& GetLeaks() const { return m_Leaks; }
    void SetLeaks(const uint32_t& v) { m_Leaks = v; }

    bool operator==(const DeviceSample&) const = default;

private:
    uint32_t m_Pressure = 0;
    uint32_t m_BlowerSpeed = 0;
    uint32_t m_PrescribedPressure = 0;
    uint32_t m_Flow = 0;
    uint32_t m_BlowerTemperature = 0;
    uint32_t m_FLBase = 0;
    uint32_t m_Leaks = 0;
};

}  // namespace modkit
