// The bilevel data object: a device image with a wrapping ring rebuilt into sessions, settings
// stack and stacks, images whose addresses point outside them, a second parse, the archive form,
// joining, the settings periods and the text export.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/kit/data/TextExport.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using petrel::CTernBilData;
using petrel::CTernBilSession;
using petrel::CTernBilSettings;
using petrel_test::Bytes;

// The size must be set first, because std::copy writes into existing elements and does not grow
// the array.
CByteArray Array(const Bytes& b) {
    CByteArray a;
    a.SetSize(static_cast<INT_PTR>(b.size()));
    std::copy(b.begin(), b.end(), a.GetData());
    return a;
}

CMyOleDateTime At(int y, int mo, int d, int h, int mi) {
    return CMyOleDateTime(y, mo, d, h, mi, 0);
}

// Gives access to the temporary stack that ParseLastSettingsBuf fills, which the data object does
// not offer publicly.
struct Probe : CTernBilData {
    using CTernBaseData::m_TempSettings;
};

class CTernBilDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }

    // As the device view leaves it before the parse.
    static void Prepare(CTernBilData& data, const Bytes& image, DeviceType type = SOMNIVALE_MAPLEST) {
        // The type and the session total come from outside the image, so they must be in place
        // before the sort: the sessions take this model, and a total of 2 numbers them 2 and 1.
        data.SetDeviceType(type);
        data.SetTotalSessionsCount(2);
        data.SetRawData(Array(image));
    }
};

TEST_F(CTernBilDataTest, NewObjectHoldsDefaults) {
    CTernBilData data;
    EXPECT_EQ(data.GetCurrentSettings()->GetDeviceType(), SOMNIVALE_MAPLE);
    EXPECT_EQ(data.GetDefaultSettings().GetDeviceType(), SOMNIVALE_MAPLE);
    EXPECT_TRUE(data.GetInventoryNumber().IsEmpty());
    EXPECT_EQ(data.GetNumberOfCurves(), 8);
    EXPECT_FALSE(data.IsSerializeVersionDeprecated());
    petrel::_BILTERN_TEMP_PARAMETERS t;
    // Set to another value first, so that the 0 below can only come from the call.
    t.Field3 = 9;
    data.GetTemporaryParameters(t);
    EXPECT_EQ(t.Field3, 0);
}

TEST_F(CTernBilDataTest, DeviceImageRebuildsSessionsSettingsAndAreas) {
    CTernBilData data;
    Prepare(data, petrel_test::DeviceImage());
    ASSERT_EQ(data.SortSessionFromDLD(), 0);

    ASSERT_EQ(data.GetSessionCount(), 2);
    const auto* older = dynamic_cast<CTernBilSession*>(data.GetTernSession(0));
    const auto* newer = dynamic_cast<CTernBilSession*>(data.GetTernSession(1));
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    // Sessions are listed oldest first, and numbers rise with the dates.
    EXPECT_TRUE(older->GetDateTime() == At(2024, 3, 13, 22, 30));
    EXPECT_TRUE(newer->GetDateTime() == At(2024, 3, 14, 22, 30));
    EXPECT_EQ(older->GetNumber(), 1u);
    EXPECT_EQ(newer->GetNumber(), 2u);
    EXPECT_EQ(newer->GetState(), SESSION_VALID);  // read whole across the ring's end
    // The channel gives one value for each minute block, in the order of the recording.
    EXPECT_EQ(newer->GetChannel(CTernBilSession::CHANNEL_VOLUME), (std::vector<WORD>{40, 50, 30}));
    // The newer session carries the address of the one before it, which links the records in the
    // ring.
    EXPECT_EQ(newer->GetPreviousSessionPointer(), petrel_test::kOlderSession);
    EXPECT_EQ(newer->GetSessionSettings().GetDeviceType(), SOMNIVALE_MAPLEST);
    EXPECT_EQ(newer->GetDataOrigin(), ORIGIN_DEVICE);
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);

    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));
    CByteArray patient;
    data.GetInfosPat(patient);
    ASSERT_EQ(patient.GetSize(), 4);
    EXPECT_EQ(patient[0], 'A');
    EXPECT_EQ(patient[3], 'D');

    // The settings in force take the newest stack record's fields and keep the rest.
    const CTernBilSettings& current = *data.GetCurrentSettings();
    EXPECT_EQ(current.GetPatientReference(), CString(u"PATREF01"));
    EXPECT_EQ(current.GetDeviceType(), SOMNIVALE_MAPLEST);
    ASSERT_GT(data.GetSettingsCount(), 0);
    // The registered settings are listed oldest first, so the newest is the last one. The
    // temporary stack runs the other way round.
    const auto* newest = dynamic_cast<const CTernBilSettings*>(data.GetSettings(data.GetSettingsCount() - 1));
    ASSERT_NE(newest, nullptr);
    // Compared with the registered record rather than with fixed numbers, so the check follows the
    // fixture if its stack changes.
    EXPECT_EQ(current.GetConsPressure(), newest->GetConsPressure());
    EXPECT_EQ(current.GetIPAPSetting(), newest->GetIPAPSetting());
    EXPECT_EQ(current.GetSensibiliteExpiBil(), 6);

    // Newest change first, then the oldest session's start.
    CArray<CMyOleDateTime> dates;
    // Starts as the opposite of what is expected, so the call must really set it.
    bool oldestIsStart = false;
    data.GetSettingsDatesArray(dates, oldestIsStart);
    ASSERT_EQ(dates.GetSize(), 3);
    // The session starts at 22:30 and its marked minute is the third, which gives 22:32.
    EXPECT_TRUE(dates[0] == At(2024, 3, 14, 22, 32));
    EXPECT_TRUE(dates[1] == At(2024, 3, 13, 22, 32));
    EXPECT_TRUE(dates[2] == At(2024, 3, 13, 22, 30));
    EXPECT_TRUE(oldestIsStart);
    EXPECT_EQ(data.GetApparentSettingsCount(), 3);
}

