#pragma once
// The memory download of a Morvane device screen: the kit's download (modules/kit/device) with the
// Morvane preparation. In the worker's first cycle it makes the module's small reads and the
// 47-byte image head (the mark 1, the copy's start 0x100000 and length from "@Y", the session
// ring, the newest complete record from the running session's previous-session pointer, where
// that record ends, the session header's field count and the 27 bytes of "@w"); then the memory
// is read from 0x100000 in blocks of 16384 units, two bytes a unit. Where the running session's
// record keeps that pointer is the module's: its header differs from one model family to the other.

#include "modules/kit/device/MemoryDownload.h"
#include "modules/kit/morvane/data/DownloadImageHead.h"

namespace modkit::morvane {

class MorvaneCommandSet;

class MemoryDownload : public modkit::MemoryDownload {
public:
    static constexpr UINT kCopyStart = 0x100000;

    struct Config {
        SessionPointerLayout previousPointer;  // the module's (its device traits')
        DWORD rest = 100;                      // ms before each cycle
        UINT progressCommand = 10028;
        UINT endCommand = 10544;
    };

    MemoryDownload(Host& host, MorvaneCommandSet& commands, DeviceWorker& worker, const Config& config);

    // The head the last preparation wrote.
    const DownloadImageHead& Head() const { return m_head; }

protected:
    void Prepare() override;

private:
    MorvaneCommandSet& m_morvane;
    const SessionPointerLayout m_previousPointer;
    DownloadImageHead m_head;
};

}  // namespace modkit::morvane
