// The fixed-pressure memory card: parsing the chain of summed blocks, the session area and the
// error area; the download's codes; the prescription block, byte for byte; and both card backends
// (an image file, and PC/SC with the virtual reader, skipped where pcscd cannot run here).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/scard/CSCard.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/shrike/data/CardImages.h"
#include "tests/plover/ArchiveBytes.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using shrike::CTernStdData;
using shrike::CTernStdSCard;
using shrike::CTernStdSession;
using shrike::CTernStdSettings;
using shrike_test::BuildCard;
using shrike_test::Bytes;
using shrike_test::CardSpec;
using shrike_test::SessionBytes;
using shrike_test::ToBytes;

// Card images are built from a CardSpec and either parsed directly or laid scrambled on a card
// that CTernStdSCard reads and writes. DownloadData checks the header, reads the image and parses
// it into the data object; UploadData turns a prescription into a block, writes it and reads it
// back. The card's type, power-on byte and group mask must be set before an upload, because they
// become bytes of the block. The last tests run the whole round trip on each backend.
class CTernStdSCardTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Exclusive or is its own inverse, so the same function makes the bytes as they lie on the card
// and turns them back: 0x19 becomes 0x43, and 0x43 becomes 0x19.
Bytes Scrambled(Bytes b) {
    for (BYTE& x : b) x ^= 0x5A;
    return b;
}

// The index counts valid sessions from 0, while session numbers start at 1. The pointer still
// belongs to the data object, and it is null if the session is of another class.
CTernStdSession* SessionAt(CTernStdData& data, int i) {
    return dynamic_cast<CTernStdSession*>(data.GetTernSession(i));
}

