// The patient record file: its bytes, loading and saving without loss, the deleted-patient
// folders, device assignments, downloads, follow-ups, notes and the photo.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/base/CEncodedFile.h"
#include "common/records/CQLDataPatient.h"
#include "platform/core/FileSystem.h"
#include "tests/common/records/RecordTestSupport.h"

namespace {

using recordtest::Hex;
using recordtest::Messages;
using recordtest::Scratch;

// Copies are joined without a space, so a piece has to consist of whole bytes. With n = 0 the
// result is empty.
std::string Repeat(const std::string& hex, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += hex;
    return s;
}
// A text is stored as the mark FF FEFF, a length counted in characters and then two bytes per
// character, low byte first. "PAT1" thus has length 04 and takes 4 + 8 = 12 bytes, and an empty
// text takes 4.
const std::string kNoText = "FF FEFF 00";

// One patient "PAT1" with a last name, free notes, one device assignment, one follow-up, empty
// practitioners and insurance, and one download.
const std::string kPatientFile =
    "01000000"                        // record version 1
    "FF FEFF 04 5000 4100 5400 3100"  // identifier "PAT1"
    // patient information
    "02000000"                   //   schema 2
    "FF FEFF 02 4C00 6900" +     //   last name "Li"
    Repeat(kNoText, 3) +         //   first, middle and maiden names
    "02000000 0000000000000000"  //   birth date: null
    "00000000 00000000" +        //   sex, marital status: unknown
    Repeat(kNoText, 24) +        //   contact hours, SSN, membership, both addresses, e-mail
    "00000000 00000000"          //   size, weight: unknown
    "02000000 0000000000000000"  //   extra date: null
    "FF FEFF 00"                 //   technical notes
    "FF FEFF 01 6600"            //   free notes "f"
    "00000000"                   // unused 0
    "01000000"                   // one device assignment
    "01000000"                   //   schema 1
    "03000000"                   //   event 3
    "00000000 00000000b03be440"  //   date: valid, 41437.5
    "FF FEFF 02 5300 4E00"       //   serial number "SN"
    "00000000"                   //   state: in force
    "9C090000" +                 //   device code 2460
    Repeat(kNoText, 2) +
    "00000000" +                                                                 //   texts 1, 2 and value
    Repeat(kNoText, 2) +                                                         //   texts 3, 4
    "01000000"                                                                   // one follow-up
    "01000000"                                                                   //   schema 1
    "00000000 00000000a03be440"                                                  //   start: valid, 41437.0
    "00000000 0000000000000000"                                                  //   end: 0.0, open
    "FF FEFF 02 5000 3100" +                                                     //   practitioner "P1"
    Repeat(Repeat(kNoText, 3) + "00000000 00000000" + Repeat(kNoText, 11), 3) +  // three empty practitioners
    "01000000" +
    Repeat(kNoText, 12) +         // insurance: schema 1, identifier and eleven texts empty
    "01000000"                    // one download
    "02000000"                    //   schema 2
    "00000000 00000000183ce440"   //   download: valid, 41440.75
    "00000000 00000000a03be440"   //   first night: valid, 41437.0
    "00000000 00000000003ce440"   //   last night: valid, 41440.0
    "9C090000 03000000 04000000"  //   device 2460, 3 settings changes, 4 sessions
    "00000000 0000000000000440"   //   usage: valid, 2.5 days
    "01000000"                    //   origin 1
    "FF FEFF 01 6100";            //   file "a"

// Must agree with kPatientFile value by value; a change in one needs the same change in the other.
// The identifier is not set here but comes from the constructor. The dates are whole days, halves
// and quarters, which a double holds exactly, so comparing bytes does not depend on rounding.
void Fill(CQLDataPatient& p) {
    p.m_PatientInfo.m_sLastName = u"Li";
    p.m_PatientInfo.m_sFreeNotes = u"f";
    CQLDataEquipmentChange change;
    change.m_nEventID = 3;
    change.m_dtDate = CMyOleDateTime(41437.5);
    change.m_sSerialNumber = u"SN";
    change.m_nDeviceType = 2460;
    p.m_lstEquipmentChange.AddTail(change);
    // Built without an end date, which the file shows as 0.0, an open period.
    p.AddFollowUp(CQLDataFollowUp(CMyOleDateTime(41437.0), u"P1"));
    CQLDataObservance o;
    o.m_dtDownload = CMyOleDateTime(41440.75);
    o.m_dtFirstNight = CMyOleDateTime(41437.0);
    o.m_dtLastNight = CMyOleDateTime(41440.0);
    o.m_nDeviceType = 2460;
    o.m_nSettingsCount = 3;
    o.m_nSessionCount = 4;
    o.m_tsUsage = CMyOleDateTimeSpan(2.5);
    o.m_nDataOrigin = 1;
    o.m_sFileName = u"a";
    p.AddDownload(o);
}

// The plain bytes of a scrambled file, and the other way round.
std::vector<BYTE> ReadScrambled(const std::string& path) {
    std::vector<BYTE> bytes = Scratch::Read(path);
    // The same XOR turns plain bytes into scrambled ones and back, so reading and writing share
    // it.
    for (BYTE& b : bytes) b ^= CEncodedFile::GetMask();
    return bytes;
}
// Takes the bytes by value, so the caller's plain copy is not scrambled along with it.
void WriteScrambled(const std::string& path, std::vector<BYTE> bytes) {
    for (BYTE& b : bytes) b ^= CEncodedFile::GetMask();
    // The tests also write files for patients that were never saved, whose folder does not exist
    // yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Scratch::Write(path, bytes);
}

TEST(CQLDataPatient, SaveWritesTheFileByteForByte) {
    Scratch scratch;
    // Collects the messages shown while it lives. The tests that create one per loop pass rely on
    // its list starting empty.
    Messages messages;
    // The folder already ends in a slash, so the root arrives with three. The record must reduce
    // them to one, as the next check shows.
    CQLDataPatient patient(u"PAT1", scratch.Folder() + u"//");
    EXPECT_EQ(patient.GetRootFolder(), scratch.Folder());
    Fill(patient);
    ASSERT_EQ(patient.Save(), 0);
    const std::string file = scratch.Path("PAT1/PAT1.dat");
    EXPECT_EQ(ReadScrambled(file), Hex(kPatientFile));
    // Folder and file are open to their owner only. A change in how Save creates them must keep
    // both modes.
    EXPECT_EQ(Scratch::Mode(scratch.Path("PAT1")), 0700u);
    EXPECT_EQ(Scratch::Mode(file), 0600u);
    // Saving again writes the same lists, and leaves no temporary file.
    ASSERT_EQ(patient.Save(), 0);
    EXPECT_EQ(ReadScrambled(file), Hex(kPatientFile));
    EXPECT_EQ(scratch.List("PAT1"), std::vector<std::string>{"PAT1.dat"});
    EXPECT_TRUE(Messages::Seen().empty());
}

TEST(CQLDataPatient, LoadReadsTheFileUnderItsFolderName) {
    Scratch scratch;
    // A file copied to another patient's folder loads under that folder's identifier.
    WriteScrambled(scratch.Path("PAT2/PAT2.dat"), Hex(kPatientFile));
    // The bytes still contain the identifier "PAT1", so the "PAT2" expected below can only come
    // from the constructor.
    CQLDataPatient patient(u"PAT2", scratch.Folder());
    ASSERT_EQ(patient.Load(), 0);
    CString id;
    patient.GetPatientID(id);
    EXPECT_EQ(id, CString(u"PAT2"));
    EXPECT_EQ(patient.m_PatientInfo.m_sLastName, CString(u"Li"));
    EXPECT_EQ(patient.GetFreeNotes(), CString(u"f"));
    ASSERT_EQ(patient.m_lstEquipmentChange.GetCount(), 1);
    EXPECT_EQ(patient.m_lstEquipmentChange.GetHead().m_sSerialNumber, CString(u"SN"));
    ASSERT_EQ(patient.m_lstFollowUp.GetCount(), 1);
    EXPECT_EQ(patient.m_lstFollowUp.GetHead().m_sPhysID, CString(u"P1"));
    ASSERT_EQ(patient.m_lstObservance.GetCount(), 1);
    EXPECT_EQ(patient.m_lstObservance.GetHead().m_sFileName, CString(u"a"));

    // A record built in memory serves as the reference, and the comparison operators cover the
    // fields that the single checks above leave out.
    CQLDataPatient expected(u"PAT2", scratch.Folder());
    Fill(expected);
    EXPECT_TRUE(patient.m_PatientInfo == expected.m_PatientInfo);
    EXPECT_TRUE(patient.m_lstObservance.GetHead() == expected.m_lstObservance.GetHead());
}

TEST(CQLDataPatient, EmptyRecordRoundTrip) {
    Scratch scratch;
    CQLDataPatient saved(u"PAT9", scratch.Folder());
    ASSERT_EQ(saved.Save(), 0);
    CQLDataPatient loaded(u"PAT9", scratch.Folder());
    loaded.m_PatientInfo.m_sLastName = u"replaced";
    // Filled on purpose before loading: Load has to replace the lists, not append to them, and has
    // to bring the empty values over the old ones.
    Fill(loaded);
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_TRUE(loaded.m_PatientInfo == saved.m_PatientInfo);
    EXPECT_TRUE(loaded.m_lstObservance.IsEmpty());
    EXPECT_TRUE(loaded.m_lstFollowUp.IsEmpty());
    EXPECT_TRUE(loaded.m_lstEquipmentChange.IsEmpty());
    EXPECT_TRUE(loaded.m_Physician1 == CQLDataPhysician());
}

// Load is all or nothing. For each damaged file it must return -1, show one message and leave the
// record as it was, which rules out reading straight into the members and stopping halfway.
TEST(CQLDataPatient, DamagedFilesFailWholeAndLeaveTheRecord) {
    Scratch scratch;
    const std::vector<BYTE> whole = Hex(kPatientFile);
    std::vector<std::pair<std::string, std::vector<BYTE>>> damaged;
    // The cuts fall on an empty file, inside the version, right after the version, after the
    // marital status (16 + 4 + 8 + 12 + 12 + 8 = 60), in the middle, and one byte before the end.
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{60}, whole.size() / 2, whole.size() - 1})
        damaged.emplace_back("cut at " + std::to_string(cut),
                             std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    std::vector<BYTE> bytes = whole;
    // The content is complete here, so Load has to notice that bytes are left over after the last
    // download.
    bytes.push_back(0);
    damaged.emplace_back("a byte too many", bytes);
    // The neighbours of the one accepted version, 1. Numbers are stored low byte first, so
    // changing the first byte is enough.
    for (const BYTE version : {BYTE{0}, BYTE{2}}) {
        bytes = whole;
        bytes[0] = version;
        damaged.emplace_back("record version " + std::to_string(version), bytes);
    }
    // The identifier takes 12 bytes: 4 for the mark and length and 8 for "PAT1". The schema number
    // therefore starts at byte 16.
    const std::size_t infoSchema = 4 + 12;  // after the version and the identifier
    bytes = whole;
    bytes[infoSchema] = 3;
    damaged.emplace_back("patient information of schema 3", bytes);
    // Finds the place in the hex text where count 1, schema 1 and event 3 follow each other, then
    // converts the text before it; the number of bytes that gives is the offset. The literals are
    // joined without spaces, exactly as in kPatientFile.
    const std::size_t equipmentCount = Hex(kPatientFile.substr(0, kPatientFile.find("01000000"
                                                                                    "01000000"
                                                                                    "03000000")))
                                           .size();
    // Stops the test when the layout has changed and the offset no longer points at the count.
    // Otherwise the loop below would damage other bytes than it claims.
    ASSERT_EQ(std::vector<BYTE>(whole.begin() + static_cast<std::ptrdiff_t>(equipmentCount),
                                whole.begin() + static_cast<std::ptrdiff_t>(equipmentCount) + 9),
              Hex("01000000 01000000 03"));
    // Read low byte first as signed 32-bit numbers these are -1, 2147483647 and 2. With 2, the
    // second assignment would be read from the start of the follow-ups, whose count of 1 looks
    // like a valid schema, so the mistake shows only further on.
    for (const char* count : {"FFFFFFFF", "FFFFFF7F", "02000000"}) {
        bytes = whole;
        const std::vector<BYTE> c = Hex(count);
        std::copy(c.begin(), c.end(), bytes.begin() + static_cast<std::ptrdiff_t>(equipmentCount));
        damaged.emplace_back(std::string("device assignment count ") + count, bytes);
    }
    const std::string foreign = "PK\x03\x04\x14\x00\x00\x00\x08\x00 not a patient record at all, but long enough";
    damaged.emplace_back("foreign bytes", std::vector<BYTE>(foreign.begin(), foreign.end()));

    for (const auto& [what, content] : damaged) {
        WriteScrambled(scratch.Path("PAT1/PAT1.dat"), content);
        CQLDataPatient patient(u"PAT1", scratch.Folder());
        // Marks the record before the load. A name or download that differs afterwards means that
        // a failed load got through to the members.
        patient.m_PatientInfo.m_sLastName = u"before";
        CQLDataObservance kept;
        kept.m_sFileName = u"kept";
        patient.AddDownload(kept);
        Messages messages;
        EXPECT_EQ(patient.Load(), -1) << what;
        EXPECT_EQ(patient.m_PatientInfo.m_sLastName, CString(u"before")) << what;
        ASSERT_EQ(patient.m_lstObservance.GetCount(), 1) << what;
        EXPECT_EQ(patient.m_lstObservance.GetHead().m_sFileName, CString(u"kept")) << what;
        // The assignments come early in the file, so in several of these cases they could be read
        // before the damage is met. None of them may stay in the record.
        EXPECT_TRUE(patient.m_lstEquipmentChange.IsEmpty()) << what;
        ASSERT_EQ(Messages::Seen().size(), 1u) << what;
        EXPECT_EQ(Messages::Seen()[0].first, CString(u"Patient file PAT1 : uncompatible version")) << what;
    }

    // A missing file fails quietly and changes nothing either.
    std::filesystem::remove(scratch.Path("PAT1/PAT1.dat"));
    // Unlike a damaged file, a missing one gives -1 without a message, so callers can try to load
    // a patient that was never saved.
    CQLDataPatient patient(u"PAT1", scratch.Folder());
    patient.m_PatientInfo.m_sLastName = u"before";
    Messages messages;
    EXPECT_EQ(patient.Load(), -1);
    EXPECT_EQ(patient.m_PatientInfo.m_sLastName, CString(u"before"));
    EXPECT_TRUE(Messages::Seen().empty());
}

