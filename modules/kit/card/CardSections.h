#pragma once
// The memory cards of the Tern platform, whose chain the Morvane cards keep too: a header of N
// bytes with its sum, then a chain of sections (a 16-bit length L (8-bit on the fixed-pressure cards), L body bytes,
// the 8-bit sum of the body), a fixed block and the session records, newest last. The reader checks every length and
// sum against the image before a byte of it is read; the writer builds the image a prescription upload puts on the
// card. Multi-byte numbers are big-endian.

#include <cstddef>
#include <functional>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

BYTE Sum8(const BYTE* bytes, std::size_t count);

// One checked section: where its body lies and where the next one begins.
struct CardSection {
    std::size_t body = 0;
    std::size_t length = 0;
    std::size_t next = 0;
};

class CardSectionReader {
public:
    // `lengthWidth`: the bytes of each section's length, 2 (high byte first) or 1.
    CardSectionReader(const BYTE* image, std::size_t size, std::size_t lengthWidth = 2)
        : m_image(image), m_size(size), m_lengthWidth(lengthWidth == 1 ? 1 : 2) {}

    // Byte 0 the count N, bytes 1 to N the header, byte N + 1 their sum; the chain starts after.
    bool ReadHeader();
    // The section at the reading position, its sum checked unless `sumMustMatch` is false; false
    // when it does not fit the image or its sum differs (the position then stays).
    bool Next(CardSection& section, bool sumMustMatch = true);
    void Seek(std::size_t offset) { m_position = offset; }
    std::size_t Position() const { return m_position; }

    // Within the image, as the callers check against the section they read from.
    bool Fits(std::size_t offset, std::size_t count) const { return offset <= m_size && count <= m_size - offset; }
    BYTE U8(std::size_t offset) const { return m_image[offset]; }
    WORD BE16(std::size_t offset) const { return static_cast<WORD>(m_image[offset] << 8 | m_image[offset + 1]); }
    DWORD BE32(std::size_t offset) const { return static_cast<DWORD>(BE16(offset)) << 16 | BE16(offset + 2); }
    // `count` UTF-16 big-endian characters, up to the first NUL.
    CString Utf16BE(std::size_t offset, std::size_t count) const;
    // Exactly `count` characters (as far as the image holds them), zero characters kept.
    CString Utf16BEFixed(std::size_t offset, std::size_t count) const;
    const BYTE* Data() const { return m_image; }
    std::size_t Size() const { return m_size; }

private:
    const BYTE* m_image;
    std::size_t m_size;
    std::size_t m_lengthWidth;
    std::size_t m_position = 0;
};

// How the search judges a start marker it finds.
enum class CardSessionRule {
    // Every record, the newest too, ends exactly where the newer one begins (the image's end for
    // the newest), by its count; a record that does not end there is passed over, and one that
    // does but has no data marker before that bound ends the search.
    ExactChain,
    // The newest record found takes every byte up to the image's end, whatever its count; every
    // older one ends exactly where the newer one begins. A record's data marker must follow its
    // header directly; a start marker that fails either test is passed over.
    NewestToEnd,
};

// The layout of a session record: a start marker, a fixed header, a data marker, then a number
// of fixed-size records given by a 16-bit count in the header.
struct CardSessionLayout {
    BYTE startMarker[2] = {0xFE, 0xA1};
    BYTE dataMarker[2] = {0x03, 0x92};
    std::size_t headerSize = 76;
    std::size_t countOffset = 46;  // from the start marker
    std::size_t recordSize = 6;
    CardSessionRule rule = CardSessionRule::ExactChain;
};

// Searches the session records of [areaStart, size) backwards from the end of the image, judging
// each start marker by the layout's rule. `take` gets the header and the records with the markers
// taken out, newest first; nothing outside the image is read. Returns the sessions given.
int FindCardSessions(const BYTE* image, std::size_t size, std::size_t areaStart, const CardSessionLayout& layout,
                     const std::function<void(const BYTE* bytes, std::size_t count)>& take);

// A card image of fixed size, zero-filled; what does not fit its field is cut.
class CardImageWriter {
public:
    explicit CardImageWriter(std::size_t size);

    void Put(std::size_t offset, BYTE value);
    void PutBE16(std::size_t offset, WORD value);
    void PutBE32(std::size_t offset, DWORD value);
    // ANSI text, zero-padded to `width` bytes.
    void PutAnsi(std::size_t offset, const CString& text, std::size_t width);
    // At most `count` characters, each high byte first.
    void PutUtf16BE(std::size_t offset, const CString& text, std::size_t count);
    // The byte at `offset` becomes the 8-bit sum of every other byte.
    void PutChecksum(std::size_t offset);

    CByteArray& Image() { return m_image; }

private:
    CByteArray m_image;
};

}  // namespace modkit
