#pragma once
// What the waveform reports print, as pure rules: the pages the night's minutes are cut into,
// the page size the options ask for, and the period text of a printed window's file name.

#include <span>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace modkit {

// The points of a waveform page for "WF_SCALE" hours, one point a minute; 16 hours when the
// option is not above 0, so that a page always holds minutes.
int WaveFormPageSize(int hoursPerPage);

// The point count of each page for sessions of the given minute counts, in display order, on
// pages of at most `pageSize` points: sessions are packed whole into a page while it has room; a
// session longer than a page fills whole pages and leaves its remainder as a page that the
// following sessions may join. One page of `pageSize` without sessions. A page of no point (a
// session of a whole number of pages that nothing follows) is not listed, nor a session without
// minutes.
std::vector<UINT> ComputePDFPages(std::span<const int> sessionMinutes, int pageSize);

// What the hours and minutes of a period text count: the minutes between the first and the last
// point (Tern reports), or the points shown (Morvane reports).
enum class PeriodSpan { BetweenPoints, Points };

// "YYYYMMDD@HHhMM_<h>h<m><minutes text>" for a window whose first point is at `first` and that
// shows `points` points a minute apart; empty when it shows none.
CString WaveFormPeriodName(const CMyOleDateTime& first, int points, const CString& minutesText,
                           PeriodSpan span = PeriodSpan::BetweenPoints);

}  // namespace modkit