TEST_F(CTernBilDataTest, SettingsStackIsReadNewestFirstWithTheWrap) {
    Probe data;
    Prepare(data, petrel_test::DeviceImage());
    // The dump starts at offset 76 of the image, and each step in device address takes two bytes
    // there, hence the factor 2.
    const std::size_t stack = 76 + 2 * (petrel_test::kStack - petrel_test::kBase);
    // Five records of 16 bytes are read, starting from record 0.
    ASSERT_TRUE(data.ParseLastSettingsBuf(5, 16, stack, 0));
    ASSERT_EQ(data.m_TempSettings.size(), 5u);
    // Entry i holds record (0 - i + 5) % 5, so the wrap to record 4 comes right after the first
    // entry.
    const int order[] = {0, 4, 3, 2, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto* s = dynamic_cast<const CTernBilSettings*>(data.m_TempSettings[i].get());
        // Pressure, IPAP and calibration flag all carry the record's index, so a wrong record or a
        // shifted field shows at once.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetConsPressure(), 80 + order[i]) << i;
        EXPECT_EQ(s->GetIPAPSetting(), 150 + order[i]) << i;
        EXPECT_EQ(s->GetCalibrationFlag(), order[i]) << i;
        EXPECT_EQ(s->GetRiseTime(), 3) << i;
        EXPECT_EQ(s->GetDeviceType(), SOMNIVALE_MAPLEST) << i;
    }
    // A start index or a stack outside the image reads nothing.
    EXPECT_FALSE(data.ParseLastSettingsBuf(5, 16, stack, 5));
    // The five records need 80 bytes and only 20 are left in the image.
    EXPECT_FALSE(data.ParseLastSettingsBuf(5, 16, petrel_test::DeviceImage().size() - 20, 0));
    // The five entries read before are gone: a refused read leaves an empty stack, not the old
    // one.
    EXPECT_TRUE(data.m_TempSettings.empty());
}

// Each case changes one byte of the image's header so that an area no longer fits. The sort must
// then fail with -1 instead of reading outside the image.
TEST_F(CTernBilDataTest, AreasOutsideTheImageAreNotRead) {
    const struct {
        const char* name;
        std::size_t at;
        BYTE value;
    } cases[] = {
        {"configuration area past the end", 24, 0x20},           {"patient bytes too many", 27, 0x40},
        {"patient reference before the dump", 45, 0x00},         {"settings stack too long", 55, 0xF0},
        {"stack records shorter than their settings", 56, 0x04}, {"ring past the end", 10, 0xFF},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that the changes do not add up.
        Bytes image = petrel_test::DeviceImage();
        image[c.at] = c.value;
        CTernBilData data;
        Prepare(data, image);
        EXPECT_EQ(data.SortSessionFromDLD(), -1) << c.name;
    }
    Bytes shortImage = petrel_test::DeviceImage();
    // 60 bytes end before the dump, which starts at offset 76.
    shortImage.resize(60);
    CTernBilData cut;
    Prepare(cut, shortImage);
    EXPECT_EQ(cut.SortSessionFromDLD(), -1);
    // Without any raw data the sort fails in the same way as with a damaged image.
    CTernBilData empty;
    EXPECT_EQ(empty.SortSessionFromDLD(), -1);
}

