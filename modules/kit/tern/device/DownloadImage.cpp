#include "modules/kit/tern/device/DownloadImage.h"

namespace modkit::tern {

namespace {

void LE24(CByteArray& out, UINT value) {
    for (int i = 0; i < 3; ++i) out.Add(static_cast<BYTE>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool DownloadImage::WriteHead(const Head& head, CByteArray& image) {
    image.RemoveAll();
    if (static_cast<std::size_t>(head.dataAddresses.GetSize()) != kDataAddressSize ||
        static_cast<std::size_t>(head.flashDate.GetSize()) != kFlashDateSize ||
        static_cast<std::size_t>(head.settingsStack.GetSize()) != kSettingsStackSize ||
        static_cast<std::size_t>(head.flowInfo.GetSize()) != kFlowInfoSize)
        return false;
    image.Add(kDeviceImageMark);
    for (UINT v : {head.start, head.length, head.ringStart, head.ringLength, head.previousSession, head.currentSession})
        LE24(image, v);
    image.Add(head.sessionSize);
    image.Append(head.dataAddresses);
    image.Append(head.flashDate);
    image.Append(head.settingsStack);
    image.Append(head.flowInfo);
    return true;
}

bool DownloadImage::PreviousSessionPointer(const CByteArray& header, const PointerLayout& layout, UINT& pointer) {
    pointer = 0;
    const std::size_t size = static_cast<std::size_t>(header.GetSize());
    if (layout.highWord + 2 > size || layout.lowWord + 2 > size) return false;
    const BYTE* b = header.GetData();
    pointer = static_cast<UINT>(b[layout.highWord]) << 24 | static_cast<UINT>(b[layout.highWord + 1]) << 16 |
              static_cast<UINT>(b[layout.lowWord]) << 8 | static_cast<UINT>(b[layout.lowWord + 1]);
    return true;
}

DownloadImage::Counters DownloadImage::Split(UINT length, UINT start, UINT blockSize) {
    Counters c;
    c.blockSize = blockSize == 0 ? kBlockWords : blockSize;
    c.blockCount = length / c.blockSize;
    c.remainder = length % c.blockSize;
    c.nextAddress = start;
    c.blockIndex = 0;
    return c;
}

bool DownloadImage::IsComplete(const CByteArray& image, UINT length) {
    return static_cast<unsigned long long>(image.GetSize()) == kHeadSize + 2ull * length;
}

}  // namespace modkit::tern
