#pragma once
// The framework's binary archive over a CFile, byte-exact with the original's files: numbers
// little-endian in their original widths, texts in the framework's length-prefixed form, objects
// with the framework's class tags and back-references.
//
// Reading never trusts a count or a length from the file: what does not fit in the bytes left
// gives a CArchiveException* (endOfFile), before anything is allocated.

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/CException.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CFile;
class COleDateTime;
class COleDateTimeSpan;

// Or-ed into a class's schema: the reader accepts every stored schema and tells it through
// CArchive::GetObjectSchema instead of refusing the object.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,   // written to an archive that loads
        endOfFile,  // read past the end, or a count or length beyond what is left
        writeOnly,  // read from an archive that stores
        badIndex,   // a class or object reference to nothing read before
        badClass,   // an unknown, non-creatable or unexpected class
        badSchema,  // a stored schema the class does not accept
    };
    static constexpr int generic = genericException;

    explicit CArchiveException(int cause = none, const CString& archiveName = CString());
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, const CString& archiveName = CString());

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };
    static constexpr UINT kDefaultBufferSize = 4096;

    // The archive does not own the file; it must outlive the archive.
    CArchive(CFile* file, UINT mode, int bufferSize = kDefaultBufferSize);
    // Still open: a storing archive is flushed (a failure is traced, not thrown), unless an
    // exception is passing, when it is abandoned like Abort.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Storing: writes the buffer to the file. Loading: sets the file back to the archive's
    // position and drops what was read ahead.
    void Flush();
    // Flushes and detaches from the file (which stays open).
    void Close();
    // Detaches without writing and without throwing.
    void Abort();

    // Raw bytes. Read returns fewer than asked only at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // The framework's element count: a WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(std::size_t count);
    std::size_t ReadCount();

    // Throws CArchiveException* (endOfFile) unless count elements of elementSize bytes can
    // still be read. Readers that take a count from the file call it before allocating.
    void RequireBytes(ULONGLONG count, ULONGLONG elementSize = 1);

    // Objects. Storing writes a new class tag (0xFFFF, schema, name), or a reference to a class
    // already written, then the object's Serialize; an object already written becomes a
    // reference to it; null is 0. Loading creates the object by its class name, checks that it
    // is of `requested` (nullptr: any class) and runs its Serialize. The caller owns a new object;
    // a reference returns the object read earlier.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr);
    void SerializeClass(const CRuntimeClass* cls);
    // The schema of the object being loaded; a second call gives (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_objectSchema = schema; }

    // Numbers, in the original's widths.
    CArchive& operator<<(bool v) { return PutByte(v ? 1 : 0); }
    CArchive& operator<<(char v) { return PutByte(static_cast<BYTE>(v)); }
    CArchive& operator<<(signed char v) { return PutByte(static_cast<BYTE>(v)); }
    CArchive& operator<<(BYTE v) { return PutByte(v); }
    CArchive& operator<<(short v) { return Put<std::uint16_t>(static_cast<std::uint16_t>(v)); }
    CArchive& operator<<(WORD v) { return Put<std::uint16_t>(v); }
    CArchive& operator<<(char16_t v) { return Put<std::uint16_t>(v); }
    CArchive& operator<<(int v) { return Put<std::uint32_t>(static_cast<std::uint32_t>(v)); }
    CArchive& operator<<(unsigned v) { return Put<std::uint32_t>(v); }
    // long was 32 bits on the original, so the stored field is 4 bytes.
    CArchive& operator<<(long v) { return Put<std::uint32_t>(static_cast<std::uint32_t>(v)); }
    CArchive& operator<<(unsigned long v) { return Put<std::uint32_t>(static_cast<std::uint32_t>(v)); }
    CArchive& operator<<(long long v) { return Put<std::uint64_t>(static_cast<std::uint64_t>(v)); }
    CArchive& operator<<(unsigned long long v) { return Put<std::uint64_t>(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    // Enumerations are 4-byte ints, as the original's.
    template <class E>
    requires std::is_enum_v<E> CArchive& operator<<(E v) { return *this << static_cast<int>(v); }
    CArchive& operator<<(const CString& s);
    // Dates and spans: the status as a 32-bit int, then the double (declared here so that a
    // date never slips through its conversion to double).
    CArchive& operator<<(const COleDateTime& date);
    CArchive& operator<<(const COleDateTimeSpan& span);
    CArchive& operator<<(const char16_t* s) { return *this << CString(s); }
    CArchive& operator<<(const CObject* object) {
        WriteObject(object);
        return *this;
    }
    // Other pointers and narrow literals would silently become a bool.
    CArchive& operator<<(const char*) = delete;
    template <class T>
    requires(!std::is_base_of_v<CObject, T>) CArchive& operator<<(const T*) = delete;

    CArchive& operator>>(bool& v);
    CArchive& operator>>(char& v) { return GetAs<std::uint8_t>(v); }
    CArchive& operator>>(signed char& v) { return GetAs<std::uint8_t>(v); }
    CArchive& operator>>(BYTE& v) { return GetAs<std::uint8_t>(v); }
    CArchive& operator>>(short& v) { return GetAs<std::uint16_t>(v); }
    CArchive& operator>>(WORD& v) { return GetAs<std::uint16_t>(v); }
    CArchive& operator>>(char16_t& v) { return GetAs<std::uint16_t>(v); }
    CArchive& operator>>(int& v) { return GetAs<std::uint32_t>(v); }
    CArchive& operator>>(unsigned& v) { return GetAs<std::uint32_t>(v); }
    CArchive& operator>>(long& v);
    CArchive& operator>>(unsigned long& v) { return GetAs<std::uint32_t>(v); }
    CArchive& operator>>(long long& v) { return GetAs<std::uint64_t>(v); }
    CArchive& operator>>(unsigned long long& v) { return GetAs<std::uint64_t>(v); }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    template <class E>
    requires std::is_enum_v<E> CArchive& operator>>(E& v) {
        int i = 0;
        *this >> i;
        v = static_cast<E>(i);
        return *this;
    }
    // The UTF-16 form, and the older 8-bit form (the ANSI code page) without the 0xFF 0xFFFE mark.
    CArchive& operator>>(CString& s);
    // A status other than valid, invalid or null reads as invalid.
    CArchive& operator>>(COleDateTime& date);
    CArchive& operator>>(COleDateTimeSpan& span);
    CArchive& operator>>(CObject*& object) {
        object = ReadObject(nullptr);
        return *this;
    }
    // A pointer of a given class: the object read must be of that kind (else badClass).
    template <class T>
    requires(std::is_base_of_v<CObject, T> && !std::is_same_v<T, CObject>) CArchive& operator>>(T*& object) {
        object = ReadTyped<T>();
        return *this;
    }

private:
    struct LoadEntry {
        const CRuntimeClass* cls;  // the class, for a class entry
        CObject* object;           // the object, for an object entry (null once its load failed)
        bool isClass;
        UINT schema;  // the schema stored with the class
    };

    CArchive& PutByte(BYTE v) { return Put<std::uint8_t>(v); }
    template <class U>
    CArchive& Put(U v) {
        BYTE bytes[sizeof(U)];
        for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<BYTE>(v >> (8 * i));
        Write(bytes, sizeof(U));
        return *this;
    }
    template <class U>
    U Get() {
        BYTE bytes[sizeof(U)];
        ReadExactly(bytes, sizeof(U));
        U v = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>(v | (static_cast<U>(bytes[i]) << (8 * i)));
        return v;
    }
    template <class U, class T>
    CArchive& GetAs(T& v) {
        v = static_cast<T>(Get<U>());
        return *this;
    }
    template <class T>
    T* ReadTyped() {
        CObject* object = ReadObject(T::GetThisClass());
        if (!object) return nullptr;
        // A class without its own run-time class passes the kind test of its base.
        if (T* typed = dynamic_cast<T*>(object)) return typed;
        AfxThrowArchiveException(CArchiveException::badClass, ArchiveName());
    }

    void ReadExactly(void* buffer, UINT count);
    void FillBuffer(UINT wanted);
    void CheckLoading() const;
    void CheckStoring() const;
    ULONGLONG BytesLeft() const;
    CString ArchiveName() const;
    // The class of a tag just read: nullptr when the tag is an object reference (then in tag).
    const CRuntimeClass* ReadClassTag(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag);

    CFile* m_file;
    bool m_loading;
    bool m_noFlushOnDelete;
    int m_uncaught;
    std::vector<BYTE> m_buffer;
    std::size_t m_cur = 0;  // next byte to read or write
    std::size_t m_max = 0;  // loading: end of the bytes read ahead
    UINT m_objectSchema = static_cast<UINT>(-1);

    // Index 0 is null; classes and objects share one numbering, as in the original's files.
    std::unordered_map<const CObject*, DWORD> m_storedObjects;
    std::unordered_map<const CRuntimeClass*, DWORD> m_storedClasses;
    std::vector<LoadEntry> m_loadArray;  // loading: entry 0 stands for null
    DWORD m_mapCount = 1;
};
