// The auto-CPAP memory card: a hand-written card parsed section by section, its settings ring
// and its session records searched from the end, damaged and truncated cards that leave the data
// object as it was, the download codes, and the 574-byte prescription image.

#include <gtest/gtest.h>

#include <memory>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/modules/kit/tern/card/TernCardTest.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using gannet::CTernAutoData;
using gannet::CTernAutoSCard;
using gannet::CTernAutoSession;
using gannet::CTernAutoSettings;
using namespace gannet_test;

using tern_test::Array;
using tern_test::Scrambled;

// Hand-built card images go through the card class on three routes here: straight into ParseData,
// through a data object with SetRawData followed by SortSessionFromDLD, and from a simulated card
// whose stored bytes are scrambled through DownloadData. Probe opens up the temporary settings, so
// that the ring records can be seen in the order they were read, before sorting dates them. The
// upload tests go the other way: Prescription supplies the settings, UploadData writes them, and
// the bytes on the simulated card are compared. Damaged input is checked as closely as good input,
// because a refused card must not leave half its values in the data object.
struct Probe : CTernAutoData {
    using CTernBaseData::m_TempSettings;
};

// kHeaderV0 on another day, its checksum following.
Bytes SessionOnDay(BYTE day) {
    // The copy keeps the shared header unchanged for the other tests. The checksum is additive, so
    // it moves by as much as the day byte: day 0x16 is 2 above the original 0x14, and byte 75
    // grows by 2, wrapping within a byte. Without this the changed header would no longer match
    // its own sum.
    Bytes h = kHeaderV0;
    h[1] = day;
    h[75] = static_cast<BYTE>(h[75] + (day - 0x14));
    return SessionRecord(h, kRecords3);
}

class CTernAutoSCardTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(CTernAutoSCardTest, CardSectionsGoToTheirFields) {
    Probe data;
    // A card without a single session byte is still a complete card and parses to 0.
    ASSERT_EQ(CTernAutoSCard::ParseData(data, Array(MakeCard(120, 3, {}))), 0);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_CEDAR);
    EXPECT_EQ(data.GetSoftwareVersion(), CString(u"VER: S012345"));
    EXPECT_EQ(data.GetDownloadDateTime(), CMyOleDateTime(2021, 4, 22, 9, 15, 30));
    EXPECT_EQ(data.GetComplianceDuration(), CMyOleDateTimeSpan(0, 300, 30, 0));
    EXPECT_EQ(data.GetTotalSessionsCount(), 120u);

    gannet::_AUTOTERN_TEMP_PARAMETERS t;
    data.GetTemporaryParameters(t);
    // The two numbers given to MakeCard come back here: the session counter 120 in Field3 and the
    // ring index 3 in Field12.
    EXPECT_EQ(t.Field3, 120);
    EXPECT_EQ(t.Field5, 0x12345678u);
    EXPECT_EQ(t.Field6, 6u);
    EXPECT_EQ(t.Field12, 3);
    EXPECT_EQ(t.Field13, 13);

    const CTernAutoSettings& s = data.CurrentSettings();
    EXPECT_EQ(s.GetPatientReference(), CString(u"REF12345"));
    EXPECT_EQ(data.GetDateTime1stCompliance(), CMyOleDateTime(2020, 1, 5, 21, 45, 0));
    EXPECT_EQ(data.GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0, 2, 15, 0));

    EXPECT_EQ(data.GetSerialNumber(), CString(u"SN2470000123"));
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));
    EXPECT_EQ(s.GetLanguageDefined(), 0x0102u);
    EXPECT_EQ(data.GetInfosStackCount(), 1);
    EXPECT_EQ(data.GetErrorsStackCount(), 0);
    EXPECT_EQ(data.GetHHErrorsStackCount(), 1);
    // One hour meter reading of 1234 h 42 min has to be readable in two ways, as a span from the
    // data object and as separate hours and minutes from the settings.
    EXPECT_EQ(data.GetHourMeter(), CMyOleDateTimeSpan(0, 1234, 42, 0));
    EXPECT_EQ(s.GetTimeCounterHour(), 1234);
    EXPECT_EQ(s.GetTimeCounterMinute(), 42);
    EXPECT_EQ(s.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(s.GetLanguage(), static_cast<CPAP_LANGUAGE>(3));
    EXPECT_EQ(s.GetReminderFilter(), 6u);
    EXPECT_EQ(s.GetReminderService(), 12u);
    // The four reminder dates all differ, so two of them landing in each other's field would be
    // noticed.
    EXPECT_EQ(data.GetTargetDateReminderFilter(), CMyOleDateTime(2021, 5, 10, 0, 0, 0));
    EXPECT_EQ(data.GetTargetDateReminderMask(), CMyOleDateTime(2021, 6, 1, 0, 0, 0));
    EXPECT_EQ(data.GetTargetDateReminderService(), CMyOleDateTime(2022, 7, 2, 0, 0, 0));
    EXPECT_EQ(data.GetTargetDateReminderMemoryCard(), CMyOleDateTime(2023, 8, 3, 0, 0, 0));
    EXPECT_EQ(s.GetLCDContrast(), 5);
    EXPECT_EQ(s.GetHumidifierSetting(), 0x33);

    // Section 7.
    EXPECT_EQ(s.GetConsPressure(), 90);
    EXPECT_EQ(s.GetPatientPressure(), 70u);
    EXPECT_EQ(s.GetMaxPressure(), 180);
    // The ring records carry their own index, 0 to 9, in this field. A value of 0x13 therefore
    // shows that the settings in force hold their own section's figures and not those of a ring
    // record.
    EXPECT_EQ(s.GetCalibrationFlag(), 0x13);
    EXPECT_EQ(s.GetNormalLimit(), 12);
    EXPECT_EQ(s.GetSurfaceLimit(), 15);
    EXPECT_EQ(s.GetIncremFl(), 19);
    EXPECT_EQ(s.GetIncremRonflHyp(), 21);
    EXPECT_EQ(s.GetDecremConsigne(), 34);
    EXPECT_EQ(s.GetSensibiliteExpi(), 48);

    CByteArray info;
    data.GetInfosPat(info);
    ASSERT_EQ(info.GetSize(), 512);
    EXPECT_EQ(info[1], 'D');

    // The ring from index 3 backwards, record 4 (no patient pressure) left out.
    const unsigned order[] = {3, 2, 1, 0, 9, 8, 7, 6, 5};
    // Ten places less the skipped one leave nine. The n-th record read is (3 + 10 - n) % 10: n = 4
    // wraps round to 9, and n = 9 would give 4, the record that is left out.
    ASSERT_EQ(data.m_TempSettings.size(), 9u);
    for (std::size_t n = 0; n < 9; ++n)
        EXPECT_EQ(dynamic_cast<const CTernAutoSettings&>(*data.m_TempSettings[n]).GetCalibrationFlag(),
                  static_cast<int>(order[n]));
}

TEST_F(CTernAutoSCardTest, RingIndexZeroReadsZeroThenNineDown) {
    Probe data;
    ASSERT_EQ(CTernAutoSCard::ParseData(data, Array(MakeCard(1, 0, {}))), 0);
    ASSERT_EQ(data.m_TempSettings.size(), 9u);
    // Here the wrap comes directly after the first record. Record 4 would be read at n = 6, so
    // leaving it out moves 3 up to that place and no gap remains in the list.
    const unsigned order[] = {0, 9, 8, 7, 6, 5, 3, 2, 1};
    for (std::size_t n = 0; n < 9; ++n)
        EXPECT_EQ(dynamic_cast<const CTernAutoSettings&>(*data.m_TempSettings[n]).GetCalibrationFlag(),
                  static_cast<int>(order[n]));
}

