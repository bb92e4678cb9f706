/*
 * Sizes the waveform pages, packs the sessions' minutes into them and names the period of a
 * printed window.
 */
#include "modules/kit/data/WaveFormPrint.h"

#include <algorithm>

namespace modkit {

int WaveFormPageSize(int hoursPerPage) {
    return (hoursPerPage > 0 ? hoursPerPage : 16) * 60;
}

std::vector<UINT> ComputePDFPages(std::span<const int> sessionMinutes, int pageSize) {
    const long long P = std::max(pageSize, 1);
    std::vector<UINT> pages;
    if (sessionMinutes.empty()) {
        pages.push_back(static_cast<UINT>(P));
        return pages;
    }
    // Starts as if a page were full, so the first session with minutes pushes a page and
    // pages.back() below has one to change.
    long long current = P;
    for (int minutes : sessionMinutes) {
        const long long m = std::max(minutes, 0);
        // A session without minutes has no point to place.
        if (m == 0) continue;
        if (current + m > P) {
            if (m > P) {
                const long long whole = m / P;
                // With pages of 960, a session of 2000 fills two and leaves 80 for a third.
                pages.insert(pages.end(), static_cast<std::size_t>(whole), static_cast<UINT>(P));
                current = m - P * whole;
            } else {
                current = m;
            }
            // A remainder of 0 is pushed too, so that the next session grows this page and not the
            // full one before it.
            pages.push_back(static_cast<UINT>(current));
        } else {
            current += m;
            pages.back() = static_cast<UINT>(current);
        }
    }
    // A page of no point would be drawn as an empty page.
    std::erase(pages, 0u);
    return pages;
}

CString WaveFormPeriodName(const CMyOleDateTime& first, int points, const CString& minutesText, PeriodSpan kind) {
    if (points < 1) return CString();
    // 61 points give "1h1" for Points and "1h0" for BetweenPoints.
    const int span = kind == PeriodSpan::Points ? points : points - 1;
    return CString::Formatted(u"%02d%02d%02d@%02dH%02d", first.GetYear(), first.GetMonth(), first.GetDay(),
                              first.GetHour(), first.GetMinute()) +
           u"_" + CString::Formatted(u"%dh%01d", span / 60, span % 60) + minutesText;
}

}  // namespace modkit