TEST(CQLDataPatient, IdentifiersThatWouldLeaveTheRoot) {
    Scratch scratch;
    // The root lies one level down in the scratch folder, so that anything created one level above
    // the root would show up in the listing at the end.
    std::filesystem::create_directory(scratch.Path("root"));
    const CString root = scratch.Folder() + u"root";
    // Parent folders, both kinds of separator, Windows device names with and without an extension,
    // a control character, a trailing space and an empty identifier.
    for (const char16_t* id : {u"..", u"../root", u"a/b", u"a\\b", u"CON", u"nul.dat", u"x\u0001", u"PAT1 ", u""}) {
        Messages messages;
        CQLDataPatient patient(id, root);
        // The argument decides whether a failure is shown. The result is -1 either way.
        EXPECT_EQ(patient.Save(false), -1) << CString(id).ToUtf8();
        EXPECT_TRUE(Messages::Seen().empty()) << "no message asked for: " << CString(id).ToUtf8();
        EXPECT_EQ(patient.Save(true), -1) << CString(id).ToUtf8();
        EXPECT_EQ(patient.Load(), -1) << CString(id).ToUtf8();
        EXPECT_EQ(patient.RenameDirectory(CString()), -1) << CString(id).ToUtf8();
        // One message each from Save(true), Load and RenameDirectory. The silent Save before them
        // adds none.
        EXPECT_EQ(Messages::Seen().size(), 3u) << CString(id).ToUtf8();
    }
    CQLDataPatient patient(u"PAT1", root);
    // Here the identifier is fine and the new name leads out of the root, so the name given to
    // RenameDirectory matters as much as the record's own.
    EXPECT_EQ(patient.RenameDirectory(u"../../x"), -1);
    EXPECT_EQ(scratch.List("root"), std::vector<std::string>{});
    EXPECT_EQ(scratch.List(""), std::vector<std::string>{"root"});
}

