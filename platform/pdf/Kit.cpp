#include "platform/pdf/Kit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "platform/core/FileSystem.h"
#include "platform/pdf/EmbeddedFonts.h"
#include "platform/pdf/Finisher.h"
#include "platform/pdf/Fonts.h"
#include "platform/pdf/ObjectWriter.h"
#include "platform/pdf/TextLayout.h"

namespace platform::pdf {

namespace {

// The largest page PDF readers accept: 200 inches.
constexpr double kMaxPageSide = 14400;
constexpr double kSmallestFitSize = 4;
constexpr double kFitStep = 0.5;
// Page contents are deflated when a stay on the page ends, by default at the fastest level: on
// a page of curves it takes a fifth of the default level's time for a fifth more bytes.
int ContentLevel(Compression compression) {
    return compression == Compression::Default ? 6 : 1;
}
// The outline stroked around a glyph whose face has no bold of its own, in parts of the size.
constexpr double kEmboldening = 0.03;

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Colours are written as RGB, CMYK turned the way the screen turns it, so that a page prints as
// it shows.
Rgb ToRgb(const Color& c) {
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    switch (c.space) {
        case Color::Space::Rgb:
            return {unit(c.v[0]), unit(c.v[1]), unit(c.v[2])};
        case Color::Space::Cmyk: {
            const double k = 1 - unit(c.v[3]);
            return {(1 - unit(c.v[0])) * k, (1 - unit(c.v[1])) * k, (1 - unit(c.v[2])) * k};
        }
        case Color::Space::Gray:
            break;
    }
    return {unit(c.v[0]), unit(c.v[0]), unit(c.v[0])};
}

struct GState {
    double width = 1;
    double dashOn = 0, dashOff = 0;
    int join = 0, cap = 0;
    Rgb stroke, fill;
};

struct PageRecord {
    double width = 0, height = 0;
    int object = 0;
    std::vector<int> contents;  // one stream for each stay on the page that drew something
    std::set<int> fonts, images, shadings;
};

struct ImageRecord {
    QImage image;
    int object = 0;  // written at its first use
};

struct Flow {
    QString text;
    TextStyle style;
};

struct Cell {
    int column = 1, row = 1;
    TableCell cell;
};

QRectF Normalised(const Box& b) {
    return QRectF(QPointF(std::min(b.left, b.right), std::min(b.top, b.bottom)),
                  QPointF(std::max(b.left, b.right), std::max(b.top, b.bottom)));
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

void AppendPoint(std::string& out, double x, double y, const char* op) {
    AppendNumber(out, x);
    out += ' ';
    AppendNumber(out, y);
    out += op;
}

void AppendColor(std::string& out, const Rgb& c, bool stroke) {
    AppendNumber(out, c.r, 3);
    out += ' ';
    AppendNumber(out, c.g, 3);
    out += ' ';
    AppendNumber(out, c.b, 3);
    out += stroke ? " RG\n" : " rg\n";
}

void AppendMatrix(std::string& out, const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22()}) {
        AppendNumber(out, v, 4);
        out += ' ';
    }
    AppendNumber(out, t.dx());
    out += ' ';
    AppendNumber(out, t.dy());
}

void AppendPath(std::string& out, const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            AppendPoint(out, e.x, e.y, " m\n");
        } else if (e.isLineTo()) {
            AppendPoint(out, e.x, e.y, " l\n");
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            AppendPoint(out, e.x, e.y, " ");
            AppendPoint(out, c2.x, c2.y, " ");
            AppendPoint(out, end.x, end.y, " c\n");
            i += 2;
        }
    }
}

// The version the file says it is: at least 1.4 (transparency masks), or the one asked for.
std::string VersionOf(const DocumentInfo& info) {
    if (!std::regex_match(info.pdfVersion, std::regex("1\\.[0-7]"))) return "1.7";
    return info.pdfVersion < "1.4" ? "1.4" : info.pdfVersion;
}

std::string OpenAction(int firstPage, OpenMode mode) {
    const std::string page = std::to_string(firstPage) + " 0 R";
    switch (mode) {
        case OpenMode::FitPage:
            return "[" + page + "/Fit]";
        case OpenMode::FitWidth:
            return "[" + page + "/FitH null]";
        case OpenMode::ActualSize:
            break;
    }
    return "[" + page + "/XYZ null null 1]";
}

