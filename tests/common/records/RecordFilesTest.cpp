// The practitioner and insurance files, the check of names from outside input, and the safe
// replacement of a record file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/records/CQLDataInsuranceInfo.h"
#include "common/records/CQLDataPhysician.h"
#include "common/records/RecordFiles.h"
#include "tests/common/records/RecordTestSupport.h"

namespace {

using recordtest::Messages;
using recordtest::Scratch;
using recordtest::Store;

// The table pairs a name with the expected answer. A device name counts when it is the whole part
// before the dot, whatever its case and even with a blank before the dot: "con.txt" and "AUX .x"
// fail, while "CONSOLE" and "COM10" pass. Blanks and dots are refused at the end, yet a leading
// blank is allowed. Characters that don't show, such as a zero-width space or a change of text
// direction, are refused too, as is half a surrogate pair.
TEST(RecordFiles, NamesFromOutsideInput) {
    const struct {
        const char16_t* name;
        bool valid;
    } cases[] = {
        {u"PAT00000001", true},
        {u"####PAT00000001", true},
        {u"Dupont Jean", true},
        {u"O'Brien (2) & co.-x_y", true},
        {u"\u00C9lo\u00EFse", true},
        {u"\u674E\u5C0F\u9F99", true},
        {u"COM10", true},
        {u"CONSOLE", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"../x", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"CON", false},
        {u"con.txt", false},
        {u"Com1", false},
        {u"LPT9.dat", false},
        {u"nul", false},
        {u"AUX .x", false},
        {u" lead", true},
        {u"trail ", false},
        {u"dot.", false},
        {u"tab\tx", false},
        {u"line\nbreak", false},
        {u"del\u007F", false},
        {u"c1\u0085", false},
        {u"a:b", false},
        {u"a*b", false},
        {u"a?b", false},
        {u"a\"b", false},
        {u"a<b>", false},
        {u"a|b", false},
        {u"zero\u200Bwidth", false},
        {u"turned\u202Egpj", false},
        {u"bom\uFEFF", false},
        {u"lone\xD800", false},
    };
    for (const auto& c : cases) EXPECT_EQ(records::IsValidRecordName(c.name), c.valid) << CString(c.name).ToUtf8();
    // The limit is 250 bytes of UTF-8, not 250 characters: 126 letters of two bytes each make 252
    // and fail, though 126 is far below 250. With ".dat" added, the longest name comes to 254
    // bytes.
    EXPECT_TRUE(records::IsValidRecordName(CString(u'x', 250)));
    EXPECT_FALSE(records::IsValidRecordName(CString(u'x', 251)));
    EXPECT_FALSE(records::IsValidRecordName(CString(u'\u00E9', 126))) << "252 bytes in UTF-8";
}

// JoinInside has to check where the joined path really leads, since a name that is valid by itself
// may be a link to another place.
TEST(RecordFiles, JoinedPathsStayInsideTheirFolder) {
    Scratch scratch;
    std::filesystem::create_directory(scratch.Path("in"));
    // "out" passes as a plain name, so the refusal below can come only from following the link to
    // the root folder.
    std::filesystem::create_directory_symlink("/", scratch.Path("in/out"));
    CString path = u"stale";
    // The folder is given without a closing slash and PAT1.dat does not exist: the join adds the
    // separator and does not ask for the file to be there.
    EXPECT_TRUE(records::JoinInside(scratch.Folder() + u"in", u"PAT1", u".dat", path));
    EXPECT_EQ(path, scratch.Folder() + u"in/PAT1.dat");
    EXPECT_FALSE(records::JoinInside(scratch.Folder() + u"in", u"out", CString(), path)) << "a link that leads out";
    // Until the refused call, path held the result of the first join. It must come back empty, so
    // that a caller who overlooks the return value doesn't go on with an older path.
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_FALSE(records::JoinInside(scratch.Folder() + u"in", u"..", CString(), path));
    EXPECT_FALSE(records::JoinInside(CString(), u"PAT1", CString(), path));
}

// A refused folder must leave the earlier setting in force. Here that is the one made by the
// constructor of Scratch, which passes the path without a closing slash and gets it back with one.
TEST(RecordFiles, TheRecordsFolderIsAbsolute) {
    Scratch scratch;
    for (const char16_t* relative : {u"", u"PHYSDIR", u"rel/dir", u"..\\up"}) {
        EXPECT_FALSE(records::SetRecordsFolder(relative)) << CString(relative).ToUtf8();
        EXPECT_EQ(records::GetRecordsFolder(), scratch.Folder());
    }
    // The text ends in x and two backslashes; they come back as a single slash. The folder x was
    // never created, so setting it does not depend on its existence.
    EXPECT_TRUE(records::SetRecordsFolder(scratch.Folder() + u"x\\\\"));
    EXPECT_EQ(records::GetRecordsFolder(), scratch.Folder() + u"x/");
}

// Fills text and number fields with values that are neither empty nor zero, so a field lost on the
// way to the file and back can show. The id may be one that no file can have: construction takes
// it, and Save and Load are where it is refused.
CQLDataPhysician Practitioner(const CString& id) {
    CQLDataPhysician p(id);
    p.m_sName = u"Doe";
    p.m_sInitials = u"JD";
    p.m_nTitle = 2;
    p.m_nSpeciality = 3;
    p.m_sCity = u"Lyon";
    return p;
}

// Nothing creates PHYSDIR beforehand, so the first Save has to make the folder as well as the
// file, both with access for the owner alone.
TEST(RecordFiles, PractitionerFileRoundTrip) {
    Scratch scratch;
    Messages messages;
    CQLDataPhysician saved = Practitioner(u"PHY00000004");
    ASSERT_EQ(saved.Save(), 0);
    const std::string file = scratch.Path("PHYSDIR/PHY00000004.dat");
    EXPECT_EQ(Scratch::Read(file), Store(saved)) << "a plain archive of the record alone";
    EXPECT_EQ(Scratch::Mode(scratch.Path("PHYSDIR")), 0700u);
    EXPECT_EQ(Scratch::Mode(file), 0600u);

    CQLDataPhysician loaded(u"PHY00000004");
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.m_sPhysID, CString(u"PHY00000004"));