TEST(CQLDataPatient, DeletedPatients) {
    Scratch scratch;
    CQLDataPatient patient(u"PAT1", scratch.Folder());
    Fill(patient);
    ASSERT_EQ(patient.Save(), 0);
    // An empty name means the patient's own identifier. The folder gets the mark #### in front,
    // while the file inside keeps its name.
    ASSERT_EQ(patient.RenameDirectory(CString()), 0);
    CString id;
    patient.GetPatientID(id);
    EXPECT_EQ(id, CString(u"PAT1")) << "the record keeps its identifier";
    EXPECT_EQ(scratch.List(""), std::vector<std::string>{"####PAT1"});
    EXPECT_EQ(scratch.List("####PAT1"), std::vector<std::string>{"PAT1.dat"});

    // The deleted patient reads, and writes, the file named without the mark.
    CQLDataPatient deleted(u"####PAT1", scratch.Folder());
    ASSERT_EQ(deleted.Load(), 0);
    EXPECT_EQ(deleted.m_PatientInfo.m_sLastName, CString(u"Li"));
    deleted.m_PatientInfo.m_sLastName = u"Lee";
    ASSERT_EQ(deleted.Save(), 0);
    EXPECT_EQ(scratch.List("####PAT1"), std::vector<std::string>{"PAT1.dat"});
    CQLDataPatient again(u"####PAT1", scratch.Folder());
    ASSERT_EQ(again.Load(), 0);
    EXPECT_EQ(again.m_PatientInfo.m_sLastName, CString(u"Lee"));

    // A new patient of that identifier can be deleted too, under another name, but never over
    // the first one's folder, whatever the case of its name.
    for (const char16_t* name : {u"PAT1", u"pat1"}) {
        CQLDataPatient second(name, scratch.Folder());
        ASSERT_EQ(second.Save(), 0);
        // The target ####PAT1 is taken by the first patient. For "pat1" the target differs only in
        // case, and it must be refused as well, even where the file system tells the two apart.
        EXPECT_EQ(second.RenameDirectory(CString()), -1) << CString(name).ToUtf8();
        EXPECT_EQ(second.RenameDirectory(u"PAT1-2"), 0) << CString(name).ToUtf8();
        // The rename before it moved the folder, but the record still has its old identifier and
        // finds nothing left to rename.
        EXPECT_EQ(second.RenameDirectory(u"PAT1-2"), -1) << "its folder is gone";
        // Frees the target name for the second pass, which renames to PAT1-2 again.
        std::filesystem::remove_all(scratch.Path("####PAT1-2"));
    }
    // Reads the first deleted patient once more: "Lee" shows that neither pass replaced its folder
    // or file.
    CQLDataPatient survivor(u"####PAT1", scratch.Folder());
    ASSERT_EQ(survivor.Load(), 0);
    EXPECT_EQ(survivor.m_PatientInfo.m_sLastName, CString(u"Lee"));
}

