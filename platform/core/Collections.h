#pragma once
// The framework's arrays and list. Every index and position is checked, in release builds too:
// a bad one throws CInvalidArgException* (AfxThrowInvalidArgException), as the original's
// checked accessors did, instead of reading or writing outside the elements.
// Archived as the original: the element count (CArchive::WriteCount), then each element.

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

using INT_PTR = std::intptr_t;

namespace platform::detail {

template <class T>
concept Archivable = requires(CArchive& ar, T& v, const T& c) {
    ar << c;
    ar >> v;
};

}  // namespace platform::detail

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
    // std::vector<bool> hands out no references; a one-byte cell does.
    struct BoolCell {
        bool v = false;
        BoolCell() = default;
        BoolCell(bool b) : v(b) {}           // NOLINT: stands for the bool
        operator bool() const { return v; }  // NOLINT
    };
    using Storage = std::conditional_t<std::is_same_v<TYPE, bool>, BoolCell, TYPE>;
    static TYPE& Val(Storage& s) {
        if constexpr (std::is_same_v<TYPE, bool>)
            return s.v;
        else
            return s;
    }
    static const TYPE& Val(const Storage& s) {
        if constexpr (std::is_same_v<TYPE, bool>)
            return s.v;
        else
            return s;
    }

public:
    CArray() = default;
    CArray(const CArray& other) : CObject(), m_data(other.m_data) {}
    CArray(CArray&& other) noexcept : CObject(), m_data(std::move(other.m_data)) {}
    CArray& operator=(const CArray& other) {
        m_data = other.m_data;
        return *this;
    }
    CArray& operator=(CArray&& other) noexcept {
        m_data = std::move(other.m_data);
        return *this;
    }

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // New elements are value-initialised; growBy is accepted (the vector grows on its own).
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        (void)growBy;
        if (newSize < 0) AfxThrowInvalidArgException();
        m_data.resize(static_cast<std::size_t>(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return Val(m_data[Checked(index)]); }
    TYPE& GetAt(INT_PTR index) { return Val(m_data[Checked(index)]); }
    void SetAt(INT_PTR index, ARG_TYPE element) { Val(m_data[Checked(index)]) = element; }
    TYPE& ElementAt(INT_PTR index) { return Val(m_data[Checked(index)]); }
    const TYPE& ElementAt(INT_PTR index) const { return Val(m_data[Checked(index)]); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : &Val(m_data.front()); }
    TYPE* GetData() { return m_data.empty() ? nullptr : &Val(m_data.front()); }

    // Grows the array when index is past its end.
    void SetAtGrow(INT_PTR index, ARG_TYPE element) {
        if (index < 0) AfxThrowInvalidArgException();
        const TYPE copy = element;  // element may live in this array
        if (index >= GetSize()) m_data.resize(static_cast<std::size_t>(index) + 1);
        Val(m_data[static_cast<std::size_t>(index)]) = copy;
    }
    INT_PTR Add(ARG_TYPE element) {
        m_data.push_back(Storage(element));
        return GetSize() - 1;
    }
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& src) {
        const INT_PTR first = GetSize();
        const std::vector<Storage> copy = src.m_data;  // src may be this array
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return first;
    }
    void Copy(const CArray& src) {
        if (&src != this) m_data = src.m_data;
    }
    // An index past the end grows the array up to it first.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
        if (index < 0 || count < 0) AfxThrowInvalidArgException();
        const Storage copy(element);  // element may live in this array
        if (index > GetSize()) m_data.resize(static_cast<std::size_t>(index));
        m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), copy);
    }
    void InsertAt(INT_PTR startIndex, const CArray* src) {
        if (!src || startIndex < 0) AfxThrowInvalidArgException();
        const std::vector<Storage> copy = src->m_data;
        if (startIndex > GetSize()) m_data.resize(static_cast<std::size_t>(startIndex));
        m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || count < 0 || index > GetSize() || count > GetSize() - index) AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    // Unchecked iteration over the elements, for range-for.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

    void Serialize(CArchive& ar) override {
        if constexpr (platform::detail::Archivable<TYPE>) {
            if (ar.IsStoring()) {
                ar.WriteCount(m_data.size());
                for (const Storage& e : m_data) ar << Val(e);
            } else {
                const std::size_t count = ar.ReadCount();
                ar.RequireBytes(count, MinStoredSize());
                std::vector<Storage> loaded(count);
                for (Storage& e : loaded) ar >> Val(e);
                m_data = std::move(loaded);
            }
        } else {
            AfxThrowArchiveException(CArchiveException::badClass);
        }
    }