    // Saving again replaces the file and leaves nothing else behind.
    saved.m_sCity = u"Caen";
    ASSERT_EQ(saved.Save(), 0);
    // The whole folder is listed, so a temporary file left by the replacement would appear as a
    // second name.
    EXPECT_EQ(scratch.List("PHYSDIR"), std::vector<std::string>{"PHY00000004.dat"});
    // loaded still holds Lyon from the first load, so Caen can come only from the replaced file.
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.m_sCity, CString(u"Caen"));
    EXPECT_TRUE(Messages::Seen().empty());
}

// The next number is the highest one found plus one, not the first gap: with 3 and 10 in use the
// answer is 11, not 4. An empty folder starts at 1.
TEST(RecordFiles, NewIdentifiersFollowTheHighestInUse) {
    const struct {
        const char* what;
        std::vector<std::string> entries;
        const char16_t* expected;
    } cases[] = {
        {"empty folder", {}, u"PHY00000001"},
        {"the usual case", {"PHY00000003.dat", "PHY00000010.dat"}, u"PHY00000011"},
        // The listing's first entry is examined like any other.
        {"one entry", {"PHY00000005.dat"}, u"PHY00000006"},
        {"prefix in any case", {"phy00000020.dat", "PHY00000002.dat"}, u"PHY00000021"},
        {"other names do not count", {"INS00000050.dat", "notes.txt", "PHYx.dat"}, u"PHY00000001"},
    };
    for (const auto& c : cases) {
        Scratch scratch;
        std::filesystem::create_directory(scratch.Path("PHYSDIR"));
        // The files are written without contents, which shows that the number is taken from their
        // names alone.
        for (const std::string& e : c.entries) Scratch::Write(scratch.Path("PHYSDIR/" + e), {});
        CQLDataPhysician p;
        CString id;
        EXPECT_EQ(p.GeneratePhysID(id), 0) << c.what;
        EXPECT_EQ(id, CString(c.expected)) << c.what;
    }
    // A missing folder is an error, unlike an empty one, which gives number 1.
    Scratch scratch;
    CQLDataPhysician p;
    CString id;
    EXPECT_EQ(p.GeneratePhysID(id), -1) << "no practitioner folder yet";
}

