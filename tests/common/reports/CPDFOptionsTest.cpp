/*
 * Checks how the PDF options are read from and written to the [PDF] section of a profile file, and
 * how password changes are decided. Constructing CPDFOptions from a path already has an effect on
 * disk: it creates a missing file, adds missing keys and writes back a password taken from the
 * installation's default. The tests therefore write a starting file, construct the object, and
 * compare its fields with the file's contents. The last test goes through the library's shared
 * options object instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "common/reports/CPDFOptions.h"
#include "platform/core/Profile.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace {

// The directory is declared first because the file name is built from it. A new fixture per test
// means no test sees the options file of another.
class CPDFOptionsTest : public ::testing::Test {
protected:
    pdfprobe::TempDir dir;
    std::string file = dir.File("GraphicNTR.ini");
    CString path = CString::FromUtf8(file);

    // Replaces the whole file. Binary mode keeps the \r\n line ends exactly as given, and the
    // temporary stream closes before the next statement reads the file.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Returns the raw bytes, for checks on order and line ends that reading by key would hide.
    std::string Contents() {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads a single key straight from the file, without CPDFOptions. The fallback "<missing>"
    // keeps an absent key apart from one stored with no value. Results are limited to the
    // 256-character buffer.
    CString Value(const char16_t* key) {
        char16_t buffer[256];
        GetPrivateProfileString(u"PDF", key, u"<missing>", buffer, 256, path);
        return buffer;
    }
};

// FileWasFound tells what the constructor met, so it is false although the file exists by the time
// it is asked.
TEST_F(CPDFOptionsTest, AMissingFileIsWrittenWithTheDefaultsForItsOwnerOnly) {
    const CPDFOptions options(path);
    EXPECT_FALSE(options.FileWasFound());
    EXPECT_FALSE(options.PasswordWasFound());
    const struct {
        const char16_t* key;
        const char16_t* value;
    } defaults[] = {
        {u"PageBreak", u"0"}, {u"WF_ORIENT", u"0"},       {u"DISPLAY_AS", u"0"},  {u"WF_SCALE", u"16"},
        {u"FL_SCALE", u"15"}, {u"ONLY_WF", u"0"},         {u"NC_BW", u"0"},       {u"ZOOM", u"0"},
        {u"COMPAT", u"1.7"},  {u"MARGIN_FONT", u"Arial"}, {u"MARGIN_SIZE", u"8"}, {u"ENCRYPT", u"0"},
        {u"PWD", u""},  // no default password unless the installation provides one
    };
    for (const auto& d : defaults) EXPECT_EQ(Value(d.key), CString(d.value)) << CString(d.key);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The file holds the scrambled password, hence read and write for the owner and nothing for
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(options.IsProtected());
}

// FL_SCALE=0 is the telling value: the default is 15, so a saved zero must not be mistaken for a
// key that is not there.
TEST_F(CPDFOptionsTest, SavedValuesAreReadAndMissingKeysAddedWithoutTouchingThem) {
    Write("[PDF]\r\nPageBreak=1\r\nWF_SCALE=8\r\nFL_SCALE=0\r\nCOMPAT=1.5\r\nMARGIN_FONT=Verdana\r\nZOOM=2\r\n");
    const CPDFOptions options(path);
    EXPECT_TRUE(options.FileWasFound());
    EXPECT_EQ(options.PageBreak, 1);
    EXPECT_EQ(options.WF_SCALE, 8);
    EXPECT_EQ(options.FL_SCALE, 0);
    EXPECT_EQ(options.COMPAT, CString(u"1.5"));
    EXPECT_EQ(options.MARGIN_FONT, CString(u"Verdana"));
    EXPECT_EQ(options.ZOOM, 2);
    EXPECT_EQ(options.WF_ORIENT, 0);
    const std::string text = Contents();
    // Finding the text at position 0 shows that the section still begins with the saved lines in
    // their order, so new keys were not put in front of them.
    EXPECT_EQ(text.rfind("[PDF]\r\nPageBreak=1\r\nWF_SCALE=8\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("ONLY_WF=0\r\n"), std::string::npos) << text;
}

// After Write a second object reads the file, so the password has to survive scrambling, storing
// and unscrambling, accents included.
TEST_F(CPDFOptionsTest, ThePasswordIsKeptScrambledNeverInClear) {
    CPDFOptions options(path);
    options.ENCRYPT = 1;
    options.SetPassword(u"Cl\u00e9 secr\u00e8te");
    ASSERT_TRUE(options.Write());
    // Searches for a plain ASCII piece of the password, which would be found whichever encoding
    // the accented letters had been written in.
    EXPECT_EQ(Contents().find("secr"), std::string::npos) << Contents();
    const CPDFOptions again(path);
    EXPECT_TRUE(again.PasswordWasFound());
    EXPECT_EQ(again.GetPassword(), CString(u"Cl\u00e9 secr\u00e8te"));
    EXPECT_TRUE(again.IsProtected());

    // "1A2" consists of valid digits but has an odd count, while "ZZ" has an even count but no
    // valid digits, so each of the two fails for a reason of its own.
    const struct {
        const char* what;
        CString stored;
        bool readable;
    } texts[] = {
        {"scrambled", CPDFOptions::ScramblePassword(u"abc"), true},
        {"odd length", u"1A2", false},
        {"not hexadecimal", u"ZZ", false},
        {"empty is no password", u"", true},
    };
    for (const auto& t : texts) {
        CString out = u"unchanged";
        EXPECT_EQ(CPDFOptions::UnscramblePassword(t.stored, out), t.readable) << t.what;
    }
}

// PasswordWasFound is about the stored PWD entry, not about having a password: with an unreadable
// "XYZ" and a default present it is false, yet GetPassword returns "site default".
TEST_F(CPDFOptionsTest, ALostPasswordFallsBackToTheInstallationsDefault) {
    const std::string defaultPassword = CPDFOptions::ScramblePassword(u"site default").ToUtf8();
    const struct {
        const char* what;
        std::string lines;
        const char16_t* password;
        bool found;
    } cases[] = {
        {"missing", "ENCRYPT=1\r\nDEFAULT_PWD=" + defaultPassword + "\r\n", u"site default", false},
        {"unreadable", "ENCRYPT=1\r\nPWD=XYZ\r\nDEFAULT_PWD=" + defaultPassword + "\r\n", u"site default", false},
        {"no default either", "ENCRYPT=1\r\nPWD=XYZ\r\n", u"", false},
        {"present",
         "ENCRYPT=1\r\nPWD=" + CPDFOptions::ScramblePassword(u"mine").ToUtf8() + "\r\nDEFAULT_PWD=" + defaultPassword +
             "\r\n",
         u"mine", true},
    };
    for (const auto& c : cases) {
        // The file has to be complete before the object is built, since reading and falling back
        // both happen in the constructor.
        Write("[PDF]\r\n" + c.lines);
        const CPDFOptions options(path);
        EXPECT_EQ(options.PasswordWasFound(), c.found) << c.what;
        EXPECT_EQ(options.GetPassword(), CString(c.password)) << c.what;
        EXPECT_EQ(options.IsDefaultPassword(options.GetPassword()), CString(c.password) == u"site default") << c.what;
        // All rows have ENCRYPT=1, so the password alone decides here.
        EXPECT_EQ(options.IsProtected(), !CString(c.password).IsEmpty()) << c.what << ": no password, no protection";
        if (CString(c.password).IsEmpty()) {
            // Nothing to write back that would protect a report: what was stored stays.
            EXPECT_EQ(Value(u"PWD"), CString(u"XYZ")) << c.what;
            continue;
        }
        CString restored;
        // The entry is read from the file after construction, so in the "missing" row it can be
        // there only because the constructor added it.
        ASSERT_TRUE(CPDFOptions::UnscramblePassword(Value(u"PWD"), restored)) << c.what;
        EXPECT_EQ(restored, CString(c.password)) << c.what << ": what is used is written back";
    }
}

// A change needs the right old password, and a new password has to match its confirmation. Refused
// leaves both ENCRYPT and the password as they were.
TEST_F(CPDFOptionsTest, SecurityChangesNeedTheOldPassword) {
    using Change = CPDFOptions::SecurityChange;
    const std::string site = CPDFOptions::ScramblePassword(u"site").ToUtf8();
    // Example, "on, keeping the default": ENCRYPT is 0, the stored password and DEFAULT_PWD are
    // both "site", and no new one is given. Protection goes on with "site", and the separate
    // result lets the caller tell the user that the default is in use.
    const struct {
        const char* what;
        std::string saved;  // ENCRYPT and PWD
        bool encrypt;
        const char16_t *old, *password, *confirmation;
        Change result;
        int encryptAfter;
        const char16_t* passwordAfter;
    } cases[] = {
        {"nothing changed", "ENCRYPT=1\r\nPWD=" + site, true, u"", u"", u"", Change::None, 1, u"site"},
        {"off with the old password", "ENCRYPT=1\r\nPWD=" + site, false, u"site", u"", u"", Change::Applied, 0,
         u"site"},
        {"off with a wrong password", "ENCRYPT=1\r\nPWD=" + site, false, u"guess", u"", u"", Change::Refused, 1,
         u"site"},
        {"new password", "ENCRYPT=1\r\nPWD=" + site, true, u"site", u"n3w", u"n3w", Change::Applied, 1, u"n3w"},
        {"confirmation differs", "ENCRYPT=1\r\nPWD=" + site, true, u"site", u"n3w", u"new", Change::Refused, 1,
         u"site"},
        {"on, keeping the default", "ENCRYPT=0\r\nPWD=" + site, true, u"site", u"", u"",
         Change::AppliedWithDefaultPassword, 1, u"site"},
        {"on without any password", "ENCRYPT=0\r\nPWD=", true, u"", u"", u"", Change::Refused, 0, u""},
        {"a first password", "ENCRYPT=0\r\nPWD=", true, u"", u"mine", u"mine", Change::Applied, 1, u"mine"},
    };
    for (const auto& c : cases) {
        // DEFAULT_PWD is the same in each row, so the outcomes differ through the saved settings
        // and the entered values alone.
        Write("[PDF]\r\n" + c.saved + "\r\nDEFAULT_PWD=" + site + "\r\n");
        CPDFOptions options(path);
        EXPECT_EQ(options.ChangeSecurity(c.encrypt, c.old, c.password, c.confirmation), c.result) << c.what;
        // Looks at the object in memory; ChangeSecurity is judged here by its effect on the
        // fields, not on the file.
        EXPECT_EQ(options.ENCRYPT, c.encryptAfter) << c.what;
        EXPECT_EQ(options.GetPassword(), CString(c.passwordAfter)) << c.what;
    }
}

// IsPDFProtected takes no argument and looks at the shared options, which GetPDFOptions returns by
// reference.
TEST_F(CPDFOptionsTest, TheLibrarysOwnOptionsDecideProtection) {
    Write("[PDF]\r\nENCRYPT=1\r\nPWD=" + CPDFOptions::ScramblePassword(u"pw").ToUtf8() + "\r\n");
    GetPDFOptions() = CPDFOptions(path);
    EXPECT_TRUE(IsPDFProtected());
    // The change is made in memory without Write, and the next call must already follow it.
    GetPDFOptions().ENCRYPT = 0;
    EXPECT_FALSE(IsPDFProtected());
}

}  // namespace
