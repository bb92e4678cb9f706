/*
 * Turns numbers, texts, classes and object graphs into bytes over a CFile and back, through one
 * buffer that serves a single direction for the archive's life. The typed operators go through Put
 * and Get to Write and ReadExactly, which move m_cur along the buffer and turn to the file when it
 * overflows or runs dry. Classes and objects draw numbers from one shared sequence: the writer
 * keeps them in two maps, the reader as positions in m_loadArray. Both sides must add entries in
 * the same order, or later references reach the wrong entry.
 */
#include "platform/core/CArchive.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <utility>

#include "platform/core/CFile.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Tags of the object scheme.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
// Or-ed onto a class's number in a 16-bit tag: class 5 is stored as 0x8005, object 5 as 0x0005.
constexpr WORD kClassTag = 0x8000;
// Announces that a 32-bit tag follows, for numbers that do not fit below 0x7FFF.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Keeps each number clear of bit 31, which marks a class in the 32-bit tag.
constexpr DWORD kMaxMapCount = 0x7FFFFFFEu;
// The original kept class names in a 64-character buffer.
constexpr WORD kMaxClassNameLength = 63;

// Texts for a named archive carry %1 for the caller to fill in. The default also serves
// genericException.
const char16_t* CauseText(int cause, bool named) {
    switch (cause) {
        case CArchiveException::none:
            return u"No error occurred.";
        case CArchiveException::readOnly:
            return named ? u"Tried to write to %1 while it was open for reading."
                         : u"Tried to write to an archive open for reading.";
        case CArchiveException::endOfFile:
            return named ? u"Unexpected end of file while reading %1." : u"Unexpected end of file while reading.";
        case CArchiveException::writeOnly:
            return named ? u"Tried to read from %1 while it was open for writing."
                         : u"Tried to read from an archive open for writing.";
        case CArchiveException::badIndex:
            return named ? u"%1 has an invalid format." : u"The file has an invalid format.";
        case CArchiveException::badClass:
            return named ? u"%1 contained an unexpected object." : u"The file contained an unexpected object.";
        case CArchiveException::badSchema:
            return named ? u"%1 contains an incorrect schema." : u"The file contains an incorrect schema.";
        default:
            return named ? u"An unexpected error occurred while accessing %1."
                         : u"An unexpected error occurred while accessing the file.";
    }
}

}  // namespace

CArchiveException::CArchiveException(int cause, const CString& archiveName)
    : m_cause(cause), m_strFileName(archiveName) {}

bool CArchiveException::GetErrorMessage(CString& message, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    message = CauseText(m_cause, !m_strFileName.IsEmpty());
    message.Replace(u"%1", m_strFileName.GetString());
    return true;
}

// Thrown by pointer, so whoever catches it for good must call Delete on it.
void AfxThrowArchiveException(int cause, const CString& archiveName) {
    throw new CArchiveException(cause, archiveName);
}

// The count of exceptions in flight is kept so that the destructor can tell a new one from those
// already passing. The buffer has at least 16 bytes, even for a zero or negative size.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file),
      m_loading((mode & load) != 0),
      m_noFlushOnDelete((mode & bNoFlushOnDelete) != 0),
      m_uncaught(std::uncaught_exceptions()),
      m_buffer(static_cast<std::size_t>(std::max(bufferSize, 16))) {
    if (!file) AfxThrowInvalidArgException();
    // Takes position 0, which is the null tag, so that the first class read gets number 1 like the
    // writer's m_mapCount.
    if (m_loading) m_loadArray.push_back({nullptr, nullptr, false, 0});
}

CArchive::~CArchive() {
    if (!m_file) return;
    // While an exception unwinds, half a record must not be written out as if complete.
    if (m_noFlushOnDelete || std::uncaught_exceptions() > m_uncaught) {
        Abort();
        return;
    }
    // A destructor must not let the exception out, so a framework exception from the last flush
    // ends here as a line on stderr.
    try {
        Close();
    } catch (CException* e) {
        CString text;
        e->GetErrorMessage(text);
        std::cerr << "archive not flushed: " << text << '\n';
        e->Delete();
        Abort();
    }
}

