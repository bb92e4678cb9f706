// Acquisition recordings written into a scratch folder and read back byte for byte: names and
// extensions that cannot leave "DATA", the descriptor's sections and keys in writing order and in
// the 8-bit code page, units that reach every channel file or none, and the durations.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modules/kit/data/AcqRecording.h"
#include "platform/core/Profile.h"

namespace {

using modkit::AcqChannel;
using modkit::AcqLayout;
using modkit::AcqRecording;
namespace fs = std::filesystem;

// Three channels chosen to differ: one byte a sample, two bytes a sample, and one that takes
// nothing from the settings file. The tests' expected sizes, names and durations all follow from
// these values.
AcqLayout SmallLayout() {
    AcqLayout layout;
    layout.channels = {
        AcqChannel(u"Pressure", u"PR", u"Pressure", u"11", u"1/10°cmH20", u"0", u"255"),
        AcqChannel(u"Flow", u"FLW", u"Flow", u"12", u"1/100°l/s", u"0", u"65535", u"25", u"16", 2),
    };
    // The null key and null default extension keep this channel out of the settings file. Its file
    // extension and its name in the descriptor come from the two fixed fields set next, so its
    // data goes to "CH2" while the descriptor says "C02".
    AcqChannel fixed(nullptr, nullptr, u"NO", u"13", u"-", u"-1", u"1", u"1", u"8");
    fixed.fixedName = u"C02";
    fixed.fixedExtension = u"CH2";
    layout.channels.push_back(fixed);
    layout.extensionRoom = 7;
    // Ten seconds a unit is what turns units into durations below: three units make 30 seconds,
    // one makes 10.
    layout.unitSeconds = 10;
    return layout;
}

// Binary mode keeps the CR LF pairs and zero bytes as they are on disk. A file that cannot be
// opened reads as an empty string, so whether a file exists is checked through DataFiles() or
// fs::exists instead.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own scratch folder and a fresh recording pointed at it. The order the tests
// follow is Prepare, StartRecord, any number of WriteUnit, then WriteRecordDuration, which closes
// the record.
class AcqRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/heron-acq-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_record.SetBaseFolder(CString::FromUtf8(m_root.string() + "/"));
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path Data() const { return m_root / "DATA"; }
    // A missing folder gives the same empty list as an empty one, so a test that cares about the
    // folder itself must ask fs::exists.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        if (fs::exists(Data()))
            for (const auto& e : fs::directory_iterator(Data())) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting lets the tests compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The "[Section]" and "key" names of the descriptor, in file order.
    static std::vector<std::string> Names(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find("\r\n", at);
            // A last line without CR LF runs to the end of the text, and the step of two below
            // then ends the loop.
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            // A section line keeps its brackets and a key line is cut at "=", so "Unit=1/10" gives
            // "Unit". Blank lines are dropped, which leaves the spacing between sections
            // unchecked.
            if (!line.empty()) out.push_back(line[0] == '[' ? line : line.substr(0, line.find('=')));
            at = end + 2;
        }
        return out;
    }

    fs::path m_root;
    AcqRecording m_record{SmallLayout()};
};

// A record name has one to eight characters. Separators, dots, colons, spaces, underscores, tildes
// and accented letters are refused, while a hyphen passes.
TEST(AcqRecordingRules, NamesAndExtensionsStayInsideData) {
    const struct {
        const char16_t* name;
        bool ok;
    } names[] = {
        {u"DUPONT-J", true}, {u"A", true},       {u"12345678", true}, {u"", false},     {u"123456789", false},
        {u"..", false},      {u"../etc", false}, {u"a/b", false},     {u"a\\b", false}, {u"a.b", false},
        {u"a b", false},     {u"C:x", false},    {u"é", false},       {u"_x", false},   {u"x~1", false},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        EXPECT_EQ(AcqRecording::IsValidRecordName(c.name), c.ok);
    }
    // The second argument is the longest extension allowed, as in the layout's extensionRoom: the
    // eight letters of "ABCDEFGH" do not fit in 7.
    EXPECT_TRUE(AcqRecording::IsValidExtension(u"PR", 7));
    EXPECT_TRUE(AcqRecording::IsValidExtension(u"CH19", 7));
    EXPECT_FALSE(AcqRecording::IsValidExtension(u"", 7));
    EXPECT_FALSE(AcqRecording::IsValidExtension(u"ABCDEFGH", 7));
    EXPECT_FALSE(AcqRecording::IsValidExtension(u"P/R", 7));
    EXPECT_FALSE(AcqRecording::IsValidExtension(u"..", 7));
}

