#include "common/waveforms/MinMaxSummary.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace wave {

namespace {

void FoldLowHighPlain(const UINT* p, const UINT* end, UINT& low, UINT& high) {
    UINT lo = low, hi = high;
    for (; p != end; ++p) {
        lo = std::min(lo, *p);
        hi = std::max(hi, *p);
    }
    low = lo;
    high = hi;
}

#if defined(__x86_64__)
// The least of the lanes of lo and the greatest of hi.
__attribute__((target("avx2"))) inline void Reduce(__m256i lo, __m256i hi, UINT& low, UINT& high) {
    __m128i l = _mm_min_epu32(_mm256_castsi256_si128(lo), _mm256_extracti128_si256(lo, 1));
    __m128i h = _mm_max_epu32(_mm256_castsi256_si128(hi), _mm256_extracti128_si256(hi, 1));
    l = _mm_min_epu32(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(1, 0, 3, 2)));
    h = _mm_max_epu32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2)));
    l = _mm_min_epu32(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(2, 3, 0, 1)));
    h = _mm_max_epu32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(2, 3, 0, 1)));
    low = static_cast<UINT>(_mm_cvtsi128_si32(l));
    high = static_cast<UINT>(_mm_cvtsi128_si32(h));
}

// The baseline instruction set has no unsigned 32-bit minimum or maximum: its loop takes twice a
// plain loop's time. Sixteen samples a step in two chains, where the processor has the vector
// unit for it, from eight samples on.
__attribute__((target("avx2"))) void FoldLowHighAvx2(const UINT* p, const UINT* end, UINT& low, UINT& high) {
    if (end - p >= 8) {
        __m256i lo0 = _mm256_set1_epi32(static_cast<int>(low)), hi0 = _mm256_set1_epi32(static_cast<int>(high));
        __m256i lo1 = lo0, hi1 = hi0;
        for (; end - p >= 16; p += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8));
            lo0 = _mm256_min_epu32(lo0, a);
            hi0 = _mm256_max_epu32(hi0, a);
            lo1 = _mm256_min_epu32(lo1, b);
            hi1 = _mm256_max_epu32(hi1, b);
        }
        // The last eight samples, some of them folded already: a low or a high is the same
        // however often a sample is taken, and the end of a column's run needs no sample loop.
        if (p != end) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(end - 8));
            lo0 = _mm256_min_epu32(lo0, a);
            hi0 = _mm256_max_epu32(hi0, a);
            if (end - p > 8) {
                const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
                lo1 = _mm256_min_epu32(lo1, b);
                hi1 = _mm256_max_epu32(hi1, b);
            }
            p = end;
        }
        Reduce(_mm256_min_epu32(lo0, lo1), _mm256_max_epu32(hi0, hi1), low, high);
    }
    FoldLowHighPlain(p, end, low, high);
}
#endif

// Pairs of low and high, [p, end) as words: the lows folded into low, the highs into high.
void FoldPairsPlain(const UINT* p, const UINT* end, UINT& low, UINT& high) {
    UINT lo = low, hi = high;
    for (; p != end; p += 2) {
        lo = std::min(lo, p[0]);
        hi = std::max(hi, p[1]);
    }
    low = lo;
    high = hi;
}

#if defined(__x86_64__)
// [p, end) into the running vectors, eight words a step and the last eight again (a low or a
// high is the same however often a word is taken); fewer than eight words one by one.
__attribute__((target("avx2"))) inline void Accumulate(const UINT* p, const UINT* end, __m256i& lo, __m256i& hi,
                                                       UINT& low, UINT& high) {
    if (end - p < 8) {
        FoldLowHighPlain(p, end, low, high);
        return;
    }
    for (; end - p >= 8; p += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        lo = _mm256_min_epu32(lo, a);
        hi = _mm256_max_epu32(hi, a);
    }
    if (p != end) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(end - 8));
        lo = _mm256_min_epu32(lo, a);
        hi = _mm256_max_epu32(hi, a);
    }
}

