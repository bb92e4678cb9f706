// The settings changes the Morvane settings reports list, as tables of sessions with marked
// minutes and the entries they give: dates, pairing with the settings history, the nine-mark
// limit, the first session's start and the histories too short for the marks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/kit/morvane/analysis/SettingsChanges.h"

namespace modkit::morvane {
namespace {

// A session starting on day `day` of March 2026 at 22:00 with `minutes` recorded minutes, marked
// at the given ones.
MarkedSession Session(int day, std::size_t minutes, std::vector<std::size_t> marked) {
    MarkedSession s{CMyOleDateTime(2026, 3, day, 22, 0, 0), std::vector<bool>(minutes)};
    for (std::size_t m : marked) s.marks.at(m) = true;
    return s;
}

std::vector<std::string> Entries(const std::vector<SettingsChange>& changes) {
    std::vector<std::string> out;
    for (const SettingsChange& c : changes)
        out.push_back(c.date.FormatDateTime().ToUtf8() + " #" + std::to_string(c.history));
    return out;
}

class SettingsChanges : public ::testing::Test {
protected:
    // The dates read through the program's date format.
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

TEST_F(SettingsChanges, DatesAndPairing) {
    struct Case {
        const char* what;
        std::vector<MarkedSession> sessions;
        int history;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"no mark: the first session's start with record 0",
         {Session(1, 60, {}), Session(2, 60, {})},
         3,
         {"03/01/2026 - 22:00 #0"}},
        {"minute 0 stands for its start plus one minute",
         {Session(1, 60, {}), Session(2, 60, {0})},
         3,
         {"03/02/2026 - 22:01 #0", "03/01/2026 - 22:00 #1"}},
        {"the latest first, within a session from its last minute",
         {Session(1, 480, {}), Session(2, 480, {10, 479})},
         4,
         {"03/03/2026 - 06:00 #0", "03/02/2026 - 22:11 #1", "03/01/2026 - 22:00 #2"}},
        {"a mark in the first minute of the first session: no start entry",
         {Session(1, 60, {0}), Session(2, 60, {})},
         3,
         {"03/01/2026 - 22:01 #0"}},
        {"a history shorter than the marks lists only the paired ones",
         {Session(1, 60, {}), Session(2, 60, {5, 6, 7})},
         2,
         {"03/02/2026 - 22:08 #0", "03/02/2026 - 22:07 #1"}},
        {"no history at all", {Session(1, 60, {3})}, 0, {}},
        {"a first session that recorded no minute still gives its start",
         {Session(1, 0, {}), Session(2, 60, {1})},
         2,
         {"03/02/2026 - 22:02 #0", "03/01/2026 - 22:00 #1"}},
        {"no session", {}, 2, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Entries(CollectSettingsChanges(c.sessions, c.history)), c.entries) << c.what;
}

TEST_F(SettingsChanges, TwelveMarksListTheNineLatestThenTheFirstSettings) {
    // One mark a night from the 2nd to the 13th, none in the first night's first minute.
    std::vector<MarkedSession> sessions{Session(1, 60, {})};
    for (int day = 2; day <= 13; ++day) sessions.push_back(Session(day, 60, {30}));
    const std::vector<SettingsChange> changes = CollectSettingsChanges(sessions, 13);
    ASSERT_EQ(changes.size(), 10u);
    EXPECT_EQ(changes.front().date, CMyOleDateTime(2026, 3, 13, 22, 31, 0));
    EXPECT_EQ(changes[8].date, CMyOleDateTime(2026, 3, 5, 22, 31, 0));
    EXPECT_EQ(changes[8].history, 8);
    // The start of the first session with the settings in force then, before all twelve changes,
    // not those of the tenth latest change.
    EXPECT_EQ(changes.back().date, CMyOleDateTime(2026, 3, 1, 22, 0, 0));
    EXPECT_EQ(changes.back().history, 12);
    // A history that ends before those settings lists the nine changes alone.
    EXPECT_EQ(CollectSettingsChanges(sessions, 12).size(), 9u);
}

}  // namespace
}  // namespace modkit::morvane
