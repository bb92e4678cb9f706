/*
 * Plans reads of the ring and unpacks what they bring back. Span, FlowRecords and StoredSession
 * turn addresses into at most two contiguous reads, in the order their bytes must be joined, and
 * an empty list means nothing can be read. The two Extract methods then strip the markers from a
 * joined session, checking the length before they index into it.
 */
#include "modules/kit/device/SessionRing.h"

#include <algorithm>

namespace modkit {

UINT SessionRing::Wrap(UINT address) const {
    if (m_length == 0) return address;
    // With start 100 and length 50, address 155 becomes 100 + 55 % 50 = 105; End() itself, 150,
    // becomes 100.
    if (address >= End())
        return m_start + static_cast<UINT>((static_cast<unsigned long long>(address) - m_start) % m_length);
    return address;
}

std::vector<SessionRing::Read> SessionRing::Span(UINT from, UINT words) const {
    std::vector<Read> reads;
    if (m_length == 0 || words == 0 || from < m_start) return reads;
    words = std::min(words, m_length);
    const UINT a = Wrap(from);
    // Units left before the ring's end. In a ring of 50 from 100, 20 words from 140 give {140, 10}
    // then {100, 10}.
    const UINT before = End() - a;
    if (words <= before) {
        reads.push_back({a, words});
    } else {
        reads.push_back({a, before});
        reads.push_back({m_start, words - before});
    }
    return reads;
}

std::vector<SessionRing::Read> SessionRing::FlowRecords(UINT pointer, UINT records, const Geometry& geometry) const {
    // Computed in 64 bits so that neither the product nor the sum can wrap round; the count is cut
    // to the ring's length before it is narrowed again.
    const unsigned long long words = static_cast<unsigned long long>(records) * geometry.flowRecordWords;
    const unsigned long long at = static_cast<unsigned long long>(pointer) + geometry.flowRecordOffset;
    if (m_length == 0 || pointer < m_start || at > 0xFFFFFFFFull) return {};
    return Span(static_cast<UINT>(at), static_cast<UINT>(std::min<unsigned long long>(words, m_length)));
}

std::vector<SessionRing::Read> SessionRing::StoredSession(UINT begin, UINT end) const {
    std::vector<Read> reads;
    if (m_length == 0 || begin == end || !Contains(begin) || !Contains(end)) return reads;
    // An end below its begin means the session wraps. Either part may be empty, when begin is
    // End() or end is the ring's start, and is then left out.
    if (end < begin) {
        if (End() > begin) reads.push_back({begin, End() - begin});
        if (end > m_start) reads.push_back({m_start, end - m_start});
    } else {
        reads.push_back({begin, end - begin});
    }
    return reads;
}

UINT SessionRing::NextSession(UINT at, UINT headerWords, UINT recordWords) const {
    // The 2 stands for the two marker units. The sum is 64-bit, so it is reduced into the ring
    // before it is narrowed.
    const unsigned long long next = static_cast<unsigned long long>(at) + headerWords + recordWords + 2;
    if (m_length == 0) return static_cast<UINT>(next);
    unsigned long long x = next;
    while (x >= End()) x -= m_length;
    return static_cast<UINT>(x);
}

bool SessionRing::WordAt(const CByteArray& bytes, std::size_t at, UINT& value) {
    value = 0;
    if (at + 2 > static_cast<std::size_t>(bytes.GetSize())) return false;
    value = static_cast<UINT>(bytes[static_cast<INT_PTR>(at)]) << 8 | bytes[static_cast<INT_PTR>(at + 1)];
    return true;
}

bool SessionRing::ExtractSession(const CByteArray& bytes, UINT headerWords, CByteArray& out) {
    const std::size_t h = 2u * headerWords;
    UINT first = 0;
    UINT second = 0;
    out.RemoveAll();
    // With 3 header words h is 6: markers at bytes 0 and 8, header at 2 to 7, records from 10. The
    // second WordAt succeeding proves n >= h + 4, so the size below cannot underflow.
    if (WordAt(bytes, 0, first) && WordAt(bytes, h + 2, second) && first == kStartMarker && second == kDataMarker) {
        const BYTE* b = bytes.GetData();
        const std::size_t n = static_cast<std::size_t>(bytes.GetSize());
        out.SetSize(static_cast<INT_PTR>(h + (n - h - 4)));
        std::copy(b + 2, b + 2 + h, out.GetData());
        std::copy(b + h + 4, b + n, out.GetData() + h);
        return true;
    }
    out.SetSize(static_cast<INT_PTR>(h));
    std::fill(out.GetData(), out.GetData() + h, BYTE{0});
    return false;
}

bool SessionRing::ExtractValueSession(const CByteArray& bytes, UINT headerFields, CByteArray& out) {
    const std::size_t s = headerFields;
    const std::size_t n = static_cast<std::size_t>(bytes.GetSize());
    const auto value = [&bytes](std::size_t unit) { return bytes[static_cast<INT_PTR>(2 * unit + 1)]; };
    out.RemoveAll();
    // With s = 3 the markers fill units 0, 1 and 8, 9, the header values come from units 2 to 7,
    // and the records start at byte 20. The length test comes first because value() does not check
    // its index.
    if (n >= 2 * (2 * s + 4) && (value(0) << 8 | value(1)) == kStartMarker &&
        (value(2 * s + 2) << 8 | value(2 * s + 3)) == kDataMarker) {
        out.SetSize(static_cast<INT_PTR>(2 * s + (n - (4 * s + 8))));
        BYTE* o = out.GetData();
        for (std::size_t u = 2; u < 2 * s + 2; ++u) *o++ = value(u);
        std::copy(bytes.GetData() + 4 * s + 8, bytes.GetData() + n, o);
        return true;
    }
    out.SetSize(static_cast<INT_PTR>(2 * s));
    std::fill(out.GetData(), out.GetData() + 2 * s, BYTE{0});
    return false;
}

}  // namespace modkit
