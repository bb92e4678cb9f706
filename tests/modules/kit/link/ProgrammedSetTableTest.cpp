// The programmed-sets table: its value bytes taken only from an answer of the announced size, and
// each slot's date decoded or refused as the device leaves it.

#include <gtest/gtest.h>

#include "modules/kit/link/PatientInfoArea.h"
#include "modules/kit/link/ProgrammedSetTable.h"

namespace {

using modkit::ProgrammedSetTable;

// Checks how the programmed-sets table and the patient area turn device bytes into values and
// back. The table side covers decoding a slot's date, extracting value bytes from an answer, and
// building the two text frames that send a set. Sizes, offsets and dates at or just past their
// limits show what is refused, and what the output arguments hold afterwards.
struct DateCase {
    BYTE bytes[5];
    bool valid;
    int year, month, day, hour, minute;
};

// The bytes are day, month, year, hour and minute, each with its decimal digits in the two hex
// halves: 0x31 0x12 0x24 is 31 December 2024. Two-digit years turn over between 96 and 97, giving
// 2096 and 1997.
TEST(ProgrammedSetTable, SlotDatesAreDecodedOrRefused) {
    const DateCase cases[] = {
        {{0x31, 0x12, 0x24, 0x23, 0x59}, true, 2024, 12, 31, 23, 59},
        {{0x05, 0x01, 0x96, 0x00, 0x00}, true, 2096, 1, 5, 0, 0},
        {{0x05, 0x01, 0x97, 0x08, 0x30}, true, 1997, 1, 5, 8, 30},
        {{0x01, 0x1A, 0x25, 0x10, 0x00}, true, 2025, 1, 1, 10, 0},  // the digits stop at A
        {{0x01, 0x13, 0x24, 0x10, 0x00}, false, 0, 0, 0, 0, 0},     // month 13
        {{0x01, 0x02, 0x24, 0x10, 0x60}, false, 0, 0, 0, 0, 0},     // minute 60
        {{0x00, 0x02, 0x24, 0x10, 0x00}, false, 0, 0, 0, 0, 0},     // day 0
        {{0x01, 0x02, 0x24, 0x24, 0x00}, false, 0, 0, 0, 0, 0},     // hour 24
        {{0x31, 0x02, 0x24, 0x10, 0x00}, false, 0, 0, 0, 0, 0},     // 31 February
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0, 0, 0, 0, 0},     // an erased slot
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.bytes, c.bytes + 5)));
        // A start date that no valid row expects, so a decoder that left it unset would fail the
        // comparison.
        CMyOleDateTime date(2000, 1, 1, 0, 0, 0);
        ASSERT_EQ(ProgrammedSetTable::SlotDate(c.bytes, date), c.valid);
        if (c.valid) {
            EXPECT_EQ(date, CMyOleDateTime(c.year, c.month, c.day, c.hour, c.minute, 0));
        }
    }
}

TEST(ProgrammedSetTable, ValueBytesAreTheSecondOfEachWordOfAnAnswerOfTheAnnouncedSize) {
    CByteArray words;
    // Two slots of six values make 12 words, 24 bytes. Odd bytes carry their own index and even
    // ones 0xEE, so a value taken from the wrong half shows at once: the last value is byte 23.
    for (int i = 0; i < 2 * 6 * 2; ++i) words.Add(static_cast<BYTE>(i % 2 ? i : 0xEE));
    std::vector<BYTE> values;
    ASSERT_TRUE(ProgrammedSetTable::ValueImage(words, 6, 2, values));
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[11], 23);
    EXPECT_FALSE(ProgrammedSetTable::ValueImage(words, 6, 3, values)) << "shorter than announced";
    // A refused answer empties the output, so values from the earlier call cannot be mistaken for
    // new ones.
    EXPECT_TRUE(values.empty());
    // Three records of four values also need 24 bytes, so the size agrees and only the record
    // length can cause the refusal: a date takes five bytes.
    EXPECT_FALSE(ProgrammedSetTable::ValueImage(words, 4, 3, values)) << "a record too short for its date";
}

