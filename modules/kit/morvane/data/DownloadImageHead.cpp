/*
 * Converts the fixed head of a download image to and from its struct, and maps device addresses to
 * offsets in the memory copy behind it. The constructor checks the copy against the image size and
 * sets the bounds of the circular area; Wrap and Distance rely on those bounds, so IsValid must
 * hold before they are used.
 */
#include "modules/kit/morvane/data/DownloadImageHead.h"

namespace modkit::morvane {

namespace {

DWORD Le24(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16;
}

// Only the low 24 bits are stored: 0x012345 becomes 45 23 01.
void PutLe24(CByteArray& image, std::size_t at, DWORD value) {
    for (std::size_t i = 0; i < 3; ++i) image[static_cast<INT_PTR>(at + i)] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

bool ReadDownloadImageHead(const BYTE* image, std::size_t size, DownloadImageHead& head) {
    if (!image || size < DownloadImageHead::kSize) return false;
    head.mark = image[0];
    head.copyStart = Le24(image + 1);
    head.copyUnits = Le24(image + 4);
    head.sessionArea = Le24(image + 7);
    head.fourth = Le24(image + 10);
    head.lastSession = Le24(image + 13);
    head.sessionEnd = Le24(image + 16);
    head.headerFields = image[19];
    for (std::size_t i = 0; i < head.layout.size(); ++i) head.layout[i] = image[20 + i];
    return true;
}

void WriteDownloadImageHead(const DownloadImageHead& head, CByteArray& image) {
    // Grows a short image only; a longer one keeps its size and the bytes after the head.
    if (static_cast<std::size_t>(image.GetSize()) < DownloadImageHead::kSize)
        image.SetSize(static_cast<INT_PTR>(DownloadImageHead::kSize));
    image[0] = head.mark;
    PutLe24(image, 1, head.copyStart);
    PutLe24(image, 4, head.copyUnits);
    PutLe24(image, 7, head.sessionArea);
    PutLe24(image, 10, head.fourth);
    PutLe24(image, 13, head.lastSession);
    PutLe24(image, 16, head.sessionEnd);
    image[19] = head.headerFields;
    for (std::size_t i = 0; i < head.layout.size(); ++i) image[static_cast<INT_PTR>(20 + i)] = head.layout[i];
}

DownloadImageMemory::DownloadImageMemory(const BYTE* image, std::size_t size, const DownloadImageHead& head)
    : m_image(image), m_size(size), m_copyStart(head.copyStart), m_copyUnits(head.copyUnits) {
    const std::size_t h = DownloadImageHead::kSize;
    // Dividing the remaining size, rather than doubling the unit count, avoids overflow. One unit
    // would leave no room for an area before the last unit.
    if (!image || size < h || m_copyUnits < 2 || (size - h) / 2 < m_copyUnits) return;
    std::size_t start = 0;
    if (!Position(head.sessionArea, start)) return;
    m_areaStart = start;
    // With 100 units the copy spans 47 to 246, so the last unit lies at 245.
    m_areaEnd = h + 2 * static_cast<std::size_t>(m_copyUnits) - 2;
    m_valid = m_areaStart < m_areaEnd;
}

bool DownloadImageMemory::Position(DWORD address, std::size_t& position) const {
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // address.
    if (address < m_copyStart || address - m_copyStart >= m_copyUnits) return false;
    position = DownloadImageHead::kSize + 2 * static_cast<std::size_t>(address - m_copyStart);
    return position + 2 <= m_size;
}

std::size_t DownloadImageMemory::Wrap(std::size_t position) const {
    if (position < m_areaEnd) return position;
    // With an area from 47 to 245, position 245 becomes 47 and 248 becomes 50. An empty area would
    // make the modulus zero.
    return m_areaStart + (position - m_areaEnd) % (m_areaEnd - m_areaStart);
}

std::size_t DownloadImageMemory::Distance(std::size_t from, std::size_t to) const {
    // In that same area, from 241 to 51 is 4 + 4 = 8 bytes; equal positions give 0, not a full
    // turn.
    return to >= from ? to - from : (m_areaEnd - from) + (to - m_areaStart);
}

bool DownloadImageMemory::LinearUnitBytes(std::size_t position, std::size_t units, CByteArray& out) const {
    if (position < DownloadImageHead::kSize || position > m_size || units > (m_size - position) / 2) return false;
    // Takes each unit's second byte and appends it, so what `out` already holds stays.
    for (std::size_t i = 0; i < units; ++i) out.Add(m_image[position + 1 + 2 * i]);
    return true;
}

}  // namespace modkit::morvane
