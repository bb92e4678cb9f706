// The folder copy pages in the real main window: whole patient folders copied between the local
// root and another folder with the target's registry kept up to date; identifiers already taken
// offered as a duplicate or, for the same patient, the downloads missing; names and links from
// outside never leading out of their folder.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "heron/patients/PatientCopyPage.h"
#include "heron/patients/PatientPageIds.h"
#include "tests/heron/patients/PatientTestSupport.h"

namespace {

namespace fs = std::filesystem;
using patient_test::Person;
using Result = PatientFolderCopier::Result;

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error, so comparing with a non-empty text also proves that the file exists.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files may grow only to `bytes` while it lives, so that a copy fails part-way even for root.
class FileSizeLimit {
public:
    // Holds for the whole process, so whatever else it writes meanwhile is limited too; keep the
    // object's scope tight.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write that crosses the limit
        // fail with an error the copier can handle, so this must come before the limit is lowered.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered; with the hard limit left alone, the destructor can raise
        // it again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit is lifted while the signal is still ignored, so no write
    // can meet the low limit with the default action in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the saved values a second time, possibly in the middle of another
    // object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

class CopyPages : public patient_test::PatientPages {
protected:
    fs::path Local() const { return fs::path(Root()); }
    // Creates the folder on the first call and gives the same path on later ones, as
    // create_directories accepts a folder that exists. It lies in the test's data folder.
    fs::path Other() {
        const fs::path p = fs::path(data.Path()) / "Other";
        fs::create_directories(p);
        return p;
    }
    // A patient written in another root, as the program would have left it there.
    void WriteIn(const fs::path& root, const Person& p) {
        const CString text = CString::FromUtf8(root.string() + "/");
        // The registry already in that root is loaded first and saved again with the new identity
        // added, so several calls on one root add up.
        CPUIDFinder finder(text);
        finder.Load();
        CQLDataPatient record(CString::FromUtf8(p.puid), text);
        record.m_PatientInfo.m_sLastName = CString::FromUtf8(p.last);
        record.m_PatientInfo.m_sFirstName = CString::FromUtf8(p.first);
        record.m_PatientInfo.m_dtBirthDate = CMyOleDateTime(p.year, p.month, p.day, 0, 0, 0);
        // The record is saved before the registry names it. A failed ASSERT leaves only this
        // helper; the test that called it goes on.
        ASSERT_EQ(record.Save(false), 0);
        finder.AddIdentity(CPUIDIdentity(record.m_PatientInfo.m_sLastName, record.m_PatientInfo.m_sFirstName,
                                         record.m_PatientInfo.m_dtBirthDate, CString(), CString::FromUtf8(p.puid),
                                         CString(), p.device));
        ASSERT_EQ(finder.Save(), 0);
    }
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. Any
    // page other than the export page gives the import page.
    PatientCopyPage& Show(int page) {
        EXPECT_EQ(View().SendMessage(UM_SHOW_PAGE, page, 0), 0);
        return page == heron::patients::kPageExport ? View().ExportPage() : View().ImportPage();
    }
    // Loads a new finder from disk on each call, so the count is what was really saved and not
    // what a page holds in memory.
    static int Registered(const fs::path& root) {
        CPUIDFinder finder(CString::FromUtf8(root.string()));
        finder.Load();
        return finder.GetCount();
    }
};

using CopyPagesAtSizes = heron_test::AtWindowSizes<CopyPages>;

// Copies one patient first, then all, so that the second run meets both a patient new to the
// target and one already there.
TEST_P(CopyPagesAtSizes, ExportCopiesWholeFoldersAndRegistersThemInTheTarget) {
    Write(Person{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4});
    Write(Person{"PAT00000002", "Birch", "Owen", 1961, 7, 8});
    std::ofstream(Local() / "PAT00000001" / "D1.pat2") << "download";
    fs::create_directories(Local() / "PAT00000001" / "Pictures");
    std::ofstream(Local() / "PAT00000001" / "Pictures" / "a.png") << "png";
    const fs::path target = Other();
    // The export page takes its folder from this profile entry, so it has to be written before the
    // page is opened.
    WritePrivateProfileString(u"CopyUtility", u"RightPath", CString::FromUtf8(target.string()), app.GetProfilePath());
    Start();
    PatientCopyPage& page = Show(heron::patients::kPageExport);
    EXPECT_FALSE(frame->GetIdentityBand().IsWindowVisible());
    ASSERT_EQ(page.Listed().size(), 2u);
    CString shown;
    page.Folder().GetWindowText(shown);
    EXPECT_EQ(shown.ToUtf8(), target.string());
    Grab("patients_copy_export.png");
    ExpectWholeAtDefaultSize("export");
    // The list goes by names, so index 1 is Birch, PAT00000002, and Ashdown at index 0 must stay
    // uncopied.
    page.List().SetSel(1, TRUE);
    EXPECT_EQ(page.CopySelection(), std::vector<Result>{Result::kCopied});
    EXPECT_TRUE(fs::exists(target / "PAT00000002" / "PAT00000002.dat"));
    EXPECT_FALSE(fs::exists(target / "PAT00000001"));
    EXPECT_EQ(Registered(target), 1);
    // All: the one already there is the same patient, with nothing to add.
    driver.QueueBoxAnswer(IDYES);
    // One answer is enough because only Birch is already in the target. The results follow the
    // list: Ashdown is copied, and Birch counts as added even though no file was lacking.
    EXPECT_EQ(page.CopyAll(), (std::vector<Result>{Result::kCopied, Result::kAdded}));
    EXPECT_EQ(Read(target / "PAT00000001" / "D1.pat2"), "download");
    EXPECT_EQ(Read(target / "PAT00000001" / "Pictures" / "a.png"), "png");
    // Two and not three: completing a patient who is already there must not register them again.
    EXPECT_EQ(Registered(target), 2);
    // No temporary folder stays behind.
    for (const auto& e : fs::directory_iterator(target))
        EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
    // A folder that is no folder, or the local root itself, is refused before anything is copied.
    for (const std::string& bad : {std::string("relative"), (target / "missing").string(), Local().string()}) {
        driver.ClearBoxes();
        page.Folder().SetWindowText(CString::FromUtf8(bad));
        // An empty result means that the folder was refused as a whole; a patient that merely
        // failed would still have an entry.
        EXPECT_TRUE(page.CopyAll().empty()) << bad;
        EXPECT_EQ(driver.Boxes().size(), 1u) << bad;
    }
    // The local registry is unchanged, even after the attempt to copy the root onto itself.
    EXPECT_EQ(Registered(Local()), 2);
}

// Identifiers, names and order of writing all disagree here, so a list sorted by the wrong one
// cannot match by chance.
TEST_F(CopyPages, BothListsGoByTheNamesNotByTheRegistrysOrder) {
    // The registry keeps the order of the last change: Beta, Lindqvist, Alpha.
    Write(Person{"PAT00000003", "Beta", "Bo", 1950, 3, 4});
    Write(Person{"PAT00000001", "Lindqvist", "Maren", 1961, 7, 8});
    Write(Person{"PAT00000002", "Alpha", "Al", 1970, 1, 2});
    const fs::path source = Other();
    WriteIn(source, Person{"PAT00000004", "Zeta", "Zo", 1980, 1, 2});
    WriteIn(source, Person{"PAT00000005", "alpha", "Ann", 1981, 1, 2});
    Start();
    // Alpha, Beta, Lindqvist: neither the order of writing, 3, 1, 2, nor that of the identifiers.
    const std::vector<CString> exported{u"PAT00000002", u"PAT00000003", u"PAT00000001"};
    EXPECT_EQ(Show(heron::patients::kPageExport).Listed(), exported);
    PatientCopyPage& import = Show(heron::patients::kPageImport);
    import.Folder().SetWindowText(CString::FromUtf8(source.string()));
    // Setting the folder's text is enough to fill the list. Lower-case "alpha" comes before
    // "Zeta", which a plain comparison of character codes would reverse, since 'a' is 97 and 'Z'
    // is 90.
    EXPECT_EQ(import.Listed(), (std::vector<CString>{u"PAT00000005", u"PAT00000004"}));
}

// Covers both meanings of a taken identifier: PAT00000001 belongs to someone else in the target,
// while PAT00000002 is the same person on both sides.
TEST_F(CopyPages, TakenIdentifiersAreDuplicatedSkippedOrCompleted) {
    Write(Person{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4});
    Write(Person{"PAT00000002", "Birch", "Owen", 1961, 7, 8});
    // The local contents differ from the target's "target D1", so a download that was wrongly
    // overwritten can be told from one that was kept.
    for (const char* name : {"D1.pat2", "D2.pat2"}) std::ofstream(Local() / "PAT00000002" / name) << "local " << name;
    const fs::path target = Other();
    // The target's PAT00000001 is someone else; its PAT00000002 is Owen Birch with one download.
    WriteIn(target, Person{"PAT00000001", "Cole", "Maud", 1940, 1, 2});
    WriteIn(target, Person{"PAT00000002", "Birch", "Owen", 1961, 7, 8});
    std::ofstream(target / "PAT00000002" / "D1.pat2") << "target D1";
    Start();
    PatientCopyPage& page = Show(heron::patients::kPageExport);
    page.Folder().SetWindowText(CString::FromUtf8(target.string()));
    // Kept from before any copying, to compare byte for byte after both runs.
    const std::string maud = Read(target / "PAT00000001" / "PAT00000001.dat");

    // The answers are given in the order of the questions, one for each taken identifier; `told`
    // is the whole text of the closing box.
    struct Case {
        int answerFirst, answerSecond;
        std::vector<Result> results;
        std::string told;
    };
    // Skip both, then duplicate the first and complete the second; the copy ends by saying what
    // it did.
    const std::string to = " patient folders copied to " + target.string() + ".";
    // The order matters: the first case skips everything and so leaves the target as the second
    // needs it. In the second, "1 of 2" counts the duplicate alone; the completed patient is
    // reported on a line of its own.
    const Case cases[] = {
        {IDNO, IDNO, {Result::kSkipped, Result::kSkipped}, "Export of patient files: 0 of 2" + to + "\n2 skipped."},
        {IDYES,
         IDYES,
         {Result::kDuplicated, Result::kAdded},
         "Export of patient files: 1 of 2" + to +
             "\n1 copied under a new identifier (duplicate).\n1 completed with the downloads they lacked."},
    };
    for (const Case& c : cases) {
        driver.ClearBoxes();
        driver.QueueBoxAnswer(c.answerFirst);
        driver.QueueBoxAnswer(c.answerSecond);
        EXPECT_EQ(page.CopyAll(), c.results);
        // One question for each of the two taken identifiers, then the closing report. It is an
        // ASSERT because the lines below index into the boxes.
        ASSERT_EQ(driver.Boxes().size(), 3u);
        // The two questions have different texts: the first is about an identifier held by another
        // patient, the second about the same patient found again.
        EXPECT_NE(driver.Boxes()[0].text.Find(T(2301)), -1);
        EXPECT_NE(driver.Boxes()[0].text.Find(T(2824)), -1);
        EXPECT_NE(driver.Boxes()[1].text.Find(T(2299)), -1);
        EXPECT_NE(driver.Boxes()[1].text.Find(T(2300)), -1);
        EXPECT_EQ(driver.Boxes()[2].text.ToUtf8(), c.told);
        // The type also carries the button flags, so only the icon bits are compared. Skipping by
        // choice still counts as information, not as a warning.
        EXPECT_EQ(driver.Boxes()[2].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
    // The target's own patients are as they were, but for the download added.
    EXPECT_EQ(Read(target / "PAT00000001" / "PAT00000001.dat"), maud);
    EXPECT_EQ(Read(target / "PAT00000002" / "D1.pat2"), "target D1");
    EXPECT_EQ(Read(target / "PAT00000002" / "D2.pat2"), "local D2.pat2");
    // Clara came under a new identifier, her record renamed to it.
    CPUIDFinder registry(CString::FromUtf8(target.string()));
    ASSERT_EQ(registry.Load(), 0);
    // Maud, Owen and the duplicated Clara: Owen was completed, not registered again. The new entry
    // is the last, at index 2, and takes PAT00000003, as 1 and 2 are in use in the target.
    ASSERT_EQ(registry.GetCount(), 3);
    CPUIDIdentity clara;
    ASSERT_EQ(registry.GetIdentity(clara, 2), 0);
    EXPECT_EQ(clara.GetLastName(), CString(u"Ashdown"));
    EXPECT_EQ(clara.GetPUID(), CString(u"PAT00000003"));
    EXPECT_TRUE(fs::exists(target / "PAT00000003" / "PAT00000003.dat"));
    // The record file is named after the identifier, so the old name must not remain beside the
    // new one.
    EXPECT_FALSE(fs::exists(target / "PAT00000003" / "PAT00000001.dat"));
}

// The source holds one real patient folder among several that only look like one, and that real
// folder itself contains links pointing outside.
TEST_P(CopyPagesAtSizes, ImportTakesOnlyPatientFoldersAndNoLinkLeadsOut) {
    const fs::path source = Other();
    WriteIn(source, Person{"PAT00000007", "Dunmore", "Ivy", 1972, 5, 6});
    const fs::path outside = fs::path(data.Path()) / "Outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    // One link to a folder and one to a file, the latter named like a download, so that neither
    // kind gets through by its name or type.
    fs::create_directory_symlink(outside, source / "PAT00000007" / "escape");
    fs::create_symlink(outside / "secret.txt", source / "PAT00000007" / "secret.pat2");
    fs::create_directories(source / "PAT00000008");  // no record
    // The link leads to a genuine patient folder, so it must be kept off the list for being a link
    // and not for lacking a record.
    fs::create_directory_symlink(source / "PAT00000007", source / "PAT00000009");
    // The record's name matches its folder's, so a missing record is not what keeps this one off
    // the list.
    fs::create_directories(source / "####PAT00000010");
    std::ofstream(source / "####PAT00000010" / "####PAT00000010.dat") << "deleted";
    Start();
    PatientCopyPage& page = Show(heron::patients::kPageImport);
    // The source chosen in the folder picker lists its patient folders.
    driver.QueueFileAnswer(CString::FromUtf8(source.string() + "/"));
    page.BrowseButton().SendMessage(BM_CLICK);
    ASSERT_FALSE(driver.FileQuestions().empty());
    EXPECT_TRUE(driver.FileQuestions().back().folder);
    CString chosen;
    page.Folder().GetWindowText(chosen);
    // The picker's answer ended in a slash; the page shows the folder without it.
    EXPECT_EQ(chosen.ToUtf8(), source.string());
    ASSERT_EQ(page.Listed(), std::vector<CString>{CString(u"PAT00000007")});
    Grab("patients_copy_import.png");
    ExpectWholeAtDefaultSize("import");
    page.SelectAll();
    // Leaving out the links does not make the copy a failure: the patient's own files all came
    // over.
    EXPECT_EQ(page.CopySelection(), std::vector<Result>{Result::kCopied});
    EXPECT_TRUE(fs::exists(Local() / "PAT00000007" / "PAT00000007.dat"));
    // symlink_status looks at the link itself. Asking about the path alone would follow it and
    // could take a dangling link for nothing at all.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Local() / "PAT00000007" / "escape")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Local() / "PAT00000007" / "secret.pat2")));
    CPUIDFinder local(RootText());
    ASSERT_EQ(local.Load(), 0);
    CPUIDIdentity ivy;
    EXPECT_EQ(local.FindByPUID(ivy, u"PAT00000007"), 0);
    EXPECT_EQ(ivy.GetFirstName(), CString(u"Ivy"));
    // The home page leads to both pages.
    ASSERT_EQ(View().SendMessage(UM_GOTO_PAGE, heron::patients::kPageHome, 0), 0);
    EXPECT_EQ(View().SendMessage(UM_GOTO_PAGE, heron::patients::kPageExport, 0), 0);
    EXPECT_EQ(View().GetCurrentPage(), heron::patients::kPageExport);
}

// Patient data is its owner's only from its first byte: a copy sets the modes, it never takes
// the source's, whatever the creation mask.
TEST_F(CopyPages, ImportedFoldersAndFilesAreTheOwnersOnlyWhateverTheSourceAndTheMask) {
    const fs::path source = Other();
    // Gives everything below the root wider modes than a copy may have, so modes taken over from
    // the source would be noticed. The root itself is not among the entries the iterator visits.
    const auto open = [](const fs::path& root) {
        for (const auto& e : fs::recursive_directory_iterator(root))
            fs::permissions(e.path(), e.is_directory() ? fs::perms(0775) : fs::perms(0664));
    };
    // Returns the offending paths instead of a yes or no, so a failure names them. Folders must be
    // exactly 0700 and files exactly 0600; the top folder is checked separately because the
    // iterator leaves it out.
    const auto notOwnerOnly = [](const fs::path& folder) {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const auto mode = fs::symlink_status(e.path()).permissions() & fs::perms::all;
            if (mode != (e.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write))
                found.push_back(e.path().string());
        }
        if ((fs::status(folder).permissions() & fs::perms::all) != fs::perms::owner_all) found.push_back(folder);
        return found;
    };
    // Neither mask would give the right modes by itself: with the usual creation modes, 022 yields
    // 0755 and 0644, and 002 yields 0775 and 0664, so the copier has to set them.
    const struct {
        mode_t mask;
        Person person;
    } cases[] = {{022, Person{"PAT00000007", "Dunmore", "Ivy", 1972, 5, 6}},
                 {002, Person{"PAT00000008", "Elwood", "Jude", 1980, 9, 10}}};
    for (const auto& c : cases) {
        WriteIn(source, c.person);
        const fs::path from = source / c.person.puid;
        fs::create_directories(from / "Pictures");
        std::ofstream(from / "Pictures" / "a.png") << "png";
        std::ofstream(from / "D1.pat2") << "download 1";
    }
    // Runs after everything has been written, because files created later would get their modes
    // from the mask in force at the time.
    open(source);
    Start();
    PatientCopyPage& page = Show(heron::patients::kPageImport);
    driver.QueueFileAnswer(CString::FromUtf8(source.string() + "/"));
    page.BrowseButton().SendMessage(BM_CLICK);
    for (const auto& c : cases) {
        // The trace prints the mask in decimal, so 022 appears as 18.
        SCOPED_TRACE(c.mask);
        const fs::path from = source / c.person.puid;
        // The mask belongs to the whole process, so the old value is kept and put back once both
        // copies are done.
        const mode_t before = ::umask(c.mask);
        // An index of -1 means the whole list. Clearing it drops the selection left by the
        // previous case, so that CopySelection returns a single result.
        page.List().SetSel(-1, FALSE);
        const auto listed = page.Listed();

        // Searches a copy of the list held by the test, so the position stays valid for the second
        // selection even if the page fills its list again.
        const auto at = std::find(listed.begin(), listed.end(), CString::FromUtf8(c.person.puid));
        ASSERT_NE(at, listed.end());
        page.List().SetSel(static_cast<int>(at - listed.begin()), TRUE);
        EXPECT_EQ(page.CopySelection(), std::vector<Result>{Result::kCopied});
        // A download the source has since is added to the copy, under the same rule.
        std::ofstream(from / "D2.pat2") << "download 2";
        open(source);
        driver.QueueBoxAnswer(IDYES);
        page.List().SetSel(static_cast<int>(at - listed.begin()), TRUE);
        EXPECT_EQ(page.CopySelection(), std::vector<Result>{Result::kAdded});
        ::umask(before);
        const fs::path copy = Local() / c.person.puid;
        EXPECT_EQ(Read(copy / "D2.pat2"), "download 2");
        EXPECT_EQ(notOwnerOnly(copy), std::vector<std::string>{});
    }
}

// The folders and the registry are written separately, so a copy can succeed while its
// registration fails; the user has to be told about the latter.
TEST_F(CopyPages, ATargetRegistryThatCannotBeWrittenIsReported) {
    Write(Person{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4});
    const fs::path target = Other();
    // A folder where the registry file would be: it can be neither read nor replaced.
    fs::create_directories(target / "puidlist.dat");
    Start();
    PatientCopyPage& page = Show(heron::patients::kPageExport);
    page.Folder().SetWindowText(CString::FromUtf8(target.string()));
    driver.ClearBoxes();
    // The result speaks of the folder alone; the trouble with the registry is told in a box of its
    // own.
    EXPECT_EQ(page.CopyAll(), std::vector<Result>{Result::kCopied});
    // Guards the subtraction below, which would wrap around with fewer than two boxes. Other boxes
    // may come before the last two.
    ASSERT_GE(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[driver.Boxes().size() - 2].text, T(2302)) << "then what the copy did";
    EXPECT_TRUE(fs::exists(target / "PAT00000001" / "PAT00000001.dat"));
}

// Fails the copy twice, once for a patient new to the target and once while completing one already
// there, as each has something different to leave untouched.
TEST_F(CopyPages, ACopyFailingPartWayLeavesTheTargetAsItWasAndSaysSo) {
    Write(Person{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4});
    std::ofstream(Local() / "PAT00000001" / "A1.pat2") << "small";
    // 256 KiB is well over the 64 KiB limit set below, while the five bytes of A1.pat2 fit easily,
    // so the large file is the one that cannot be written.
    std::ofstream(Local() / "PAT00000001" / "Z9.pat2") << std::string(256 * 1024, 'x');
    const fs::path target = Other();
    Start();
    PatientCopyPage& page = Show(heron::patients::kPageExport);
    page.Folder().SetWindowText(CString::FromUtf8(target.string()));
    const auto failedCopy = [&] {
        driver.ClearBoxes();
        std::vector<Result> results;
        {
            // The limit covers the copy alone: it ends with the inner block, before the checks run
            // or the test writes its next large file.
            FileSizeLimit limit(64 * 1024);
            results = page.CopyAll();
        }
        EXPECT_EQ(results, std::vector<Result>{Result::kFailed});
        ASSERT_GE(driver.Boxes().size(), 2u);
        const auto& boxes = driver.Boxes();
        // Only the start is compared, so that the message may go on with details of the failure.
        EXPECT_EQ(boxes[boxes.size() - 2].text.Left(T(2146).GetLength()), T(2146));
        EXPECT_NE(boxes.back().text.Find(u"1 not copied"), -1) << boxes.back().text.ToUtf8();
        EXPECT_EQ(boxes.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    };
    // A new folder: nothing of it, not even its temporary name, is left in the target (whose
    // registry, missing, was rebuilt empty when the copy began).
    failedCopy();
    for (const auto& e : fs::directory_iterator(target))
        if (e.path().filename() != "puidlist.dat") ADD_FAILURE() << "left behind: " << e.path();
    EXPECT_EQ(Registered(target), 0);

    // The same patient already there, lacking the large download: it is not left half written.
    fs::remove(Local() / "PAT00000001" / "Z9.pat2");
    // Without the large file the same copy succeeds, which puts the patient in the target. Writing
    // the file again afterwards makes it the one thing the target lacks.
    EXPECT_EQ(page.CopyAll(), std::vector<Result>{Result::kCopied});
    std::ofstream(Local() / "PAT00000001" / "Z9.pat2") << std::string(256 * 1024, 'x');
    driver.QueueBoxAnswer(IDYES);
    failedCopy();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(target / "PAT00000001")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Sorted first because directory iteration has no fixed order. The exact list shows that no
    // part of the large file stayed under any name and that the earlier files survived.
    EXPECT_EQ(names, (std::vector<std::string>{"A1.pat2", "PAT00000001.dat"}));
    // A failed completion must not cost the patient the entry made by the earlier copy.
    EXPECT_EQ(Registered(target), 1);
}

HERON_AT_WINDOW_SIZES(CopyPagesAtSizes);

}  // namespace
