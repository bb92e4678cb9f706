#pragma once
// The PDF kit: a document of pages of any size drawn in points from the top left, with paths,
// graphic state, colours, axial shading, images, text flows and image tables.
//
// The report layer returns to earlier pages and numbers them at the end, so a page can be left and
// taken up again: each stay on it is its own content stream. Objects go to the file's temporary
// twin as they are ready; the fonts, the page tree and the cross-reference table at the end, and
// qpdf lays protection over the finished file when it is asked for. The file appears at its name
// only when it is complete.
//
// The operation names are the ones the report and graph code calls. Every failure goes
// through Fail, which a derived class may turn into its own exception.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pdf/Types.h"

namespace platform::pdf {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Kit {
public:
    Kit();
    virtual ~Kit();
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    // Document. begin_document creates the file's temporary twin at once, so that a path that
    // cannot be written fails here; end_document writes what is left and renames it into place.
    // A document that is never ended leaves nothing behind.
    void begin_document(const std::string& path, const DocumentInfo& info);
    void end_document(const Protection* protection = nullptr);
    void abandon_document();
    bool has_document() const;

    // Pages, numbered from 1. begin_page appends a page and makes it current; resume_page
    // returns to an earlier one. Each page (and each return to it) starts with the default
    // graphic state, and leaving it closes its open saves.
    int begin_page(double width, double height);
    void resume_page(int page);
    void suspend_page();
    int current_page() const;  // 0 when none
    int page_count() const;
    double page_width(int page) const;
    double page_height(int page) const;

    // Graphic state.
    void setlinewidth(double width);
    void setdash(double on, double off);  // 0, 0: solid
    void setlinejoin(int join);           // 0 mitre, 1 round, 2 bevel
    void setlinecap(int cap);             // 0 butt, 1 round, 2 projecting square
    void setcolor(ColorTarget target, const Color& color);
    void save();
    void restore();

    // Paths. rect takes |width| x |height| from its top-left corner (x, y), downwards.
    void moveto(double x, double y);
    void lineto(double x, double y);
    void curveto(double x1, double y1, double x2, double y2, double x3, double y3);
    void closepath();
    void rect(double x, double y, double width, double height);
    void circle(double x, double y, double radius);
    void polyline(const std::vector<Point>& points);  // a moveto then linetos
    bool has_path() const;
    void stroke();
    void fill();
    void fill_stroke();
    void clip();     // intersects the clip with the path, then drops the path
    void endpath();  // drops the path

    // Fills the box with an axial shading from `from` to `to`, left to right or, when
    // vertical, top to bottom. The clip is confined to this call.
    void shade_box(const Box& box, const Color& from, const Color& to, bool vertical);

    // Images: JPEG, PNG, BMP and GIF files.
    int load_image(const std::string& path);
    void fit_image(int image, const Box& box);  // scaled into the box, aspect kept, top left
    double image_width(int image) const;        // pixels
    double image_height(int image) const;
    void close_image(int image);

    // Tables of image cells, columns and rows from 1; fit_table places the cells into the box
    // on an even grid and returns true when everything was placed.
    int add_table_cell(int table, int column, int row, const TableCell& cell);
    bool fit_table(int table, const Box& box);
    void delete_table(int table);

    // Text. A flow keeps what did not fit its box for the next fit_textflow.
    double text_width(const std::u16string& text, const TextStyle& style);
    // The height of the text wrapped at `width`, counting the whole lines that fit `height`
    // (at least one; a height of 0 or less means no limit).
    double text_height(const std::u16string& text, const TextStyle& style, double width, double height);
    int create_textflow(const std::u16string& text, const TextStyle& style);
    FitResult fit_textflow(int flow, const Box& box, Fit fit);
    void delete_textflow(int flow);

protected:
    // For a derived class that makes the process's application object itself (a widgets
    // application, where the kit alone would make a plain GUI one).
    struct ApplicationReady {};
    explicit Kit(ApplicationReady);

    // Every failure of the kit ends here; the default throws Error.
    [[noreturn]] virtual void Fail(const std::string& message);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform::pdf
