// The data file ".pat2" and the registry "puidlist.dat", from bytes written out by hand.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "heron/data/DataFileFormat.h"
#include "heron/data/PUIDListFormat.h"
#include "tests/heron/TestDeviceData.h"

namespace {

using Bytes = std::vector<BYTE>;
using heron::data::DataFileKind;
using heron::data::PUIDListRead;

void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}
// Lowest byte first, whatever the machine's own order: 2470 is 0x09A6 and gives A6 09 00 00.
Bytes Int32(std::uint32_t v) {
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}
// The archive's wide text: 0xFF, the marker 0xFFFE, a one-byte length, little-endian units.
Bytes Wide(const std::u16string& s) {
    // Good for texts below 255 units, since a length byte of 0xFF announces a longer length field.
    // "SN-1" gives FF FE FF 04 and then eight bytes, two for each unit.
    Bytes b{0xFF, 0xFE, 0xFF, BYTE(s.size())};
    for (char16_t c : s) Append(b, {BYTE(c), BYTE(c >> 8)});
    return b;
}
// The archive's 8-bit text: the length, then one byte a character.
Bytes Narrow(const std::string& s) {
    // "OLD-7" gives 05 and its five characters, with no closing zero. As above, the one length
    // byte limits the text to fewer than 255 characters.
    Bytes b(s.size() + 1);
    b[0] = BYTE(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) b[i + 1] = BYTE(s[i]);
    return b;
}
// A date of day 0, valid: status 0 then the 64-bit day count.
Bytes DateZero() {
    // Four bytes of status and eight of a double; 0.0 has no bit set, so twelve zero bytes serve
    // for both.
    return Bytes(12, 0);
}
// XOR with the same mask undoes itself, so what is scrambled here comes out plain when read
// through CEncodedFile. The argument is a copy, and the caller's bytes stay as they are.
Bytes Scrambled(Bytes b) {
    for (BYTE& x : b) x ^= CEncodedFile::kDefaultMask;
    return b;
}

class Scratch : public ::testing::Test {
protected:
    Scratch() {
        // mkdtemp replaces the six X in place and creates the folder, so it needs a writable
        // buffer and gives each test a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "heron-format-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
    }
    ~Scratch() override { std::filesystem::remove_all(m_dir); }
    // Writes the bytes exactly as given; a test that wants a scrambled file passes them through
    // Scrambled first. The counter gives each call a new name, file0, file1 and so on, so a loop
    // does not overwrite its earlier files.
    CString Put(const Bytes& bytes) {
        const std::string path = m_dir + "/file" + std::to_string(m_count++);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return CString::FromUtf8(path);
    }
    // Reads a file as the document does: scrambled, with its unscrambled form on demand.
    DataFileKind Read(const CString& path, int& code, CString& puid, CPPCData* data) {
        CEncodedFile file;
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a method that returns a
        // value.
        EXPECT_TRUE(file.Open(path, CFile::modeRead));
        return heron::data::ReadDataFileContent(
            file,
            [&]() -> std::unique_ptr<CFile> {
                // Opens the same path a second time without the mask. The reader calls this only
                // when it wants the plain bytes, and gets null if the file cannot be opened.
                auto plain = std::make_unique<CFile>();
                if (!plain->Open(path, CFile::modeRead)) return nullptr;
                return plain;
            },
            code, puid, data);
    }
    std::string m_dir;
    int m_count = 0;
};

// A version-2 data file of a Somnivale Cedar for PAT00000012, its body that of the test class
// (serial "SN-1", device 2470, download day 0, no session, pressure 5, no raw image), plain.
const Bytes kCurrentPat2 = {
    0x02, 0x00, 0x00, 0x00,                                  // format version 2
    0xA6, 0x09, 0x00, 0x00,                                  // device code 2470
    0xFF, 0xFE, 0xFF, 0x0B,                                  // wide text of 11 units:
    'P',  0,    'A',  0,    'T', 0, '0', 0, '0', 0, '0', 0,  //   "PAT000
    '0',  0,    '0',  0,    '0', 0, '1', 0, '2', 0,          //   00012"
    0xFF, 0xFE, 0xFF, 0x04, 'S', 0, 'N', 0, '-', 0, '1', 0,  // body: serial "SN-1"
    0xA6, 0x09, 0x00, 0x00,                                  //   device type 2470
    0x00, 0x00, 0x00, 0x00,                                  //   download date: valid,
    0,    0,    0,    0,    0,   0, 0,   0,                  //   day 0.0
    0x00, 0x00, 0x00, 0x00,                                  //   no session
    0x05, 0x00, 0x00, 0x00,                                  //   settings: pressure 5
    0x00, 0x00, 0x00, 0x00,                                  //   no raw image
};

