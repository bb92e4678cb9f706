#pragma once
// One therapy session of the fixed-pressure device, read from the patient's memory card: the
// platform's session record plus the session's set and mean pressures (tenths of cmH2O, not
// archived: the card image is parsed again on load).

#include "platform/core/WinTypes.h"
#include "plover/tern/CTernBaseSession.h"

namespace shrike {

class CTernStdSession : public CTernBaseSession {
public:
    CTernStdSession();
    CTernStdSession(const CTernStdSession& other);
    ~CTernStdSession() override = default;

    void ResetSession() override;

    using CTernBaseSession::operator==;
    using CTernBaseSession::operator!=;
    CTernStdSession& operator=(const CTernStdSession& other);
    bool operator==(const CTernStdSession& other) const;
    bool operator!=(const CTernStdSession& other) const { return !(*this == other); }

    // False for a record of another class.
    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernStdSession(*this); }

    double GetPressure() const { return m_Pressure; }
    double GetMeanPressure() const { return m_MeanPressure; }
    // Truncated toward zero.
    UINT GetPressureUINT() const { return static_cast<UINT>(m_Pressure); }
    UINT GetMeanPressureUINT() const { return static_cast<UINT>(m_MeanPressure); }
    void SetPressure(unsigned pressure) { m_Pressure = static_cast<double>(pressure); }
    void SetPressure(double pressure) { m_Pressure = pressure; }
    void SetMeanPressure(unsigned pressure) { m_MeanPressure = static_cast<double>(pressure); }
    void SetMeanPressure(double pressure) { m_MeanPressure = pressure; }

private:
    double m_Pressure = 0.0;
    double m_MeanPressure = 0.0;
};

}  // namespace shrike
