/*
 * Paints shapes into a row-major array of RGBA pixels and encodes the result as a PNG without a
 * compression library. Shape writes end in Set, which drops coordinates off the canvas, so a shape
 * may overhang the edge. Discs, and the lines strung from them, blend with what lies beneath,
 * while the other shapes test pixel centres or whole pixels and overwrite; the order of drawing
 * therefore decides the picture. ToPng reads the finished pixels and wraps them with the chunk and
 * checksum helpers.
 */
#include "common/resources/PictureCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace common::resources {

namespace {

// Remainders of the 256 byte values under the reflected CRC-32 polynomial that PNG uses. Entry
// 128, for example, shifts down to 1 in seven steps, and the eighth step gives 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The inversion on entry undoes the one on exit, so an earlier result may be passed as crc to
// continue over more data. The table is a local static, hence ready even when a picture is encoded
// during static initialisation.
std::uint32_t Crc32(const BYTE* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = MakeCrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<BYTE>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(v >> shift));
}

// The length counts the data alone, but the checksum also covers the four type letters, which is
// why start is taken after the length is written.
void PutChunk(std::vector<BYTE>& out, const char type[4], const std::vector<BYTE>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// Coverage must lie in 0 to 1, or the cast to a byte would wrap. Half coverage of 30 over 255
// gives 142.5, rounded to 143.
BYTE Blend(BYTE under, BYTE over, double coverage) {
    return static_cast<BYTE>(std::lround(under + (over - under) * coverage));
}

}  // namespace

// The product is formed as an int before the cast, so the sides must not be negative and their
// product must fit an int.
PictureCanvas::PictureCanvas(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), fill) {}

Rgba PictureCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return kClear;
    return m_pixels[static_cast<std::size_t>(y * m_width + x)];
}

void PictureCanvas::Set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y * m_width + x)] = colour;
}

void PictureCanvas::FillRect(int left, int top, int right, int bottom, Rgba colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Set(x, y, colour);
}

// Clamping moves the point to the nearest spot of the inner rectangle spanned by the corner
// centres; beside a straight edge one difference is 0, so only corners are rounded. With a 10 x 10
// shape and radius 4, (0.5, 0.5) clamps to (4, 4), and 24.5 exceeds 16: outside. The radius must
// not exceed half of either side, because std::clamp needs ordered bounds.
bool PictureCanvas::InRoundRect(double x, double y, int left, int top, int right, int bottom, int radius) const {
    if (x < left || y < top || x >= right || y >= bottom) return false;
    const double cx = std::clamp(x, left + radius + 0.0, right - radius + 0.0);
    const double cy = std::clamp(y, top + radius + 0.0, bottom - radius + 0.0);
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= radius * radius + 0.0;
}

void PictureCanvas::FillRoundRect(int left, int top, int right, int bottom, int radius, Rgba colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (InRoundRect(x + 0.5, y + 0.5, left, top, right, bottom, radius)) Set(x, y, colour);
}

// A pixel belongs to the frame if it is in the shape but not in the same shape shrunk by one
// pixel, so the interior keeps what was there.
void PictureCanvas::FrameRoundRect(int left, int top, int right, int bottom, int radius, Rgba colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (InRoundRect(x + 0.5, y + 0.5, left, top, right, bottom, radius) &&
                !InRoundRect(x + 0.5, y + 0.5, left + 1, top + 1, right - 1, bottom - 1, std::max(0, radius - 1)))
                Set(x, y, colour);
}

void PictureCanvas::FillCircle(double cx, double cy, double radius, Rgba colour) {
    const int x0 = static_cast<int>(std::floor(cx - radius - 1));
    const int x1 = static_cast<int>(std::ceil(cx + radius + 1));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1));
    const int y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage falls from 1 to 0 across one pixel centred on the rim: for radius 3 it is 1
            // at distance 2.5, one half at 3 and 0 at 3.5.
            const double coverage = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            if (coverage <= 0) continue;
            const Rgba under = At(x, y);
            // Taking the larger alpha keeps an opaque background opaque under a soft edge.
            Set(x, y,
                {Blend(under.r, colour.r, coverage), Blend(under.g, colour.g, coverage),
                 Blend(under.b, colour.b, coverage), std::max(under.a, static_cast<BYTE>(colour.a * coverage))});
        }
}