TEST(CQLDataPatient, AFailedSaveKeepsThePreviousFile) {
    Scratch scratch;
    CQLDataPatient patient(u"PAT1", scratch.Folder());
    Fill(patient);
    ASSERT_EQ(patient.Save(), 0);
    const std::vector<BYTE> before = Scratch::Read(scratch.Path("PAT1/PAT1.dat"));
    // A folder where the file must go: the new file cannot take its place.
    std::filesystem::rename(scratch.Path("PAT1/PAT1.dat"), scratch.Path("keep.dat"));
    // A file cannot be renamed over a directory, so Save fails at its last step, when the new
    // content has already been written elsewhere. That is the moment when a temporary file could
    // be left behind.
    std::filesystem::create_directory(scratch.Path("PAT1/PAT1.dat"));
    Messages messages;
    EXPECT_EQ(patient.Save(), -1);
    ASSERT_EQ(Messages::Seen().size(), 1u);
    // The message has to name the file that could not be written.
    EXPECT_NE(Messages::Seen()[0].first.Find(u"PAT1.dat"), -1) << Messages::Seen()[0].first;
    EXPECT_EQ(scratch.List("PAT1"), std::vector<std::string>{"PAT1.dat"}) << "no temporary file left";
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path("PAT1/PAT1.dat")));
    EXPECT_EQ(Scratch::Read(scratch.Path("keep.dat")), before);

    // The patient's folder name taken by a file.
    CQLDataPatient other(u"PAT2", scratch.Folder());
    // With a plain file called PAT2 the patient's folder cannot be created, so Save fails earlier
    // than in the case above, and it must not replace that file.
    Scratch::Write(scratch.Path("PAT2"), {1});
    EXPECT_EQ(other.Save(), -1);
    EXPECT_EQ(Scratch::Read(scratch.Path("PAT2")), std::vector<BYTE>{1});
}

