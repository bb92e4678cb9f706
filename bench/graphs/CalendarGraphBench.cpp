// Drawing five years of nights as a calendar graph: once on a screen-sized memory context (the
// readable columns of one scroll position) and once into a PDF document (every day, page by page).
// The screen paint prints its median and slowest run and its ratio to one 60 Hz frame (x_frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/Floors.h"
#include "common/graphs/CPressureGraph.h"
#include "common/reports/CPDFDocument.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"

namespace {

constexpr int kNights = 5 * 365 + 1;

void Fill(CPressureGraph& g) {
    g.ResetGraph();
    const CMyOleDateTime start(2019, 1, 1, 0, 0, 0);
    for (int i = 0; i < kNights; ++i)
        g.AddItem(start + COleDateTimeSpan(i, 0, 0, 0), 8 + i % 4, 6, 12, 4 + i % 3, 14 + i % 5, i % 90 == 0);
    g.SetXAxisRange(start, start + COleDateTimeSpan(kNights - 1, 0, 0, 0), GRAPH_STEP_DAY);
}

void Screen(benchmark::State& state) {
    heron::RegisterStringTable();
    platform::ui::EnsureApplication();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(1200, 400, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    CPressureGraph g;
    Fill(g);
    std::vector<double> runs;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g.Draw(&dc, CRect(0, 0, 1200, 400));
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    dc.SelectObject(old);
    std::sort(runs.begin(), runs.end());
    if (!runs.empty()) {
        state.counters["median_ms"] = runs[runs.size() / 2];
        state.counters["max_ms"] = runs.back();
        state.counters["x_frame"] = runs[runs.size() / 2] / bench::kFrameMs;
    }
}

void Pdf(benchmark::State& state) {
    heron::RegisterStringTable();
    const std::string path = (platform::TempFolder() + u"heron-bench-calendar.pdf").ToUtf8();
    GetPDFOptions() = CPDFOptions(platform::TempFolder() + u"heron-bench-GraphicNTR.ini");
    CPressureGraph g;
    Fill(g);
    for (auto _ : state) {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        doc.AddPages((kNights + 64) / 65 - 1);  // 65 days a page
        doc.GotoPage(1);
        g.ExportPDF(&doc);
        doc.Close();
    }
}

}  // namespace

BENCHMARK(Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(Pdf)->Unit(benchmark::kMillisecond);
