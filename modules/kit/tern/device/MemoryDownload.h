#pragma once
// The memory download of a Tern device screen: the kit's download (modules/kit/device) with the
// Tern preparation. In the worker's first cycle it makes the module's small reads and the 76-byte
// image head (where the download starts and how long it is, the session ring, the newest and the
// running session, the session size and four raw answers), then the memory is read a block a
// cycle.

#include "modules/kit/device/MemoryDownload.h"
#include "modules/kit/tern/device/DownloadImage.h"

namespace modkit::tern {

class MemoryDownload : public modkit::MemoryDownload {
public:
    using Host = modkit::MemoryDownload::Host;

    struct Config {
        DownloadImage::PointerLayout pointer;  // the module's (its device traits')
        UINT blockWords = DownloadImage::kBlockWords;
        DWORD rest = 100;          // ms before each cycle
        DWORD echoTimeout = 2000;  // ms, the echo while the end is awaited
        UINT progressCommand = 10028;
        UINT endCommand = 10544;
    };

    MemoryDownload(Host& host, CommonCommandSet& commands, DeviceWorker& worker, const Config& config);

protected:
    void Prepare() override;

private:
    DownloadImage::PointerLayout m_pointer;
};

}  // namespace modkit::tern
