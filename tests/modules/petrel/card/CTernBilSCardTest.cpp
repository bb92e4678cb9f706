// The bilevel memory card: a card image parsed block by block into a data object (its stack read
// backwards with the wrap, its sessions searched from the end), cards that do not check left
// without effect, the header checks of a read, and the settings card written byte for byte.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/kit/card/CardTexts.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "tests/modules/kit/tern/card/TernCardTest.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using petrel::CTernBilData;
using petrel::CTernBilSCard;
using petrel::CTernBilSession;
using petrel::CTernBilSettings;
using petrel_test::Bytes;

using tern_test::Array;
using tern_test::Scrambled;

CMyOleDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return CMyOleDateTime(y, mo, d, h, mi, s);
}

// The using-declaration lifts the temporary settings stack to public access, so a test can read
// what the parse left there. The struct adds no state, so it passes to ParseData as an ordinary
// data object.
struct Probe : CTernBilData {
    using CTernBaseData::m_TempSettings;
};

class CTernBilSCardTest : public ::testing::Test {
protected:
    // Runs before each test, so no test relies on an earlier one having registered the strings.
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(CTernBilSCardTest, CardImageFillsTheDataObject) {
    Probe data;
    ASSERT_EQ(CTernBilSCard::ParseData(data, Array(petrel_test::NightsCard())), 0);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_MAPLEST);
    EXPECT_EQ(data.GetSoftwareVersion(), CString(u"VER: B012345"));
    EXPECT_TRUE(data.GetDownloadDateTime() == At(2021, 4, 22, 9, 15, 30));
    // The card's own total is a separate field: it says 120 although two sessions are found below,
    // numbered 2 and 1.
    EXPECT_EQ(data.GetTotalSessionsCount(), 120u);
    petrel::_BILTERN_TEMP_PARAMETERS t;
    data.GetTemporaryParameters(t);
    EXPECT_EQ(t.Field3, 3);
    // All four bytes differ, so a field read in the wrong byte order cannot pass.
    EXPECT_EQ(t.Field5, 0x12345678u);
    EXPECT_EQ(t.Field12, 2);
    EXPECT_EQ(data.GetSerialNumber(), CString(u"SN2490000123"));
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));
    EXPECT_TRUE(data.GetTargetDateReminderService() == At(2022, 7, 2, 0, 0));

    const CTernBilSettings& current = *data.GetCurrentSettings();
    EXPECT_EQ(current.GetPatientReference(), CString(u"REF12345"));
    // The value is greater than 0xFF, so a read of one byte alone would fail here.
    EXPECT_EQ(current.GetLanguageDefined(), 0x102u);
    EXPECT_EQ(current.GetTimeCounterHour(), 1234);
    EXPECT_EQ(current.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(current.GetHumidifierSetting(), 0x33);
    // Block 7: the detection values 21 to 30; its therapy fields give way to the newest stack
    // record's once the history is registered.
    const struct {
        const char* name;
        // The detection values run on from 21 to 30, so a field read one place off shows a
        // neighbour's number, and the name tells which one it was.
        int value, expected;
    } detection[] = {
        {"NormalLimit", current.GetNormalLimit(), 21},
        {"FlowLimit", current.GetFlowLimit(), 22},
        {"ExpertLimit", current.GetExpertLimit(), 23},
        {"SurfaceLimit", current.GetSurfaceLimit(), 24},
        {"TempsMiniRonflHaut", current.GetTempsMiniRonflHaut(), 25},
        {"PourcentDimAmpHypop", current.GetPourcentDimAmpHypop(), 26},
        {"TpsMiniHypop", current.GetTpsMiniHypop(), 27},
        {"TpsPause", current.GetTpsPause(), 28},
        {"PourcentDimAmpPause", current.GetPourcentDimAmpPause(), 29},
        {"SeuilDetPauseCentrale", current.GetSeuilDetPauseCentrale(), 30},
        {"IPAP", current.GetIPAPSetting(), 170},
    };
    // IPAP is still 170, the value from the card's settings block. The stack records carry 160 to
    // 169, so a parse alone has not yet put a stack record's value in its place.
    for (const auto& d : detection) EXPECT_EQ(d.value, d.expected) << d.name;

    // The stack from record 2 backwards, wrapping from 0 to 9.
    ASSERT_EQ(data.m_TempSettings.size(), 10u);
    // Entry i holds record (2 - i + 10) % 10: entry 2 is record 0, entry 3 wraps to record 9, and
    // entry 9 ends at record 3.
    const int order[] = {2, 1, 0, 9, 8, 7, 6, 5, 4, 3};
    for (std::size_t i = 0; i < 10; ++i) {
        const auto* s = dynamic_cast<const CTernBilSettings*>(data.m_TempSettings[i].get());
        // Stops the test before a null pointer is used, should an entry not be a bilevel settings
        // object.
        ASSERT_NE(s, nullptr);
        // Pressures follow the record's place on the card, not its place in the list: entry 3 is
        // record 9 and must show 99, with an IPAP of 169.
        EXPECT_EQ(s->GetConsPressure(), 90 + order[i]) << i;
        EXPECT_EQ(s->GetIPAPSetting(), 160 + order[i]) << i;
        EXPECT_EQ(s->GetDeviceType(), SOMNIVALE_MAPLEST) << i;
    }

    CByteArray patient;
    data.GetInfosPat(patient);
    ASSERT_EQ(patient.GetSize(), 512);
    EXPECT_EQ(patient[1], 'D');

    // The nearer the end numbered counter - 1, the other counter - 2.
    ASSERT_EQ(data.GetSessionCount(), 2);
    // The card is searched from its end, yet the data object lists sessions oldest first, so index
    // 1 is the record nearest the end.
    const auto* older = dynamic_cast<CTernBilSession*>(data.GetTernSession(0));
    const auto* newer = dynamic_cast<CTernBilSession*>(data.GetTernSession(1));
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->GetNumber(), 2u);
    EXPECT_EQ(older->GetNumber(), 1u);
    EXPECT_TRUE(newer->GetDateTime() == At(2024, 3, 14, 22, 30));
    EXPECT_EQ(newer->GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(newer->GetState(), SESSION_VALID);
    EXPECT_EQ(newer->GetSessionSettings().GetDeviceType(), SOMNIVALE_MAPLEST);
}

