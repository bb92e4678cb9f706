/*
 * Checks the patient registry, puidlist.dat in the patient root, against the patient folders it
 * indexes. Tests either let CPUIDFinder build and save the list or put crafted bytes in its place,
 * then look at return codes, entries and message boxes. The file is a list followed by a one-byte
 * sum, all XORed with a mask, and how it is damaged decides the outcome: a wrong sum leads to a
 * rebuild from the folders, while bad content under a right sum is refused. The rest covers which
 * identifiers are allowed, proposed, found and stored, and that the record layer agrees.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/base/CEncodedFile.h"
#include "common/records/CQLDataPatient.h"
#include "common/records/RecordFiles.h"
#include "heron/registry/CPUIDFinder.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const CString& s) {
    return s.ToUtf8();
}

// Works on a patient root of the test's own. The helpers reach the files directly, so that a test
// can compare what is on disk with what the registry says.
class Registry : public heron_test::HeronFixture {
protected:
    // Goes through the record layer only and adds nothing to a registry, so a later Load has to
    // find the patient by its folder. The device is set only when a type is given.
    void MakePatient(const CString& puid, const CString& last, const CString& first, DeviceType type = DEVICE_TYPE_NONE,
                     const CString& serial = CString()) {
        CQLDataPatient record(puid, RootText());
        record.m_PatientInfo.m_sLastName = last;
        record.m_PatientInfo.m_sFirstName = first;
        record.m_PatientInfo.m_sMaidenName = u"Née";
        ASSERT_EQ(record.Save(false), 0);
        if (type != DEVICE_TYPE_NONE) {
            ASSERT_EQ(record.SetCurrentDevice(type, serial), 0);
        }
    }
    // The bytes are returned as stored, still masked. A missing file gives an empty vector.
    std::vector<BYTE> FileBytes() const {
        std::ifstream in(Root() + "puidlist.dat", std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    // Opening for output truncates, so nothing of the former list remains. The stream is a
    // temporary and closes at the end of the statement, so a Load that follows sees all the bytes.
    void PutFileBytes(const std::vector<BYTE>& bytes) const {
        std::ofstream(Root() + "puidlist.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Walks the entries in the registry's own order; any result but 0 ends the walk.
    std::vector<std::string> Puids(CPUIDFinder& registry) const {
        std::vector<std::string> out;
        CPUIDIdentity identity;
        for (int r = registry.GetFirstIdentity(identity); r == 0; r = registry.GetNextIdentity(identity))
            out.push_back(Text(identity.GetPUID()));
        return out;
    }
};

TEST_F(Registry, MissingFileIsRebuiltFromThePatientFoldersAndThenLoaded) {
    MakePatient(u"PAT00000002", u"Durand", u"Marc", SOMNIVALE_CEDAR, u"SN-77");
    MakePatient(u"PAT00000001", u"Martin", u"Paul");
    fs::create_directories(Root() + "####PAT00000005");  // a deleted patient
    fs::create_directories(Root() + "PAT00000009");      // a folder without a record
    CPUIDFinder registry(RootText());
    ASSERT_EQ(registry.Load(), 0);
    // PAT00000002 was created first, yet the rebuilt list is in identifier order. The deleted
    // patient and the folder without a record are both left out.
    EXPECT_EQ(Puids(registry), (std::vector<std::string>{"PAT00000001", "PAT00000002"}));
    CPUIDIdentity identity;
    ASSERT_EQ(registry.FindByPUID(identity, u"PAT00000002"), 0);
    EXPECT_EQ(identity.GetLastName(), u"Durand");
    // The record's maiden name comes back as the identity's extra name.
    EXPECT_EQ(identity.GetExtraName(), u"Née");
    EXPECT_EQ(identity.GetSerialNumber(), u"SN-77");
    EXPECT_EQ(identity.GetDeviceType(), SOMNIVALE_CEDAR);
    const std::vector<BYTE> bytes = FileBytes();
    ASSERT_FALSE(bytes.empty());
    std::vector<BYTE> plain = bytes;
    // XOR with the same mask undoes the scrambling; the sum is checked over the plain bytes.
    for (BYTE& b : plain) b ^= CEncodedFile::kDefaultMask;
    EXPECT_TRUE(heron::data::PUIDListSumMatches(plain));
    struct stat st {};
    ASSERT_EQ(::stat((Root() + "puidlist.dat").c_str(), &st), 0);
    // The list holds patients' names, and only the owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(registry.CountPatients(), 2);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(Registry, SavedListComesBackAndOneChangedByteRebuildsIt) {
    MakePatient(u"PAT00000001", u"Martin", u"Paul");
    CPUIDFinder registry(RootText());
    ASSERT_EQ(registry.Load(), 0);
    // This entry has no folder, so it can come only from the saved list. Its presence tells a
    // loaded list from a rebuilt one.
    ASSERT_EQ(registry.AddIdentity(CPUIDIdentity(u"Only", u"InList", CMyOleDateTime(), u"", u"PAT00000050",
                                                 u"1234567890123456789012345", 2480)),
              0);
    ASSERT_EQ(registry.Save(), 0);

    CPUIDFinder again(RootText());
    ASSERT_EQ(again.Load(), 0);
    EXPECT_EQ(Puids(again), (std::vector<std::string>{"PAT00000001", "PAT00000050"}));
    CPUIDIdentity identity;
    ASSERT_EQ(again.FindByPUID(identity, u"pat00000050"), 0);
    // Of the 25 characters given, the first 20 are kept.
    EXPECT_EQ(identity.GetSerialNumber(), u"12345678901234567890");
    EXPECT_EQ(identity.GetDeviceType(), 2480);

    std::vector<BYTE> bytes = FileBytes();
    // Flipping one bit of a byte shifts the sum by 64 either way, modulo 256, so it can no longer
    // match.
    bytes[bytes.size() / 2] ^= 0x40;
    PutFileBytes(bytes);
    CPUIDFinder rebuilt(RootText());
    // Load still reports success, because the rebuild stands in for the damaged file. The entry
    // that had no folder is lost with it.
    ASSERT_EQ(rebuilt.Load(), 0);
    EXPECT_EQ(Puids(rebuilt), (std::vector<std::string>{"PAT00000001"})) << "only what the folders hold";
}

TEST_F(Registry, ContentThatFailsWithAGoodSumIsRefusedWhole) {
    CPUIDFinder registry(RootText());
    // An entry held in memory beforehand shows whether a refused file disturbs what was already
    // there.
    registry.AddIdentity(CPUIDIdentity(u"Kept", u"", CMyOleDateTime(), u"", u"PAT00000001", u"", -1));
    // List version 2, a count above the limit, and the sum of those bytes.
    std::vector<BYTE> plain = {2, 0, 0, 0, 0x21, 0x4E, 0, 0};
    // The count bytes 0x21 0x4E are low byte first: 0x4E21 is 20001, one more than the registry
    // takes. The sum is 0x02 + 0x21 + 0x4E = 0x71.
    BYTE sum = 0;
    for (BYTE b : plain) sum = BYTE(sum + b);
    // The sum is appended before masking, since it is masked along with the rest.
    plain.push_back(sum);
    for (BYTE& b : plain) b ^= CEncodedFile::kDefaultMask;
    PutFileBytes(plain);
    // Unlike a wrong sum, this does not start a rebuild: Load fails, tells the user and keeps the
    // earlier entry.
    EXPECT_EQ(registry.Load(), -1);
    EXPECT_EQ(Puids(registry), (std::vector<std::string>{"PAT00000001"}));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Access file " + Root() + "puidlist.dat denied!");
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(Registry, OlderProgramsFileIsNamedAndNothingIsLoaded) {
    std::vector<BYTE> plain = {1, 0, 0, 0, 0, 0, 0, 0};  // what an older program wrote, unscrambled
    BYTE sum = 0;
    // The file is stored plain but read through the mask, so the sum is taken over the masked
    // values and then masked itself. It therefore matches once read; otherwise the file would
    // count as damaged and be rebuilt.
    for (BYTE b : plain) sum = BYTE(sum + (b ^ CEncodedFile::kDefaultMask));
    plain.push_back(BYTE(sum ^ CEncodedFile::kDefaultMask));
    PutFileBytes(plain);
    CPUIDFinder registry(RootText());
    // The result is 0 although nothing is loaded; only the empty list and the message tell this
    // case from a normal load.
    EXPECT_EQ(registry.Load(), 0);
    EXPECT_EQ(registry.GetCount(), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Old version of puidlist.dat. Please erase manually this file");
}

TEST_F(Registry, NewIdentifierCountsListFoldersAndDeletedPatients) {
    fs::create_directories(Root() + "PAT00000007");
    fs::create_directories(Root() + "####PAT00000011");
    fs::create_directories(Root() + "pat00000099");  // other case: not counted
    std::ofstream(Root() + "PAT00000090") << "a file, not a folder";
    CPUIDFinder registry(RootText());
    registry.AddIdentity(CPUIDIdentity(u"", u"", CMyOleDateTime(), u"", u"PAT00000003", u"", -1));
    CString proposal;
    ASSERT_EQ(registry.GenerateNewPUID(proposal), 0);
    // The numbers that count are 3 from the list, 7 from a folder and 11 from the deleted patient.
    // The highest plus one gives 12, padded to eight digits. The plain file with 90 is passed
    // over.
    EXPECT_EQ(proposal, u"PAT00000012");
    fs::create_directories(Root() + "PATA15");
    ASSERT_EQ(registry.GenerateNewPUID(proposal), 0);
    // The digits at the end count even after the prefix "PATA", so 15 leads to 16.
    EXPECT_EQ(proposal, u"PAT00000016");
}

TEST_F(Registry, UnwritableListIsToldAndGetsNoNewIdentifier) {
    CPUIDFinder registry(RootText());
    // Asking whether the list can be written creates the file when there is none.
    ASSERT_TRUE(registry.CanWriteList(false));
    EXPECT_TRUE(fs::exists(Root() + "puidlist.dat")) << "the test leaves the empty file";
    // Takes away the write permission. This has an effect only for an ordinary user, as root may
    // write regardless.
    fs::permissions(Root() + "puidlist.dat", fs::perms::owner_read);
    EXPECT_FALSE(registry.CanWriteList(false));
    EXPECT_TRUE(driver.Boxes().empty());
    CString proposal = u"none";
    // The same obstacle that went without a box above is now told to the user, and the caller's
    // text stays as it was.
    EXPECT_EQ(registry.GenerateNewPUID(proposal), -2);
    EXPECT_EQ(proposal, u"none");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(Text(driver.Boxes()[0].text), "Access file " + Root() + "puidlist.dat denied!");
    EXPECT_EQ(registry.Rebuild(), -2);
}

TEST_F(Registry, IdentifiersAreUniqueWithoutRegardToCaseAndTheListHasALimit) {
    CPUIDFinder registry(RootText());
    // Only the identifier matters here, so the other fields stay empty and the device type is -1.
    const auto id = [](const char16_t* puid) { return CPUIDIdentity(u"", u"", CMyOleDateTime(), u"", puid, u"", -1); };
    ASSERT_EQ(registry.AddIdentity(id(u"PAT00000003")), 0);
    // One folder would serve both: the files are found without regard to case.
    EXPECT_EQ(registry.AddIdentity(id(u"pat00000003")), -1);
    // Inserting follows the same rule as adding, whatever the position.
    EXPECT_EQ(registry.InsertIdentity(id(u"Pat00000003"), 0), -1);
    EXPECT_EQ(registry.ReplaceIdentity(id(u"pat00000003")), -1) << "replacing goes by the exact identifier";
    // One entry is already there, so the loop adds X1 to X19999 and ends at exactly 20000.
    for (int i = registry.GetCount(); i < CPUIDFinder::kMaxIdentities; ++i) {
        CString puid;
        puid.Format(u"X%d", i);
        ASSERT_EQ(registry.AddIdentity(id(puid)), 0);
    }
    // A full list gives -2, which keeps it apart from the -1 for a duplicate.
    EXPECT_EQ(registry.AddIdentity(id(u"ONE-MORE")), -2);
    EXPECT_EQ(registry.InsertIdentity(id(u"ONE-MORE"), 0), -2);
    EXPECT_EQ(registry.GetCount(), 20000);
}

TEST_F(Registry, SerialNumbersMatchExactlyAndAnEmptyOneMatchesNobody) {
    CPUIDFinder registry(RootText());
    registry.AddIdentity(CPUIDIdentity(u"A", u"", CMyOleDateTime(), u"", u"PAT1", u"", -1));
    registry.AddIdentity(CPUIDIdentity(u"B", u"", CMyOleDateTime(), u"", u"PAT2", u"SN-9", 2460));
    CPUIDIdentity found;
    // Patient PAT1 does have an empty serial number, yet searching for one must not return them.
    EXPECT_EQ(registry.FindBySerialNumber(found, u""), -1);
    EXPECT_EQ(registry.FindBySerialNumber(found, u"sn-9"), -1);
    ASSERT_EQ(registry.FindBySerialNumber(found, u"SN-9"), 0);
    EXPECT_EQ(found.GetPUID(), u"PAT2");
    // Replacing moves the entry to the end.
    CPUIDIdentity first;
    registry.GetIdentity(first, 0);
    first.SetSerialNumber(u"SN-1");
    ASSERT_EQ(registry.ReplaceIdentity(first), 0);
    EXPECT_EQ(Puids(registry), (std::vector<std::string>{"PAT2", "PAT1"}));
    // Removal needs the exact case, unlike FindByPUID, which finds an entry in either case.
    EXPECT_EQ(registry.RemoveIdentity(u"pat2"), -1);
    EXPECT_EQ(registry.RemoveIdentity(u"PAT2"), 0);
}

// There is no fixture here, so the string table is registered by hand.
TEST(RegistryNames, WhichTextsMayBeAnIdentifier) {
    heron::RegisterStringTable();
    // CON, PRN, COM1 and LPT1 are device names on Windows in either case, while COM10 is an
    // ordinary name. A blank is refused at the end but not at the start, and an empty text passes.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"PAT00000001", true},   {u"COM10", true},     {u"Jean Paul", true}, {u"", true},
        {u"com1", false},         {u"CON", false},      {u"prn", false},      {u"PRT", false},
        {u"puidlist.DAT", false}, {u"####PAT1", false}, {u"a:b", false},      {u"a/b", false},
        {u"a\\b", false},         {u"..", false},       {u".", false},        {u" PAT1", true},
        {u"PAT1 ", false},        {u"a\tb", false},     {u"LPT1", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(CPUIDFinder::IsValidPUID(text), valid) << Text(CString(text));
    EXPECT_FALSE(CPUIDFinder::IsValidFolderName(CString(u'x', 255)));
    EXPECT_TRUE(CPUIDFinder::IsValidFolderName(CString(u'x', 200)));
}

// The registry and the record layer follow one rule: what one accepts the other stores, what one
// refuses the other refuses too (the length at the limit, the names the root keeps for itself).
TEST_F(Registry, AnAcceptedIdentifierCanBeStoredAndARefusedOneCannot) {
    // The limit is 250 bytes of UTF-8, not characters: é takes two bytes, so 125 of them just fit.
    // With ".dat" added the file name has 254 bytes, within the usual limit of 255.
    const std::pair<CString, bool> cases[] = {
        {u" PAT1", true},
        {CString(u'x', 250), true},
        {CString(u'\u00E9', 125), true},  // 250 bytes
        {CString(u'x', 251), false},
        {u"puidlist.dat", false},
        {u"PUIDLIST.DAT", false},
        {u"prt", false},
        {u"PAT1 ", false},
    };
    for (const auto& [puid, valid] : cases) {
        // Shortens the long names in failure messages. Twenty bytes hold ten whole é, so no letter
        // is cut in half.
        const std::string name = Text(puid).substr(0, 20);
        EXPECT_EQ(CPUIDFinder::IsValidPUID(puid), valid) << name;
        EXPECT_EQ(records::IsValidPatientIdentifier(puid), valid) << name;
        CQLDataPatient record(puid, RootText());
        record.m_PatientInfo.m_sLastName = u"Martin";
        driver.ClearBoxes();
        EXPECT_EQ(record.Save(false) == 0, valid) << name;
        // A refused identifier has no stored record to read back.
        if (!valid) continue;
        CQLDataPatient back(puid, RootText());
        EXPECT_EQ(back.Load(), 0) << name;
        EXPECT_EQ(back.m_PatientInfo.m_sLastName, u"Martin") << name;
    }
    // A patient of that name would have put a folder where the list file belongs.
    EXPECT_FALSE(fs::exists(Root() + "puidlist.dat/puidlist.dat.dat"));
    // The patient written with a leading blank is listed when the registry is rebuilt.
    CPUIDFinder registry(RootText());
    // No list has been saved so far, so this Load builds it from the folders written in the loop.
    ASSERT_EQ(registry.Load(), 0);
    CPUIDIdentity identity;
    EXPECT_EQ(registry.FindByPUID(identity, u" PAT1"), 0);
    EXPECT_EQ(identity.GetLastName(), u"Martin");
}

TEST(RegistryNames, DisplayNameLeavesOutAnEmptyOrUnknownFirstName) {
    heron::RegisterStringTable();
    // The placeholders count only with their angle brackets; a bare "Undefined" is shown like any
    // first name. The blank before the comma is part of the format.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"Paul", "Martin , Paul"},           {u"", "Martin"}, {u"<Undefined>", "Martin"}, {u"<<Unknown>>", "Martin"},
        {u"Undefined", "Martin , Undefined"},
    };
    for (const auto& [first, shown] : cases) {
        CString name;
        EXPECT_EQ(CPUIDIdentity(u"Martin", first, CMyOleDateTime(), u"", u"P", u"", -1).GetDisplayName(name), 0);
        EXPECT_EQ(Text(name), shown);
    }
}

TEST_F(Registry, RecordNameIsFoundAsItIsOnDisk) {
    fs::create_directories(Root() + "PAT00000001");
    std::ofstream(Root() + "PAT00000001/pat00000001.dat") << "x";
    std::ofstream(Root() + "PAT00000001/puidlist.dat") << "x";
    // The name comes back in the case it has on disk, not as asked for, and the list's own file
    // name is not taken for a record.
    EXPECT_EQ(CPUIDFinder::FindPatientRecordName(RootText(), u"PAT00000001"), u"pat00000001");
    fs::create_directories(Root() + "PAT00000002/PAT00000002.dat");  // a folder of that name
    EXPECT_EQ(CPUIDFinder::FindPatientRecordName(RootText(), u"PAT00000002"), u"");
    // An identifier that would lead out of its folder gives an empty name, the same answer as for
    // no record.
    EXPECT_EQ(CPUIDFinder::FindPatientRecordName(RootText(), u"../PAT00000001"), u"");
}

}  // namespace
