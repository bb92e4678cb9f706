#pragma once
// The low and high of a channel's samples by blocks of 32, 64, 128 ... samples, so that a column
// covering thousands of samples is folded from a few blocks and the samples at its two ends.
// It takes an eighth of the samples' memory; a column reads at most 62 samples and, whatever the
// zoom, 64 of the finest blocks or two blocks a level.

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"

namespace wave {

// The low and high of [p, end) folded into low and high.
void FoldLowHigh(const UINT* p, const UINT* end, UINT& low, UINT& high);

class MinMaxSummary {
public:
    static constexpr std::size_t kBlock = 32;
    // Up to this many blocks a fold reads the finest level only.
    static constexpr std::size_t kLinearBlocks = 64;

    // Made again from the samples; fewer than a block leave it empty.
    void Build(const UINT* samples, std::size_t count);
    void Clear();
    // Made from `count` samples (0 when cleared or never made).
    std::size_t SampleCount() const { return m_count; }
    // Samples [from, to) of the ones it was made from, folded into low and high: the same as a
    // fold of every sample.
    void Fold(const UINT* samples, std::size_t from, std::size_t to, UINT& low, UINT& high) const;
    std::size_t Bytes() const { return m_pairs.capacity() * sizeof(Pair); }

private:
    struct Pair {
        UINT low, high;
    };
    std::vector<Pair> m_pairs;         // every level, finest first
    std::vector<std::size_t> m_level;  // where each level starts in m_pairs
    std::size_t m_count = 0;
};

}  // namespace wave
