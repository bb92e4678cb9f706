// The Tern word memory in a layout of its own, so that nothing of one personality's layout is
// taken for the platform's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/modules/tern/TernMemory.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::tern::MemoryLayout;
using devsim::tern::WordMemory;

// A small device: 4 kilowords, a ring of 0x40 words at 0x0800, headers of 6 words whose previous
// address is in words 1-2 and whose record count is word 3.
constexpr MemoryLayout kSmall{0x1000, 0x0100, 0x40,   2,      8, 14, 1, 0x0200, 0x20, 0x0300,
                              3,      0x0310, 5,      0x0400, 4, 6,  1, 0x0600, 12,   3,
                              0x0800, 0x40,   0x0C00, 0x80,   6, 1,  3, 2};

struct SmallDevice : WordMemory {
    SmallDevice() : WordMemory(kSmall) {}
    int counted = 0;
    std::vector<unsigned> ownErasures;
    void SessionCountChanged() override { ++counted; }
    void EraseOwn(unsigned code) override { ownErasures.push_back(code); }
};

struct TernMemory : ::testing::Test {
    DeviceSimulator sim{DeviceSimulator::Options{.sharedCommands = false}};
    std::shared_ptr<SmallDevice> device = std::make_shared<SmallDevice>();
    DeviceState state;

    TernMemory() { devsim::tern::InstallWordMemory(sim, device); }
    std::string Ask(char letter, const std::string& parameters = {}) {
        return sim.HandlerFor(letter)(sim, state, Command{letter, parameters}).text;
    }
};

TEST_F(TernMemory, TheDescribingAnswersFollowTheLayout) {
    EXPECT_EQ(Ask('Y'), "@Y004000800000040000800000000");
    EXPECT_EQ(Ask('y'), "@y0006000800");
    EXPECT_EQ(Ask('x'), "@x000400040601");
    EXPECT_EQ(Ask('/'), "@/000C0006000300");
    // Identity, patient information, current session (header and its two markers), compliance,
    // configuration.
    EXPECT_EQ(Ask('w'),
              "@w0000"
              "0040000100"
              "0020000200"
              "0008000800"
              "0003000300"
              "0005000310");
}

TEST_F(TernMemory, ASessionGoesOnAtTheRingsStartWithTheDevicesChecksum) {
    device->EmptyRing(0x38);  // eight words before the ring's end
    ASSERT_EQ(device->writePosition, 0x0838u);
    const std::vector<std::uint8_t> records = {0x11, 0x22, 0x33, 0x44, 0x55};
    ASSERT_TRUE(device->WriteSession({7, 0, 0, 0, 9, 0}, records));
    // Marker, six header words (the last the low byte of the sum of the others and of every
    // record byte), marker, the records two bytes a word, the odd one padded.
    const unsigned sum = 7 + 9 + 0x11 + 0x22 + 0x33 + 0x44 + 0x55;
    const std::vector<std::uint16_t> expected = {0xFEA1, 7, 0, 0, 0, 9, sum & 0xFF, 0x0392, 0x1122, 0x3344, 0x5500};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(device->RingWord(0x0838 + static_cast<unsigned>(i)), expected[i]) << i;
    EXPECT_EQ(device->memory[0x0800], 0x1122) << "the ring's end passed";
    EXPECT_EQ(device->newestSession, 0x0838u);
    EXPECT_EQ(device->writePosition, 0x0803u);
    EXPECT_EQ(device->sessionCount, 1);
    EXPECT_GE(device->counted, 2) << "emptied and written";

    // The next one points back at it, and the one in progress behind it too.
    ASSERT_TRUE(device->WriteSession({1, 0, 0, 0, 0, 0}, {}));
    EXPECT_EQ(device->RingWord(0x0803 + 1 + 1), 0x0838);
    EXPECT_EQ(device->RingWord(device->writePosition + 1), 0x0803);
    // A session longer than the ring is not written.
    EXPECT_FALSE(device->WriteSession(std::vector<std::uint16_t>(6, 0), std::vector<std::uint8_t>(200, 1)));
    EXPECT_EQ(device->sessionCount, 2);
}

TEST_F(TernMemory, ReadsWritesAndErasures) {
    device->memory[0x0201] = 0xABCD;
    EXPECT_EQ(Ask('U', "00002010002"), std::string("@U\xAB\xCD\x00\x00", 6)) << "high byte first";
    EXPECT_EQ(Ask('U', "00010000001"), "@02") << "past the end of bank 0";
    EXPECT_EQ(Ask('I',
                  "002000300"
                  "1234"
                  "5678"),
              "@I");
    EXPECT_EQ(device->memory[0x0300], 0x1234);
    EXPECT_EQ(device->memory[0x0301], 0x5678);
    EXPECT_EQ(Ask('I',
                  "0020FFFFF"
                  "1234"
                  "5678"),
              "@02");

    device->memory[0x0600] = 1;
    device->memory[0x0600 + 12 * 3 - 1] = 1;
    device->memory[0x0200] = 1;
    EXPECT_EQ(Ask('o', "A6"), "@o");  // 0x80 sets, 0x20 patient, 0x04 and 0x02
    EXPECT_EQ(device->memory[0x0600], 0);
    EXPECT_EQ(device->memory[0x0600 + 12 * 3 - 1], 0);
    EXPECT_EQ(device->memory[0x0200], 0);
    EXPECT_EQ(device->memory[0x0300], 0) << "compliance";
    EXPECT_EQ(device->ownErasures, (std::vector<unsigned>{0xA6})) << "the personality's own parts";
    EXPECT_EQ(Ask('o', "G1"), "@01");
}

}  // namespace