// A column's samples before its first whole block, its blocks' pairs and its samples after them,
// folded together: every word of the pairs may be taken for both, since a block's low is not
// above its high. One reduction of the vectors for the three.
__attribute__((target("avx2"))) void FoldColumnAvx2(const UINT* head, const UINT* headEnd, const UINT* pairs,
                                                    const UINT* pairsEnd, const UINT* tail, const UINT* tailEnd,
                                                    UINT& low, UINT& high) {
    __m256i lo = _mm256_set1_epi32(static_cast<int>(low)), hi = _mm256_set1_epi32(static_cast<int>(high));
    UINT l = low, h = high;
    Accumulate(head, headEnd, lo, hi, l, h);
    Accumulate(pairs, pairsEnd, lo, hi, l, h);
    Accumulate(tail, tailEnd, lo, hi, l, h);
    Reduce(lo, hi, low, high);
    low = std::min(low, l);
    high = std::max(high, h);
}
#endif

}  // namespace

void FoldLowHigh(const UINT* p, const UINT* end, UINT& low, UINT& high) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        FoldLowHighAvx2(p, end, low, high);
        return;
    }
#endif
    FoldLowHighPlain(p, end, low, high);
}

void MinMaxSummary::Clear() {
    m_pairs = {};
    m_level.clear();
    m_count = 0;
}

void MinMaxSummary::Build(const UINT* samples, std::size_t count) {
    Clear();
    std::size_t blocks = count / kBlock;
    if (blocks == 0) return;
    m_pairs.reserve(2 * blocks);
    m_level.push_back(0);
    for (std::size_t b = 0; b < blocks; ++b) {
        const UINT* p = samples + b * kBlock;
        Pair pair{p[0], p[0]};
        FoldLowHigh(p + 1, p + kBlock, pair.low, pair.high);
        m_pairs.push_back(pair);
    }
    for (; blocks >= 2; blocks /= 2) {
        const std::size_t from = m_level.back();
        m_level.push_back(m_pairs.size());
        for (std::size_t b = 0; b + 1 < blocks; b += 2) {
            const Pair a = m_pairs[from + b], c = m_pairs[from + b + 1];
            m_pairs.push_back({std::min(a.low, c.low), std::max(a.high, c.high)});
        }
    }
    m_count = count;
}

void MinMaxSummary::Fold(const UINT* samples, std::size_t from, std::size_t to, UINT& low, UINT& high) const {
    std::size_t first = (from + kBlock - 1) / kBlock, last = to / kBlock;
    if (m_count == 0 || to > m_count || first >= last) {
        FoldLowHigh(samples + from, samples + to, low, high);
        return;
    }
    // A column of a few dozen blocks folds them one after the other: the blocks of the next
    // column follow in memory, where a walk through the levels would look in a new place at each.
    if (last - first <= kLinearBlocks) {
        static_assert(sizeof(Pair) == 2 * sizeof(UINT));
        const UINT* words = &m_pairs[first].low;
#if defined(__x86_64__)
        static const bool avx2 = __builtin_cpu_supports("avx2");
        if (avx2) {
            FoldColumnAvx2(samples + from, samples + first * kBlock, words, words + 2 * (last - first),
                           samples + last * kBlock, samples + to, low, high);
            return;
        }
#endif
        FoldLowHigh(samples + from, samples + first * kBlock, low, high);
        FoldLowHigh(samples + last * kBlock, samples + to, low, high);
        FoldPairsPlain(words, words + 2 * (last - first), low, high);
        return;
    }
    FoldLowHigh(samples + from, samples + first * kBlock, low, high);
    FoldLowHigh(samples + last * kBlock, samples + to, low, high);
    const std::size_t top = m_level.size() - 1;
    UINT lo = low, hi = high;
    // The largest block that starts at `first` and ends within `last`, each time: two a level
    // at most, up and down again.
    while (first < last) {
        std::size_t k = std::min<std::size_t>(std::bit_width(last - first) - 1, top);
        if (first != 0) k = std::min<std::size_t>(k, static_cast<std::size_t>(std::countr_zero(first)));
        const Pair& p = m_pairs[m_level[k] + (first >> k)];
        lo = std::min(lo, p.low);
        hi = std::max(hi, p.high);
        first += std::size_t{1} << k;
    }
    low = lo;
    high = hi;
}

}  // namespace wave