// Insurance files go to the INS folder below the record's folder, and new numbers are looked up in
// that same place. If the two differed, saved files would not be counted and a number would be
// handed out twice.
TEST(RecordFiles, InsuranceFilesLieInTheFolderTheyAreNumberedIn) {
    Scratch scratch;
    Messages messages;
    CQLDataInsuranceInfo first;
    CString id;
    // Unlike the practitioner's version, this succeeds although the test has made no INS folder.
    ASSERT_EQ(first.GenerateInsuranceID(id), 0);
    EXPECT_EQ(id, CString(u"INS00000001"));
    first.SetInsuranceID(id);
    first.m_sName = u"Acme";
    ASSERT_EQ(first.Save(), 0);
    EXPECT_EQ(Scratch::Read(scratch.Path("INS/INS00000001.dat")), Store(first));
    EXPECT_EQ(Scratch::Mode(scratch.Path("INS/INS00000001.dat")), 0600u);

    // A copy of a record without an identifier gets the next one.
    CQLDataInsuranceInfo unnamed;
    unnamed.m_sName = u"Other";
    // The copy constructor does more than copy fields: it looks for a free number. The answer is 2
    // because first was saved above under 1.
    const CQLDataInsuranceInfo copy(unnamed);
    EXPECT_EQ(copy.m_sInsuranceID, CString(u"INS00000002"));
    EXPECT_EQ(copy.m_sName, CString(u"Other"));

    CQLDataInsuranceInfo loaded(u"INS00000001", scratch.Folder());
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_TRUE(loaded == first);

    // A folder of its own, when one is given.
    std::filesystem::create_directory(scratch.Path("elsewhere"));
    // INS is added below a given folder too, and Save creates it: the test made only "elsewhere".
    CQLDataInsuranceInfo apart(u"INS00000009", scratch.Folder() + u"elsewhere");
    ASSERT_EQ(apart.Save(), 0);
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("elsewhere/INS/INS00000009.dat")));

    // A relative folder would depend on the current folder of the process.
    CQLDataInsuranceInfo relative(u"INS00000001", u"INS");
    // Loading, saving and numbering all fail for a relative folder, and they do so quietly, as the
    // empty message list at the end shows.
    EXPECT_EQ(relative.Load(), -1);
    EXPECT_EQ(relative.Save(), -1);
    EXPECT_EQ(relative.GenerateInsuranceID(id), -1);
    EXPECT_TRUE(Messages::Seen().empty());
}

TEST(RecordFiles, RefusedIdentifiersTouchNothing) {
    Scratch scratch;
    for (const char16_t* id : {u"../PHY00000001", u"..", u"a/b", u"CON", u"x\n"}) {
        // Made anew for each identifier, because its constructor empties the shared list and the
        // count below starts from zero.
        Messages messages;
        CQLDataPhysician p = Practitioner(id);
        EXPECT_EQ(p.Save(), -1) << CString(id).ToUtf8();
        EXPECT_EQ(p.Load(), -1) << CString(id).ToUtf8();
        // One message from Save and one from Load. The insurance record comes after this check, so
        // its messages are not part of the count.
        ASSERT_EQ(Messages::Seen().size(), 2u) << CString(id).ToUtf8();
        EXPECT_NE(Messages::Seen()[0].first.Find(u"invalid path"), -1) << Messages::Seen()[0].first;
        CQLDataInsuranceInfo i(id, scratch.Folder());
        EXPECT_EQ(i.Save(), -1) << CString(id).ToUtf8();
    }
    // Neither PHYSDIR nor INS may appear, so an identifier has to be refused before Save creates
    // the folder for it.
    EXPECT_EQ(scratch.List(""), std::vector<std::string>{}) << "no folder or file was made";
}