// Each character takes four bytes with its code in the last, so thirty characters fill bytes 0 to
// 119 and the next field starts at 120. The requested size limits the image, but never beyond 1024
// bytes.
TEST(PatientInfoArea, FieldsAreCutToTheirWidthAndTheImageToTheArea) {
    modkit::PatientInfoArea::Texts texts = {CString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), CString(u"x"), CString(),
                                            CString(u"\u00e9")};
    const auto image = modkit::PatientInfoArea::Encode(texts, 600);
    ASSERT_EQ(image.size(), 600u) << "never past the area";
    EXPECT_EQ(image[29 * 4 + 3], '3') << "thirty characters of the last name";
    EXPECT_EQ(image[120 + 3], 'x') << "the first name at byte 120";
    EXPECT_EQ(image[320 + 3], 0xE9);
    modkit::PatientInfoArea::Texts back;
    CByteArray bytes;
    for (BYTE b : image) bytes.Add(b);
    ASSERT_TRUE(modkit::PatientInfoArea::Decode(bytes, back));
    EXPECT_EQ(back[0], CString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    EXPECT_EQ(back[1], u"x");
    EXPECT_EQ(back[3], u"\u00e9");
    EXPECT_EQ(modkit::PatientInfoArea::Encode(texts, 5000).size(), 1024u);
    bytes.SetSize(439);
    EXPECT_FALSE(modkit::PatientInfoArea::Decode(bytes, back));
}

}  // namespace

namespace {

// The index is the field's offset in the slot, so a test sets a field by writing at that offset.
struct FakeSettings {
    int values[60] = {};
};

// A set's two halves from a few fields, and what refuses them before anything is sent.
TEST(ProgrammedSetTable, SetFramesCarryTheFieldsTheSumAndTheDate) {
    // Fields read the settings' value at their own offset.
    static constexpr auto get = [](const FakeSettings& s, UINT offset) { return s.values[offset]; };
    // These offsets are the ends of the two halves: frame A carries bytes 5 to 32, frame B 33 to
    // 54. A byte put in the wrong half or shifted by one would change the expected text.
    const modkit::SlotField<FakeSettings> fields[] = {
        {5, [](const FakeSettings& s) { return get(s, 5); }, nullptr},
        {32, [](const FakeSettings& s) { return get(s, 32); }, nullptr},
        {33, [](const FakeSettings& s) { return get(s, 33); }, nullptr},
        {54, [](const FakeSettings& s) { return get(s, 54); }, nullptr},
    };
    FakeSettings s;
    s.values[5] = 0x12;
    s.values[32] = 0xFF;
    s.values[33] = 0x01;
    s.values[54] = 0x80;
    const CMyOleDateTime date(1999, 12, 31, 23, 59, 0);
    std::string a, b;
    ASSERT_TRUE(ProgrammedSetTable::SetFrames<FakeSettings>(7, fields, s, date, a, b));
    // Offsets without a field go out as zeros: 26 of them lie between 5 and 32, and 20 between 33
    // and 54 in the other frame. The set number is padded to two digits.
    EXPECT_EQ(a,
              "@]A07"
              "12" +
                  std::string(2 * 26, '0') + "FF");
    // After the values come the low byte of their sum over both halves, 0x12 + 0xFF + 0x01 + 0x80
    // = 0x192, then day, month, two-digit year, hour and minute.
    EXPECT_EQ(b,
              "@]B07"
              "01" +
                  std::string(2 * 20, '0') +
                  "80"
                  "92"
                  "3112992359");  // 0x192: 92

    struct Refused {
        const char* why;
        int setNumber;
        int value;  // at offset 5
        CMyOleDateTime date;
    };
    const Refused refused[] = {
        {"a value past a byte", 7, 0x100, date},
        {"a negative value", 7, -1, date},
        {"set 100", 100, 0, date},
        {"a negative set", -1, 0, date},
        {"30 February", 7, 0, CMyOleDateTime(2009, 2, 30, 0, 0, 0)},
    };
    for (const Refused& r : refused) {
        s.values[5] = r.value;
        // Unlike ValueImage, a refusal here must leave both outputs as they were, with no
        // half-built frame in either.
        std::string x = "kept", y = "kept";
        EXPECT_FALSE(ProgrammedSetTable::SetFrames<FakeSettings>(r.setNumber, fields, s, r.date, x, y)) << r.why;
        EXPECT_EQ(x + y, "keptkept") << r.why;
    }
    s.values[5] = 0;
    // One below and one above the range 5 to 54. The value 1 fits a byte, so only the offset can
    // be the reason for refusal.
    for (UINT outside : {4u, 55u}) {
        const modkit::SlotField<FakeSettings> stray[] = {{outside, [](const FakeSettings&) { return 1; }, nullptr}};
        EXPECT_FALSE(ProgrammedSetTable::SetFrames<FakeSettings>(1, stray, s, date, a, b)) << outside;
    }
}

}  // namespace
