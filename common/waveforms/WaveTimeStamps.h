#pragma once
// The time stamps of a waveform graph's samples, kept compact: per sample the date's value and,
// in one 16-bit word, its milliseconds and status; 10 bytes where a stamp object takes 32. A
// stamp read back is the very one stored.

#include <cstdint>
#include <functional>
#include <vector>

#include "common/base/CMilliSecDateTime.h"
#include "platform/core/Collections.h"

class WaveTimeStamps {
public:
    void Add(const CMilliSecDateTime& stamp);
    void Assign(const CArray<CMilliSecDateTime>& stamps);
    void RemoveAll();

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }

    CMilliSecDateTime operator[](INT_PTR index) const;
    // The parts of stamp `index`, read without making a stamp.
    DATE Value(INT_PTR index) const { return m_values[static_cast<std::size_t>(index)]; }
    COleDateTime::DateTimeStatus Status(INT_PTR index) const {
        return static_cast<COleDateTime::DateTimeStatus>(m_parts[static_cast<std::size_t>(index)] >> kStatusShift);
    }
    unsigned int MilliSecond(INT_PTR index) const { return m_parts[static_cast<std::size_t>(index)] & kMsMask; }
    // The stamps on a whole second (no milliseconds), in index order: what a time axis looks at,
    // kept together so that it is read without a pass over all the stamps. Made on first use
    // after a change.
    struct WholeSecond {
        DATE value;
        std::uint32_t index;
        std::uint32_t status;
    };
    const std::vector<WholeSecond>& WholeSeconds() const;
    // The positions in WholeSeconds() of the stamps that `keep(previous, stamp)` picks (the first
    // with no previous), made once for each of the two `rule`s until the stamps change: a time
    // axis walks its marks, not every second.
    using Keep = std::function<bool(const WholeSecond* previous, const WholeSecond& stamp)>;
    const std::vector<std::uint32_t>& Picked(bool rule, const Keep& keep) const;

private:
    // A stamp's milliseconds stay below 1000: 10 bits; the status takes the bits above.
    static constexpr unsigned kStatusShift = 10;
    static constexpr unsigned kMsMask = (1u << kStatusShift) - 1;
    static std::uint16_t Parts(const CMilliSecDateTime& stamp);
    void ForgetPicked();

    std::vector<DATE> m_values;
    std::vector<std::uint16_t> m_parts;
    mutable std::vector<WholeSecond> m_whole;
    mutable bool m_wholeKnown = false;
    mutable std::vector<std::uint32_t> m_picked[2];
    mutable bool m_pickedKnown[2] = {false, false};
};
