#pragma once
// The file layer of the kit's PDF documents: numbered objects written in any order as they are
// ready, each one's offset kept for the cross-reference table at the end, and the small pieces of
// PDF syntax the kit's objects are made of.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {

// Appends a number with at most `decimals` decimals (0 to 4), trailing zeros left out.
void AppendNumber(std::string& out, double value, int decimals = 4);

// Appends the four hexadecimal digits of a two-byte code (glyph ids, UTF-16 units).
void AppendHex4(std::string& out, unsigned value);

// Deflates `data` into a zlib stream at zlib's `level` (0 to 9; below 0, its default).
std::string Deflate(std::string_view data, int level);

// A PDF text string: plain when it is printable ASCII, else UTF-16BE with its byte-order mark.
std::string TextString(const std::u16string& text);

class ObjectWriter {
public:
    // Writes the header at once; `out` stays the caller's.
    ObjectWriter(std::FILE* out, const std::string& version);

    int Reserve();  // a new object number, its object written later
    void Begin(int object);
    void Write(std::string_view text);
    void End();
    // A whole stream object; `entries` are the dictionary's own besides /Length (and /Filter when
    // deflated).
    void Stream(int object, std::string_view entries, std::string_view data, bool deflate, int level = 6);
    // false: every stream is written as it is, whatever its caller asks (a document without
    // compression).
    void SetDeflate(bool deflate) { m_deflate = deflate; }
    // The cross-reference table and the trailer; objects reserved and never written become null.
    void Finish(int root, int info);

    bool Failed() const;

private:
    std::FILE* m_out;
    std::uint64_t m_offset = 0;
    bool m_deflate = true;
    std::vector<std::uint64_t> m_offsets{0};  // by object number; 0: not written
};

}  // namespace platform::pdf
