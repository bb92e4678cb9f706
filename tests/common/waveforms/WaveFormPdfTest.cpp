// The waveform graph exported into PDF pages, read back from the written file: the page count,
// the words and their places (pdftotext), and the paths of each page's content as drawn (the
// content streams, uncompressed by qpdf: colour, width, dash, subpaths and rectangles).

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/CException.h"
#include "tests/common/reports/ReportFixture.h"

namespace {

// --- reading a page's paths -----------------------------------------------------------------

struct Pt {
    // Coordinates are the operands as they stand in the content stream, since the reader applies
    // no transformation matrix. The tests compare them directly with the graph's own PDF
    // rectangles, whose y grows downwards.
    double x = 0, y = 0;
};

// Width and height keep the sign written in the file when the rectangle comes from a re operator,
// so a test that needs the upper edge takes the smaller of y and y + height.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// One painted path with the state it was painted in.
struct Path {
    double r = 0, g = 0, b = 0;  // stroke colour, 0 to 1
    double fr = 0, fg = 0, fb = 0;
    // The width a PDF page starts with when its content sets none.
    double width = 1;
    bool dashed = false;
    bool stroked = false, filled = false;
    std::vector<std::vector<Pt>> lines;  // moveto / lineto subpaths
    std::vector<Rect> rects;
    // Every path records both colours however it was painted, so the stroked flag has to be
    // checked as well. The tolerance of less than 1 in 255 absorbs the short decimals of the file:
    // 75 / 255 written as 0.294 comes back as 74.97.
    bool Stroke(int red, int green, int blue) const {
        return stroked && std::abs(r * 255 - red) < 1 && std::abs(g * 255 - green) < 1 && std::abs(b * 255 - blue) < 1;
    }
    bool Fill(int red, int green, int blue) const {
        return filled && std::abs(fr * 255 - red) < 1 && std::abs(fg * 255 - green) < 1 &&
               std::abs(fb * 255 - blue) < 1;
    }
};

// The content streams of one page, as qpdf's QDF form writes them uncompressed.
std::string PageContent(const std::string& pdf, int page, const std::string& scratch) {
    // The rewritten copy goes to the scratch file, which each call overwrites. On a failure the
    // function returns an empty string, which the callers see as a page without paths.
    const pdfprobe::Result r =
        pdfprobe::Run("qpdf", {"--qdf", "--object-streams=disable", pdfprobe::Q(pdf), pdfprobe::Q(scratch)});
    // Exit code 3 means that qpdf wrote its output but had warnings, so the result can still be
    // read.
    if (r.exitCode != 0 && r.exitCode != 3) return {};
    QFile f(pdfprobe::Q(scratch));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const std::string all = f.readAll().toStdString();
    // The newline closes the page number, otherwise the search for page 1 would also match pages
    // 10 to 19.
    const std::string marker = "%% Contents for page " + std::to_string(page) + "\n";
    std::string content;
    // A page may have several content streams, each with its own marker. They are joined in file
    // order with a newline between them, so the last operator of one does not run into the first
    // token of the next.
    for (std::size_t at = all.find(marker); at != std::string::npos; at = all.find(marker, at + 1)) {
        const std::size_t begin = all.find("stream\n", at);
        const std::size_t end = all.find("endstream", begin);
        if (begin == std::string::npos || end == std::string::npos) break;
        // The 7 is the length of the word stream and its newline, which leaves only the bytes
        // between the two keywords.
        content += all.substr(begin + 7, end - begin - 7) + "\n";
    }
    return content;
}

// A small interpreter for page content. Numbers pile up in nums until an operator consumes them,
// path operators extend current, and a painting operator stamps current with the graphics state on
// top of the stack and stores it. Operators it does not know only clear the operands.
std::vector<Path> Paths(const std::string& content) {
    // The part of the graphics state the tests ask about. The q operator saves it as a whole and Q
    // brings it back.
    struct State {
        double r = 0, g = 0, b = 0, fr = 0, fg = 0, fb = 0, width = 1;
        bool dashed = false;
    };
    // One state is there from the start and the Q branch never removes the last one, so back() is
    // valid throughout.
    std::vector<State> states{State{}};
    std::vector<Path> paths;
    Path current;
    std::vector<double> nums, array;
    bool inArray = false, inText = false;
    // Colour, width and dash are read when the path is painted, not when it is begun, because
    // content may set them in between. A path without lines or rectangles is dropped, and current
    // starts afresh either way.
    auto paint = [&](bool stroke, bool fill) {
        const State& s = states.back();
        current.r = s.r, current.g = s.g, current.b = s.b;
        current.fr = s.fr, current.fg = s.fg, current.fb = s.fb;
        current.width = s.width;
        current.dashed = s.dashed;
        current.stroked = stroke;
        current.filled = fill;
        if (!current.lines.empty() || !current.rects.empty()) paths.push_back(current);
        current = Path{};
    };
    std::size_t i = 0;
    const std::size_t n = content.size();
    while (i < n) {
        const char c = content[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%') {
            while (i < n && content[i] != '\n') ++i;
        } else if (c == '[') {
            // Numbers inside brackets go to their own list. In a dash setting such as [3 2] 0 d
            // the pattern lands in array and the phase in nums, so the phase cannot be mistaken
            // for part of the pattern.
            inArray = true;
            array.clear();
            ++i;
        } else if (c == ']') {
            inArray = false;
            ++i;
        } else if (c == '<') {
            while (i < n && content[i] != '>') ++i;
            ++i;
        } else if (c == '(') {
            // A string may hold balanced parentheses and escaped ones. In (f(x)) the depth reaches
            // 2 and the string ends only at the last parenthesis; a backslash skips the character
            // after it, so an escaped parenthesis does not count.
            for (int depth = 0; i < n; ++i) {
                if (content[i] == '\\') {
                    ++i;
                    continue;
                }
                if (content[i] == '(') ++depth;
                if (content[i] == ')' && --depth == 0) break;
            }
            ++i;
        } else if (c == '/') {
            ++i;
            // Names of fonts, colour spaces and the like are skipped so that their digits never
            // reach the operands. A name may end at a delimiter without any space, as in /F1[.
            while (i < n && !std::isspace(static_cast<unsigned char>(content[i])) &&
                   std::string("/[]<>()").find(content[i]) == std::string::npos)
                ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            std::size_t used = 0;
            // stod reports how many characters it used, and that moves the position. Cutting out
            // 40 characters avoids copying the rest of the page for every number.
            const double v = std::stod(content.substr(i, 40), &used);
            (inArray ? array : nums).push_back(v);
            i += used;
        } else {
            std::string op;
            while (i < n && !std::isspace(static_cast<unsigned char>(content[i])) &&
                   std::string("/[]<>()%").find(content[i]) == std::string::npos)
                op += content[i++];
            // Fetched again for each operator, because q and Q change which state is on top and
            // may move the stack in memory.
            State& s = states.back();
            if (op == "BT") inText = true;
            if (op == "ET") inText = false;
            // Inside a text object nothing is taken into account. The words are checked through
            // pdftotext, and colours set for letters should not appear as those of the lines.
            if (!inText) {
                if (op == "q") states.push_back(s);
                if (op == "Q" && states.size() > 1) states.pop_back();
                if (op == "w" && !nums.empty()) s.width = nums.back();
                // An empty array, as in [] 0 d, switches back to a solid line.
                if (op == "d") s.dashed = !array.empty();
                // Only the last three operands are used, as red, green and blue. With fewer than
                // three the colour stays as it was.
                if ((op == "SCN" || op == "RG") && nums.size() >= 3)
                    s.r = nums[nums.size() - 3], s.g = nums[nums.size() - 2], s.b = nums.back();
                if ((op == "scn" || op == "rg") && nums.size() >= 3)
                    s.fr = nums[nums.size() - 3], s.fg = nums[nums.size() - 2], s.fb = nums.back();
                if (op == "m" && nums.size() >= 2) current.lines.push_back({{nums[0], nums[1]}});
                if (op == "l" && nums.size() >= 2) {
                    // A lineto without a moveto opens an empty subpath first, so that back() has
                    // something to refer to.
                    if (current.lines.empty()) current.lines.push_back({});
                    current.lines.back().push_back({nums[0], nums[1]});
                }
                if (op == "re" && nums.size() >= 4) current.rects.push_back({nums[0], nums[1], nums[2], nums[3]});
                // Rectangles come as a closed subpath of four sides.
                if (op == "h" && !current.lines.empty() && current.lines.back().size() == 5) {
                    const auto& l = current.lines.back();
                    const double x0 = std::min(l[0].x, l[2].x), x1 = std::max(l[0].x, l[2].x);
                    const double y0 = std::min(l[0].y, l[2].y), y1 = std::max(l[0].y, l[2].y);
                    bool sides = std::abs(l[4].x - l[0].x) < 1e-6 && std::abs(l[4].y - l[0].y) < 1e-6;
                    // Each side must run along an axis. A closed shape with a slanted side fails
                    // here and stays among the lines.
                    for (int k = 0; k < 4; ++k)
                        sides = sides && (std::abs(l[k].x - l[k + 1].x) < 1e-6 || std::abs(l[k].y - l[k + 1].y) < 1e-6);
                    if (sides) {
                        current.rects.push_back({x0, y0, x1 - x0, y1 - y0});
                        // The subpath moves from lines to rects, so tests that count lines do not
                        // meet the outline of a box.
                        current.lines.pop_back();
                    }
                }
                if (op == "S") paint(true, false);
                if (op == "B" || op == "B*" || op == "b") paint(true, true);
                if (op == "f" || op == "f*" || op == "F") paint(false, true);
                // A path ended without painting, for instance one used only for clipping, is
                // discarded; otherwise its points would join the next painted path.
                if (op == "n") current = Path{};
            }
            // Operands belong to a single operator. Clearing them for unknown operators too keeps
            // their numbers out of the next known one.
            nums.clear();
        }
    }
    return paths;
}

// The subpaths of the paths that pass `keep`.
std::vector<std::vector<Pt>> Lines(const std::vector<Path>& paths, const std::function<bool(const Path&)>& keep) {
    std::vector<std::vector<Pt>> out;
    for (const Path& p : paths)
        if (keep(p))
            for (const auto& l : p.lines) out.push_back(l);
    return out;
}

// The size test comes first, so shorter subpaths are never indexed. A run of three or more points
// does not count as vertical, even if all its x are equal.
bool Vertical(const std::vector<Pt>& l) {
    return l.size() == 2 && std::abs(l[0].x - l[1].x) < 1e-6;
}
bool Horizontal(const std::vector<Pt>& l) {
    return l.size() == 2 && std::abs(l[0].y - l[1].y) < 1e-6;
}

// A curve is black, half a point wide, and not one of the frames' vertical separators.
std::vector<std::vector<Pt>> CurveLines(const std::vector<Path>& paths) {
    std::vector<std::vector<Pt>> out;
    // Comparing with 0.5 exactly works because a binary double holds that value without rounding.
    // Event marks use the same pen, but they are vertical too and drop out with the separators.
    for (auto& l : Lines(paths, [](const Path& p) { return p.Stroke(0, 0, 0) && !p.dashed && p.width == 0.5; }))
        if (!Vertical(l)) out.push_back(l);
    return out;
}

// --- building graphs ------------------------------------------------------------------------

CMilliSecDateTime At(int second, int milliSeconds = 0) {
    CMilliSecDateTime t(2026, 3, 14, 22, 0, 0, 0);
    // The offset is added to 22:00:00 instead of being passed as a seconds field, so large values
    // carry into minutes, hours and the next day. At(299) is 22:04:59, and the hour tests run past
    // midnight.
    t.IncMilliSeconds(second * 1000 + milliSeconds);
    return t;
}

// The blue given here does not show in the exported curves, which the tests look for in black. The
// default axis runs from 0 to 100 in steps of 20, wide enough for all values of Wave.
CWaveFormChannel Channel(CWaveFormGraph& g, const char16_t* name, CHANNEL_TYPE type, double yMin = 0, double yMax = 100,
                         double yStep = 20, const char16_t* unit = u"") {
    return CWaveFormChannel(g, name, type, CColor(BC_BLUE, CS_RGB), nullptr, unit, u"%d", true, yMin, yMax, yStep, 0, 1,
                            true);
}

// Stamps from `time(i)`, channel k's samples from `sample(k, i)`, every stamp enabled unless
// `enabled` says otherwise.
void Fill(
    CWaveFormGraph& g, int n, const std::function<UINT(int, int)>& sample,
    const std::function<CMilliSecDateTime(int)>& time = [](int i) { return At(i); },
    const std::function<bool(int)>& enabled = [](int) { return true; }) {
    CArray<CMilliSecDateTime> times;
    CArray<bool> flags;
    times.SetSize(n);
    flags.SetSize(n);
    for (int i = 0; i < n; ++i) {
        times[i] = time(i);
        flags[i] = enabled(i);
    }
    // Sized once, before any address is taken: growing the vector later could move the arrays and
    // leave the collected pointers dangling before FillData reads them.
    std::vector<CArray<UINT>> values(static_cast<std::size_t>(g.GetChannelCount()));
    CArray<CArray<UINT>*> pointers;
    for (int k = 0; k < g.GetChannelCount(); ++k) {
        CArray<UINT>& v = values[static_cast<std::size_t>(k)];
        v.SetSize(n);
        UINT* data = v.GetData();
        for (int i = 0; i < n; ++i) data[i] = sample(k, i);
        pointers.Add(&v);
    }
    // FillData returns true when it refuses the data. An ASSERT in a helper leaves only the
    // helper, so the calling test goes on after a failure here, though it is marked as failed.
    ASSERT_FALSE(g.FillData(times, flags, pointers));
}

// Swings between 20 and 80 with a period of about 126 samples, so it is never 0 and never touches
// the ends of the default axis.
UINT Wave(int i) {
    return static_cast<UINT>(50 + 30 * std::sin(i * 0.05));
}

class WaveFormPdf : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }

    void SetUp() override {
        // The base class is set up first, then the document is created at the path the members
        // already hold. A new document has one page from the start.
        ReportFixture::SetUp();
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    }
    // May be called any number of times: once the document is closed its API pointer is null and
    // the call does nothing. Both readers below rely on that.
    void Close() {
        if (doc.GetPDFAPI()) doc.Close();
    }
    // The tools read the file from disk, so the document is closed first. Everything a test wants
    // to export into doc has to be exported before its first call of PagePaths or Words.
    std::vector<Path> PagePaths(int page = 1) {
        Close();
        return Paths(PageContent(file, page, dir.File("qdf.pdf")));
    }
    std::vector<pdfprobe::Word> Words(int page = 1) {
        Close();
        return pdfprobe::Words(file, page);
    }
    // Puts the words back on one line with single spaces, so that a phrase of several words such
    // as a title with its time span can be searched for.
    static std::string Joined(const std::vector<pdfprobe::Word>& words) {
        std::string s;
        for (const auto& w : words) s += w.text + " ";
        return s;
    }
    // Compares whole words, so asking for 46 does not match 146 or 46%.
    static bool Has(const std::vector<pdfprobe::Word>& words, const std::string& text) {
        return std::any_of(words.begin(), words.end(), [&](const pdfprobe::Word& w) { return w.text == text; });
    }

    // The directory belongs to the base class, which is constructed before this member, so it can
    // be used in the initializer.
    std::string file = dir.File("waves.pdf");
    CPDFDocument doc;
    CWaveFormGraph g;
};

