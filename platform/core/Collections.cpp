/*
 * Gives the concrete array classes their runtime class support and archives byte arrays in bulk
 * instead of byte by byte.
 */
#include "platform/core/Collections.h"

#include <algorithm>
#include <limits>

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)

void CByteArray::Serialize(CArchive& ar) {
    // Archive calls take a UINT length, so larger arrays go in pieces: with 32-bit UINT, 5 GiB
    // moves as 2, 2 and 1 GiB.
    constexpr std::size_t kChunk = std::numeric_limits<UINT>::max() / 2 + 1;
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (std::size_t done = 0; done < m_data.size();) {
            const std::size_t n = std::min(kChunk, m_data.size() - done);
            ar.Write(m_data.data() + done, static_cast<UINT>(n));
            done += n;
        }
        return;
    }
    const std::size_t count = ar.ReadCount();
    // A count beyond what the file holds is refused before anything is allocated.
    ar.RequireBytes(count);
    // Filled separately so that a failed read leaves the array's old contents intact.
    std::vector<BYTE> loaded(count);
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kChunk, count - done);
        if (ar.Read(loaded.data() + done, static_cast<UINT>(n)) != n)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        done += n;
    }
    m_data = std::move(loaded);
}
