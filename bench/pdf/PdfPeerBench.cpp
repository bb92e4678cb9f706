// The PDF kit beside a C PDF library (libharu) doing the same drawing in the same run: 30 A4
// pages of six framed curves of 2,000 points each, every sample, and a line of text a page; and
// 30 pages of tables of 300 framed text cells, their values repeating as a report's do, and the
// same with no two cells alike; each at equal compression in both (the benchmark's argument:
// 0 none, 1 zlib's fastest level, 2 its default level; libharu has no level of its own, so at
// the fastest its time is that of its uncompressed document and of the file's bytes deflated at
// that level). Printed: the median time of a document
// (median_ms), the library's (peer_ms) and the ratio (x_time); the process's peak memory while
// each document is made, above what it held before (peak_MiB, peer_peak_MiB, x_peak); the file
// sizes (HERON_PDF_KEEP=1 keeps the measured documents, to look at). Without libharu (its development package) the
// kit's figures alone are printed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "platform/core/FileSystem.h"
#include "platform/pdf/Kit.h"
#include "platform/pdf/ObjectWriter.h"

#ifdef HERON_HAVE_HPDF
#include <hpdf.h>
#include <zlib.h>
#endif

namespace {

using bench::Median;
using bench::Milliseconds;

namespace pdf = platform::pdf;

constexpr int kPages = 30;
constexpr int kGraphs = 6;
constexpr int kSamples = 2000;
constexpr int kColumns = 12, kRows = 25;  // 300 cells
constexpr double kWidth = 595.28, kHeight = 841.89;

std::vector<double> Samples(int seed) {
    std::vector<double> v(kSamples);
    for (int i = 0; i < kSamples; ++i) v[i] = std::sin(i * 0.05 + seed) * 0.6 + std::sin(i * 0.9 + seed * 3) * 0.3;
    return v;
}

const std::vector<std::vector<double>>& Curves() {
    static const std::vector<std::vector<double>> curves = [] {
        std::vector<std::vector<double>> c;
        for (int g = 0; g < kGraphs; ++g) c.push_back(Samples(g));
        return c;
    }();
    return curves;
}

struct GraphBox {
    double left, top, width, height;
};

GraphBox GraphAt(int g) {
    return {40 + (g % 2) * 265.0, 60 + (g / 2) * 250.0, 250, 230};
}

// A night's row of values, which repeat as a report's do; or, `distinct`, no two cells alike, so
// that no layout is made once for many cells.
std::string CellText(int page, int row, int column, bool distinct) {
    char text[32];
    if (column == 0)
        std::snprintf(text, sizeof text, "Night %d", page * kRows + row + 1);
    else if (distinct)
        std::snprintf(text, sizeof text, "%.1f", ((page * kRows + row) * kColumns + column) / 10.0);
    else
        std::snprintf(text, sizeof text, "%.1f", (row * 7 + column * 13 + page) % 200 / 10.0);
    return text;
}

std::u16string Utf16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// ---- the kit ---------------------------------------------------------------------------

// The compression of the documents being made: the benchmark's argument.
int g_level = 1;

pdf::DocumentInfo Info() {
    pdf::DocumentInfo info;
    info.compression =
        g_level == 0 ? pdf::Compression::None : (g_level == 1 ? pdf::Compression::Fastest : pdf::Compression::Default);
    return info;
}

void KitCurves(const std::string& path) {
    pdf::Kit kit;
    kit.begin_document(path, Info());
    pdf::TextStyle style;
    style.font = u"Arial";
    style.size = 10;
    std::vector<pdf::Point> points(kSamples);
    for (int page = 0; page < kPages; ++page) {
        kit.begin_page(kWidth, kHeight);
        const int flow = kit.create_textflow(Utf16("Night report, page " + std::to_string(page + 1)), style);
        kit.fit_textflow(flow, pdf::Box{40, 20, 555, 40}, pdf::Fit::None);
        kit.delete_textflow(flow);
        for (int g = 0; g < kGraphs; ++g) {
            const GraphBox b = GraphAt(g);
            kit.setlinewidth(0.5);
            kit.setcolor(pdf::ColorTarget::Stroke, pdf::Color::Rgb(0.3, 0.3, 0.3));
            kit.rect(b.left, b.top, b.width, b.height);
            kit.stroke();
            kit.setcolor(pdf::ColorTarget::Stroke, pdf::Color::Rgb(0, 0, 0.8));
            const std::vector<double>& c = Curves()[static_cast<std::size_t>(g)];
            for (int i = 0; i < kSamples; ++i)
                points[static_cast<std::size_t>(i)] = {
                    b.left + b.width * i / (kSamples - 1),
                    b.top + b.height / 2 - c[static_cast<std::size_t>(i)] * b.height / 2};
            kit.polyline(points);
            kit.stroke();
        }
    }
    kit.end_document();
}

void KitTablesOf(const std::string& path, bool distinct) {
    pdf::Kit kit;
    kit.begin_document(path, Info());
    pdf::TextStyle style;
    style.font = u"Arial";
    style.size = 8;
    const double cellW = 515.0 / kColumns, cellH = 760.0 / kRows;
    for (int page = 0; page < kPages; ++page) {
        kit.begin_page(kWidth, kHeight);
        kit.setlinewidth(0.3);
        kit.setcolor(pdf::ColorTarget::Stroke, pdf::Color::Gray(0.5));
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double left = 40 + column * cellW, top = 40 + row * cellH;
                kit.rect(left, top, cellW, cellH);
                kit.stroke();
                const int flow = kit.create_textflow(Utf16(CellText(page, row, column, distinct)), style);
                kit.fit_textflow(flow, pdf::Box{left + 2, top + 2, left + cellW - 2, top + cellH - 2}, pdf::Fit::None);
                kit.delete_textflow(flow);
            }
    }
    kit.end_document();
}

