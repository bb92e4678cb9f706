#include "platform/pdf/ObjectWriter.h"

#include <libdeflate.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace platform::pdf {

void AppendNumber(std::string& out, double value, int decimals) {
    static constexpr std::int64_t kScale[] = {1, 10, 100, 1000, 10000};
    decimals = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
    // Readers keep reals to about five significant digits past 32767; nothing the kit draws is
    // that far out, and a runaway value must not write an exponent.
    if (!std::isfinite(value)) value = 0;
    value = std::fmax(-1e9, std::fmin(1e9, value));
    const std::int64_t scale = kScale[decimals];
    std::int64_t n = std::llround(value * static_cast<double>(scale));
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char digits[24];
    int length = 0;
    std::int64_t whole = n / scale, part = n % scale;
    do {
        digits[length++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (length > 0) out += digits[--length];
    if (part != 0) {
        int width = decimals;
        while (part % 10 == 0) {
            part /= 10;
            --width;
        }
        char fraction[8];
        for (int i = width - 1; i >= 0; --i) {
            fraction[i] = static_cast<char>('0' + part % 10);
            part /= 10;
        }
        out += '.';
        out.append(fraction, static_cast<std::size_t>(width));
    }
}

void AppendHex4(std::string& out, unsigned value) {
    static const char kHex[] = "0123456789ABCDEF";
    for (int shift : {12, 8, 4, 0}) out += kHex[(value >> shift) & 0xf];
}

// A whole-buffer compressor writes the same zlib streams at the same levels as zlib, in about
// a third of its time. Each thread keeps the last one it made: making one clears its tables.
std::string Deflate(std::string_view data, int level) {
    level = level < 0 ? 6 : level > 12 ? 12 : level;
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, Free> kept;
    thread_local int keptLevel = -1;
    if (!kept || keptLevel != level) {
        kept.reset(libdeflate_alloc_compressor(level));
        keptLevel = kept ? level : -1;
        if (!kept) throw std::runtime_error("the compressor could not start");
    }
    std::string out(libdeflate_zlib_compress_bound(kept.get(), data.size()), '\0');
    const std::size_t size = libdeflate_zlib_compress(kept.get(), data.data(), data.size(), out.data(), out.size());
    if (size == 0) throw std::runtime_error("a stream could not be compressed");
    out.resize(size);
    return out;
}

std::string TextString(const std::u16string& text) {
    bool plain = true;
    for (char16_t c : text) plain = plain && c >= 0x20 && c < 0x7f;
    std::string out = "(";
    if (plain) {
        for (char16_t c : text) {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
        return out + ")";
    }
    // Hexadecimal, so that no byte needs escaping.
    out = "<FEFF";
    for (char16_t c : text) AppendHex4(out, c);
    return out + ">";
}

ObjectWriter::ObjectWriter(std::FILE* out, const std::string& version) : m_out(out) {
    // The second line's high bytes tell transfer programs the file is binary.
    Write("%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n");
}

int ObjectWriter::Reserve() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size() - 1);
}

void ObjectWriter::Begin(int object) {
    m_offsets[static_cast<std::size_t>(object)] = m_offset;
    Write(std::to_string(object) + " 0 obj\n");
}

void ObjectWriter::Write(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), m_out);
    m_offset += text.size();
}

void ObjectWriter::End() {
    Write("\nendobj\n");
}

void ObjectWriter::Stream(int object, std::string_view entries, std::string_view data, bool deflate, int level) {
    deflate = deflate && m_deflate;
    std::string packed;
    if (deflate) {
        packed = Deflate(data, level);
        data = packed;
    }
    Begin(object);
    std::string head = "<<";
    head += entries;
    if (deflate) head += "/Filter/FlateDecode";
    head += "/Length " + std::to_string(data.size()) + ">>\nstream\n";
    Write(head);
    Write(data);
    Write("\nendstream");
    End();
}

void ObjectWriter::Finish(int root, int info) {
    // A number reserved and never written still names an object, so the table has no free entries.
    for (std::size_t i = 1; i < m_offsets.size(); ++i)
        if (m_offsets[i] == 0) {
            Begin(static_cast<int>(i));
            Write("null");
            End();
        }
    const std::uint64_t start = m_offset;
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f\r\n";
    char entry[24];
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        std::snprintf(entry, sizeof entry, "%010llu 00000 n\r\n", static_cast<unsigned long long>(m_offsets[i]));
        table += entry;
    }
    table += "trailer\n<</Size " + std::to_string(m_offsets.size()) + "/Root " + std::to_string(root) + " 0 R";
    if (info > 0) table += "/Info " + std::to_string(info) + " 0 R";
    table += ">>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
    Write(table);
}

bool ObjectWriter::Failed() const {
    return std::ferror(m_out) != 0;
}

}  // namespace platform::pdf
