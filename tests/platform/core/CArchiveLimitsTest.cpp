// Counts and lengths from a hostile file must not make the reader allocate what the file could
// not hold. This program replaces the global allocator to see the largest request.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/Collections.h"

namespace {

// Atomic because the replaced operators serve every thread of the program.
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t size) {
    std::size_t seen = g_largest.load();
    // A failed exchange reloads seen, so the loop stops once another thread has recorded something
    // at least as large. With 64 recorded, a request for 100 replaces it and one for 32 leaves it.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, which would be taken for a failure here, while operator new must
    // return a non-null pointer even for size zero.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Memory from Allocate comes from malloc, so every delete form must hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Bytes = std::vector<BYTE>;

// Loads bytes and returns the archive exception's cause (-1 for none) and the largest allocation.
int Load(const Bytes& bytes, const std::function<void(CArchive&)>& body, std::size_t& largest) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // Reset only after the file and archive exist, so what they allocate on construction is not
    // counted.
    g_largest = 0;
    int cause = -1;
    try {
        body(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    largest = g_largest;
    return cause;
}

}  // namespace

TEST(CArchiveLimits, CountsAndLengthsBeyondTheFileAllocateNothingLarge) {
    struct Case {
        const char* what;
        Bytes bytes;  // 10 bytes each
        std::function<void(CArchive&)> read;
    };
    // The count takes six of the ten bytes, leaving four for 2^31 elements.
    const Bytes count2g = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 1, 2, 3, 4};  // 0xFFFF, DWORD 2^31
    const Case cases[] = {
        {"byte array", count2g, [](CArchive& ar) { CByteArray().Serialize(ar); }},
        {"int array", count2g, [](CArchive& ar) { CArray<int>().Serialize(ar); }},
        {"text array", count2g, [](CArchive& ar) { CStringArray().Serialize(ar); }},
        {"list", count2g, [](CArchive& ar) { CList<int>().Serialize(ar); }},
        {"wide text",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"8-bit text",
         {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 1, 2, 3},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
    };
    for (const Case& c : cases) {
        std::size_t largest = 0;
        EXPECT_EQ(Load(c.bytes, c.read, largest), CArchiveException::endOfFile) << c.what;
        // The limit is 65536 bytes, while 2^31 one-byte elements alone would need 2 GiB.
        EXPECT_LT(largest, std::size_t{1} << 16) << c.what;
    }
}
