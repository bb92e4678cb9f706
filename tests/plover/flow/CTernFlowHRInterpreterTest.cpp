// The flow buffer cut into flow sessions: the write pointer, the ring unrolled, the walk back
// from the newest header, joined downloads and copies.

#include <gtest/gtest.h>

#include <memory>

#include "plover/flow/CTernFlowHRInterpreter.h"
#include "tests/plover/flow/FlowFixtures.h"

namespace {

using namespace flow_test;

constexpr DWORD kStart = 0x012340;  // word address of the area

// 20 bytes of older, overwritten data, then two one-minute sessions of 600 samples.
const Bytes kFirst = Session(600, 0, Header(2013, 6, 14, 22, 0, 0, 1));
// Counting from 100 instead of 0 makes the two sessions' samples differ, so a mix-up shows in the
// values.
const Bytes kSecond = Session(600, 100, Header(2013, 6, 15, 7, 45, 0, 1));
const Bytes kOldestFirst = Join({Bytes(20, 0), kFirst, kSecond});

// Callers pass temporaries that die at the end of the call's statement, so the interpreter has to
// hold its own bytes.
CTernFlowHRInterpreter Interpret(const Bytes& area) {
    return CTernFlowHRInterpreter(area.data(), static_cast<unsigned int>(area.size()), kStart);
}

// The ASSERT leaves only this helper, not the calling test; it is there so that the session
// pointers below are not used when the count is wrong.
void ExpectTwoSessions(const CTernFlowHRInterpreter& flow, const std::string& what) {
    ASSERT_EQ(flow.GetSessionCount(), 2) << what;
    const CTernFlowSessionInterpreter* first = flow.GetSessionAt(0);
    const CTernFlowSessionInterpreter* second = flow.GetSessionAt(1);
    EXPECT_TRUE(first->GetDateTime() == CMyOleDateTime(2013, 6, 14, 22, 0, 0)) << what;
    EXPECT_TRUE(second->GetDateTime() == CMyOleDateTime(2013, 6, 15, 7, 45, 0)) << what;
    EXPECT_EQ(first->GetValueCount(), 600u) << what;
    EXPECT_EQ(first->GetValueAt(1), 1) << what;
    // 100 + 599 = 699 wraps to 187 as a byte.
    EXPECT_EQ(second->GetValueAt(599), static_cast<BYTE>(100 + 599)) << what;
    EXPECT_EQ(flow.GetSessionAt(2), nullptr) << what;
}

TEST(CTernFlowHRInterpreterTest, WritePointerIsTwoWordsLowWordFirst) {
    // The pointer is reported as read, even though this address lies far outside the eight-byte
    // area.
    const Bytes area{0x23, 0x40, 0x56, 0x01, 0, 0, 0, 0};  // low word 2340, high word 5601
    EXPECT_EQ(Interpret(area).GetCurrentPtr(), 0x56012340u);
}

// With write position p, the newest p bytes sit at the front of the ring and the rest follow. For
// p = 10 the last header is split: its first 2 bytes end the ring and its other 10 begin it.
// Cutting sessions out before unrolling would miss such a header.
TEST(CTernFlowHRInterpreterTest, RingIsReadOldestByteFirstWrappedOrNot) {
    struct Case {
        const char* name;
        std::size_t writePosition;
    } cases[] = {{"write position at the ring's start", 0},
                 {"wrapped inside the first session", 300},
                 {"wrapped inside a header", 1238},
                 {"wrapped in the overwritten bytes", 10}};
    for (const Case& c : cases) {
        const CTernFlowHRInterpreter flow = Interpret(Area(kOldestFirst, c.writePosition, kStart));
        // The linear copy holds the ring alone, without the four pointer bytes but with the 20
        // overwritten ones.
        EXPECT_EQ(flow.GetLinearCopy(), kOldestFirst) << c.name;
        ExpectTwoSessions(flow, c.name);
    }
}

// The area is 1248 bytes, or 624 words, so kStart + 624 is the last pointer accepted. It stands
// for a ring just filled to its end, where the oldest byte is at the front and nothing needs
// unrolling. One word more gives no session.
TEST(CTernFlowHRInterpreterTest, PointerOutsideTheRingGivesNoSession) {
    Bytes area = Area(kOldestFirst, 0, kStart);
    struct Case {
        const char* name;
        DWORD pointer;
        int sessions;
    } cases[] = {
        {"before the start", kStart - 1, 0},
        {"on the pointer itself", kStart, 0},
        {"just past the area", kStart + static_cast<DWORD>(area.size() / 2) + 1, 0},
        {"far beyond", 0xFFFFFFFF, 0},
        {"at the ring's end", kStart + static_cast<DWORD>(area.size() / 2), 2},
    };
    for (const Case& c : cases) {
        // Only the pointer changes from case to case; the ring stays laid out from position 0. The
        // low word goes first, each word with its high byte in front.
        area[0] = static_cast<BYTE>(c.pointer >> 8);
        area[1] = static_cast<BYTE>(c.pointer);
        area[2] = static_cast<BYTE>(c.pointer >> 24);
        area[3] = static_cast<BYTE>(c.pointer >> 16);
        EXPECT_EQ(Interpret(area).GetSessionCount(), c.sessions) << c.name;
    }
    EXPECT_EQ(Interpret(Bytes{0x00, 0x01}).GetSessionCount(), 0) << "no room for the pointer";
}

TEST(CTernFlowHRInterpreterTest, OverwrittenStartOfTheOldestSessionIsCutAtTheRing) {
    // The ring keeps only 300 samples of the first session.
    const Bytes oldestFirst = Join({Bytes(kFirst.begin() + 300, kFirst.end()), kSecond});
    const CTernFlowHRInterpreter flow = Interpret(Area(oldestFirst, 0, kStart));
    ASSERT_EQ(flow.GetSessionCount(), 2);
    EXPECT_EQ(flow.GetSessionAt(0)->GetValueCount(), 300u);
    EXPECT_EQ(flow.GetSessionAt(0)->GetPosOfFirstPoint(), 300);
    EXPECT_EQ(flow.GetSessionAt(0)->GetValueAt(0), static_cast<BYTE>(300));
}

// The result is an index, and just an exact start counts. A time between the two sessions gives
// -1, not the nearer one.
TEST(CTernFlowHRInterpreterTest, SessionSearchByStartGoesBackFromTheNewest) {
    const CTernFlowHRInterpreter flow = Interpret(Area(kOldestFirst, 0, kStart));
    EXPECT_EQ(flow.GetFlowSessionAt(CMyOleDateTime(2013, 6, 15, 7, 45, 0)), 1);
    EXPECT_EQ(flow.GetFlowSessionAt(CMyOleDateTime(2013, 6, 14, 22, 0, 0)), 0);
    EXPECT_EQ(flow.GetFlowSessionAt(CMyOleDateTime(2013, 6, 15, 1, 0, 0)), -1);
    EXPECT_EQ(flow.GetFlowSessionAt(CMyOleDateTime(2014, 1, 1, 0, 0, 0)), -1);
}

TEST(CTernFlowHRInterpreterTest, AppendingKeepsEachSessionOnceAndGrowsAsNeeded) {
    const Bytes olderDownload = Area(Join({Bytes(20, 0), kFirst}), 6, kStart);
    const Bytes newerDownload = Area(kOldestFirst, 300, kStart);
    CTernFlowHRInterpreter flow;
    flow.SetPhysicalSize(10);  // far too small: the copy must grow
    // The same download twice and an older one that overlaps it: a session already known must not
    // appear again, and the order stays by time.
    for (const Bytes* download : {&olderDownload, &newerDownload, &newerDownload})
        flow.Append(download->data(), static_cast<unsigned int>(download->size()), kStart);
    ExpectTwoSessions(flow, "joined");
    // Repeated sessions are dropped from the list but their bytes stay: 632 + 2 * 1244 = 3120,
    // with the four pointer bytes of each download left out.
    EXPECT_EQ(flow.GetLinearCopy().size(), olderDownload.size() - 4 + 2 * (newerDownload.size() - 4));
}

TEST(CTernFlowHRInterpreterTest, CopiesOwnTheirBytes) {
    auto original = std::make_unique<CTernFlowHRInterpreter>(Interpret(Area(kOldestFirst, 300, kStart)));
    CTernFlowHRInterpreter copy(*original);
    CTernFlowHRInterpreter assigned;
    assigned = *original;
    EXPECT_TRUE(copy == *original);
    EXPECT_NE(copy.GetLinearCopy().data(), original->GetLinearCopy().data());
    // If a copy's sessions still pointed into the original's bytes, the checks below would read
    // freed memory.
    original->Reset();
    original.reset();
    ExpectTwoSessions(copy, "copy");
    ExpectTwoSessions(assigned, "assignment");
}

}  // namespace