// The plot of a curve channel runs from its PDF rectangle's left + 1 to the legend column's left
// edge - 1; that edge is the channel's black vertical separator.
struct Plot {
    double left = 0, right = 0;
};
Plot PlotOf(const std::vector<Path>& paths, const CDoubleRect& rect) {
    // The left edge follows from the rectangle; the right one stays 0 when no separator is found,
    // which tests can catch by comparing the two.
    Plot p{rect.left + 1, 0};
    for (const auto& l : Lines(paths, [](const Path& q) { return q.Stroke(0, 0, 0) && q.width == 0.5; }))
        if (Vertical(l) && std::abs(l[0].y - rect.bottom) < 1e-3 && std::abs(l[1].y - rect.top) < 1e-3)
            p.right = l[0].x - 1;
    return p;
}

// --- pages ----------------------------------------------------------------------------------

TEST_F(WaveFormPdf, ExportSplitsTheRangeIntoPagesOfOneScale) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 1000, [](int, int i) { return Wave(i); });
    struct Case {
        const char* what;
        int first, count;  // the PDF range, -1 for none
        UINT pageSize;
        std::vector<int> pointsPerPage;
    } cases[] = {
        {"whole record", -1, -1, 300, {300, 300, 300, 100}},
        // The last page stops where the range does, at the scale of a full page.
        {"a range", 100, 250, 100, {100, 100, 50}},
    };
    for (const Case& c : cases) {
        CPDFDocument d;
        const std::string name = dir.File(std::string(c.what) + ".pdf");
        ASSERT_EQ(d.NewDocument(CString::FromUtf8(name)), 1);
        if (c.first >= 0) g.SetPDFPointsToDisplay(static_cast<UINT>(c.first), static_cast<UINT>(c.count));
        double y = 0;
        g.ExportPDF(d, y, c.pageSize);
        EXPECT_EQ(d.GetPageCount(), static_cast<int>(c.pointsPerPage.size())) << c.what;
        // On return y stands at the foot of the last page, so whatever a report writes next has to
        // begin on a new one.
        EXPECT_DOUBLE_EQ(y, CPDFPageSize::kA4Height - CPDFPageSize::kBottomMargin) << c.what;
        d.Close();
        ASSERT_EQ(pdfprobe::PageCount(name), static_cast<int>(c.pointsPerPage.size())) << c.what;
        double left = 0, fullWidth = 0;
        for (std::size_t p = 0; p < c.pointsPerPage.size(); ++p) {
            const auto lines = CurveLines(Paths(PageContent(name, static_cast<int>(p) + 1, dir.File("qdf.pdf"))));
            // No sample is missing, so the curve of a page is one unbroken subpath.
            ASSERT_EQ(lines.size(), 1u) << c.what << " page " << p + 1;
            const auto& curve = lines[0];
            EXPECT_EQ(static_cast<int>(curve.size()), c.pointsPerPage[p]) << c.what << " page " << p + 1;
            // The first page is full in both cases and gives the scale for the others.
            if (p == 0) {
                left = curve.front().x;
                fullWidth = curve.back().x - left;
            }
            EXPECT_NEAR(curve.front().x, left, 1e-3) << c.what << " page " << p + 1;
            // A page of n points spans n - 1 steps. The last page of the whole record holds 100
            // points at the scale of 300, so it ends at 99 / 299 of the full width, about a third.
            EXPECT_NEAR((curve.back().x - left) / fullWidth, (c.pointsPerPage[p] - 1.0) / (c.pageSize - 1.0), 1e-5)
                << c.what << " page " << p + 1;
        }
    }
}

