/*
 * Turns titled groups of caption and text items into a stack of bands positioned in points.
 * LayoutReport measures the captions first, because the shared column width must be known before a
 * row can be wrapped, then appends titles, rows, graphs and gaps through Builder. Text goes
 * through WrapReportText, which cuts it at line breaks and gives each paragraph to WrapParagraph;
 * that tries the whole line, then columns, then words. The ops hold pointers to styles and graphs,
 * so those must outlive the returned layout.
 */
#include "common/reports/ReportLayout.h"

#include <algorithm>

namespace {

constexpr double kCaptionGap = 8;  // between the widest caption and the text column
constexpr double kBlockGap = 6;    // after the title, after each group
constexpr double kGraphGap = 4;    // around a group's graph
constexpr double kWrapSlack = 1;   // lines wrapped a point short, so a box never wraps them again

// The longest prefix of `word` (at least one character) that fits the width.
int FittingPrefix(ReportMeasure& measure, const CTextBox& style, const CString& word, double width) {
    int low = 1, high = word.GetLength();
    while (low < high) {
        // Rounding up matters: with low = 6 and high = 7 a mid of 6 that fits would leave low
        // unchanged for ever. For 10 characters of which 6 fit, mid runs 6, 8, 7 and the search
        // ends at 6. It relies on longer prefixes being no narrower.
        const int mid = (low + high + 1) / 2;
        if (measure.Width(style, word.Left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void WrapWords(ReportMeasure& measure, const CTextBox& style, const CString& paragraph, double width,
               std::vector<CString>& out) {
    const std::size_t before = out.size();
    CString current;
    int start = 0;
    const int n = paragraph.GetLength();
    // Reaching start == n is intended: an empty paragraph still gets one pass, and a trailing
    // blank yields a last empty word.
    while (start <= n) {
        int space = paragraph.Find(u' ', start);
        if (space < 0) space = n;
        CString word = paragraph.Mid(start, space - start);
        start = space + 1;
        const CString candidate = current.IsEmpty() ? word : current + u" " + word;
        if (measure.Width(style, candidate) <= width) {
            current = candidate;
            continue;
        }
        if (!current.IsEmpty()) out.push_back(current);
        current.Empty();
        // A word wider than a whole line is cut into pieces. FittingPrefix returns at least 1 even
        // when that character is too wide, so the word shrinks on each pass and the loop ends. The
        // remainder starts the next line and can be joined by later words.
        while (!word.IsEmpty() && measure.Width(style, word) > width) {
            const int k = FittingPrefix(measure, style, word, width);
            out.push_back(word.Left(k));
            word = word.Mid(k);
        }
        current = word;
    }
    // An empty paragraph still produces one empty line, so blank lines in the source keep their
    // height.
    if (!current.IsEmpty() || out.size() == before) out.push_back(current);
}

// A line spaced into columns by runs of blanks ("8.2 cmH2O          9.9 cmH2O"): the runs give
// way first, down to two blanks each, and a line too wide even so breaks between its columns,
// never inside a value. False when the line has no such run.
bool WrapColumns(ReportMeasure& measure, const CTextBox& style, const CString& paragraph, double width,
                 std::vector<CString>& out) {
    constexpr std::size_t kLeast = 2;
    const std::u16string& text = paragraph.str();
    std::vector<std::u16string> columns(1);
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        while (j < text.size() && text[j] == u' ') ++j;
        // Only a run of two or more blanks with text on both sides separates columns. Single
        // blanks, and runs at the start or end, stay in the column text. "a b", five blanks, "c"
        // gives columns "a b" and "c" with runs {5}; there is one run fewer than there are
        // columns.
        if (j - i >= kLeast && i > 0 && j < text.size()) {
            runs.push_back(j - i);
            columns.emplace_back();
        } else {
            columns.back().append(text, i, std::max<std::size_t>(j - i, 1));
        }
        i = std::max(j, i + 1);
    }
    if (runs.empty()) return false;
    // Joins columns from..to, capping each run at `blanks`, so the widest runs shrink first: runs
    // of 10 and 4 capped at 6 become 6 and 4.
    const auto joined = [&](std::size_t from, std::size_t to, std::size_t blanks) {
        std::u16string line = columns[from];
        for (std::size_t c = from + 1; c <= to; ++c)
            line += std::u16string(std::min(runs[c - 1], blanks), u' ') + columns[c];
        return CString(line.c_str());
    };
    const std::size_t longest = *std::max_element(runs.begin(), runs.end());
    // Going down from the longest run, the first line that fits is the one with the widest spacing
    // possible.
    for (std::size_t blanks = longest; blanks >= kLeast; --blanks) {
        const CString line = joined(0, columns.size() - 1, blanks);
        if (measure.Width(style, line) <= width) {
            out.push_back(line);
            return true;
        }
    }
    std::size_t first = 0;
    // Fills lines greedily with two blanks between columns; the extra pass at c == columns.size()
    // writes out the last line. If columns and gaps measure 40, 5, 40, 5, 40 in a width of 90, the
    // first two share a line (85) and the third gets its own.
    for (std::size_t c = 1; c <= columns.size(); ++c) {
        if (c < columns.size() && measure.Width(style, joined(first, c, kLeast)) <= width) continue;
        const CString line = joined(first, c - 1, kLeast);
        // This fails only for a single column too wide by itself, since a longer group was
        // measured as fitting before c moved on.
        if (measure.Width(style, line) <= width)
            out.push_back(line);
        else
            WrapWords(measure, style, line, width, out);
        first = c;
    }
    return true;
}

void WrapParagraph(ReportMeasure& measure, const CTextBox& style, const CString& paragraph, double width,
                   std::vector<CString>& out) {
    if (paragraph.Find(u'\t') >= 0 || measure.Width(style, paragraph) <= width) {
        out.push_back(paragraph);
        return;
    }
    // Columns are tried before words, because WrapWords could break at the blank between a value
    // and its unit.
    if (WrapColumns(measure, style, paragraph, width, out)) return;
    WrapWords(measure, style, paragraph, width, out);
}

const CTextBox& Pick(const CTextBox* own, const CTextBox& fallback) {
    return own ? *own : fallback;
}

ReportOp TextOp(const CTextBox& style, const CString& text, double x, double width) {
    ReportOp op;
    // Keeps the address, not a copy: a temporary passed as the style would leave the op dangling.
    op.style = &style;
    op.text = text;
    op.x = x;
    op.width = width;
    return op;
}

class Builder {
public:
    explicit Builder(ReportLayout& layout) : m_layout(layout) {}

    // Stacks the band directly below the previous ones and advances the total height. The returned
    // reference points into the vector, so it must not be used after the next Add, which may
    // reallocate it.
    ReportBand& Add(double height, bool keep = false) {
        ReportBand band;
        band.top = m_layout.height;
        band.height = height;
        band.keepWithNext = keep;
        m_layout.height += height;
        m_layout.bands.push_back(std::move(band));
        return m_layout.bands.back();
    }

    // A title across the whole width; `keep` holds each of its lines to what follows.
    void Title(const CTextBox& style, const CString& text, double width, bool keep, bool band, ReportMeasure& measure) {
        const double pitch = ReportLinePitch(style);
        for (const CString& line : WrapReportText(measure, style, text, width)) {
            ReportBand& b = Add(pitch, keep);
            if (band) {
                // The fill goes into the ops ahead of the text, so that drawing them in order
                // leaves the text on top.
                ReportOp fill;
                fill.kind = ReportOp::Band;
                fill.width = width;
                fill.height = pitch;
                b.ops.push_back(fill);
            }
            b.ops.push_back(TextOp(style, line, 0, width));
        }
    }

private:
    ReportLayout& m_layout;
};

}  // namespace

double ReportLinePitch(const CTextBox& style) {
    // Sizes below 1 count as 1, so a line always has height: size 10 gives 13 points, size 0 gives
    // 1.3.
    return 1.3 * std::max(1.0, style.GetFontSize());
}

// Returns at least one line, even for empty text, and a final "\n" adds an empty one: "a\n\nb"
// gives three lines, "a\n" two.
std::vector<CString> WrapReportText(ReportMeasure& measure, const CTextBox& style, const CString& text, double width) {
    std::vector<CString> lines;
    CString source = text;
    source.Remove(u'\r');
    width = std::max(1.0, width - kWrapSlack);
    int start = 0;
    for (;;) {
        const int end = source.Find(u'\n', start);
        WrapParagraph(measure, style, end < 0 ? source.Mid(start) : source.Mid(start, end - start), width, lines);
        if (end < 0) break;
        start = end + 1;
    }
    return lines;
}

ReportLayout LayoutReport(const CString& title, const std::vector<CReportWndGroup>& groups, const ReportStyles& styles,
                          double width, ReportMeasure& measure) {
    ReportLayout layout;
    // The minimum of 16 keeps half the width at 8 or more, so the caption column can hold its gap
    // and the caption wrap width below never falls under 1.
    width = std::max(width, 2 * kCaptionGap);
    double widest = 0;
    for (const CReportWndGroup& g : groups)
        for (const CReportWndItem& item : g.GetItems())
            for (const CString& line :
                 WrapReportText(measure, Pick(item.GetCaptionProperties(), styles.caption), item.GetCaption(), 1e9))
                widest = std::max(widest, measure.Width(Pick(item.GetCaptionProperties(), styles.caption), line));
    // A caption longer than half the report wraps rather than pushing the texts out of sight.
    layout.captionWidth = std::min(widest + kCaptionGap, width / 2);
    // With a width of 500 and a widest caption of 92, the texts start at 100 and have 400 points.
    // A widest caption of 300 would need 308 and is held to 250.
    const double textX = layout.captionWidth, textWidth = width - textX;

    Builder build(layout);
    if (!title.IsEmpty()) {
        build.Title(styles.title, title, width, false, false, measure);
        build.Add(kBlockGap);
    }
    for (const CReportWndGroup& g : groups) {
        // A group title never ends a page: it keeps with its first row.
        if (!g.GetTitle().IsEmpty()) build.Title(styles.group, g.GetTitle(), width, true, g.IsTitleToRect(), measure);
        for (const CReportWndItem& item : g.GetItems()) {
            const CTextBox& cs = Pick(item.GetCaptionProperties(), styles.caption);
            const CTextBox& ts = Pick(item.GetTextProperties(), styles.text);
            // The widest caption fits its column exactly: the gap after it takes the slack, and its
            // box reaches the text column so that it never wraps again when drawn.
            const std::vector<CString> caption =
                WrapReportText(measure, cs, item.GetCaption(), textX - kCaptionGap + kWrapSlack);
            const std::vector<CString> text = WrapReportText(measure, ts, item.GetText(), textWidth);
            const double pitch = std::max(ReportLinePitch(cs), ReportLinePitch(ts));
            // Caption and text lines run side by side, the shorter one leaving its side blank.
            // Each has at least one line, so an item with both texts empty still takes a row. The
            // larger pitch of the two styles serves both.
            for (std::size_t k = 0; k < std::max(caption.size(), text.size()); ++k) {
                ReportBand& b = build.Add(pitch);
                if (k < caption.size() && !caption[k].IsEmpty()) b.ops.push_back(TextOp(cs, caption[k], 0, textX));
                if (k < text.size() && !text[k].IsEmpty()) b.ops.push_back(TextOp(ts, text[k], textX, textWidth));
            }
        }
        if (g.GetGraph() && g.GetGraphHeight() > 0 && (g.GetGraphWidth() > 0 || g.IsGraphExpanded())) {
            // The band is 8 points higher than the graph, while the op keeps the graph's own
            // height: 100 points of graph take a band of 108.
            ReportBand& b = build.Add(g.GetGraphHeight() + 2 * kGraphGap);
            ReportOp op;
            op.kind = ReportOp::Graph;
            op.graph = g.GetGraph();
            op.x = textX;
            // An expanded graph fills the text column whatever its own width; otherwise its width
            // is kept but cut at the column's right edge.
            op.width = g.IsGraphExpanded() ? textWidth : std::min(g.GetGraphWidth(), textWidth);
            op.height = g.GetGraphHeight();
            b.ops.push_back(op);
        }
        build.Add(kBlockGap);
    }
    return layout;
}
