/*
 * Walks the checksummed sections of a card image, finds recorded sessions in one by searching
 * backwards, and builds new images. ReadHeader places the reader after the header and each
 * successful Next moves it past one section; a failed call leaves the position alone. The session
 * search does not use the reader: it works from marker bytes and record lengths. The writer's
 * fields all pass through Put, and the checksum goes in last because it covers the whole image.
 */
#include "modules/kit/card/CardSections.h"

#include <algorithm>
#include <string>
#include <vector>

namespace modkit {

// The sum wraps at 256: 0xFF and 0x02 give 0x01. No bytes give 0.
BYTE Sum8(const BYTE* bytes, std::size_t count) {
    BYTE sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}

bool CardSectionReader::ReadHeader() {
    if (m_size < 2) return false;
    const std::size_t n = m_image[0];
    // n + 1 takes in the sum byte. With n = 3 the header is bytes 1 to 3, the sum is byte 4 and
    // the first section starts at 5.
    if (!Fits(1, n + 1) || m_image[n + 1] != Sum8(m_image + 1, n)) return false;
    m_position = n + 2;
    return true;
}

// With a two-byte length of 30 at position 5, the body starts at 7, its sum is at 37 and the next
// section at 38. The sum byte must be present even when its value is not checked.
bool CardSectionReader::Next(CardSection& section, bool sumMustMatch) {
    if (!Fits(m_position, m_lengthWidth)) return false;
    const std::size_t length = m_lengthWidth == 1 ? U8(m_position) : BE16(m_position);
    const std::size_t body = m_position + m_lengthWidth;
    if (!Fits(body, length + 1)) return false;
    if (sumMustMatch && m_image[body + length] != Sum8(m_image + body, length)) return false;
    section = CardSection{body, length, body + length + 1};
    m_position = section.next;
    return true;
}

CString CardSectionReader::Utf16BE(std::size_t offset, std::size_t count) const {
    std::u16string text;
    for (std::size_t i = 0; i < count && Fits(offset + 2 * i, 2); ++i) {
        const char16_t c = BE16(offset + 2 * i);
        if (c == 0) break;
        text.push_back(c);
    }
    return CString(std::move(text));
}

CString CardSectionReader::Utf16BEFixed(std::size_t offset, std::size_t count) const {
    std::u16string text;
    for (std::size_t i = 0; i < count && Fits(offset + 2 * i, 2); ++i) text.push_back(BE16(offset + 2 * i));
    return CString(std::move(text));
}

namespace {

// Whether the record at `m` is a session under the layout's rule, `bound` being where the newer
// one begins and `found` the sessions accepted so far. `stop` ends the whole search.
bool IsSession(const BYTE* image, std::size_t m, std::size_t bound, int found, const CardSessionLayout& layout,
               bool& stop) {
    // Start marker, header and data marker.
    const std::size_t frame = 2 + layout.headerSize + 2;
    const auto countFits = [&] {
        if (m + layout.countOffset + 2 > bound) return false;
        const std::size_t count =
            static_cast<std::size_t>(image[m + layout.countOffset] << 8 | image[m + layout.countOffset + 1]);
        // The records must end exactly where the newer session begins: with a frame of 14, records
        // of 4 bytes and a count of 100, bound must be m + 414.
        return m + frame + layout.recordSize * count == bound;
    };
    if (layout.rule == CardSessionRule::NewestToEnd) {
        const std::size_t d = m + 2 + layout.headerSize;
        if (d + 2 > bound || image[d] != layout.dataMarker[0] || image[d + 1] != layout.dataMarker[1]) return false;
        // The newest session runs to the end of the image, so its count is not compared; older
        // ones must fit exactly.
        return found == 0 || countFits();
    }
    if (!countFits()) return false;
    for (std::size_t d = m + 2; d + 1 < bound; ++d)
        if (image[d] == layout.dataMarker[0] && image[d + 1] == layout.dataMarker[1]) return true;
    stop = true;
    return false;
}

}  // namespace

int FindCardSessions(const BYTE* image, std::size_t size, std::size_t areaStart, const CardSessionLayout& layout,
                     const std::function<void(const BYTE* bytes, std::size_t count)>& take) {
    // This order keeps size - 2 from wrapping below zero.
    if (size < 2 || areaStart > size - 2) return 0;
    const std::size_t frame = 2 + layout.headerSize + 2;
    std::vector<BYTE> bytes;
    std::size_t bound = size;
    std::size_t position = size - 2;
    int found = 0;
    for (;;) {
        std::size_t m = position + 1;
        bool marker = false;
        // The test comes before the decrement, so areaStart itself is still examined.
        while (m-- > areaStart) {
            if (image[m] == layout.startMarker[0] && image[m + 1] == layout.startMarker[1]) {
                marker = true;
                break;
            }
        }
        if (!marker) break;
        bool stop = false;
        if (IsSession(image, m, bound, found, layout, stop)) {
            bytes.assign(image + m + 2, image + m + 2 + layout.headerSize);
            // Both markers are left out. IsSession has made sure that m + frame is not beyond
            // bound.
            bytes.insert(bytes.end(), image + m + frame, image + bound);
            // The buffer is used again for the next session, so the callee must copy what it
            // keeps.
            take(bytes.data(), bytes.size());
            ++found;
            // Moves only on acceptance: marker bytes that occur by chance inside the data are
            // passed over and stay part of the session around them.
            bound = m;
        }
        if (stop || m == 0) break;
        position = m - 1;
    }
    return found;
}

CardImageWriter::CardImageWriter(std::size_t size) {
    m_image.SetSize(static_cast<INT_PTR>(size));
    std::fill(m_image.GetData(), m_image.GetData() + size, BYTE{0});
}

// Bytes beyond the image are dropped, so a field across the end is cut.
void CardImageWriter::Put(std::size_t offset, BYTE value) {
    if (offset < static_cast<std::size_t>(m_image.GetSize())) m_image.GetData()[offset] = value;
}

void CardImageWriter::PutBE16(std::size_t offset, WORD value) {
    Put(offset, static_cast<BYTE>(value >> 8));
    Put(offset + 1, static_cast<BYTE>(value));
}

void CardImageWriter::PutBE32(std::size_t offset, DWORD value) {
    PutBE16(offset, static_cast<WORD>(value >> 16));
    PutBE16(offset + 2, static_cast<WORD>(value));
}

void CardImageWriter::PutAnsi(std::size_t offset, const CString& text, std::size_t width) {
    const std::string bytes = text.ToAnsi();
    // Shorter text is padded with zeros; text that fills the width has no terminator.
    for (std::size_t i = 0; i < width; ++i) Put(offset + i, i < bytes.size() ? static_cast<BYTE>(bytes[i]) : BYTE{0});
}

void CardImageWriter::PutUtf16BE(std::size_t offset, const CString& text, std::size_t count) {
    // Unlike PutAnsi, nothing is padded: places after the text keep their earlier bytes.
    const std::size_t n = std::min(count, static_cast<std::size_t>(text.GetLength()));
    for (std::size_t i = 0; i < n; ++i) PutBE16(offset + 2 * i, static_cast<WORD>(text.GetAt(static_cast<int>(i))));
}

void CardImageWriter::PutChecksum(std::size_t offset) {
    const std::size_t size = static_cast<std::size_t>(m_image.GetSize());
    if (offset >= size) return;
    BYTE* bytes = m_image.GetData();
    // Zeroed first, so an earlier checksum does not count in the new one.
    bytes[offset] = 0;
    bytes[offset] = Sum8(bytes, size);
}

}  // namespace modkit