// The date of a ring record comes from the sessions: the newest record is paired with the latest
// settings change, the one before it with the change before that. With three records and only two
// changes the oldest has no change of its own, so it takes the start of the first night and is
// marked unreliable.
TEST_F(CTernAutoSCardTest, EachRingRecordTakesTheDateOfItsOwnChange) {
    // Three nights, the settings changed at the start of the second and the third (dated a
    // minute in); the ring's newest record is 1, then come 0 and 9, the rest is empty.
    std::vector<NightPlan> nights(3);
    // The nights fall on days 1, 5 and 9, and only the last two carry a change.
    for (int i = 0; i < 3; ++i) {
        nights[static_cast<std::size_t>(i)].day = 1 + 4 * i;
        nights[static_cast<std::size_t>(i)].settingsChange = i > 0;
    }
    // Ten records of 12 bytes, all zero to begin with. A record without patient pressure is left
    // out, so the seven places not filled below add no settings.
    Bytes ring(10 * 12, 0);
    for (auto [record, pressure] : {std::pair{9, 70}, {0, 85}, {1, 100}}) {
        const Bytes fields = {
            static_cast<BYTE>(pressure), static_cast<BYTE>(pressure), 40, 0, 30, 0, 0, 0, 0, 0x3C, 100, 0x10};
        // Records 9, 0 and 1 run from oldest to newest, so the used part of the ring crosses its
        // end: record 9 starts at byte 108, the next one at byte 0.
        std::copy(fields.begin(), fields.end(), ring.begin() + 12 * record);
    }
    CTernAutoData data;
    data.SetRawData(Array(NightsCard(nights, 0x29, 1, ring, 1)));
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    ASSERT_EQ(data.GetSessionCount(), 3);

    const struct {
        int pressure;
        CMyOleDateTime date;
        bool reliable;
    } expected[] = {
        {70, CMyOleDateTime(2024, 3, 1, 22, 30, 0), false},  // the first night's start: a guess
        {85, CMyOleDateTime(2024, 3, 5, 22, 31, 0), true},
        {100, CMyOleDateTime(2024, 3, 9, 22, 31, 0), true},
    };
    // Once dated, the settings stand oldest first, the reverse of the order in which the ring is
    // read.
    ASSERT_EQ(data.GetSettingsCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& s = dynamic_cast<const CTernAutoSettings&>(*data.GetSettings(i));
        EXPECT_EQ(s.GetConsPressure(), expected[i].pressure) << i;
        EXPECT_EQ(s.GetDate(), expected[i].date) << i;
        EXPECT_EQ(s.IsReliableTimeStamp(), expected[i].reliable) << i;
    }
    // The newest record is the one in force, on the last night and after it.
    EXPECT_EQ(data.CurrentSettings().GetConsPressure(), 100);
    const auto* lastNight = data.GetSettings(CMyOleDateTime(2024, 3, 9, 23, 0, 0), true);
    ASSERT_NE(lastNight, nullptr);
    EXPECT_EQ(dynamic_cast<const CTernAutoSettings*>(lastNight)->GetConsPressure(), 100);
    // The 6th at midnight lies between the changes of the 5th and the 9th, both at 22:31, so the
    // settings that began on the 5th must be returned.
    const auto* middle = data.GetSettings(CMyOleDateTime(2024, 3, 6, 0, 0, 0), true);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(dynamic_cast<const CTernAutoSettings*>(middle)->GetConsPressure(), 85);
}

// Numbers are given from the end of the card: the last record gets the counter less one, and each
// record found before it one less again. A session lost further back therefore does not shift the
// numbers of the newer ones.
TEST_F(CTernAutoSCardTest, SessionsAreFoundBackwardsAndNumberedDownFromTheCounter) {
    // Oldest first on the card; a record whose length does not fit its place lies between.
    const Bytes broken = {0xFE, 0xA1, 0x00, 0x01, 0x02};
    const Bytes sessions = Join({SessionOnDay(0x14), broken, SessionOnDay(0x15), SessionOnDay(0x16)});
    Bytes card = MakeCard(120, 3, sessions);
    CTernAutoData data;
    data.SetRawData(Array(card));
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    // The broken bytes make the oldest record not end where the next begins: it is skipped.
    ASSERT_EQ(data.GetSessionCount(), 2);
    // Sessions come out oldest first although they are found newest first, so index 1 is the 16th
    // with 120 - 1 = 119 and index 0 the 15th with 118.
    EXPECT_EQ(data.GetSession(1)->GetDateTime(), CMyOleDateTime(2021, 3, 16, 22, 45, 0));
    EXPECT_EQ(dynamic_cast<CTernAutoSession*>(data.GetSession(1))->GetNumber(), 119u);
    EXPECT_EQ(dynamic_cast<CTernAutoSession*>(data.GetSession(0))->GetNumber(), 118u);
    EXPECT_EQ(data.GetSession(0)->GetDataOrigin(), ORIGIN_MEMORY_CARD);

    // Three records back to back: 119, 118, 117.
    CTernAutoData three;
    three.SetRawData(Array(MakeCard(120, 3, Join({SessionOnDay(0x14), SessionOnDay(0x15), SessionOnDay(0x16)}))));
    ASSERT_EQ(three.SortSessionFromDLD(), 0);
    ASSERT_EQ(three.GetSessionCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<CTernAutoSession*>(three.GetSession(i))->GetNumber(), static_cast<unsigned>(117 + i));
    // The ring records are dated by the sessions' settings changes; the newest gives its
    // therapy fields to the settings in force, which keep what the card's other sections gave.
    EXPECT_GT(three.GetSettingsCount(), 0);
    EXPECT_EQ(three.CurrentSettings().GetPatientReference(), CString(u"REF12345"));
    EXPECT_EQ(three.CurrentSettings().GetNormalLimit(), 12);
}

