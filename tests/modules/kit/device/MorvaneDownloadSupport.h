#pragma once
// What the Morvane screens' download tests (Osprey, Bilevel) share: the block reads the simulator
// received, the program's [General] ActionAfterDeviceDownload, and a block answer held back so
// that a test can act while the worker waits for it.

#include <string>

#include "platform/core/Profile.h"
#include "tests/modules/kit/device/ScreenFixture.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace screenkit::morvane {

// The block reads sent: "@U" of 16384 or 8192 units from 0x100000 on.
template <class Screen>
Texts BlockReads(Screen& s) {
    Texts reads;
    for (const std::string& t : s.sim->Received())
        if (t.rfind("@U0", 0) == 0 && t.size() == 13 && (t.substr(9) == "4000" || t.substr(9) == "2000"))
            reads.push_back(t.substr(2));
    return reads;
}

inline void SetAfterDownload(const char16_t* value) {
    const CWinAppProfile profile;
    profile.WriteProfileString(u"General", u"ActionAfterDeviceDownload", value);
}

template <class Screen>
void HoldNextAnswer(Screen& s, int ms) {
    devsim::Fault f;
    f.kind = devsim::Fault::Kind::DelayByte;
    f.index = 100;
    f.delayMs = ms;
    s.sim->Inject(f);
}

}  // namespace screenkit::morvane