// The programmed duration is in hours, the whole hours plus one: 3599 s gives 0 + 1 = 1, 3600 s
// gives 1 + 1 = 2, and 259200 s gives 72 + 1 = 73. The real one stays in seconds and does not wrap
// at a day.
TEST(AcqRecordingRules, DurationsAreTheTrueLengthOfTheRecording) {
    const struct {
        long seconds, programmed, real;
    } cases[] = {{0, 1, 0},          {30, 1, 30},        {3599, 1, 3599},    {3600, 2, 3600},
                 {86399, 24, 86399}, {86400, 25, 86400}, {90000, 26, 90000}, {259200, 73, 259200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // No case expects -1, so an output left unset fails even where the expected value is 0.
        long programmed = -1;
        long real = -1;
        AcqRecording::Durations(c.seconds, programmed, real);
        EXPECT_EQ(programmed, c.programmed);
        EXPECT_EQ(real, c.real);
    }
}

TEST_F(AcqRecordingTest, ARecordIsADescriptorInOrderAndOneFilePerChannel) {
    // Prepare alone writes the settings file, which is read back before any record is started.
    ASSERT_EQ(m_record.Prepare(u"REC1", u".INI"), AcqRecording::Prepared::Ready);
    // A new acquisition settings file holds the keyed channels' defaults.
    const std::string settings = ReadAll(m_root / "ACQ_AUTO.INI");
    EXPECT_NE(settings.find("[Aq]\r\nPressure=PR\r\nFlow=FLW\r\n"), std::string::npos);

    CMyOleDateTime start;
    start.SetDateTime(2026, 3, 4, 5, 6, 7);
    ASSERT_TRUE(m_record.StartRecord(start));
    // StartRecord creates the descriptor and every channel file before the first unit arrives.
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"REC1.CH2", "REC1.FLW", "REC1.INI", "REC1.PR"}));
    // A unit holds one byte block per channel, in layout order. Three units of 2 and 4 bytes leave
    // 6 bytes in "PR" and 12 in "FLW".
    for (int unit = 0; unit < 3; ++unit) ASSERT_TRUE(m_record.WriteUnit({{1, 2}, {0x34, 0x12, 0x78, 0x56}, {9, 9}}));
    m_record.WriteRecordDuration();
    EXPECT_FALSE(m_record.IsOpen());

    EXPECT_EQ(ReadAll(Data() / "REC1.PR"), std::string("\x01\x02\x01\x02\x01\x02"));
    EXPECT_EQ(ReadAll(Data() / "REC1.FLW").size(), 12u);
    EXPECT_EQ(ReadAll(Data() / "REC1.FLW").substr(0, 4), std::string("\x34\x12\x78\x56"));

    // The literal searched for is split after \xB0 because "c" is also a hex digit and would be
    // taken into the escape.
    const std::string text = ReadAll(Data() / "REC1.INI");
    // The unit's degree sign in the 8-bit code page.
    EXPECT_NE(text.find("Unit=1/10\xB0"
                        "cmH20\r\n"),
              std::string::npos);
    const std::vector<std::string> names = Names(text);
    std::vector<std::string> expected = {"[Create Info]", "Created By", "Version", "Date"};
    // The descriptor has 32 channel sections however few channels the layout holds, each with its
    // heading and eight keys, so 288 names here.
    for (int i = 0; i < 32; ++i) {
        expected.push_back("[Chan" + std::to_string(i) + "]");
        for (const char* key : {"Name", "Description", "Type", "Unit", "Min", "Max", "Freq", "Bit"})
            expected.push_back(key);
    }
    for (const char* line : {"[Comput]",
                             "Comput",
                             "Respi Channel",
                             "EOG Channel",
                             "Sleep Channel",
                             "Sleep Base",
                             "Sleep Param1",
                             "Sleep Param2",
                             "Atonicy Level",
                             "[Analyze Medical Center]",
                             "1",
                             "2",
                             "3",
                             "[Setup Medical Center]",
                             "1",
                             "2",
                             "3",
                             "[Doctors]",
                             "Analyze",
                             "Treatment",
                             "Addressed by",
                             "[Patient]",
                             "File Number",
                             "Name",
                             "First Name",
                             "Sex",
                             "Age",
                             "Height",
                             "Weight",
                             "[Export]",
                             "Format",
                             "[Cursor Time]",
                             "Time",
                             "[Start Record]",
                             "Hour",
                             "Min",
                             "Sec",
                             "Day",
                             "Month",
                             "Year",
                             "Programmed Record Duration",
                             "Real Record Duration"})
        expected.push_back(line);
    // Comparing the whole list catches a key that is missing, added or out of order.
    EXPECT_EQ(names, expected);

    const CString path = CString::FromUtf8((Data() / "REC1.INI").string());
    // The values are read back through the profile functions. The "?" default tells a missing key
    // from one with an empty value.
    const auto value = [&path](const char16_t* section, const char16_t* key) {
        char16_t buffer[64] = {};
        GetPrivateProfileString(section, key, u"?", buffer, 64, path);
        return CString(buffer);
    };
    EXPECT_EQ(value(u"Create Info", u"Created By"), CString(u"Heron server"));
    // A keyed channel's Name is its extension, not its settings key "Pressure".
    EXPECT_EQ(value(u"Chan0", u"Name"), CString(u"PR"));
    EXPECT_EQ(value(u"Chan1", u"Bit"), CString(u"16"));
    EXPECT_EQ(value(u"Chan2", u"Name"), CString(u"C02"));
    // The layout fills slots 0 to 2 only; the slots after them still carry a Name and a Type.
    EXPECT_EQ(value(u"Chan3", u"Name"), CString(u"NO"));
    EXPECT_EQ(value(u"Chan31", u"Type"), CString(u"13"));
    // Hour and month are written without a leading zero, and months count from 1.
    EXPECT_EQ(value(u"Start Record", u"Hour"), CString(u"5"));
    EXPECT_EQ(value(u"Start Record", u"Month"), CString(u"3"));
    // Three units of 10 s are 30 s, so the programmed hours are 0 + 1.
    EXPECT_EQ(value(u"Start Record", u"Programmed Record Duration"), CString(u"1"));
    EXPECT_EQ(value(u"Start Record", u"Real Record Duration"), CString(u"30"));
}