TEST_F(CTernStdSCardTest, GoodCardFillsTheDataObject) {
    CardSpec layout;
    // A unit byte of 0xFF must come out as PRESSURE_UNIT_HPA below.
    layout.unitByte = 0xFF;
    layout.errorArea[3] = 5;  // device counter 3
    // First entry: device error 12 at 08:05 on 2 February 2026.
    for (int i = 0; i < 6; ++i) layout.errorArea[20 + i] = std::array<BYTE, 6>{5, 8, 2, 2, 26, 12}[i];
    CTernStdData data;
    ASSERT_EQ(CTernStdSCard::ParseData(data, BuildCard(layout)), 0);

    EXPECT_EQ(data.GetDownloadDateTime(), CMyOleDateTime(2026, 2, 10, 9, 12, 0));
    // Hours are not limited to a day: the card's 310 hours stay hours, and the span carries them
    // into days by itself.
    EXPECT_EQ(data.GetComplianceDuration(), CMyOleDateTimeSpan(0, 310, 25, 0));
    EXPECT_EQ(data.GetTotalSessionsCount(), 42u);
    EXPECT_EQ(data.GetSerialNumber(), CString(u"AL2450-000123"));
    EXPECT_EQ(data.GetDateTime1stCompliance(), CMyOleDateTime(2026, 1, 5, 21, 40, 0));
    EXPECT_EQ(data.GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0, 12, 30, 0));
    EXPECT_EQ(data.GetHourMeter(), CMyOleDateTimeSpan(0, 1234, 56, 0));
    EXPECT_EQ(data.GetSoftwareVersion(), CString(u"SHK 2.05"));

    ASSERT_EQ(data.GetSettingsCount(), 1);
    const CTernStdSettings* s = data.GetCurrentSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetDeviceType(), SOMNIVALE_ALDER);
    EXPECT_EQ(s->GetPatientReference(), CString(u"PAT00077"));
    EXPECT_EQ(s->GetSerialNumber(), CString(u"AL2450-000123"));
    EXPECT_EQ(s->GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(s->GetPressure(), 95u);
    EXPECT_EQ(s->GetComfortPressure(), 40u);
    EXPECT_EQ(s->GetMaxRampTime(), 30u);
    EXPECT_EQ(s->GetRampTime(), 15u);
    EXPECT_EQ(s->GetPatientPressure(), 70u);
    EXPECT_EQ(s->GetPressureAlter(), 1);
    // Reading keeps the whole byte. Only the upload reduces it to its level, 3.
    EXPECT_EQ(s->GetHumidifierSetting(), 0x23);
    EXPECT_EQ(s->GetLanguage(), static_cast<CPAP_LANGUAGE>(2));
    EXPECT_EQ(s->GetReminderFilter(), 6u);
    EXPECT_EQ(s->GetReminderMask(), 3u);
    EXPECT_EQ(s->GetReminderService(), 12u);
    EXPECT_EQ(s->GetReminderMemoryCard(), 1u);

    ASSERT_EQ(data.GetSessionCount(), 2);
    const CTernStdSession* first = SessionAt(data, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNumber(), 1u);
    EXPECT_EQ(first->GetState(), SESSION_VALID);
    EXPECT_EQ(first->GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(first->GetDateTime(), CMyOleDateTime(2026, 2, 3, 22, 30, 0));
    EXPECT_EQ(first->GetGlobalDuration(), CMyOleDateTimeSpan(0, 7, 45, 0));
    EXPECT_EQ(first->GetUsingDuration(), CMyOleDateTimeSpan(0, 7, 15, 0));
    EXPECT_EQ(first->GetRampDuration(), CMyOleDateTimeSpan(0, 0, 10, 0));
    // Session pressures keep the card's tenths, so 92.0 stands for 9.2 and is not scaled on
    // reading.
    EXPECT_EQ(first->GetMeanPressure(), 92.0);
    EXPECT_EQ(first->GetPressure(), 95.0);
    EXPECT_EQ(SessionAt(data, 1)->GetNumber(), 2u);

    EXPECT_EQ(data.GetDeviceErrorCounter(3), 5u);
    // Byte 3 of the error area serves both counters, so the single 5 set above is seen twice.
    EXPECT_EQ(data.GetHHErrorCounter(104), 5u);
    EXPECT_EQ(data.GetErrorsStackCount(), 1);
}

// A session that is not valid does not fail the card: ParseData still returns 0 and the session is
// kept with its state. When both the date and the sum are wrong, the date decides the state.
TEST_F(CTernStdSCardTest, KeptSessionsWithTheirState) {
    const struct {
        const char* name;
        SessionBytes session;
        SESSION_STATE state;
    } cases[] = {
        {"good", SessionBytes{}, SESSION_VALID},
        {"bad sum, valid values", SessionBytes{.badSum = true}, SESSION_BAD_CHECKSUM},
        {"month 13", SessionBytes{.month = 13}, SESSION_INVALID_DATE},
        {"month 13 and a bad sum", SessionBytes{.month = 13, .badSum = true}, SESSION_INVALID_DATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec layout;
        layout.sessions = {c.session};
        CTernStdData data;
        ASSERT_EQ(CTernStdSCard::ParseData(data, BuildCard(layout)), 0);
        // Valid sessions and the others are held in separate lists, so only the two counts
        // together tell that nothing was dropped.
        const int kept = data.GetSessionCount() + data.GetNotOKSessionCount();
        ASSERT_EQ(kept, 1);
        // The session is taken from whichever list holds it; asking the wrong list would hide
        // which state it was given.
        const CTernBaseSession* s = data.GetSessionCount() == 1 ? data.GetTernSession(0) : data.GetNotOKSession(0);
        EXPECT_EQ(s->GetState(), c.state);
        EXPECT_EQ(data.GetSessionCount(), c.state == SESSION_VALID ? 1 : 0);
    }
}

TEST_F(CTernStdSCardTest, RecordLengthByteOnlyMovesTheSum) {
    // With R = 12 the sum of the first 11 bytes is looked for at byte 11, the set pressure.
    CardSpec layout;
    SessionBytes s;
    // The cast keeps the low byte, as the sum on the card does: a total of 259 would be stored as
    // 3. The set pressure is thereby also a correct sum of the eleven bytes before it.
    s.setPressure = static_cast<BYTE>(s.day + s.month + s.year + s.hour + s.minute + s.totalHours + s.totalMinutes +
                                      s.usageHours + s.usageMinutes + s.meanPressure + s.rampMinutes);
    // Only the first record has its set pressure made to match. The second keeps its default
    // there, so with a length byte of 12 its sum fails and it goes to the other list.
    layout.sessions = {s, SessionBytes{.day = 9}};
    layout.recordLength = 12;
    CTernStdData data;
    ASSERT_EQ(CTernStdSCard::ParseData(data, BuildCard(layout)), 0);
    ASSERT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(data.GetTernSession(0)->GetDateTime(), CMyOleDateTime(2026, 2, 3, 22, 30, 0));
    // The second record is still read 13 bytes on: its date is its own.
    ASSERT_EQ(data.GetNotOKSessionCount(), 1);
    EXPECT_EQ(data.GetNotOKSession(0)->GetDateTime(), CMyOleDateTime(2026, 2, 9, 22, 30, 0));
}

// Blocks 1 to 5 must each have a correct sum, except that software version BETA 1.0 is let off for
// blocks 2 and 4. The sizes test the limits: the error area needs 56 bytes, so 55 fail and 56
// pass. The session area is 3 bytes and 13 for each session, so 3 + 2 * 13 bytes cannot hold a
// count of three.
TEST_F(CTernStdSCardTest, BlocksAndImageThatFailTheCard) {
    const struct {
        const char* name;
        // Each change is applied to a fresh default card, so a case differs from a good card only
        // in what it names.
        std::function<void(CardSpec&)> change;
        int expected;
    } cases[] = {
        {"bad sum in block 1", [](CardSpec& c) { c.badSumBlock = 1; }, -1},
        {"bad sum in block 2", [](CardSpec& c) { c.badSumBlock = 2; }, -1},
        {"bad sum in block 3", [](CardSpec& c) { c.badSumBlock = 3; }, -1},
        {"bad sum in block 4", [](CardSpec& c) { c.badSumBlock = 4; }, -1},
        {"bad sum in block 5", [](CardSpec& c) { c.badSumBlock = 5; }, -1},
        {"BETA 1.0, bad block 2", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 2; }, 0},
        {"BETA 1.0, bad block 4", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 4; }, 0},
        {"BETA 1.0, bad block 1", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 1; }, -1},
        {"BETA 1.0, bad block 3", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 3; }, -1},
        {"BETA 1.0, bad block 5", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 5; }, -1},
        {"no session", [](CardSpec& c) { c.sessions.clear(); }, 0},
        {"image ends inside block 3", [](CardSpec& c) { c.size = 40; }, -1},
        {"image ends before the error area", [](CardSpec& c) { c.size = shrike_test::kErrorAreaOffset + 55; }, -1},
        {"image just holds the error area", [](CardSpec& c) { c.size = shrike_test::kErrorAreaOffset + 56; }, 0},
        {"count beyond the image", [](CardSpec& c) { c.sessionCount = 0xFFFF; }, -1},
        {"count one more than the image holds",
         [](CardSpec& c) { c.size = shrike_test::kSessionAreaOffset + 3 + 2 * 13, c.sessionCount = 3; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec layout;
        c.change(layout);
        CTernStdData data;
        EXPECT_EQ(CTernStdSCard::ParseData(data, BuildCard(layout)), c.expected);
    }
    // An empty image has to be refused before its first byte is read.
    CTernStdData data;
    EXPECT_EQ(CTernStdSCard::ParseData(data, CByteArray()), -1);
}

