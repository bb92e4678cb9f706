/*
 * Gives the shared log entry the error kind: CTernStackData keeps the code and date and builds the
 * description, for which this class supplies label and type text.
 */
#pragma once
// A device error of a Tern-platform device's log.

#include "plover/tern/CTernStackData.h"
#include "plover/tern/TernEnums.h"

class CTernDeviceError : public CTernStackData {
public:
    CTernDeviceError() = default;
    // The arguments in the raw entry's order.
    CTernDeviceError(const _Tern_CPAP_ERROR_NUMBER& code, const BYTE& day, const BYTE& month, const BYTE& year,
                     const BYTE& hour, const BYTE& minute)
        : CTernStackData(code, day, month, year, hour, minute) {}
    // A non-null `raw` must hold 6 bytes.
    explicit CTernDeviceError(const BYTE* raw) : CTernStackData(raw) {}
    CTernDeviceError(const CTernDeviceError&) = default;
    CTernDeviceError& operator=(const CTernDeviceError&) = default;

    // Declaring this overload hides the base's GetNumber(int&), so the using line below brings it
    // back.
    void GetNumber(_Tern_CPAP_ERROR_NUMBER& code) const { code = static_cast<_Tern_CPAP_ERROR_NUMBER>(m_number); }
    using CTernStackData::GetNumber;

    CString GetLabel() const override;
    CString GetTypeText() const override { return CString(u"Er"); }
    TimeStampedElement* AllocCopy() const override { return new CTernDeviceError(*this); }
};