TEST(CQLDataPatient, DeviceAssignments) {
    Scratch scratch;
    CQLDataPatient patient(u"PAT1", scratch.Folder());
    // Starts from old values to see that a failed question resets both: the type becomes -1 and
    // the serial number empty, so a caller that ignores the result does not go on with another
    // device.
    DeviceType type = static_cast<DeviceType>(2400);
    CString serial = u"stale";
    EXPECT_EQ(patient.GetCurrentDevice(type, serial), -1) << "no assignment, no file";
    EXPECT_EQ(static_cast<int>(type), -1);
    EXPECT_TRUE(serial.IsEmpty());

    // Taken on both sides of the call, because the assignment's date is set inside it and can only
    // be checked against a range.
    const CMyOleDateTime before = CMyOleDateTime::GetTickCount();
    // Puts the assignment at the head of the list and saves the record at once, which is why the
    // next question finds it in the file.
    ASSERT_EQ(patient.SetCurrentDevice(static_cast<DeviceType>(2460), u"SN1"), 0);
    const CMyOleDateTime after = CMyOleDateTime::GetTickCount();
    ASSERT_EQ(patient.GetCurrentDevice(type, serial), 0);
    EXPECT_EQ(static_cast<int>(type), 2460);
    EXPECT_EQ(serial, CString(u"SN1"));
    const CQLDataEquipmentChange& head = patient.m_lstEquipmentChange.GetHead();
    // Local time, like the other dates of the record.
    EXPECT_TRUE(head.m_dtDate >= before && head.m_dtDate <= after);
    EXPECT_EQ(head.m_nEventID, 0);
    EXPECT_EQ(head.m_nState, 0);

    // Edits not yet saved survive the question; assignments come from the file.
    patient.m_PatientInfo.m_sLastName = u"unsaved";
    CQLDataEquipmentChange unsaved;
    unsaved.m_nDeviceType = 2490;
    // Only in memory and at the head, so an answer of 2490 would mean that the list was asked
    // instead of the file. The last name set above shows the other half: the question must not
    // reload this record over its edits.
    patient.m_lstEquipmentChange.AddHead(unsaved);
    ASSERT_EQ(patient.GetCurrentDevice(type, serial), 0);
    EXPECT_EQ(static_cast<int>(type), 2460);
    EXPECT_EQ(patient.m_PatientInfo.m_sLastName, CString(u"unsaved"));

    // Assignments no longer in force are passed over.
    ASSERT_EQ(patient.SetCurrentDevice(static_cast<DeviceType>(2470), u"SN2"), 0);
    CQLDataEquipmentChange ended = patient.m_lstEquipmentChange.GetHead();
    ended.m_nState = 1;
    // GetHead was copied into ended, so the changed state has to be put back into the list, and
    // then saved, before GetCurrentDevice can see it.
    patient.m_lstEquipmentChange.SetAt(patient.m_lstEquipmentChange.GetHeadPosition(), ended);
    ASSERT_EQ(patient.Save(), 0);
    ASSERT_EQ(patient.GetCurrentDevice(type, serial), 0);
    EXPECT_EQ(serial, CString(u"SN1"));

    long next = 0;
    // The next number is one past those in use: assignments numbered 0 give 1, one numbered 41
    // gives 42, and an empty list gives 1 again. The list in memory counts here, since number 41
    // is never saved before the question.
    patient.GetNewEventID(&next);
    EXPECT_EQ(next, 1);
    CQLDataEquipmentChange numbered;
    numbered.m_nEventID = 41;
    numbered.m_sSerialNumber = u"N41";
    patient.m_lstEquipmentChange.AddTail(numbered);
    patient.GetNewEventID(&next);
    EXPECT_EQ(next, 42);
    CQLDataEquipmentChange found;
    // A number that is found gives a non-null result and fills the second argument. An unknown
    // number gives null.
    EXPECT_NE(patient.GetEvent(41, &found), nullptr);
    EXPECT_EQ(found.m_sSerialNumber, CString(u"N41"));
    EXPECT_EQ(patient.GetEvent(40, &found), nullptr);
    CQLDataPatient none;
    none.GetNewEventID(&next);
    EXPECT_EQ(next, 1);

    // A record that cannot be saved says so and keeps the new assignment in memory.
    CQLDataPatient blocked(u"PAT3", scratch.Folder());
    // An empty file takes the place of the patient's folder, so the save inside SetCurrentDevice
    // must fail.
    Scratch::Write(scratch.Path("PAT3"), {});
    Messages messages;
    EXPECT_EQ(blocked.SetCurrentDevice(static_cast<DeviceType>(2450), u"SN3"), -1);
    // The assignment is not taken back when the save fails, so a later Save can still write it.
    ASSERT_EQ(blocked.m_lstEquipmentChange.GetCount(), 1);
    EXPECT_EQ(blocked.m_lstEquipmentChange.GetHead().m_sSerialNumber, CString(u"SN3"));
}