TEST_F(AcqRecordingTest, ExtensionsComeFromTheSettingsFileOnlyWhenTheyAreSafe) {
    fs::create_directories(m_root);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Prepare reads it.
    std::ofstream(m_root / "ACQ_AUTO.INI") << "[Aq]\r\nPressure=PRS\r\nFlow=../../x\r\n";
    ASSERT_EQ(m_record.Prepare(u"REC2", u".INI"), AcqRecording::Prepared::Ready);
    ASSERT_TRUE(m_record.StartRecord(CMyOleDateTime::GetTickCount()));
    // "PRS" is taken from the settings; "../../x" is refused and Flow falls back to its default
    // "FLW" without making Prepare fail.
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"REC2.CH2", "REC2.FLW", "REC2.INI", "REC2.PRS"}));
    // The existing settings file is left as it was.
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI"), "[Aq]\r\nPressure=PRS\r\nFlow=../../x\r\n");
    m_record.WriteRecordDuration();
    // This file shares the record's name but no descriptor names it, so it must outlive the
    // overwrite.
    std::ofstream(Data() / "REC2.TXT") << "the user's own";

    // Overwriting the record deletes the files its descriptor names, whatever extension the
    // settings give now, and nothing else.
    std::ofstream(m_root / "ACQ_AUTO.INI") << "[Aq]\r\nPressure=PR\r\n";
    // Prepare only reports the existing record; nothing is deleted until DeleteOldRecord is
    // called. "REC2.PRS" has to go although the settings now say "PR".
    ASSERT_EQ(m_record.Prepare(u"REC2", u".INI"), AcqRecording::Prepared::Exists);
    m_record.DeleteOldRecord();
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"REC2.TXT"}));
}

