/*
 * Turns LOGFONT descriptions into Qt fonts and measures them. The creating methods of CFont funnel
 * into CreateFontIndirect, which stores both the description and the QFont built by ToQFont in one
 * handle. ToQFont maps the face to a family and, for cell heights, searches for the pixel size by
 * way of MetricsOf. Measured values are cached: cell sizes in a map shared under a mutex, advances
 * and metrics separately in each thread.
 */
#include "platform/ui/CFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/ui/CDC.h"
#include "platform/ui/detail/FontMetrics.h"
#include "platform/ui/detail/GdiHandles.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

using platform::ui::detail::FontHandle;

namespace platform::ui {
namespace {

struct FaceMap {
    const char16_t* face;
    const char16_t* family;
};

// Searched from the top without regard to case, and the first match wins. A face that is not
// listed goes to Qt under its own name.
constexpr std::array kFaces{
    FaceMap{u"Arial", u"Liberation Sans"},
    FaceMap{u"MS Shell Dlg", u"Liberation Sans"},
    FaceMap{u"MS Shell Dlg 2", u"Liberation Sans"},
    FaceMap{u"MS Sans Serif", u"Liberation Sans"},
    FaceMap{u"Microsoft Sans Serif", u"Liberation Sans"},
    FaceMap{u"Helvetica", u"Liberation Sans"},
    FaceMap{u"Tahoma", u"Liberation Sans"},
    FaceMap{u"System", u"Liberation Sans"},
    FaceMap{u"Times New Roman", u"Liberation Serif"},
    FaceMap{u"Times", u"Liberation Serif"},
    FaceMap{u"Courier New", u"Liberation Mono"},
    FaceMap{u"Courier", u"Liberation Mono"},
    FaceMap{u"Verdana", u"DejaVu Sans"},
    FaceMap{u"MS Mincho", u"IPAMincho"},
    FaceMap{u"\xFF2D\xFF33 \x660E\x671D", u"IPAMincho"},  // the face's Japanese name
};

QString ToQString(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

// Pixel size (em) of a font whose cell (ascent + descent) is `cell` pixels: the largest whose
// cell does not exceed it.
int EmForCell(const QString& family, int cell) {
    // The search below builds and measures several fonts, so its result is kept for each pair of
    // family and cell height. The map is shared by threads, and the lock is held through the
    // search as well.
    static std::mutex m;
    static std::map<std::pair<QString, int>, int> known;
    std::lock_guard g(m);
    if (auto it = known.find({family, cell}); it != known.end()) return it->second;
    const auto cellOf = [&](int em) {
        QFont f(family);
        f.setPixelSize(em);
        return detail::MetricsOf(f).height;
    };
    // Starts from an estimate of eight tenths of the cell, 12 for a cell of 16, then steps down
    // while the cell is too tall and up while the next size still fits. The result is at least 1,
    // even where the cell of that size exceeds the request.
    int em = std::max(1, cell * 8 / 10);
    while (em > 1 && cellOf(em) > cell) --em;
    while (cellOf(em + 1) <= cell) ++em;
    known[{family, cell}] = em;
    return em;
}

}  // namespace

CString MapFontFace(const CString& face) {
    for (const FaceMap& f : kFaces)
        if (face.CompareNoCase(f.face) == 0) return CString(f.family);
    return face.IsEmpty() ? CString(u"Liberation Sans") : face;
}

QFont ToQFont(const LOGFONT& lf) {
    CString face(lf.lfFaceName);
    if (face.GetLength() > LF_FACESIZE - 1) face = face.Left(LF_FACESIZE - 1);
    const QString family = ToQString(MapFontFace(face));
    QFont f(family);
    // A height of -12 sets 12 pixels directly, while 12 asks for the largest size whose ascent and
    // descent together fit in 12 pixels.
    if (lf.lfHeight < 0)
        f.setPixelSize(-lf.lfHeight);
    else if (lf.lfHeight > 0)
        f.setPixelSize(EmForCell(family, lf.lfHeight));
    else
        f.setPixelSize(EmForCell(family, 16));  // the platform's default height
    // Zero or less means no preference and becomes normal weight; the rest is clamped to the range
    // of 1 to 1000 that Qt accepts.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);  // the original's text output does not kern
    f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
    // Must come after size, weight and style are set, because the natural average is measured on
    // the font as built so far. A width of 9 against an average of 6 gives a stretch of 150
    // percent.
    if (lf.lfWidth > 0) {
        // An explicit average width stretches the font against its natural average.
        const QFontMetricsF fm(f);
        if (fm.averageCharWidth() > 0)
            f.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / fm.averageCharWidth())), 1, 4000));
    }
    return f;
}