// The prescription comes from the card's blocks and not from its sessions, so a card that has
// never been used still gives one.
TEST_F(CTernStdSCardTest, EmptySessionAreaGivesOnePrescriptionAndNoSession) {
    CardSpec layout;
    layout.sessions.clear();
    CTernStdData data;
    ASSERT_EQ(CTernStdSCard::ParseData(data, BuildCard(layout)), 0);
    EXPECT_EQ(data.GetSettingsCount(), 1);
    EXPECT_EQ(data.GetSessionCount(), 0);
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);
}

TEST_F(CTernStdSCardTest, FailedCardLeavesTheDataAsItWas) {
    CTernStdData data;
    ASSERT_EQ(CTernStdSCard::ParseData(data, BuildCard(CardSpec{})), 0);
    CardSpec broken;
    // The other serial number lies in a block that is itself correct, and the fault comes only
    // with the session count. A parser that stored values as it read them would leave this serial
    // number behind.
    broken.serial = "OTHER";
    broken.sessions = {SessionBytes{.day = 20}};
    broken.sessionCount = 0xFFFF;
    EXPECT_EQ(CTernStdSCard::ParseData(data, BuildCard(broken)), -1);
    EXPECT_EQ(data.GetSerialNumber(), CString(u"AL2450-000123"));
    EXPECT_EQ(data.GetSessionCount(), 2);
    // The count must not be 2 either: the prescription of the broken card may not be added before
    // the card has passed as a whole.
    EXPECT_EQ(data.GetSettingsCount(), 1);
}

