// Writing a long waveform report: 30 pages, six graphs a page, 2,000 samples a curve, drawn once
// as the graph code hands them over (a stroked segment per pair of samples) and once thinned to
// half a point first; and a bilevel year's eight-item document beside its floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/AnalysisYear.h"
#include "bench/bilevel/BilevelYear.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/FileSystem.h"
#include "platform/pdf/Thinning.h"

namespace {

constexpr int kPages = 30;
constexpr int kGraphs = 6;
constexpr int kSamples = 2000;
constexpr double kThinStep = 0.5;  // points: below what a printed line shows

std::vector<double> Samples(int seed) {
    std::vector<double> v(kSamples);
    for (int i = 0; i < kSamples; ++i) v[i] = std::sin(i * 0.05 + seed) * 0.6 + std::sin(i * 0.9 + seed * 3) * 0.3;
    return v;
}

void WriteReport(benchmark::State& state, bool thin) {
    const std::string path = (platform::TempFolder() + u"heron-bench-report.pdf").ToUtf8();
    std::vector<std::vector<double>> curves;
    for (int g = 0; g < kGraphs; ++g) curves.push_back(Samples(g));
    const CString options = platform::TempFolder() + u"heron-bench-GraphicNTR.ini";
    GetPDFOptions() = CPDFOptions(options);
    for (auto _ : state) {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1) doc.AddPages(1);
            CPDF& pdf = *doc.GetPDFAPI();
            for (int g = 0; g < kGraphs; ++g) {
                const double left = 30 + (g % 2) * 275, top = 30 + (g / 2) * 230, width = 260, height = 200;
                pdf.setlinewidth(0.5);
                pdf.SetColor(u"stroke", CColor(BC_GRAY77, CS_RGB));
                pdf.Rect(left, top, width, height);
                pdf.stroke();
                pdf.SetColor(u"stroke", CColor(BC_BLACK, CS_CMYK));
                std::vector<platform::pdf::Point> points(kSamples);
                for (int i = 0; i < kSamples; ++i)
                    points[i] = {left + width * i / (kSamples - 1), top + height / 2 - curves[g][i] * height / 2};
                if (thin) {
                    pdf.polyline(platform::pdf::ThinPolyline(points, kThinStep));
                    pdf.stroke();
                } else {
                    for (int i = 1; i < kSamples; ++i) {
                        pdf.MoveTo(points[i - 1].x, points[i - 1].y);
                        pdf.LineTo(points[i].x, points[i].y);
                        pdf.stroke();
                    }
                }
            }
        }
        doc.Close();
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fseek(f, 0, SEEK_END);
        state.counters["bytes"] = static_cast<double>(std::ftell(f));
        std::fclose(f);
    }
    std::remove(path.c_str());
    std::remove(options.ToUtf8().c_str());
}

void BM_ReportSegmentBySegment(benchmark::State& state) {
    WriteReport(state, false);
}
void BM_ReportThinnedCurves(benchmark::State& state) {
    WriteReport(state, true);
}

BENCHMARK(BM_ReportSegmentBySegment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportThinnedCurves)->Unit(benchmark::kMillisecond);

// The eight-item document of a bilevel year (bench/bilevel/BilevelYear.h: the patient page with
// the notes and the six reports the view has, the whole year selected) written by the analysis
// view's MakePDF, beside its floor in the same run: the PDF layer writing as many pages of one
// line each (open, pages, close), whose multiple the document prints as x_floor. Goals checked:
// under 2 s and 20 MB.
int PdfPages(const std::string& pdf) {
    const std::string info = pdf + ".info";
    int pages = 0;
    if (std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()) == 0) {
        std::ifstream in(info);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
    }
    std::remove(info.c_str());
    return pages;
}

double LinePagesMs(const std::string& path, int pages) {
    return bench::Milliseconds([&] {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        for (int page = 0; page < pages; ++page) {
            if (page == 0)
                doc.FirstPage();
            else
                doc.AddPages(1);
            CPDFTxtBox text(doc.GetPDFAPI(), u"Arial", 10, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
            text.Draw(u"Marchetti Lucia", 50, 50, 500, 70);
        }
        doc.Close();
    });
}

void BM_BilevelYearDocument(benchmark::State& state) {
    auto& year = bench::year::TheYear<bilevel_bench::BilevelYear>();
    year.Open();
    year.Give(year.Module().Fresh());
    const std::string path = (year.Dir() / "year.pdf").string();
    const std::string floorPath = (year.Dir() / "floor.pdf").string();
    std::vector<double> runs, floors, cpu;
    int written = 0, pages = 0;
    for (auto _ : state) {
        std::remove(path.c_str());
        const double cpuBefore = bench::year::CpuSeconds();
        runs.push_back(bench::Milliseconds([&] { written = year.View().MakePDF(CString::FromUtf8(path), 0, false); }));
        cpu.push_back(bench::year::CpuSeconds() - cpuBefore);
        state.PauseTiming();
        if (pages == 0) pages = PdfPages(path);
        floors.push_back(LinePagesMs(floorPath, std::max(pages, 1)));
        state.ResumeTiming();
    }
    if (written != 1) {
        state.SkipWithError("the document was not written");
        return;
    }
    const double r = bench::Median(runs), f = bench::Median(floors);
    const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["median_s"] = r / 1000;
    state.counters["cpu_s"] = bench::Median(cpu);
    state.counters["floor_ms"] = f;
    state.counters["x_floor"] = f > 0 ? r / f : 0;
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = megabytes;
    state.counters["peak_MB"] = bench::year::PeakMegabytes();
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / bilevel_bench::BilevelYear::kPdfName,
                                   std::filesystem::copy_options::overwrite_existing);
    if (r >= 2000 || megabytes >= 20) state.SkipWithError("the document misses its goals (under 2 s and 20 MB)");
}

BENCHMARK(BM_BilevelYearDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
