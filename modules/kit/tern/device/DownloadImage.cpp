/*
 * Does the arithmetic of a memory download: decoding the previous-session pointer, splitting the
 * length into blocks, and checking the image's final size.
 */
#include "modules/kit/tern/device/DownloadImage.h"

namespace modkit::tern {

bool DownloadImage::PreviousSessionPointer(const CByteArray& header, const PointerLayout& layout, UINT& pointer) {
    pointer = 0;
    const std::size_t size = static_cast<std::size_t>(header.GetSize());
    // Both words must lie wholly inside the header; otherwise the pointer stays 0.
    if (layout.highWord + 2 > size || layout.lowWord + 2 > size) return false;
    const BYTE* b = header.GetData();
    pointer = static_cast<UINT>(b[layout.highWord]) << 24 | static_cast<UINT>(b[layout.highWord + 1]) << 16 |
              static_cast<UINT>(b[layout.lowWord]) << 8 | static_cast<UINT>(b[layout.lowWord + 1]);
    return true;
}

DownloadImage::Counters DownloadImage::Split(UINT length, UINT start, UINT blockSize) {
    Counters c;
    // A block size of 0 falls back to the default, which also avoids dividing by zero. 1000 words
    // in blocks of 256 give 3 blocks and a remainder of 232.
    c.blockSize = blockSize == 0 ? kBlockWords : blockSize;
    c.blockCount = length / c.blockSize;
    c.remainder = length % c.blockSize;
    c.nextAddress = start;
    c.blockIndex = 0;
    return c;
}

bool DownloadImage::IsComplete(const CByteArray& image, UINT length) {
    // Widened to 64 bits so that doubling a large length cannot wrap.
    return static_cast<unsigned long long>(image.GetSize()) == kHeadSize + 2ull * length;
}

}  // namespace modkit::tern
