#pragma once
// The fixed-pressure device's command set: the prescription ("@!", "@#"), the user settings
// ("@d", "@c"), the live blower sample ("@F"), the first-boot flags ("@H") and the composites the
// service tools run, over the fixed-pressure commands of the kit. Answer data are plain bytes.

#include "modules/kit/fixed/link/FixedCommandSet.h"
#include "modules/shrike/data/CTernStdSample.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/core/Collections.h"

namespace shrike {

class CTernStdProtocol : public modkit::fixed::FixedCommandSet {
public:
    static constexpr DWORD kPressurePoll = 200;  // ms between two samples of SetPressureAndWait

    CTernStdProtocol() = default;
    // The link's settings are not the object's to copy: a copy starts without them.
    CTernStdProtocol(const CTernStdProtocol&) : CTernStdProtocol() {}
    CTernStdProtocol& operator=(const CTernStdProtocol&) { return *this; }
    ~CTernStdProtocol() override = default;

    // Resets `settings` first, so that a flag the answer does not set stays off.
    virtual void GetDeviceSettings(CTernStdSettings& settings);
    // A field above 0xFF is refused (106) before anything is sent.
    virtual void SetDeviceSettings(const CTernStdSettings& settings);
    // A reminder date out of range is 109, with the fields before it stored.
    virtual void GetDeviceUserSettings(CTernStdSettings& settings);
    virtual void SetDeviceUserSettings(const CTernStdSettings& settings);
    virtual void GetSample(CTernStdSample& sample);
    // Samples every `period` ms until `duration` ms have passed (one at least); period 0 is
    // refused (106).
    virtual void GetSamples(CArray<CTernStdSample>& samples, unsigned duration, unsigned period);
    // The truncated mean of each value; an empty array is refused (106).
    virtual CTernStdSample ProcessAverageSample(const CArray<CTernStdSample>& samples);
    virtual void SetDeviceOnline(int online);
    // 1 once a sample reads `pressure`, 0 when `timeout` ms pass first (at once for 0).
    virtual int SetPressureAndWait(unsigned pressure, unsigned timeout);
    virtual void SetFirstBootFlags(BYTE flags);

private:
    void RefuseIf(bool refused);
};

}  // namespace shrike
