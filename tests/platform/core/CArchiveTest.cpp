/*
 * Checks the archive's byte format, its object references, its refusals and its buffering. Many
 * tests turn a lambda into bytes with Stored, compare them with a spelled-out Hex string and feed
 * the same bytes to Loaded; LoadFailure does the loading for malformed input and returns the cause
 * thrown. Objects and classes share one run of indices from 1, in the order they first appear, and
 * the small serialisable classes exercise that numbering and the schema checks. Some tests work on
 * an archive directly, because the moment it flushes or closes is what they check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

namespace {

using Bytes = std::vector<BYTE>;

// Spaces are skipped between bytes, so "FF FEFF" gives FF, FE, FF. A space inside a pair would be
// parsed wrongly without an error, and a lone last digit is dropped.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

Bytes Stored(const std::function<void(CArchive&)>& body) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    body(ar);
    // Close writes out what is still buffered; the archive outlives the return expression, so Data
    // would otherwise be read before the flush.
    ar.Close();
    return file.Data();
}

void Loaded(const Bytes& bytes, const std::function<void(CArchive&)>& body) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    body(ar);
}

// The cause of the archive exception that loading raises, or -1 when it raises none.
int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& body) {
    try {
        Loaded(bytes, body);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete frees the exception.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// No underlying type is given, so it is an int, and automatic, the third value, is stored as
// 02000000.
enum class Mode { off, on, automatic };

class CSample : public CObject {
    DECLARE_SERIAL(CSample)
public:
    int m_n = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
};
IMPLEMENT_SERIAL(CSample, CObject, 1)

class COther : public CObject {
    DECLARE_SERIAL(COther)
};
IMPLEMENT_SERIAL(COther, CObject, 1)

class CVersioned : public CObject {
    DECLARE_SERIAL(CVersioned)
public:
    UINT m_schemaSeen = 0;
    UINT m_secondCall = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) {
            // Two calls in a row show that the archive hands out the stored schema once and then
            // answers -1.
            m_schemaSeen = ar.GetObjectSchema();
            m_secondCall = ar.GetObjectSchema();
        }
    }
};
// The flag lets objects stored under a schema other than 3 load, leaving Serialize to ask for the
// number; it is not part of what is stored.
IMPLEMENT_SERIAL(CVersioned, CObject, 3 | VERSIONABLE_SCHEMA)

// Holds a pointer to another object, which may be itself (a back-pointer), without owning it.
class CLinked : public CObject {
    DECLARE_SERIAL(CLinked)
public:
    // Storing a pointer writes just an index once the object is known, so a cycle ends instead of
    // recursing for ever.
    CObject* m_other = nullptr;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_other;
        else
            ar >> m_other;
    }
};
IMPLEMENT_SERIAL(CLinked, CObject, 1)

}  // namespace

TEST(CArchive, NumbersHaveTheOriginalWidthsLittleEndian) {
    const Bytes bytes = Stored([](CArchive& ar) {
        // The braces and suffixes fix each operand's type, which picks the operator and so the
        // width: -2 is an int of four bytes, short{-3} takes two.
        ar << BYTE{0x12} << WORD{0x3456} << -2 << 0x89ABCDEFu << -1L << short{-3} << 'A' << true << 1.5f << -2.25
           << 0x0102030405060708LL << Mode::automatic << u'é';
    });
    EXPECT_EQ(bytes, Hex("12"                // BYTE
                         "5634"              // WORD
                         "FEFFFFFF"          // int -2
                         "EFCDAB89"          // unsigned
                         "FFFFFFFF"          // long -1: 4 bytes, as on the original
                         "FDFF"              // short -3
                         "41"                // char
                         "01"                // bool
                         "0000C03F"          // float 1.5
                         "00000000000002C0"  // double -2.25
                         "0807060504030201"  // long long
                         "02000000"          // enumeration: 4 bytes
                         "E900"));           // wide character
    Loaded(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        int i;
        unsigned u;
        long l;
        short s;
        char c;
        bool f;
        float x;
        double d;
        long long q;
        Mode m;
        char16_t ch;
        ar >> b >> w >> i >> u >> l >> s >> c >> f >> x >> d >> q >> m >> ch;
        EXPECT_EQ(b, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(i, -2);
        EXPECT_EQ(u, 0x89ABCDEFu);
        EXPECT_EQ(l, -1L);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(c, 'A');
        EXPECT_TRUE(f);
        EXPECT_EQ(x, 1.5f);
        EXPECT_EQ(d, -2.25);
        EXPECT_EQ(q, 0x0102030405060708LL);
        EXPECT_EQ(m, Mode::automatic);
        EXPECT_EQ(ch, u'é');
    });
}

TEST(CArchive, AnyNonZeroByteReadsAsTrue) {
    // Bytes other than 0 and 1 must be normalised, as copying 02 straight into a bool would give
    // it an invalid representation.
    Loaded(Hex("00 01 02 FF"), [](CArchive& ar) {
        bool v[4];
        ar >> v[0] >> v[1] >> v[2] >> v[3];
        EXPECT_FALSE(v[0]);
        EXPECT_TRUE(v[1] && v[2] && v[3]);
    });
}

TEST(CArchive, TextLengthTakesOneThreeOrSevenBytes) {
    struct Case {
        int length;
        std::string header;  // after the mark FF FEFF
    };
    // The lengths sit on both sides of each change. 254 is the last to fit one byte, since 0xFF
    // there announces a WORD. 0xFFFE already needs the DWORD, because 0xFF followed by the WORD
    // 0xFFFE is the mark of wide text.
    const Case cases[] = {
        {0, "00"},
        {3, "03"},
        {254, "FE"},
        {255, "FF FF00"},  // 0xFF, then a WORD
        {0xFFFD, "FF FDFF"},
        {0xFFFE, "FF FFFF FEFF0000"},  // 0xFF, WORD 0xFFFF, then a DWORD
        {0x10000, "FF FFFF 00000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text;
        for (int i = 0; i < c.length; ++i) text += static_cast<char16_t>(u'a' + i % 26);
        const Bytes bytes = Stored([&](CArchive& ar) { ar << text; });
        const Bytes header = Hex("FF FEFF " + c.header);
        // Each character takes two bytes: 255 characters make 6 + 510 = 516.
        ASSERT_EQ(bytes.size(), header.size() + 2 * static_cast<std::size_t>(c.length));
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
        Loaded(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == text);
        });
    }
}

TEST(CArchive, TextIsStoredAsUtf16LittleEndian) {
    EXPECT_EQ(Stored([](CArchive& ar) { ar << CString(u"Ø日"); }),
              Hex("FF FEFF"  // mark of wide text
                  "02"       // two characters
                  "D800"     // Ø
                  "E565"));  // 日
}

TEST(CArchive, ReadsTheEightBitFormAsWindows1252) {
    struct Case {
        std::string bytes;
        CString text;
    };
    // 0x80 tells Windows-1252 from Latin-1, where it is a control character and not €.
    const Case cases[] = {
        {"00", u""}, {"03 61E980", u"aé€"},  // length 3, then a, é, € in Windows-1252
    };
    for (const Case& c : cases) {
        Loaded(Hex(c.bytes), [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == c.text) << c.bytes;
        });
    }
    // The longer codings without the mark: 0xFF + WORD, and 0xFF + 0xFFFF + DWORD.
    for (const std::size_t length : {std::size_t{300}, std::size_t{0x10000}}) {
        // 300 is 0x012C, so its WORD is 2C 01; 0x10000 does not fit a WORD and takes the DWORD.
        Bytes bytes = length < 0xFFFE ? Hex("FF 2C01") : Hex("FF FFFF 00000100");
        bytes.insert(bytes.end(), length, 'x');
        Loaded(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back.GetLength(), static_cast<int>(length));
            EXPECT_EQ(back.Right(1), CString(u"x"));
        });
    }
}

TEST(CArchive, ObjectsCarryClassTagsAndBackReferences) {
    CSample first;
    first.m_n = 7;
    CSample second;
    second.m_n = 8;
    const Bytes bytes =
        Stored([&](CArchive& ar) { ar << &first << &second << &first << static_cast<CObject*>(nullptr); });
    const Bytes expected =
        Hex("FFFF"            // new class tag
            "0100"            // schema 1
            "0700"            // name length
            "4353616D706C65"  // "CSample"; the class is index 1
            "07000000"        // first object (index 2): m_n
            "0180"            // class index 1 | 0x8000
            "08000000"        // second object (index 3): m_n
            "0200"            // the first object again: index 2
            "0000");          // null
    EXPECT_EQ(bytes, expected);

    Loaded(expected, [](CArchive& ar) {
        CSample* a = nullptr;
        CSample* b = nullptr;
        CSample* again = nullptr;
        // none starts at a real object, so it can only end up null if the null tag was read into
        // it.
        CSample sentinel;
        CObject* none = &sentinel;
        ar >> a >> b >> again >> none;
        // again is the same object as a, so only a and b get an owner; a third would delete it
        // twice.
        std::unique_ptr<CSample> ownA(a), ownB(b);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_n, 7);
        EXPECT_EQ(b->m_n, 8);
        EXPECT_EQ(again, a);
        EXPECT_EQ(none, nullptr);
    });
}

TEST(CArchive, ABackPointerToAnObjectBeingReadIsThatObject) {
    CLinked self;
    self.m_other = &self;
    // The object gets its index before its Serialize runs. The class is 1 and the object 2, so the
    // pointer written inside it can already refer to 2.
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &self; });
    EXPECT_EQ(bytes, Hex("FFFF 0100 0700 434C696E6B6564"  // new class "CLinked", schema 1
                         "0200"));                        // its pointer: the object itself, index 2
    Loaded(bytes, [](CArchive& ar) {
        CLinked* back = nullptr;
        ar >> back;
        std::unique_ptr<CLinked> own(back);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_other, back);
    });
}

TEST(CArchive, IndicesFromTheEscapeOnTakeADword) {
    // 0x8000 objects: the class is index 1, object k index k + 2, so the last is 0x8001.
    std::vector<CSample> objects(0x8000);
    const Bytes bytes = Stored([&](CArchive& ar) {
        for (CSample& o : objects) ar << &o;
        // Objects are recognised by address, so this writes only a reference. 0x7FFF as a WORD is
        // the escape itself, so indices from there on follow it as a DWORD.
        ar << &objects.back();
    });
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), Hex("FF7F"         // big index escape
                                                       "01800000"));  // DWORD 0x8001
    Loaded(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CSample>> read;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            CSample* p = nullptr;
            ar >> p;
            read.emplace_back(p);
        }
        CSample* again = nullptr;
        ar >> again;
        EXPECT_EQ(again, read.back().get());
    });
}

TEST(CArchive, BigClassIndexTakesTheEscapeToo) {
    // 0x7FFF null-free entries before a second class: CSample objects, then a COther twice.
    std::vector<CSample> objects(0x7FFF);
    COther a;
    COther b;
    const Bytes bytes = Stored([&](CArchive& ar) {
        for (CSample& o : objects) ar << &o;
        // COther stores no data, so b is nothing but its class reference and the last six bytes
        // are exactly that tag.
        ar << &a << &b;
    });
    // COther is index 0x8001 (after CSample's 1 and objects 2..0x8000).
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), Hex("FF7F"         // big index escape
                                                       "01800080"));  // DWORD 0x80000000 | 0x8001
    Loaded(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> read;
        for (std::size_t i = 0; i < objects.size() + 2; ++i) read.emplace_back(ar.ReadObject(nullptr));
        EXPECT_TRUE(read.back()->IsKindOf(RUNTIME_CLASS(COther)));
    });
}

TEST(CArchive, RefusesObjectsItCannotTrust) {
    struct Case {
        const char* what;
        std::string bytes;
        int cause;
    };
    // Tags are WORDs with the low byte first: 0580 is 0x8005, a reference to class 5, and 0500 is
    // object 5. The name length 0x0040 comes with no name, yet gives badClass and not endOfFile,
    // so it is refused before the name is read.
    const Case cases[] = {
        {"unknown class", "FFFF 0100 0400 4E6F6E65", CArchiveException::badClass},
        {"stored schema differs", "FFFF 0200 0700 4353616D706C65 07000000", CArchiveException::badSchema},
        {"class not serialisable", "FFFF FFFF 0700 434F626A656374", CArchiveException::badClass},
        {"class name too long", "FFFF 0100 4000", CArchiveException::badClass},
        {"class index never read", "0580", CArchiveException::badIndex},
        {"object index never read", "0500", CArchiveException::badIndex},
        {"object reference to a class", "FFFF 0100 0700 4353616D706C65 07000000 0100", CArchiveException::badIndex},
        {"class reference to an object", "FFFF 0100 0700 4353616D706C65 07000000 0280", CArchiveException::badIndex},
        {"big index never read", "FF7F 00000100", CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadFailure(Hex(c.bytes),
                              [](CArchive& ar) {
                                  // The loop ends only by the exception. Cases that begin with a
                                  // valid CSample get through one turn first, and that object is
                                  // deleted before the bad tag is read.
                                  for (;;) delete ar.ReadObject(nullptr);
                              }),
                  c.cause)
            << c.what;
    }
}

TEST(CArchive, AnObjectOfAnotherClassThanAskedIsRefused) {
    CSample sample;
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &sample << &sample; });
    EXPECT_EQ(LoadFailure(bytes,
                          [](CArchive& ar) {
                              COther* other = nullptr;
                              ar >> other;
                          }),
              CArchiveException::badClass);
    // The same for a reference to an object read earlier.
    EXPECT_EQ(LoadFailure(bytes,
                          [](CArchive& ar) {
                              // The owner frees the first object when the next call throws. That
                              // call meets a reference, so the class check must also cover objects
                              // already loaded.
                              std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CSample)));
                              ar.ReadObject(RUNTIME_CLASS(COther));
                          }),
              CArchiveException::badClass);
}

TEST(CArchive, VersionableSchemaTellsTheStoredSchemaOnce) {
    // Schema 1 differs from the class's 3, which a class without the flag would refuse as
    // badSchema.
    Loaded(Hex("FFFF 0100 0A00 4356657273696F6E6564"), [](CArchive& ar) {  // "CVersioned", schema 1
        std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CVersioned)));
        const auto* v = static_cast<const CVersioned*>(object.get());
        EXPECT_EQ(v->m_schemaSeen, 1u);
        EXPECT_EQ(v->m_secondCall, static_cast<UINT>(-1));
    });
    // Stored with the class's own schema, without the flag.
    CVersioned v;
    EXPECT_EQ(Stored([&](CArchive& ar) { ar << &v; }), Hex("FFFF 0300 0A00 4356657273696F6E6564"));
}

TEST(CArchive, SerializeClassWritesTheClassAndReadsItsSchema) {
    // Only the class is written, without an object; it still takes an index, so the second call
    // shrinks to 0x8001.
    const Bytes bytes = Stored([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CSample));
        ar.SerializeClass(RUNTIME_CLASS(CSample));
    });
    EXPECT_EQ(bytes, Hex("FFFF 0100 0700 4353616D706C65"  // the class, index 1
                         "0180"));                        // then a reference to it
    Loaded(bytes, [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CSample));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        ar.SerializeClass(RUNTIME_CLASS(CSample));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
    });
    EXPECT_EQ(LoadFailure(bytes, [](CArchive& ar) { ar.SerializeClass(RUNTIME_CLASS(COther)); }),
              CArchiveException::badClass);
}

TEST(CArchive, EveryTruncationOfAFileIsAnEndOfFile) {
    CSample sample;
    sample.m_n = 5;
    // The whole is 661 bytes: 4 for the int, 26 for the id, 8 for the double, 17 for the object
    // and 606 for the tail, so the cuts fall inside every kind of item and on the borders between
    // them.
    const Bytes whole =
        Stored([&](CArchive& ar) { ar << 1 << CString(u"PAT00000012") << 2.5 << &sample << CString(300, u'x'); });
    auto read = [](CArchive& ar) {
        int version;
        CString id;
        double d;
        CSample* s = nullptr;
        CString tail;
        ar >> version >> id >> d >> s;
        // Ownership is taken before the tail is read, because a cut in the tail throws and would
        // leak the object.
        std::unique_ptr<CSample> own(s);
        ar >> tail;
    };
    EXPECT_EQ(LoadFailure(whole, read), -1);
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_EQ(LoadFailure(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), read),
                  CArchiveException::endOfFile)
            << "cut at " << cut;
}

TEST(CArchive, ALengthBeyondTheFileIsRefusedBeforeReading) {
    // The first two lengths are at the edge of a signed 32-bit int: 0x7FFFFFFF characters of two
    // bytes overflow it as a byte count, and 0x80000000 is negative if taken as one.
    const std::string cases[] = {
        "FF FEFF FF FFFF FFFFFF7F",  // wide text of 2^31 - 1 characters
        "FF FFFF 00000080",          // 8-bit text of 2^31 characters
        "FF FEFF FE",                // 254 characters, none there
    };
    for (const std::string& c : cases)
        EXPECT_EQ(LoadFailure(Hex(c),
                              [](CArchive& ar) {
                                  CString s;
                                  ar >> s;
                              }),
                  CArchiveException::endOfFile)
            << c;
}

TEST(CArchive, WritingWhileLoadingAndReadingWhileStoringAreRefused) {
    EXPECT_EQ(LoadFailure(Hex("00"), [](CArchive& ar) { ar << 1; }), CArchiveException::readOnly);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int v = 0;
    try {
        ar >> v;
        ADD_FAILURE() << "read while storing";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
}

namespace {

// Records the blocks that reach the file and where they came from.
class CRecordingFile : public CMemFile {
public:
    struct Call {
        // The address is only kept for comparison, as the archive's buffer may be gone by the time
        // the test looks.
        const void* from;
        UINT count;
    };
    std::vector<Call> writes;
    std::vector<Call> reads;
    void Write(const void* buffer, UINT count) override {
        writes.push_back({buffer, count});
        CMemFile::Write(buffer, count);
    }
    UINT Read(void* buffer, UINT count) override {
        reads.push_back({buffer, count});
        return CMemFile::Read(buffer, count);
    }
};

}  // namespace

TEST(CArchive, BuffersSmallItemsAndPassesLargeBlocksStraightThrough) {
    CRecordingFile file;
    Bytes block(10000, 0xAB);
    {
        CArchive ar(&file, CArchive::store);
        ar << 1 << 2;
        EXPECT_TRUE(file.writes.empty());
        // Eight bytes are waiting, so 4088 of the block fill the buffer. The next 4096 go out from
        // the caller's memory, and the last 10000 - 8184 = 1816 wait for Close.
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar.Close();
    }
    // The buffer topped up to 4096, one whole buffer from the caller's memory, the rest at close.
    ASSERT_EQ(file.writes.size(), 3u);
    EXPECT_EQ(file.writes[0].count, 4096u);
    EXPECT_EQ(file.writes[1].count, 4096u);
    EXPECT_EQ(file.writes[1].from, block.data() + (4096 - 8));
    EXPECT_EQ(file.writes[2].count, 8u + 10000u - 8192u);
    EXPECT_EQ(file.GetLength(), 10008u);

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    int a = 0;
    int b = 0;
    ar >> a >> b;
    Bytes back(9000);
    EXPECT_EQ(ar.Read(back.data(), 9000), 9000u);
    EXPECT_EQ(back, Bytes(9000, 0xAB));
    // More than was left: the rest, without an exception.
    Bytes rest(2000);
    // 10000 - 9000 = 1000 bytes remain. Read reports the short count, unlike the >> operators,
    // which throw endOfFile.
    EXPECT_EQ(ar.Read(rest.data(), 2000), 1000u);
    ASSERT_GE(file.reads.size(), 1u);
    EXPECT_EQ(file.reads[0].count, 4096u);
}

TEST(CArchive, CloseWhileLoadingLeavesTheFileAfterWhatWasRead) {
    CMemFile file(Hex("01020304 05060708 09"));
    CArchive ar(&file, CArchive::load);
    int v = 0;
    ar >> v;
    // The archive had read ahead, so closing must move the file back from what was buffered to
    // just after the int: 4 of 9 bytes.
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(CArchive, DestructionFlushesUnlessAnExceptionIsPassing) {
    CMemFile kept;
    {
        CArchive ar(&kept, CArchive::store);
        ar << 42;
    }
    EXPECT_EQ(kept.Data(), Hex("2A000000"));

    CMemFile dropped;
    try {
        CArchive ar(&dropped, CArchive::store);
        ar << 42;
        // Unwinding destroys the archive before the handler runs, and its destructor then drops
        // the buffered 42, so the file stays empty.
        AfxThrowArchiveException(CArchiveException::genericException);
    } catch (CArchiveException* e) {
        e->Delete();
    }
    EXPECT_TRUE(dropped.Data().empty());
}

TEST(CArchive, ExceptionsNameTheirFileAndCause) {
    CArchiveException e(CArchiveException::endOfFile, u"/data/PAT1.dat");
    CString text;
    EXPECT_TRUE(e.GetErrorMessage(text));
    EXPECT_NE(text.Find(u"/data/PAT1.dat"), -1) << text;
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
}