TEST_F(WaveFormPdf, ExportByCountsKeepsThePageSizeScale) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 1000, [](int, int i) { return Wave(i); });
    g.SetPDFMaxPageSize(300);
    // The range offers 500 samples from index 100, but the counts take only 250: samples 100 to
    // 299 on the first page and 300 to 349 on the second.
    g.SetPDFPointsToDisplay(100, 500);
    CUIntArray counts;
    counts.Add(200);
    counts.Add(50);
    double y = 0;
    g.ExportPDF(doc, y, counts);
    EXPECT_EQ(doc.GetPageCount(), 2);
    // The counts decide how many samples go on a page, while the page size set before sets the
    // scale and must still be there afterwards.
    EXPECT_EQ(g.GetPDFMaxPageSize(), 300u);
    EXPECT_DOUBLE_EQ(y, CPDFPageSize::kA4Height - CPDFPageSize::kBottomMargin);
    const std::string titles[] = {Joined(Words(1)), Joined(Words(2))};
    // 100 s after 22:00:00 to 299 s after, then 300 s to 349 s.
    EXPECT_NE(titles[0].find("(03/14/2026 - 22:01 -> 03/14/2026 - 22:04)"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find("(03/14/2026 - 22:05 -> 03/14/2026 - 22:05)"), std::string::npos) << titles[1];
    const auto first = CurveLines(PagePaths(1)), second = CurveLines(PagePaths(2));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(first[0].size(), 200u);
    ASSERT_EQ(second[0].size(), 50u);
    const double left = first[0].front().x, step = (first[0].back().x - left) / 199;
    // The step comes from the 199 intervals of page 1. If page 2 were stretched to its own 50
    // samples, its last point would lie far to the right of 49 steps.
    EXPECT_NEAR(second[0].back().x - left, 49 * step, 1e-3);
    // The samples are the range's: page 2 begins with sample 300.
    const double y300 = second[0].front().y, y301 = second[0][1].y;
    // A larger sample has a smaller y. Wave(300) is 69 and Wave(301) is 68, so the first point
    // must lie higher than the second; the test compares the two directions.
    EXPECT_EQ(y300<y301, Wave(300)> Wave(301)) << "page 2 starts at sample 300";
}