// A card in memory with `image` on it, as the card stores it (scrambled).
std::shared_ptr<card_test::MemoryCardState> CardHolding(const CByteArray& image) {
    // The state is shared between the test and the card object built on it, so a test can look at
    // the bytes after the card object has written them.
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes = Scrambled(ToBytes(image));
    return state;
}

// The header decides before the therapy data is looked at: control 0x10 means erased and 0x11 no
// therapy data, while device type 40 or version 1 makes it another card. A header with a bad sum
// gives SCARD_E_CANCELLED, although nobody cancelled, whereas a bad later block gives the parser's
// -1.
TEST_F(CTernStdSCardTest, DownloadCodes) {
    const struct {
        const char* name;
        std::function<void(CardSpec&)> change;
        int expected;
    } cases[] = {
        {"data card", [](CardSpec&) {}, 0},
        {"control 0x12", [](CardSpec& c) { c.control = 0x12; }, 0},
        {"erased", [](CardSpec& c) { c.control = 0x10; }, CTernStdSCard::kErasedCard},
        {"another device", [](CardSpec& c) { c.deviceType = 40; }, CTernStdSCard::kOtherCard},
        {"a newer card version", [](CardSpec& c) { c.version = 1; }, CTernStdSCard::kOtherCard},
        {"control 0x11", [](CardSpec& c) { c.control = 0x11; }, CTernStdSCard::kNoTherapyData},
        {"image that does not parse", [](CardSpec& c) { c.badSumBlock = 5; }, -1},
        {"header with a bad sum", [](CardSpec& c) { c.badSumBlock = 0; }, SCARD_E_CANCELLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec layout;
        c.change(layout);
        CTernStdSCard card(std::make_unique<card_test::MemoryCard>(CardHolding(BuildCard(layout))));
        CTernStdData data;
        // The event is never set, so none of these results comes from a real cancellation.
        CEvent cancel;
        EXPECT_EQ(card.DownloadData(data, cancel), c.expected);
        CByteArray raw;
        if (c.expected == 0) {
            EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_ALDER);
            // The raw data is the full card, not just the part the parser uses. It is what a data
            // file stores and parses again on load.
            EXPECT_EQ(data.GetRawData(raw), CTernStdSCard::kCardSize);
            EXPECT_EQ(data.GetSessionCount(), 2);
        } else {
            // Nothing of a card that is refused reaches the data object.
            EXPECT_EQ(data.GetRawData(raw), 0);
            EXPECT_EQ(data.GetSessionCount(), 0);
        }
    }
    // The reader's own failure is passed on.
    auto state = CardHolding(BuildCard(CardSpec{}));
    // The card's content is good here, so the reader's failure is the only thing that can make the
    // result differ from 0.
    state->failure = 0x8010000C;
    CTernStdSCard card(std::make_unique<card_test::MemoryCard>(state));
    CTernStdData data;
    CEvent cancel;
    EXPECT_NE(card.DownloadData(data, cancel), 0);
}

// These are the values of the default card image, with the pressures in tenths. The alter value is
// left to the caller because the block does not store it as it stands: 2 is written as 0.
CTernStdSettings Prescription(int alter) {
    CTernStdSettings s;
    s.SetSerialNumber(u"AL2450-000123");
    s.SetPatientReference(u"PAT00077");
    s.SetPressure(95);
    s.SetComfortPressure(40);
    s.SetMaxRampTime(30);
    s.SetRampTime(15);
    s.SetPatientPressure(70);
    s.SetPressureAlter(alter);
    s.SetHumidifierSetting(0x23);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(2));
    s.SetReminderFilter(6);
    s.SetReminderMask(3);
    s.SetReminderService(12);
    s.SetReminderMemoryCard(1);
    s.SetTimeShift(4);
    return s;
}

