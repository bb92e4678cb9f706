#include "platform/pdf/Kit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <variant>

#include "platform/core/FileSystem.h"
#include "platform/pdf/Finisher.h"
#include "platform/pdf/Fonts.h"
#include "platform/pdf/TextLayout.h"

namespace platform::pdf {

namespace {

// The largest page PDF readers accept: 200 inches.
constexpr double kMaxPageSide = 14400;
constexpr double kSmallestFitSize = 4;
constexpr double kFitStep = 0.5;

struct GState {
    double width = 1;
    double dashOn = 0, dashOff = 0;
    int join = 0, cap = 0;
    QColor stroke = Qt::black;
    QColor fill = Qt::black;
};

// Drawing steps of a page. A page is drawn in segments, one per stay on it, each starting
// from the default state.
struct OpBegin {};
struct OpEnd {};
struct OpSave {};
struct OpRestore {};
struct OpStroke {
    QPainterPath path;
    QPen pen;
};
struct OpFill {
    QPainterPath path;
    QBrush brush;
};
struct OpFillStroke {
    QPainterPath path;
    QPen pen;
    QBrush brush;
};
struct OpClip {
    QPainterPath path;
};
struct OpImage {
    QImage image;
    QRectF target;
};
struct OpText {
    QTransform transform;
    QColor color;
    QList<QGlyphRun> runs;
    std::optional<QRectF> background;
};
using Op = std::variant<OpBegin, OpEnd, OpSave, OpRestore, OpStroke, OpFill, OpFillStroke, OpClip, OpImage, OpText>;

struct Page {
    double width = 0, height = 0;
    std::vector<Op> ops;
};

struct Flow {
    QString text;
    TextStyle style;
};

struct Cell {
    int column = 1, row = 1;
    TableCell cell;
};

QColor ToQColor(const Color& c) {
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    switch (c.space) {
        case Color::Space::Rgb:
            return QColor::fromRgbF(unit(c.v[0]), unit(c.v[1]), unit(c.v[2]));
        case Color::Space::Cmyk:
            return QColor::fromCmykF(unit(c.v[0]), unit(c.v[1]), unit(c.v[2]), unit(c.v[3]));
        case Color::Space::Gray:
            break;
    }
    return QColor::fromRgbF(unit(c.v[0]), unit(c.v[0]), unit(c.v[0]));
}

QPen MakePen(const GState& s) {
    QPen pen(s.stroke);
    pen.setWidthF(s.width);
    pen.setCapStyle(s.cap == 1 ? Qt::RoundCap : s.cap == 2 ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(s.join == 1 ? Qt::RoundJoin : s.join == 2 ? Qt::BevelJoin : Qt::MiterJoin);
    pen.setMiterLimit(10);  // PDF's default; Qt's is 2
    if (s.dashOn > 0 && s.dashOff > 0) {
        // Qt counts dashes in pen widths, PDF in points.
        const double unit = s.width > 0 ? s.width : 1;
        pen.setDashPattern({s.dashOn / unit, s.dashOff / unit});
    }
    return pen;
}

QRectF Normalised(const Box& b) {
    return QRectF(QPointF(std::min(b.left, b.right), std::min(b.top, b.bottom)),
                  QPointF(std::max(b.left, b.right), std::max(b.top, b.bottom)));
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

void Render(QPainter& p, const Page& page) {
    int depth = 0;
    for (const Op& op : page.ops) {
        std::visit(
            [&](const auto& step) {
                using T = std::decay_t<decltype(step)>;
                if constexpr (std::is_same_v<T, OpBegin>) {
                    p.save();
                    depth = 0;
                } else if constexpr (std::is_same_v<T, OpEnd>) {
                    for (; depth > 0; --depth) p.restore();
                    p.restore();
                } else if constexpr (std::is_same_v<T, OpSave>) {
                    p.save();
                    ++depth;
                } else if constexpr (std::is_same_v<T, OpRestore>) {
                    p.restore();
                    --depth;
                } else if constexpr (std::is_same_v<T, OpStroke>) {
                    p.strokePath(step.path, step.pen);
                } else if constexpr (std::is_same_v<T, OpFill>) {
                    p.fillPath(step.path, step.brush);
                } else if constexpr (std::is_same_v<T, OpFillStroke>) {
                    p.setPen(step.pen);
                    p.setBrush(step.brush);
                    p.drawPath(step.path);
                } else if constexpr (std::is_same_v<T, OpClip>) {
                    p.setClipPath(step.path, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                } else if constexpr (std::is_same_v<T, OpImage>) {
                    p.drawImage(step.target, step.image);
                } else if constexpr (std::is_same_v<T, OpText>) {
                    p.save();
                    p.setWorldTransform(step.transform, true);
                    if (step.background) p.fillRect(*step.background, Qt::white);
                    p.setPen(step.color);
                    for (const QGlyphRun& run : step.runs) p.drawGlyphRun(QPointF(0, 0), run);
                    p.restore();
                }
            },
            op);
    }
}

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

struct Kit::Impl {
    // The open document.
    bool open = false;
    std::string file, temp;
    int fd = -1;
    mode_t mode = 0644;
    DocumentInfo info;
    std::vector<Page> pages;
    int current = 0;

    // State of the current page.
    std::vector<GState> states{GState{}};
    QPainterPath path;
    // A fresh QPainterPath already holds a moveto at the origin, so whether the caller has begun
    // a path is kept here.
    bool pathBegun = false;

    std::map<int, QImage> images;
    std::map<int, std::vector<Cell>> tables;
    std::map<int, Flow> flows;
    int nextHandle = 1;

    GState& state() { return states.back(); }
    Page& page() { return pages[static_cast<std::size_t>(current - 1)]; }

    void Record(Op op) { page().ops.push_back(std::move(op)); }

    void Enter(int number) {
        current = number;
        states.assign(1, GState{});
        ClearPath();
        Record(OpBegin{});
    }

    void Leave() {
        if (current == 0) return;
        Record(OpEnd{});
        current = 0;
        ClearPath();
    }

    void ClearPath() {
        path = QPainterPath();
        path.setFillRule(Qt::WindingFill);
        pathBegun = false;
    }

    void Close() {
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
        fd = -1;
        open = false;
        temp.clear();
        pages.clear();
        current = 0;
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
    d->open = true;
    d->file = path;
    d->temp = temp;
    d->fd = fd;
    d->info = info;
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

    QByteArray rendered;
    {
        QBuffer buffer(&rendered);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(ToQString(d->info.creator));
        auto pageSize = [](const Page& p) {
            return QPageSize(QSizeF(p.width, p.height), QPageSize::Point, QString(), QPageSize::ExactMatch);
        };
        writer.setPageSize(pageSize(d->pages.front()));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter;
        if (!painter.begin(&writer)) {
            d->Close();
            Fail("The PDF renderer could not start.");
        }
        for (std::size_t i = 0; i < d->pages.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(pageSize(d->pages[i]));
                writer.newPage();
            }
            Render(painter, d->pages[i]);
        }
        painter.end();
    }

    std::vector<PageSize> sizes;
    for (const Page& p : d->pages) sizes.push_back({p.width, p.height});
    std::FILE* out = ::fdopen(d->fd, "wb");
    if (!out) {
        const std::string message = SystemError("Cannot write the file", d->file);
        d->Close();
        Fail(message);
    }
    d->fd = -1;  // now owned by `out`
    std::string failure;
    try {
        FinishDocument(std::string(rendered.constData(), static_cast<std::size_t>(rendered.size())), sizes, d->info,
                       protection, out);
    } catch (const std::exception& e) {
        failure = std::string("The PDF document could not be written: ") + e.what();
    }
    if (failure.empty() && (std::fflush(out) != 0 || ::fsync(fileno(out)) != 0))
        failure = SystemError("Cannot write the file", d->file);
    if (std::fclose(out) != 0 && failure.empty()) failure = SystemError("Cannot write the file", d->file);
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
    d->pages.push_back(Page{width, height, {}});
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
    const QColor c = ToQColor(color);
    if (target != ColorTarget::Fill) d->state().stroke = c;
    if (target != ColorTarget::Stroke) d->state().fill = c;
}

void Kit::save() {
    if (d->current == 0) Fail("No page is open for drawing.");
    d->states.push_back(d->state());
    d->Record(OpSave{});
}

void Kit::restore() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (d->states.size() < 2) Fail("The graphic state was restored more often than saved.");
    d->states.pop_back();
    d->Record(OpRestore{});
}

// --- paths ------------------------------------------------------------------------------

void Kit::moveto(double x, double y) {
    d->path.moveTo(x, y);
    d->pathBegun = true;
}

void Kit::lineto(double x, double y) {
    // Without a current point the segment has no start: it becomes one.
    if (!d->pathBegun) d->path.moveTo(x, y);
    d->path.lineTo(x, y);
    d->pathBegun = true;
}

void Kit::curveto(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!d->pathBegun) d->path.moveTo(x1, y1);
    d->path.cubicTo(x1, y1, x2, y2, x3, y3);
    d->pathBegun = true;
}

void Kit::closepath() {
    d->path.closeSubpath();
}

void Kit::rect(double x, double y, double width, double height) {
    d->path.addRect(QRectF(x, y, std::fabs(width), std::fabs(height)));
    d->pathBegun = true;
}

void Kit::circle(double x, double y, double radius) {
    d->path.addEllipse(QPointF(x, y), std::fabs(radius), std::fabs(radius));
    d->pathBegun = true;
}

void Kit::polyline(const std::vector<Point>& points) {
    if (points.empty()) return;
    d->path.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) d->path.lineTo(points[i].x, points[i].y);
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
    if (has_path()) {
        const QPen pen = MakePen(d->state());
        // Curves arrive as one stroke per segment; strokes in a row with the same pen become one
        // path of many subpaths, which draws the same.
        auto* last = d->page().ops.empty() ? nullptr : std::get_if<OpStroke>(&d->page().ops.back());
        if (last && last->pen == pen)
            last->path.addPath(d->path);
        else
            d->Record(OpStroke{d->path, pen});
    }
    endpath();
}

void Kit::fill() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (has_path()) d->Record(OpFill{d->path, QBrush(d->state().fill)});
    endpath();
}

void Kit::fill_stroke() {
    if (d->current == 0) Fail("No page is open for drawing.");
    if (has_path()) d->Record(OpFillStroke{d->path, MakePen(d->state()), QBrush(d->state().fill)});
    endpath();
}

void Kit::clip() {
    if (d->current == 0) Fail("No page is open for drawing.");
    d->Record(OpClip{d->path});
    endpath();
}

void Kit::shade_box(const Box& box, const Color& from, const Color& to, bool vertical) {
    if (d->current == 0) Fail("No page is open for drawing.");
    const QRectF r = Normalised(box);
    QLinearGradient gradient(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    gradient.setColorAt(0, ToQColor(from));
    gradient.setColorAt(1, ToQColor(to));
    QPainterPath area;
    area.addRect(r);
    d->Record(OpSave{});
    d->Record(OpClip{area});
    d->Record(OpFill{area, QBrush(gradient)});
    d->Record(OpRestore{});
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
    d->images[handle] = std::move(image);
    return handle;
}

void Kit::fit_image(int image, const Box& box) {
    if (d->current == 0) Fail("No page is open for drawing.");
    const auto found = d->images.find(image);
    if (found == d->images.end()) Fail("Image " + std::to_string(image) + " is not loaded.");
    const QRectF r = Normalised(box);
    const QSizeF size = found->second.size();
    const double scale = std::min(r.width() / size.width(), r.height() / size.height());
    d->Record(OpImage{found->second, QRectF(r.topLeft(), size * scale)});
}

double Kit::image_width(int image) const {
    const auto found = d->images.find(image);
    return found == d->images.end() ? 0 : found->second.width();
}

double Kit::image_height(int image) const {
    const auto found = d->images.find(image);
    return found == d->images.end() ? 0 : found->second.height();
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

}  // namespace

double Kit::text_width(const std::u16string& text, const TextStyle& style) {
    const std::optional<QFont> font = MakeFont(ToQString(style.font), style.size, style.bold, style.italic);
    if (!font) Fail("The font \"" + QString::fromStdU16String(style.font).toStdString() + "\" is not available.");
    return LayOutText(FlowText(text), *font, style, 0).widest;
}

double Kit::text_height(const std::u16string& text, const TextStyle& style, double width, double height) {
    const std::optional<QFont> font = MakeFont(ToQString(style.font), style.size, style.bold, style.italic);
    if (!font) Fail("The font \"" + QString::fromStdU16String(style.font).toStdString() + "\" is not available.");
    const LaidText laid = LayOutText(FlowText(text), *font, style, width);
    return laid.HeightOf(height > 0 ? laid.LinesWithin(height) : laid.lines.size());
}

int Kit::create_textflow(const std::u16string& text, const TextStyle& style) {
    if (!InstalledFamily(ToQString(style.font)))
        Fail("The font \"" + QString::fromStdU16String(style.font).toStdString() + "\" is not available.");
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
        const std::optional<QFont> font = MakeFont(ToQString(style.font), s, style.bold, style.italic);
        if (!font) Fail("The font \"" + QString::fromStdU16String(style.font).toStdString() + "\" is not available.");
        return LayOutText(f.text, *font, style, std::max(width, 0.01));
    };
    LaidText laid = layOut(size);
    if (fit == Fit::ShrinkToBox) {
        while (size > kSmallestFitSize && (laid.HeightOf(laid.lines.size()) > height + 0.01 || laid.tooWide)) {
            size = std::max(kSmallestFitSize, size - kFitStep);
            laid = layOut(size);
        }
    }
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

    OpText text{frame, ToQColor(style.color), {}, std::nullopt};
    for (std::size_t i = 0; i < count; ++i) text.runs += laid.lines[i].runs;
    if (style.opaque) text.background = QRectF(0, 0, width, block);
    d->Record(std::move(text));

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