// Both overloads have to refuse a page size of 0, the first given as an argument, the second from
// a setting that was never made. The odd value 123 shows that y is left alone, and the page count
// of 1 that no page was added.
TEST_F(WaveFormPdf, APageSizeOfZeroIsRefused) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 100, [](int, int i) { return Wave(i); });
    double y = 123;
    g.ExportPDF(doc, y, 0u);
    EXPECT_EQ(y, 123);
    CUIntArray counts;
    counts.Add(50);
    g.ExportPDF(doc, y, counts);  // no page size was ever set
    EXPECT_EQ(y, 123);
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_TRUE(CurveLines(PagePaths()).empty());
    EXPECT_FALSE(Has(Words(), "Waveforms"));
}

TEST_F(WaveFormPdf, TitleNamesTheSpanOfThePage) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 400, [](int, int i) { return Wave(i); });
    double y = 0;
    // The 400 stamps are one second apart. Page 1 covers 22:00:00 to 22:04:59 and page 2 covers
    // 22:05:00 to 22:06:39; the title shows hours and minutes only.
    g.ExportPDF(doc, y, 300);
    const std::string page1 = Joined(Words(1)), page2 = Joined(Words(2));
    EXPECT_NE(page1.find("Waveforms (03/14/2026 - 22:00 -> 03/14/2026 - 22:04)"), std::string::npos) << page1;
    // Stamps 300 to 399: the last stamp of the page, not of a full page.
    EXPECT_NE(page2.find("Waveforms (03/14/2026 - 22:05 -> 03/14/2026 - 22:06)"), std::string::npos) << page2;
    const pdfprobe::Word title = pdfprobe::FindWord(Words(1), "Waveforms");
    EXPECT_LT(title.yMin, CPDFPageSize::kTopMargin + 12) << "at the top of the page";

    CPDFDocument d;
    const std::string other = dir.File("titled.pdf");
    ASSERT_EQ(d.NewDocument(CString::FromUtf8(other)), 1);
    CString mine(u"Night flow");
    // A title of one's own replaces only the word Waveforms; the time span is still appended. At
    // 400 samples a page the whole record is on one page, so the span ends at 22:06.
    g.SetPDFTitle(mine);
    g.ExportPDF(d, y, 400);
    d.Close();
    const std::string titled = Joined(pdfprobe::Words(other, 1));
    EXPECT_NE(titled.find("Night flow (03/14/2026 - 22:00 -> 03/14/2026 - 22:06)"), std::string::npos) << titled;
    EXPECT_EQ(titled.find("Waveforms"), std::string::npos);
}

TEST_F(WaveFormPdf, JapaneseDocumentsWriteInMincho) {
    doc.SetLanguage(CPDFDocument::kJapanese);
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 100, [](int, int i) { return Wave(i); });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    Close();
    // Lists the fonts used in the file. The channel name must also still come out as readable
    // text, not only as shapes.
    const std::string fonts = pdfprobe::Run("pdffonts", {pdfprobe::Q(file)}).out;
    EXPECT_NE(fonts.find("IPAMincho"), std::string::npos) << fonts;
    EXPECT_TRUE(Has(pdfprobe::Words(file, 1), "Flow"));
}

// The bands are measured in Arial even where the names are written in Mincho.
TEST_F(WaveFormPdf, BandsAreMeasuredInArialInEveryLanguage) {
    struct Bands : CWaveFormGraph {
        using CWaveFormGraph::DefineDisplayRectsPDF;
    };
    double rights[2] = {};
    for (int japanese = 0; japanese < 2; ++japanese) {
        CPDFDocument d;
        ASSERT_EQ(d.NewDocument(CString::FromUtf8(dir.File("bands" + std::to_string(japanese) + ".pdf"))), 1);
        if (japanese) d.SetLanguage(CPDFDocument::kJapanese);
        Bands b;
        // The name is longer than the usual legend column, so the result depends on measured text.
        // A short name could hide a difference between the fonts.
        CWaveFormChannel events = Channel(b, u"Flow limitation and snoring events", CHANNEL_EVENTS);
        b.AddChannel(events);
        CDoubleRect page(0, 0, 500, 700), e, c, ch;
        rights[japanese] = b.DefineDisplayRectsPDF(d, page, e, c, ch);
        d.Close();
    }
    EXPECT_LT(rights[0], 450) << "the long name widened the legend column";
    // Exact equality is meant: with the same font measured both times, even a tiny difference
    // would show that the language had an influence.
    EXPECT_DOUBLE_EQ(rights[1], rights[0]);
}

// --- curves ---------------------------------------------------------------------------------

TEST_F(WaveFormPdf, AShortRangeEndsAtItsShareOfThePageScale) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 1000, [](int, int i) { return Wave(i); });
    // Only 100 samples on a page made for 250. The last one must end at 99 / 249 of the plot's
    // width, roughly 40 percent, not at the right edge.
    g.SetPDFPointsToDisplay(0, 100);
    double y = 0;
    g.ExportPDF(doc, y, 250);
    EXPECT_EQ(doc.GetPageCount(), 1);
    // The rectangle is worked out during the export and stays in the channel, so it can still be
    // read after the document is closed.
    const CDoubleRect rect = g.GetChannel(0).GetRectDisplayPDF();
    const auto paths = PagePaths();
    const Plot plot = PlotOf(paths, rect);
    // Fails early if PlotOf found no separator and left the right edge at 0, before the positions
    // derived from it are compared.
    ASSERT_GT(plot.right, plot.left + 100);
    const auto lines = CurveLines(paths);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].front().x, plot.left, 1e-3);
    EXPECT_NEAR(lines[0].back().x, plot.left + (plot.right - plot.left) * 99 / 249, 1e-3);
    // Values through the axis: 0 one point above the plot's bottom edge, 100 one below its top.
    for (const Pt& p : lines[0]) {
        EXPECT_GE(p.y, rect.top + 2 - 1e-3);
        EXPECT_LE(p.y, rect.bottom - 2 + 1e-3);
    }
}

TEST_F(WaveFormPdf, AMissingSampleBreaksTheCurve) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    Fill(g, 100, [](int, int i) { return i == 50 ? CWaveFormChannel::kMissingSample : Wave(i); });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    const auto lines = CurveLines(PagePaths());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 50u);  // 0 to 49
    EXPECT_EQ(lines[1].size(), 49u);  // 51 to 99
    // From sample 0 to sample 99 there are 99 steps. The gap between the two runs has to be two of
    // them, from 49 to 51, so the missing sample keeps its place on the time axis.
    const double step = (lines[1].back().x - lines[0].front().x) / 99;
    EXPECT_NEAR(lines[1].front().x - lines[0].back().x, 2 * step, 1e-3) << "nothing joins 49 and 51";
}