// Two downloads made here differ only in session count and file name, which lets the test tell
// which of the two a comparison looks at.
CQLDataObservance Download(int sessions, const char16_t* file) {
    CQLDataObservance o;
    o.m_nSessionCount = sessions;
    o.m_sFileName = file;
    return o;
}

TEST(CQLDataPatient, Downloads) {
    Scratch scratch;
    CQLDataPatient patient(u"PAT1", scratch.Folder());
    CQLDataObservance o;
    EXPECT_EQ(patient.GetFirstObservance(o), -1);
    EXPECT_EQ(patient.GetNextObservance(o), -1);
    EXPECT_EQ(patient.GetLastObservance(o), -1);
    for (int i = 1; i <= 3; ++i) patient.AddDownload(Download(i, i == 3 ? u"third" : u"x"));

    // The file name plays no part in the search: 3 sessions under another name are found, while 4
    // sessions under a known name are not.
    EXPECT_EQ(patient.FindDownload(Download(3, u"other name")), 0);
    EXPECT_EQ(patient.FindDownload(Download(4, u"third")), -1);
    CString file = u"stale";
    // False means that the download is already known, and file then receives the name stored with
    // it. For a new one the name is cleared, so "stale" cannot survive either call.
    EXPECT_FALSE(patient.CheckIfNewCompliance(Download(3, u""), file));
    EXPECT_EQ(file, CString(u"third"));
    EXPECT_TRUE(patient.CheckIfNewCompliance(Download(9, u"third"), file));
    EXPECT_TRUE(file.IsEmpty());

    std::vector<int> walked;
    // GetFirstObservance sets the cursor to the start and GetNextObservance moves it on. The walk
    // ends with the first result other than 0.
    for (int r = patient.GetFirstObservance(o); r == 0; r = patient.GetNextObservance(o))
        walked.push_back(o.m_nSessionCount);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(patient.GetLastObservance(o), 0);
    EXPECT_EQ(o.m_nSessionCount, 3);
    // GetLastObservance leaves the cursor on the last download, not behind it, so the next call
    // returns that download again and only the one after it gives -1.
    ASSERT_EQ(patient.GetNextObservance(o), 0) << "the cursor stays on the last";
    EXPECT_EQ(o.m_nSessionCount, 3);
    EXPECT_EQ(patient.GetNextObservance(o), -1);

    // Loading replaces the list the cursor pointed into.
    ASSERT_EQ(patient.Save(), 0);
    ASSERT_EQ(patient.GetFirstObservance(o), 0);
    ASSERT_EQ(patient.Load(), 0);
    // A position kept from before the load would point into the replaced list. Load therefore has
    // to drop it, and the walk starts again only with GetFirstObservance.
    EXPECT_EQ(patient.GetNextObservance(o), -1);
    ASSERT_EQ(patient.GetFirstObservance(o), 0);
    EXPECT_EQ(o.m_nSessionCount, 1);
}

