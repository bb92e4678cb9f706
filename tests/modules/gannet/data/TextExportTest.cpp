// The auto-CPAP data object's text export: the table of its sessions compared character for
// character with a hand-written one, and the file written from it byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/data/TextExport.h"
#include "tests/modules/gannet/data/SessionFixtures.h"

namespace {

using gannet::CTernAutoData;
using gannet::CTernAutoSession;
using gannet_test::Bytes;

// Dates and times take the user's date-only and time-only forms; the C locale's (US English) are
// pinned here so that the table does not depend on the machine's.
class TextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        if (const char* was = std::getenv("LC_ALL")) m_savedLocale = was;
        ::setenv("LC_ALL", "C", 1);
    }
    void TearDown() override {
        if (m_savedLocale) {
            ::setenv("LC_ALL", m_savedLocale->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }

private:
    std::optional<std::string> m_savedLocale;
};

CTernAutoSession Parse(const Bytes& bytes, int number, unsigned long version = 0) {
    return CTernAutoSession(number, bytes.data(), static_cast<int>(bytes.size()), version, 0);
}

const std::u16string kHeader =
    u"Session;State;Date;Time;Duration;Usage;Mask disconnected;Time in ramp;Average pressure;Average leaks;"
    u"OBS Apneas;CNT Apneas;OBS Hypopneas;CNT Hypopneas;Snorings;FL Runs;setting change;Mode;"
    u"Prescribed pressure;Patient pressure;Min. pressure;Max. pressure;Max. pressure for command on Apnea;"
    u"Command on Flow Limitation Run;Pressure decrease;Ramp time;Max ramp time;Comfort pressure;\r\n";

// Auto-CPAP and fixed-CPAP sessions as the collection lists them (a day of use past 24 hours
// among them), then those kept as not valid: checksum error, invalid date, an unknown state.
const std::u16string kTable =
    kHeader +
    u"1;OK;3/14/2021;10:45:00 PM;07:30;07:30;12;00:15;9.5;0.20;15;3;6;1;30;9;2;A-PAP+FL;-;-;4.0;20.0;10.0;enabled "
    u";slow ;"
    u"15min;45min;6.0;\r\n"
    u"2;OK;1/2/2022;11:10:00 PM;01:30;01:30;0;00:00;8.9;0.15;60;0;0;0;0;0;0;CPAP;8.0;8.0;-;-;-;-;-;15min;45min;6.0;\r\n"
    u"4;Empty;3/1/2023;8:00:00 "
    u"PM;25:05;25:05;0;00:00;6.2;0.10;0;0;0;0;50;0;0;CPAP;6.0;6.0;-;-;-;-;-;0min;45min;6.0;\r\n"
    u"7;Empty;3/15/2021;10:45:00 PM;07:30;07:30;12;01:15;9.5;0.20;15;3;6;1;30;9;2;A-PAP;-;-;6.0;12.0;10.0;disabled ;"
    u"fast ;15min;20min;4.0;\r\n"
    u"3;Checksum error;3/14/2021;10:45:00 PM;07:30;07:30;12;00:15;9.5;0.20;15;3;6;1;30;9;2;A-PAP+FL;-;-;4.0;20.0;10.0;"
    u"enabled ;slow ;15min;45min;6.0;\r\n"
    u"5;Invalid data;Invalid DateTime;Invalid DateTime;07:30;07:30;12;00:15;9.5;0.20;15;3;6;1;30;9;2;A-PAP+FL;-;-;"
    u"4.0;20.0;10.0;enabled ;slow ;15min;45min;6.0;\r\n"
    u"6;N/A;3/14/2021;10:45:00 PM;07:30;07:30;12;00:15;9.5;0.20;15;3;6;1;30;9;2;A-PAP+FL;-;-;4.0;20.0;10.0;enabled ;"
    u"slow ;15min;45min;6.0;\r\n"
    u"\r\n";

void FillSessions(CTernAutoData& data) {
    CTernAutoSession autoCPAP = Parse(gannet_test::kSessionV0, 1);
    // Record version 1 (no checksum verdict): 15 March, 75 minutes in ramp, no flow-limitation
    // command, fast decrease, 6.0 to 12.0 cmH2O, ramp at most 20 minutes, comfort 4.0.
    Bytes other = gannet_test::kSessionV1;
    other[1] = 0x15;
    other[43] = 75;
    other[55] = 40;
    other[59] = 20;
    other[61] = 0x01;
    other[63] = 120;
    other[65] = 60;
    other[67] = 0x10;
    CTernAutoSession autoOther = Parse(other, 7, 1);
    CTernAutoSession fixed = Parse(gannet_test::Session90(), 2);
    Bytes longer = gannet_test::SessionDayAndMore();
    longer[13] = 5;
    longer[17] = 5;
    CTernAutoSession dayAndMore = Parse(longer, 4, 1);
    CTernAutoSession badChecksum = Parse(gannet_test::BadChecksumSession(), 3);
    CTernAutoSession badDate = Parse(gannet_test::InvalidDateSession(), 5);
    CTernAutoSession unknownState = Parse(gannet_test::kSessionV0, 6);
    unknownState.SetState(static_cast<SESSION_STATE>(7));
    data.AddSession(&dayAndMore, true);
    data.AddSession(&autoCPAP, true);
    data.AddSession(&fixed, true);
    data.AddSession(&autoOther, true);
    data.AddInvalidSession(&badChecksum, true);
    data.AddInvalidSession(&badDate, true);
    data.AddInvalidSession(&unknownState, true);
}

TEST_F(TextExportTest, TableHoldsEverySessionInCollectionOrderThenTheInvalidOnes) {
    CTernAutoData data;
    FillSessions(data);
    CString text(u"kept;");
    data.ASCIIExport(text);
    EXPECT_EQ(text.str(), u"kept;" + kTable);
}

TEST_F(TextExportTest, DataWithoutSessionsGivesTheHeaderAndTheEmptyLine) {
    CTernAutoData data;
    CString text;
    data.ASCIIExport(text);
    EXPECT_EQ(text.str(), kHeader + u"\r\n");
}

TEST_F(TextExportTest, SavedFileIsTheTableInUtf16LittleEndianAfterItsMark) {
    char pattern[] = "/tmp/heron-gannet-export-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/AB123.txt";
    CTernAutoData data;
    FillSessions(data);
    CString text;
    data.ASCIIExport(text);
    CFileException error;
    ASSERT_TRUE(modkit::WriteUtf16TextFile(CString::FromUtf8(path), text, &error));

    std::vector<unsigned char> expected = {0xFF, 0xFE};
    for (const char16_t c : kTable) {
        expected.push_back(static_cast<unsigned char>(c & 0xFF));
        expected.push_back(static_cast<unsigned char>(c >> 8));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, expected);
    ::unlink(path.c_str());
    ::rmdir(pattern);
}

}  // namespace
