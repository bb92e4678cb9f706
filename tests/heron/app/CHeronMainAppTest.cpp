#include "heron/app/CHeronMainApp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using heron_test::DataFolder;
using heron_test::HeronFixture;

std::string Text(const CString& s) {
    return s.ToUtf8();
}

void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

CString ConfiguredRoot(const CHeronMainApp& app) {
    TCHAR buffer[300] = {};
    GetPrivateProfileString(u"Patient", u"file path", u"", buffer, 300, app.GetProfilePath());
    return CString(buffer);
}

using AppPaths = HeronFixture;

TEST_F(AppPaths, FirstStartMakesTheOwnerOnlyDefaultFoldersAndWritesTheRootBack) {
    EXPECT_EQ(Text(app.GetDataFolder()), data.Path() + "/");
    EXPECT_EQ(Text(app.GetProfilePath()), data.Path() + "/cfmain.ini");
    EXPECT_EQ(GetProfileFile(), app.GetProfilePath());
    EXPECT_EQ(Text(records::GetRecordsFolder()), data.Path() + "/");
    EXPECT_EQ(Text(app.GetPatientRoot()), Root());
    for (const std::string& folder : {Root(), Root() + "PRT"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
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
        CHeronMainApp second;
        second.InitFolders();
        EXPECT_EQ(Text(second.GetPatientRoot()), c.root) << "at start-up: " << c.configured;
    }
}

TEST(AppFolders, AFolderThatCannotBeMadeIsToldAndStartUpGoesOn) {
    DataFolder data;
    Touch(data.Path() + "/Patient");  // a file where the default root belongs: no PRT inside it
    platform::ui::TestDriver driver;
    CHeronMainApp app;
    app.InitFolders();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].caption), "Heron debug MSG");
    EXPECT_EQ(Text(driver.Boxes()[0].text), data.Path() + "/Patient/PRTDirectory creation failed! Exit application");
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_FALSE(app.GetProfilePath().IsEmpty());
}

TEST(AppFolders, OnlyAnAbsoluteDataFolderReplacesTheProgramFolder) {
    ::setenv("HERON_DATA_DIR", "relative/place", 1);
    EXPECT_EQ(platform::DataFolder(), platform::ProgramFolder());
    ::setenv("HERON_DATA_DIR", "/some/place", 1);
    EXPECT_EQ(Text(platform::DataFolder()), "/some/place/");
    ::unsetenv("HERON_DATA_DIR");
    EXPECT_EQ(platform::DataFolder(), platform::ProgramFolder());
}

TEST_F(AppPaths, PatientPictureByNameFirstThenAnyPictureOfTheFolder) {
    const std::string folder = Root() + "PAT00000001/";
    fs::create_directory(folder);
    const CString given = u"unchanged";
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
    EXPECT_EQ(Text(picture), folder + "Scan.BMP") << "the last of the listing";

    Touch(folder + "PAT00000001.bmp");
    Touch(folder + "PAT00000001.jpg");
    app.FindPatientPicture(picture, u"PAT00000001");
    EXPECT_EQ(Text(picture), folder + "PAT00000001.jpg");

    picture = given;
    app.FindPatientPicture(picture, u"../PAT00000001");
    EXPECT_EQ(picture, given) << "an identifier that leaves the root";
}

TEST_F(AppPaths, LanguageNameOfTheInterfaceLanguage) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"1036", "French"}, {u"2057", "English"}, {u"1033", "English US"}, {u"2070", "Portuguese"},
        {u"1037", ""},       {u"0", ""},
    };
    for (const auto& [lang, name] : cases) {
        WritePrivateProfileString(u"UI", u"Lang", lang, app.GetProfilePath());
        EXPECT_EQ(Text(app.GetLanguageName()), name) << Text(CString(lang));
    }
}

}  // namespace
