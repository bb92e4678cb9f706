#pragma once
// What a fixed-pressure device's session adds to its platform's session: the session's pressure
// and its mean pressure, tenths of cmH2O, kept as the doubles the records always held.

#include "platform/core/WinTypes.h"

namespace modkit::fixed {

class SessionPressures {
public:
    double GetPressure() const { return m_Pressure; }
    double GetMeanPressure() const { return m_MeanPressure; }
    // Truncated toward zero.
    UINT GetPressureUINT() const { return static_cast<UINT>(m_Pressure); }
    UINT GetMeanPressureUINT() const { return static_cast<UINT>(m_MeanPressure); }
    void SetPressure(unsigned pressure) { m_Pressure = static_cast<double>(pressure); }
    void SetPressure(double pressure) { m_Pressure = pressure; }
    void SetMeanPressure(unsigned pressure) { m_MeanPressure = static_cast<double>(pressure); }
    void SetMeanPressure(double pressure) { m_MeanPressure = pressure; }

    void ResetPressures() { m_Pressure = m_MeanPressure = 0.0; }
    // Equal as doubles.
    bool SamePressures(const SessionPressures& other) const {
        return m_Pressure == other.m_Pressure && m_MeanPressure == other.m_MeanPressure;
    }

protected:
    double m_Pressure = 0.0;
    double m_MeanPressure = 0.0;
};

}  // namespace modkit::fixed