// Here the card image goes in as raw data and SortSessionFromDLD parses it. Unlike a bare
// ParseData, this also registers the settings history, which is why the settings count is checked.
TEST_F(CTernBilSCardTest, SortingACardImageRegistersItsSettings) {
    CTernBilData data;
    data.SetRawData(Array(petrel_test::NightsCard()));
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
    EXPECT_GT(data.GetSettingsCount(), 0);
    // The newest record's therapy fields; the card's own fields stay.
    EXPECT_EQ(data.GetCurrentSettings()->GetPatientReference(), CString(u"REF12345"));
    EXPECT_EQ(data.GetCurrentSettings()->GetNormalLimit(), 21);
}

// One check byte is damaged at a time, first the header's, then those of the seven blocks. Even
// when the last block is the bad one, nothing from the good blocks before it may reach the data
// object.
TEST_F(CTernBilSCardTest, ABlockThatDoesNotCheckLeavesTheObjectAsItWas) {
    const Bytes card = petrel_test::NightsCard();
    // Where each block's check byte lies: header 18 bytes, then each block 2 + L + 1.
    const std::size_t lengths[] = {7, 6, 32, 30, 306, 140, 26};
    // The header's check byte is the last of its 18 bytes, at offset 17. It takes entry 0, so that
    // entry n of the list belongs to block n.
    std::vector<std::size_t> sums = {17};
    std::size_t at = 18;
    for (std::size_t l : lengths) {
        // Block 1 starts at 18 with L = 7, so its check byte is at 27 and block 2 starts at 28.
        // With L = 6, block 2 has its check byte at 36.
        sums.push_back(at + 2 + l);
        at += 3 + l;
    }
    for (std::size_t block = 0; block < sums.size(); ++block) {
        Bytes bad = card;
        // Flipping one bit of the check byte is enough for a mismatch and leaves the block's own
        // data intact.
        bad[sums[block]] ^= 0x01;
        CTernBilData data;
        // A value set beforehand shows that a failed parse neither overwrites nor clears what the
        // object held.
        data.SetInventoryNumber(u"KEPT");
        // Declared before the parse and anew for each block, so that it holds the texts of this
        // parse alone.
        modkit::CardTextGathering told;
        EXPECT_EQ(CTernBilSCard::ParseData(data, Array(bad)), -1) << "block " << block;
        EXPECT_EQ(data.GetInventoryNumber(), CString(u"KEPT")) << "block " << block;
        EXPECT_EQ(data.GetSessionCount(), 0) << "block " << block;
        // The header block and blocks 1 to 5 tell the card's text; the stack and the current
        // settings none.
        EXPECT_EQ(told.Texts(), block <= 5 ? std::vector<UINT>{CTernBilSCard::kTextInvalidData} : std::vector<UINT>{})
            << "block " << block;
    }
    CTernBilData data;
    {
        modkit::CardTextGathering told;
        EXPECT_EQ(CTernBilSCard::ParseData(data, CByteArray()), -1);
        // An empty image has a text of its own, different from the one for a block that does not
        // check.
        EXPECT_EQ(told.Texts(), std::vector<UINT>{CTernBilSCard::kTextNoData});
    }
    Bytes cut = card;
    // By the lengths above the blocks end at offset 586, so this cut leaves all seven whole with
    // 14 bytes after them. The card must still be refused.
    cut.resize(600);
    EXPECT_EQ(CTernBilSCard::ParseData(data, Array(cut)), -1);
    // A stack index outside the stack.
    EXPECT_EQ(CTernBilSCard::ParseData(data, Array(petrel_test::NightsCard(3, 10))), -1);
}

