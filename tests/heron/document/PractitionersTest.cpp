// The practitioner files: one INI file each in the data folder's "PRT".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "heron/document/CHeronMainDoc.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const CString& s) {
    return s.ToUtf8();
}

// Fixture that looks at the files from both sides: Put and Content work on the raw bytes, the
// document on the practitioner's fields.
class Practitioners : public heron_test::HeronFixture {
protected:
    std::string Folder() const { return data.Path() + "/PRT/"; }
    std::string Content(const std::string& name) const {
        // Binary mode keeps the carriage returns, so the line ends are compared as they were
        // written.
        std::ifstream in(Folder() + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Put(const std::string& name, const std::string& content) const {
        // Makes the folder on first use, which lets a test check the case without a folder before
        // its first Put.
        fs::create_directories(Folder());
        std::ofstream(Folder() + name, std::ios::binary) << content;
    }
    // Fills five fields and leaves the rest empty, so a saved file shows both kinds of key.
    static CQLDataPhysician Someone(const CString& name) {
        CQLDataPhysician p;
        p.m_sName = name;
        p.m_nTitle = 1;
        p.m_nSpeciality = 3;
        p.m_sCity = u"Lyon";
        p.m_sZipCode = u"69001";
        return p;
    }
    CHeronMainDoc doc;
};

TEST_F(Practitioners, SavedFileHasItsKeysInOrderAndReadsBack) {
    const CQLDataPhysician p = Someone(u"Durand");
    ASSERT_EQ(doc.SavePractitioner(app.GetDataFolder(), u"PRT00000001.ini", p), 0);
    // The whole content is compared because the order of the keys counts, and empty fields must be
    // written with their key too.
    EXPECT_EQ(Content("PRT00000001.ini"),
              "[Practitioner]\r\nTitle=1\r\nName=Durand\r\nInitials=\r\nSpeciality=3\r\nHospital=\r\nAddress=\r\n"
              "More=\r\nState=\r\nCity=Lyon\r\nCountry=\r\nZipCode=69001\r\nPhone1=\r\nPhone2=\r\nFax=\r\nEmail=\r\n");
    CQLDataPhysician read;
    EXPECT_EQ(doc.ReadPractitioner(CString::FromUtf8(Folder()), u"PRT00000001.ini", read), 0);
    EXPECT_EQ(read.m_sName, u"Durand");
    EXPECT_EQ(read.m_nSpeciality, 3);
    EXPECT_EQ(read.m_sZipCode, u"69001");
    // The identifier is no key in the file; it is the file's name without the extension.
    EXPECT_EQ(read.m_sPhysID, u"PRT00000001");
}

TEST_F(Practitioners, ReadingWritesBackMissingAndEmptyKeysAndKeeps98Characters) {
    // The 120 characters are there to exceed the limit of 98. Speciality has a key without a
    // value, and Email has no key at all: two different gaps for the reader.
    Put("PRT00000003.ini",
        "[Practitioner]\r\nTitle=2\r\nName=" + std::string(120, 'n') + "\r\nSpeciality=\r\nCity=Metz\r\n");
    CQLDataPhysician read;
    // Preset values show whether the read leaves a field alone when the file has nothing for it.
    read.m_nSpeciality = 2;
    read.m_sEmail = u"kept@example.org";
    doc.ReadPractitioner(CString::FromUtf8(Folder()), u"PRT00000003.ini", read);
    EXPECT_EQ(read.m_nTitle, 2);
    EXPECT_EQ(read.m_sName.GetLength(), 98);
    EXPECT_EQ(read.m_nSpeciality, 2) << "an empty value leaves the field";
    EXPECT_EQ(read.m_sEmail, u"kept@example.org") << "a missing key leaves the field";
    const std::string after = Content("PRT00000003.ini");
    // The file gets the default 0 and not the 2 kept in the field, so the file and the object
    // differ after such a read.
    EXPECT_NE(after.find("Speciality=0\r\n"), std::string::npos);
    EXPECT_NE(after.find("Email=\r\n"), std::string::npos);
    EXPECT_EQ(fs::status(Folder() + "PRT00000003.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "a file written back is its owner's only";

    Put("PRT00000004.ini", "[Practitioner]\r\nTitle=7\r\n");
    // Starts at a valid title, so the 0 below shows that the unknown 7 was replaced and not just
    // skipped.
    read.m_nTitle = 1;
    doc.ReadPractitioner(CString::FromUtf8(Folder()), u"PRT00000004.ini", read);
    EXPECT_EQ(read.m_nTitle, 0) << "an unknown title is none";
}

TEST_F(Practitioners, EnumerationCountsFilesThatBeginWithPRT) {
    CQLDataPhysician out;
    EXPECT_EQ(doc.FindFirstPractitioner(out), nullptr) << "no folder";
    Put("PRT00000002.ini", "[Practitioner]\r\nName=B\r\n");
    Put("other.ini", "[Practitioner]\r\nName=Other\r\n");
    Put("PRTX.ini", "[Practitioner]\r\nName=X\r\n");
    Put("PRT00000001.ini", "[Practitioner]\r\nName=A\r\n");
    std::vector<std::string> names;
    PractitionerFind* find = doc.FindFirstPractitioner(out);
    ASSERT_NE(find, nullptr);
    // Finding the first one already fills the output, so the name is taken before the search moves
    // on.
    do names.push_back(Text(out.m_sName));
    while (doc.FindNextPractitioner(find, out) == 0);
    doc.CloseFind(find);
    // Closing null must be harmless, because a search that finds no folder returns null.
    doc.CloseFind(nullptr);
    // The order in which a folder gives its files is not fixed, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "X"}));
}

// The result tells the two cases apart: 0 for a new identifier, 1 when a practitioner of the same
// name already has a file.
TEST_F(Practitioners, NumberingFollowsTheHighestFileAndASameNameTakesThatFile) {
    CQLDataPhysician fresh = Someone(u"New");
    EXPECT_EQ(doc.AssignPractitionerID(fresh), 0);
    EXPECT_EQ(fresh.m_sPhysID, u"PRT00000001") << "no folder yet";
    fs::create_directories(Folder());
    EXPECT_EQ(doc.AssignPractitionerID(fresh), 0);
    EXPECT_EQ(fresh.m_sPhysID, u"PRT00000001") << "an empty folder";

    Put("PRT00000010.ini", "[Practitioner]\r\nName=Ten\r\n");
    Put("PRTX.ini", "[Practitioner]\r\nName=X\r\n");
    Put("PRT00000002.ini", "[Practitioner]\r\nName=Durand\r\n");
    // The next number is 10 + 1 = 11: the gaps below 10 stay unused, and PRTX, which has no
    // number, does not count.
    EXPECT_EQ(doc.AssignPractitionerID(fresh), 0);
    EXPECT_EQ(fresh.m_sPhysID, u"PRT00000011");

    // The same name, case for case: saved over that practitioner's file, whatever id it had.
    CQLDataPhysician same = Someone(u"Durand");
    same.m_sPhysID = u"";
    EXPECT_EQ(doc.AssignPractitionerID(same), 1);
    EXPECT_EQ(same.m_sPhysID, u"PRT00000002");
    // Capitals make it another name, so it gets a new number instead of the file of Durand.
    CQLDataPhysician other = Someone(u"DURAND");
    EXPECT_EQ(doc.AssignPractitionerID(other), 0);
}

TEST_F(Practitioners, SaveFailsWhenTheFolderCannotBeMadeOrTheNameLeavesIt) {
    const CQLDataPhysician p = Someone(u"Durand");
    // A plain file named PRT stops a folder of that name from being made.
    std::ofstream(data.Path() + "/PRT") << "a file where the folder belongs";
    EXPECT_EQ(doc.SavePractitioner(app.GetDataFolder(), u"PRT00000001.ini", p), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text),
              "Access file " + data.Path() + "/PRTDirectory creation failed! Exit application denied!");
    // Without the blocking file the folder can be made, so the failures below are due to the
    // names.
    fs::remove(data.Path() + "/PRT");
    // One name climbs out of the folder, one has an extension but nothing before it, and one is
    // empty.
    for (const char16_t* name : {u"../escape.ini", u".ini", u""})
        EXPECT_EQ(doc.SavePractitioner(app.GetDataFolder(), name, p), -1) << Text(CString(name));
    // The result alone would not show a file written outside the folder before the refusal.
    EXPECT_FALSE(fs::exists(data.Path() + "/escape.ini"));
}

}  // namespace
