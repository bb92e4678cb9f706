// Writing a long waveform report: 30 pages, six graphs a page, 2,000 samples a curve, drawn once
// as the graph code hands them over (a stroked segment per pair of samples) and once thinned to
// half a point first.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/reports/CPDFDocument.h"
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

}  // namespace
