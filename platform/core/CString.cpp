/*
 * Implements a UTF-16 string on top of a standard string, with int positions and lengths. Null
 * text pointers count as empty text, and cutting, inserting and deleting clamp their positions to
 * the string, while GetAt and SetAt throw on a bad index. Searches give -1 when nothing is found.
 * The cutting methods return new strings; trimming, replacing and the other edits work in place.
 * Direct writing goes through GetBuffer or GetBufferSetLength, with ReleaseBuffer afterwards to
 * settle the length.
 */
#include "platform/core/CString.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "platform/core/ResourceChain.h"

namespace {

std::size_t Length(const char16_t* s) {
    return s ? std::char_traits<char16_t>::length(s) : 0;
}

// A null or empty set matches nothing, and neither does a NUL unit, since the scan stops at the
// set's terminator.
bool InSet(char16_t ch, const char16_t* set) {
    for (const char16_t* p = set; p && *p; ++p)
        if (*p == ch) return true;
    return false;
}

bool IsBlank(char16_t ch) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return; other Unicode
    // spaces are not blanks here.
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

}  // namespace

CString::CString(const char16_t* s) : m_s(s ? s : u"") {}

CString::CString(const char16_t* s, int length) {
    // Copies exactly this many units, NULs included, so the caller must have that many readable;
    // zero or a negative length leaves the string empty.
    if (s && length > 0) m_s.assign(s, static_cast<std::size_t>(length));
}

CString::CString(char16_t ch, int repeat) {
    if (repeat > 0) m_s.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(const char* utf8) : CString(FromUtf8(utf8 ? utf8 : "")) {}

char16_t CString::GetAt(int index) const {
    // An index equal to the length is refused too, so the terminator cannot be read this way.
    if (index < 0 || index >= GetLength()) throw std::out_of_range("CString index out of range");
    return m_s[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char16_t ch) {
    if (index < 0 || index >= GetLength()) throw std::out_of_range("CString index out of range");
    m_s[static_cast<std::size_t>(index)] = ch;
}

// Only grows the string, keeping its text and filling the new units with NUL. Until ReleaseBuffer
// is called the length includes that filling. The pointer is good only until the string next
// changes its storage.
char16_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_s.resize(static_cast<std::size_t>(minLength));
    return m_s.data();
}

char16_t* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means "up to the first NUL": after GetBuffer(10) on an empty string and
    // writing "hello", the length becomes 5.
    if (newLength < 0) newLength = static_cast<int>(Length(m_s.c_str()));
    // Can shorten but never lengthen, so a length beyond what was reserved is cut to it.
    m_s.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

CString& CString::operator=(const char16_t* s) {
    m_s = s ? s : u"";
    return *this;
}

CString& CString::operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
}

CString& CString::operator+=(const char16_t* s) {
    if (s) m_s += s;
    return *this;
}

CString& CString::operator+=(char16_t ch) {
    m_s += ch;
    return *this;
}

CString& CString::operator+=(const char* utf8) {
    return *this += FromUtf8(utf8 ? utf8 : "");
}