// A file kind's damaged forms: each load must fail, tell the user, and leave the record.
TEST(RecordFiles, DamagedPractitionerAndInsuranceFiles) {
    Scratch scratch;
    CQLDataPhysician practitioner = Practitioner(u"PHY00000001");
    ASSERT_EQ(practitioner.Save(), 0);
    CQLDataInsuranceInfo insurance(u"INS00000001", scratch.Folder());
    insurance.m_sName = u"Acme";
    insurance.m_sWeb = u"acme.example";
    ASSERT_EQ(insurance.Save(), 0);

    const struct {
        const char* kind;
        std::string path;
        std::function<int()> load;  // -1 only when the load failed and left the record as it was
    } files[] = {
        {"practitioner", scratch.Path("PHYSDIR/PHY00000001.dat"),
         [] {
             // The name is set before the load so that a half-done load shows. If Load fails but
             // has changed the name, the function returns 0, and the single comparison with -1
             // below catches both mistakes.
             CQLDataPhysician p(u"PHY00000001");
             p.m_sName = u"before";
             const int r = p.Load();
             return r == -1 && p.m_sName == u"before" ? -1 : 0;
         }},
        {"insurance", scratch.Path("INS/INS00000001.dat"),
         [&] {
             CQLDataInsuranceInfo i(u"INS00000001", scratch.Folder());
             i.m_sName = u"before";
             const int r = i.Load();
             return r == -1 && i.m_sName == u"before" ? -1 : 0;
         }},
    };
    for (const auto& f : files) {
        // Read before the first damage, since the loop below overwrites this file again and again
        // and derives the damaged forms from these bytes.
        const std::vector<BYTE> whole = Scratch::Read(f.path);
        ASSERT_FALSE(whole.empty()) << f.kind;
        std::vector<std::pair<std::string, std::vector<BYTE>>> damaged;
        // From an empty file, through a start that breaks off early, to a record that lacks its
        // last byte.
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{5}, whole.size() / 2, whole.size() - 1})
            damaged.emplace_back("cut at " + std::to_string(cut),
                                 std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        std::vector<BYTE> longer = whole;
        // All fields can be read from this form, so a load that stopped after the last field would
        // accept it. It has to notice the byte left over.
        longer.push_back(0);
        damaged.emplace_back("a byte too many", longer);
        const std::string foreign = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n";
        damaged.emplace_back("foreign bytes", std::vector<BYTE>(foreign.begin(), foreign.end()));
        if (std::string(f.kind) == "insurance") {
            std::vector<BYTE> newer = whole;
            newer[0] = 2;  // schema 2
            damaged.emplace_back("unknown schema", newer);
        }
        for (const auto& [what, bytes] : damaged) {
            Scratch::Write(f.path, bytes);
            Messages messages;
            EXPECT_EQ(f.load(), -1) << f.kind << ": " << what;
            EXPECT_EQ(Messages::Seen().size(), 1u) << f.kind << ": " << what;
        }
        // A missing file is no damage: it fails quietly.
        std::filesystem::remove(f.path);
        // A fresh list, so the message of the last damaged form is not taken for one about the
        // missing file.
        Messages messages;
        EXPECT_EQ(f.load(), -1) << f.kind << ": missing";
        EXPECT_TRUE(Messages::Seen().empty()) << f.kind << ": missing";
    }
}