// The axis runs from 100 down to 0, an empty range that cannot be divided by. The samples climb
// from 0 to 198, so any real scaling would show as a slope; a level line at the minimum is
// expected instead.
TEST_F(WaveFormPdf, AnAxisWhoseMinimumPassesItsMaximumHoldsTheCurveAtTheMinimum) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE, 100, 0);
    g.AddChannel(flow);
    Fill(g, 100, [](int, int i) { return static_cast<UINT>(i * 2); });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    const CDoubleRect rect = g.GetChannel(0).GetRectDisplayPDF();
    const auto lines = CurveLines(PagePaths());
    ASSERT_EQ(lines.size(), 1u);
    // The minimum lands one point above the plot's bottom edge.
    for (const Pt& p : lines[0]) EXPECT_NEAR(p.y, rect.bottom - 2, 1e-3);
}

TEST_F(WaveFormPdf, AnOverlayIsDrawnPinkAndWideInItsTwinsStrip) {
    CWaveFormChannel leak = Channel(g, u"Leak", CHANNEL_CURVE);
    g.AddChannel(leak);
    CWaveFormChannel maxLeak = Channel(g, u"Max", CHANNEL_OVERLAY);
    g.AddChannel(maxLeak);
    CWaveFormChannel pressure = Channel(g, u"Pressure", CHANNEL_CURVE);
    g.AddChannel(pressure);
    CWaveFormChannel orphan = Channel(g, u"Orphan", CHANNEL_OVERLAY);  // no twin: draws nothing
    g.AddChannel(orphan);
    g.SetTwin(1, &g.GetChannel(0));
    // The overlay is constant at 90, which makes its curve level and easy to tell from the wave of
    // its twin.
    Fill(g, 100, [](int k, int i) { return k == 1 ? 90u : Wave(i); });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    const CDoubleRect twin = g.GetChannel(0).GetRectDisplayPDF();
    // The overlay reports its twin's rectangle as its own and gets no band, so Pressure follows
    // directly after Leak.
    EXPECT_EQ(g.GetChannel(1).GetRectDisplayPDF(), twin);
    const auto paths = PagePaths();
    // Colour and width together pick out overlay curves. The orphan would add a second line here
    // if it were drawn.
    const auto pink = Lines(paths, [](const Path& p) { return p.Stroke(255, 160, 160) && p.width == 1.5; });
    ASSERT_EQ(pink.size(), 1u) << "one overlay curve, none for the overlay without a twin";
    EXPECT_EQ(pink[0].size(), 100u);
    for (const Pt& p : pink[0]) {
        EXPECT_GT(p.y, twin.top);
        EXPECT_LT(p.y, twin.bottom);
        EXPECT_NEAR(p.y, pink[0][0].y, 1e-6);
    }
    EXPECT_FALSE(Has(Words(), "Orphan"));
}

// --- events, changes and zones --------------------------------------------------------------

TEST_F(WaveFormPdf, EventsRowsMarkNonZeroSamples) {
    // Without a curve channel there is no curve band to share.
    CWaveFormChannel apnoea = Channel(g, u"Apnoea", CHANNEL_EVENTS, 0, 0, 1, u"n");
    g.AddChannel(apnoea);
    Fill(g, 100, [](int, int i) { return i == 10 || i == 70 ? 1u : 0u; });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    const CDoubleRect row = g.GetChannel(0).GetRectDisplayPDF();
    std::vector<double> marks;
    // A mark stands on its row with 3 points free above and below, drawn from the bottom up. These
    // ends tell it from the separator, which takes the full height.
    for (const auto& l : Lines(PagePaths(), [](const Path& p) { return p.Stroke(0, 0, 0) && p.width == 0.5; }))
        if (Vertical(l) && std::abs(l[0].y - (row.bottom - 3)) < 1e-3 && std::abs(l[1].y - (row.top + 3)) < 1e-3)
            marks.push_back(l[0].x);
    ASSERT_EQ(marks.size(), 2u);
    // Checks the scale without knowing the plot's right edge: the step measured between samples 10
    // and 70 must equal the step from the plot's left edge to sample 10.
    EXPECT_NEAR((marks[1] - marks[0]) / 60, (marks[0] - (row.left + 1)) / 10, 1e-5) << "at samples 10 and 70";
    // Written across the legend column, unit included.
    const auto words = Words();
    const pdfprobe::Word name = pdfprobe::FindWord(words, "Apnoea");
    EXPECT_GT(name.xMin, marks[1]);
    ASSERT_TRUE(Has(words, "(n)"));
    const pdfprobe::Word unit = pdfprobe::FindWord(words, "(n)");
    EXPECT_NEAR(unit.yMin, name.yMin, 0.5) << "on the name's line";
    EXPECT_GT(name.Height(), 7.5) << "at its size, not shrunk into the name's width";
}

TEST_F(WaveFormPdf, ChangesAreArrowsAcrossTheirChannelsWithLabelsInsideThePlot) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    CWaveFormChannel settings = Channel(g, u"Settings", CHANNEL_CHANGES);
    g.AddChannel(settings);
    // Links the settings channel to Flow, so its changes are drawn across Flow's rectangle while
    // their labels stay in its own row.
    g.AddPropagationZone(1, &g.GetChannel(0));
    // 0: a marked change at the left edge; 40 and 41: two changes too close for both labels;
    // 99: a change at the right edge, whose label would pass the plot.
    Fill(g, 100, [](int k, int i) -> UINT {
        if (k == 0) return Wave(i);
        // The high bit marks the change and the low part is the value printed, so this one reads
        // 7. The value repeats up to sample 39, but only sample 0 is a change.
        if (i < 40) return 0x10000 | 7;
        if (i < 41) return 45;
        if (i < 99) return 0x10000 | 46;
        return 987;
    });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    const CDoubleRect r = g.GetChannel(0).GetRectDisplayPDF();
    const auto paths = PagePaths();
    const auto red = Lines(paths, [](const Path& p) { return p.Stroke(255, 0, 0) && p.dashed && p.width == 1; });
    const Plot plot = PlotOf(paths, r);
    const double x0 = plot.left, step = (plot.right - plot.left) / 99;
    // The checks below expect the cut-off arrow head, which is used only left of x = 26. If the
    // layout moves, this line fails first and names the reason.
    ASSERT_LT(x0, 26);
    // Both ends must match in drawing order, so a line drawn the other way round is not found.
    auto has = [&](Pt a, Pt b) {
        return std::any_of(red.begin(), red.end(), [&](const std::vector<Pt>& l) {
            return l.size() == 2 && std::hypot(l[0].x - a.x, l[0].y - a.y) < 1e-3 &&
                   std::hypot(l[1].x - b.x, l[1].y - b.y) < 1e-3;
        });
    };
    // Below x 26 the head is right-angled and stays right of the change.
    EXPECT_TRUE(has({x0, r.bottom - 2}, {x0 + 7, r.bottom - 2}));
    EXPECT_TRUE(has({x0, r.bottom - 2}, {x0, r.top + 1}));
    EXPECT_TRUE(has({x0, r.top + 1}, {x0 + 7, r.bottom - 2}));
    EXPECT_FALSE(has({x0 - 7, r.bottom - 2}, {x0 + 7, r.bottom - 2}));
    // Further right a full head; an unmarked change is a plain line.
    const double x41 = x0 + 41 * step, x40 = x0 + 40 * step, x99 = x0 + 99 * step;
    EXPECT_TRUE(has({x41 - 7, r.bottom - 2}, {x41 + 7, r.bottom - 2}));
    EXPECT_TRUE(has({x41 - 7, r.bottom - 2}, {x41, r.top + 1}));
    EXPECT_TRUE(has({x41 - 1, r.top + 1}, {x41 + 7, r.bottom - 2}));
    EXPECT_TRUE(has({x40, r.bottom - 2}, {x40, r.top + 2}));
    EXPECT_TRUE(has({x99, r.bottom - 2}, {x99, r.top + 2}));
    // Three strokes for each of the two arrows and one for each of the two plain lines make 8.
    // More would mean that samples 1 to 39 or 42 to 98 had drawn something.
    EXPECT_EQ(red.size(), 3u + 1 + 3 + 1) << "a repeated value draws nothing";

    const auto words = Words();
    const CDoubleRect row = g.GetChannel(1).GetRectDisplayPDF();
    const pdfprobe::Word seven = pdfprobe::FindWord(words, "7");
    EXPECT_NEAR(seven.xMin, x0 + 5, 1);
    EXPECT_GE(seven.yMin, row.top + 2);
    EXPECT_LT(seven.yMax, row.top + 2 + 9);
    EXPECT_TRUE(Has(words, "45"));
    // Sample 41 is a single step after sample 40, so its label would begin inside the 45 already
    // written. The earlier label wins.
    EXPECT_FALSE(Has(words, "46")) << "starts before the end of the previous label";
    EXPECT_FALSE(Has(words, "987")) << "would pass the plot's right edge";
}

