#pragma once
// The framework's binary file over a POSIX descriptor, and its exception. Paths may be written
// the original's way ("PHYSDIR\\x.dat", "\\\\?\\root\\"): they go through platform::ResolvePath,
// which maps separators and finds a name in any case, as the original's file system did.

#include <vector>

#include "platform/core/CException.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const CString& fileName = CString());

    // A sentence for the cause with the file's name, then the system's own text of the error.
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;

    // The cause that an errno value stands for.
    static int OsErrorToException(LONG osError);
    [[noreturn]] static void ThrowOsError(LONG osError, const CString& fileName = CString());

    int m_cause;
    LONG m_lOsError;  // errno, or -1 when the failure did not come from the system
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const CString& fileName = CString());

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // Ours: a file this open creates (or truncates) is readable by its owner only (0600).
        // Patient records and exports carry health data.
        modeOwnerOnly = 0x100000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens at once; a failure throws CFileException*.
    CFile(const CString& fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // The share flags are accepted and not enforced (Linux has no mandatory share modes); text
    // mode is binary. On failure: false, and `error` (when given) is filled.
    virtual bool Open(const CString& fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    // Reads up to count bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes or throws (disk full, hardware error).
    virtual void Write(const void* buffer, UINT count);
    // Makes what was written through this object durable (fsync); nothing to do when nothing was
    // written since the last flush.
    virtual void Flush();

    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);

    // The path as opened (after mapping), and its last component.
    virtual CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    bool IsOpen() const { return m_hFile != hFileNull; }

    // Throw CFileException* on failure. Rename refuses to replace an existing target, as the
    // original's did.
    static void Remove(const CString& fileName);
    static void Rename(const CString& oldName, const CString& newName);

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowErrno(int err) const;
    CString m_strFileName;

private:
    bool m_unsynced = false;  // written since the last flush
};

// A file held in memory: for building or parsing archives without the disk.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    CMemFile() = default;
    CMemFile(const BYTE* data, std::size_t size) : m_data(data, data + size) {}
    explicit CMemFile(std::vector<BYTE> data) : m_data(std::move(data)) {}

    bool Open(const CString& fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override {}
    void Abort() override {}
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override {}
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG newLength) override;
    CString GetFilePath() const override { return CString(); }

    const std::vector<BYTE>& Data() const { return m_data; }
    std::vector<BYTE> Detach();

private:
    std::vector<BYTE> m_data;
    std::size_t m_position = 0;
};
