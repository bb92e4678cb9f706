#pragma once
// The plain content of the identifier registry "puidlist.dat" (the file itself is scrambled by
// CEncodedFile): list version 2, the count, the identities, then one byte, the sum modulo 256 of
// every plain byte before it.

#include <vector>

#include "heron/data/CPUIDIdentity.h"
#include "platform/core/CArchive.h"
#include "platform/core/WinTypes.h"

namespace heron::data {

inline constexpr int kPUIDListVersion = 2;
inline constexpr int kMaxIdentities = 20000;

// The value a plain 32-bit 1 reads as through the scrambled-file class with its current mask:
// the first value of a file that an older program wrote unscrambled.
DWORD LegacyMarker();

bool PUIDListSumMatches(const std::vector<BYTE>& bytes);

enum class PUIDListRead {
    Loaded,        // version 2: `list` holds its identities
    OtherVersion,  // another list version: nothing loaded
    OldFormat,     // the legacy marker: a file of an older program
    BadSum,        // empty, or the last byte is not the sum
    Damaged,       // the sum holds but the content does not (truncated, count above the limit ...)
};

// Reads the plain bytes of a whole file. `list` changes only with Loaded; identities after one of
// an unknown version are not read (their layout is unknown).
PUIDListRead ParsePUIDList(const std::vector<BYTE>& bytes, std::vector<CPUIDIdentity>& list, int& version);

// Stores version, count and identities (the sum is the writer's, over the bytes written).
void StorePUIDList(CArchive& ar, std::vector<CPUIDIdentity>& list);

}  // namespace heron::data