TEST_F(WaveFormPdf, ZonesShadeTheirChannelsToTheLastSampleOfThePage) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    CWaveFormChannel pressure = Channel(g, u"Pressure", CHANNEL_CURVE);
    g.AddChannel(pressure);
    CWaveFormChannel ramp = Channel(g, u"Ramp", CHANNEL_ZONE);
    g.AddChannel(ramp);
    // The zone channel is linked to two curves and shades both of them; its own samples only say
    // where a span begins and ends.
    g.AddPropagationZone(2, &g.GetChannel(0));
    g.AddPropagationZone(2, &g.GetChannel(1));
    // Inside 20 to 39, and again from 120 to the end of the record (a short last page).
    Fill(g, 150, [](int k, int i) -> UINT {
        if (k < 2) return Wave(i);
        // The bit 0x80 tells inside from outside. Page 2 starts at sample 100, so the span from
        // 120 begins at its position 20, the same as on page 1.
        return (i >= 20 && i < 40) || i >= 120 ? 0x80 : 0;
    });
    double y = 0;
    g.ExportPDF(doc, y, 100);
    for (int page = 1; page <= 2; ++page) {
        std::vector<Rect> shaded;
        for (const Path& p : PagePaths(page))
            if (p.Fill(245, 245, 170))
                for (const Rect& r : p.rects) shaded.push_back(r);
        ASSERT_EQ(shaded.size(), 2u) << "page " << page << ": one span over each channel";
        const CDoubleRect a = g.GetChannel(0).GetRectDisplayPDF(), b = g.GetChannel(1).GetRectDisplayPDF();
        // The zone's scale runs over the first channel's whole rectangle up to the legend column.
        const Plot plot = PlotOf(PagePaths(page), a);
        // Zones start at the rectangle's own left edge, one point left of where the curves start,
        // and end one point further right, so their step is slightly wider than the curve's.
        const double left = a.left, step = (plot.right + 1 - left) / 99;
        // On page 1 the span ends at sample 40, the first one outside. On page 2 no later sample
        // exists, so it ends at the last one, position 49.
        const double from = page == 1 ? 20 : 20, to = page == 1 ? 40 : 49;
        for (int k = 0; k < 2; ++k) {
            const CDoubleRect& r = k == 0 ? a : b;
            EXPECT_NEAR(shaded[k].x, left + from * step, 1e-3) << "page " << page;
            EXPECT_NEAR(shaded[k].width, (to - from) * step, 1e-3) << "page " << page;
            // The rectangle may be written with a negative height, so the smaller of the two y
            // values is its upper edge.
            EXPECT_NEAR(std::min(shaded[k].y, shaded[k].y + shaded[k].height), r.top + 1, 1e-3) << "page " << page;
            EXPECT_NEAR(std::abs(shaded[k].height), r.bottom - r.top - 2, 1e-3) << "page " << page;
        }
    }
}

TEST_F(WaveFormPdf, DisabledSpansAreHatchedToTheirLastSample) {
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(flow);
    CWaveFormChannel apnoea = Channel(g, u"Apnoea", CHANNEL_EVENTS, 0, 0, 1);
    g.AddChannel(apnoea);
    Fill(
        g, 150, [](int k, int i) { return k == 0 ? Wave(i) : 0u; }, [](int i) { return At(i); },
        [](int i) { return !((i >= 10 && i < 20) || i >= 130); });
    // Without the mask every stamp counts as enabled and nothing would be hatched, whatever the
    // flags say.
    g.SetDisableMask(true);
    double y = 0;
    g.ExportPDF(doc, y, 100);
    for (int page = 1; page <= 2; ++page) {
        std::vector<Rect> outlines;
        for (const Path& p : PagePaths(page))
            if (p.Stroke(75, 75, 75) && !p.dashed)
                for (const Rect& r : p.rects) outlines.push_back(r);
        ASSERT_EQ(outlines.size(), 2u) << "page " << page << ": one span over each visible channel";
        const CDoubleRect a = g.GetChannel(0).GetRectDisplayPDF();
        const Plot plot = PlotOf(PagePaths(page), a);
        const double step = (plot.right + 1 - a.left) / 99;
        // Page 1: from x(10) to x(19); page 2: from x(30) to its last sample, x(49).
        const int from = page == 1 ? 10 : 30, to = page == 1 ? 19 : 49;
        EXPECT_NEAR(outlines[0].x, std::round(a.left + from * step), 1e-3) << "page " << page;
        // The edges are rounded, not the width. Edges at 10.4 and 19.6 become 10 and 20 and give a
        // width of 10, where rounding 9.2 would give 9.
        EXPECT_NEAR(outlines[0].width, std::round(a.left + to * step) - std::round(a.left + from * step), 1e-3)
            << "page " << page;
    }
}

// --- axes -----------------------------------------------------------------------------------