// A record that fits its place by length but lacks its marker stops the search altogether. Only
// the newest is kept, numbered 10 - 1 = 9, and the intact record of the 14th in front of the
// damaged one is never reached.
TEST_F(CTernAutoSCardTest, AFittingRecordWithoutItsDataMarkerEndsTheSearch) {
    Bytes oldest = SessionOnDay(0x14);
    Bytes middle = SessionOnDay(0x15);
    // The byte is overwritten and not removed, so the record keeps its length and still ends where
    // the next one begins. A missing byte would test the length rule instead.
    middle[78] = 0x00;  // the 03 92 pair gone
    const Bytes sessions = Join({oldest, middle, SessionOnDay(0x16)});
    CTernAutoData data;
    data.SetRawData(Array(MakeCard(10, 3, sessions)));
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    ASSERT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(dynamic_cast<CTernAutoSession*>(data.GetSession(0))->GetNumber(), 9u);
}

// A failed parse must be all or nothing. The test spoils each checksum in turn and then cuts the
// card at every length, and after each failure looks for the values set beforehand.
TEST_F(CTernAutoSCardTest, ABadSumOrAShortCardLeavesTheObjectAsItWas) {
    const Bytes good = MakeCard(120, 3, SessionOnDay(0x14));
    // Offsets of each sum: the header's, then the end of each section.
    std::vector<std::size_t> sums = {kCardHeader.size()};
    std::size_t at = kCardHeader.size() + 1;
    // The bodies must be listed in the order and with the arguments MakeCard used, or the offsets
    // computed from their sizes would miss the sums. Seven sections and the header give eight
    // sums.
    for (const Bytes& body :
         {kClock, kCompliance, TempParameters(120, 3), FirstCompliance(), Identity(), Ring(), SettingsInForce()}) {
        // A section is two leading bytes, its body and one sum byte. For a body of 10 bytes
        // starting at offset s the sum lies at s + 12, and the step after push_back moves on to s
        // + 13, the next section.
        at += 2 + body.size();
        sums.push_back(at);
        ++at;
    }
    // Recognisable values are set first, because on a new object fields that were cleared could
    // not be told from fields left alone.
    const auto untouched = [](CTernAutoData& d) {
        d.SetSerialNumber(u"KEEP");
        d.SetInventoryNumber(u"INV");
        d.SetTotalSessionsCount(7);
    };
    for (std::size_t i = 0; i < sums.size(); ++i) {
        Bytes bad = good;
        // Flipping one bit always gives a different sum, whatever value stood there, while the
        // section's contents stay correct.
        bad[sums[i]] ^= 0x01;
        CTernAutoData data;
        untouched(data);
        EXPECT_EQ(CTernAutoSCard::ParseData(data, Array(bad)), -1) << "sum " << i;
        EXPECT_EQ(data.GetSerialNumber(), CString(u"KEEP")) << "sum " << i;
        EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV")) << "sum " << i;
        EXPECT_EQ(data.GetTotalSessionsCount(), 7u) << "sum " << i;
    }
    // Every shorter card: a section cut off fails, a cut in the session area only loses sessions.
    const std::size_t sessionArea = sums.back() + 1 + 512;
    for (std::size_t n = 1; n < good.size(); ++n) {
        CTernAutoData data;
        untouched(data);
        const int result =
            CTernAutoSCard::ParseData(data, Array(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n))));
        // The limit itself counts as complete: a card of exactly sessionArea bytes has every
        // section and the whole patient block, only no sessions, and gives 0. One byte less gives
        // -1.
        EXPECT_EQ(result, n < sessionArea ? -1 : 0) << n;
        if (result != 0) {
            EXPECT_EQ(data.GetSerialNumber(), CString(u"KEEP")) << n;
        }
    }
    // A ring index past the ten records.
    CTernAutoData data;
    // Valid indices run from 0 to 9, so 10 is the first one outside the ring.
    EXPECT_EQ(CTernAutoSCard::ParseData(data, Array(MakeCard(1, 10, {}))), -1);
    EXPECT_EQ(CTernAutoSCard::ParseData(data, CByteArray()), -1);
}