void KitTables(const std::string& path) {
    KitTablesOf(path, false);
}

void KitDistinctTables(const std::string& path) {
    KitTablesOf(path, true);
}

// ---- the peer --------------------------------------------------------------------------

#ifdef HERON_HAVE_HPDF
void HpdfError(HPDF_STATUS, HPDF_STATUS, void*) {}

// libharu deflates at zlib's default level or not at all.
void SetCompression(HPDF_Doc doc) {
    HPDF_SetCompressionMode(doc, g_level == 2 ? HPDF_COMP_ALL : HPDF_COMP_NONE);
}

// At the fastest level, the uncompressed file's bytes deflated at that level by zlib, as libharu
// would if it had the level.
void Save(HPDF_Doc doc, const std::string& path) {
    HPDF_SaveToFile(doc, path.c_str());
    if (g_level != 1) return;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(bytes.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 1);
    benchmark::DoNotOptimize(size);
}

void PeerCurves(const std::string& path) {
    HPDF_Doc doc = HPDF_New(HpdfError, nullptr);
    SetCompression(doc);
    HPDF_Font font = HPDF_GetFont(doc, "Helvetica", nullptr);
    for (int page = 0; page < kPages; ++page) {
        HPDF_Page p = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(p, kWidth);
        HPDF_Page_SetHeight(p, kHeight);
        HPDF_Page_BeginText(p);
        HPDF_Page_SetFontAndSize(p, font, 10);
        HPDF_Page_TextOut(p, 40, kHeight - 30, ("Night report, page " + std::to_string(page + 1)).c_str());
        HPDF_Page_EndText(p);
        for (int g = 0; g < kGraphs; ++g) {
            const GraphBox b = GraphAt(g);
            HPDF_Page_SetLineWidth(p, 0.5);
            HPDF_Page_SetRGBStroke(p, 0.3f, 0.3f, 0.3f);
            HPDF_Page_Rectangle(p, b.left, kHeight - b.top - b.height, b.width, b.height);
            HPDF_Page_Stroke(p);
            HPDF_Page_SetRGBStroke(p, 0, 0, 0.8f);
            const std::vector<double>& c = Curves()[static_cast<std::size_t>(g)];
            for (int i = 0; i < kSamples; ++i) {
                const double x = b.left + b.width * i / (kSamples - 1);
                const double y = kHeight - (b.top + b.height / 2 - c[static_cast<std::size_t>(i)] * b.height / 2);
                if (i == 0)
                    HPDF_Page_MoveTo(p, x, y);
                else
                    HPDF_Page_LineTo(p, x, y);
            }
            HPDF_Page_Stroke(p);
        }
    }
    Save(doc, path);
    HPDF_Free(doc);
}