TEST_F(WaveFormPdf, YAxisGridTicksAndLabels) {
    struct Case {
        // The maximum gets no grid line, tick or label, so an axis from 5 to 20 stops at 15. With
        // a minimum of -10 the grid starts there, but the ticks still start at 0.
        double yMin, yMax, yStep;
        std::vector<double> grid, ticks;
        std::vector<std::string> labels, absent;
    } cases[] = {
        // Ticks count from 0, which lies below this axis.
        {5, 20, 5, {5, 10, 15}, {5, 10, 15}, {"5", "10", "15"}, {"20", "0"}},
        {-10, 10, 5, {-10, -5, 0, 5}, {0, 5}, {"-10", "-5", "0", "5"}, {"10"}},
        // A step of 0 would never end the loops: it counts as 1.
        {0, 3, 0, {0, 1, 2}, {0, 1, 2}, {"0", "1", "2"}, {"3"}},
    };
    for (const Case& c : cases) {
        CWaveFormGraph graph;
        CWaveFormChannel ch = Channel(graph, u"Pressure", CHANNEL_CURVE, c.yMin, c.yMax, c.yStep);
        graph.AddChannel(ch);
        Fill(graph, 100, [](int, int) { return 7u; });
        CPDFDocument d;
        const std::string name = dir.File("axis" + std::to_string(c.yMin) + std::to_string(c.yStep) + ".pdf");
        ASSERT_EQ(d.NewDocument(CString::FromUtf8(name)), 1);
        double y = 0;
        graph.ExportPDF(d, y, 100);
        d.Close();
        const CDoubleRect rect = graph.GetChannel(0).GetRectDisplayPDF();
        CDoubleRect inner = rect;
        // Values are drawn one point inside the rectangle, and DisplayCoef itself leaves one more,
        // so this copies the scale of the curves. Only its Y is used here.
        inner.DeflateRect(1, 1, 1, 1);
        const DisplayCoef coef(inner, 0, 1, c.yMin, c.yMax);
        const auto paths = Paths(PageContent(name, 1, dir.File("qdf.pdf")));
        // PlotOf gives the plot's edge one point left of the separator; adding it back gives the
        // separator itself, where the ticks sit.
        const double right = PlotOf(paths, rect).right + 1;
        std::vector<double> grid, ticks;
        for (const auto& l : Lines(paths, [](const Path& p) { return p.Stroke(235, 235, 235) && p.width == 0.5; })) {
            ASSERT_TRUE(Horizontal(l));
            // Grid lines and ticks share colour and width, so only their extent tells them apart:
            // a grid line runs from the plot's left edge to the separator, and a tick reaches 2
            // points to each side of it.
            if (std::abs(l[0].x - (rect.left + 1)) < 1e-3 && std::abs(l[1].x - right) < 1e-3) grid.push_back(l[0].y);
            if (std::abs(l[0].x - (right - 2)) < 1e-3 && std::abs(l[1].x - (right + 2)) < 1e-3) ticks.push_back(l[0].y);
        }
        auto ys = [&](const std::vector<double>& values) {
            std::vector<double> out;
            for (double v : values) out.push_back(coef.Y(v));
            return out;
        };
        // Takes copies, so sorting does not disturb the caller, and compares the counts first: an
        // extra or missing line fails as well as a misplaced one.
        auto same = [](std::vector<double> a, std::vector<double> b) {
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (std::abs(a[i] - b[i]) > 1e-3) return false;
            return true;
        };
        EXPECT_TRUE(same(grid, ys(c.grid))) << "grid of " << c.yMin;
        EXPECT_TRUE(same(ticks, ys(c.ticks))) << "ticks of " << c.yMin;
        const auto words = pdfprobe::Words(name, 1);
        for (std::size_t k = 0; k < c.labels.size(); ++k) {
            // Labels and grid values are matched by index, so both lists of a case must be in the
            // same order.
            const pdfprobe::Word w = pdfprobe::FindWord(words, c.labels[k]);
            EXPECT_GT(w.xMin, right + 2) << c.labels[k];
            EXPECT_NEAR(w.yMax, coef.Y(c.grid[k]), 3) << "label " << c.labels[k] << " sits on its line";
        }
        for (const std::string& a : c.absent) {
            // Only words right of the axis count, because the same digits may occur elsewhere on
            // the page, in the title for example.
            for (const auto& w : words) EXPECT_FALSE(w.text == a && w.xMin > right) << "no label " << a;
        }
    }
}

// Two gaps one second apart pin down the limit: 61 s still belongs to the same block and 62 s
// starts a new one.
TEST_F(WaveFormPdf, ABlockStartGetsADashedTickAndItsTime) {
    struct Case {
        int gapSeconds;
        bool block;
    } cases[] = {{62, true}, {61, false}};
    for (const Case& c : cases) {
        CWaveFormGraph graph;
        CWaveFormChannel ch = Channel(graph, u"Flow", CHANNEL_CURVE);
        graph.AddChannel(ch);
        // 22:02:00 to 22:03:39, then from 22:03:39 + the gap.
        Fill(
            graph, 200, [](int, int i) { return Wave(i); },
            [&](int i) { return At(120 + i + (i >= 100 ? c.gapSeconds - 1 : 0)); });
        CPDFDocument d;
        const std::string name = dir.File("block" + std::to_string(c.gapSeconds) + ".pdf");
        ASSERT_EQ(d.NewDocument(CString::FromUtf8(name)), 1);
        double y = 0;
        graph.ExportPDF(d, y, 200);
        d.Close();
        const auto paths = Paths(PageContent(name, 1, dir.File("qdf.pdf")));
        const auto dashed = Lines(paths, [](const Path& p) { return p.Stroke(77, 77, 77) && p.dashed; });
        const auto words = pdfprobe::Words(name, 1);
        if (!c.block) {
            EXPECT_TRUE(dashed.empty()) << "a gap of " << c.gapSeconds << " s";
            continue;
        }
        ASSERT_EQ(dashed.size(), 1u) << "only the tick, no line through the channels";
        const auto& tick = dashed[0];
        ASSERT_TRUE(Vertical(tick));
        // The tick is drawn from its lower end up, 10 points long. Its label is centred under it
        // and begins near that lower end.
        EXPECT_NEAR(tick[0].y - tick[1].y, 10, 1e-3);
        const CDoubleRect rect = graph.GetChannel(0).GetRectDisplayPDF();
        EXPECT_GT(tick[1].y, rect.bottom) << "in the time strip";
        const pdfprobe::Word label = pdfprobe::FindWord(words, "22:04");
        EXPECT_NEAR((label.xMin + label.xMax) / 2, tick[0].x, 1);
        EXPECT_GT(label.yMin, tick[1].y + 9);
    }
}

// Every whole second of 22:00 has minute 0, but only the first of them marks the hour.
TEST_F(WaveFormPdf, AMinuteIsMarkedOnceWhateverTheStampsInIt) {
    CWaveFormChannel ch = Channel(g, u"Flow", CHANNEL_CURVE);
    g.AddChannel(ch);
    Fill(
        g, 25 * 150, [](int, int i) { return Wave(i); }, [](int i) { return At(0, i * 40); });  // 25 Hz
    CPDFDocument d;
    const std::string name = dir.File("minute.pdf");
    ASSERT_EQ(d.NewDocument(CString::FromUtf8(name)), 1);
    double y = 0;
    g.ExportPDF(d, y, 25 * 150);
    d.Close();
    const auto paths = Paths(PageContent(name, 1, dir.File("qdf.pdf")));
    // Ticks of the time axis have their own greenish colour and are solid, so a dashed block start
    // cannot be counted among them.
    const auto ticks = Lines(paths, [](const Path& p) { return p.Stroke(180, 200, 180) && !p.dashed; });
    int hourTicks = 0;
    for (const auto& l : ticks)
        if (Vertical(l) && std::abs(std::abs(l[0].y - l[1].y) - 10) < 1e-3) ++hourTicks;
    EXPECT_EQ(hourTicks, 1);
}

