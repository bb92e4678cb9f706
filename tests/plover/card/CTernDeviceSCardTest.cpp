// What a Tern-platform card carries besides its data: the group mask and the two options.

#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "plover/card/CTernDeviceSCard.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

// Checks how a card object keeps a 16-bit mask and two option bytes, and how these turn into
// printed setting lines. The setters feed the object directly, then the getters or GetStrSettings
// are read back. Where a medium is needed, it is a MemoryCard whose state is shared with the test,
// so the test can still look at it after the card has taken the medium over.
class CTernDeviceSCardTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(CTernDeviceSCardTest, MaskBitsAreSetAndClearedAlone) {
    CTernDeviceSCard card;
    card.SetMask(0x0C80);
    card.SetMask(0x0080);
    // Setting 0x0080 a second time must neither toggle the bit off (0x0C00) nor replace the mask
    // (0x0080).
    EXPECT_EQ(card.GetMask(), 0x0C80) << "bits set twice stay set";
    card.SetMask(0x3000);
    card.ClearMask(0x3000);
    EXPECT_EQ(card.GetMask(), 0x0C80);
    card.ClearMask(0x0800);
    card.SetMask(0x0400);
    // 0x0C80 without 0x0800 is 0x0480; 0x0400 was already set, so setting it again changes
    // nothing.
    EXPECT_EQ(card.GetMask(), 0x0480);
}

TEST_F(CTernDeviceSCardTest, OptionLinesFollowTheMaskAndTheOptionBytes) {
    struct Case {
        WORD mask;
        BYTE comExt;
        BYTE powerOn;
        std::vector<CString> lines;
    } cases[] = {
        {0x3000, 1, 0, {u"Enabling EXT. Mode of serial port", u"Disabling First Initialization"}},
        {0x3000, 0, 1, {u"Disabling EXT. Mode of serial port", u"Enabling First Initialization"}},
        {0x1000, 1, 1, {u"Enabling First Initialization"}},
        {0x2000, 1, 1, {u"Enabling EXT. Mode of serial port"}},
        {0x0FFF, 1, 1, {}},
    };
    // Bit 0x2000 lets the serial port line through and bit 0x1000 the initialization line; the
    // option byte only picks "Enabling" or "Disabling". With 0x0FFF neither bit is set, so both
    // options at 1 still give no line.
    for (const Case& c : cases) {
        CTernDeviceSCard card;
        card.SetMask(c.mask);
        card.SetCOM_EXT(c.comExt);
        card.SetPowerON(c.powerOn);
        CStringArray lines;
        // An entry already in the array shows that the settings are appended and the caller's
        // lines are kept.
        lines.Add(u"kept");
        EXPECT_EQ(card.GetStrSettings(lines), 0);
        // Fatal on a wrong count, because the loop below reads entries up to c.lines.size().
        ASSERT_EQ(lines.GetSize(), static_cast<INT_PTR>(c.lines.size() + 1)) << "mask " << c.mask;
        EXPECT_EQ(lines[0], CString(u"kept"));
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[static_cast<INT_PTR>(i + 1)], c.lines[i]) << "mask " << c.mask << " line " << i;
    }
}

TEST_F(CTernDeviceSCardTest, CopiesCarryMaskAndOptions) {
    auto state = std::make_shared<card_test::MemoryCardState>();
    CTernDeviceSCard card(std::make_unique<card_test::MemoryCard>(state));
    card.SetMask(0x2021);
    card.SetPowerON(1);
    card.SetCOM_EXT(1);
    card.SetCardType(SCARD_MAINTENANCE_CARD);
    CTernDeviceSCard copy(card);
    CTernDeviceSCard assigned;
    assigned = card;
    for (const CTernDeviceSCard* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetMask(), 0x2021);
        EXPECT_EQ(c->GetPowerON(), 1);
        EXPECT_EQ(c->GetCOM_EXT(), 1);
        EXPECT_EQ(c->GetCardType(), SCARD_MAINTENANCE_CARD);
    }
}

TEST_F(CTernDeviceSCardTest, TheBaseUploadWritesNothing) {
    auto state = std::make_shared<card_test::MemoryCardState>();
    // MemoryCard refuses a write longer than its bytes before counting it, so an empty card could
    // hide an attempted write.
    state->bytes.assign(64, 0);
    CTernDeviceSCard card(std::make_unique<card_test::MemoryCard>(state));
    EXPECT_EQ(card.UploadData(nullptr, u"Doe", u"Jane", u"", u""), 0);
    EXPECT_EQ(state->writes, 0);
}

}  // namespace
