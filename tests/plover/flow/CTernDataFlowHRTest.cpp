// The flow buffers of a data object: taken from a memory image within its bounds, gathered
// over joined downloads, interpreted once, copied with their flow sessions.

#include <gtest/gtest.h>

#include "plover/flow/CTernDataFlowHR.h"
#include "tests/plover/flow/FlowFixtures.h"

namespace {

using namespace flow_test;

// Addresses and lengths of the memory part count 16-bit words, while the offset and the image size
// count bytes. Mixing the two units shifts the area.
constexpr DWORD kBase = 0x8000;   // word address of the image's memory part
constexpr DWORD kStart = 0x8100;  // word address of the flow area
constexpr DWORD kOffset = 76;     // where the memory part begins in the image

const Bytes kFirst = Session(600, 0, Header(2013, 6, 14, 22, 0, 0, 1));
const Bytes kSecond = Session(600, 100, Header(2013, 6, 15, 7, 45, 0, 1));

// A memory image holding the flow area at its place.
Bytes Image(const Bytes& area) {
    // The word distance is doubled to get bytes: 76 + 0x100 * 2 = 588 is where the area begins.
    const std::size_t head = kOffset + (kStart - kBase) * 2;
    // The 64 filler bytes behind the area let a test ask for more words than the area has and
    // still stay inside the image.
    Bytes image(head + area.size() + 64, 0xEE);
    std::copy(area.begin(), area.end(), image.begin() + static_cast<std::ptrdiff_t>(head));
    return image;
}

// Area and image are locals that are gone on return, so the returned object can only work later if
// it took its own copy of the bytes.
CTernDataFlowHR Download(const Bytes& oldestFirst, std::size_t writePosition) {
    const Bytes area = Area(oldestFirst, writePosition, kStart);
    const Bytes image = Image(area);
    CTernDataFlowHR flow;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns an object.
    EXPECT_TRUE(
        flow.InitDataFlowHR(kBase, kStart, static_cast<DWORD>(area.size() / 2), image.data(), image.size(), kOffset));
    return flow;
}

TEST(CTernDataFlowHRTest, TakesTheAreaOnlyWhenItLiesInTheImage) {
    const Bytes area = Area(Join({Bytes(20, 0), kFirst}), 0, kStart);
    const Bytes image = Image(area);
    const DWORD words = static_cast<DWORD>(area.size() / 2);
    // The largest length that still fits: the words behind the offset less the 0x100 before the
    // area. Here that is (1288 - 76) / 2 - 256 = 350 words, 32 more than the area's 318.
    const DWORD lastWords = static_cast<DWORD>((image.size() - kOffset) / 2 - (kStart - kBase));
    // The extreme values guard against 32-bit wrap-around in the bounds check. An offset of
    // 0xFFFFFFF0 plus 512 bytes would wrap to 496 and seem to lie inside the image. A start below
    // the base would likewise wrap when subtracted.
    struct Case {
        const char* name;
        DWORD base, start, words, offset;
        bool taken;
    } cases[] = {
        {"the area", kBase, kStart, words, kOffset, true},
        {"up to the image's last byte", kBase, kStart, lastWords, kOffset, true},
        {"one word past the image", kBase, kStart, lastWords + 1, kOffset, false},
        {"start before the base", kStart + 1, kStart, words, kOffset, false},
        {"offset past the image", kBase, kStart, words, 0xFFFFFFF0, false},
        {"length that wraps", kBase, kStart, 0xFFFFFFFF, kOffset, false},
        {"start far beyond", kBase, 0xFFFFFFFF, words, kOffset, false},
        {"no words", kBase, kStart, 0, kOffset, false},
    };
    for (const Case& c : cases) {
        CTernDataFlowHR flow;
        EXPECT_EQ(flow.InitDataFlowHR(c.base, c.start, c.words, image.data(), image.size(), c.offset), c.taken)
            << c.name;
        // A refused area leaves no buffer behind, so the count tells the same story as the return
        // value.
        EXPECT_EQ(flow.GetBufferCount(), c.taken ? 1 : 0) << c.name;
    }
    CTernDataFlowHR flow;
    EXPECT_FALSE(flow.InitDataFlowHR(kBase, kStart, words, nullptr, 0, kOffset));
}

// The return value says whether there are flow sessions, the flag whether the buffers have been
// worked through. The two differ for a buffer without a header: the run returns false, yet the
// object counts as interpreted. Without a buffer both are false.
TEST(CTernDataFlowHRTest, InterpretsOnceOnDemand) {
    CTernDataFlowHR empty;
    EXPECT_FALSE(empty.RunFlowHRInterpreter());
    EXPECT_FALSE(empty.IsInterpreted());

    CTernDataFlowHR flow = Download(Join({Bytes(20, 0), kFirst, kSecond}), 300);
    EXPECT_TRUE(flow.RunFlowHRInterpreter());
    EXPECT_TRUE(flow.IsInterpreted());
    EXPECT_EQ(flow.GetFlowHR().GetSessionCount(), 2);
    // A second run reports the same success and must not add the sessions again.
    EXPECT_TRUE(flow.RunFlowHRInterpreter());
    EXPECT_EQ(flow.GetFlowHR().GetSessionCount(), 2);

    CTernDataFlowHR noSession = Download(Bytes(100, 0), 0);
    EXPECT_FALSE(noSession.RunFlowHRInterpreter());
    EXPECT_TRUE(noSession.IsInterpreted());
}

TEST(CTernDataFlowHRTest, GathersTheBuffersOfJoinedDownloads) {
    const CTernDataFlowHR older = Download(Join({Bytes(20, 0), kFirst}), 0);
    const CTernDataFlowHR without;
    const CTernDataFlowHR newer = Download(Join({Bytes(20, 0), kFirst, kSecond}), 600);
    CTernDataFlowHR joined = Download(Bytes(40, 0), 0);  // replaced on index 0
    const CTernDataFlowHR* downloads[] = {&older, &without, &newer, &newer};
    // Index 0 starts the collection afresh and drops the 40 zero bytes; later indices append. The
    // session of 14 June lies in all three gathered buffers and that of 15 June in two, yet
    // interpretation yields each once.
    for (int i = 0; i < 4; ++i) joined.ConcatenateWith(*downloads[i], i, 3);
    EXPECT_EQ(joined.GetBufferCount(), 3) << "at most the total, a download without buffer adds none";
    ASSERT_TRUE(joined.RunFlowHRInterpreter());
    const CTernFlowHRInterpreter& flow = joined.GetFlowHR();
    ASSERT_EQ(flow.GetSessionCount(), 2);
    EXPECT_TRUE(flow.GetSessionAt(0)->GetDateTime() == CMyOleDateTime(2013, 6, 14, 22, 0, 0));
    EXPECT_TRUE(flow.GetSessionAt(1)->GetDateTime() == CMyOleDateTime(2013, 6, 15, 7, 45, 0));
}

TEST(CTernDataFlowHRTest, CopyOfAnInterpretedObjectHoldsItsFlowSessions) {
    auto original = std::make_unique<CTernDataFlowHR>(Download(Join({Bytes(20, 0), kFirst, kSecond}), 300));
    ASSERT_TRUE(original->RunFlowHRInterpreter());
    CTernDataFlowHR copy;
    copy.Copy(*original);
    CTernDataFlowHR constructed(*original);
    // Resetting and then destroying the original shows that neither copy leans on its bytes or
    // sessions. Reset also clears the buffers, so a later run has nothing to interpret.
    original->Reset();
    EXPECT_EQ(original->GetBufferCount(), 0);
    EXPECT_FALSE(original->RunFlowHRInterpreter());
    original.reset();
    for (CTernDataFlowHR* c : {&copy, &constructed}) {
        EXPECT_TRUE(c->IsInterpreted());
        ASSERT_EQ(c->GetFlowHR().GetSessionCount(), 2);
        // Samples of the second session count up from 100, so index 5 holds 105.
        EXPECT_EQ(c->GetFlowHR().GetSessionAt(1)->GetValueAt(5), 105);
        EXPECT_TRUE(c->RunFlowHRInterpreter());
    }
    const CTernDataFlowHR fresh = Download(Join({Bytes(20, 0), kFirst}), 0);
    // Copying does not trigger interpretation: the buffer comes along, and the flag stays false
    // until someone asks for a run.
    CTernDataFlowHR notInterpreted(fresh);
    EXPECT_FALSE(notInterpreted.IsInterpreted());
    EXPECT_EQ(notInterpreted.GetBufferCount(), 1);
}

}  // namespace