void PictureCanvas::Line(double x0, double y0, double x1, double y1, double width, Rgba colour) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Discs sit about half a pixel apart and give the line round ends reaching width / 2 past its
    // end points. At least one step keeps the division below valid for a line of no length.
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        FillCircle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour);
    }
}

void PictureCanvas::FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour) {
    const auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Dividing by the signed area makes the three weights positive inside for either order of the
    // corners. Corners in one line give 0 and draw nothing.
    const double area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0) return;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double a = edge(x1, y1, x2, y2, px, py) / area;
            const double b = edge(x2, y2, x0, y0, px, py) / area;
            const double c = edge(x0, y0, x1, y1, px, py) / area;
            if (a >= 0 && b >= 0 && c >= 0) Set(x, y, colour);
        }
}

void PictureCanvas::VerticalGradient(int left, int top, int right, int bottom, Rgba topColour, Rgba bottomColour) {
    // Counts the gaps between rows, so the last row gets bottomColour exactly: five rows use 0,
    // 0.25, 0.5, 0.75 and 1. A single row gets topColour.
    const int rows = std::max(1, bottom - top - 1);
    for (int y = top; y < bottom; ++y) {
        const double t = static_cast<double>(y - top) / rows;
        const Rgba c{Blend(topColour.r, bottomColour.r, t), Blend(topColour.g, bottomColour.g, t),
                     Blend(topColour.b, bottomColour.b, t), Blend(topColour.a, bottomColour.a, t)};
        for (int x = left; x < right; ++x) Set(x, y, c);
    }
}

void PictureCanvas::ClipRoundRect(int left, int top, int right, int bottom, int radius, Rgba outside) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (!InRoundRect(x + 0.5, y + 0.5, left, top, right, bottom, radius)) Set(x, y, outside);
}

void PictureCanvas::FillShadedRoundRect(int left, int top, int right, int bottom, int radius, int inset, Rgba border,
                                        Rgba topColour, Rgba bottomColour) {
    FillRoundRect(left, top, right, bottom, radius, border);
    const int w = right - left - 2 * inset;
    const int h = bottom - top - 2 * inset;
    // With no room inside the inset, the plain shape in the border colour remains.
    if (w <= 0 || h <= 0) return;
    const int inner = std::max(radius - inset, 1);
    // The blend is painted on a canvas of its own so that only its rounded part is copied over the
    // border.
    PictureCanvas fill(w, h, kMagenta);
    fill.VerticalGradient(0, 0, w, h, topColour, bottomColour);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (fill.InRoundRect(x + 0.5, y + 0.5, 0, 0, w, h, inner))
                Set(x + left + inset, y + top + inset, fill.At(x, y));
}

// Pixels outside the rounded corners are left alone and keep the canvas's earlier colour.
void PictureCanvas::FillButtonFace(int radius, Rgba border, Rgba top, Rgba bottom) {
    FillShadedRoundRect(0, 0, m_width, m_height, radius, 1, border, top, bottom);
}

std::vector<BYTE> PictureCanvas::ToPng() const {
    std::vector<BYTE> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<BYTE> header;
    PutBig32(header, static_cast<std::uint32_t>(m_width));
    PutBig32(header, static_cast<std::uint32_t>(m_height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filter, no interlace
    PutChunk(png, "IHDR", header);

    std::vector<BYTE> raw;
    raw.reserve(static_cast<std::size_t>(m_height * (1 + 4 * m_width)));
    for (int y = 0; y < m_height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < m_width; ++x) {
            const Rgba p = At(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    // A zlib stream of stored blocks: the pictures are small, compression buys nothing here.
    std::vector<BYTE> z{0x78, 0x01};
    std::size_t offset = 0;
    // The loop body runs at least once, so even empty data gets its closing block.
    do {
        // A stored block holds its length in 16 bits, hence the limit of 65535.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, low byte first. A 45 x 45 picture has 45 * 181 = 8145
        // bytes, written as D1 1F 2E E0.
        z.push_back(static_cast<BYTE>(n & 0xFF));
        z.push_back(static_cast<BYTE>(n >> 8));
        z.push_back(static_cast<BYTE>(~n & 0xFF));
        z.push_back(static_cast<BYTE>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                 raw.begin() + static_cast<std::ptrdiff_t>(offset + n));
        offset += n;
    } while (offset < raw.size());
    // Adler-32 over the unpacked bytes ends the zlib stream, high byte first, unlike the block
    // lengths.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (BYTE byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace common::resources