// The samples of an image as a reader takes them, its alpha apart when it has any.
void ImageSamples(const QImage& source, std::string& samples, std::string& alpha, bool& gray) {
    // The alpha is kept only when some pixel is not opaque.
    alpha.clear();
    if (source.hasAlphaChannel()) {
        const QImage a = source.convertToFormat(QImage::Format_Alpha8);
        bool translucent = false;
        for (int y = 0; y < a.height() && !translucent; ++y) {
            const uchar* row = a.constScanLine(y);
            for (int x = 0; x < a.width() && !translucent; ++x) translucent = row[x] != 255;
        }
        if (translucent)
            for (int y = 0; y < a.height(); ++y)
                alpha.append(reinterpret_cast<const char*>(a.constScanLine(y)), static_cast<std::size_t>(a.width()));
    }
    gray = alpha.empty() && source.isGrayscale();
    const QImage samplesImage = source.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const std::size_t rowBytes = static_cast<std::size_t>(source.width()) * (gray ? 1 : 3);
    samples.clear();
    samples.reserve(rowBytes * static_cast<std::size_t>(source.height()));
    for (int y = 0; y < samplesImage.height(); ++y)
        samples.append(reinterpret_cast<const char*>(samplesImage.constScanLine(y)), rowBytes);
}

}  // namespace

struct Kit::Impl {
    // The open document, written to its temporary twin as it goes.
    bool open = false;
    std::string file, temp;
    int fd = -1;
    std::FILE* out = nullptr;
    mode_t mode = 0644;
    DocumentInfo info;
    std::unique_ptr<ObjectWriter> writer;
    int catalog = 0, pageTree = 0, infoObject = 0;
    std::vector<PageRecord> pages;
    int current = 0;

    // The stay on the current page: its content so far, the state asked for and the state the
    // content has set (both stacked by save and restore).
    std::string content;
    std::size_t prologue = 0;
    std::vector<GState> states{GState{}};
    std::vector<GState> emitted{GState{}};
    std::string path;
    bool pathBegun = false;

    EmbeddedFonts fonts;
    std::map<int, ImageRecord> images;
    std::map<int, std::vector<Cell>> tables;
    std::map<int, Flow> flows;
    int nextHandle = 1;

    GState& state() { return states.back(); }
    PageRecord& page() { return pages[static_cast<std::size_t>(current - 1)]; }

    void Enter(int number) {
        current = number;
        states.assign(1, GState{});
        emitted.assign(1, GState{});
        ClearPath();
        // The kit draws from the top left, y downwards.
        content = "q 1 0 0 -1 0 ";
        AppendNumber(content, page().height, 4);
        content += " cm\n";
        prologue = content.size();
    }

    void Leave() {
        if (current == 0) return;
        if (content.size() > prologue) {
            for (std::size_t open = states.size(); open > 1; --open) content += "Q\n";
            content += "Q\n";
            const int object = writer->Reserve();
            writer->Stream(object, "", content, true, ContentLevel(info.compression));
            page().contents.push_back(object);
        }
        content.clear();
        content.shrink_to_fit();
        current = 0;
        ClearPath();
    }

    void ClearPath() {
        path.clear();
        pathBegun = false;
    }

    // Brings the content's state to the one asked for, for stroking and/or filling.
    void Sync(bool stroking, bool filling) {
        const GState& want = states.back();
        GState& have = emitted.back();
        if (stroking) {
            if (want.width != have.width) {
                AppendNumber(content, want.width);
                content += " w\n";
            }
            const bool dashed = want.dashOn > 0 && want.dashOff > 0;
            const bool wasDashed = have.dashOn > 0 && have.dashOff > 0;
            if (dashed != wasDashed || (dashed && (want.dashOn != have.dashOn || want.dashOff != have.dashOff))) {
                if (dashed) {
                    content += '[';
                    AppendNumber(content, want.dashOn);
                    content += ' ';
                    AppendNumber(content, want.dashOff);
                    content += "] 0 d\n";
                } else {
                    content += "[] 0 d\n";
                }
            }
            if (want.join != have.join) content += std::to_string(std::clamp(want.join, 0, 2)) + " j\n";
            if (want.cap != have.cap) content += std::to_string(std::clamp(want.cap, 0, 2)) + " J\n";
            if (!(want.stroke == have.stroke)) AppendColor(content, want.stroke, true);
            const Rgb fill = have.fill;
            have = want;
            have.fill = fill;
        }
        if (filling) {
            if (!(want.fill == have.fill)) AppendColor(content, want.fill, false);
            have.fill = want.fill;
        }
    }

