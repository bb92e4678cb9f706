/*
 * Checks the array and list containers for bad indexes, editing, positions and the exact bytes
 * they archive. Stored runs an object's Serialize into a memory file and hands back the bytes;
 * Load feeds bytes to another object, so layout and round trip are tested apart. Items flattens a
 * container into a vector, which lets a single comparison cover both order and count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/CFile.h"
#include "platform/core/Collections.h"
#include "tests/platform/core/ThrowsInvalidArg.h"

namespace {

using Bytes = std::vector<BYTE>;

std::vector<int> Items(const CArray<int>& a) {
    return {a.begin(), a.end()};
}

// GetNext returns the element at pos and moves pos on; it becomes null after the tail, which ends
// the loop. An empty list starts with null and gives an empty vector.
std::vector<int> Items(const CList<int>& l) {
    std::vector<int> out;
    for (POSITION pos = l.GetHeadPosition(); pos;) out.push_back(l.GetNext(pos));
    return out;
}

Bytes Stored(CObject& o) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    o.Serialize(ar);
    // Closed before Data is read, so that nothing the archive still buffers is missing from the
    // result.
    ar.Close();
    return file.Data();
}

void Load(const Bytes& bytes, CObject& o) {
    // The file is declared before the archive that points to it, so it outlives the archive even
    // when Serialize throws.
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    o.Serialize(ar);
}

}  // namespace

TEST(Collections, EveryBadIndexThrowsInvalidArgument) {
    CArray<int> a;
    a.Add(1);
    a.Add(2);
    // The const reference picks the const overloads, which need their own index checks.
    const CArray<int>& c = a;
    CList<int> empty;
    CList<int> list;
    list.AddTail(1);
    // Building the table calls nothing; the lambdas run in the loop below.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"GetAt(-1)", [&] { (void)c.GetAt(-1); }},
        {"GetAt(size)", [&] { (void)c.GetAt(2); }},
        {"SetAt(size)", [&] { a.SetAt(2, 0); }},
        {"ElementAt(size)", [&] { (void)a.ElementAt(2); }},
        {"operator[](size)", [&] { (void)a[2]; }},
        {"const operator[](-1)", [&] { (void)c[-1]; }},
        {"RemoveAt(size)", [&] { a.RemoveAt(2); }},
        {"RemoveAt past the end", [&] { a.RemoveAt(1, 2); }},
        {"InsertAt(-1)", [&] { a.InsertAt(-1, 0); }},
        {"SetSize(-1)", [&] { a.SetSize(-1); }},
        {"SetAtGrow(-1)", [&] { a.SetAtGrow(-1, 0); }},
        {"GetHead of empty", [&] { (void)empty.GetHead(); }},
        {"RemoveTail of empty", [&] { empty.RemoveTail(); }},
        {"GetNext(null)",
         [&] {
             // GetNext advances its argument, so it needs a variable rather than a plain nullptr.
             POSITION pos = nullptr;
             list.GetNext(pos);
         }},
        {"RemoveAt(null)", [&] { list.RemoveAt(nullptr); }},
    };
    for (const auto& [what, f] : cases) EXPECT_TRUE(ThrowsInvalidArg(f)) << what;
    // The refused calls must leave the contents alone. RemoveAt(1, 2) reaches past the two
    // elements and may not remove even the one that exists.
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(Items(list), (std::vector<int>{1}));
}

TEST(Collections, ArrayEditing) {
    CArray<int> a;
    EXPECT_EQ(a.Add(5), 0);
    EXPECT_EQ(a.Add(6), 1);
    // The inserted value lives in the array being shifted, so it must survive the move of the
    // elements.
    a.InsertAt(1, a[0], 2);  // from its own element
    EXPECT_EQ(Items(a), (std::vector<int>{5, 5, 5, 6}));
    a.RemoveAt(0, 2);
    EXPECT_EQ(Items(a), (std::vector<int>{5, 6}));
    a.InsertAt(4, 9);  // past the end: grows with zeros first
    EXPECT_EQ(Items(a), (std::vector<int>{5, 6, 0, 0, 9}));
    // Append returns the index of the first added element, here the old size 5. Appending to
    // itself must stop at the old count, giving 10.
    EXPECT_EQ(a.Append(a), 5);  // itself
    EXPECT_EQ(a.GetSize(), 10);
    // Index 11 in an array of 10 makes the size 12.
    a.SetAtGrow(11, 1);
    EXPECT_EQ(a.GetUpperBound(), 11);
    a.SetSize(1);
    CArray<int> b;
    b.Copy(a);
    EXPECT_EQ(Items(b), (std::vector<int>{5}));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(Collections, BoolArrayHandsOutReferences) {
    CArray<bool> valid;
    valid.SetSize(3);
    valid[1] = true;
    valid.ElementAt(2) = true;
    valid.SetAt(2, false);
    EXPECT_FALSE(valid[0]);
    EXPECT_TRUE(valid[1]);
    EXPECT_FALSE(valid.GetAt(2));
    // GetData must give bools that can be indexed one by one, which the packed bits of
    // std::vector<bool> could not.
    EXPECT_TRUE(valid.GetData()[1]);
}

TEST(Collections, ByteArrayCountIsAWordOrTheEscapeAndADword) {
    struct Case {
        std::size_t count;
        Bytes head;
    };
    // 0xFFFE is the largest count written as a plain word. 0xFFFF would fit too, but it is the
    // escape mark and so needs the DWORD form. The DWORD is little-endian: 0x10000 becomes 00 00
    // 01 00.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {3, {0x03, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},  // 0xFFFF, then DWORD 0xFFFF
        {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CByteArray a;
        a.SetSize(static_cast<INT_PTR>(c.count));
        for (std::size_t i = 0; i < c.count; ++i) a[static_cast<INT_PTR>(i)] = static_cast<BYTE>(i * 7);
        const Bytes bytes = Stored(a);
        ASSERT_EQ(bytes.size(), c.head.size() + c.count);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.head.size())), c.head);
        CByteArray back;
        // An element already there shows that loading replaces the contents instead of adding to
        // them.
        back.Add(99);
        Load(bytes, back);
        EXPECT_EQ(back.GetSize(), static_cast<INT_PTR>(c.count));
        // The test for 0 comes first because the index would otherwise be -1, which throws.
        EXPECT_TRUE(c.count == 0 || back[static_cast<INT_PTR>(c.count - 1)] == static_cast<BYTE>((c.count - 1) * 7));
    }
}

TEST(Collections, ShortByteArrayIsAnEndOfFileAndKeepsTheArray) {
    CByteArray a;
    a.Add(1);
    try {
        Load({0x05, 0x00, 0xAA, 0xBB}, a);  // five bytes announced, two there
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        // The exception arrives as a pointer, so the cause is read before Delete gives it up.
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(Collections, TextArrayAndListArchiveTheirElements) {
    CStringArray texts;
    texts.Add(u"ab");
    texts.Add(u"");
    EXPECT_EQ(Stored(texts), (Bytes{0x02, 0x00,                              // count
                                    0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0,  // "ab"
                                    0xFF, 0xFE, 0xFF, 0x00}));               // ""
    CList<int> list;
    list.AddTail(1);
    list.AddTail(-1);
    const Bytes bytes = Stored(list);
    // The count word, then four little-endian bytes per int; -1 is four times 0xFF.
    EXPECT_EQ(bytes, (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    CList<int> back;
    back.AddTail(7);
    Load(bytes, back);
    EXPECT_EQ(Items(back), (std::vector<int>{1, -1}));
}

TEST(Collections, ListPositionsInsertFindAndRemove) {
    CList<int> l(10);
    // This position is kept through the insertions that follow and must go on naming the element
    // 2.
    const POSITION two = l.AddTail(2);
    l.AddHead(1);
    l.InsertAfter(two, 4);
    l.InsertBefore(l.Find(4), 3);
    l.InsertBefore(nullptr, 0);  // null: at the head
    EXPECT_EQ(Items(l), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(l.GetAt(l.FindIndex(3)), 3);
    EXPECT_EQ(l.FindIndex(5), nullptr);
    EXPECT_EQ(l.Find(9), nullptr);
    // The search starts behind the given position, so the 2 standing there is not found.
    EXPECT_EQ(l.Find(2, two), nullptr);  // searching after it
    l.RemoveAt(two);
    l.SetAt(l.GetTailPosition(), 5);
    EXPECT_EQ(l.RemoveHead(), 0);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 3, 5}));

    // Backwards, and a copy that does not share nodes.
    std::vector<int> back;
    for (POSITION pos = l.GetTailPosition(); pos;) back.push_back(l.GetPrev(pos));
    EXPECT_EQ(back, (std::vector<int>{5, 3, 1}));
    CList<int> copy(l);
    // Appending a list to itself must stop at its old tail, or it would chase its own new nodes.
    copy.AddTail(&copy);
    // Emptied before the copy is read, so shared nodes would show up in the next check.
    l.RemoveAll();
    EXPECT_EQ(Items(copy), (std::vector<int>{1, 3, 5, 1, 3, 5}));
    EXPECT_EQ(l.GetCount(), 0);
}
