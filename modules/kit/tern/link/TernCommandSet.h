#pragma once
// What the Tern command sets of the auto-CPAP and bilevel devices do alike over the shared '@'
// commands: the user configuration ("@d" read, "@c" written) into and from the module's settings
// record, and the real-time samples ("@F", scaled by the module) taken over a time and averaged.

#include <cstdint>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/DeviceSample.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/tern/CTernBaseSettings.h"

namespace modkit::tern {

class TernCommandSet : public CommonCommandSet {
public:
    static constexpr BYTE kHumidifierPermanent = 0x20;
    static constexpr BYTE kHumidifierValidated = 0x10;

    // One sample, scaled as the module's device sends it.
    virtual void GetSample(DeviceSample& sample) = 0;
    // One sample every `period` ms over `duration` ms: duration / period + 1 samples. A period of
    // 0 is refused (106): it would never end.
    void GetSamples(CArray<DeviceSample>& samples, DWORD duration, DWORD period);
    // The mean of every field but Flow; an empty array is refused (106).
    DeviceSample ProcessAverageSample(const CArray<DeviceSample>& samples);

    static constexpr DWORD kPressurePollPeriod = 200;  // ms

protected:
    explicit TernCommandSet(const Config& config) : CommonCommandSet(config) {}

    // "@d" into the settings: unit, language, the selected and defined languages, the four
    // reminders with their next dates, contrast and humidifier. A reminder date out of range is
    // 109, what came before it stays stored.
    template <class Settings>
    void ReadUserSettings(Settings& s) {
        SendText("@d");
        RequireAnswer(2 + 28);
        s.SetLanguageSelected(LE32At(4));
        s.SetLanguageDefined(LE32At(8));
        ReadUserSettingsInto(s);
    }
    // "@c" from the settings.
    template <class Settings>
    void WriteUserConfig(const Settings& s) {
        WriteUserConfig(s, s.GetLanguageDefined());
    }

    // The configuration read into a scratch `Data` (`read`), the online flag set, written back
    // (`write`).
    template <class Data, class Read, class Write>
    void SetOnlineWith(int online, Read&& read, Write&& write) {
        Data scratch;
        read(scratch);
        scratch.CurrentSettings().SetOnline(online);
        write(scratch);
    }
    // The configuration read into a scratch `Data`; when `leaveMode` changed its settings (the
    // automatic or bilevel mode), they are written first and `pause` ms waited; then online at
    // `pressure` (tenths of cmH2O) with no ramp, written, and the mask pressure polled every
    // 200 ms: 1 once it reads `pressure`, 0 when `timeout` ms went by first.
    template <class Data, class Read, class Write, class LeaveMode>
    int HoldPressure(UINT pressure, DWORD timeout, Read&& read, Write&& write, LeaveMode&& leaveMode, DWORD pause) {
        Data scratch;
        read(scratch);
        auto& s = scratch.CurrentSettings();
        if (leaveMode(s)) {
            write(scratch);
            if (pause != 0) Sleep(pause);
        }
        s.SetOnline(1);
        s.SetRampActivated(0);
        s.SetConsPressure(static_cast<int>(pressure));
        s.SetPatientPressure(pressure);
        s.SetComfortPressure(pressure);
        s.SetRampTime(0);
        write(scratch);
        return WaitForMaskPressure(pressure, timeout);
    }

private:
    int WaitForMaskPressure(UINT pressure, DWORD timeout);
    unsigned LE32At(DWORD at) const;
    void ReadUserSettingsInto(CTernBaseSettings& s);
    void WriteUserConfig(const CTernBaseSettings& s, unsigned languagesDefined);
};

}  // namespace modkit::tern