    void Paint(const char* op, bool stroking, bool filling) {
        Sync(stroking, filling);
        content += path;
        content += op;
        ClearPath();
    }

    // The first `count` lines of a laid-out text in its frame: glyphs by their ids in the faces
    // they were laid out in, placed where the layout put them; white behind the block when
    // `opaqueWidth` is not negative.
    void DrawText(const QTransform& frame, const QString& source, const LaidText& laid, std::size_t count,
                  const Rgb& color, double opaqueWidth) {
        std::string& c = content;
        c += "q\n";
        AppendMatrix(c, frame);
        c += " cm\n";
        if (opaqueWidth >= 0) {
            c += "1 1 1 rg\n0 0 ";
            AppendPoint(c, opaqueWidth, laid.HeightOf(count), " re f\n");
        }
        AppendColor(c, color, false);
        bool inText = false;
        int face = -2;
        double size = -1;
        bool stroking = false;  // the glyphs' outlines stroked too, to embolden them
        bool strokeSet = false;
        qsizetype lineStart = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const LaidLine& line = laid.lines[i];
            const QStringView lineText =
                QStringView(source).mid(lineStart, std::max<qsizetype>(0, line.sourceEnd - lineStart));
            lineStart = line.sourceEnd;
            for (const QGlyphRun& run : line.runs) {
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                if (glyphs.isEmpty() || positions.size() != glyphs.size()) continue;
                const QRawFont raw = run.rawFont();
                const int runFace = fonts.Use(raw, *writer);
                if (runFace < 0) {
                    // A face that cannot be embedded: its glyphs are drawn as shapes.
                    if (inText) c += "ET\n";
                    inText = false;
                    for (qsizetype g = 0; g < glyphs.size(); ++g) {
                        AppendPath(c, raw.pathForGlyph(glyphs[g]).translated(positions[g]));
                        c += "f\n";
                    }
                    continue;
                }
                fonts.MarkUsed(runFace, glyphs.constData(), static_cast<std::size_t>(glyphs.size()));
                fonts.MapText(runFace, raw, lineText, glyphs.constData(), static_cast<std::size_t>(glyphs.size()));
                page().fonts.insert(runFace);
                if (!inText) {
                    c += "BT\n";
                    inText = true;
                    face = -2;
                }
                const double runSize = raw.pixelSize();
                if (runFace != face || runSize != size) {
                    c += "/" + fonts.ResourceName(runFace) + " ";
                    AppendNumber(c, runSize, 3);
                    c += " Tf\n";
                    face = runFace;
                    size = runSize;
                    if (fonts.Emboldened(runFace) != stroking) {
                        stroking = !stroking;
                        if (stroking) {
                            if (!strokeSet) AppendColor(c, color, true);
                            strokeSet = true;
                            AppendNumber(c, runSize * kEmboldening);
                            c += " w 2 Tr\n";
                        } else {
                            c += "0 Tr\n";
                        }
                    }
                }
                const char* slant = fonts.Slanted(runFace) ? "1 0 0.2 -1 " : "1 0 0 -1 ";
                // Glyphs on one baseline go in one show; where the layout moved a glyph from
                // where the previous one's width ends (kerning, justification), the show moves too.
                double pen = 0;
                for (qsizetype g = 0; g < glyphs.size(); ++g) {
                    const QPointF p = positions[g];
                    if (g == 0 || std::fabs(p.y() - positions[g - 1].y()) > 0.001) {
                        if (g > 0) c += ">]TJ\n";
                        c += slant;
                        AppendPoint(c, p.x(), p.y(), " Tm\n[<");
                        pen = p.x();
                    } else if (size > 0) {
                        // Moves under half a thousandth of the size are the rounding of widths.
                        const double move = std::round((pen - p.x()) * 1000 / size * 10) / 10;
                        if (std::fabs(move) >= 0.5) {
                            c += '>';
                            AppendNumber(c, move, 1);
                            c += '<';
                            pen -= move * size / 1000;
                        }
                    }
                    AppendHex4(c, glyphs[g]);
                    pen += fonts.Width(runFace, glyphs[g]) * size / 1000;
                }
                c += ">]TJ\n";
            }
        }
        if (inText) c += "ET\n";
        c += "Q\n";
    }

    int ImageObject(ImageRecord& record) {
        if (record.object) return record.object;
        std::string samples, alpha;
        bool gray = false;
        ImageSamples(record.image, samples, alpha, gray);
        const std::string size =
            "/Width " + std::to_string(record.image.width()) + "/Height " + std::to_string(record.image.height());
        int mask = 0;
        if (!alpha.empty()) {
            mask = writer->Reserve();
            writer->Stream(mask, "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray/BitsPerComponent 8",
                           alpha, true);
        }
        record.object = writer->Reserve();
        std::string entries = "/Type/XObject/Subtype/Image" + size + "/ColorSpace/" +
                              (gray ? "DeviceGray" : "DeviceRGB") + "/BitsPerComponent 8";
        if (mask) entries += "/SMask " + std::to_string(mask) + " 0 R";
        writer->Stream(record.object, entries, samples, true);
        return record.object;
    }

    void WritePage(const PageRecord& p) {
        std::string d = "<</Type/Page/Parent " + std::to_string(pageTree) + " 0 R/MediaBox[0 0 ";
        AppendNumber(d, p.width, 4);
        d += ' ';
        AppendNumber(d, p.height, 4);
        d += "]/Resources<<";
        if (!p.fonts.empty()) {
            d += "/Font<<";
            for (int face : p.fonts)
                d += "/" + fonts.ResourceName(face) + " " + std::to_string(fonts.Object(face)) + " 0 R";
            d += ">>";
        }
        if (!p.images.empty()) {
            d += "/XObject<<";
            for (int image : p.images) d += "/Im" + std::to_string(image) + " " + std::to_string(image) + " 0 R";
            d += ">>";
        }
        if (!p.shadings.empty()) {
            d += "/Shading<<";
            for (int shading : p.shadings)
                d += "/Sh" + std::to_string(shading) + " " + std::to_string(shading) + " 0 R";
            d += ">>";
        }
        d += ">>";
        if (!p.contents.empty()) {
            d += "/Contents[";
            for (int c : p.contents) d += std::to_string(c) + " 0 R ";
            d.back() = ']';
        }
        d += ">>";
        writer->Begin(p.object);
        writer->Write(d);
        writer->End();
    }

    void Close() {
        writer.reset();
        if (out) {
            std::fclose(out);
            out = nullptr;
            fd = -1;
        }
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
        fd = -1;
        open = false;
        temp.clear();
        pages.clear();
        current = 0;
        content.clear();
        fonts = EmbeddedFonts();
    }
};

