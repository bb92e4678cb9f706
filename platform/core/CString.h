#pragma once
// The framework's wide text: UTF-16 code units, as stored in archives, cards and exports.
// Only what the system uses is here; semantics follow the framework (indices clamp, a miss is -1).

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/WinTypes.h"

class CString;

// One argument of a printf-style format, captured with its type so that the formatter can check
// each conversion against what it was given (translated formats can differ from the caller's).
struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, WideText, NarrowText, Pointer };
    Kind kind;
    // Width in bytes of the integer the caller passed (1, 2, 4 or 8); "%x" of a negative int
    // prints its 32-bit pattern, as on the original.
    int size = 0;
    union {
        long long i;
        unsigned long long u;
        double d;
        const char16_t* ws;
        const char* ns;
        const void* p;
    };
};

template <class T>
FormatArg MakeFormatArg(const T& v);

class CString {
public:
    using XCHAR = char16_t;

    CString() = default;
    CString(const char16_t* s);  // NOLINT: implicit, as the framework's
    CString(const char16_t* s, int length);
    CString(char16_t ch, int repeat = 1);
    CString(std::u16string s) : m_s(std::move(s)) {}  // NOLINT
    CString(std::u16string_view s) : m_s(s) {}        // NOLINT
    // Source literals are UTF-8; outside 8-bit bytes go through FromAnsi instead.
    CString(const char* utf8);  // NOLINT

    // Size and access. GetAt and SetAt throw std::out_of_range outside the text.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char16_t GetAt(int index) const;
    void SetAt(int index, char16_t ch);
    char16_t operator[](int index) const { return GetAt(index); }
    const char16_t* GetString() const { return m_s.c_str(); }
    operator const char16_t*() const { return m_s.c_str(); }  // NOLINT: the framework's LPCTSTR
    const std::u16string& str() const { return m_s; }
    std::u16string_view view() const { return m_s; }

    // A writable buffer of at least minLength units; ReleaseBuffer(-1) cuts at the first NUL.
    char16_t* GetBuffer(int minLength = 0);
    char16_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Concatenation.
    CString& operator=(const char16_t* s);
    CString& operator+=(const CString& s);
    CString& operator+=(const char16_t* s);
    CString& operator+=(char16_t ch);
    CString& operator+=(const char* utf8);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char16_t* b);
    friend CString operator+(const char16_t* a, const CString& b);
    friend CString operator+(const CString& a, char16_t b);
    friend CString operator+(char16_t a, const CString& b);

    // Extraction: counts and positions are clamped to the text.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char16_t* set) const;
    CString SpanExcluding(const char16_t* set) const;
    // Next token after `start` delimited by any of `tokens`; runs of delimiters give no empty
    // token; at the end `start` becomes -1 and the result is empty.
    CString Tokenize(const char16_t* tokens, int& start) const;

    // Search: -1 when absent.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* set) const;

    // Editing: return the number of replacements or removals, or the new length.
    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* s);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(const char16_t* set);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(const char16_t* set);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(const char16_t* set);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Comparison: <0, 0, >0 by unsigned 16-bit units; NoCase folds case first.
    int Compare(const char16_t* s) const;
    int CompareNoCase(const char16_t* s) const;

    // printf-style formatting with the C library's conversions, in the C locale; "%s" and "%c"
    // take wide arguments (CString, const char16_t*, char16_t) and narrow ones alike.
    template <class... A>
    void Format(const CString& format, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> packed{MakeFormatArg(args)...};
        FormatV(format.GetString(), packed.data(), packed.size());
    }
    // Format from a string-table text; a missing text leaves this string as it was. A
    // translation whose conversions do not take these arguments gives way to the program's own
    // (English) text.
    template <class... A>
    void Format(UINT formatId, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> packed{MakeFormatArg(args)...};
        CString format;
        if (LoadFormat(formatId, packed.data(), packed.size(), format))
            FormatV(format.GetString(), packed.data(), packed.size());
    }
    // The text `id` as a format for these arguments: the translation when it takes them, else the
    // program's own text (when it has one); false when no module holds the text.
    static bool LoadFormat(UINT id, const FormatArg* args, std::size_t count, CString& format);
    template <class... A>
    void AppendFormat(const CString& format, const A&... args) {
        CString piece;
        piece.Format(format, args...);
        m_s += piece.m_s;
    }
    template <class... A>
    static CString Formatted(const CString& format, const A&... args) {
        CString s;
        s.Format(format, args...);
        return s;
    }
    void FormatV(const char16_t* format, const FormatArg* args, std::size_t count);
    // Whether every conversion of the format has an argument of exactly its kind and every
    // argument is used, so that a translated format can be checked before it is trusted.
    template <class... A>
    static bool FormatFits(const CString& format, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> packed{MakeFormatArg(args)...};
        return FormatFitsV(format.GetString(), packed.data(), packed.size());
    }
    static bool FormatFitsV(const char16_t* format, const FormatArg* args, std::size_t count);

    // Text by number through the resource chain; on a miss the contents are kept and the
    // result is false.
    bool LoadString(UINT id);

    // Encodings.
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view utf8);
    // UTF-16 in either byte order, no terminator written; reading stops at a NUL unit when
    // stopAtNul is set.
    std::vector<BYTE> ToUtf16(bool bigEndian) const;
    static CString FromUtf16(const BYTE* bytes, std::size_t byteCount, bool bigEndian, bool stopAtNul = false);
    // The system's ANSI code page (CodePage.h): Windows-1252, one byte per character, or
    // Japanese Shift-JIS, one or two; characters it lacks become '?', byte pairs it does not
    // define U+30FB. Reading stops at a NUL byte when stopAtNul is set (zero-padded fields).
    std::string ToAnsi() const;
    static CString FromAnsi(std::string_view bytes, bool stopAtNul = false);

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.m_s == (b ? b : u""); }
    friend bool operator==(const char16_t* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator!=(const char16_t* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

private:
    std::u16string m_s;
};

// Test output and traces show the text as UTF-8.
std::ostream& operator<<(std::ostream& os, const CString& s);
void PrintTo(const CString& s, std::ostream* os);

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>{}(s.str()); }
};

template <class T>
FormatArg MakeFormatArg(const T& v) {
    FormatArg a{};
    if constexpr (std::is_same_v<T, CString>) {
        a.kind = FormatArg::Kind::WideText;
        a.ws = v.GetString();
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        a.kind = FormatArg::Kind::WideText;
        a.ws = v.c_str();
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char16_t*> ||
                         std::is_same_v<std::decay_t<T>, char16_t*>) {
        a.kind = FormatArg::Kind::WideText;
        a.ws = v;
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        a.kind = FormatArg::Kind::NarrowText;
        a.ns = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        a.kind = FormatArg::Kind::NarrowText;
        a.ns = v.c_str();
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = FormatArg::Kind::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        a.kind = FormatArg::Kind::Signed;
        a.size = sizeof(int);
        a.i = v ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
        a.kind = FormatArg::Kind::Signed;
        a.size = sizeof(int);
        a.i = static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        a.kind = FormatArg::Kind::Signed;
        a.size = sizeof(T);
        a.i = static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = FormatArg::Kind::Unsigned;
        a.size = sizeof(T);
        a.u = static_cast<unsigned long long>(v);
    } else if constexpr (std::is_pointer_v<T>) {
        a.kind = FormatArg::Kind::Pointer;
        a.p = static_cast<const void*>(v);
    } else {
        static_assert(sizeof(T) == 0, "type cannot be formatted");
    }
    return a;
}

// The text of a string resource from the loaded resource chain; empty when no table has it.
CString LoadText(UINT id);
