/*
 * Runs the application object against real files in a temporary data folder and checks the
 * folders, settings and messages that result. Tests on the shared fixture start after InitFolders
 * has already run once, so they inspect its result, or change the ini file and ask again, at times
 * through a second application object. The AppFolders tests set up their own surroundings, because
 * there the start has to fail or the environment variable itself is the subject. The test driver
 * answers message boxes and dialogs, and its list of boxes is then compared with what the user
 * should have been told.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/base/CEncodedFile.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using heron_test::DataFolder;
using heron_test::HeronFixture;

std::string Text(const CString& s) {
    return s.ToUtf8();
}

// Creates or overwrites a one-byte file; the temporary stream closes it at the end of the
// statement.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// Reads the ini file itself rather than asking the application, so it shows what was written back.
// A missing key comes out as an empty string.
CString ConfiguredRoot(const CHeronMainApp& app) {
    TCHAR buffer[300] = {};
    GetPrivateProfileString(u"Patient", u"file path", u"", buffer, 300, app.GetProfilePath());
    return CString(buffer);
}

using AppPaths = HeronFixture;

// The fixture's constructor has made the first start, so the body only looks at what it left
// behind.
TEST_F(AppPaths, FirstStartMakesTheOwnerOnlyDefaultFoldersAndWritesTheRootBack) {
    EXPECT_EQ(Text(app.GetDataFolder()), data.Path() + "/");
    EXPECT_EQ(Text(app.GetProfilePath()), data.Path() + "/cfmain.ini");
    EXPECT_EQ(GetProfileFile(), app.GetProfilePath());
    EXPECT_EQ(Text(records::GetRecordsFolder()), data.Path() + "/");
    EXPECT_EQ(Text(app.GetPatientRoot()), Root());
    for (const std::string& folder : {Root(), Root() + "PRT"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        // The mask strips the file type bits from st_mode; 0700 leaves group and others without
        // any access.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    // The ini file holds the root without the closing slash that GetPatientRoot adds.
    EXPECT_EQ(Text(ConfiguredRoot(app)), data.Path() + "/Patient");
}

TEST_F(AppPaths, ConfiguredRootIsTakenOnlyWhenItIsAnExistingFolder) {
    const std::string elsewhere = data.Path() + "/Elsewhere";
    fs::create_directory(elsewhere);
    Touch(data.Path() + "/AFile");
    struct Case {
        std::string configured;
        std::string root;
        std::string writtenBack;
    };
    // An accepted folder is written back as it was typed, with or without its slash, while the
    // root in use ends in exactly one. A refused value is replaced in the ini file by the default
    // folder.
    const Case cases[] = {
        {elsewhere, elsewhere + "/", elsewhere},
        {elsewhere + "/", elsewhere + "/", elsewhere + "/"},
        {data.Path() + "/Missing", Root(), data.Path() + "/Patient"},
        // A file is no patient root.
        {data.Path() + "/AFile", Root(), data.Path() + "/Patient"},
        {"", Root(), data.Path() + "/Patient"},
    };
    for (const Case& c : cases) {
        WritePrivateProfileString(u"Patient", u"file path", CString::FromUtf8(c.configured), app.GetProfilePath());
        app.ReloadPatientRoot();
        EXPECT_EQ(Text(app.GetPatientRoot()), c.root) << c.configured;
        EXPECT_EQ(Text(ConfiguredRoot(app)), c.writtenBack) << c.configured;
        // The ini file now holds the written-back value, so this start reads that one and must
        // arrive at the same root.
        CHeronMainApp second;
        second.InitFolders();
        EXPECT_EQ(Text(second.GetPatientRoot()), c.root) << "at start-up: " << c.configured;
    }
}

TEST_F(AppPaths, TheFileMaskComesFromTheSettingsAndOnlyAsANonZeroByte) {
    struct Case {
        const char16_t* configured;  // nullptr: no key
        BYTE mask;
    };
    // 256 and -3 would become 0 and 253 if cut to a byte; expecting the default shows that they
    // are refused instead.
    const Case cases[] = {
        {nullptr, CEncodedFile::kDefaultMask},
        {u"60", 60},
        {u"255", 255},
        {u"0", CEncodedFile::kDefaultMask},
        {u"256", CEncodedFile::kDefaultMask},
        {u"-3", CEncodedFile::kDefaultMask},
        {u"mask", CEncodedFile::kDefaultMask},
    };
    for (const Case& c : cases) {
        // A null value removes the key, which also clears what the previous case wrote.
        WritePrivateProfileString(u"Patient", u"file mask", c.configured, app.GetProfilePath());
        // The mask is static and outlives each application object. Setting it to 1, which no case
        // configures, keeps the previous case's result from passing for this one's.
        CEncodedFile::SetMask(1);
        CHeronMainApp second;
        second.InitFolders();
        EXPECT_EQ(CEncodedFile::GetMask(), c.mask) << (c.configured ? CString(c.configured).ToUtf8() : "absent");
    }
    // Later tests in the same process share the mask, so it goes back to the default.
    CEncodedFile::SetMask(CEncodedFile::kDefaultMask);
}

TEST(AppFolders, AFolderThatCannotBeMadeIsToldOnceAndStartUpEnds) {
    // Declared first so that HERON_DATA_DIR is set before the application object exists and stays
    // set until that object is gone.
    DataFolder data;
    Touch(data.Path() + "/Patient");  // a file where the default root belongs: no PRT inside it
    platform::ui::TestDriver driver;
    CHeronMainApp app;
    EXPECT_FALSE(app.InitFolders());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].caption), "Heron debug MSG");
    // The message joins the path and the sentence without a space, and the comparison is exact.
    EXPECT_EQ(Text(driver.Boxes()[0].text), data.Path() + "/Patient/PRTDirectory creation failed! Exit application");
    // Compares only the icon bits, so the choice of buttons does not matter here.
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_FALSE(app.GetProfilePath().IsEmpty());
    EXPECT_FALSE(fs::exists(data.Path() + "/cfmain.ini")) << "nothing written after the failure";
}

TEST(AppFolders, ADataFolderThatCannotServeEndsTheStartWithOneMessageNamingIt) {
    DataFolder data;
    const std::string file = data.Path() + "/a-file";
    Touch(file);
    const std::string locked = data.Path() + "/locked";
    fs::create_directory(locked);
    // Readable and searchable but not writable, so the folder passes as existing and fails only on
    // writing.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        std::string named;
        const char* why;
    } cases[] = {
        {"relative/place", "is a relative path"},
        {data.Path() + "/missing", "does not exist"},
        {file, "is a file, not a folder"},
        {locked, "cannot be written"},
    };
    for (const auto& c : cases) {
        // Permissions do not hold the superuser back.
        if (c.named == locked && ::geteuid() == 0) continue;
        ::setenv("HERON_DATA_DIR", c.named.c_str(), 1);
        // A new driver for each case starts with an empty list, which lets the count of one box
        // hold for every pass.
        platform::ui::TestDriver driver;
        CHeronMainApp app;
        EXPECT_FALSE(app.InitInstance()) << c.named;
        ASSERT_EQ(driver.Boxes().size(), 1u) << c.named;
        const std::string text = Text(driver.Boxes()[0].text);
        // The folder must appear between quotes exactly as it was given, even when it is relative.
        EXPECT_NE(text.find("\"" + c.named + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find("HERON_DATA_DIR"), std::string::npos) << text;
        EXPECT_EQ(Text(driver.Boxes()[0].caption), "Heron debug MSG");
        EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(app.m_pMainWnd, nullptr) << "no window after the message";
    }
    EXPECT_FALSE(fs::exists(data.Path() + "/missing")) << "a mistyped folder is not made";
    EXPECT_FALSE(fs::exists(locked + "/cfmain.ini"));
    // Lifted before the cleanup, since DataFolder's destructor widens the rights of the top folder
    // only.
    fs::permissions(locked, fs::perms::owner_all);
    ::setenv("HERON_DATA_DIR", data.Path().c_str(), 1);
    // An empty text means that the folder can be used.
    EXPECT_TRUE(CHeronMainApp::DataFolderProblem().IsEmpty());
    ::unsetenv("HERON_DATA_DIR");
    EXPECT_TRUE(CHeronMainApp::DataFolderProblem().IsEmpty()) << "the program folder serves";
}

// A relative value is passed over here and the program folder is used, whereas InitInstance
// refuses to start with one. An absolute path is taken without having to exist, and gains a
// closing slash.
TEST(AppFolders, OnlyAnAbsoluteDataFolderReplacesTheProgramFolder) {
    ::setenv("HERON_DATA_DIR", "relative/place", 1);
    EXPECT_EQ(platform::DataFolder(), platform::ProgramFolder());
    ::setenv("HERON_DATA_DIR", "/some/place", 1);
    EXPECT_EQ(Text(platform::DataFolder()), "/some/place/");
    ::unsetenv("HERON_DATA_DIR");
    EXPECT_EQ(platform::DataFolder(), platform::ProgramFolder());
}

// The steps build on each other: files stay in the folder, so each search sees all that was added
// before it.
TEST_F(AppPaths, PatientPictureByNameFirstThenAnyPictureOfTheFolder) {
    const std::string folder = Root() + "PAT00000001/";
    fs::create_directory(folder);
    const CString given = u"unchanged";
    // The argument keeps its value when nothing is found, and this recognisable text makes that
    // visible.
    CString picture = given;
    app.FindPatientPicture(picture, u"PAT00000001");
    EXPECT_EQ(picture, given) << "an empty folder";

    fs::create_directory(folder + "old.jpg");  // a folder is no picture
    Touch(folder + "notes.txt");
    app.FindPatientPicture(picture, u"PAT00000001");
    EXPECT_EQ(picture, given);

    // The ending may be in either case (the folder holds no picture named after the patient).
    Touch(folder + "Scan.BMP");
    Touch(folder + "another.gif");
    app.FindPatientPicture(picture, u"PAT00000001");
    // The expected name agrees with an order that ignores case; by character code 'S' (83) would
    // come before 'a' (97).
    EXPECT_EQ(Text(picture), folder + "Scan.BMP") << "the last of the listing";

    Touch(folder + "PAT00000001.bmp");
    Touch(folder + "PAT00000001.jpg");
    app.FindPatientPicture(picture, u"PAT00000001");
    // A picture named after the patient wins over Scan.BMP, and of the two such pictures the .jpg
    // is taken.
    EXPECT_EQ(Text(picture), folder + "PAT00000001.jpg");

    // The last search left a real path here, so the start value has to be restored before checking
    // that nothing changes.
    picture = given;
    app.FindPatientPicture(picture, u"../PAT00000001");
    EXPECT_EQ(picture, given) << "an identifier that leaves the root";
}

TEST_F(AppPaths, LanguageNameOfTheInterfaceLanguage) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"1036", "French"},     {u"2057", "English"}, {u"1033", "English US"},
        {u"2070", "Portuguese"}, {u"1037", ""},        {u"0", ""},
    };
    // One application object answers all the cases, so the name must follow the ini file at the
    // time of the call. An unlisted language such as 1037 gives an empty name.
    for (const auto& [lang, name] : cases) {
        WritePrivateProfileString(u"UI", u"Lang", lang, app.GetProfilePath());
        EXPECT_EQ(Text(app.GetLanguageName()), name) << Text(CString(lang));
    }
}

}  // namespace

namespace {

using About = heron_test::HeronFixture;

// The manual button closes the dialog as OK does, so OnAppAbout can tell it from the close button.
constexpr int kManualButton = IDOK;
constexpr int kDemoButton = 6097;

// The About dialog answered as the user would: the demonstration button or not, then a button.
void AnswerAbout(platform::ui::TestDriver& driver, bool demo, int button) {
    // Only stores the answer, which runs once the dialog opens; call this before each OnAppAbout.
    // The values are captured by copy because the handler outlives this call. The demonstration
    // command goes first, as the second one ends the dialog.
    driver.OnNextDialog([demo, button](CDialog& d) {
        EXPECT_EQ(d.GetTemplateID(), 6080u);
        if (demo) d.SendMessage(WM_COMMAND, kDemoButton, 0);
        d.SendMessage(WM_COMMAND, static_cast<WPARAM>(button), 0);
    });
}

// Returns the texts in the order shown, so one comparison covers number, order and wording; an
// empty list means no box.
std::vector<std::string> BoxTexts(const platform::ui::TestDriver& driver) {
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes()) texts.push_back(box.text.ToUtf8());
    return texts;
}

TEST_F(About, TheManualOfTheLanguageOpensOnlyWhenThereIsOneAndTellsWhyNot) {
    const fs::path help = fs::path(app.GetProgramFolder().ToUtf8()) / "help";
    const fs::path manual = help / "TernDFU0010F.pdf";
    // The help folder lies beside the program, outside the temporary data folder, so the test must
    // remember whether it was there and clean up by hand.
    const bool hadHelp = fs::exists(help);
    struct Case {
        const char* what;
        const char16_t* lang;
        bool manualThere;
        int button;
        std::vector<std::string> boxes;
    };
    // The first three cases have the manual in place and expect no box: there the button or the
    // language alone decides. Only the last case gets as far as looking for an opener.
    const Case cases[] = {
        {"closed", u"1036", true, IDCANCEL, {}},
        {"US English has no manual", u"1033", true, kManualButton, {}},
        {"no language has none", u"0", true, kManualButton, {}},
        {"the file is missing", u"1036", false, kManualButton, {"Help File not found!"}},
        // No program opens it: the opener is not on the search path.
        {"no opener", u"1036", true, kManualButton, {"Can not Run Acrobat Reader!"}},
    };
    // The search path is swapped for an empty folder just around OnAppAbout and then put back, so
    // no case can start a real viewer found through it.
    const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
    const fs::path empty = fs::path(data.Path()) / "nothing";
    fs::create_directories(empty);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.ClearBoxes();
        fs::create_directories(help);
        if (c.manualThere)
            std::ofstream(manual) << "%PDF-1.4";
        else
            fs::remove(manual);
        WritePrivateProfileString(u"UI", u"Lang", c.lang, app.GetProfilePath());
        AnswerAbout(driver, false, c.button);
        ::setenv("PATH", empty.c_str(), 1);
        app.OnAppAbout();
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(BoxTexts(driver), c.boxes);
    }
    fs::remove(manual);
    if (!hadHelp) fs::remove(help);
    EXPECT_FALSE(fs::exists(Root() + "puidlist.dat")) << "no demonstration patients were asked for";
}

TEST_F(About, DemonstrationPatientsComeOnlyWithTheManualButton) {
    // US English has no manual, so the manual button adds no box of its own and the demonstration
    // message is the only one.
    WritePrivateProfileString(u"UI", u"Lang", u"1033", app.GetProfilePath());
    AnswerAbout(driver, true, IDCANCEL);
    app.OnAppAbout();
    CPUIDFinder registry(app.GetPatientRoot());
    registry.Load();
    EXPECT_EQ(registry.GetCount(), 0) << "the close button drops the wish";

    AnswerAbout(driver, true, kManualButton);
    app.OnAppAbout();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Demo patients added.");
    EXPECT_EQ(Text(driver.Boxes()[0].caption), "Demo");
    ASSERT_EQ(registry.Load(), 0);
    ASSERT_EQ(registry.GetCount(), 32);
    // A set drops duplicates, so a size of 32 proves that all the identifiers differ.
    std::set<std::string> puids;
    int withRecord = 0;
    for (int i = 0; i < registry.GetCount(); ++i) {
        CPUIDIdentity identity;
        registry.GetIdentity(identity, i);
        puids.insert(Text(identity.GetPUID()));
        // Built before the folder is looked for, so the count below also relies on construction
        // alone not creating one.
        CQLDataPatient record(identity.GetPUID(), app.GetPatientRoot());
        if (fs::exists(Root() + Text(identity.GetPUID()))) {
            ASSERT_EQ(record.Load(), 0);
            EXPECT_EQ(record.m_PatientInfo.m_sLastName, identity.GetLastName());
            ++withRecord;
        }
    }
    EXPECT_EQ(puids.size(), 32u);
    EXPECT_EQ(withRecord, 1) << "only the first identity has a record on disk";
}

}  // namespace
