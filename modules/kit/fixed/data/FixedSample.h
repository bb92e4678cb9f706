#pragma once
// One live reading of a fixed-pressure device's blower ("@F"), five values in the order the
// devices send them (the current before the voltage). Each module names it as its own.

#include <cstdint>

namespace modkit::fixed {

class FixedSample {
public:
    FixedSample() { InitMembers(); }
    FixedSample(const FixedSample&) = default;
    FixedSample& operator=(const FixedSample&) = default;
    ~FixedSample() = default;

    void InitMembers() { m_Pressure = m_BlowerSpeed = m_BlowerTemperature = m_BlowerCurrent = m_BlowerVoltage = 0; }

    const uint32_t& GetPressure() const { return m_Pressure; }
    void SetPressure(const uint32_t& v) { m_Pressure = v; }
    const uint32_t& GetBlowerSpeed() const { return m_BlowerSpeed; }
    void SetBlowerSpeed(const uint32_t& v) { m_BlowerSpeed = v; }
    const uint32_t& GetBlowerTemperature() const { return m_BlowerTemperature; }
    void SetBlowerTemperature(const uint32_t& v) { m_BlowerTemperature = v; }
    const uint32_t& GetBlowerCurrent() const { return m_BlowerCurrent; }
    void SetBlowerCurrent(const uint32_t& v) { m_BlowerCurrent = v; }
    const uint32_t& GetBlowerVoltage() const { return m_BlowerVoltage; }
    void SetBlowerVoltage(const uint32_t& v) { m_BlowerVoltage = v; }

    bool operator==(const FixedSample&) const = default;

private:
    uint32_t m_Pressure = 0;
    uint32_t m_BlowerSpeed = 0;
    uint32_t m_BlowerTemperature = 0;
    uint32_t m_BlowerCurrent = 0;
    uint32_t m_BlowerVoltage = 0;
};

}  // namespace modkit::fixed