TEST_F(AcqRecordingTest, RefusedNamesTouchNothingAndAnOverwriteTakesTheArmedDescriptorToo) {
    EXPECT_EQ(m_record.Prepare(u"../../x", u".INI"), AcqRecording::Prepared::BadName);
    // A refused name returns before the "DATA" folder is created.
    EXPECT_FALSE(fs::exists(Data()));

    ASSERT_EQ(m_record.Prepare(u"SYNC", u".$$$"), AcqRecording::Prepared::Ready);
    ASSERT_TRUE(m_record.StartRecord(CMyOleDateTime::GetTickCount()));
    m_record.WriteRecordDuration();
    // "$" sorts before the letters, which puts the descriptor first.
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"SYNC.$$$", "SYNC.CH2", "SYNC.FLW", "SYNC.PR"}));
    // Another page, whose channels differ, overwrites it: the armed descriptor and every file it
    // names go, the fixed channel "C02" in "CH2" too.
    AcqLayout other;
    other.channels = {AcqChannel(u"Leak", u"LK", u"Leak", u"12", u"-", u"0", u"255")};
    AcqRecording overwrite(other);
    overwrite.SetBaseFolder(m_record.GetBaseFolder());
    // The new descriptor would be "SYNC.INI", yet the record counts as existing because "SYNC.$$$"
    // is there.
    ASSERT_EQ(overwrite.Prepare(u"SYNC", u".INI"), AcqRecording::Prepared::Exists);
    overwrite.DeleteOldRecord();
    EXPECT_EQ(DataFiles(), std::vector<std::string>{});
    // The record starts after the deletion without a second Prepare.
    ASSERT_TRUE(overwrite.StartRecord(CMyOleDateTime::GetTickCount()));
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"SYNC.INI", "SYNC.LK"}));
}

// Recordings hold patient data: the folder and every file are their owner's only from their
// first byte, whatever the creation mask lets others have.
TEST_F(AcqRecordingTest, TheFolderAndEveryFileAreTheOwnersOnly) {
    // Mask 022 would leave group and others read access, and 002 would leave the group write
    // access as well, so neither gives the expected modes by itself.
    for (const mode_t mask : {mode_t{022}, mode_t{002}}) {
        SCOPED_TRACE(mask);
        // The second pass needs an empty folder: with the first pass's files left, Prepare would
        // answer Exists and the modes would be those of old files.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        // The mask belongs to the whole process, so the previous one is kept and set again once
        // the record is closed.
        const mode_t before = ::umask(mask);
        ASSERT_EQ(m_record.Prepare(u"PERM", u".INI"), AcqRecording::Prepared::Ready);
        ASSERT_TRUE(m_record.StartRecord(CMyOleDateTime::GetTickCount()));
        ASSERT_TRUE(m_record.WriteUnit({{1}, {2, 0}, {3}}));
        m_record.WriteRecordDuration();
        ::umask(before);
        // The and with perms::all compares the nine access bits only, leaving out set-id and
        // sticky bits.
        EXPECT_EQ(fs::status(Data()).permissions() & fs::perms::all, fs::perms::owner_all);
        for (const fs::path& file : {m_root / "ACQ_AUTO.INI", Data() / "PERM.INI", Data() / "PERM.PR",
                                     Data() / "PERM.FLW", Data() / "PERM.CH2"})
            EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
                << file;
    }
}

// Channel files must stay the same number of units long, or samples of different channels would no
// longer line up in time.
TEST_F(AcqRecordingTest, AFailedUnitLeavesEveryChannelAsItWas) {
    ASSERT_EQ(m_record.Prepare(u"REC3", u".INI"), AcqRecording::Prepared::Ready);
    ASSERT_TRUE(m_record.StartRecord(CMyOleDateTime::GetTickCount()));
    ASSERT_TRUE(m_record.WriteUnit({{1}, {2, 0}, {3}}));
    // The last channel's file goes: the first two have been written when the third fails.
    fs::remove(Data() / "REC3.CH2");
    // The blocks 4 and 5, 0 reach their files before the third fails, and must be taken back out.
    EXPECT_FALSE(m_record.WriteUnit({{4}, {5, 0}, {6}}));
    EXPECT_FALSE(m_record.GetLastError().IsEmpty());
    EXPECT_EQ(ReadAll(Data() / "REC3.PR"), std::string("\x01"));
    // The explicit length is needed because the text holds a zero byte, where the constructor
    // would otherwise stop.
    EXPECT_EQ(ReadAll(Data() / "REC3.FLW"), std::string("\x02\x00", 2));
    EXPECT_EQ(m_record.WrittenUnits(), 1);
    m_record.WriteRecordDuration();
    const std::string text = ReadAll(Data() / "REC3.INI");
    // The failed unit does not count: one written unit of 10 s gives 10.
    EXPECT_NE(text.find("Real Record Duration=10\r\n"), std::string::npos);
}

}  // namespace