LOGFONT MakeLogFont(const char16_t* face, int height, int weight) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Stops one short of the array's end, so the zero from the initialisation above still
    // terminates a face that is too long. A null face leaves the name empty, which maps to the
    // default family.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return lf;
}

namespace detail {

namespace {

// What a font and a text measure, for the last few thousand asked in this thread; a font
// compares equal only where it measures the same.
struct AdvanceKey {
    QFont font;
    QString text;
    bool operator==(const AdvanceKey&) const = default;
};

// Hashes the same two fields that the equality compares, so equal keys get equal hashes; a field
// added to the key belongs in both.
size_t qHash(const AdvanceKey& key, size_t seed) {
    return qHashMulti(seed, key.font, key.text);
}

constexpr qsizetype kKeptMeasures = 4096;

}  // namespace

int AdvanceOf(const QFont& font, const QString& text) {
    thread_local QHash<AdvanceKey, int> kept;
    AdvanceKey key{font, text};
    if (const auto it = kept.constFind(key); it != kept.constEnd()) return it.value();
    // A full cache is emptied as a whole rather than entry by entry, which bounds its memory
    // without tracking use.
    if (kept.size() >= kKeptMeasures) kept.clear();
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    kept.insert(std::move(key), advance);
    return advance;
}

Metrics MetricsOf(const QFont& font) {
    thread_local QHash<QFont, Metrics> kept;
    if (const auto it = kept.constFind(font); it != kept.constEnd()) return it.value();
    if (kept.size() >= kKeptMeasures) kept.clear();
    const QFontMetricsF f(font);
    const QFontMetrics i(font);
    // A hair below a whole pixel stays that pixel: the design units divide exactly there.
    const auto up = [](double v) { return static_cast<int>(std::ceil(v - 1e-3)); };
    // Ascent and descent are rounded up separately and the height is their sum, so the three
    // always agree. An ascent of 14.2 gives 15, while 14.0005 gives 14 because of the small
    // allowance.
    Metrics m{};
    m.ascent = up(f.ascent());
    m.descent = up(f.descent());
    m.height = m.ascent + m.descent;
    // The part of the cell beyond the em. A font sized in points reports a pixel size of -1, so
    // the metrics' height stands in for the em there.
    m.internalLeading = std::max(0, m.height - (font.pixelSize() > 0 ? font.pixelSize() : i.height()));
    m.externalLeading = std::max(0, i.leading());
    m.averageWidth = i.averageCharWidth();
    m.maxWidth = i.maxWidth();
    kept.insert(font, m);
    return m;
}

}  // namespace detail
}  // namespace platform::ui

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    if (!font) return FALSE;
    auto* h = new FontHandle;
    h->log = *font;
    // Terminates the name before ToQFont reads it as a string. The stored description otherwise
    // stays as requested, so GetLogFont reports the caller's face and not the mapped family.
    h->log.lfFaceName[LF_FACESIZE - 1] = 0;
    h->font = platform::ui::ToQFont(h->log);
    platform::ui::detail::Adopt(*this, h);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName) {
    LOGFONT lf = platform::ui::MakeLogFont(faceName, height, weight);
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
    // The height field carries tenths of a point here until CreatePointFontIndirect converts it.
    LOGFONT lf = platform::ui::MakeLogFont(faceName, pointSize, FW_NORMAL);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
    if (!font) return FALSE;
    // Converts in a copy, so the caller's description keeps its height in points. At 96 dpi, 90 (9
    // points) becomes 90 * 96 / 720 = 12 and is stored as -12, a character height; the sign of the
    // input does not matter.
    LOGFONT lf = *font;
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // Tenths of a point to a character height in pixels, rounded half away from zero.
    lf.lfHeight = -static_cast<LONG>(std::lround(std::abs(font->lfHeight) * dpi / 720.0));
    return CreateFontIndirect(&lf);
}

// Returns the number of bytes written, or 0 without touching the target when there is no font or
// no target.
int CFont::GetLogFont(LOGFONT* font) const {
    if (!m_hObject || !font) return 0;
    *font = static_cast<const FontHandle*>(m_hObject)->log;
    return sizeof(LOGFONT);
}

CFont::operator HFONT() const {
    return static_cast<HFONT>(m_hObject);
}

CFont* CFont::FromHandle(HFONT handle) {
    return static_cast<CFont*>(CGdiObject::FromHandle(handle));
}
