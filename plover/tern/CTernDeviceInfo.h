/*
 * Gives the shared log entry the information kind, supplying the label and the "In" tag that
 * CTernStackData::GetDescription puts together.
 */
#pragma once
// A information entry of a Tern-platform device's log.

#include "plover/tern/CTernStackData.h"
#include "plover/tern/TernEnums.h"

class CTernDeviceInfo : public CTernStackData {
public:
    CTernDeviceInfo() = default;
    // The arguments in the raw entry's order.
    CTernDeviceInfo(const _Tern_CPAP_INFO_NUMBER& code, const BYTE& day, const BYTE& month, const BYTE& year,
                    const BYTE& hour, const BYTE& minute)
        : CTernStackData(code, day, month, year, hour, minute) {}
    explicit CTernDeviceInfo(const BYTE* raw) : CTernStackData(raw) {}
    CTernDeviceInfo(const CTernDeviceInfo&) = default;
    CTernDeviceInfo& operator=(const CTernDeviceInfo&) = default;

    // The number is stored as an int in the base, hence the cast back to this kind's enum.
    void GetNumber(_Tern_CPAP_INFO_NUMBER& code) const { code = static_cast<_Tern_CPAP_INFO_NUMBER>(m_number); }
    using CTernStackData::GetNumber;

    CString GetLabel() const override;
    CString GetTypeText() const override { return CString(u"In"); }
    // Copies as this class, so the copy keeps its label and tag; the caller owns it.
    TimeStampedElement* AllocCopy() const override { return new CTernDeviceInfo(*this); }
};
