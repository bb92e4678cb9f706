// The patient data files: names, writing and reading, listing, the newest settings, the history.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "heron/data/DownloadIndex.h"
#include "heron/document/CHeronMainDoc.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;
using heron_test::TestData;
using heron_test::TestSession;

std::string Text(const CString& s) {
    return s.ToUtf8();
}

// Fixture of the data file tests: a patient is selected and its folder made before a test starts,
// so files can be put there through the document or written by hand. A file's pressure value tells
// which download was read back.
class DataFiles : public heron_test::HeronFixture {
protected:
    static constexpr const char16_t* kPuid = u"PAT00000012";
    DataFiles() {
        doc.SelectPatient(kPuid);
        fs::create_directories(Folder());
    }
    // The trailing slash lets the tests append a bare file name to the folder.
    std::string Folder() const { return Root() + "PAT00000012/"; }
    // With the default day the time 14:32 gives the stamp 201307151432 in the file name. The
    // caller owns the object until it releases it to the document.
    static std::unique_ptr<TestData> Download(int pressure = 0, int day = 15) {
        auto data = std::make_unique<TestData>();
        data->type = SOMNIVALE_CEDAR;
        data->downloaded = CMyOleDateTime(2013, 7, day, 14, 32, 0);
        data->settings.pressure = pressure;
        // The sessions are out of date order on purpose: 10, 12, then 11 July, with 6 + 5 + 4 = 15
        // hours. Code that took the last element for the latest night would give 11 July instead
        // of 12.
        data->sessions = {TestSession(CMyOleDateTime(2013, 7, 10, 22, 0, 0), 6),
                          TestSession(CMyOleDateTime(2013, 7, 12, 23, 0, 0), 5),
                          TestSession(CMyOleDateTime(2013, 7, 11, 1, 0, 0), 4)};
        return data;
    }
    // Names and writes the current data object's file, as the storing does.
    std::string Store(std::unique_ptr<TestData> data) {
        // Mode 1 hands the object over to the document, hence the release. The name has to be made
        // before the save, because the save gets an empty path and writes under the document's
        // current name.
        doc.SetData(data.release(), 1);
        EXPECT_EQ(doc.MakeDownloadFileName(), 0);
        EXPECT_EQ(doc.SaveDataFile(doc.GetData(), CString(), kPuid), 0);
        return Text(doc.GetDataFileName());
    }
    // Writes under a name of the test's choosing, past the naming code; the object stays the
    // caller's. The assertion leaves just this helper, so the calling test goes on after a failure
    // here.
    void Write(const std::string& name, TestData& data) {
        ASSERT_EQ(doc.SaveDataFile(&data, CString::FromUtf8(Folder() + name), kPuid), 0);
    }

    CHeronMainDoc doc;
};

TEST_F(DataFiles, NamesCountUpWithinAMinuteAndNeverReuseOne) {
    EXPECT_EQ(Store(Download()), "PAT00000012_201307151432.pat2");
    EXPECT_EQ(Text(doc.GetDataFilePath()), Folder() + "PAT00000012_201307151432.pat2");
    EXPECT_EQ(Store(Download()), "PAT00000012_201307151432_0.pat2");
    EXPECT_EQ(Store(Download()), "PAT00000012_201307151432_1.pat2");
    // Naming looks at which files exist, so empty ones are enough to take a name. The plain name,
    // _0 and _1 are there already; with 2 to 9999 added, no counter up to 9999 is free.
    for (int n = 2; n <= 9999; ++n) std::ofstream(Folder() + "PAT00000012_201307151432_" + std::to_string(n) + ".pat2");
    // Kept for comparison, since a failed naming must leave the current name as it was.
    const CString before = doc.GetDataFileName();
    EXPECT_EQ(doc.MakeDownloadFileName(), -1) << "every name of the minute is taken";
    EXPECT_EQ(doc.GetDataFileName(), before);
}

TEST_F(DataFiles, NoNameWithoutAValidDownloadDate) {
    // The zero date and 30 February, a day that does not exist, stand for a missing and an
    // impossible download date.
    for (const CMyOleDateTime& date : {CMyOleDateTime(0.0), CMyOleDateTime(2013, 2, 30, 0, 0, 0)}) {
        auto data = Download();
        data->downloaded = date;
        doc.SetData(data.release(), 1);
        // Set after the object was handed over, so the check below sees just what the failed
        // naming does to the name.
        doc.SetDataFileName(u"earlier");
        EXPECT_EQ(doc.MakeDownloadFileName(), -1);
        EXPECT_EQ(doc.GetDataFileName(), u"earlier");
    }
}

