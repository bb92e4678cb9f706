/*
 * Keeps a growing series of time stamps as two parallel arrays, the date values and a 16-bit word
 * packing milliseconds with status, and rebuilds a full stamp on request. Two lists are derived on
 * first use and cached: the stamps whose milliseconds are zero, then the subset a caller's
 * predicate keeps. Replacing or clearing the stamps drops both lists, while appending extends the
 * first and drops the second.
 */
#include "common/waveforms/WaveTimeStamps.h"

#include <algorithm>
#include <cstring>

std::uint16_t WaveTimeStamps::Parts(const CMilliSecDateTime& stamp) {
    const CMyOleDateTime dt = stamp.GetDt();
    return static_cast<std::uint16_t>((static_cast<unsigned>(stamp.GetMilliSecond()) & kMsMask) |
                                      static_cast<unsigned>(dt.GetStatus()) << kStatusShift);
}

void WaveTimeStamps::Add(const CMilliSecDateTime& stamp) {
    m_values.push_back(static_cast<DATE>(stamp.GetDt()));
    m_parts.push_back(Parts(stamp));
    // Picks are built from the whole-second list, so while that list is unknown there are none to
    // drop; a stamp with nonzero milliseconds changes neither.
    if (m_wholeKnown && (m_parts.back() & kMsMask) == 0) {
        m_whole.push_back({m_values.back(), static_cast<std::uint32_t>(m_values.size() - 1),
                           static_cast<std::uint32_t>(m_parts.back() >> kStatusShift)});
        ForgetPicked();
    }
}

void WaveTimeStamps::ForgetPicked() {
    for (int r = 0; r < 2; ++r) {
        m_picked[r] = {};
        m_pickedKnown[r] = false;
    }
}

void WaveTimeStamps::Assign(const CArray<CMilliSecDateTime>& stamps) {
    const std::size_t n = static_cast<std::size_t>(stamps.GetSize());
    std::vector<DATE> values(n);
    std::vector<std::uint16_t> parts(n);
    const CMilliSecDateTime* s = stamps.GetData();
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = static_cast<DATE>(s[i].GetDt());
        parts[i] = Parts(s[i]);
    }
    // Both new arrays are complete before the members change, so a failed allocation leaves the
    // old stamps in place.
    m_values = std::move(values);
    m_parts = std::move(parts);
    m_whole = {};
    m_wholeKnown = false;
    ForgetPicked();
}

void WaveTimeStamps::RemoveAll() {
    m_values = {};
    m_parts = {};
    m_whole = {};
    m_wholeKnown = false;
    ForgetPicked();
}

CMilliSecDateTime WaveTimeStamps::operator[](INT_PTR index) const {
    CMilliSecDateTime stamp;
    stamp.Dt().m_dt = Value(index);
    stamp.Dt().SetStatus(Status(index));
    stamp.IncMilliSeconds(static_cast<int>(MilliSecond(index)));
    return stamp;
}

const std::vector<WaveTimeStamps::WholeSecond>& WaveTimeStamps::WholeSeconds() const {
    if (m_wholeKnown) return m_whole;
    m_whole.clear();
    const std::uint16_t* parts = m_parts.data();
    const std::size_t n = m_parts.size();
    // Four words at a time: a lane whose milliseconds are all zero bits is looked at alone.
    constexpr std::uint64_t kMs = 0x03FF03FF03FF03FFull, kOnes = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    std::size_t k = 0;
    while (k < n) {
        if (k + 4 <= n) {
            std::uint64_t word;
            std::memcpy(&word, parts + k, sizeof word);
            const std::uint64_t ms = word & kMs;
            // Subtracting 1 from a zero lane sets its high bit: 0 gives FFFF, while 5 gives 4. A
            // borrow may also flag the lane above a zero one, so the loop below tests each lane
            // again.
            if (((ms - kOnes) & ~ms & kHigh) == 0) {
                k += 4;
                continue;
            }
        }
        // Also takes the tail: with 10 stamps, the last two are tested here.
        for (const std::size_t stop = std::min(k + 4, n); k < stop; ++k)
            if ((parts[k] & kMsMask) == 0)
                m_whole.push_back(
                    {m_values[k], static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(parts[k] >> kStatusShift)});
    }
    m_whole.shrink_to_fit();
    m_wholeKnown = true;
    return m_whole;
}

// The result holds positions in WholeSeconds(), not sample indices. `keep` runs only while the
// list for `rule` is unknown, so each `rule` value must always come with the same predicate.
const std::vector<std::uint32_t>& WaveTimeStamps::Picked(bool rule, const Keep& keep) const {
    std::vector<std::uint32_t>& picked = m_picked[rule ? 1 : 0];
    bool& known = m_pickedKnown[rule ? 1 : 0];
    if (known) return picked;
    const std::vector<WholeSecond>& whole = WholeSeconds();
    picked.clear();
    for (std::size_t k = 0; k < whole.size(); ++k)
        if (keep(k == 0 ? nullptr : &whole[k - 1], whole[k])) picked.push_back(static_cast<std::uint32_t>(k));
    picked.shrink_to_fit();
    known = true;
    return picked;
}