// --- a night --------------------------------------------------------------------------------

// An hour of a 25 Hz night on one page: far more samples than the page has columns. The curve is
// written as one path per run with a few points per quarter point, and keeps its extremes.
// Pages of an hour of a 25 Hz night hold far more samples than points: the minutes thin out, but
// every page keeps the hour it spans, its mark and its label.
TEST_F(WaveFormPdf, EveryHourIsMarkedOnADensePage) {
    constexpr int kHz = 25, kHour = kHz * 3600;
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE, 0, 200, 50);
    g.AddChannel(flow);
    Fill(
        g, 2 * kHour, [](int, int i) { return Wave(i); },
        [](int i) { return At(47 * 60 + 30 + i / kHz, (i % kHz) * (1000 / kHz)); });
    double y = 0;
    g.ExportPDF(doc, y, kHour);
    ASSERT_EQ(doc.GetPageCount(), 2);
    // The record starts at 22:47:30 and each page covers one hour, so page 1 contains 23:00 and
    // page 2 midnight. Each page has exactly one full hour to mark.
    const std::pair<int, const char*> hours[] = {{1, "23:00"}, {2, "00:00"}};
    for (const auto& [page, hour] : hours) {
        const auto words = Words(page);
        EXPECT_TRUE(Has(words, hour)) << "page " << page << ": " << Joined(words);
        // Five past the hour lies well inside each page, so its label is missing because of the
        // density and not because of the range.
        EXPECT_FALSE(Has(words, page == 1 ? "23:05" : "00:05")) << "the minutes thin out";
    }
}

TEST_F(WaveFormPdf, ANightPageIsThinnedToThePageResolution) {
    constexpr int kHour = 25 * 3600;
    // The spike sits at an odd place so that simple skipping of samples would most likely miss it.
    // The gap in the middle splits the curve into two runs.
    constexpr int kSpike = 12345, kGap = 45000;
    CWaveFormChannel flow = Channel(g, u"Flow", CHANNEL_CURVE, 0, 200, 50);
    g.AddChannel(flow);
    CWaveFormChannel apnoea = Channel(g, u"Apnoea", CHANNEL_EVENTS, 0, 0, 1);
    g.AddChannel(apnoea);
    CWaveFormChannel ramp = Channel(g, u"Ramp", CHANNEL_ZONE);
    g.AddChannel(ramp);
    g.AddPropagationZone(2, &g.GetChannel(0));
    auto sample = [](int k, int i) -> UINT {
        if (k == 1) return i % 3 == 0 ? 1u : 0u;     // an event every third sample
        if (k == 2) return i % 2 == 0 ? 0x80u : 0u;  // a zone that flickers
        if (i == kSpike) return 190;                 // one sample far above the rest
        if (i == kGap) return CWaveFormChannel::kMissingSample;
        // Ordinary samples stay between 60 and 140 and swing quickly, so each narrow column
        // contains many of them, and the 190 of the spike is clearly the maximum.
        return static_cast<UINT>(100 + 40 * std::sin(i * 0.7));
    };
    Fill(g, kHour, sample, [](int i) { return At(0, i * 40); });
    g.SetPDFPointsToDisplay(0, kHour);
    double y = 0;
    g.ExportPDF(doc, y, kHour);
    ASSERT_EQ(doc.GetPageCount(), 1);
    const CDoubleRect rect = g.GetChannel(0).GetRectDisplayPDF();
    const auto paths = PagePaths();
    const Plot plot = PlotOf(paths, rect);
    // The number of quarter-point columns across the plot, which is the resolution the drawing is
    // thinned to.
    const double columns = (plot.right - plot.left) / 0.25 + 1;

    const auto curve = CurveLines(paths);
    ASSERT_EQ(curve.size(), 2u) << "one path each side of the missing sample";
    std::size_t points = 0;
    double low = 1e9, high = -1e9;
    bool spike = false;
    // The same scale the export uses, built from the measured plot edges, so that the points found
    // can be compared with exact sample positions.
    const DisplayCoef coef(CDoubleRect(plot.left, rect.top + 1, plot.right, rect.bottom - 1), 0, kHour, 0, 200);
    for (const auto& run : curve) {
        points += run.size();
        for (const Pt& p : run) {
            low = std::min(low, p.y), high = std::max(high, p.y);
            if (std::abs(p.x - coef.X(kSpike)) < 1e-3 && std::abs(p.y - coef.Y(190)) < 1e-3) spike = true;
        }
    }
    // At most four points per column, with 8 to spare for the ends of the two runs. The lower
    // bound on the next line makes sure that the curve is not thinned to less than one point per
    // column.
    EXPECT_LE(points, static_cast<std::size_t>(4 * columns + 8));
    EXPECT_GT(points, static_cast<std::size_t>(columns));
    EXPECT_TRUE(spike) << "the lone spike survives at its own place";
    double top = 1e9, bottom = -1e9;
    // Works out the true extremes from all 90000 samples except the missing one. The thinned curve
    // must reach both, so no peak may be lost on the way.
    for (int i = 0; i < kHour; ++i)
        if (i != kGap) top = std::min(top, coef.Y(sample(0, i))), bottom = std::max(bottom, coef.Y(sample(0, i)));
    // The names follow y, which grows downwards: low is the smallest y and therefore the highest
    // point of the curve.
    EXPECT_NEAR(low, top, 1e-3);
    EXPECT_NEAR(high, bottom, 1e-3);
    EXPECT_NEAR(curve[0].front().x, plot.left, 1e-3);
    EXPECT_NEAR(curve[1].back().x, plot.right, 1e-3);

    const CDoubleRect row = g.GetChannel(1).GetRectDisplayPDF();
    std::size_t marks = 0;
    for (const auto& l : Lines(paths, [](const Path& p) { return p.Stroke(0, 0, 0) && p.width == 0.5; }))
        if (Vertical(l) && std::abs(l[0].y - (row.bottom - 3)) < 1e-3) ++marks;
    // There are 30000 events but far fewer columns, so marks that fall into the same column are
    // drawn once. Over half the columns must still have one, or events would have been lost.
    EXPECT_LE(marks, static_cast<std::size_t>(columns + 1));
    EXPECT_GT(marks, static_cast<std::size_t>(columns / 2));
    std::size_t zones = 0;
    for (const Path& p : paths)
        if (p.Fill(245, 245, 170)) zones += p.rects.size();
    // Alternating samples would give 45000 separate spans. Gaps too narrow to be seen are closed,
    // which leaves a single rectangle.
    EXPECT_EQ(zones, 1u) << "a zone that flickers faster than the page shows is one span";
}

}  // namespace
