/*
 * Gives the shared log entry the humidifier error kind, with its own label lookup, while the
 * storage, date and comparison stay in CTernStackData.
 */
#pragma once
// A humidifier error of a Tern-platform device's log.

#include "plover/tern/CTernStackData.h"
#include "plover/tern/TernEnums.h"

class CTernDeviceHHError : public CTernStackData {
public:
    CTernDeviceHHError() = default;
    // The arguments in the raw entry's order.
    CTernDeviceHHError(const _Tern_CPAP_HH_ERROR& code, const BYTE& day, const BYTE& month, const BYTE& year,
                       const BYTE& hour, const BYTE& minute)
        : CTernStackData(code, day, month, year, hour, minute) {}
    explicit CTernDeviceHHError(const BYTE* raw) : CTernStackData(raw) {}
    CTernDeviceHHError(const CTernDeviceHHError&) = default;
    CTernDeviceHHError& operator=(const CTernDeviceHHError&) = default;

    // The plain cast does no range check, so a code unknown to the enum comes out with its raw
    // value.
    void GetNumber(_Tern_CPAP_HH_ERROR& code) const { code = static_cast<_Tern_CPAP_HH_ERROR>(m_number); }
    using CTernStackData::GetNumber;

    CString GetLabel() const override;
    // Same tag as for device errors, so only the label tells the two apart in a description.
    CString GetTypeText() const override { return CString(u"Er"); }
    TimeStampedElement* AllocCopy() const override { return new CTernDeviceHHError(*this); }
};