TEST_F(CTernBilDataTest, SecondParseTakesNothingTwice) {
    CTernBilData data;
    Prepare(data, petrel_test::DeviceImage());
    data.SetInventoryNumber(u"INV0000042");  // as "@Q" gave it
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));
    // The sessions are numbered from this total, so it is set again before each further parse of
    // the same object.
    data.SetTotalSessionsCount(2);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    // Two and not four: the second parse replaces the sessions of the first.
    EXPECT_EQ(data.GetSessionCount(), 2);
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));

    // Clearing keeps the raw image, from which the same sessions come back.
    data.ClearParsedData();
    EXPECT_EQ(data.GetSessionCount(), 0);
    // Clearing also empties the inventory number, which the next parse can take from the image
    // again.
    EXPECT_TRUE(data.GetInventoryNumber().IsEmpty());
    data.SetTotalSessionsCount(2);
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
}

TEST_F(CTernBilDataTest, ArchiveEndsWithAZeroAndReadsAnyValueAsDeprecated) {
    CTernBilData data;
    Prepare(data, petrel_test::DeviceImage());
    data.SetSerialNumber(u"SN2490");
    const Bytes stored = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    ASSERT_GE(stored.size(), 4u);
    // These are the archive's last four bytes. The size is asserted first, so that stepping back
    // from the end stays inside the vector.
    EXPECT_EQ(Bytes(stored.end() - 4, stored.end()), (Bytes{0, 0, 0, 0}));

    CTernBilData loaded;
    EXPECT_EQ(plover_test::Loaded(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_FALSE(loaded.IsSerializeVersionDeprecated());
    // The raw image travels with the archive, so the sessions can be rebuilt from it after
    // loading.
    EXPECT_EQ(loaded.RawData().GetSize(), static_cast<INT_PTR>(petrel_test::DeviceImage().size()));

    Bytes one = stored;
    // This is the lowest byte of the closing value, so the archive now ends with 1 instead of 0.
    one[one.size() - 4] = 1;
    CTernBilData old;
    EXPECT_EQ(plover_test::Loaded(one, [&](CArchive& ar) { old.Serialize(ar); }), 0u);
    EXPECT_TRUE(old.IsSerializeVersionDeprecated());
    // Saving the old object writes 0 again, so the result equals the first archive byte for byte.
    // The deprecated mark is not carried into a new archive.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { old.Serialize(ar); }), stored);
}

TEST_F(CTernBilDataTest, JoiningTakesTheNewerDownloadsRecords) {
    const auto make = [](const CMyOleDateTime& downloaded, const CString& inventory, int ipap) {
        auto data = std::make_unique<CTernBilData>();
        Prepare(*data, petrel_test::DeviceImage());
        // The sort comes before the setters below, because it fills the inventory number and the
        // current settings from the image and would overwrite them.
        data->SortSessionFromDLD();
        data->SetDateTimeDownload(downloaded);
        data->SetInventoryNumber(inventory);
        // The high pressure setting is what GetIPAPSetting reads back below.
        data->GetCurrentSettings()->SetHighPressureSetting(ipap);
        return data;
    };
    auto mine = make(At(2024, 3, 15, 8, 0), u"OLD", 150);
    auto newer = make(At(2024, 3, 16, 8, 0), u"NEW", 170);
    mine->SetTargetDateReminderFilter(At(2024, 5, 1, 0, 0));
    newer->SetTargetDateReminderFilter(At(2024, 6, 1, 0, 0));
    CMyOleDateTime invalid;
    // The status is set to invalid outright, so that it does not depend on how a default date
    // starts out.
    invalid.SetStatus(COleDateTime::invalid);
    mine->SetTargetDateReminderMask(At(2024, 7, 1, 0, 0));
    newer->SetTargetDateReminderMask(invalid);
    ASSERT_EQ(mine->ConcatenateWith(newer.get(), 0, 0), 0);
    EXPECT_EQ(mine->GetInventoryNumber(), CString(u"NEW"));
    // 170 comes from the newer download, although the object joined to it held 150.
    EXPECT_EQ(mine->GetCurrentSettings()->GetIPAPSetting(), 170);
    EXPECT_TRUE(mine->GetTargetDateReminderFilter() == At(2024, 6, 1, 0, 0));
    EXPECT_TRUE(mine->GetTargetDateReminderMask() == At(2024, 7, 1, 0, 0));  // an invalid date never replaces

    // An older download is refused by the base, and nothing is taken from it.
    auto kept = make(At(2024, 3, 17, 8, 0), u"MINE", 160);
    auto older = make(At(2024, 3, 10, 8, 0), u"OLDER", 140);
    EXPECT_EQ(kept->ConcatenateWith(older.get(), 0, 0), -1);
    EXPECT_EQ(kept->GetInventoryNumber(), CString(u"MINE"));
    // The refused download held 140 and other numbers, so an unchanged 160 shows that nothing was
    // copied before the refusal.
    EXPECT_EQ(kept->GetCurrentSettings()->GetIPAPSetting(), 160);

    CTernBilData* self = kept.get();
    EXPECT_EQ(kept->ConcatenateWith(nullptr, 0, 0), -1);
    EXPECT_EQ(kept->GetInventoryNumber(), CString(u"MINE"));
    // Joining an object with itself is refused just like a null pointer.
    EXPECT_EQ(kept->ConcatenateWith(self, 0, 0), -1);
}

TEST_F(CTernBilDataTest, SettingsPeriodsCountTheMarkedBlocks) {
    // Three sessions with 2, 0 and 1 marked blocks; then the first block of the first marked.
    const auto session = [](int day, std::initializer_list<std::size_t> marked) {
        Bytes b = petrel_test::kStoredSession;
        // The day is written as hex digits, so day 1 becomes 0x11. This works for days 1 to 9, and
        // the cases use up to 3.
        b[0x01] = static_cast<BYTE>(0x10 + day);
        for (std::size_t k = 0; k < 3; ++k) b[0x54 + 8 * k + 4] = 0;
        // Each mark adds 0x80 to the checksum set below. Day 1 with two marks gives 0x28 - 3 +
        // 0x80 = 0xA5.
        for (std::size_t k : marked) b[0x54 + 8 * k + 4] = 0x80;
        // The checksum follows the day and the marks (the fixture's one mark taken out).
        b[0x53] = static_cast<BYTE>(0x28 + (b[0x01] - 0x14) + 0x80 * (static_cast<int>(marked.size()) - 1));
        // The new session is handed to the data object through AddSession, and the test does not
        // delete it.
        return new CTernBilSession(day, b.data(), static_cast<int>(b.size()), nullptr, 0, 0);
    };
    const struct {
        // One entry for each session, listing the indices of its marked minute blocks.
        std::vector<std::vector<std::size_t>> marks;
        int count;
        int dates;
        // True when the oldest session's start had to be added as a date. In the first case three
        // marks and that start make 4. In the second the first block is itself marked, so the
        // three marks are enough.
        bool flag;
    } cases[] = {
        {{{1, 2}, {}, {2}}, 4, 4, true},
        {{{0, 2}, {}, {2}}, 3, 3, false},
        {{}, 1, 0, false},
        {{{0}}, 1, 1, false},
    };
    for (const auto& c : cases) {
        CTernBilData data;
        int day = 1;
        for (const auto& m : c.marks) {
            CTernBilSession* s = nullptr;
            // An initializer list cannot be built from a vector, so the sizes 0, 1 and 2 are
            // spelled out.
            if (m.size() == 2)
                s = session(day++, {m[0], m[1]});
            else if (m.size() == 1)
                s = session(day++, {m[0]});
            else
                s = session(day++, {});
            data.AddSession(s, false);
        }
        // Without sessions there is still one period but no date, which is why the count is 1 and
        // the dates 0 in the third case.
        EXPECT_EQ(data.GetApparentSettingsCount(), c.count) << c.marks.size();
        CArray<CMyOleDateTime> dates;
        // Starts as true, so the cases that expect false show that the call writes it.
        bool flag = true;
        data.GetSettingsDatesArray(dates, flag);
        EXPECT_EQ(dates.GetSize(), c.dates) << c.count;
        EXPECT_EQ(flag, c.flag) << c.count;
    }
}

TEST_F(CTernBilDataTest, TextExportOfBilevelCpapOverlappingAndInvalidSessions) {
    ::setenv("LC_ALL", "C", 1);  // the locale's date and time forms: US English's
    CTernBilData data;
    Bytes cpap = petrel_test::kStoredSession;
    cpap[0x01] = 0x15;  // 15 March
    cpap[0x41] = 0x00;  // CPAP
    cpap[0x37] = 85;    // prescribed 8.5
    cpap[0x39] = 80;    // patient 8.0
    cpap[0x0B] = 26;    // 26 h 05 of duration and of use
    cpap[0x0D] = 5;
    cpap[0x0F] = 26;
    cpap[0x11] = 5;
    cpap[0x1B] = 7;   // leak 0.07
    cpap[0x31] = 75;  // 75 minutes in ramp
    Bytes bilevel = petrel_test::kStoredSession;
    // The value is in tenths and the export drops the fraction, so 12.5 is printed as 12.
    bilevel[0x47] = 125;   // backup 12
    // The part above 100 is the expiration in tenths, so 105 gives 1/0.5. The inspiration share is
    // 1 / 1.5, cut to 66%. The fixture's 115 gives 1/1.5 and 40%.
    bilevel[0x49] = 105;   // I:E 1/0.5
    bilevel[0x53] = 0x23;  // the checksum: 5 more, 10 less
    Bytes broken = petrel_test::kStoredSession;
    broken[0x03] = 0x00;  // no month: invalid date
    // With a correct checksum, only the missing month can make this session invalid.
    broken[0x53] = 0x25;  // the checksum without the month: still right
    // A length of 0 marks a finished session. The data object takes each new session over.
    const auto add = [&](const Bytes& b, int number, int length) {
        data.AddSession(new CTernBilSession(number, b.data(), static_cast<int>(b.size()), nullptr,
                                            static_cast<unsigned long>(length), 0),
                        false);
    };
    Bytes later = petrel_test::kStoredSession;
    later[0x09] = 0x31;  // 22:31: two of its three minutes over the first session's
    later[0x53] = 0x29;
    // Sessions 1 and 4 differ in backup rate and I:E ratio, so their rows can be told apart in the
    // export.
    add(bilevel, 1, 0);
    add(cpap, 2, 1);  // in progress: state 0, an invalid session
    add(broken, 3, 0);
    add(later, 4, 0);  // kept; the first session is set aside as overlapped

    CString text;
    // The rows come out as 4, 1, 2, 3, not in the order of adding, and the overlapped session 1
    // still has its row.
    data.ASCIIExport(text);
    const CString header =
        u"Session;State;Date;Time;Duration;Usage;Mask disconnected;Time in ramp;Average respiratory rate;"
        u"Average leaks;Apneas;Hypopneas;setting change;Mode;Prescribed pressure;Patient pressure;EPAP;IPAP;"
        u"Backup frequency;I/E ratio;pressure rise time(rt);Insp. Sens;Exp. Sens;Ramp time;Max ramp time;"
        u"Comfort pressure;\r\n";
    // The columns of the other mode hold a dash: a bilevel row has no prescribed or patient
    // pressure, and the CPAP row none of the bilevel values. Hours do not wrap at 24, so 26 h 05
    // stays 26:05.
    const CString expected =
        header +
        u"4;OK;3/14/2024;10:31:00 PM;00:03;00:03;2;00:01;14;0.20;3;3;1;Bilevel;-;-;5.0;15.0;12;1/1.5 (40%);2;5;4;"
        u"15min;45min;6.0;\r\n"
        u"1;OK;3/14/2024;10:30:00 PM;00:03;00:03;2;00:01;14;0.20;3;3;1;Bilevel;-;-;5.0;15.0;12;1/0.5 (66%);2;5;4;"
        u"15min;45min;6.0;\r\n"
        u"2;Empty;3/15/2024;10:30:00 PM;26:05;26:05;2;01:15;14;0.07;3;3;1;CPAP;8.5;8.0;-;-;-;-;-;-;-;15min;45min;"
        u"6.0;\r\n"
        u"3;Invalid data;Invalid DateTime;Invalid DateTime;00:03;00:03;2;00:01;14;0.20;3;3;1;Bilevel;-;-;5.0;15.0;"
        u"12;1/1.5 (40%);2;5;4;15min;45min;6.0;\r\n"
        u"\r\n";
    // Compared as the clinician's file: UTF-16 little-endian after its byte-order mark.
    char folder[] = "/tmp/heron-petrel-export-XXXXXX";
    // mkdtemp replaces the six X characters in place, which is why the name is a writable array
    // and not a literal.
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/AB123.txt";
    CFileException error;
    ASSERT_TRUE(modkit::WriteUtf16TextFile(CString::FromUtf8(path), text, &error));
    std::vector<unsigned char> file = {0xFF, 0xFE};
    // The expected bytes are built here without the writer, low byte first, so an error in its
    // byte order cannot hide in both sides.
    for (const char16_t c : expected.str()) {
        file.push_back(static_cast<unsigned char>(c & 0xFF));
        file.push_back(static_cast<unsigned char>(c >> 8));
    }
    std::ifstream in(path, std::ios::binary);
    // The braces make this a variable. With parentheses it could be read as a function
    // declaration.
    const std::vector<unsigned char> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, file);
    ::unlink(path.c_str());
    ::rmdir(folder);

    CString none;
    CTernBilData().ASCIIExport(none);
    // An object without sessions still exports the column titles and the closing empty line.
    EXPECT_EQ(none, header + u"\r\n");
}

}  // namespace
