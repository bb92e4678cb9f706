// The device's patient block: field places and widths, the system code page, cutting and
// zero padding, short blocks, and the body-mass index.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "plover/patient/PatientInformations.h"

namespace {

using Block = std::array<BYTE, PatientInformations::kBlockSize>;

// One field of a hand-written block: its bytes in hex, zero-padded to its width.
struct HexField {
    const char* hex;
    int width;
};

// Lays the fields end to end. The position advances by the declared width, not by the number of
// bytes given, and the block starts zeroed, so the rest of a field is its padding: "35 34" with
// width 3 becomes 35 34 00.
Block MakeBlock(const std::vector<HexField>& fields) {
    Block block{};
    std::size_t at = 0;
    for (const HexField& f : fields) {
        std::istringstream in(f.hex);
        std::size_t n = 0;
        // Reading stops at the end of the text, so an empty string gives a field of zeros only.
        // The checked access throws instead of writing past the block.
        for (unsigned v; in >> std::hex >> v; ++n) block.at(at + n) = static_cast<BYTE>(v);
        // More bytes than the width would run into the next field and make the expectations of a
        // test meaningless.
        EXPECT_LE(n, static_cast<std::size_t>(f.width)) << f.hex;
        at += static_cast<std::size_t>(f.width);
    }
    // The widths have to add up to the whole block, 484 bytes, or a field was forgotten or given a
    // wrong width.
    EXPECT_EQ(at, block.size());
    return block;
}

std::string Hex(const BYTE* bytes, int count) {
    std::string s;
    // Room for a space, two digits and the terminator.
    char buf[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        s += buf;
    }
    return s;
}

// Every field filled, two of them to their full width, code-page characters in three.
const std::vector<HexField> kFullBlock{
    {"44 55 50 4F 4E 54", 30},                          // last name "DUPONT"
    {"4A E9 72 F4 6D 65", 20},                          // first name "Jérôme"
    {"35 34", 3},                                       // age "54"
    {"37 30", 3},                                       // weight "70"
    {"31 37 35", 3},                                    // size "175", full width
    {"31 32 20 72 75 65 20 64 75 20 50 6F 6E 74", 50},  // address "12 rue du Pont"
    {"37 35 30 30 31", 10},                             // address code "75001"
    {"50 61 72 69 73", 20},                             // town "Paris"
    {"30 31 20 32 33", 20},                             // phone "01 23"
    {"44 72 20 4D 61 72 74 69 6E", 30},                 // specialist "Dr Martin"
    {"44 72 20 4C 65 66 E8 76 72 65", 30},              // general physician "Dr Lefèvre"
    {"43 50 41 4D", 30},                                // organism "CPAM"
    {"48 32", 15},                                      // humidifier "H2"
    {"4E 61 73 61 6C", 15},                             // mask "Nasal"
    {"38 30 20 80", 200},                               // comment "80 €"
    {"4D", 1},                                          // sex "M", full width
    {"6B 67", 2},                                       // weight unit "kg", full width
    {"63 6D", 2},                                       // size unit "cm", full width
};

TEST(PatientInformations, StartsEmptyWithMetricUnitsAndNoIndex) {
    const PatientInformations p;
    EXPECT_EQ(p.GetLastName(), u"");
    EXPECT_EQ(p.GetComment(), u"");
    EXPECT_EQ(p.GetUnitWeight(), u"kg");
    EXPECT_EQ(p.GetUnitSize(), u"cm");
    // The index is an empty text here, not the "---" of an unusable size, because nothing has
    // computed it yet.
    EXPECT_EQ(p.GetBMI(), u"");
    EXPECT_EQ(p.GetBMIUnit(), u"");
    EXPECT_EQ(p.GetBMIValue(), 0.0f);
}

TEST(PatientInformations, WidthsAreThoseOfTheBlock) {
    // Listed in the order of the fields in kFullBlock, since the loop below compares the two by
    // position.
    const int widths[] = {
        PatientInformations::GetMaxByteLastName(),   PatientInformations::GetMaxByteFirstName(),
        PatientInformations::GetMaxByteAge(),        PatientInformations::GetMaxByteWeight(),
        PatientInformations::GetMaxByteSize(),       PatientInformations::GetMaxByteAdress(),
        PatientInformations::GetMaxByteAdressCode(), PatientInformations::GetMaxByteTown(),
        PatientInformations::GetMaxBytePhone(),      PatientInformations::GetMaxByteSpeDoctor(),
        PatientInformations::GetMaxByteGenDoctor(),  PatientInformations::GetMaxByteOrganism(),
        PatientInformations::GetMaxByteHumid(),      PatientInformations::GetMaxByteMask(),
        PatientInformations::GetMaxByteComment(),    PatientInformations::GetMaxByteSex(),
        PatientInformations::GetMaxByteUnitWeight(), PatientInformations::GetMaxByteUnitSize(),
    };
    for (std::size_t i = 0; i < kFullBlock.size(); ++i) EXPECT_EQ(widths[i], kFullBlock[i].width) << "field " << i;
    // Equal to the comment's width, the largest of the eighteen.
    EXPECT_EQ(PatientInformations::GetMaxByteString(), 200);
}

TEST(PatientInformations, ReadsEveryFieldFromItsPlaceInTheCodePage) {
    const Block block = MakeBlock(kFullBlock);
    const PatientInformations p(block.data());
    EXPECT_EQ(p.GetLastName(), u"DUPONT");
    // Bytes E9 and F4 become é and ô, and 80 becomes € in the comment, as in Windows-1252. A plain
    // byte-to-character widening would get the € wrong.
    EXPECT_EQ(p.GetFirstName(), u"Jérôme");
    EXPECT_EQ(p.GetAge(), u"54");
    EXPECT_EQ(p.GetWeight(), u"70");
    EXPECT_EQ(p.GetSize(), u"175");
    EXPECT_EQ(p.GetAdress(), u"12 rue du Pont");
    EXPECT_EQ(p.GetAdressCode(), u"75001");
    EXPECT_EQ(p.GetTown(), u"Paris");
    EXPECT_EQ(p.GetPhone(), u"01 23");
    EXPECT_EQ(p.GetSpeDoctor(), u"Dr Martin");
    EXPECT_EQ(p.GetGenDoctor(), u"Dr Lefèvre");
    EXPECT_EQ(p.GetOrganism(), u"CPAM");
    EXPECT_EQ(p.GetHumid(), u"H2");
    EXPECT_EQ(p.GetMask(), u"Nasal");
    EXPECT_EQ(p.GetComment(), u"80 €");
    EXPECT_EQ(p.GetSex(), u"M");
    EXPECT_EQ(p.GetUnitWeight(), u"kg");
    EXPECT_EQ(p.GetUnitSize(), u"cm");
    // The block's reader computes the index.
    EXPECT_EQ(p.GetBMI(), u" 22.9");

    Block again{};
    // A filler other than zero reveals each padding byte that SetBuffer might leave unwritten.
    again.fill(0xCC);
    p.SetBuffer(again.data());
    EXPECT_EQ(Hex(again.data(), again.size()), Hex(block.data(), block.size()));
}

TEST(PatientInformations, FullWidthFieldHasNoTerminatorAndLeadingZeroIsEmpty) {
    // The third entry stands for all the remaining fields: 30 + 20 + 434 makes the 484 bytes that
    // MakeBlock checks for.
    Block block = MakeBlock({
        {"41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58 59 5A 30 31 32 33", 30},  // 30 bytes
        {"00 41 42", 20},  // zero first: empty
        {"", 434},
    });
    const PatientInformations p(block.data());
    EXPECT_EQ(p.GetLastName(), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // The bytes 41 42 behind the zero are ignored, although they lie within the field.
    EXPECT_EQ(p.GetFirstName(), u"");
    // Zero units read as empty texts: the size then counts as inches.
    EXPECT_EQ(p.GetUnitSize(), u"");
}

TEST(PatientInformations, WritingCutsEachFieldToItsWidthAndPadsWithZeros) {
    PatientInformations p;
    p.SetLastName(CString(u'A', 40));
    p.SetFirstName(u"Jean");
    p.SetSex(u"Male");
    p.SetComment(u"Ω≠");  // not in the code page
    Block block{};
    block.fill(0xCC);
    p.SetBuffer(block.data());
    const std::vector<BYTE> thirtyA(30, 0x41);
    // All thirty bytes are letters: a text that fills its field leaves no room for a terminator.
    EXPECT_EQ(Hex(block.data(), 30), Hex(thirtyA.data(), 30));
    // Starts right behind the last name, so it also shows that the ten letters cut off there did
    // not spill over.
    EXPECT_EQ(Hex(block.data() + 30, 20), "4A 65 61 6E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // 279 is the sum of the fourteen widths before the comment; adding the comment's 200 gives
    // 479, where the sex begins.
    EXPECT_EQ(Hex(block.data() + 279, 3), "3F 3F 00");        // comment: one '?' per missing character
    EXPECT_EQ(Hex(block.data() + 479, 5), "4D 6B 67 63 6D");  // sex cut to "M", then "kg", "cm"
    EXPECT_EQ(PatientInformations(block.data()).GetLastName(), CString(u'A', 30));
}

TEST(PatientInformations, ShortBlockReadsOnlyTheBytesItHas) {
    const Block block = MakeBlock(kFullBlock);
    // The sizes cut at telling places: 3 within the last name, 33 three bytes into the first name,
    // and 483 one byte before the end, so "cm" reads as "c". With 0 bytes the units are empty too,
    // so the metric defaults do not survive a read.
    const struct {
        int size;
        const char16_t* lastName;
        const char16_t* firstName;
        const char16_t* unitSize;
    } cases[] = {
        {0, u"", u"", u""},
        {3, u"DUP", u"", u""},
        {33, u"DUPONT", u"Jér", u""},
        {483, u"DUPONT", u"Jérôme", u"c"},
        {484, u"DUPONT", u"Jérôme", u"cm"},
    };
    for (const auto& c : cases) {
        const PatientInformations p(block.data(), c.size);
        EXPECT_EQ(p.GetLastName(), c.lastName) << c.size;
        EXPECT_EQ(p.GetFirstName(), c.firstName) << c.size;
        EXPECT_EQ(p.GetUnitSize(), c.unitSize) << c.size;
    }
}

// The expected values lie 0.05 above weight in kilograms divided by the square of the height in
// metres: 70 / 1.75² is 22.857, and 22.907 is expected. Pounds and inches are first turned into
// whole kilograms and centimetres: 154 lb gives 69 and 69 in gives 175, so 69 / 1.75² + 0.05 is
// 22.581. A size that is zero, negative or empty gives "---" and the value 0.
TEST(PatientInformations, BodyMassIndex) {
    const struct {
        const char16_t *weight, *size, *unitWeight, *unitSize;
        const char16_t* text;
        float value;
    } cases[] = {
        {u"70", u"175", u"kg", u"cm", u" 22.9", 22.907f},
        {u"70", u"0", u"kg", u"cm", u"---", 0.0f},
        {u"70", u"", u"kg", u"cm", u"---", 0.0f},
        {u"70", u"-175", u"kg", u"cm", u"---", 0.0f},
        {u"70kg", u" 175cm", u"kg", u"cm", u" 22.9", 22.907f},  // leading digits only
        {u"154", u"69", u"lb", u"in", u" 22.6", 22.581f},       // 69 lb-whole kg, 175 cm
        {u"154", u"69", u"LB", u"IN", u" 22.6", 22.581f},       // units in any case
        {u"70", u"175", u"kg", u"CM", u" 22.9", 22.907f},
        {u"70", u"69", u"kg", u"", u" 22.9", 22.907f},  // no size unit: inches
        {u"250", u"100", u"kg", u"cm", u" 250.1", 250.05f},
        {u"2147483647", u"2147483647", u"kg", u"cm", u" 0.1", 0.05f},
    };
    for (const auto& c : cases) {
        PatientInformations source;
        source.SetWeight(c.weight);
        source.SetSize(c.size);
        source.SetUnitWeight(c.unitWeight);
        source.SetUnitSize(c.unitSize);
        EXPECT_EQ(source.GetBMI(), u"") << "setters leave the index alone";
        // The copy constructor computes the index, so the result is checked on a copy and not on
        // the object the setters filled.
        const PatientInformations p(source);
        EXPECT_EQ(p.GetBMI(), c.text) << CString(c.weight) << " " << CString(c.size) << " " << CString(c.unitWeight)
                                      << " " << CString(c.unitSize);
        // The tolerance is far below 0.05, so a value without that addition would fail.
        EXPECT_NEAR(p.GetBMIValue(), c.value, 0.001f) << CString(c.weight) << " " << CString(c.size);
        // The unit is set in every case, even where the index is "---".
        EXPECT_EQ(p.GetBMIUnit(), u"kg/m2");
    }
}

TEST(PatientInformations, ComparesTheEighteenTextsAndCopiesRecomputeTheIndex) {
    using Setter = void (PatientInformations::*)(const CString&);
    // In the order of the block's fields, so the index in a failure message means the same field
    // as in the width test.
    const Setter setters[] = {
        &PatientInformations::SetLastName,   &PatientInformations::SetFirstName,  &PatientInformations::SetAge,
        &PatientInformations::SetWeight,     &PatientInformations::SetSize,       &PatientInformations::SetAdress,
        &PatientInformations::SetAdressCode, &PatientInformations::SetTown,       &PatientInformations::SetPhone,
        &PatientInformations::SetSpeDoctor,  &PatientInformations::SetGenDoctor,  &PatientInformations::SetOrganism,
        &PatientInformations::SetHumid,      &PatientInformations::SetMask,       &PatientInformations::SetComment,
        &PatientInformations::SetSex,        &PatientInformations::SetUnitWeight, &PatientInformations::SetUnitSize,
    };
    const PatientInformations base(MakeBlock(kFullBlock).data());
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        // A new copy in each pass keeps the difference to a single field; otherwise a field the
        // comparison skips would be hidden by an earlier change.
        PatientInformations changed(base);
        EXPECT_TRUE(changed == base);
        (changed.*setters[i])(u"x");
        EXPECT_TRUE(changed != base) << "field " << i;
        (changed.*setters[i])(u"X");
        PatientInformations other(base);
        (other.*setters[i])(u"x");
        // The two objects now differ only in the case of one letter, "X" against "x", and must
        // still count as different.
        EXPECT_FALSE(changed == other) << "field " << i << ": exact comparison";
    }

    PatientInformations target;
    EXPECT_TRUE(target != base);
    target = base;
    EXPECT_TRUE(target == base);
    EXPECT_EQ(target.GetBMI(), u" 22.9");
    target.SetWeight(u"80");
    // The index is now out of step with the weight: it still belongs to 70 kg until the object is
    // copied or assigned.
    EXPECT_EQ(target.GetBMI(), u" 22.9");
    EXPECT_TRUE(target != base);
    PatientInformations sameTexts;
    sameTexts = target;
    // Assignment computes the index from the texts and does not take over the source's " 22.9": 80
    // / 1.75² + 0.05 is 26.172, shown as 26.2.
    EXPECT_EQ(sameTexts.GetBMI(), u" 26.2");
    EXPECT_TRUE(sameTexts == target) << "the index takes no part in the comparison";
}

}  // namespace

// A Japanese name takes two bytes a character; one that does not fit whole is left out, never
// cut in half.
TEST(PatientInformations, JapaneseNamesKeepWholeCharacters) {
    // Set before the block is written, because the language decides which code page turns the
    // texts into bytes.
    platform::SetAnsiLanguage(1041);
    PatientInformations p;
    p.SetLastName(u"\u5C71\u7530");                 // Yamada
    p.SetSex(u"\u7537");                            // male: two bytes in a one-byte field
    // Ten characters of two bytes fill the 20 bytes exactly, so the "A" is dropped and the name
    // reads back without it.
    p.SetFirstName(CString(u'\u592A', 10) + u"A");  // 21 bytes for 20
    Block block{};
    block.fill(0xCC);
    p.SetBuffer(block.data());
    // Two bytes for each of the two characters, then the zero padding.
    EXPECT_EQ(Hex(block.data(), 5), "8E 52 93 63 00");
    // Neither half of the two-byte character is written, so the field holds a zero and reads back
    // empty.
    EXPECT_EQ(Hex(block.data() + 479, 1), "00");
    // Read while the Japanese code page is still in force. The texts are Unicode from here on, so
    // the checks below hold after the language is switched back.
    const PatientInformations back(block.data());
    // The setting is global to the process, so it is put back to US English for whatever runs
    // next.
    platform::SetAnsiLanguage(1033);
    EXPECT_EQ(back.GetLastName(), u"\u5C71\u7530");
    EXPECT_EQ(back.GetFirstName(), CString(u'\u592A', 10));
    EXPECT_EQ(back.GetSex(), u"");
}