Kit::Kit() : d(std::make_unique<Impl>()) {
    EnsureGuiApplication();
}

Kit::Kit(ApplicationReady) : d(std::make_unique<Impl>()) {}

Kit::~Kit() {
    d->Close();
}

void Kit::Fail(const std::string& message) {
    throw Error(message);
}

// --- document ---------------------------------------------------------------------------

void Kit::begin_document(const std::string& path, const DocumentInfo& info) {
    if (d->open) Fail("A document is already open.");
    if (path.empty()) Fail("No file name was given for the document.");
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail("\"" + path + "\" is a folder, not a file.");
        d->mode = st.st_mode & 07777;  // a replaced file keeps its permissions
    } else {
        // Reports hold patient data: a new one is its owner's only, as the temporary file is.
        d->mode = 0600;
    }
    std::string temp;
    const int fd = platform::CreateTemporaryBeside(path, temp);
    if (fd < 0) Fail(SystemError("Cannot create the file", path));
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        const std::string message = SystemError("Cannot create the file", path);
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(message);
    }
    std::setvbuf(out, nullptr, _IOFBF, 1 << 18);
    d->open = true;
    d->file = path;
    d->temp = temp;
    d->fd = fd;
    d->out = out;
    d->info = info;
    d->writer = std::make_unique<ObjectWriter>(out, VersionOf(info));
    d->writer->SetDeflate(info.compression != Compression::None);
    d->catalog = d->writer->Reserve();
    d->pageTree = d->writer->Reserve();
    d->infoObject = d->writer->Reserve();
}

bool Kit::has_document() const {
    return d->open;
}

void Kit::abandon_document() {
    d->Close();
}