TEST_F(CTernBilSCardTest, ExtraBlockBytesAndMismatchedRecords) {
    // Block 2 with two bytes more than its fields: covered by its sum, ignored.
    const std::size_t block2 = 18 + 3 + 7;
    // block2 is 28, past the 18 header bytes and the 3 + 7 bytes of block 1.
    Bytes card = petrel_test::NightsCard();
    card[block2 + 1] = 8;
    // The new bytes go behind the block's six field bytes, at offset 36, and push its check byte
    // from 36 to 38. The length byte was raised from 6 to 8 to match.
    card.insert(card.begin() + static_cast<std::ptrdiff_t>(block2 + 2 + 6), {0x11, 0x22});
    // 0x11 + 0x22 makes 0x33, and the cast keeps the sum within one byte. The changed length byte
    // is not added, since the sum does not cover it.
    card[block2 + 2 + 8] = static_cast<BYTE>(card[block2 + 2 + 8] + 0x33);
    CTernBilData data;
    ASSERT_EQ(CTernBilSCard::ParseData(data, Array(card)), 0);
    EXPECT_EQ(data.GetTotalSessionsCount(), 120u);
    EXPECT_EQ(data.GetSessionCount(), 2);

    // The older record claims one block more than it holds: skipped, and the search goes on.
    Bytes wrong = petrel_test::NightsCard();
    const std::size_t older = wrong.size() - 2 * 112;
    // The older record starts 224 bytes before the end. Its block count becomes 4 where it holds
    // 3.
    wrong[older + 2 + 0x33] = 4;
    CTernBilData one;
    ASSERT_EQ(CTernBilSCard::ParseData(one, Array(wrong)), 0);
    ASSERT_EQ(one.GetSessionCount(), 1);
    // Dropping the older record does not shift the number of the newer one.
    EXPECT_EQ(one.GetTernSession(0)->GetNumber(), 2u);
}

