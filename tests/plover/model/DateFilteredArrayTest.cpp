/*
 * Puts a time-sorted array that owns its elements through adding, windowing, searching, copying
 * and merging, with a small element class that carries a start, a duration and a content number.
 * Add is the centre: it returns an index or a negative code, refuses duplicates, and lets the
 * element added last win over those it overlaps, which move to a separate set-aside list. A filter
 * narrows what counting, access and searches see, and changing the array drops it. The tests read
 * results back as lists of content numbers, and the fixture checks after each test that no element
 * is left alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "plover/model/DateFilteredArray.h"
#include "tests/platform/core/ThrowsInvalidArg.h"

namespace {

// A time-stamped element that counts its live instances, so that tests see what the array
// destroys and what it keeps.
class Stamp : public TimeStampedElement {
public:
    Stamp(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, int content)
        : m_start(start), m_duration(duration), m_content(content) {
        ++alive;
    }
    // Written out because the implicit copy constructor would not count, and the destructor would
    // then take the counter below zero.
    Stamp(const Stamp& other)
        : TimeStampedElement(other), m_start(other.m_start), m_duration(other.m_duration), m_content(other.m_content) {
        ++alive;
    }
    ~Stamp() override { --alive; }

    CMyOleDateTime GetDateTime() const override { return m_start; }
    // The filter goes by this night date, not by the start: a session starting at 01:00 on 13 June
    // belongs to the night of the 12th.
    CMyOleDateTime GetNCDate() const override { return m_start.GetNCDate(); }
    CMyOleDateTimeSpan GetGlobalDuration() const override { return m_duration; }
    // Compares the content number alone, so two elements with different times can be equal here.
    // The reference cast throws std::bad_cast if the other element is not a Stamp.
    bool IsContentEqual(const TimeStampedElement& other) const override {
        return dynamic_cast<const Stamp&>(other).m_content == m_content;
    }
    int Content() const { return m_content; }

    // Shared by all tests and not set back between them, so a leak in one also fails the ones that
    // run after it in the same process.
    static inline int alive = 0;

protected:
    // Keeps the dynamic type when a copy is made through the base class. The caller owns the
    // result.
    TimeStampedElement* AllocCopy() const override { return new Stamp(*this); }

private:
    CMyOleDateTime m_start;
    CMyOleDateTimeSpan m_duration;
    int m_content;
};

using Array = DateFilteredArray<Stamp>;

// June 2014, day d at h:m:s.
CMyOleDateTime At(int d, int h, int m = 0, double s = 0) {
    // The date is built to the minute and the seconds are added as a fraction of a day, so that
    // tenths of a second survive.
    CMyOleDateTime t(2014, 6, d, h, m, 0);
    return t + CMyOleDateTimeSpan(s / 86400.0);
}
CMyOleDateTimeSpan Hours(double h) {
    return CMyOleDateTimeSpan(h / 24.0);
}
// The tolerance used by many tests: neighbours may overlap by up to a minute without one being
// moved aside.
const CMyOleDateTimeSpan kOneMinute(0, 0, 1, 0);
const CMyOleDateTimeSpan kZero(0, 0, 0, 0);

// Reads through GetCount and GetAt, so with a filter set it shows only the window.
std::vector<int> Contents(const Array& a) {
    std::vector<int> out;
    for (int i = 0; i < a.GetCount(); ++i) out.push_back(a.GetAt(i)->Content());
    return out;
}

// The pointers are borrowed; the array still owns the elements and they must not be deleted here.
std::vector<int> OverlappedContents(const Array& a) {
    Array::PointerArray p;
    a.GetOverlappedElements(p);
    std::vector<int> out;
    for (Stamp* s : p) out.push_back(s->Content());
    return out;
}

class DateFilteredArrayTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, when its arrays and local elements are already
    // destroyed, so the count has to be back at 0.
    void TearDown() override { EXPECT_EQ(Stamp::alive, 0) << "elements leaked or destroyed twice"; }
};

TEST_F(DateFilteredArrayTest, TimeStampEqualityIsToTheSecondWithExactDurations) {
    const struct {
        const char* what;
        double secondsLater;
        double extraDurationSeconds;
        bool equal;
    } cases[] = {
        {"same instant", 0, 0, true},
        {"0.3 s later within the same second", 0.3, 0, true},
        {"the next second", 1, 0, false},
        {"duration 0.2 s longer", 0, 0.2, false},
    };
    // Starting at 0.1 s leaves room within the second: 0.3 s later is 0.4 s and still equal, 1 s
    // later is 1.1 s and not. The two contents differ on purpose, since the time stamp comparison
    // must ignore them.
    const Stamp a(At(10, 22, 0, 0.1), Hours(8), 1);
    for (const auto& c : cases) {
        const Stamp b(At(10, 22, 0, 0.1 + c.secondsLater),
                      Hours(8) + CMyOleDateTimeSpan(c.extraDurationSeconds / 86400), 2);
        EXPECT_EQ(a.IsTimeStampEqual(b), c.equal) << c.what;
    }
    // The end is start plus duration: 22:00 and 8 hours give 06:00 the next day.
    EXPECT_EQ(a.GetEndDateTime(), At(11, 6, 0, 0.1));
}

TEST_F(DateFilteredArrayTest, AddKeepsTimeOrderAndReturnsTheIndex) {
    Array a(kOneMinute);
    const struct {
        int day;
        int content;
        int result;
    } adds[] = {
        {10, 10, 0},             // into an empty array
        {12, 12, 1},             // later than all: the count before the call
        {11, 11, 1}, {9, 9, 0},  // earlier than all
        {13, 13, 4},
    };
    // The index is the place after sorting. Day 11 goes between 10 and 12 at index 1, and day 13
    // goes behind four elements at index 4. Eight-hour sessions on separate nights do not overlap,
    // so no negative code gets in the way.
    for (const auto& s : adds)
        EXPECT_EQ(a.Add(new Stamp(At(s.day, 22), Hours(8), s.content), false), s.result) << s.day;
    EXPECT_EQ(Contents(a), (std::vector<int>{9, 10, 11, 12, 13}));
    EXPECT_FALSE(a.IsEmpty());
}

TEST_F(DateFilteredArrayTest, DuplicatesAreRefused) {
    Array a(kOneMinute);
    ASSERT_EQ(a.Add(new Stamp(At(10, 22), Hours(8), 1), false), 0);

    // Handed over: the array destroys the duplicate.
    EXPECT_EQ(a.Add(new Stamp(At(10, 22), Hours(8), 1), false), Array::kDuplicate);
    EXPECT_EQ(Stamp::alive, 1);

    // Copied: the caller's element stays the caller's.
    Stamp mine(At(10, 22), Hours(8), 1);
    EXPECT_EQ(a.Add(&mine, true), Array::kDuplicate);
    // The one in the array and the caller's own; the refused copy leaves no third.
    EXPECT_EQ(Stamp::alive, 2);
    EXPECT_EQ(a.GetCount(), 1);

    // The scan for duplicates stops at the first earlier element: one that starts 0.4 s later,
    // equal to the second, is no duplicate and overlaps the first.
    EXPECT_EQ(a.Add(new Stamp(At(10, 22, 0, 0.4), Hours(8), 1), false), Array::kOverlapped);
}

// Equal start and duration with another content is no duplicate. The new element goes in front of
// the older one, so a search from the front meets the latest first. With zero durations and no
// tolerance, nothing counts as overlapped.
TEST_F(DateFilteredArrayTest, SameTimeStampOtherContentGoesBeforeAndOverlapsNothing) {
    Array settings(kZero);
    ASSERT_EQ(settings.Add(new Stamp(At(10, 9), kZero, 1), false), 0);
    ASSERT_EQ(settings.Add(new Stamp(At(11, 9), kZero, 3), false), 1);
    EXPECT_EQ(settings.Add(new Stamp(At(10, 9), kZero, 2), false), 0);
    EXPECT_EQ(Contents(settings), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(settings.GetOverlappedCount(), 0);
}

TEST_F(DateFilteredArrayTest, RefusedElementsStayTheCallers) {
    Array a(kOneMinute);
    CMyOleDateTime badStart = At(10, 22);
    badStart.SetStatus(COleDateTime::invalid);
    CMyOleDateTimeSpan badDuration = Hours(1);
    badDuration.SetStatus(COleDateTimeSpan::null);
    Stamp noStart(badStart, Hours(1), 1);
    Stamp noDuration(At(10, 22), badDuration, 2);
    // Unlike a duplicate, a refused element is not taken over, although false is passed. These two
    // live on the stack, so an array that deleted them would corrupt memory.
    EXPECT_EQ(a.Add(nullptr, false), Array::kRefused);
    EXPECT_EQ(a.Add(&noStart, false), Array::kRefused);
    EXPECT_EQ(a.Add(&noDuration, false), Array::kRefused);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(Stamp::alive, 2);
}

// The element added last stays, and those it overlaps by more than the tolerance move aside.
// Element 1 ends at 06:00: a start at 05:59:30 overlaps by 30 s and both stay, while 05:58:00
// overlaps by 120 s and moves it. It works forward too: a session from 22:00 to 06:00 pushes out
// those starting at 01:00 and 03:00, but not the one at 07:00. The result is then -2 instead of
// the index, although the element was added.
TEST_F(DateFilteredArrayTest, NewerElementsMoveOverlappedOnesAside) {
    struct Element {
        int day, hour, minute, second;
        double hours;
        int content;
    };
    const struct {
        const char* what;
        CMyOleDateTimeSpan tolerance;
        std::vector<Element> before;
        Element added;
        int result;
        std::vector<int> kept;
        std::vector<int> aside;
    } cases[] = {
        {"within the tolerance: both kept", kOneMinute, {{10, 22, 0, 0, 8, 1}}, {11, 5, 59, 30, 1, 2}, 1, {1, 2}, {}},
        {"the previous ends too late", kOneMinute, {{10, 22, 0, 0, 8, 1}}, {11, 5, 58, 0, 1, 2}, -2, {2}, {1}},
        {"the following start too early",
         kOneMinute,
         {{11, 1, 0, 0, 1, 1}, {11, 3, 0, 0, 1, 2}, {11, 7, 0, 0, 1, 3}},
         {10, 22, 0, 0, 8, 4},
         -2,
         {4, 3},
         {1, 2}},
        {"touching elements with no tolerance", kZero, {{10, 0, 0, 0, 12, 1}}, {10, 12, 0, 0, 12, 2}, 1, {1, 2}, {}},
        {"a tolerance that is not usable removes nothing",
         [] {
             CMyOleDateTimeSpan s(0.0);
             s.SetStatus(COleDateTimeSpan::invalid);
             return s;
         }(),
         {{10, 22, 0, 0, 8, 1}},
         {10, 23, 0, 0, 1, 2},
         1,
         {1, 2},
         {}},
        {"a negative tolerance becomes zero",
         CMyOleDateTimeSpan(-1.0 / 1440),
         {{10, 22, 0, 0, 8, 1}},
         {11, 5, 59, 30, 1, 2},
         -2,
         {2},
         {1}},
    };
    for (const auto& c : cases) {
        Array a(c.tolerance);
        // Elements within one starting list do not overlap each other, so whatever ends up aside
        // was moved by the one added next.
        for (const Element& e : c.before)
            a.Add(new Stamp(At(e.day, e.hour, e.minute, e.second), Hours(e.hours), e.content), false);
        const Element& n = c.added;
        EXPECT_EQ(a.Add(new Stamp(At(n.day, n.hour, n.minute, n.second), Hours(n.hours), n.content), false), c.result)
            << c.what;
        EXPECT_EQ(Contents(a), c.kept) << c.what;
        EXPECT_EQ(OverlappedContents(a), c.aside) << c.what;
        EXPECT_EQ(a.GetOverlappedCount(), static_cast<int>(c.aside.size())) << c.what;
    }
}

TEST_F(DateFilteredArrayTest, AnElementAlreadyAsideIsNotKeptTwice) {
    Array a(kOneMinute);
    a.Add(new Stamp(At(10, 22), Hours(8), 1), false);
    a.Add(new Stamp(At(10, 23), Hours(8), 2), false);  // 1 aside
    a.Add(new Stamp(At(10, 22), Hours(8), 1), false);  // 1 again: 2 aside, 1 kept
    // The 1 now pushed out equals the one already aside, so only one of the two objects may be
    // kept and the other must be destroyed; the fixture's count would show a leak.
    a.Add(new Stamp(At(10, 23), Hours(8), 2), false);  // 2 again: 1 aside once more
    EXPECT_EQ(Contents(a), (std::vector<int>{2}));
    EXPECT_EQ(OverlappedContents(a), (std::vector<int>{1, 2}));
}

// Sessions on the nights of 10 to 14 June; the one of night 12 starts after midnight.
void FillNights(Array& a) {
    a.Add(new Stamp(At(10, 22), Hours(8), 10), false);
    a.Add(new Stamp(At(11, 22), Hours(8), 11), false);
    // The gap to the session before is wide, so this element tests the night date alone: its
    // calendar day is the 13th, its night the 12th.
    a.Add(new Stamp(At(13, 1), Hours(6), 12), false);
    a.Add(new Stamp(At(13, 22), Hours(8), 13), false);
    a.Add(new Stamp(At(14, 22), Hours(8), 14), false);
}

// Both bounds are inclusive and the result is the number of elements in the window. The flag adds
// the last element before the window, if there is one. A window that matches nothing is still a
// filter and gives 0, while a reversed one gives -1 and leaves the whole array visible.
TEST_F(DateFilteredArrayTest, FilterWindowsByNightDates) {
    const struct {
        const char* what;
        CMyOleDateTime from, to;
        bool includePrevious;
        int result;
        bool filtered;
        std::vector<int> window;
    } cases[] = {
        {"one night, its session after midnight", At(12, 0), At(12, 0), false, 1, true, {12}},
        {"two nights", At(11, 0), At(12, 0), false, 2, true, {11, 12}},
        {"two nights and the one in force before", At(11, 0), At(12, 0), true, 3, true, {10, 11, 12}},
        {"from the first night: nothing before it", At(10, 0), At(10, 0), true, 1, true, {10}},
        {"a window after every night, with the previous", At(20, 0), At(25, 0), true, 1, true, {14}},
        {"a window before every night, with the previous", At(1, 0), At(5, 0), true, 1, true, {10}},
        {"an empty window", At(20, 0), At(25, 0), false, 0, true, {}},
        {"a reversed window", At(12, 0), At(11, 0), false, -1, false, {10, 11, 12, 13, 14}},
    };
    for (const auto& c : cases) {
        Array a(kOneMinute);
        FillNights(a);
        EXPECT_EQ(a.SetFilter(c.from, c.to, c.includePrevious), c.result) << c.what;
        EXPECT_EQ(a.IsFiltered(), c.filtered) << c.what;
        EXPECT_EQ(Contents(a), c.window) << c.what;
        CMyOleDateTime from, to;
        // GetFilter returns true only while a window is set, so it has to agree with IsFiltered.
        EXPECT_EQ(a.GetFilter(from, to), c.filtered) << c.what;
    }
}

TEST_F(DateFilteredArrayTest, AnInvalidWindowBoundLeavesTheArrayUnfiltered) {
    Array a(kOneMinute);
    FillNights(a);
    CMyOleDateTime bad = At(12, 0);
    bad.SetStatus(COleDateTime::null);
    // One unusable bound is enough to refuse the window; the result is -1 as for a reversed one,
    // and the five elements stay visible.
    EXPECT_EQ(a.SetFilter(At(11, 0), bad, false), -1);
    EXPECT_EQ(a.GetCount(), 5);
}

TEST_F(DateFilteredArrayTest, AccessIsRelativeToTheWindowAndChecked) {
    Array a(kOneMinute);
    FillNights(a);
    a.SetFilter(At(12, 0), At(13, 0), false);
    // Index 0 is the first element of the window, night 12, not night 10 at the front of the
    // array.
    EXPECT_EQ(a[0]->Content(), 12);
    EXPECT_EQ(a.GetSize(), 2);
    // Index 2 is just past the window, though the array itself holds five elements. Access must be
    // checked against the window, or a caller would get a night that was filtered out.
    for (int outside : {-1, 2, 1000}) EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(outside); })) << outside;
    a.SetFilter(At(20, 0), At(25, 0), false);
    // An empty window has no valid index, not even 0.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(0); }));
}

TEST_F(DateFilteredArrayTest, ChangesDropTheWindow) {
    Array a(kOneMinute);
    FillNights(a);
    // The window begins at night 13, so the removal below tells the two ways of counting apart:
    // index 0 in the window would be 13, but 10 is the one that goes.
    a.SetFilter(At(13, 0), At(14, 0), false);
    a.RemoveAt(0);  // counts in the whole array: night 10 goes
    EXPECT_FALSE(a.IsFiltered());
    EXPECT_EQ(Contents(a), (std::vector<int>{11, 12, 13, 14}));

    a.SetFilter(At(13, 0), At(14, 0), false);
    a.Add(new Stamp(At(20, 22), Hours(8), 20), false);
    EXPECT_FALSE(a.IsFiltered());
    EXPECT_EQ(a.GetCount(), 5);
}

TEST_F(DateFilteredArrayTest, HasElementBetweenLooksAtNightDates) {
    Array a(kOneMinute);
    EXPECT_FALSE(a.HasElementBetween(At(1, 0), At(30, 0)));
    FillNights(a);
    EXPECT_TRUE(a.HasElementBetween(At(12, 0), At(12, 0)));
    // A night date lies at midnight. The session of the 13th starts at 22:00, inside these bounds,
    // but its night date of 13 June 00:00 comes before 12:00, so it is not found.
    EXPECT_FALSE(a.HasElementBetween(At(13, 12), At(13, 23)));
}

// A model of the search: the window position of the element that starts at the date (to the
// second), or with nearestBefore the latest one that starts before it.
int ModelFind(const std::vector<double>& hours, double queryHour, bool nearestBefore) {
    // The hours ascend, so the last assignment leaves the latest earlier element. An exact match
    // returns at once and takes precedence, also in nearest mode. Equality goes through the date
    // class, so that it is to the second as in the array.
    int before = -1;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        if (At(1, 0) + Hours(hours[i]) == At(1, 0) + Hours(queryHour)) return static_cast<int>(i);
        if (hours[i] < queryHour) before = static_cast<int>(i);
    }
    return nearestBefore ? before : -1;
}

TEST_F(DateFilteredArrayTest, FindIndexAgreesWithALinearSearch) {
    // Starting with no element and going up one at a time covers the empty array, a single
    // element, and odd and even counts, where searches tend to go wrong at the edges.
    for (int n = 0; n <= 9; ++n) {
        Array a(kZero);
        std::vector<double> hours;
        for (int i = 0; i < n; ++i) {
            // Gives 0, 11, 22, 30, 41 and so on, with steps of 11, 11 and 8, so that an
            // interpolated guess does not land right by itself. Zero durations keep the elements
            // from moving each other aside, so index and content stay the same.
            hours.push_back(10.0 * i + (i % 3));  // uneven steps
            a.Add(new Stamp(At(1, 0) + Hours(hours.back()), kZero, i), false);
        }
        // One query before the first element and one after the last, which is at most at hour 82.
        std::vector<double> queries = {-5.0, 1000.0};
        for (double h : hours) {
            queries.push_back(h);
            queries.push_back(h + 0.3 / 3600);  // the same second
            // The smallest step is 8 hours, so 4 hours later lies strictly between two elements or
            // after the last.
            queries.push_back(h + 4.0);
        }
        for (double q : queries) {
            for (bool nearest : {false, true})
                EXPECT_EQ(a.FindIndex(At(1, 0) + Hours(q), nearest), ModelFind(hours, q, nearest))
                    << n << " elements, hour " << q << (nearest ? " nearest" : "");
            // The interpolated search has no nearest mode, so it is held against the exact result
            // only.
            EXPECT_EQ(a.FindIndexInterpolated(At(1, 0) + Hours(q)), ModelFind(hours, q, false))
                << n << " elements, hour " << q;
        }
    }
}

TEST_F(DateFilteredArrayTest, SearchesCountInTheWindow) {
    Array a(kOneMinute);
    FillNights(a);
    a.SetFilter(At(12, 0), At(14, 0), false);
    EXPECT_EQ(a.FindIndex(At(13, 22), false), 1);
    EXPECT_EQ(a.FindIndexInterpolated(At(13, 22)), 1);
    // Night 11 is in the array but outside the window, so the search must not find it.
    EXPECT_EQ(a.FindIndex(At(11, 22), false), -1);  // outside the window
    // The latest element before 30 June is night 14, third in the window and therefore index 2.
    EXPECT_EQ(a.FindIndex(At(30, 0), true), 2);
}

TEST_F(DateFilteredArrayTest, InterpolatedSearchOverElementsAtOneInstant) {
    // All at one instant, the interpolation factor has no value: the search starts at the first.
    Array a(kZero);
    // The contents differ, so these are no duplicates, and each new one goes in front: the array
    // holds 2, 1, 0.
    for (int i = 0; i < 3; ++i) a.Add(new Stamp(At(5, 8), kZero, i), false);
    EXPECT_EQ(a.FindIndexInterpolated(At(5, 8)), 0);
    // With first and last start equal, interpolation would divide by zero. Later and earlier dates
    // must still end in -1.
    EXPECT_EQ(a.FindIndexInterpolated(At(5, 9)), -1);
    EXPECT_EQ(a.FindIndexInterpolated(At(4, 9)), -1);
}

TEST_F(DateFilteredArrayTest, CopyClonesElementsAndWindow) {
    Array source(kOneMinute);
    FillNights(source);
    // The session from 23:00 to midnight lies inside night 14's, which started at 22:00. Night 14
    // moves aside and 99 takes its place, so the count stays five.
    source.Add(new Stamp(At(14, 23), Hours(1), 99), false);  // 14 aside
    source.SetFilter(At(12, 0), At(13, 0), false);
    // Built with another tolerance on purpose, to show that copying replaces it.
    Array copy(kZero);
    copy.Copy(source);
    EXPECT_EQ(Contents(copy), (std::vector<int>{12, 13}));
    EXPECT_EQ(OverlappedContents(copy), (std::vector<int>{14}));
    EXPECT_TRUE(copy.IsFiltered());
    // The contents match but the objects differ, so each array can destroy its own.
    EXPECT_NE(copy.GetAt(0), source.GetAt(0));
    copy.ResetFilter();
    EXPECT_EQ(copy.GetCount(), 5);
    // The tolerance came along: 99 ends 30 seconds after this one starts, and stays.
    EXPECT_EQ(copy.Add(new Stamp(At(15, 0) - CMyOleDateTimeSpan(30.0 / 86400), Hours(1), 15), false), 5);
}

TEST_F(DateFilteredArrayTest, MergeAddsCopiesAndLeavesTheOtherAlone) {
    Array mine(kOneMinute);
    mine.Add(new Stamp(At(10, 22), Hours(8), 10), false);
    Array other(kOneMinute);
    FillNights(other);
    other.Add(new Stamp(At(14, 23), Hours(1), 99), false);  // 14 aside in the other
    // The order matters because the later addition wins: had 99 been added first, 14 would have
    // pushed it aside and the result would differ from the other array.
    mine.Merge(other);
    // The other's set-aside 14 came first, then 99 moved it aside here too; 10 was a duplicate.
    EXPECT_EQ(Contents(mine), (std::vector<int>{10, 11, 12, 13, 99}));
    EXPECT_EQ(OverlappedContents(mine), (std::vector<int>{14}));
    EXPECT_EQ(Contents(other), (std::vector<int>{10, 11, 12, 13, 99}));
    // Merging with itself must change nothing, and it must not walk a list that grows while it is
    // read.
    mine.Merge(mine);
    EXPECT_EQ(mine.GetCount(), 5);
}

TEST_F(DateFilteredArrayTest, ElementListsStayOwnedByTheArray) {
    Array a(kOneMinute);
    FillNights(a);
    a.Add(new Stamp(At(14, 23), Hours(1), 99), false);
    a.SetFilter(At(12, 0), At(12, 0), false);
    Array::PointerArray all;
    // A null already in the list shows that the call appends and does not clear what the caller
    // had.
    all.Add(nullptr);
    // Counts the five kept elements, 10 to 13 and 99. The set-aside 14 is not among them.
    EXPECT_EQ(a.GetAllElements(all), 5);  // the whole array, not the window
    EXPECT_EQ(all.GetSize(), 6);          // appended
    EXPECT_EQ(all[1]->Content(), 10);
    // Destroys the kept and the set-aside elements alike. The pointers in the list dangle from
    // here on and must not be followed.
    a.RemoveAll();
    EXPECT_EQ(Stamp::alive, 0);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetOverlappedCount(), 0);
}

}  // namespace