// A file copied under another name, or damaged in its identifier, is still the file it was read
// from: saving what was read writes that file, not the one the contents name.
TEST(RecordFiles, ALoadedRecordKeepsTheIdentifierOfItsFile) {
    Scratch scratch;
    Messages messages;
    CQLDataPhysician other = Practitioner(u"PHY00000002");
    other.m_sName = u"Other";
    ASSERT_EQ(other.Save(), 0);
    CQLDataInsuranceInfo otherCompany(u"INS00000002", scratch.Folder());
    otherCompany.m_sName = u"Other";
    ASSERT_EQ(otherCompany.Save(), 0);
    // Kept as they are before the loop, for the comparison at the end: any save that followed the
    // identifier in the contents would change these files.
    const std::vector<BYTE> otherPractitionerFile = Scratch::Read(scratch.Path("PHYSDIR/PHY00000002.dat"));
    const std::vector<BYTE> otherCompanyFile = Scratch::Read(scratch.Path("INS/INS00000002.dat"));

    const struct {
        const char* kind;
        // Added to "PHY0000000" or "INS0000000": "2" gives the identifier of the other saved
        // record, the second value one with a control character and a slash.
        const char16_t* inside;
    } cases[] = {{"another record's identifier", u"2"}, {"an identifier no file can have", u"\x01/.."}};
    for (const auto& c : cases) {
        CQLDataPhysician copied = Practitioner(CString(u"PHY0000000") + c.inside);
        copied.m_sName = u"Copied";
        // Written directly and not through Save, which would choose the file by the identifier
        // inside, or refuse it.
        Scratch::Write(scratch.Path("PHYSDIR/PHY00000001.dat"), Store(copied));
        CQLDataPhysician practitioner(u"PHY00000001");
        ASSERT_EQ(practitioner.Load(), 0) << c.kind;
        EXPECT_EQ(practitioner.m_sPhysID, CString(u"PHY00000001")) << c.kind;
        EXPECT_EQ(practitioner.Save(), 0) << c.kind;
        // A new object reads file 1 again, to show that the save went there.
        CQLDataPhysician back(u"PHY00000001");
        ASSERT_EQ(back.Load(), 0) << c.kind;
        EXPECT_EQ(back.m_sName, CString(u"Copied")) << c.kind;

        CQLDataInsuranceInfo company(CString(u"INS0000000") + c.inside, scratch.Folder());
        company.m_sName = u"Copied";
        Scratch::Write(scratch.Path("INS/INS00000001.dat"), Store(company));
        CQLDataInsuranceInfo insurance(u"INS00000001", scratch.Folder());
        ASSERT_EQ(insurance.Load(), 0) << c.kind;
        EXPECT_EQ(insurance.m_sInsuranceID, CString(u"INS00000001")) << c.kind;
        EXPECT_EQ(insurance.Save(), 0) << c.kind;
    }
    EXPECT_EQ(Scratch::Read(scratch.Path("PHYSDIR/PHY00000002.dat")), otherPractitionerFile);
    EXPECT_EQ(Scratch::Read(scratch.Path("INS/INS00000002.dat")), otherCompanyFile);
    EXPECT_TRUE(Messages::Seen().empty());
}

// The writer callback fails midway through, after 5000 numbers of 4 bytes, or 20000 bytes. The old
// contents survive because the new ones go to a temporary file, which takes the record's place
// only on success.
TEST(RecordFiles, AFailedWriteKeepsThePreviousFile) {
    Scratch scratch;
    const std::string path = scratch.Path("record.dat");
    Scratch::Write(path, {1, 2, 3});
    // One CFile serves the failed write and the later ones, so a failure must leave it ready to be
    // opened again.
    CFile file;
    const CString target = CString::FromUtf8(path);
    try {
        records::WriteArchiveFile(target, file, [](CArchive& ar) {
            for (int i = 0; i < 5000; ++i) ar << i;  // past the first buffer, so bytes reached the disk
            AfxThrowArchiveException(CArchiveException::genericException);
        });
        ADD_FAILURE() << "no failure";
    } catch (CArchiveException* e) {
        // The throw above passes a cause but no file name; WriteArchiveFile adds it before the
        // exception reaches the caller.
        EXPECT_EQ(e->m_strFileName, target) << "named after the record, not the temporary file";
        e->Delete();
    }
    EXPECT_EQ(Scratch::Read(path), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(scratch.List(""), std::vector<std::string>{"record.dat"}) << "the temporary file is gone";

    ASSERT_TRUE(records::WriteArchiveFile(target, file, [](CArchive& ar) { ar << 7; }));
    // An int is stored as four bytes, lowest first, and nothing of the longer failed attempt
    // remains.
    EXPECT_EQ(Scratch::Read(path), (std::vector<BYTE>{7, 0, 0, 0}));
    EXPECT_EQ(Scratch::Mode(path), 0600u);
    EXPECT_EQ(scratch.List(""), std::vector<std::string>{"record.dat"});

    CFileException error;
    // The folder is not created here. A failure to open comes back as false with the cause in
    // error, whereas an exception from the callback is passed on.
    EXPECT_FALSE(records::WriteArchiveFile(
        scratch.Folder() + u"missing/record.dat", file, [](CArchive&) {}, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

}  // namespace
