#pragma once
// The file through which the system's own archive files (patient records, data files, the
// patient identifier registry) are written and read: every byte is combined with one fixed byte
// mask by exclusive-or, the same for every position and every file, in both directions.
//
// The scramble only keeps the files from being plain text; it protects nothing. What protects
// the health data is that the files this class creates are readable by their owner only. The
// mask is kept as a setting so that an installation whose files were written with another mask
// can read them.

#include "platform/core/CFile.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CEncodedFile : public CFile {
    DECLARE_DYNAMIC(CEncodedFile)
public:
    // The mask every reader and writer shares unless the settings name another.
    static constexpr BYTE kDefaultMask = 0xA5;
    // The process-wide mask for files opened from now on; the program sets it from its settings
    // at start-up, before any record is read.
    static void SetMask(BYTE mask);
    static BYTE GetMask();

    CEncodedFile() = default;
    // Opens at once; a failure throws CFileException*.
    CEncodedFile(const CString& fileName, UINT openFlags);

    // As the framework file's; a file opened here for writing is readable by its owner only.
    bool Open(const CString& fileName, UINT openFlags, CFileException* error = nullptr) override;

    // Reads up to count bytes and unscrambles the ones that were read; returns their number.
    UINT Read(void* buffer, UINT count) override;
    // Writes a scrambled copy: the caller's bytes stay as they were (archives write large
    // blocks straight from the caller's memory).
    void Write(const void* buffer, UINT count) override;

private:
    BYTE m_mask = GetMask();
};