// An unknown unit value is not an error: the parse still answers 0 and the unit stays what a newly
// made settings object has.
TEST_F(CTernAutoSCardTest, PressureUnitOtherThanZeroOrFFLeavesTheUnit) {
    Bytes identity = Identity();
    identity[200] = 0x00;
    identity[201] = 0x05;
    // The card is put together by hand because the identity body differs from the usual one. It is
    // wrapped after the change, so its sum covers the new bytes; altering a finished card would
    // end in -1.
    const Bytes card = Join({CardHeader(), Section(kClock), Section(kCompliance), Section(TempParameters(1, 0)),
                             Section(FirstCompliance()), Section(identity), Section(Ring()), Section(SettingsInForce()),
                             PatientInfoBlock()});
    CTernAutoData data;
    ASSERT_EQ(CTernAutoSCard::ParseData(data, Array(card)), 0);
    EXPECT_EQ(data.CurrentSettings().GetPressureUnit(), CTernAutoSettings().GetPressureUnit());
}

TEST_F(CTernAutoSCardTest, SwapExchangesTheBytesOfEachCharacter) {
    // The swap works in place: 0x4100 becomes 0x0041, the letter A, and 0x4200 becomes 0x0042, the
    // letter B.
    CString text(u"\u4100\u4200");
    CTernAutoSCard::SwapWCHARCString(text);
    EXPECT_EQ(text, CString(u"AB"));
}

using CardOnMemory = tern_test::CardOnMemoryTest<CTernAutoSCard>;

TEST_F(CardOnMemory, DownloadChecksTheHeaderBeforeReadingTheCard) {
    struct Case {
        const char* what;
        std::size_t at;
        BYTE value;
        int result;
    };
    const Case cases[] = {
        {"erased card", 1, 0x10, CTernAutoSCard::kErasedCard},
        {"control byte 3", 1, 0x03, CTernAutoSCard::kWrongControl},
        {"layout version 2", 2, 0x02, CTernAutoSCard::kUnknownLayout},
        {"another model", 3, 39, CTernAutoSCard::kUnknownLayout},
    };
    for (const Case& c : cases) {
        Bytes fields = kCardHeader;
        fields[c.at] = c.value;
        // CardHeader is built from the altered fields, so the header's own check passes and the
        // result comes from the field under test. With a stale sum all four cases would give the
        // same general code.
        m_state->bytes = Scrambled(Join({CardHeader(fields), Bytes(600, 0)}));
        CTernAutoData data;
        CEvent cancel;
        EXPECT_EQ(Card().DownloadData(data, cancel), c.result) << c.what;
        CByteArray raw;
        // A refused card leaves neither raw bytes nor a device type behind, so a later parse
        // cannot work on a card that was turned down.
        EXPECT_EQ(data.GetRawData(raw), 0) << c.what;
        EXPECT_EQ(data.GetDeviceType(), DEVICE_TYPE_NONE) << c.what;
    }
    // A header that does not check and a failing reader give the card library's codes.
    m_state->bytes = Scrambled(Bytes(600, 0xFF));
    CTernAutoData data;
    CEvent cancel;
    EXPECT_EQ(Card().DownloadData(data, cancel), SCARD_E_CANCELLED);
    // The reader's code must come back unchanged. It does not fit a positive 32-bit signed value,
    // hence the casts, which make both sides the same negative number.
    m_state->failure = static_cast<LONG>(0x80100069);
    EXPECT_EQ(Card().DownloadData(data, cancel), static_cast<int>(0x80100069));
}