void Kit::end_document(const Protection* protection) {
    if (!d->open) Fail("No document is open.");
    d->Leave();
    if (d->pages.empty()) Fail("The document has no page.");

    std::string failure;
    try {
        ObjectWriter& w = *d->writer;
        d->fonts.WriteAll(w);
        for (const PageRecord& p : d->pages) d->WritePage(p);
        std::string kids;
        for (const PageRecord& p : d->pages) kids += std::to_string(p.object) + " 0 R ";
        kids.pop_back();
        w.Begin(d->pageTree);
        w.Write("<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(d->pages.size()) + ">>");
        w.End();
        std::string infoDict = "<<";
        if (!d->info.creator.empty()) infoDict += "/Creator" + TextString(d->info.creator);
        infoDict += "/CreationDate" +
                    TextString(QDateTime::currentDateTimeUtc().toString(u"'D:'yyyyMMddHHmmss'Z'").toStdU16String()) +
                    ">>";
        w.Begin(d->infoObject);
        w.Write(infoDict);
        w.End();
        w.Begin(d->catalog);
        w.Write("<</Type/Catalog/Pages " + std::to_string(d->pageTree) + " 0 R/OpenAction" +
                OpenAction(d->pages.front().object, d->info.openMode) + ">>");
        w.End();
        w.Finish(d->catalog, d->infoObject);
    } catch (const std::exception& e) {
        failure = std::string("The PDF document could not be written: ") + e.what();
    }
    d->writer.reset();
    if (failure.empty() && (std::fflush(d->out) != 0 || std::ferror(d->out) != 0))
        failure = SystemError("Cannot write the file", d->file);
    if (failure.empty() && !protection && ::fsync(d->fd) != 0) failure = SystemError("Cannot write the file", d->file);
    if (failure.empty() && protection) {
        // Protection is laid over the finished file: it is written again, encrypted, and that
        // copy takes the document's place.
        std::string sealedTemp;
        const int fd = platform::CreateTemporaryBeside(d->file, sealedTemp);
        std::FILE* sealed = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!sealed) {
            failure = SystemError("Cannot create the file", d->file);
            if (fd >= 0) ::close(fd);
            if (fd >= 0) ::unlink(sealedTemp.c_str());
        } else {
            try {
                ProtectDocument(d->temp, *protection, sealed);
            } catch (const std::exception& e) {
                failure = std::string("The PDF document could not be written: ") + e.what();
            }
            if (failure.empty() && (std::fflush(sealed) != 0 || ::fsync(fileno(sealed)) != 0))
                failure = SystemError("Cannot write the file", d->file);
            if (std::fclose(sealed) != 0 && failure.empty()) failure = SystemError("Cannot write the file", d->file);
            ::unlink(d->temp.c_str());
            d->temp = sealedTemp;  // renamed into place, or removed on failure
        }
    }
    if (std::fclose(d->out) != 0 && failure.empty()) failure = SystemError("Cannot write the file", d->file);
    d->out = nullptr;
    d->fd = -1;
    if (failure.empty() && ::chmod(d->temp.c_str(), d->mode) != 0)
        failure = SystemError("Cannot write the file", d->file);
    if (failure.empty() && ::rename(d->temp.c_str(), d->file.c_str()) != 0)
        failure = SystemError("Cannot replace the file", d->file);
    if (failure.empty()) {
        d->temp.clear();  // now the document itself
        platform::SyncFolderOf(d->file);
    }
    d->Close();
    if (!failure.empty()) Fail(failure);
}

// --- pages ------------------------------------------------------------------------------

int Kit::begin_page(double width, double height) {
    if (!d->open) Fail("No document is open.");
    if (!(width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide))
        Fail("The page size " + std::to_string(width) + " x " + std::to_string(height) + " points is not possible.");
    d->Leave();
    PageRecord page;
    page.width = width;
    page.height = height;
    page.object = d->writer->Reserve();
    d->pages.push_back(std::move(page));
    d->Enter(static_cast<int>(d->pages.size()));
    return d->current;
}

void Kit::resume_page(int page) {
    if (page < 1 || page > page_count())
        Fail("Page " + std::to_string(page) + " is not in the document (" + std::to_string(page_count()) + " pages).");
    d->Leave();
    d->Enter(page);
}

void Kit::suspend_page() {
    d->Leave();
}

int Kit::current_page() const {
    return d->current;
}

int Kit::page_count() const {
    return static_cast<int>(d->pages.size());
}

double Kit::page_width(int page) const {
    return page >= 1 && page <= page_count() ? d->pages[static_cast<std::size_t>(page - 1)].width : 0;
}

