#pragma once
// What the fixed-pressure command sets share over the common '@' commands: the answer lengths of
// their own letters ("!", "F", "d", "n"), the error counters and last errors read in three pages,
// and the pressure sensor's type and offset. Each module adds its prescription, user-settings and
// sample commands, which differ with its platform's records.

#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit::fixed {

class FixedCommandSet : public CommonCommandSet {
public:
    static constexpr DWORD kSettingsAnswer = 14;      // "@!"
    static constexpr DWORD kSampleAnswer = 11;        // "@F"
    static constexpr DWORD kUserSettingsAnswer = 23;  // "@d"
    static constexpr DWORD kErrorPageAnswer = 24;     // "@n0" to "@n2"
    static constexpr int kErrorPages = 3;
    static constexpr int kErrorPageBytes = 20;

    // Empties `out`, then appends bytes 3 to 22 of pages 0, 1 and 2; an answer for another page
    // than the one asked is 110.
    void GetErrorStackAndCounters(CByteArray& out);
    // The sensor type (one decimal digit); `offset` is 0 until the answer gives it.
    int GetPressureSensorTypeAndOffset(BYTE& offset);
    void SetPressureSensorOffset(BYTE offset);

protected:
    FixedCommandSet();
};

}  // namespace modkit::fixed