using DataFile = Scratch;

// Goes both ways: the handwritten bytes are read into an object, and that object stored again must
// give the same bytes. An error made alike in reading and writing would still differ from the
// handwritten form.
TEST_F(DataFile, CurrentFileReadsWholeAndIsWrittenByteForByte) {
    heron_test::TestData data;
    int code = -1;
    CString puid;
    ASSERT_EQ(Read(Put(Scrambled(kCurrentPat2)), code, puid, &data), DataFileKind::Current);
    EXPECT_EQ(code, 2470);
    EXPECT_EQ(puid, u"PAT00000012");
    EXPECT_EQ(data.serial, u"SN-1");
    EXPECT_EQ(data.settings.pressure, 5);

    CMemFile out;
    {
        // The archive buffers what it writes, so it has to end with this scope before out is
        // compared. It writes to a plain memory file, which is why the result is compared with the
        // unscrambled bytes.
        CArchive ar(&out, CArchive::store);
        heron::data::StoreDataFileContent(ar, 2470, u"PAT00000012", data);
    }
    EXPECT_EQ(out.Data(), kCurrentPat2);
}

// The file is put without Scrambled. Read through the mask, its first value 1 becomes 1 XOR
// 0xA5A5A5A5 = 0xA5A5A5A4, the value LegacyMarker gives in the last test here, and the contents
// then have to come from the plain file.
TEST_F(DataFile, LegacyUnscrambledFileWithEightBitTextsIsRead) {
    Bytes legacy = Int32(1);                // the older format's first value
    Append(legacy, Int32(2420));            // device code
    Append(legacy, Narrow("PAT00000003"));  // PUID in the 8-bit form
    Append(legacy, Narrow("OLD-7"));        // body: serial in the 8-bit form
    Append(legacy, Int32(2420));
    Append(legacy, DateZero());
    Append(legacy, Int32(0));
    Append(legacy, Int32(9));
    Append(legacy, Int32(0));
    heron_test::TestData data;
    int code = -1;
    CString puid;
    ASSERT_EQ(Read(Put(legacy), code, puid, &data), DataFileKind::Legacy);
    EXPECT_EQ(code, 2420);
    EXPECT_EQ(puid, u"PAT00000003");
    EXPECT_EQ(data.serial, u"OLD-7");
    EXPECT_EQ(data.settings.pressure, 9);
}

TEST_F(DataFile, AnotherFirstValueReadsNothingMore) {
    Bytes other = kCurrentPat2;
    other[0] = 3;
    // The values 77 and "kept" would not come from the file, so finding them afterwards proves
    // that code and PUID were left untouched. No data object is passed, as reading must stop
    // before the body.
    int code = 77;
    CString puid = u"kept";
    EXPECT_EQ(Read(Put(Scrambled(other)), code, puid, nullptr), DataFileKind::Other);
    EXPECT_EQ(code, 77);
    EXPECT_EQ(puid, u"kept");
}

TEST_F(DataFile, EveryTruncationAndAHugeTextLengthFailAsArchiveErrors) {
    // Takes each length from 0 to 73 of the file's 74 bytes, so the cut falls once after each
    // byte: inside the version, a text, the date and the settings. The complete file is left out
    // because it reads without error.
    for (std::size_t n = 0; n < kCurrentPat2.size(); ++n) {
        const Bytes cut(kCurrentPat2.begin(), kCurrentPat2.begin() + static_cast<std::ptrdiff_t>(n));
        heron_test::TestData data;
        int code = -1;
        CString puid;
        // The framework throws its exceptions as pointers that the catcher has to free with
        // Delete. They are therefore caught here, freed and replaced by a standard exception,
        // which EXPECT_THROW can match by its type.
        EXPECT_THROW(
            try { Read(Put(Scrambled(cut)), code, puid, &data); } catch (CException* e) {
                e->Delete();
                throw std::runtime_error("archive");
            },
            std::runtime_error)
            << n << " bytes";
    }
    Bytes huge = Int32(2);
    Append(huge, Int32(2470));
    Append(huge, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});  // 2^31 - 1 units
    int code = -1;
    CString puid;
    try {
        // The length stands in the PUID, ahead of the body, so the failure comes before a data
        // object would be needed and null can be passed.
        Read(Put(Scrambled(huge)), code, puid, nullptr);
        ADD_FAILURE() << "a text longer than the file was read";
    } catch (CException* e) {
        e->Delete();
    }
}