// The prescription block written out by hand; `mask`, `control`, `alter`, `flag` and `sum` are
// the bytes each case changes.
Bytes HandBlock(const std::string& control, const std::string& mask, const std::string& alter, const std::string& flag,
                const std::string& sum) {
    // Two parts of 25 bytes, each behind its own length byte 0x19, with the sum at 26 between them
    // make 53 bytes. The sum is the low byte of all the others added up: with control 01, mask
    // 0C80, alter 01 and flag 01 they total 1680, which is 0x690, so the sum is 0x90. A changed
    // byte changes the sum by the same amount, so it has to be worked out again.
    return plover_test::Hex("19" +                        // 0: length of the first part
                            control +                     // 1: control, 1 patient card, 9 other cards
                            "00"                          // 2: version
                            "27"                          // 3: device type 39
                            "414C323435302D303030313233"  // 4-16: "AL2450-000123"
                            "00000000000000" +            // 17-23: zero padding to 20
                            mask +                        // 24-25: group mask, high byte first
                            sum +                         // 26: sum of 0-25 and 27-52
                            "19"                          // 27: length of the second part
                            "5041543030303737"            // 28-35: "PAT00077"
                            "5F"                          // 36: set pressure 95
                            "28"                          // 37: comfort pressure 40
                            "1E"                          // 38: maximum ramp time 30
                            "0F"                          // 39: ramp time 15
                            "46" +                        // 40: patient pressure 70
                            alter +                       // 41: pressure alter, 1 only when the switch is 1
                            "03"                          // 42: humidifier level of 0x23
                            "02"                          // 43: language
                            "06"                          // 44: reminder filter
                            "03"                          // 45: reminder mask
                            "0C"                          // 46: reminder service
                            "01"                          // 47: reminder memory card
                            "04"                          // 48: time shift
                            "00"                          // 49: pressure unit cmH2O
                            "01" +                        // 50: power-on byte
                            flag +                        // 51: humidifier-group flag
                            "00");                        // 52
}

