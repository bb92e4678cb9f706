/*
 * Finds settings changes from the marks in each session's per-minute flags, as dates or as a
 * count, and merges reminder dates. Both searches treat the session at index 0 as the oldest, so
 * the array must be in ascending order.
 */
#include "modules/kit/tern/data/SettingsPeriods.h"

namespace modkit::tern {

namespace {

bool FirstMinuteMarked(const CTernBaseSession* first, MinuteFlags flags, WORD mark) {
    const std::vector<WORD>* f = flags(first);
    return f && !f->empty() && ((*f)[0] & mark) != 0;
}

}  // namespace

void SettingsChangeDates(const DateFilteredArray<CTernBaseSession>& sessions, MinuteFlags flags, WORD mark,
                         CArray<CMyOleDateTime>& dates, bool& oldestIsSessionStart) {
    oldestIsSessionStart = false;
    const int count = sessions.GetCount();
    if (count == 0) return;
    for (int i = count - 1; i >= 0; --i) {
        const CTernBaseSession* session = sessions.GetAt(i);
        const std::vector<WORD>* f = flags(session);
        if (!f) continue;
        // Runs backwards like the session loop, giving the newest date first. A mark at index 4 is
        // dated five minutes after the start.
        for (std::size_t m = f->size(); m-- > 0;)
            if ((*f)[m] & mark)
                dates.Add(session->GetDateTime() + CMyOleDateTimeSpan(0, 0, static_cast<int>(m + 1), 0));
    }
    // Without a mark in its first minute, the oldest session's start stands in as the beginning of
    // the first settings.
    if (!FirstMinuteMarked(sessions.GetAt(0), flags, mark)) {
        dates.Add(sessions.GetAt(0)->GetDateTime());
        oldestIsSessionStart = true;
    }
}

int ApparentSettingsCount(const DateFilteredArray<CTernBaseSession>& sessions, MinuteFlags flags, WORD mark) {
    int count = 0;
    for (int i = 0; i < sessions.GetCount(); ++i)
        if (const std::vector<WORD>* f = flags(sessions.GetAt(i)))
            for (WORD w : *f)
                if (w & mark) ++count;
    // A first-minute mark opens the first settings, which the final + 1 already counts: three
    // marks including it give 3, and two later marks alone also give 3.
    if (sessions.GetCount() > 0 && FirstMinuteMarked(sessions.GetAt(0), flags, mark) && count > 0) --count;
    return count + 1;
}

void TakeReminderDate(CMyOleDateTime& mine, const CMyOleDateTime& theirs) {
    if (theirs.GetStatus() != COleDateTime::valid) return;
    // The later valid date wins; an invalid one of ours gives way to any valid one.
    if (mine.GetStatus() != COleDateTime::valid || !(mine > theirs)) mine = theirs;
}

}  // namespace modkit::tern
