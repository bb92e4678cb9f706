// The rewrite of a programmed-sets table: the new sets only when the device holds them as
// written, the previous ones written back otherwise, and what the device holds told when neither
// holds.

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "modules/kit/link/ProgrammedSetRewrite.h"

namespace {

// Runs modkit::ProgrammedSetRewrite against a small in-memory device and checks both the reported
// result and what the device is left holding. The fake overrides the erase, write and read steps,
// so Rewrite drives it through its own hooks while each step is logged. Link failures and wrongly
// kept values are injected by write or read number, which puts a fault in either the first attempt
// or the write-back.
struct Set {
    unsigned m_SetNumber = 0;
    BYTE value = 0;
};

// A table of four two-byte slots: "in use", then the value.
class Device : public modkit::ProgrammedSetRewrite<Set> {
public:
    // Set numbers index the table directly, so 0 to 3 fit and set 4 is refused; the tests leave
    // slot 0 empty.
    static constexpr UINT kSlots = 4;
    // Parentheses matter here: braces would give a two-element vector instead of eight zero bytes.
    std::vector<BYTE> table = std::vector<BYTE>(2 * kSlots, 0);
    std::vector<int> log;  // 0 erase, n write of set n, -1 read
    int writes = 0;
    int failWrite = -1;        // the write (counted from 0) that fails on the link
    int spoilWrite = -1;       // the write the device keeps wrong
    int failReadsFrom = 1000;  // the read (counted from 0) from which reads fail
    int reads = 0;

protected:
    void EraseSets() override {
        log.push_back(0);
        std::fill(table.begin(), table.end(), 0);
    }
    void WriteSet(const Set& set) override {
        // Logged before the possible throw, so a write that fails still shows in the expected
        // sequence.
        log.push_back(static_cast<int>(set.m_SetNumber));
        // The count runs on through the write-back and includes failed writes. With two new sets,
        // writes 0 and 1 are the first attempt, and write 3 is set 2 being written back if both
        // were tried.
        const int n = writes++;
        if (n == failWrite) throw new ProtocolException(PROTOCOL_CONNECTION, SERIAL_LINK_NO_ERROR);
        if (set.m_SetNumber >= kSlots) throw new ProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
        table[2 * set.m_SetNumber] = 1;
        table[2 * set.m_SetNumber + 1] = n == spoilWrite ? static_cast<BYTE>(set.value + 1) : set.value;
    }
    bool ReadImage(std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) override {
        log.push_back(-1);
        if (reads++ >= failReadsFrom) throw new ProtocolException(PROTOCOL_CONNECTION, SERIAL_LINK_NO_ERROR);
        values = table;
        recordSize = 2;
        slotCount = kSlots;
        return true;
    }
    bool SlotInUse(const BYTE* slot) const override { return slot[0] != 0; }
    bool SlotHolds(const BYTE* slot, const Set& set) const override { return slot[0] != 0 && slot[1] == set.value; }
    UINT FailureText() const override { return 2360; }
};

using Outcome = Device::Outcome;
const std::list<Set> kPrevious = {{1, 10}, {2, 20}, {3, 30}};
const std::list<Set> kNew = {{1, 11}, {2, 21}};

std::vector<BYTE> PreviousTable() {
    return {0, 0, 1, 10, 1, 20, 1, 30};
}

// Each row starts from the previous table. In "written back, one of them wrong", write 1 fails,
// then writes 2, 3 and 4 put back sets 1, 2 and 3; write 3 keeps 21 instead of 20, so the check
// fails and a second read follows. When the read-back fails, the table does end up right, yet the
// outcome is NotRestored because nothing could confirm it.
TEST(ProgrammedSetRewrite, TheNewSetsStandOnlyWhenTheDeviceHoldsThemAsWritten) {
    const struct {
        const char* what;
        int failWrite, spoilWrite, failReadsFrom;
        Outcome outcome;
        bool linkFailed, linkLost;
        int held;
        std::vector<BYTE> table;
        std::vector<int> log;
    } cases[] = {
        {"written and read back",
         -1,
         -1,
         1000,
         Outcome::Written,
         false,
         false,
         -1,
         {0, 0, 1, 11, 1, 21, 0, 0},
         {0, 1, 2, -1}},
        {"the link fails at the second set",
         1,
         -1,
         1000,
         Outcome::Restored,
         true,
         false,
         -1,
         PreviousTable(),
         {0, 1, 2, 0, 1, 2, 3, -1}},
        {"the device keeps a value wrong",
         -1,
         0,
         1000,
         Outcome::Restored,
         false,
         false,
         -1,
         PreviousTable(),
         {0, 1, 2, -1, 0, 1, 2, 3, -1}},
        {"the read-back fails",
         -1,
         -1,
         0,
         Outcome::NotRestored,
         true,
         true,
         -1,
         PreviousTable(),
         {0, 1, 2, -1, 0, 1, 2, 3, -1}},
        {"written back, one of them wrong",
         1,
         3,
         1000,
         Outcome::NotRestored,
         true,
         false,
         2,
         {0, 0, 1, 10, 1, 21, 1, 30},
         {0, 1, 2, 0, 1, 2, 3, -1, -1}},
        {"the link lost while writing back",
         3,
         0,
         1000,
         Outcome::NotRestored,
         false,
         true,
         -1,
         {0, 0, 1, 10, 0, 0, 0, 0},
         {0, 1, 2, -1, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Device device;
        device.table = PreviousTable();
        device.failWrite = c.failWrite;
        device.spoilWrite = c.spoilWrite;
        device.failReadsFrom = c.failReadsFrom;
        const Device::Result r = device.Rewrite(kNew, kPrevious);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.linkFailed, c.linkFailed);
        // The failure text comes only with a link failure in the first attempt; a value kept wrong
        // leaves it 0, even if the link is lost later while writing back.
        EXPECT_EQ(r.failureText, c.linkFailed ? 2360u : 0u);
        EXPECT_EQ(r.linkLost, c.linkLost);
        EXPECT_EQ(r.held, c.held);
        EXPECT_EQ(device.table, c.table);
        EXPECT_EQ(device.log, c.log);
    }
}

// The read-back must also catch slots in use that no new set accounts for: here slots 1 and 2
// match, but slot 3 still holds 30. The write-back then succeeds without an erase, since it
// overwrites all three slots.
TEST(ProgrammedSetRewrite, ALeftoverSetOrASetPastTheSlotsIsNotWhatWasWritten) {
    // A device that does not erase: the third previous set stays behind the two new ones.
    struct Sticky : Device {
        void EraseSets() override { log.push_back(0); }
    } sticky;
    sticky.table = PreviousTable();
    EXPECT_EQ(sticky.Rewrite(kNew, kPrevious).outcome, Outcome::Restored);

    Device device;
    device.table = PreviousTable();
    // Set 1 is already written when set 4 is refused, so the previous table has to be written
    // back.
    const Device::Result r = device.Rewrite({{1, 11}, {4, 41}}, kPrevious);
    EXPECT_EQ(r.outcome, Outcome::Restored);
    EXPECT_TRUE(r.linkFailed) << "the device refused the slot";
    EXPECT_EQ(device.table, PreviousTable());
}

}  // namespace
