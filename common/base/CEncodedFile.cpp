/*
 * Combines each byte passing between the caller and the base file with a one-byte mask by
 * exclusive-or, so the same step scrambles on writing and restores on reading. Each object takes
 * its own copy of the shared mask when it opens, so a later SetMask does not disturb a file
 * already in use.
 */
#include "common/base/CEncodedFile.h"

#include <algorithm>
#include <array>
#include <atomic>

IMPLEMENT_DYNAMIC(CEncodedFile, CFile)

namespace {

std::atomic<BYTE> g_mask{CEncodedFile::kDefaultMask};

}  // namespace

void CEncodedFile::SetMask(BYTE mask) {
    // Relaxed order is enough because the mask is a single value that publishes no other data.
    g_mask.store(mask, std::memory_order_relaxed);
}

BYTE CEncodedFile::GetMask() {
    return g_mask.load(std::memory_order_relaxed);
}

CEncodedFile::CEncodedFile(const CString& fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

bool CEncodedFile::Open(const CString& fileName, UINT openFlags, CFileException* error) {
    m_mask = GetMask();
    // Only a writer tightens the mode: a reader must not fail on a file it merely reads.
    const bool writes = (openFlags & (modeCreate | modeWrite | modeReadWrite)) != 0;
    return CFile::Open(fileName, writes ? openFlags | modeOwnerOnly : openFlags, error);
}

UINT CEncodedFile::Read(void* buffer, UINT count) {
    const UINT read = CFile::Read(buffer, count);
    BYTE* bytes = static_cast<BYTE*>(buffer);
    for (UINT i = 0; i < read; ++i) bytes[i] ^= m_mask;
    return read;
}

void CEncodedFile::Write(const void* buffer, UINT count) {
    // Bounds the stack use: 10000 bytes go out as 4096, 4096 and 1808.
    std::array<BYTE, 4096> chunk;
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        const UINT n = std::min<UINT>(count, chunk.size());
        for (UINT i = 0; i < n; ++i) chunk[i] = bytes[i] ^ m_mask;
        CFile::Write(chunk.data(), n);
        bytes += n;
        count -= n;
    }
}