CString CArchive::ArchiveName() const {
    return m_file ? m_file->GetFilePath() : CString();
}

// After Close or Abort there is no file left to name, hence the generic cause without a name.
void CArchive::CheckLoading() const {
    if (!m_file) AfxThrowArchiveException(CArchiveException::genericException);
    if (!m_loading) AfxThrowArchiveException(CArchiveException::writeOnly, ArchiveName());
}

void CArchive::CheckStoring() const {
    if (!m_file) AfxThrowArchiveException(CArchiveException::genericException);
    if (m_loading) AfxThrowArchiveException(CArchiveException::readOnly, ArchiveName());
}

void CArchive::Flush() {
    if (!m_file) return;
    // With 4096 bytes read ahead and 100 of them consumed, the file moves back by 3996.
    if (m_loading) {
        // Give the file back at the archive's position.
        if (m_max > m_cur) m_file->Seek(-static_cast<LONGLONG>(m_max - m_cur), CFile::current);
        m_cur = m_max = 0;
        return;
    }
    if (m_cur > 0) {
        const std::size_t n = m_cur;
        // Emptied before the write, so that a write that throws is not repeated by a later flush.
        m_cur = 0;
        m_file->Write(m_buffer.data(), static_cast<UINT>(n));
    }
    m_file->Flush();
}

// The file is let go even when the flush throws; the destructor then finds no file and does not
// try again.
void CArchive::Close() {
    if (!m_file) return;
    try {
        Flush();
    } catch (...) {
        m_file = nullptr;
        throw;
    }
    m_file = nullptr;
}

void CArchive::Abort() {
    m_file = nullptr;
    m_cur = m_max = 0;
}

// With a 4096-byte buffer holding 4000 bytes, a write of 5000 puts 96 into the buffer and writes
// it out, sends 4096 directly and keeps the last 808 buffered. An exact fit stays in the buffer
// until the next write or flush.
void CArchive::Write(const void* buffer, UINT count) {
    CheckStoring();
    const auto* p = static_cast<const BYTE*>(buffer);
    const std::size_t size = m_buffer.size();
    if (count <= size - m_cur) {
        // An empty vector may pass a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (count) std::memcpy(m_buffer.data() + m_cur, p, count);
        m_cur += count;
        return;
    }
    // Top the buffer up and write it, then whole buffers straight from the caller's memory.
    const std::size_t head = size - m_cur;
    std::memcpy(m_buffer.data() + m_cur, p, head);
    m_cur = 0;
    m_file->Write(m_buffer.data(), static_cast<UINT>(size));
    std::size_t rest = count - head;
    p += head;
    const std::size_t direct = rest - rest % size;
    if (direct) m_file->Write(p, static_cast<UINT>(direct));
    p += direct;
    rest -= direct;
    if (rest) std::memcpy(m_buffer.data(), p, rest);
    m_cur = rest;
}

// Serves what is buffered first, and goes to the file only once m_cur has caught up with m_max;
// otherwise the bytes read ahead would come out of order.
UINT CArchive::Read(void* buffer, UINT count) {
    CheckLoading();
    auto* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_cur == m_max) {
            const UINT want = count - done;
            // Large blocks go straight into the caller's memory.
            if (want >= m_buffer.size()) {
                // The file's answer is final here: a short count means its end, so there is no
                // second attempt.
                done += m_file->Read(p + done, want);
                break;
            }
            FillBuffer(want);
            // Nothing came in, so the file is at its end and the caller gets the shorter count.
            if (m_cur == m_max) break;
        }
        const std::size_t n = std::min<std::size_t>(count - done, m_max - m_cur);
        std::memcpy(p + done, m_buffer.data() + m_cur, n);
        m_cur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

// Asks for a full buffer whatever the caller wants. It may run only when the buffer is used up,
// since it overwrites the contents; at the end of the file m_max becomes 0.
void CArchive::FillBuffer(UINT) {
    m_cur = 0;
    m_max = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
}

void CArchive::ReadExactly(void* buffer, UINT count) {
    if (Read(buffer, count) != count) AfxThrowArchiveException(CArchiveException::endOfFile, ArchiveName());
}

