// The entries of a Tern-platform device's three logs: raw bytes, dates, labels, descriptions.

#include <gtest/gtest.h>

#include <memory>

#include "heron/resources/ProgramResources.h"
#include "plover/tern/CTernDeviceError.h"
#include "plover/tern/CTernDeviceHHError.h"
#include "plover/tern/CTernDeviceInfo.h"

namespace {

class CTernStackDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Builds an entry of the given kind in which only the code varies; the other bytes are a fixed
// valid date, 1 January 2010 at 00:00. The code must fit a byte.
template <class Entry>
CString LabelOf(int code) {
    const BYTE raw[] = {static_cast<BYTE>(code), 1, 1, 10, 0, 0};
    return Entry(raw).GetLabel();
}

TEST_F(CTernStackDataTest, RawEntryGivesNumberDateAndDescription) {
    // The bytes are number, day, month, year less 2000, hour and minute, so 0x16 0x1E is 22:30.
    const BYTE raw[] = {0x07, 0x0E, 0x05, 0x09, 0x16, 0x1E};  // 7, 14 May 2009 22:30
    const CTernDeviceError error(raw);
    int number = 0;
    error.GetNumber(number);
    EXPECT_EQ(number, 7);
    // GetNumber is overloaded on its argument: the same byte comes out as a plain int or as the
    // error enumeration.
    _Tern_CPAP_ERROR_NUMBER code = TERN_ERR_NONE;
    error.GetNumber(code);
    EXPECT_EQ(code, TERN_ERR_BLOWER_FAILURE);
    CMyOleDateTime date;
    error.GetDate(date);
    EXPECT_TRUE(date == CMyOleDateTime(2009, 5, 14, 22, 30, 0));
    EXPECT_EQ(error.GetLabel(), CString(u"Blower failure"));
    // Only the value 1 switches a part on. The last case passes 2 for both and gets the bare
    // label, so these arguments are not ordinary true/false values. The number is padded to two
    // digits.
    struct Case {
        int withDate, withNumber;
        const char16_t* text;
    } cases[] = {{1, 1, u"05/14/2009 - 22:30 : Blower failure (Er 07)"},
                 {0, 0, u"Blower failure"},
                 {1, 0, u"05/14/2009 - 22:30 : Blower failure"},
                 {0, 1, u"Blower failure (Er 07)"},
                 {2, 2, u"Blower failure"}};
    for (const Case& c : cases)
        EXPECT_EQ(error.GetDescription(c.withDate, c.withNumber), CString(c.text)) << c.withDate << c.withNumber;
}

TEST_F(CTernStackDataTest, LabelsByKindAndCode) {
    // The kind of entry chooses the table, so code 1 is a different message in the information log
    // and in the error log, and unknown in the humidifier log. Code 0 means no message in all
    // three. The codes sit at the edges of the known ranges, such as 15 and 16, 81 and 82, or 105
    // and 106.
    struct Case {
        int code;
        const char16_t* info;
        const char16_t* error;
        const char16_t* humidifier;
    } cases[] = {
        {0, u"No message.", u"No message.", u"No message."},
        {1, u"Mask disconnected", u"Bad patient settings", u"Unknown error code."},
        {2, u"Max rate protection", u"Blower temperature is too high", u"Unknown error code."},
        {3, u"Unknown error code.", u"Device error stack overflow", u"Unknown error code."},
        {12, u"Unknown error code.", u"Device error blank memory", u"Unknown error code."},
        {15, u"Unknown error code.", u"Bad pressure sensor type", u"Unknown error code."},
        {16, u"Unknown error code.", u"Unknown error code.", u"Unknown error code."},
        {81, u"Unknown error code.", u"Unknown error code.", u"Unknown error code."},
        {82, u"Unknown error code.", u"Offset measure current phase B", u"Unknown error code."},
        {99, u"Unknown error code.", u"I²C error : reset", u"Unknown error code."},
        {100, u"Unknown error code.", u"Unknown error code.", u"Heated humidifier : setting error"},
        {105, u"Unknown error code.", u"Unknown error code.", u"Heated humidifier : signal corrupted"},
        {106, u"Unknown error code.", u"Unknown error code.", u"Unknown error code."},
        {255, u"Unknown error code.", u"Unknown error code.", u"Unknown error code."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelOf<CTernDeviceInfo>(c.code), CString(c.info)) << c.code;
        EXPECT_EQ(LabelOf<CTernDeviceError>(c.code), CString(c.error)) << c.code;
        EXPECT_EQ(LabelOf<CTernDeviceHHError>(c.code), CString(c.humidifier)) << c.code;
    }
    // The base has only a fixed text, French for "in the derived class"; real labels come from the
    // derived kinds.
    EXPECT_EQ(CTernStackData().GetLabel(), CString(u"dans la classe dérivée"));
}

TEST_F(CTernStackDataTest, CopiesKeepTheirKind) {
    const BYTE raw[] = {0x07, 0x0E, 0x05, 0x09, 0x16, 0x1E};
    const CTernDeviceError error(raw);
    CTernDeviceError assigned;
    assigned = error;
    // The caller owns the copy. The cast below succeeds only if AllocCopy made a real
    // CTernDeviceError and not a bare base entry.
    std::unique_ptr<TimeStampedElement> copy(error.AllocCopy());
    const auto* copied = dynamic_cast<const CTernDeviceError*>(copy.get());
    ASSERT_NE(copied, nullptr);
    // Both are read through the base type, so the "Er" text has to come from the object's own
    // kind.
    for (const CTernStackData* e :
         {static_cast<const CTernStackData*>(&assigned), static_cast<const CTernStackData*>(copied)})
        EXPECT_EQ(e->GetDescription(0, 1), CString(u"Blower failure (Er 07)"));

    // Information entries carry "In"; an assignment across kinds keeps the target's kind.
    CTernDeviceInfo info(TERN_INFO_MASK_DISCONNECTED, 1, 2, 13, 4, 5);
    EXPECT_EQ(info.GetDescription(0, 1), CString(u"Mask disconnected (In 01)"));
    // The cast selects the base's assignment, which takes over the number and date. Error 7 then
    // has no label among the information messages, and the prefix stays "In".
    static_cast<CTernStackData&>(info) = error;
    EXPECT_EQ(info.GetDescription(0, 1), CString(u"Unknown error code. (In 07)"));
}

TEST_F(CTernStackDataTest, EqualityIgnoresTheKind) {
    const BYTE raw[] = {0x02, 0x0E, 0x05, 0x09, 0x16, 0x1E};
    const CTernDeviceInfo info(raw);
    const CTernDeviceError error(raw);
    // The same six bytes read as two kinds must be equal, although their labels would differ.
    EXPECT_TRUE(static_cast<const CTernStackData&>(info) == error);
    EXPECT_TRUE(info.IsContentEqual(error));
    // One minute later than the first entry, 22:31 against 22:30, which is enough to make them
    // unequal.
    BYTE later[] = {0x02, 0x0E, 0x05, 0x09, 0x16, 0x1F};
    EXPECT_FALSE(info.IsContentEqual(CTernDeviceInfo(later)));
}

TEST_F(CTernStackDataTest, DatesFromTheYearByte) {
    // The year byte is added to 2000 over its whole range, so 255 gives 2255 and is not treated as
    // an empty marker.
    struct Case {
        BYTE year;
        int expectedYear;
    } cases[] = {{0, 2000}, {9, 2009}, {255, 2255}};
    for (const Case& c : cases) {
        const BYTE raw[] = {1, 31, 12, c.year, 23, 59};
        const CTernDeviceInfo entry(raw);
        EXPECT_EQ(entry.GetDateTime().GetYear(), c.expectedYear);
        // An entry at 23:59 belongs to the night of its own date, so only the time of day is
        // dropped.
        EXPECT_TRUE(entry.GetNCDate() == CMyOleDateTime(c.expectedYear, 12, 31, 0, 0, 0));
        EXPECT_DOUBLE_EQ(static_cast<double>(entry.GetGlobalDuration()), 0.0);
    }
    // An empty slot has no date.
    EXPECT_NE(CTernDeviceInfo(static_cast<const BYTE*>(nullptr)).GetDateTime().GetStatus(), COleDateTime::valid);
    // Left unset on purpose of the check: GetDate has to write all five. The bytes are added as
    // ints, so the sum is 0 only if each one is 0.
    BYTE day, month, year, hour, minute;
    CTernStackData().GetDate(day, month, year, hour, minute);
    EXPECT_EQ(day + month + year + hour + minute, 0);
}

}  // namespace
