/*
 * Checks the three kinds of device log entry, CDeviceError, CDeviceHHError and CDeviceInfo, which
 * share one shape: a number plus day, month, year since 2000, hour and minute. The tests follow an
 * entry from its raw bytes to a date and a description, then through an archive and back. Checks
 * of the shared behaviour are spread over the three classes instead of being repeated for each.
 * Unlike CBaseSettings, these records accept a version they do not know when loading.
 */
#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "plover/morvane/CDeviceError.h"
#include "plover/morvane/CDeviceHHError.h"
#include "plover/morvane/CDeviceInfo.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using plover_test::Bytes;
using plover_test::Hex;

class DeviceLogRecords : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(DeviceLogRecords, RawRecordGivesNumberAndMinute) {
    // In the order the constructor takes them: number, day, month, year, hour, minute. The year
    // byte 0x0D is 13, counted from 2000.
    const BYTE raw[] = {0x07, 0x05, 0x03, 0x0D, 0x0E, 0x08};  // error 7, 5 March 2013, 14:08
    const CDeviceError e(static_cast<CPAP_ERROR_NUMBER>(raw[0]), raw[1], raw[2], raw[3], raw[4], raw[5]);
    CPAP_ERROR_NUMBER n{};
    e.GetNumber(n);
    EXPECT_EQ(n, ERR_BLOWER_FAILURE);
    CMyOleDateTime date;
    e.GetDate(date);
    EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(date, CMyOleDateTime(2013, 3, 5, 14, 8, 0));
    BYTE d, m, y, h, mi;
    // This overload hands back the bytes as they were given, so the year is 13 here, while the
    // date overload above turns it into 2013 and sets the seconds to 0.
    e.GetDate(d, m, y, h, mi);
    EXPECT_EQ((std::vector<int>{d, m, y, h, mi}), (std::vector<int>{5, 3, 13, 14, 8}));

    // Month 0 cannot form a date. The record is still constructed, and the problem shows only in
    // the status of the date it returns, so callers have to look at GetStatus.
    const CDeviceInfo noMonth(INFO_NONE, 5, 0, 13, 14, 8);
    noMonth.GetDate(date);
    EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
}

