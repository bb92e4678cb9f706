#pragma once
// The download image of the Tern platform's memory download: a 76-byte head describing the
// device's memory (where the download starts and how long it is, the session ring, the newest
// and the running session, the session size and four raw answers), then the memory read in
// blocks, two bytes a word. The counters (the kit's) split the download into whole blocks and a
// remainder.
//
// A download is complete only once every word of the length has arrived: a cancel before the
// last, partial block leaves an image that must not be taken for the device's memory.

#include "modules/kit/device/MemoryDownload.h"
#include "modules/kit/tern/data/DeviceImageHead.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit::tern {

class DownloadImage {
public:
    static constexpr std::size_t kHeadSize = DeviceImageHead::kSize;
    static constexpr UINT kBlockWords = DownloadCounters::kBlockUnits;
    // Where a module's device keeps the previous-session pointer in the running session's
    // header: the byte offsets of its high and low words (each high byte first).
    using PointerLayout = SessionPointerLayout;

    // The head's parts, written by WriteDeviceImageHead beside its reader.
    using Head = DeviceImageHeadParts;

    using Counters = DownloadCounters;

    // The pointer from the running session's header; false when the header is too short to hold
    // it (the pointer is then 0).
    static bool PreviousSessionPointer(const CByteArray& header, const PointerLayout& layout, UINT& pointer) {
        return modkit::PreviousSessionPointer(header, layout, pointer);
    }
    // The counters of a download of `length` words from `start`.
    static Counters Split(UINT length, UINT start, UINT blockSize = kBlockWords) {
        return DownloadCounters::Split(length, start, blockSize);
    }
    // The progress range's upper end: one step for each block and one for the end.
    static int ProgressUpper(const Counters& c) { return DownloadCounters::ProgressUpper(c); }
    // Every word of `length` has arrived behind the head.
    static bool IsComplete(const CByteArray& image, UINT length) {
        return DownloadCounters::IsComplete(image, kHeadSize, length);
    }
};

}  // namespace modkit::tern