// The file's position is already past the bytes read ahead, so those are added back. A position
// beyond the length counts as nothing left instead of wrapping round.
ULONGLONG CArchive::BytesLeft() const {
    const ULONGLONG length = m_file->GetLength();
    const ULONGLONG position = m_file->GetPosition();
    return (m_max - m_cur) + (length > position ? length - position : 0);
}

// Divides rather than multiplies, so a huge count cannot overflow: with 10 bytes left and 4-byte
// elements, 10 / 4 allows 2 and a count of 3 throws. The buffer is tried first, which spares
// asking the file for its length.
void CArchive::RequireBytes(ULONGLONG count, ULONGLONG elementSize) {
    CheckLoading();
    if (elementSize == 0 || count == 0) return;
    const ULONGLONG buffered = m_max - m_cur;
    if (count <= buffered / elementSize) return;
    if (count > BytesLeft() / elementSize) AfxThrowArchiveException(CArchiveException::endOfFile, ArchiveName());
}

// Each width's highest value is the escape to the next, so it cannot stand for itself: 65535
// already takes the 32-bit form. 70000 is stored as FF FF 70 11 01 00.
void CArchive::WriteCount(std::size_t count) {
    if (count < 0xFFFF) {
        Put<std::uint16_t>(static_cast<std::uint16_t>(count));
        return;
    }
    Put<std::uint16_t>(0xFFFF);
    if (count < 0xFFFFFFFFu) {
        Put<std::uint32_t>(static_cast<std::uint32_t>(count));
        return;
    }
    Put<std::uint32_t>(0xFFFFFFFFu);
    Put<std::uint64_t>(count);
}

// The result is not compared with the bytes left; a caller that allocates from it has to call
// RequireBytes first.
std::size_t CArchive::ReadCount() {
    const WORD w = Get<std::uint16_t>();
    if (w != 0xFFFF) return w;
    const DWORD d = Get<std::uint32_t>();
    if (d != 0xFFFFFFFFu) return d;
    const std::uint64_t q = Get<std::uint64_t>();
    if (q > std::numeric_limits<std::size_t>::max())
        AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
    return static_cast<std::size_t>(q);
}

// Copies the bit pattern instead of converting the value, so the stored number is exact; Put then
// fixes the byte order.
CArchive& CArchive::operator<<(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(bits);
}

CArchive& CArchive::operator<<(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(bits);
}

CArchive& CArchive::operator>>(bool& v) {
    v = Get<std::uint8_t>() != 0;
    return *this;
}

// Goes through a signed 32-bit value so that the sign survives where long has 64 bits: FFFFFFFF
// becomes -1, not 4294967295.
CArchive& CArchive::operator>>(long& v) {
    v = static_cast<std::int32_t>(Get<std::uint32_t>());
    return *this;
}