TEST_F(DeviceLogRecords, Descriptions) {
    // The first argument of GetDescription puts the date in front, month first, and the second
    // appends the number in brackets; each takes effect only when it is exactly 1. Numbers without
    // a text, such as 16, 81, 100 or -3, get the unknown text but still show their number on
    // request. Each class has its own texts: 7 is a blower failure for the device and unknown for
    // the humidifier. The table is local because its entries call GetDescription while it is
    // built, which must come after SetUp has registered the strings.
    const struct {
        CString text;
        const char16_t* expected;
    } cases[] = {
        {CDeviceError(ERR_BLOWER_FAILURE, 5, 3, 13, 14, 8).GetDescription(1, 1),
         u"03/05/2013 - 14:08 : Blower failure (7)"},
        {CDeviceError(ERR_NONE, 0, 0, 0, 0, 0).GetDescription(0, 0), u"No message."},
        {CDeviceError(ERR_STACK_OVERFLOW, 0, 0, 0, 0, 0).GetDescription(0, 0), u"Device error stack overflow"},
        {CDeviceError(ERR_BLANK_MEMORY, 0, 0, 0, 0, 0).GetDescription(0, 0), u"Device error blank memory"},
        {CDeviceError(ERR_PRESSURE_SENSOR_TYPE, 0, 0, 0, 0, 0).GetDescription(0, 0), u"Bad pressure sensor type"},
        {CDeviceError(static_cast<CPAP_ERROR_NUMBER>(16), 0, 0, 0, 0, 0).GetDescription(0, 1),
         u"Unknown error code. (16)"},
        {CDeviceError(static_cast<CPAP_ERROR_NUMBER>(81), 0, 0, 0, 0, 0).GetDescription(0, 0), u"Unknown error code."},
        {CDeviceError(ERR_OFFSET_CURRENT_PHASE_B, 0, 0, 0, 0, 0).GetDescription(0, 0),
         u"Offset measure current phase B"},
        {CDeviceError(ERR_I2C_RESET, 0, 0, 0, 0, 0).GetDescription(0, 0), u"I²C error : reset"},
        {CDeviceError(static_cast<CPAP_ERROR_NUMBER>(100), 0, 0, 0, 0, 0).GetDescription(0, 0), u"Unknown error code."},
        {CDeviceError(static_cast<CPAP_ERROR_NUMBER>(-3), 0, 0, 0, 0, 0).GetDescription(0, 0), u"Unknown error code."},
        {CDeviceHHError(HH_NO_COMMUNICATION, 0, 0, 0, 0, 0).GetDescription(0, 1),
         u"Heated humidifier : no communication (104)"},
        {CDeviceHHError(HH_SETTING_ERROR, 0, 0, 0, 0, 0).GetDescription(0, 0), u"Heated humidifier : setting error"},
        {CDeviceHHError(HH_SIGNAL_CORRUPTED, 0, 0, 0, 0, 0).GetDescription(0, 0),
         u"Heated humidifier : signal corrupted"},
        {CDeviceHHError(static_cast<CPAP_HH_ERROR>(7), 0, 0, 0, 0, 0).GetDescription(0, 0), u"Unknown error code."},
        {CDeviceHHError(HH_NO_ERROR, 0, 0, 0, 0, 0).GetDescription(2, 2), u"No message."},  // only 1 means with
        {CDeviceInfo(INFO_MASK_DISCONNECTED, 0, 0, 0, 0, 0).GetDescription(0, 0), u"Mask disconnected"},
        {CDeviceInfo(INFO_MAX_RATE_PROTECTION, 0, 0, 0, 0, 0).GetDescription(0, 0), u"Max rate protection"},
        {CDeviceInfo(static_cast<CPAP_INFO_NUMBER>(5), 0, 0, 0, 0, 0).GetDescription(0, 0), u"Unknown error code."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, CString(c.expected));
}

TEST_F(DeviceLogRecords, ArchiveIsElevenBytes) {
    // 70000 is 0x11170 and does not fit the two bytes the archive gives the number. Only 0x1170 is
    // written, low byte first as 70 11. With 4 bytes of version and 5 of date, that makes eleven.
    CDeviceHHError stored(static_cast<CPAP_HH_ERROR>(70000), 5, 3, 13, 14, 8);
    const Bytes bytes = plover_test::Stored([&](CArchive& ar) { stored.Serialize(ar); });
    EXPECT_EQ(bytes, Hex("01000000"           // record class version
                         "7011"               // the number's low 16 bits: 70000 - 65536 = 4464
                         "05 03 0D 0E 08"));  // day, month, year - 2000, hour, minute

    CDeviceHHError loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    CPAP_HH_ERROR n{};
    loaded.GetNumber(n);
    // The part above 16 bits is lost in the round trip: a new record has nothing there to keep, so
    // 70000 comes back as 4464.
    EXPECT_EQ(n, 4464);
    CMyOleDateTime date;
    loaded.GetDate(date);
    EXPECT_EQ(date, CMyOleDateTime(2013, 3, 5, 14, 8, 0));
}

TEST_F(DeviceLogRecords, LoadingKeepsTheNumbersHighBitsAndIgnoresTheVersion) {
    // Loading replaces only the low 16 bits of the number. The record starts with 3 in the upper
    // half and reads 0x0007, which gives 0x30007. Loading into a record that was used before can
    // therefore differ from loading into a new one.
    CDeviceError record(static_cast<CPAP_ERROR_NUMBER>(0x30000), 1, 1, 1, 1, 1);
    // The version read is 9, which is not the 1 that storing writes, and the load goes through all
    // the same.
    plover_test::Loaded(Hex("09000000 0700 05030D0E08"), [&](CArchive& ar) { record.Serialize(ar); });
    CPAP_ERROR_NUMBER n{};
    record.GetNumber(n);
    EXPECT_EQ(n, 0x30007);
}

TEST_F(DeviceLogRecords, TruncatedRecordIsAnArchiveFailure) {
    const Bytes whole = Hex("01000000 0700 05030D0E08");
    // Lengths 0 to 10: up to 3 the cut is in the version, at 4 and 5 in the number, and from 6 on
    // in the date bytes. Each attempt uses a new record, so nothing carries over from the one
    // before.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        CDeviceInfo record;
        EXPECT_EQ(plover_test::LoadFailure(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)),
                                           [&](CArchive& ar) { record.Serialize(ar); }),
                  CArchiveException::endOfFile)
            << size << " bytes";
    }
}

}  // namespace