double Kit::page_height(int page) const {
    return page >= 1 && page <= page_count() ? d->pages[static_cast<std::size_t>(page - 1)].height : 0;
}

// --- graphic state ----------------------------------------------------------------------

void Kit::setlinewidth(double width) {
    d->state().width = std::max(0.0, width);
}

void Kit::setdash(double on, double off) {
    d->state().dashOn = std::max(0.0, on);
    d->state().dashOff = std::max(0.0, off);
}

void Kit::setlinejoin(int join) {
    d->state().join = join;
}

void Kit::setlinecap(int cap) {
    d->state().cap = cap;
}

void Kit::setcolor(ColorTarget target, const Color& color) {
    const Rgb c = ToRgb(color);
    if (target != ColorTarget::Fill) d->state().stroke = c;
    if (target != ColorTarget::Stroke) d->state().fill = c;
}

void Kit::save() {
    if (d->current == 0) Fail("No page is open for drawing.");
    d->states.push_back(d->state());
    d->emitted.push_back(d->emitted.back());
    d->content += "q\n";
}

void Kit::restore() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (d->states.size() < 2) Fail("The graphic state was restored more often than saved.");
    d->states.pop_back();
    d->emitted.pop_back();
    d->content += "Q\n";
}

// --- paths ------------------------------------------------------------------------------

void Kit::moveto(double x, double y) {
    AppendPoint(d->path, x, y, " m\n");
    d->pathBegun = true;
}

void Kit::lineto(double x, double y) {
    // Without a current point the segment has no start: it becomes one.
    if (!d->pathBegun) AppendPoint(d->path, x, y, " m\n");
    AppendPoint(d->path, x, y, " l\n");
    d->pathBegun = true;
}

void Kit::curveto(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!d->pathBegun) AppendPoint(d->path, x1, y1, " m\n");
    AppendPoint(d->path, x1, y1, " ");
    AppendPoint(d->path, x2, y2, " ");
    AppendPoint(d->path, x3, y3, " c\n");
    d->pathBegun = true;
}

void Kit::closepath() {
    if (d->pathBegun) d->path += "h\n";
}

void Kit::rect(double x, double y, double width, double height) {
    AppendPoint(d->path, x, y, " ");
    AppendPoint(d->path, std::fabs(width), std::fabs(height), " re\n");
    d->pathBegun = true;
}

void Kit::circle(double x, double y, double radius) {
    const double r = std::fabs(radius);
    const double k = r * 0.5522847498;  // the control distance of a quarter circle
    std::string& p = d->path;
    AppendPoint(p, x + r, y, " m\n");
    AppendPoint(p, x + r, y + k, " ");
    AppendPoint(p, x + k, y + r, " ");
    AppendPoint(p, x, y + r, " c\n");
    AppendPoint(p, x - k, y + r, " ");
    AppendPoint(p, x - r, y + k, " ");
    AppendPoint(p, x - r, y, " c\n");
    AppendPoint(p, x - r, y - k, " ");
    AppendPoint(p, x - k, y - r, " ");
    AppendPoint(p, x, y - r, " c\n");
    AppendPoint(p, x + k, y - r, " ");
    AppendPoint(p, x + r, y - k, " ");
    AppendPoint(p, x + r, y, " c\nh\n");
    d->pathBegun = true;
}

void Kit::polyline(const std::vector<Point>& points) {
    if (points.empty()) return;
    std::string& p = d->path;
    p.reserve(p.size() + points.size() * 16);
    AppendPoint(p, points.front().x, points.front().y, " m\n");
    for (std::size_t i = 1; i < points.size(); ++i) AppendPoint(p, points[i].x, points[i].y, " l\n");
    d->pathBegun = true;
}

bool Kit::has_path() const {
    return d->pathBegun;
}

void Kit::endpath() {
    d->ClearPath();
}

void Kit::stroke() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (has_path()) d->Paint("S\n", true, false);
    endpath();
}

void Kit::fill() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (has_path()) d->Paint("f\n", false, true);
    endpath();
}

void Kit::fill_stroke() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (has_path()) d->Paint("B\n", true, true);
    endpath();
}

void Kit::clip() {
    if (d->current == 0) Fail("No page is open for drawing.");
    // An empty path leaves nothing to draw into.
    if (!has_path()) d->path = "0 0 0 0 re\n";
    d->content += d->path;
    d->content += "W n\n";
    endpath();
}