// A mask with the humidifier group 0x0400 also gets 0x0800 before it is written, so 0x0480 becomes
// 0x0C80. The flag at byte 51 then tells the two meanings of 0x0800 apart: 1 with a level, 0 when
// the humidifier is disabled. The maintenance card changes the control byte from 1 to 9, which
// with alter 0 instead of 1 lifts the sum from 0x90 to 0x97.
TEST_F(CTernStdSCardTest, PrescriptionBlockByteForByte) {
    const struct {
        const char* name;
        SCARD_CARD_TYPE type;
        WORD mask;
        int alter;
        Bytes expected;
        // The upload changes the mask kept in the card object too, so a second upload with the
        // same object starts from the widened one.
        WORD maskAfter;
    } cases[] = {
        {"humidifier group", SCARD_PATIENT_CARD, 0x0480, 1, HandBlock("01", "0C80", "01", "01", "90"), 0x0C80},
        {"humidifier disabled", SCARD_PATIENT_CARD, 0x0880, 1, HandBlock("01", "0880", "01", "00", "8B"), 0x0880},
        {"pressure only", SCARD_PATIENT_CARD, 0x0080, 1, HandBlock("01", "0080", "01", "00", "83"), 0x0080},
        {"maintenance card, alter 2", SCARD_MAINTENANCE_CARD, 0x0480, 2, HandBlock("09", "0C80", "00", "01", "97"),
         0x0C80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_shared<card_test::MemoryCardState>();
        // The card is larger than the block and starts as zeros, so the bytes compared below can
        // only come from the upload.
        state->bytes.assign(256, 0);
        CTernStdSCard card(std::make_unique<card_test::MemoryCard>(state));
        card.SetCardType(c.type);
        card.SetPowerON(1);
        card.SetMask(c.mask);
        CTernStdSettings s = Prescription(c.alter);
        ASSERT_EQ(card.UploadData(&s, u"", u"", u"", u""), 1);
        // The block lies scrambled on the card, so it is turned back before being compared with
        // the plain bytes.
        EXPECT_EQ(Scrambled(Bytes(state->bytes.begin(), state->bytes.begin() + CTernStdSCard::kUploadSize)),
                  c.expected);
        EXPECT_EQ(card.GetMask(), c.maskAfter);
    }
}

TEST_F(CTernStdSCardTest, UploadThatDoesNotReadBackOrIsNotAPrescriptionGivesZero) {
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes.assign(256, 0);
    // Byte 40 carries the patient pressure. One byte that does not read back as written is enough
    // to fail the upload.
    state->stuckByte = 40;
    CTernStdSCard card(std::make_unique<card_test::MemoryCard>(state));
    card.SetMask(0x0480);
    CTernStdSettings s = Prescription(1);
    EXPECT_EQ(card.UploadData(&s, u"", u"", u"", u""), 0);
    // The mask is widened even though the upload failed, so a caller that tries again with this
    // object does so with 0x0C80.
    EXPECT_EQ(card.GetMask(), 0x0C80);
    EXPECT_EQ(card.UploadData(nullptr, u"", u"", u"", u""), 0);
    CTernBaseSettings other;
    // A base settings record is not a fixed-pressure prescription. It is refused with 0, like a
    // null pointer, and not by an exception.
    EXPECT_EQ(card.UploadData(&other, u"", u"", u"", u""), 0);
}

// Reads the card, parses it, keeps it in a data file and loads that again; then writes a
// prescription and reads it back. `onCard` gives the card's bytes as they lie on the card now.
void ReadStoreWrite(const std::function<Bytes()>& onCard) {
    // No backend is passed in, so the card object has to find the one that the calling fixture
    // prepared.
    CTernStdSCard card;
    CTernStdData data;
    CEvent cancel;
    // A failed assertion leaves only this function, not the test that called it. Since the call is
    // the last statement there, nothing runs on after a failure.
    ASSERT_EQ(card.DownloadData(data, cancel), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);

    const Bytes file = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    CTernStdData loaded;
    EXPECT_EQ(plover_test::Loaded(file, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    ASSERT_EQ(loaded.GetSessionCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(loaded.GetTernSession(i)->IsContentEqual(*data.GetTernSession(i)));
    ASSERT_NE(loaded.GetCurrentSettings(), nullptr);
    EXPECT_TRUE(loaded.GetCurrentSettings()->IsContentEqual(*data.GetCurrentSettings()));
    // Storing the loaded object must give the same bytes again, which also covers stored fields
    // that the comparisons above do not look at.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), file);

    card.SetPowerON(1);
    // The mask is set after the download and before the upload, which reads it. The expected block
    // is that of the first byte-for-byte case, with control byte 01 although no card type is set
    // here.
    card.SetMask(0x0480);
    CTernStdSettings s = Prescription(1);
    ASSERT_EQ(card.UploadData(&s, u"", u"", u"", u""), 1);
    const Bytes expected = HandBlock("01", "0C80", "01", "01", "90");
    // The bytes are fetched only now, after the upload, so they show what the backend holds and
    // not what the card object believes it wrote.
    const Bytes now = onCard();
    // The range below runs kUploadSize bytes from the start, so a shorter image has to stop the
    // function here.
    ASSERT_GE(now.size(), expected.size());
    EXPECT_EQ(Scrambled(Bytes(now.begin(), now.begin() + CTernStdSCard::kUploadSize)), expected);
}

using ShrikeCardImageFile = card_test::CardImageFileTest;

TEST_F(ShrikeCardImageFile, ReadStoreWrite) {
    // The image must be in place before the call, because the round trip begins with a download.
    m_file.Put(Scrambled(ToBytes(BuildCard(CardSpec{}))));
    ReadStoreWrite([this] { return m_file.Image(); });
}

using ShrikeCardOnPcsc = card_test::CardOnPcscTest;

TEST_F(ShrikeCardOnPcsc, ReadStoreWrite) {
    // Without an inserted card the round trip would fail at its first step for an unrelated
    // reason, so the test stops here if the reader does not take it.
    ASSERT_TRUE(m_reader.Insert(Scrambled(ToBytes(BuildCard(CardSpec{})))));
    ReadStoreWrite([this] { return m_reader.Image(); });
}

}  // namespace
