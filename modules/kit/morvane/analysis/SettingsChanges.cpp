#include "modules/kit/morvane/analysis/SettingsChanges.h"

#include "common/base/CMyOleDateTimeSpan.h"

namespace modkit::morvane {

std::vector<SettingsChange> CollectSettingsChanges(const std::vector<MarkedSession>& sessions, int historyCount) {
    std::vector<SettingsChange> changes;
    if (sessions.empty()) return changes;
    int marks = 0;
    for (auto s = sessions.rbegin(); s != sessions.rend(); ++s) {
        for (std::size_t m = s->marks.size(); m-- > 0;) {
            if (!s->marks[m]) continue;
            // Past the ninth, the marks are only counted: the first session's start takes the
            // record in force before all of them, not the record of a later change.
            if (marks < kListedMarks && marks < historyCount)
                changes.push_back({s->start + CMyOleDateTimeSpan(0, 0, static_cast<int>(m) + 1, 0), marks});
            ++marks;
        }
    }
    const MarkedSession& first = sessions.front();
    // A first session that recorded no minute cannot say that it began with a change.
    const bool beganWithChange = !first.marks.empty() && first.marks.front();
    if (!beganWithChange && marks < historyCount) changes.push_back({first.start, marks});
    return changes;
}

}  // namespace modkit::morvane