void Kit::shade_box(const Box& box, const Color& from, const Color& to, bool vertical) {
    if (d->current == 0) Fail("No page is open for drawing.");
    const QRectF r = Normalised(box);
    const Rgb a = ToRgb(from), b = ToRgb(to);
    std::string s = "<</ShadingType 2/ColorSpace/DeviceRGB/Coords[";
    AppendPoint(s, r.left(), r.top(), " ");
    AppendPoint(s, vertical ? r.left() : r.right(), vertical ? r.bottom() : r.top(), "");
    s += "]/Function<</FunctionType 2/Domain[0 1]/N 1/C0[";
    for (double v : {a.r, a.g, a.b}) {
        AppendNumber(s, v, 3);
        s += ' ';
    }
    s.back() = ']';
    s += "/C1[";
    for (double v : {b.r, b.g, b.b}) {
        AppendNumber(s, v, 3);
        s += ' ';
    }
    s.back() = ']';
    s += ">>/Extend[true true]>>";
    const int shading = d->writer->Reserve();
    d->writer->Begin(shading);
    d->writer->Write(s);
    d->writer->End();
    d->page().shadings.insert(shading);
    std::string& c = d->content;
    c += "q\n";
    AppendPoint(c, r.left(), r.top(), " ");
    AppendPoint(c, r.width(), r.height(), " re W n\n");
    c += "/Sh" + std::to_string(shading) + " sh\nQ\n";
}

// --- images and tables ------------------------------------------------------------------

int Kit::load_image(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) Fail("The image file \"" + path + "\" cannot be found.");
    QImageReader reader(name);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "jpg" && format != "png" && format != "bmp" && format != "gif")
        Fail("The image file \"" + path + "\" is not a JPEG, PNG, BMP or GIF picture.");
    QImage image = reader.read();
    if (image.isNull()) Fail("The image file \"" + path + "\" cannot be read: " + reader.errorString().toStdString());
    const int handle = d->nextHandle++;
    d->images[handle] = ImageRecord{std::move(image), 0};
    return handle;
}

void Kit::fit_image(int image, const Box& box) {
    if (d->current == 0) Fail("No page is open for drawing.");
    const auto found = d->images.find(image);
    if (found == d->images.end()) Fail("Image " + std::to_string(image) + " is not loaded.");
    const QRectF r = Normalised(box);
    const QSizeF size = found->second.image.size();
    const double scale = std::min(r.width() / size.width(), r.height() / size.height());
    int object = 0;
    try {
        object = d->ImageObject(found->second);
    } catch (const std::exception& e) {
        Fail(std::string("The image could not be written: ") + e.what());
    }
    d->page().images.insert(object);
    // The image's first row at the top of its box.
    std::string& c = d->content;
    c += "q ";
    AppendNumber(c, size.width() * scale);
    c += " 0 0 ";
    AppendNumber(c, -size.height() * scale);
    c += ' ';
    AppendPoint(c, r.left(), r.top() + size.height() * scale, " cm\n");
    c += "/Im" + std::to_string(object) + " Do\nQ\n";
}

double Kit::image_width(int image) const {
    const auto found = d->images.find(image);
    return found == d->images.end() ? 0 : found->second.image.width();
}

double Kit::image_height(int image) const {
    const auto found = d->images.find(image);
    return found == d->images.end() ? 0 : found->second.image.height();
}

void Kit::close_image(int image) {
    d->images.erase(image);
}

int Kit::add_table_cell(int table, int column, int row, const TableCell& cell) {
    if (table >= 0 && !d->tables.count(table)) Fail("Table " + std::to_string(table) + " does not exist.");
    if (column < 1 || row < 1) Fail("Table cells count their columns and rows from 1.");
    if (!d->images.count(cell.image)) Fail("A table cell needs a loaded image; other cells are not supported.");
    if (table < 0) table = d->nextHandle++;
    d->tables[table].push_back(Cell{column, row, cell});
    return table;
}

bool Kit::fit_table(int table, const Box& box) {
    const auto found = d->tables.find(table);
    if (found == d->tables.end()) Fail("Table " + std::to_string(table) + " does not exist.");
    int columns = 1, rows = 1;
    for (const Cell& c : found->second) {
        columns = std::max(columns, c.column);
        rows = std::max(rows, c.row + std::max(1, c.cell.rowSpan) - 1);
    }
    const QRectF r = Normalised(box);
    const double w = r.width() / columns, h = r.height() / rows;
    for (const Cell& c : found->second) {
        const double m = std::max(0.0, c.cell.margin);
        const double left = r.left() + (c.column - 1) * w, top = r.top() + (c.row - 1) * h;
        const double bottom = top + std::max(1, c.cell.rowSpan) * h;
        fit_image(c.cell.image,
                  Box{left + m, top + m, std::max(left + m, left + w - m), std::max(top + m, bottom - m)});
    }
    return true;
}