// --- puidlist.dat ---

Bytes Identity2(const std::u16string& puid, const std::u16string& last, const std::u16string& first,
                const std::u16string& serial, int code) {
    // The order of the fields is the format, so a line moved here makes another file. A code of
    // -1, for no device, is written as FF FF FF FF.
    Bytes b = Int32(2);  // identity version 2
    Append(b, Wide(puid));
    Append(b, Wide(last));
    Append(b, Wide(first));
    Append(b, DateZero());  // birth date
    Append(b, Wide(u""));   // extra name
    Append(b, Wide(serial));
    Append(b, Int32(static_cast<std::uint32_t>(code)));
    return b;
}

// The sum runs over all bytes before it and keeps only the low eight bits. Int32(3) becomes 03 00
// 00 00 03.
Bytes WithSum(Bytes b) {
    BYTE sum = 0;
    for (BYTE x : b) sum = BYTE(sum + x);
    b.push_back(sum);
    return b;
}

TEST(PUIDList, CurrentListWithSumLoadsAndStoresByteForByte) {
    Bytes plain = Int32(2);   // list version
    Append(plain, Int32(2));  // two identities
    Append(plain, Identity2(u"PAT00000001", u"Martin", u"Paul", u"SN-1", 2460));
    // The second identity has the empty values: no first name, no serial number and -1 as its
    // device.
    Append(plain, Identity2(u"PAT00000002", u"Durand", u"", u"", -1));
    const Bytes file = WithSum(plain);

    std::vector<CPUIDIdentity> list;
    int version = 0;
    ASSERT_EQ(heron::data::ParsePUIDList(file, list, version), PUIDListRead::Loaded);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].GetPUID(), u"PAT00000001");
    EXPECT_EQ(list[0].GetLastName(), u"Martin");
    EXPECT_EQ(list[0].GetSerialNumber(), u"SN-1");
    EXPECT_EQ(list[0].GetDeviceType(), 2460);
    EXPECT_EQ(list[1].GetDeviceType(), -1);

    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        heron::data::StorePUIDList(ar, list);
    }
    // Compared with plain and not with file: StorePUIDList writes the list alone, without the sum
    // byte that ParsePUIDList expects at the end.
    EXPECT_EQ(out.Data(), plain);
}

TEST(PUIDList, VersionOneIdentityHasNoDeviceAndLongSerialsAreCut) {
    Bytes plain = Int32(2);
    Append(plain, Int32(1));
    Append(plain, Int32(1));  // identity version 1: no device code
    Append(plain, Wide(u"PAT00000004"));
    Append(plain, Wide(u"Petit"));
    Append(plain, Wide(u"Anne"));
    Append(plain, DateZero());
    Append(plain, Wide(u"Anne-Marie"));
    // Five characters above the 20 that are kept; the cut is made on reading, so the list already
    // holds the short form.
    Append(plain, Wide(u"1234567890123456789012345"));  // 25 characters
    std::vector<CPUIDIdentity> list;
    int version = 0;
    ASSERT_EQ(heron::data::ParsePUIDList(WithSum(plain), list, version), PUIDListRead::Loaded);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetDeviceType(), -1);
    EXPECT_EQ(list[0].GetExtraName(), u"Anne-Marie");
    EXPECT_EQ(list[0].GetSerialNumber(), u"12345678901234567890");

    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        heron::data::StorePUIDList(ar, list);
    }
    // Built field by field because Identity2 writes an empty extra name, and this one must come
    // back as "Anne-Marie".
    Bytes expected = Int32(2);
    Append(expected, Int32(1));
    Bytes identity = Int32(2);
    Append(identity, Wide(u"PAT00000004"));
    Append(identity, Wide(u"Petit"));
    Append(identity, Wide(u"Anne"));
    Append(identity, DateZero());
    Append(identity, Wide(u"Anne-Marie"));
    Append(identity, Wide(u"12345678901234567890"));
    // The missing device code was read as -1 and is now written out, as the newer identity has a
    // field for it.
    Append(identity, Int32(0xFFFFFFFF));
    Append(expected, identity);
    EXPECT_EQ(out.Data(), expected) << "written back as version 2";
}

