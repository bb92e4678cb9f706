#pragma once
// What the Tern modules' card tests share: the card's scrambling, the in-memory card, and the
// frame that every prescription upload writes around the module's own therapy bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/Collections.h"
#include "tests/plover/card/MemoryCard.h"

namespace tern_test {

using CardBytes = std::vector<BYTE>;

inline CByteArray Array(const CardBytes& b) {
    CByteArray a;
    a.SetSize(static_cast<INT_PTR>(b.size()));
    std::copy(b.begin(), b.end(), a.GetData());
    return a;
}

// As the card holds it, and back.
inline CardBytes Scrambled(CardBytes b) {
    for (BYTE& x : b) x ^= 0x5A;
    return b;
}

template <class CardType>
class CardOnMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
    CardType Card() { return CardType(std::make_unique<card_test::MemoryCard>(m_state)); }

    std::shared_ptr<card_test::MemoryCardState> m_state = std::make_shared<card_test::MemoryCardState>();
};

// The upload's head, patient area and sum, unscrambled; the names are "Dupont", "Marie",
// "Dr Special" and "Dr General".
inline void ExpectUploadFrame(const CardBytes& written, BYTE model, const std::string& serial,
                              const std::string& reference) {
    ASSERT_GT(written.size(), 37u + 161u);
    EXPECT_EQ(CardBytes(written.begin(), written.begin() + 4), (CardBytes{25, 1, 0, model}));
    EXPECT_EQ(std::string(written.begin() + 4, written.begin() + 4 + static_cast<long>(serial.size())), serial);
    EXPECT_EQ(written[16], 0);
    EXPECT_EQ(written[24], 0x04);  // mask 0x0C80 with 0x800 turned into 0x400: 0x0480
    EXPECT_EQ(written[25], 0x80);
    EXPECT_EQ(written[27], 2);
    EXPECT_EQ(std::string(written.begin() + 29, written.begin() + 29 + static_cast<long>(reference.size())), reference);
    EXPECT_EQ(written[38], 'D');  // last name, UTF-16 big-endian
    EXPECT_EQ(written[37 + 61], 'M');
    EXPECT_EQ(written[37 + 101], 'D');
    EXPECT_EQ(written[37 + 161], 'D');
    BYTE sum = 0;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (i != 26) sum = static_cast<BYTE>(sum + written[i]);
    EXPECT_EQ(written[26], sum);
}

// The user configuration every prescription of the tests carries: humidifier level 4, language 3,
// hPa, a time shift of -2 h, reminders 6, 7, 12 and 1.
template <class Settings>
void UserConfiguration(Settings& s) {
    s.SetHumidifierSetting(0x04);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(3));
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetTimeShift(-2);
    s.SetReminderFilter(6);
    s.SetReminderMask(7);
    s.SetReminderService(12);
    s.SetReminderMemoryCard(1);
}

// What an upload of that configuration writes after the module's therapy bytes, to its end.
inline const CardBytes kUserConfigurationBytes = {
    0x10,                    // humidifier byte: disabled
    0x00, 0x00, 0x00, 0x08,  // language 3
    0xFF,                    // hPa
    0xFE,                    // time shift -2
    6,    7,    12,   1,     // reminders
    1,    0,    0,           // PowerON, COM_EXT, 0
};

// `s` uploaded with the names ExpectUploadFrame knows, mask 0x0C80 (kept) and power on; the card's
// first `length` bytes unscrambled.
template <class Card, class Settings>
CardBytes UploadImage(Card& card, Settings& s, const card_test::MemoryCardState& state, std::size_t length) {
    card.SetMask(0x0C80);
    card.SetPowerON(1);
    EXPECT_EQ(card.UploadData(&s, u"Dupont", u"Marie", u"Dr Special", u"Dr General"), 1);
    EXPECT_EQ(card.GetMask(), 0x0C80);
    return Scrambled(CardBytes(state.bytes.begin(), state.bytes.begin() + static_cast<long>(length)));
}

}  // namespace tern_test