protected:
    // The fewest bytes an element takes in an archive: a number its width, anything else one.
    static constexpr ULONGLONG MinStoredSize() {
        if constexpr (std::is_arithmetic_v<TYPE> || std::is_enum_v<TYPE>)
            return std::is_same_v<TYPE, long> || std::is_same_v<TYPE, unsigned long> ? 4
                   : std::is_enum_v<TYPE>                                            ? 4
                                                                                     : sizeof(TYPE);
        else
            return 1;
    }
    std::size_t Checked(INT_PTR index) const {
        if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<std::size_t>(index);
    }

    std::vector<Storage> m_data;
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    // The count, then the bytes in one block (written from this array's own memory).
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

// A list position: opaque, null past the end.
struct HeronListPosition;
using POSITION = HeronListPosition*;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    // The block size tuned the original's allocator; accepted and not used.
    explicit CList(INT_PTR blockSize = 10) { (void)blockSize; }
    CList(const CList& other) : CObject() { AddTail(&other); }
    CList& operator=(const CList& other) {
        if (&other != this) {
            CList copy(other);
            Swap(copy);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return NonEmpty(m_head)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_head)->data; }
    TYPE& GetTail() { return NonEmpty(m_tail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_tail)->data; }
    TYPE RemoveHead() {
        Node* n = NonEmpty(m_head);
        TYPE value = std::move(n->data);
        Unlink(n);
        return value;
    }
    TYPE RemoveTail() {
        Node* n = NonEmpty(m_tail);
        TYPE value = std::move(n->data);
        Unlink(n);
        return value;
    }

    POSITION AddHead(ARG_TYPE element) { return Pos(Link(new Node{m_head, nullptr, element}, nullptr, m_head)); }
    POSITION AddTail(ARG_TYPE element) { return Pos(Link(new Node{nullptr, m_tail, element}, m_tail, nullptr)); }
    void AddHead(const CList* other) {
        if (!other) AfxThrowInvalidArgException();
        const CList copy(*other);  // other may be this list
        for (Node* n = copy.m_tail; n; n = n->prev) AddHead(n->data);
    }
    void AddTail(const CList* other) {
        if (!other) AfxThrowInvalidArgException();
        const INT_PTR count = other->m_count;  // other may be this list
        Node* n = other->m_head;
        for (INT_PTR i = 0; i < count; ++i, n = n->next) AddTail(n->data);
    }
    void RemoveAll() {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // The element at pos; pos moves to the next (null after the tail).
    TYPE& GetNext(POSITION& pos) {
        Node* n = At(pos);
        pos = Pos(n->next);
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const {
        const Node* n = At(pos);
        pos = Pos(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& pos) {
        Node* n = At(pos);
        pos = Pos(n->prev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& pos) const {
        const Node* n = At(pos);
        pos = Pos(n->prev);
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return At(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return At(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE element) { At(pos)->data = element; }
    void RemoveAt(POSITION pos) { Unlink(At(pos)); }
    // Null pos: at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
        if (!pos) return AddHead(element);
        Node* at = At(pos);
        return Pos(Link(new Node{at, at->prev, element}, at->prev, at));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
        if (!pos) return AddTail(element);
        Node* at = At(pos);
        return Pos(Link(new Node{at->next, at, element}, at, at->next));
    }
    // The first element equal to value after startAfter (null: from the head), or null.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        for (Node* n = startAfter ? At(startAfter)->next : m_head; n; n = n->next)
            if (n->data == value) return Pos(n);
        return nullptr;
    }
    // The position of the index-th element, or null outside the list.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        for (INT_PTR i = 0; i < index; ++i) n = n->next;
        return Pos(n);
    }

    void Serialize(CArchive& ar) override {
        if constexpr (platform::detail::Archivable<TYPE>) {
            if (ar.IsStoring()) {
                ar.WriteCount(static_cast<std::size_t>(m_count));
                for (Node* n = m_head; n; n = n->next) ar << n->data;
            } else {
                const std::size_t count = ar.ReadCount();
                // Each element takes at least one byte.
                ar.RequireBytes(count, 1);
                CList loaded;
                for (std::size_t i = 0; i < count; ++i) {
                    TYPE e{};
                    ar >> e;
                    loaded.AddTail(e);
                }
                Swap(loaded);
            }
        } else {
            AfxThrowArchiveException(CArchiveException::badClass);
        }
    }

private:
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* At(POSITION pos) {
        if (!pos) AfxThrowInvalidArgException();
        return reinterpret_cast<Node*>(pos);
    }
    static Node* NonEmpty(Node* n) {
        if (!n) AfxThrowInvalidArgException();
        return n;
    }
    Node* Link(Node* n, Node* prev, Node* next) {
        (prev ? prev->next : m_head) = n;
        (next ? next->prev : m_tail) = n;
        ++m_count;
        return n;
    }
    void Unlink(Node* n) {
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        --m_count;
        delete n;
    }
    void Swap(CList& other) noexcept {
        std::swap(m_head, other.m_head);
        std::swap(m_tail, other.m_tail);
        std::swap(m_count, other.m_count);
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