TEST_F(DataFiles, WrittenFileReadsBackOwnerOnlyAndAFailedWriteKeepsThePreviousOne) {
    auto data = Download(11);
    Write("a.pat2", *data);
    // The file's mode is asked of the system itself, since the document's own calls do not report
    // it.
    struct stat st {};
    ASSERT_EQ(::stat((Folder() + "a.pat2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Starts at a value the file does not hold, so 2470 below must come from the header.
    int code = -1;
    CString puid;
    ASSERT_EQ(doc.ReadDataFileHeader(CString::FromUtf8(Folder() + "a.pat2"), code, puid), 0);
    EXPECT_EQ(code, 2470);
    EXPECT_EQ(puid, kPuid);
    TestData loaded;
    // Loaded into a fresh object, so the pressure and the three sessions can have come from
    // nowhere but the file.
    ASSERT_EQ(doc.LoadDataFile(&loaded, CString::FromUtf8(Folder() + "a.pat2")), 0);
    EXPECT_EQ(loaded.settings.pressure, 11);
    EXPECT_EQ(loaded.sessions.size(), 3u);
    EXPECT_EQ(loaded.sorted, 1);

    // Pressure 99 against the stored 11 shows whether the failed save touched the file: a reload
    // must still give 11.
    auto failing = Download(99);
    failing->failStore = true;
    EXPECT_EQ(doc.SaveDataFile(failing.get(), CString::FromUtf8(Folder() + "a.pat2"), kPuid), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u) << "the write failure is told";
    TestData again;
    ASSERT_EQ(doc.LoadDataFile(&again, CString::FromUtf8(Folder() + "a.pat2")), 0);
    EXPECT_EQ(again.settings.pressure, 11);
    // The folder may hold a.pat2 and nothing else, so a leftover of either the good or the failed
    // save would show up here.
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename(), "a.pat2") << "no temporary file is left";
}

TEST_F(DataFiles, UnknownFirstValueLegacyAndBrokenFiles) {
    auto data = Download(3);
    Write("x.pat2", *data);
    // Change the plain first value 2 into 3.
    std::fstream file(Folder() + "x.pat2", std::ios::in | std::ios::out | std::ios::binary);
    // An archive stores an int with its lowest byte first, so the byte at offset 0 carries the
    // whole value 2, the three after it being zero. The file is scrambled by XOR with the mask, so
    // 3 must be masked too. Opening for both reading and writing keeps the rest of the file, where
    // writing alone would cut it to nothing.
    file.put(static_cast<char>(3 ^ CEncodedFile::kDefaultMask));
    file.close();
    // Marker values: for an unknown first value the header read returns 0 yet sets neither output.
    // A caller that needs the code must therefore preset it and look at it, not just at the
    // result.
    int code = 55;
    CString puid = u"kept";
    EXPECT_EQ(doc.ReadDataFileHeader(CString::FromUtf8(Folder() + "x.pat2"), code, puid), 0);
    EXPECT_EQ(code, 55);
    EXPECT_EQ(puid, u"kept");
    TestData loaded;
    EXPECT_EQ(doc.LoadDataFile(&loaded, CString::FromUtf8(Folder() + "x.pat2")), -1) << "nothing loaded is no success";

    // A file of no bytes has no first value to read, and that is a failure, unlike the unknown
    // first value above.
    std::ofstream(Folder() + "empty.pat2");
    EXPECT_EQ(doc.ReadDataFileHeader(CString::FromUtf8(Folder() + "empty.pat2"), code, puid), -1);
    EXPECT_TRUE(driver.Boxes().empty()) << "a damaged file is not told";

    // A body cut short leaves the object as an empty one, not half loaded.
    Write("cut.pat2", *data);
    // Six bytes off the end leave the header readable, so the load gets as far as the body before
    // it runs out of data.
    fs::resize_file(Folder() + "cut.pat2", fs::file_size(Folder() + "cut.pat2") - 6);
    TestData target;
    // Marks the object as used before; after the failed load it must equal a newly made one, so
    // the old serial has to be gone as well.
    target.serial = u"before";
    EXPECT_EQ(doc.LoadDataFile(&target, CString::FromUtf8(Folder() + "cut.pat2")), -1);
    EXPECT_EQ(target.serial, TestData().serial);
    EXPECT_TRUE(target.sessions.empty());

    // A file that cannot be opened is told to the user, while a damaged one is not. The single box
    // counted below also shows that the cut file before it stayed silent.
    EXPECT_EQ(doc.ReadDataFileHeader(CString::FromUtf8(Folder() + "missing.pat2"), code, puid), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Access file " + Folder() + "missing.pat2 denied!");
    EXPECT_EQ(doc.LoadDataFile(nullptr, CString::FromUtf8(Folder() + "cut.pat2")), -1);

    // A file far beyond any download is refused unread, and said so: a sound download with a
    // gigabyte after it would otherwise be read whole into memory.
    Write("huge.pat2", *data);
    // Growing the file to 2 to the power 30 bytes leaves the sound download at its start, so the
    // size alone is the reason to refuse it.
    fs::resize_file(Folder() + "huge.pat2", std::uintmax_t{1} << 30);
    // Drops the box of the missing file, so the count below covers the huge file alone.
    driver.ClearBoxes();
    TestData huge;
    EXPECT_EQ(doc.LoadDataFile(&huge, CString::FromUtf8(Folder() + "huge.pat2")), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_NE(Text(driver.Boxes()[0].text).find("huge.pat2"), std::string::npos);
    EXPECT_TRUE(huge.sessions.empty());
}

TEST_F(DataFiles, ListingIsSortedByCharactersAndSkipsHiddenFiles) {
    for (const char* name : {"P_201307151432_9.pat2", "P_201307151432.pat2", "P_201307151432_10.pat2",
                             "P_201307151432_0.pat2", ".hidden.pat2", "notes.txt"})
        std::ofstream(Folder() + name);
    // A folder with the data file extension must not be counted: of the seven entries just the
    // four plain files whose names start with P_ remain.
    fs::create_directories(Folder() + "folder.pat2");
    CStringArray names;
    EXPECT_EQ(doc.ListDataFiles(CString::FromUtf8(Folder()), false, names), 4);
    std::vector<std::string> got;
    for (int i = 0; i < names.GetSize(); ++i) got.push_back(Text(names[i]));
    // The full stop sorts before the underscore, so the name without a counter comes first; the
    // digit 1 sorts before 9, so _10 precedes _9. The last name in this list is therefore not the
    // newest download of a minute.
    EXPECT_EQ(got, (std::vector<std::string>{"P_201307151432.pat2", "P_201307151432_0.pat2", "P_201307151432_10.pat2",
                                             "P_201307151432_9.pat2"}));
    CStringArray paths;
    // The flag asks for full paths instead of bare names; the order stays the same.
    doc.ListDataFiles(CString::FromUtf8(Folder()), true, paths);
    EXPECT_EQ(Text(paths[0]), Folder() + "P_201307151432.pat2");
}

TEST_F(DataFiles, NewestSettingsComeFromTheLatestCounterAndAnOlderFileWhenItFails) {
    // Both downloads carry the same date and time, so nothing but the counter in the name tells
    // which is later. Compared as text _9 would win; compared as numbers 10 does.
    auto nine = Download(9);
    Write("PAT00000012_201307151432_9.pat2", *nine);
    auto ten = Download(10);
    Write("PAT00000012_201307151432_10.pat2", *ten);
    auto older = Download(1, 14);
    Write("PAT00000012_201307141432.pat2", *older);
    heron_test::TestSettings target;
    ASSERT_TRUE(doc.LoadLastDownloadSettings(&target));
    EXPECT_EQ(target.pressure, 10) << "_10 is later than _9";

    // Truncating leaves an empty file that still bears the newest name. The search has to try it,
    // fail, and step back to _9 rather than to the file of the day before.
    std::ofstream(Folder() + "PAT00000012_201307151432_10.pat2", std::ios::trunc);
    ASSERT_TRUE(doc.LoadLastDownloadSettings(&target));
    EXPECT_EQ(target.pressure, 9) << "the newest file is broken: the one before it";

    // Without the folder there is no candidate left, and the caller learns it from the result.
    fs::remove_all(Folder());
    EXPECT_FALSE(doc.LoadLastDownloadSettings(&target));
}

TEST_F(DataFiles, HistoryIsRebuiltFromTheFilesThatLoad) {
    auto first = Download(1, 14);
    Write("PAT00000012_201307141432.pat2", *first);
    auto second = Download(2, 15);
    // Takes away the 11 July session, so this download has two sessions where the one of the 14th
    // has three.
    second->sessions.pop_back();
    Write("PAT00000012_201307151432.pat2", *second);
    std::ofstream(Folder() + "PAT00000012_201307161432.pat2");  // empty
    auto unknown = Download(3);
    unknown->type = static_cast<DeviceType>(2435);  // no class serves it
    Write("PAT00000012_201307171432.pat2", *unknown);

    {
        // An older program's file: unscrambled, the value 1 first.
        auto legacy = Download(4, 13);
        CMemFile plain;
        {
            CArchive ar(&plain, CArchive::store);
            // Writes the header by hand: first value, device code, patient identifier. The body
            // must follow in the same archive, as the reader takes them in this order.
            ar << 1 << 2470 << CString(kPuid);
            legacy->Serialize(ar);
        }
        // Written only after the inner block has ended, because closing the archive flushes its
        // buffer into the memory file; before that the bytes could be incomplete.
        std::ofstream(Folder() + "PAT00000012_201307131432.pat2", std::ios::binary)
            .write(reinterpret_cast<const char*>(plain.Data().data()), std::streamsize(plain.Data().size()));
    }

    ASSERT_EQ(doc.RebuildDownloadHistory(), 0);
    CQLDataPatient* patient = doc.GetPatient();
    // Five files lie in the folder; the empty one and the one of type 2435 give no row, which
    // leaves the 13th, 14th and 15th. Neither stops the rebuild, which still returns 0.
    ASSERT_EQ(patient->m_lstObservance.GetCount(), 3);
    EXPECT_EQ(doc.GetDownloads().size(), 3u);
    CQLDataObservance summary;
    // The rows come oldest first although the file of the 13th was written last.
    ASSERT_EQ(patient->GetFirstObservance(summary), 0);
    EXPECT_EQ(Text(summary.m_sFileName), "PAT00000012_201307131432.pat2") << "the older program's file";
    EXPECT_EQ(summary.m_dtDownload, CMyOleDateTime(2013, 7, 13, 14, 32, 0));
    ASSERT_EQ(patient->GetNextObservance(summary), 0);
    EXPECT_EQ(Text(summary.m_sFileName), "PAT00000012_201307141432.pat2");
    EXPECT_EQ(summary.m_nSessionCount, 3);
    EXPECT_EQ(summary.m_nDeviceType, 2470);
    EXPECT_EQ(summary.m_nDataOrigin, ORIGIN_DEVICE);
    // First and last night are the earliest and latest of the unordered sessions: 10 and 12 July,
    // though the list ends with the 11th.
    EXPECT_EQ(summary.m_dtFirstNight, CMyOleDateTime(2013, 7, 10, 0, 0, 0));
    EXPECT_EQ(summary.m_dtLastNight, CMyOleDateTime(2013, 7, 12, 0, 0, 0));
    // The tolerance allows for hours worked out from floating-point time values.
    EXPECT_NEAR(summary.m_tsUsage.GetTotalHours(), 15.0, 1e-6);
    EXPECT_EQ(summary.m_dtDownload, CMyOleDateTime(2013, 7, 14, 14, 32, 0));

    // The rebuilt record was saved.
    CQLDataPatient saved(kPuid, RootText());
    ASSERT_EQ(saved.Load(), 0);
    EXPECT_EQ(saved.m_lstObservance.GetCount(), 3);
}

TEST_F(DataFiles, SummaryOfADownloadWithoutSessionsKeepsItsEmptyValues) {
    TestData data;
    data.type = SOMNIVALE_BIRCH;
    CQLDataObservance summary;
    // An untouched summary gives the expected dates, so the test does not depend on what an empty
    // date looks like.
    const CQLDataObservance empty;
    EXPECT_EQ(doc.SummariseDownload(&data, summary), 0);
    EXPECT_EQ(summary.m_dtFirstNight, empty.m_dtFirstNight);
    EXPECT_EQ(summary.m_nSessionCount, 0);
    EXPECT_EQ(summary.m_nDeviceType, 2460);
    // The settings are counted even when there are no sessions.
    EXPECT_EQ(summary.m_nSettingsCount, 1);
}

// What the history shows, read from the index beside the files, is what reading every file whole
// gives; a damaged, missing or outdated index, or a file changed under it, is read from the
// files again, never trusted over them.
TEST_F(DataFiles, HistoryFromTheIndexEqualsTheOneFromWholeFiles) {
    // Days 10 to 15 become the names 201307101432 to 201307151432, with the day as the pressure.
    // The serial changes from the 13th on and the 12th has a session less, so rows mixed up
    // between files would differ.
    for (int day = 10; day < 16; ++day) {
        auto d = Download(day, day);
        d->serial = day < 13 ? u"SN-OLD" : u"SN-NEW";
        if (day == 12) d->sessions.pop_back();
        Write("PAT00000012_2013071" + std::to_string(day - 10) + "1432.pat2", *d);
    }
    std::ofstream(Folder() + "PAT00000012_201307191432.pat2");  // empty: never in the history
    const std::string index = Folder() + Text(heron::data::DownloadIndex::kFileName);

    // Every field of each row and of each kept download, in order.
    const auto history = [&] {
        EXPECT_EQ(doc.RebuildDownloadHistory(), 0);
        std::vector<std::string> rows;
        CQLDataPatient* patient = doc.GetPatient();
        for (POSITION pos = patient->m_lstObservance.GetHeadPosition(); pos;) {
            const CQLDataObservance& o = patient->m_lstObservance.GetNext(pos);
            CMemFile bytes;
            {
                // Serialising a row turns its stored fields into bytes that can be compared as one
                // string. Serialize is not const, hence the cast, but the archive is opened for
                // storing. The inner block closes it before the bytes are read.
                CArchive ar(&bytes, CArchive::store);
                const_cast<CQLDataObservance&>(o).Serialize(ar);
            }
            rows.emplace_back(bytes.Data().begin(), bytes.Data().end());
        }
        for (const CHeronMainDoc::Download& d : doc.GetDownloads())
            rows.push_back(Text(d.path) + "|" + Text(d.serial) + "|" + Text(d.summary.m_sFileName));
        // The remembered device code must also come out the same whether the index or the files
        // were read.
        rows.push_back("code " + std::to_string(doc.GetDeviceCode()));
        return rows;
    };
    // The first call finds no index, so this is the reference taken from the whole files; the call
    // also leaves the index behind for the next one.
    const std::vector<std::string> whole = history();
    ASSERT_EQ(whole.size(), 6u + 6u + 1u);
    ASSERT_TRUE(fs::exists(index));
    struct stat st {};
    ASSERT_EQ(::stat(index.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "patient data: its owner's only";
    EXPECT_EQ(history(), whole) << "from the index";

    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"missing", [&] { fs::remove(index); }},
        {"cut short", [&] { fs::resize_file(index, fs::file_size(index) / 2); }},
        {"garbage", [&] { std::ofstream(index, std::ios::binary) << "not an index at all"; }},
        {"bytes after the entries", [&] { std::ofstream(index, std::ios::binary | std::ios::app) << "x"; }},
    };
    // After each kind of damage the history is taken twice: once with the spoiled index in place,
    // once with the index that the first call had to write again.
    for (const auto& c : cases) {
        c.spoil();
        EXPECT_EQ(history(), whole) << c.name;
        EXPECT_EQ(history(), whole) << c.name << ", made anew";
    }

    // A file replaced by another download under the same name: the index's entry is not taken.
    auto replaced = Download(3, 20);
    replaced->serial = u"SN-NEW";
    replaced->sessions.resize(1);
    Write("PAT00000012_201307111432.pat2", *replaced);
    const std::vector<std::string> after = history();
    EXPECT_NE(after, whole);
    // Without the index the history must be read from the files, which gives the reference for the
    // rows just returned.
    fs::remove(index);
    EXPECT_EQ(history(), after) << "as read from the files";
    // A file gone: its row goes.
    fs::remove(Folder() + "PAT00000012_201307101432.pat2");
    const std::vector<std::string> fewer = history();
    // One file accounts for two entries of the list: its summary row and its kept download.
    EXPECT_EQ(fewer.size(), after.size() - 2);
    fs::remove(index);
    EXPECT_EQ(history(), fewer);
}

}  // namespace
