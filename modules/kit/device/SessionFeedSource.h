#pragma once
// What a device screen's session display reads of the screen's session feed: the bytes the
// worker read last (the session in progress or one stored session), the size the module's parser
// takes, whether the session is the one in progress, and the pressure axes. The display attaches
// to a feed and never reads the screen's members; the feed is the screen's (its workflow) or, for
// a display shown without a device, a FixedSessionFeed over a buffer.

#include <mutex>

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

class SessionFeedSource {
public:
    virtual ~SessionFeedSource() = default;
    // A copy of the feed's bytes, taken under the lock the worker fills them under.
    virtual CByteArray Bytes() const = 0;
    // The size handed to the session parser: the header's, as the feed knows it.
    virtual int ParserSize() const = 0;
    // The session in progress's size as the device reports it; 0 for stored sessions.
    virtual DWORD CurrentSessionSize() const = 0;
    // The pressure axes, 1/10 cmH2O.
    virtual int MinPressure() const = 0;
    virtual int MaxPressure() const = 0;
};

// A feed of given values over a buffer (no lock: the buffer is only touched by one thread).
struct FixedSessionFeed : SessionFeedSource {
    CByteArray* buffer = nullptr;
    int parserSize = 0;
    DWORD currentSessionSize = 0;
    int minPressure = 40;
    int maxPressure = 200;

    CByteArray Bytes() const override {
        CByteArray copy;
        if (buffer) copy.Copy(*buffer);
        return copy;
    }
    int ParserSize() const override { return parserSize; }
    DWORD CurrentSessionSize() const override { return currentSessionSize; }
    int MinPressure() const override { return minPressure; }
    int MaxPressure() const override { return maxPressure; }
};

}  // namespace modkit