TEST(PUIDList, DamagedFilesLeaveTheListAsItWas) {
    // One identity is in the list beforehand, so a refused file must leave exactly one.
    const std::vector<CPUIDIdentity> before{CPUIDIdentity(u"Kept", u"", CMyOleDateTime(), u"", u"PAT9", u"", -1)};
    Bytes good = Int32(2);
    Append(good, Int32(1));
    Append(good, Identity2(u"PAT00000001", u"Martin", u"Paul", u"SN-1", 2460));

    Bytes changed = WithSum(good);
    // Bytes 0 to 3 hold the list version, 4 to 7 the count and 8 to 11 the first identity's
    // version, so this changes one bit of that version. The sum at the end is left as it was and
    // no longer fits.
    changed[10] ^= 1;
    Bytes overLimit = Int32(2);
    // One above the limit, with no identities following, so the count is all there is to judge.
    Append(overLimit, Int32(20001));
    Bytes legacy = Int32(heron::data::LegacyMarker());
    Append(legacy, Int32(0));
    Bytes unknownIdentity = Int32(2);
    // The count promises two identities: the first is complete, the second has only its version
    // number.
    Append(unknownIdentity, Int32(2));
    Append(unknownIdentity, Identity2(u"PAT00000001", u"Martin", u"Paul", u"SN-1", 2460));
    Append(unknownIdentity, Int32(7));  // an identity version nobody wrote

    struct Case {
        const char* what;
        Bytes bytes;
        PUIDListRead result;
        std::size_t count;  // identities afterwards
    };
    // Apart from the first two, the cases carry a fitting sum, so that they pass that check and
    // fail at the point they are meant for. The empty file lacks even the sum byte. The shortened
    // one loses three of the four bytes of its last number.
    const Case cases[] = {
        {"empty", {}, PUIDListRead::BadSum, 1},
        {"one byte changed", changed, PUIDListRead::BadSum, 1},
        {"cut short, sum fixed", WithSum(Bytes(good.begin(), good.end() - 3)), PUIDListRead::Damaged, 1},
        {"count above 20000", WithSum(overLimit), PUIDListRead::Damaged, 1},
        {"older program's file", WithSum(legacy), PUIDListRead::OldFormat, 1},
        {"list version 3", WithSum(Int32(3)), PUIDListRead::OtherVersion, 1},
        {"unknown identity version", WithSum(unknownIdentity), PUIDListRead::Loaded, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so that one which replaces the list cannot affect
        // the next.
        std::vector<CPUIDIdentity> list = before;
        int version = 0;
        EXPECT_EQ(heron::data::ParsePUIDList(c.bytes, list, version), c.result) << c.what;
        ASSERT_EQ(list.size(), c.count) << c.what;
    }
    // In the loaded case the count is 1 before and after, so the number alone cannot tell the old
    // list from the new. The PUID can: "PAT9" has given way to the identity read from the file.
    std::vector<CPUIDIdentity> list = before;
    int version = 0;
    heron::data::ParsePUIDList(WithSum(unknownIdentity), list, version);
    EXPECT_EQ(list[0].GetPUID(), u"PAT00000001") << "the identities before the unknown one are kept";
}

TEST(PUIDList, LegacyMarkerFollowsTheMask) {
    // The marker is the number 1 as it looks through the mask, each of its four bytes XORed: 01 00
    // 00 00 becomes A4 A5 A5 A5, lowest byte first. With the mask 0x3C it becomes 3D 3C 3C 3C.
    EXPECT_EQ(heron::data::LegacyMarker(), 0xA5A5A5A4u);
    CEncodedFile::SetMask(0x3C);
    EXPECT_EQ(heron::data::LegacyMarker(), 0x3C3C3C3Du);
    // The mask is shared by all encoded files of the process, so it is set back; otherwise tests
    // run later would read and write with 0x3C.
    CEncodedFile::SetMask(CEncodedFile::kDefaultMask);
}

}  // namespace