CArchive& CArchive::operator>>(float& v) {
    const std::uint32_t bits = Get<std::uint32_t>();
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    const std::uint64_t bits = Get<std::uint64_t>();
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// The prefix is the wide mark FF FE FF, then the length in 16-bit units: 5 gives 05, and 300 gives
// FF 2C 01. Lengths from 0xFFFE on take 32 bits, which keeps the mark's own value out of the
// 16-bit field.
CArchive& CArchive::operator<<(const CString& s) {
    const std::size_t length = static_cast<std::size_t>(s.GetLength());
    PutByte(0xFF);
    Put<std::uint16_t>(0xFFFE);
    if (length < 0xFF) {
        PutByte(static_cast<BYTE>(length));
    } else if (length < 0xFFFE) {
        PutByte(0xFF);
        Put<std::uint16_t>(static_cast<std::uint16_t>(length));
    } else {
        PutByte(0xFF);
        Put<std::uint16_t>(0xFFFF);
        Put<std::uint32_t>(static_cast<std::uint32_t>(length));
    }
    const std::vector<BYTE> bytes = s.ToUtf16(false);
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    // The length, in the same coding before and after the mark of wide text.
    std::size_t charSize = 1;
    // A first byte below 0xFF is the whole length of an 8-bit text; 0xFF leads to the mark or to a
    // longer length.
    ULONGLONG length = Get<std::uint8_t>();
    if (length == 0xFF) {
        WORD w = Get<std::uint16_t>();
        bool done = false;
        if (w == 0xFFFE) {
            charSize = 2;
            length = Get<std::uint8_t>();
            if (length < 0xFF)
                done = true;
            else
                w = Get<std::uint16_t>();
        }
        if (!done) {
            if (w < 0xFFFF) {
                length = w;
            } else {
                const DWORD d = Get<std::uint32_t>();
                length = d < 0xFFFFFFFFu ? d : Get<std::uint64_t>();
            }
        }
    }
    // Must come before the vector is sized, so that a false length fails as endOfFile rather than
    // as a huge allocation.
    RequireBytes(length, charSize);
    // Keeps the size in bytes within an int, so the cast to UINT below loses nothing.
    if (length > static_cast<ULONGLONG>(std::numeric_limits<int>::max()) / charSize)
        AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
    std::vector<BYTE> bytes(static_cast<std::size_t>(length) * charSize);
    ReadExactly(bytes.data(), static_cast<UINT>(bytes.size()));
    if (charSize == 2)
        s = CString::FromUtf16(bytes.data(), bytes.size(), false);
    else
        s = CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return *this;
}

// The first use of a class writes its schema and name and gives it a number; later uses write only
// that number. A class whose schema has 0xFFFF as its low word is refused, here as in reading.
void CArchive::WriteClass(const CRuntimeClass* cls) {
    CheckStoring();
    if (!cls || (cls->m_wSchema & 0xFFFF) == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
    if (const auto it = m_storedClasses.find(cls); it != m_storedClasses.end()) {
        // Number 0x7FFF must take the long form: as an object it would look like the big tag, and
        // with the class bit it would become 0xFFFF, the new-class tag.
        if (it->second < kBigObjectTag) {
            Put<std::uint16_t>(static_cast<std::uint16_t>(kClassTag | it->second));
        } else {
            Put<std::uint16_t>(kBigObjectTag);
            Put<std::uint32_t>(kBigClassTag | it->second);
        }
        return;
    }
    const std::size_t nameLength = std::strlen(cls->m_lpszClassName);
    // Checked before the first byte goes out, so a refused class leaves no partial tag behind.
    if (nameLength == 0 || nameLength > kMaxClassNameLength)
        AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
    if (m_mapCount > kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
    Put<std::uint16_t>(kNewClassTag);
    // The cast drops the VERSIONABLE_SCHEMA bit; only the low 16 bits are stored.
    Put<std::uint16_t>(static_cast<std::uint16_t>(cls->m_wSchema));
    Put<std::uint16_t>(static_cast<std::uint16_t>(nameLength));
    Write(cls->m_lpszClassName, static_cast<UINT>(nameLength));
    m_storedClasses.emplace(cls, m_mapCount++);
}

// In a fresh archive the first object's class gets number 1 and the object 2. Objects are known by
// address, so each must stay alive until storing ends; another one at a reused address would be
// written as a reference to the first.
void CArchive::WriteObject(const CObject* object) {
    CheckStoring();
    if (!object) {
        Put<std::uint16_t>(kNullTag);
        return;
    }
    if (const auto it = m_storedObjects.find(object); it != m_storedObjects.end()) {
        if (it->second < kBigObjectTag) {
            Put<std::uint16_t>(static_cast<std::uint16_t>(it->second));
        } else {
            Put<std::uint16_t>(kBigObjectTag);
            Put<std::uint32_t>(it->second);
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    if (m_mapCount > kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
    // Numbered before its Serialize runs, so that a pointer back to it from inside becomes a
    // reference instead of endless recursion.
    m_storedObjects.emplace(object, m_mapCount++);
    // Storing does not change the object; Serialize takes both directions through one slot.
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClassTag(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag) {
    const WORD tag = Get<std::uint16_t>();
    // Widens a short tag to the long layout by moving the class bit from 15 to 31: 0x8005 becomes
    // 0x80000005, while 0x0005 stays 5.
    DWORD index =
        tag == kBigObjectTag ? Get<std::uint32_t>() : (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    // The new-class tag is tested by itself because its widened form also looks like a class
    // reference.
    if (tag != kNewClassTag && !(index & kBigClassTag)) {
        *objectTag = index;
        return nullptr;
    }
    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        const WORD stored = Get<std::uint16_t>();
        const WORD nameLength = Get<std::uint16_t>();
        if (nameLength == 0 || nameLength > kMaxClassNameLength)
            AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
        // One byte longer than the longest name and zeroed, so the name read into it is always
        // terminated.
        char name[kMaxClassNameLength + 1] = {};
        ReadExactly(name, nameLength);
        cls = CRuntimeClass::FromName(name);
        if (!cls || (cls->m_wSchema & 0xFFFF) == 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
        // A class without the versionable bit accepts only its own schema. With the bit, the
        // stored one is passed on for Serialize to deal with.
        if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && stored != cls->m_wSchema)
            AfxThrowArchiveException(CArchiveException::badSchema, ArchiveName());
        if (m_loadArray.size() > kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
        // Added at the point where WriteClass takes its number, before the object's own entry,
        // which keeps both numberings in step.
        m_loadArray.push_back({cls, nullptr, true, stored});
        *schema = stored;
    } else {
        index &= ~kBigClassTag;
        // Number 0 is null, and a number beyond the table or one that belongs to an object cannot
        // name a class.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
        cls = m_loadArray[index].cls;
        *schema = m_loadArray[index].schema;
    }
    if (requested && !cls->IsDerivedFrom(requested))
        AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
    return cls;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema) {
    CheckLoading();
    UINT stored = 0;
    DWORD objectTag = 0;
    const CRuntimeClass* cls = ReadClassTag(requested, &stored, &objectTag);
    // An object reference where a class belongs.
    if (!cls) AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
    // Without a place to put it, the schema is left for GetObjectSchema to hand out.
    if (schema)
        *schema = stored;
    else
        m_objectSchema = stored;
    return cls;
}

void CArchive::SerializeClass(const CRuntimeClass* cls) {
    if (IsStoring())
        WriteClass(cls);
    else
        ReadClass(cls);
}

// Handing the value out clears it, so a Serialize that needs it more than once must keep a copy.
UINT CArchive::GetObjectSchema() {
    return std::exchange(m_objectSchema, static_cast<UINT>(-1));
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
    CheckLoading();
    UINT schema = 0;
    DWORD objectTag = 0;
    const CRuntimeClass* cls = ReadClassTag(requested, &schema, &objectTag);
    if (!cls) {
        if (objectTag == kNullTag) return nullptr;
        // Only an object read before (or being read: a back-pointer) can be referred to.
        if (objectTag >= m_loadArray.size() || m_loadArray[objectTag].isClass || !m_loadArray[objectTag].object)
            AfxThrowArchiveException(CArchiveException::badIndex, ArchiveName());
        CObject* object = m_loadArray[objectTag].object;
        // The class check in ReadClassTag does not cover references, so the object itself is
        // tested here.
        if (requested && !object->IsKindOf(requested))
            AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
        return object;
    }
    // Owned here until its load succeeds, so an exception from Serialize also destroys the object.
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!object) AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
    const std::size_t index = m_loadArray.size();
    // Entered before Serialize so that back-pointers inside the object resolve. Later code uses
    // the index, since nested reads may grow the vector and move its entries.
    m_loadArray.push_back({cls, object.get(), false, schema});
    const UINT outer = m_objectSchema;
    m_objectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        // The object goes away with its failed load; a later reference to it is refused.
        m_loadArray[index].object = nullptr;
        m_objectSchema = outer;
        throw;
    }
    // Not set back to the outer object's schema: a Serialize that needs its own must call
    // GetObjectSchema before it reads a nested object.
    m_objectSchema = static_cast<UINT>(-1);
    // The table keeps a plain pointer that later references return, so the caller must not delete
    // the object while more is being loaded.
    return object.release();
}