TEST_F(CTernBilSCardTest, TheNewestRecordTakesTheBytesToTheCardsEnd) {
    // Each record is 112 bytes; the newer one is the card's last.
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Bytes&);
        std::vector<unsigned> numbers;  // newest first
    } cases[] = {
        {"bytes after the newest record",
         [](Bytes& c) {
             c.insert(c.end(), {0x00, 0x11, 0x22, 0x33, 0x44});
         },
         {2, 1}},
        {"the newest record's end marker damaged", [](Bytes& c) { c[c.size() - 112 + 86] = 0x55; }, {2}},
        {"a start marker too near the end",
         [](Bytes& c) {
             // Four bytes cannot hold a record of 112, so the search must pass this marker over
             // and still find both records.
             c.insert(c.end(), {0xFE, 0xA1, 0x03, 0x92});
         },
         {2, 1}},
    };
    for (const auto& c : cases) {
        Bytes card = petrel_test::NightsCard();
        c.change(card);
        CTernBilData data;
        ASSERT_EQ(CTernBilSCard::ParseData(data, Array(card)), 0) << c.what;
        ASSERT_EQ(data.GetSessionCount(), static_cast<int>(c.numbers.size())) << c.what;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            // Expected numbers are listed newest first and sessions are stored oldest first, so
            // the index runs backwards: with two sessions, i = 0 reads session 1.
            const auto* s = data.GetTernSession(static_cast<int>(c.numbers.size() - 1 - i));
            EXPECT_EQ(s->GetNumber(), c.numbers[i]) << c.what;
            EXPECT_EQ(s->GetState(), SESSION_VALID) << c.what;
        }
    }
    // Behind the damaged marker the older record stands alone, with its own start.
    Bytes card = petrel_test::NightsCard();
    card[card.size() - 112 + 86] = 0x55;
    CTernBilData data;
    ASSERT_EQ(CTernBilSCard::ParseData(data, Array(card)), 0);
    ASSERT_EQ(data.GetSessionCount(), 1);
    // The date must not be the damaged record's 22:30 on 14 March. The number 2 expected for this
    // case above shows that numbers are given in the order records are found, not read from the
    // record.
    EXPECT_FALSE(data.GetTernSession(0)->GetDateTime() == At(2024, 3, 14, 22, 30));
}

using CardOnMemory = tern_test::CardOnMemoryTest<CTernBilSCard>;

// Each case changes a single header byte and expects its own result code, with no raw data taken
// over. The untouched card afterwards shows that the same path succeeds.
TEST_F(CardOnMemory, DownloadChecksTheHeaderBeforeReadingTheCard) {
    const struct {
        const char* what;
        std::size_t at;
        BYTE value;
        int result;
    } cases[] = {
        {"erased card", 1, 0x10, CTernBilSCard::kErasedCard},
        {"control byte 3", 1, 0x03, CTernBilSCard::kWrongCard},
        {"layout version 1", 2, 0x01, CTernBilSCard::kUnknownLayout},
        {"another model", 3, 0x29, CTernBilSCard::kWrongCard},
    };
    for (const auto& c : cases) {
        Bytes fields = petrel_test::kCardHeader;
        fields[c.at] = c.value;
        m_state->bytes = Scrambled(petrel_test::Join({tern_test::CardHeader(fields), Bytes(600, 0)}));
        CTernBilData data;
        CEvent cancel;
        EXPECT_EQ(Card().DownloadData(data, cancel), c.result) << c.what;
        EXPECT_EQ(data.RawData().GetSize(), 0) << c.what;
    }
    m_state->bytes = Scrambled(petrel_test::NightsCard());
    CTernBilData data;
    CEvent cancel;
    ASSERT_EQ(Card().DownloadData(data, cancel), 0);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_MAPLEST);
    // The download leaves the raw image in the data object, and the sort then builds the sessions
    // from it.
    EXPECT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
}

TEST_F(CardOnMemory, AReadThatFailsTellsItsText) {
    using Texts = std::vector<UINT>;
    // The reads: the header, then the card whole.
    const struct {
        const char* what;
        // Used twice: the memory fails with this code, and DownloadData must hand the same code
        // back unchanged.
        int failure;
        // Counts the reads that succeed before the failure: 0 makes the header read fail, 1 lets
        // the header through and fails the read of the whole card.
        int goodReads;
        Texts texts;
        DeviceType model;  // what the data object is left with
    } reads[] = {
        {"the header cannot be read",
         static_cast<int>(0x8010000C),
         0,
         {CTernBilSCard::kTextCannotRead},
         DEVICE_TYPE_NONE},
        {"the card cannot be read",
         static_cast<int>(0x8010000C),
         1,
         {CTernBilSCard::kTextCannotRead},
         SOMNIVALE_MAPLEST},
        {"the read is stopped", CTernBilSCard::kCancelled, 1, {}, SOMNIVALE_MAPLEST},
    };
    for (const auto& c : reads) {
        m_state->bytes = Scrambled(petrel_test::NightsCard());
        // The memory state lasts for the whole test, so each case sets its failure and read count
        // again.
        m_state->failure = c.failure;
        m_state->goodReads = c.goodReads;
        CTernBilData data;
        CEvent cancel;
        modkit::CardTextGathering told;
        EXPECT_EQ(Card().DownloadData(data, cancel), c.failure) << c.what;
        EXPECT_EQ(told.Texts(), c.texts) << c.what;
        // Once the header has been read, the model it names stays in the data object even though
        // the card itself never arrived.
        EXPECT_EQ(data.GetDeviceType(), c.model) << c.what;
        EXPECT_EQ(data.RawData().GetSize(), 0) << c.what;
    }
}