void PeerTablesOf(const std::string& path, bool distinct) {
    HPDF_Doc doc = HPDF_New(HpdfError, nullptr);
    SetCompression(doc);
    HPDF_Font font = HPDF_GetFont(doc, "Helvetica", nullptr);
    const double cellW = 515.0 / kColumns, cellH = 760.0 / kRows;
    for (int page = 0; page < kPages; ++page) {
        HPDF_Page p = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(p, kWidth);
        HPDF_Page_SetHeight(p, kHeight);
        HPDF_Page_SetLineWidth(p, 0.3);
        HPDF_Page_SetGrayStroke(p, 0.5);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double left = 40 + column * cellW, top = 40 + row * cellH;
                HPDF_Page_Rectangle(p, left, kHeight - top - cellH, cellW, cellH);
                HPDF_Page_Stroke(p);
                HPDF_Page_BeginText(p);
                HPDF_Page_SetFontAndSize(p, font, 8);
                HPDF_Page_TextRect(p, left + 2, kHeight - top - 2, left + cellW - 2, kHeight - top - cellH + 2,
                                   CellText(page, row, column, distinct).c_str(), HPDF_TALIGN_LEFT, nullptr);
                HPDF_Page_EndText(p);
            }
    }
    Save(doc, path);
    HPDF_Free(doc);
}

void PeerTables(const std::string& path) {
    PeerTablesOf(path, false);
}

void PeerDistinctTables(const std::string& path) {
    PeerTablesOf(path, true);
}
#endif

// ---- measuring -------------------------------------------------------------------------

using bench::StatusMiB;

// The memory figures of one document, each made in a process of its own (this program again,
// told by HERON_PDF_PEAK what to make): its peak in all, and its peak above what it held after
// a first one-page document (the fonts and the renderer loaded). Both in MiB.
struct Peak {
    double total = 0, above = 0;
};

Peak PeakOf(const std::string& what) {
    Peak peak;
    const std::string command = "HERON_PDF_PEAK=" + what + " HERON_PDF_LEVEL=" + std::to_string(g_level) + " /proc/" +
                                std::to_string(::getpid()) + "/exe";
    if (std::FILE* child = ::popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%lf %lf", &peak.total, &peak.above) != 2) peak = Peak{};
        ::pclose(child);
    }
    return peak;
}

double FileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? static_cast<double>(f.tellg()) : 0;
}

void Compare(benchmark::State& state, const char* name, void (*kit)(const std::string&),
             void (*peer)(const std::string&)) {
    g_level = static_cast<int>(state.range(0));
    const std::string path = (platform::TempFolder() + u"heron-bench-kit.pdf").ToUtf8();
    const std::string peerPath = (platform::TempFolder() + u"heron-bench-peer.pdf").ToUtf8();
    kit(path);  // fonts and the renderer warmed up
    std::vector<double> runs, peerRuns;
    for (auto _ : state) {
        runs.push_back(Milliseconds([&] { kit(path); }));
        if (peer) peerRuns.push_back(Milliseconds([&] { peer(peerPath); }));
    }
    const Peak peak = PeakOf(std::string(name) + "-kit");
    state.counters["median_ms"] = Median(runs);
    state.counters["peak_MiB"] = peak.total;
    state.counters["doc_peak_MiB"] = peak.above;
    state.counters["kB"] = FileBytes(path) / 1000;
    if (peer) {
        const Peak peerPeak = PeakOf(std::string(name) + "-peer");
        state.counters["peer_ms"] = Median(peerRuns);
        state.counters["x_time"] = Median(runs) / Median(peerRuns);
        state.counters["peer_peak_MiB"] = peerPeak.total;
        state.counters["peer_doc_peak_MiB"] = peerPeak.above;
        state.counters["x_peak"] = peerPeak.total > 0 ? peak.total / peerPeak.total : 0;
        state.counters["peer_kB"] = FileBytes(peerPath) / 1000;
    }
    std::remove(path.c_str());
    std::remove(peerPath.c_str());
}

