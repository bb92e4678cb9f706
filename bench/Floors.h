#pragma once
// The floors and peers every benchmark is measured beside, in one place, so that a benchmark of a
// new module uses them instead of a copy: the bare reduction of samples to columns with the
// program's own instructions, one screen frame, and the process's memory figures.

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace bench {

// One frame of a 60 Hz screen, in milliseconds.
constexpr double kFrameMs = 1000.0 / 60;

namespace detail {

inline void FoldPlain(const std::uint32_t* p, const std::uint32_t* end, std::uint32_t& lo, std::uint32_t& hi) {
    for (; p != end; ++p) {
        lo = std::min(lo, *p);
        hi = std::max(hi, *p);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline void FoldAvx2(const std::uint32_t* p, const std::uint32_t* end,
                                                     std::uint32_t& lo, std::uint32_t& hi) {
    if (end - p >= 16) {
        __m256i l0 = _mm256_set1_epi32(static_cast<int>(lo)), h0 = _mm256_set1_epi32(static_cast<int>(hi));
        __m256i l1 = l0, h1 = h0;
        for (; end - p >= 16; p += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8));
            l0 = _mm256_min_epu32(l0, a);
            h0 = _mm256_max_epu32(h0, a);
            l1 = _mm256_min_epu32(l1, b);
            h1 = _mm256_max_epu32(h1, b);
        }
        alignas(32) std::uint32_t ls[8], hs[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(ls), _mm256_min_epu32(l0, l1));
        _mm256_store_si256(reinterpret_cast<__m256i*>(hs), _mm256_max_epu32(h0, h1));
        for (int k = 0; k < 8; ++k) {
            lo = std::min(lo, ls[k]);
            hi = std::max(hi, hs[k]);
        }
    }
    FoldPlain(p, end, lo, hi);
}
#endif

}  // namespace detail

// Every sample of [p, end) folded into lo and hi, eight a step where the processor has AVX2, as
// the program's reduction does.
inline void FoldMinMax(const std::uint32_t* p, const std::uint32_t* end, std::uint32_t& lo, std::uint32_t& hi) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return detail::FoldAvx2(p, end, lo, hi);
#endif
    detail::FoldPlain(p, end, lo, hi);
}

// The least a redraw without a summary does: every sample of a channel folded into a low and a
// high for each of `columns` equal columns. Returns a check value to keep it from being optimised
// away.
inline std::uint32_t ReduceToColumns(const std::uint32_t* samples, std::size_t n, int columns) {
    std::uint32_t check = 0;
    for (int col = 0; col < columns; ++col) {
        const std::size_t from = n * static_cast<std::size_t>(col) / static_cast<std::size_t>(columns);
        const std::size_t to = n * static_cast<std::size_t>(col + 1) / static_cast<std::size_t>(columns);
        if (from == to) continue;
        std::uint32_t lo = samples[from], hi = samples[from];
        FoldMinMax(samples + from, samples + to, lo, hi);
        check += lo ^ hi;
    }
    return check;
}

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MiB.
inline double StatusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream in(line.substr(key.size() + 1));
            double kB = 0;
            in >> kB;
            return kB / 1024;
        }
    return 0;
}

// The process's peak is measured afresh from now on.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The pages of what was freed go back to the system: the allocator keeps the freed heap as the
// process's, so a figure taken after a fixture's arrays are freed would still count them.
inline void ReleaseFreed() {
    ::malloc_trim(0);
}

}  // namespace bench
