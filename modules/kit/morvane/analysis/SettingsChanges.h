#pragma once
// The dates of the settings changes that the Morvane devices mark in the minutes they record,
// paired with the data's settings history (entry 0 the settings of the latest change): what the
// settings reports of Osprey and Bilevel list, the latest first.

#include <vector>

#include "common/base/CMyOleDateTime.h"

namespace modkit::morvane {

// A session's start and, for each of its recorded minutes, whether it carries the mark; only the
// minutes the session's channel holds.
struct MarkedSession {
    CMyOleDateTime start;
    std::vector<bool> marks;
};

struct SettingsChange {
    CMyOleDateTime date;
    int history;  // the index of its record in the data's settings history
};

// The changes listed at most: the nine latest marks and the settings before them.
inline constexpr int kListedMarks = 9;

// The sessions from the last to the first and their minutes from the last to the first: a mark
// in minute m of a session stands for its start + (m + 1) minutes and takes the next record of
// the history, up to nine. Unless the first session's first minute carries a mark, the first
// session's start comes last with the record in force then, the one before every mark found.
// A change without its record in the `historyCount` records is not listed.
std::vector<SettingsChange> CollectSettingsChanges(const std::vector<MarkedSession>& sessions, int historyCount);

}  // namespace modkit::morvane