void Kit::delete_table(int table) {
    d->tables.erase(table);
}

// --- text -------------------------------------------------------------------------------

namespace {

QString FlowText(const std::u16string& text) {
    QString s = ToQString(text);
    s.remove(QLatin1Char('\r'));
    return s;
}

std::string Unavailable(const std::u16string& face) {
    return "The font \"" + QString::fromStdU16String(face).toStdString() + "\" is not available.";
}

}  // namespace

double Kit::text_width(const std::u16string& text, const TextStyle& style) {
    const std::shared_ptr<const LaidText> laid = LayOutText(FlowText(text), style, style.size, 0);
    if (!laid) Fail(Unavailable(style.font));
    return laid->widest;
}

double Kit::text_height(const std::u16string& text, const TextStyle& style, double width, double height) {
    const std::shared_ptr<const LaidText> laid = LayOutText(FlowText(text), style, style.size, width);
    if (!laid) Fail(Unavailable(style.font));
    return laid->HeightOf(height > 0 ? laid->LinesWithin(height) : laid->lines.size());
}

int Kit::create_textflow(const std::u16string& text, const TextStyle& style) {
    if (!HasInstalledFamily(style.font)) Fail(Unavailable(style.font));
    const int handle = d->nextHandle++;
    d->flows[handle] = Flow{FlowText(text), style};
    return handle;
}

FitResult Kit::fit_textflow(int flow, const Box& box, Fit fit) {
    if (d->current == 0) Fail("No page is open for drawing.");
    const auto found = d->flows.find(flow);
    if (found == d->flows.end()) Fail("Text flow " + std::to_string(flow) + " does not exist.");
    Flow& f = found->second;
    const TextStyle& style = f.style;
    FitResult result;
    result.fontSize = style.size;
    if (f.text.isEmpty()) return result;

    // The text is laid out in the box's own frame: turned a quarter, its width is the box height.
    const QRectF r = Normalised(box);
    const bool turned = style.orientation == Orientation::Down || style.orientation == Orientation::Up;
    const double width = turned ? r.height() : r.width();
    const double height = turned ? r.width() : r.height();

    double size = style.size;
    auto layOut = [&](double s) {
        std::shared_ptr<const LaidText> laid = LayOutText(f.text, style, s, std::max(width, 0.01));
        if (!laid) Fail(Unavailable(style.font));
        return laid;
    };
    std::shared_ptr<const LaidText> shared = layOut(size);
    if (fit == Fit::ShrinkToBox) {
        while (size > kSmallestFitSize && (shared->HeightOf(shared->lines.size()) > height + 0.01 || shared->tooWide)) {
            size = std::max(kSmallestFitSize, size - kFitStep);
            shared = layOut(size);
        }
    }
    const LaidText& laid = *shared;
    const std::size_t count = laid.LinesWithin(height);
    const double block = laid.HeightOf(count);
    double offset = 0;
    if (style.vAlign == VAlign::Center) offset = (height - block) / 2;
    if (style.vAlign == VAlign::Bottom) offset = height - block;

    QTransform frame;
    switch (style.orientation) {
        case Orientation::Down:
            frame.translate(r.right(), r.top()).rotate(90);
            break;
        case Orientation::UpsideDown:
            frame.translate(r.right(), r.bottom()).rotate(180);
            break;
        case Orientation::Up:
            frame.translate(r.left(), r.bottom()).rotate(-90);
            break;
        case Orientation::Normal:
            frame.translate(r.left(), r.top());
            break;
    }
    frame.translate(0, offset);

    d->DrawText(frame, f.text, laid, count, ToRgb(style.color), style.opaque ? width : -1);

    f.text = f.text.mid(count > 0 ? laid.lines[count - 1].sourceEnd : 0);
    result.complete = f.text.isEmpty();
    result.lines = static_cast<int>(count);
    result.fontSize = size;
    result.height = block;
    return result;
}

void Kit::delete_textflow(int flow) {
    d->flows.erase(flow);
}

}  // namespace platform::pdf