TEST_F(CardOnMemory, DownloadedCardParsesThroughTheDataObject) {
    Bytes fields = kCardHeader;
    fields[3] = 40;  // Birch
    const Bytes whole = MakeCard(120, 3, SessionOnDay(0x14));
    // The prepared card loses its own header and header sum, kCardHeader.size() + 1 bytes, and
    // gets the changed header in their place. The sections behind it stay valid because each has
    // its own sum.
    const Bytes card = Join(
        {CardHeader(fields), Bytes(whole.begin() + static_cast<std::ptrdiff_t>(kCardHeader.size() + 1), whole.end())});
    m_state->bytes = Scrambled(card);
    CTernAutoData data;
    CEvent cancel;
    ASSERT_EQ(Card().DownloadData(data, cancel), 0);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_BIRCH);
    CByteArray raw;
    // The data object holds the card in plain form: the comparison is with the bytes before
    // scrambling, not with those on the simulated card.
    ASSERT_EQ(data.GetRawData(raw), static_cast<int>(card.size()));
    EXPECT_TRUE(std::equal(card.begin(), card.end(), raw.GetData()));
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(data.CurrentSettings().GetDeviceType(), SOMNIVALE_BIRCH);
}

// The first eleven therapy values all differ, so each byte in the written image points to one
// setting and two exchanged fields cannot cancel out.
CTernAutoSettings Prescription() {
    CTernAutoSettings s(SOMNIVALE_CEDAR);
    s.SetSerialNumber(u"SN2470000123");
    s.SetPatientReference(u"PATREF01");
    s.SetConsPressure(90);
    s.SetPatientPressure(85);
    s.SetMaxPressure(180);
    s.SetMinPressure(50);
    s.SetComfortPressure(45);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(110);
    s.SetEnableDisableFlag(0x09);
    s.SetCalibrationFlag(0x13);
    s.SetModeOsprey(0x24, false);
    tern_test::UserConfiguration(s);
    return s;
}

TEST_F(CardOnMemory, UploadWritesThePrescriptionImage) {
    m_state->bytes.assign(1024, 0x5A);
    CTernAutoSCard card = Card();
    CTernAutoSettings s = Prescription();
    const Bytes written = tern_test::UploadImage(card, s, *m_state, 574);
    tern_test::ExpectUploadFrame(written, 41 /* Cedar */, "SN2470000123", "PATREF01");
    EXPECT_EQ(written[28], 33);
    EXPECT_EQ(written[37], 0);
    // Eleven therapy bytes from offset 549 and fourteen of user configuration end exactly at the
    // image length: 549 + 11 + 14 = 574. The comparison runs to the end of the image, so a byte
    // too many or too few fails as well.
    Bytes therapy = {90, 85, 180, 50, 45, 15, 30, 110, 0x09, 0x13, 0x24};  // 549-559, then 560-573
    therapy.insert(therapy.end(), tern_test::kUserConfigurationBytes.begin(), tern_test::kUserConfigurationBytes.end());
    EXPECT_EQ(Bytes(written.begin() + 549, written.end()), therapy);
    EXPECT_EQ(m_state->bytes[600], 0x5A);  // the rest of the card untouched

    // With the humidifier group alone the byte carries the level.
    CTernAutoSCard other = Card();
    other.SetMask(0x0400);
    ASSERT_EQ(other.UploadData(&s, u"", u"", u"", u""), 1);
    // The card stores the byte XORed with 0x5A, so the expected 0x34 lies there as 0x6E.
    EXPECT_EQ(m_state->bytes[560] ^ 0x5A, 0x34);
}

TEST_F(CardOnMemory, UploadRefusesMissingSettingsAndReportsAFailedWrite) {
    m_state->bytes.assign(1024, 0x5A);
    CTernAutoSCard card = Card();
    EXPECT_EQ(card.UploadData(nullptr, u"", u"", u"", u""), 0);
    // Missing settings are refused before the card is touched, which the count of writes shows.
    EXPECT_EQ(m_state->writes, 0);
    CTernAutoSettings s = Prescription();
    card.SetMask(0x0800);
    // Offset 100 lies inside the 574-byte image, so the upload has to notice that this byte kept
    // its old value.
    m_state->stuckByte = 100;
    m_state->bytes[100] = 0x00;  // a byte that does not take the value written
    EXPECT_EQ(card.UploadData(&s, u"Long name that does not fit its thirty characters", u"", u"", u""), 0);
    // The upload adds 0x0400 to the 0x0800 set above, and the mask keeps the sum 0x0C00 even
    // though the write failed.
    EXPECT_EQ(card.GetMask(), 0x0C00);
}

}  // namespace