#ifdef HERON_HAVE_HPDF
constexpr auto kPeerCurves = &PeerCurves;
constexpr auto kPeerTables = &PeerTables;
constexpr auto kPeerDistinctTables = &PeerDistinctTables;
#else
constexpr void (*kPeerCurves)(const std::string&) = nullptr;
constexpr void (*kPeerTables)(const std::string&) = nullptr;
constexpr void (*kPeerDistinctTables)(const std::string&) = nullptr;
#endif

void CurvesEverySample(benchmark::State& state) {
    Compare(state, "curves", KitCurves, kPeerCurves);
}

void TablesOfTextCells(benchmark::State& state) {
    Compare(state, "tables", KitTables, kPeerTables);
}

void TablesOfDistinctTextCells(benchmark::State& state) {
    Compare(state, "distinct", KitDistinctTables, kPeerDistinctTables);
}

// The child's part of PeakOf, before the benchmarks start: the document named, its figures on
// the standard output, and out.
const bool g_peakChild = [] {
    const char* what = std::getenv("HERON_PDF_PEAK");
    if (!what) return false;
    const std::string w = what;
    if (const char* level = std::getenv("HERON_PDF_LEVEL")) g_level = std::atoi(level);
    void (*make)(const std::string&) = w == "curves-kit"      ? KitCurves
                                       : w == "tables-kit"    ? KitTables
                                       : w == "curves-peer"   ? kPeerCurves
                                       : w == "tables-peer"   ? kPeerTables
                                       : w == "distinct-kit"  ? KitDistinctTables
                                       : w == "distinct-peer" ? kPeerDistinctTables
                                                              : nullptr;
    if (make) {
        const std::string path =
            (platform::TempFolder() + u"heron-bench-peak-" + CString::FromUtf8(w) + u".pdf").ToUtf8();
        // A first document of one page, as the kit's and the library's loading is no part of it.
        const bool kit = w.find("-kit") != std::string::npos;
        if (kit) {
            pdf::Kit first;
            first.begin_document(path, pdf::DocumentInfo{});
            first.begin_page(kWidth, kHeight);
            pdf::TextStyle style;
            const int flow = first.create_textflow(u"1", style);
            first.fit_textflow(flow, pdf::Box{40, 40, 100, 60}, pdf::Fit::None);
            first.end_document();
        }
#ifdef HERON_HAVE_HPDF
        else {
            HPDF_Doc doc = HPDF_New(HpdfError, nullptr);
            HPDF_Page p = HPDF_AddPage(doc);
            HPDF_Page_BeginText(p);
            HPDF_Page_SetFontAndSize(p, HPDF_GetFont(doc, "Helvetica", nullptr), 8);
            HPDF_Page_TextOut(p, 40, 40, "1");
            HPDF_Page_EndText(p);
            HPDF_SaveToFile(doc, path.c_str());
            HPDF_Free(doc);
        }
#endif
        bench::ResetPeak();
        const double before = StatusMiB("VmRSS");
        make(path);
        const double peak = StatusMiB("VmHWM");
        if (std::getenv("HERON_PDF_KEEP"))
            std::fprintf(stderr, "kept %s\n", path.c_str());  // to look at
        else
            std::remove(path.c_str());
        std::printf("%f %f\n", peak, peak - before);
    }
    std::fflush(stdout);
    std::_Exit(0);
}();

}  // namespace

BENCHMARK(CurvesEverySample)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TablesOfTextCells)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TablesOfDistinctTextCells)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond);