// The line break goes in front of the added note, and only if there is text already. An empty note
// added to existing text still brings its line break, as the third row shows.
TEST(CQLDataPatient, Notes) {
    const struct {
        const char16_t* before;
        const char16_t* added;
        const char16_t* after;
    } cases[] = {
        {u"", u"b", u"b"},
        {u"a", u"b", u"a\r\nb"},
        {u"a\r\nb", u"", u"a\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        CQLDataPatient patient;
        EXPECT_TRUE(patient.SetTechNotes(c.before));
        EXPECT_TRUE(patient.AddTechNotes(c.added));
        // Set between adding and reading the technical notes, so a mix-up of the two texts would
        // show in either check.
        EXPECT_TRUE(patient.SetFreeNotes(u"free"));
        CString freeNotes, techNotes;
        EXPECT_TRUE(patient.GetAllNotes(freeNotes, techNotes));
        EXPECT_EQ(techNotes, CString(c.after)) << CString(c.before).ToUtf8() << " + " << CString(c.added).ToUtf8();
        EXPECT_EQ(freeNotes, CString(u"free"));
        EXPECT_EQ(patient.GetFreeNotes(), CString(u"free"));
    }
}

// An end of 0 stands for an open period, as in the stored file.
CQLDataFollowUp Period(double start, double end, const char16_t* id) {
    return CQLDataFollowUp(CMyOleDateTime(start), CMyOleDateTime(end), id);
}

// Joins the identifiers from head to tail. With one letter each, "BA" reads directly as B before
// A.
std::string Order(const CQLDataPatient& patient) {
    std::string order;
    for (POSITION pos = patient.m_lstFollowUp.GetHeadPosition(); pos;)
        order += patient.m_lstFollowUp.GetNext(pos).m_sPhysID.ToUtf8();
    return order;
}

// Only the head is certain after sorting. Starts 1, 3 and 2, all open, give BAC: B with the latest
// start comes first, but C stays behind A although it starts later. Code that needs the whole list
// in order cannot rely on this.
TEST(CQLDataPatient, SortFollowUpBringsTheFirstToTheHead) {
    const struct {
        const char* what;
        std::vector<CQLDataFollowUp> periods;
        const char* order;
    } cases[] = {
        {"empty", {}, ""},
        {"two open ones: the later start first", {Period(100, 0, u"A"), Period(200, 0, u"B")}, "BA"},
        {"a closed one before an open one", {Period(300, 0, u"A"), Period(100, 150, u"B")}, "BA"},
        {"a closed one that starts and ends earlier stays", {Period(200, 300, u"A"), Period(100, 150, u"B")}, "AB"},
        {"only the head is settled", {Period(1, 0, u"A"), Period(3, 0, u"B"), Period(2, 0, u"C")}, "BAC"},
        // Each beats the other (one starts later, the other ends later): the passes stop.
        {"a rule without an order ends", {Period(100, 1000, u"A"), Period(200, 500, u"B")}, "AB"},
    };
    for (const auto& c : cases) {
        CQLDataPatient patient;
        for (const CQLDataFollowUp& f : c.periods) patient.AddFollowUp(f);
        // Returns 0 for the empty list too, and also for the last row, where the passes must come
        // to an end although each period beats the other.
        EXPECT_EQ(patient.SortFollowUp(), 0) << c.what;
        EXPECT_EQ(Order(patient), c.order) << c.what;
    }
}

TEST(CQLDataPatient, CurrentPractitioner) {
    Scratch scratch;
    CQLDataPhysician doctor(u"PHY00000002");
    doctor.m_sName = u"Doe";
    ASSERT_EQ(doctor.Save(), 0);
    CQLDataPatient patient(u"PAT1", scratch.Folder());
    // Both periods are open, so the later start, 100, makes this one number 0 and the one below,
    // starting at 50, number 1. The numbers count from 0 in sorted order.
    patient.AddFollowUp(Period(100, 0, u"PHY00000002"));
    patient.AddFollowUp(Period(50, 0, u"PHY00000099"));
    CQLDataPhysician found;
    ASSERT_EQ(patient.GetCurrentPhysician(0, found), 0);
    EXPECT_EQ(found.m_sName, CString(u"Doe"));
    EXPECT_EQ(found.m_sPhysID, CString(u"PHY00000002"));
    // The follow-up alone is enough to answer 0. The same found object is used again, so the empty
    // name below also shows that "Doe" from the call before was cleared.
    ASSERT_EQ(patient.GetCurrentPhysician(1, found), 0) << "a practitioner without a file";
    EXPECT_EQ(found.m_sPhysID, CString(u"PHY00000099"));
    EXPECT_TRUE(found.m_sName.IsEmpty());
    // The first number past the list. Like a negative one it gives -1.
    EXPECT_EQ(patient.GetCurrentPhysician(2, found), -1);
    EXPECT_EQ(patient.GetCurrentPhysician(-1, found), -1);
    // Closed by its end at 20, it sorts before the open periods in spite of its early start. The
    // test does not call SortFollowUp, so the question itself has to work with the sorted head.
    patient.AddFollowUp(Period(10, 20, u"PHY00000002"));
    ASSERT_EQ(patient.GetCurrentPhysician(0, found), -1) << "the closed period came to the head";
}

TEST(CQLDataPatient, Photo) {
    Scratch scratch;
    std::filesystem::create_directory(scratch.Path("PAT1"));
    const CString root = scratch.Folder() + u"/";
    // Goes in as the root and comes back as the path of the photo, so it is set to the root again
    // before each call.
    CString folder = root;
    CQLDataPatient::GetPatientPhotoFileName(folder, u"PAT1");
    EXPECT_EQ(folder, root) << "no photo: unchanged";

    Scratch::Write(scratch.Path("PAT1/Portrait.JPG"), {1});
    // A file that is not a picture lies beside the photo and must not be chosen, even though it
    // carries the patient's identifier.
    Scratch::Write(scratch.Path("PAT1/PAT1.dat"), {1});
    folder = root;
    CQLDataPatient::GetPatientPhotoFileName(folder, u"PAT1");
    // The path is mapped before comparing, because the root was given with a doubled slash and the
    // result may differ from the expected path in its separators alone.
    EXPECT_EQ(platform::MapPath(folder), scratch.Folder() + u"PAT1/Portrait.JPG") << "any picture, any case";

    // Now two pictures are present, and the one named after the patient wins over Portrait.JPG.
    Scratch::Write(scratch.Path("PAT1/PAT1.gif"), {1});
    folder = root;
    CQLDataPatient::GetPatientPhotoFileName(folder, u"PAT1");
    EXPECT_EQ(platform::MapPath(folder), scratch.Folder() + u"PAT1/PAT1.gif") << "the patient's own name first";

    folder = root;
    // An identifier with a path in it leaves the folder unchanged, the same answer as for a
    // patient without a photo.
    CQLDataPatient::GetPatientPhotoFileName(folder, u"../PAT1");
    EXPECT_EQ(folder, root);
}

}  // namespace