CString operator+(const CString& a, const CString& b) {
    return CString(a.m_s + b.m_s);
}
CString operator+(const CString& a, const char16_t* b) {
    return CString(a.m_s + (b ? b : u""));
}
CString operator+(const char16_t* a, const CString& b) {
    return CString((a ? a : u"") + b.m_s);
}
CString operator+(const CString& a, char16_t b) {
    return CString(a.m_s + b);
}
CString operator+(char16_t a, const CString& b) {
    return CString(a + b.m_s);
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const {
    // The whole length is passed as the count and is cut to what remains after first.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // first must be clamped before count, so that the room left is never negative. On "abcdef",
    // Mid(4, 10) gives "ef"; Mid(-2, 3) gives "abc", as a negative start does not shorten the
    // count.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<std::size_t>(count)));
}

// Stops at the first unit outside the set, so an empty set gives an empty string; SpanExcluding
// would then give the whole string.
CString CString::SpanIncluding(const char16_t* set) const {
    int n = 0;
    while (n < GetLength() && InSet(m_s[static_cast<std::size_t>(n)], set)) ++n;
    return Left(n);
}

CString CString::SpanExcluding(const char16_t* set) const {
    int n = 0;
    while (n < GetLength() && !InSet(m_s[static_cast<std::size_t>(n)], set)) ++n;
    return Left(n);
}

// Start with 0 and pass the same variable back until it turns -1. Runs of separators are skipped,
// so no empty token is returned before the end. With ",a,,b" and "," the calls give "a" (start 3),
// "b" (start 6), then an empty string and -1.
CString CString::Tokenize(const char16_t* tokens, int& start) const {
    if (start < 0) return CString();
    int i = start;
    while (i < GetLength() && InSet(m_s[static_cast<std::size_t>(i)], tokens)) ++i;
    if (i >= GetLength()) {
        start = -1;
        return CString();
    }
    int j = i;
    while (j < GetLength() && !InSet(m_s[static_cast<std::size_t>(j)], tokens)) ++j;
    // Steps over the separator that ended the token; after the last token this lies past the end,
    // which the next call turns into -1.
    start = j + 1;
    return Mid(i, j - i);
}

int CString::Find(char16_t ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    const auto pos = m_s.find(ch, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* sub, int start) const {
    // Unlike the search for a single unit, a start equal to the length is allowed, so an empty
    // text can be found at the very end.
    if (start < 0 || start > GetLength() || !sub) return -1;
    const auto pos = m_s.find(sub, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t ch) const {
    const auto pos = m_s.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char16_t* set) const {
    for (int i = 0; i < GetLength(); ++i)
        if (InSet(m_s[static_cast<std::size_t>(i)], set)) return i;
    return -1;
}

int CString::Replace(char16_t oldCh, char16_t newCh) {
    int n = 0;
    for (auto& c : m_s)
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText) {
    const std::size_t oldLen = Length(oldText);
    // An empty search text would match at the same position for ever, and the loop below would not
    // end.
    if (oldLen == 0) return 0;
    const std::u16string repl = newText ? newText : u"";
    std::u16string out;
    int n = 0;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = m_s.find(oldText, pos, oldLen);
        if (hit == std::u16string::npos) break;
        out.append(m_s, pos, hit - pos);
        out += repl;
        // The search goes on behind the match in the old text, so inserted text is not searched
        // again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
        pos = hit + oldLen;
        ++n;
    }
    // Without a match the string is left untouched; otherwise the tail after the last match still
    // has to be copied.
    if (n) {
        out.append(m_s, pos, std::u16string::npos);
        m_s = std::move(out);
    }
    return n;
}

int CString::Remove(char16_t ch) {
    const auto before = m_s.size();
    std::erase(m_s, ch);
    return static_cast<int>(before - m_s.size());
}

// Not through the text overload: a NUL unit would be an empty text there.
int CString::Insert(int index, char16_t ch) {
    m_s.insert(static_cast<std::size_t>(std::clamp(index, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* s) {
    index = std::clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<std::size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    // A negative index becomes 0 without reducing count, so Delete(-2, 3) removes the first three
    // units.
    if (index < 0) index = 0;
    if (index < GetLength() && count > 0) {
        count = std::min(count, GetLength() - index);
        m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    }
    return GetLength();
}

CString& CString::Trim() {
    // Cutting the right end first leaves fewer units to shift when the left end is erased.
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char16_t ch) {
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const char16_t* set) {
    return TrimRight(set).TrimLeft(set);
}

CString& CString::TrimLeft() {
    std::size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i])) ++i;
    // The leading run is counted first and erased in one go, so the rest is shifted only once.
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char16_t ch) {
    std::size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char16_t* set) {
    std::size_t i = 0;
    while (i < m_s.size() && InSet(m_s[i], set)) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_s.empty() && IsBlank(m_s.back())) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(char16_t ch) {
    while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(const char16_t* set) {
    while (!m_s.empty() && InSet(m_s.back(), set)) m_s.pop_back();
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Compare(const char16_t* s) const {
    const std::u16string_view other = s ? s : u"";
    const int r = std::u16string_view(m_s).compare(other);
    // Reduced to -1, 0 or 1 because the library promises only the sign. The order is by unit
    // value, so it is case-sensitive: "a" (97) sorts after "B" (66).
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool CString::LoadString(UINT id) {
    // Loaded into a local first, so a failed load leaves the current text as it was.
    std::u16string text;
    if (!platform::LoadStringFromChain(id, text)) return false;
    m_s = std::move(text);
    return true;
}

CString LoadText(UINT id) {
    CString text;
    // The result is ignored on purpose of the return value: an id that cannot be loaded gives an
    // empty string.
    text.LoadString(id);
    return text;
}

std::ostream& operator<<(std::ostream& os, const CString& s) {
    return os << s.ToUtf8();
}

void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << s.ToUtf8() << '"';
}