// The therapy values all differ, so two swapped fields would show in the written image.
CTernBilSettings Prescription() {
    CTernBilSettings s(SOMNIVALE_MAPLEST);
    s.SetSerialNumber(u"SN2490000123");
    s.SetPatientReference(u"PATREF01");
    s.SetConsPressure(90);
    s.SetPatientPressure(85);
    s.SetHighPressureSetting(160);
    s.SetLowPressureSetting(60);
    s.SetComfortPressure(45);
    s.SetBackUpFrequency(125);
    s.SetIERatio(110);
    s.SetSensibiliteInspiBil(4);
    s.SetSensibiliteExpiBil(7);
    s.SetRiseTime(2);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetEnableDisableFlag(0x09);
    s.SetCalibrationFlag(0x03);
    tern_test::UserConfiguration(s);
    return s;
}

TEST_F(CardOnMemory, UploadWritesTheSettingsCard) {
    // Filling the memory beforehand makes a write past the 577 bytes of the image visible.
    m_state->bytes.assign(1024, 0x5A);
    CTernBilSCard card = Card();
    CTernBilSettings s = Prescription();
    const Bytes written = tern_test::UploadImage(card, s, *m_state, 577);
    tern_test::ExpectUploadFrame(written, 0x2B, "SN2490000123", "PATREF01");
    EXPECT_EQ(written[28], 0x23);
    Bytes therapy = {90, 85, 160, 60, 45, 125, 110, 4, 7, 2, 15, 30, 0x09, 0x03};  // 549-562, then 563-576
    therapy.insert(therapy.end(), tern_test::kUserConfigurationBytes.begin(), tern_test::kUserConfigurationBytes.end());
    // Comparing up to the end also fixes the length: 14 therapy and 14 user bytes from 549 end
    // exactly at 577.
    EXPECT_EQ(Bytes(written.begin() + 549, written.end()), therapy);
    EXPECT_EQ(m_state->bytes[600], 0x5A);  // the rest of the card untouched

    // With the humidifier group alone the byte carries the level; 2480 has its own device byte.
    CTernBilSCard other = Card();
    other.SetMask(0x0400);
    CTernBilSettings maple = Prescription();
    maple.ChangeDeviceType(SOMNIVALE_MAPLE);
    maple.SetHumidifierSetting(0x04);
    // Success is 1 here and refusal 0, unlike ParseData, where 0 is success.
    ASSERT_EQ(other.UploadData(&maple, u"", u"", u"", u""), 1);
    // The memory holds 0x6E, and XOR with 0x5A turns it back into 0x34, whose low digit is the
    // level 4 set above.
    EXPECT_EQ(m_state->bytes[563] ^ 0x5A, 0x34);
    EXPECT_EQ(m_state->bytes[3] ^ 0x5A, 0x2A);
}

TEST_F(CardOnMemory, UploadRefusesWhatTheCardCannotCarry) {
    m_state->bytes.assign(1024, 0x5A);
    CTernBilSCard card = Card();
    EXPECT_EQ(card.UploadData(nullptr, u"", u"", u"", u""), 0);
    CTernBaseSettings base;
    EXPECT_EQ(card.UploadData(&base, u"", u"", u"", u""), 0);
    CTernBilSettings s = Prescription();
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(32));  // no bit of the mask for it
    EXPECT_EQ(card.UploadData(&s, u"", u"", u"", u""), 0);
    // All three refusals come before the first write, so the card is left as it was.
    EXPECT_EQ(m_state->writes, 0);
    // 31 is the highest bit of a 32-bit mask, the last language that still fits.
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(31));
    EXPECT_EQ(card.UploadData(&s, u"", u"", u"", u""), 1);
    m_state->stuckByte = 100;
    m_state->bytes[100] = 0x00;  // a byte that does not take the value written
    // The same settings were accepted just before, so only the byte that kept its old value can
    // cause this 0.
    EXPECT_EQ(card.UploadData(&s, u"", u"", u"", u""), 0);
}

}  // namespace
