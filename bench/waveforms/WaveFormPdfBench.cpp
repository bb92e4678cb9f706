// One night of waveforms written into a PDF file: four channels of 8 h at 25 Hz (720,000 samples
// each), one page per hour, as a waveform report exports them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/reports/CPDFDocument.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"

namespace {

constexpr int kRate = 25;
// Counts here are in samples, not seconds: an hour is 25 * 3600 = 90,000 samples.
constexpr int kHour = kRate * 3600;
constexpr int kNight = 8 * kHour;

void FillNight(CWaveFormGraph& g) {
    auto channel = [&](const char16_t* name, CHANNEL_TYPE type, double yMin, double yMax, double yStep) {
        CWaveFormChannel c(g, name, type, CColor(BC_BLUE, CS_RGB), nullptr, u"", u"%d", true, yMin, yMax, yStep, 0, 1,
                           true);
        g.AddChannel(c);
    };
    // The value arrays below are filled in this same order, k = 0 for Apnoea up to k = 3 for Leak,
    // so a channel added or moved here needs its case moved too.
    channel(u"Apnoea", CHANNEL_EVENTS, 0, 0, 1);
    channel(u"Flow", CHANNEL_CURVE, 0, 200, 50);
    channel(u"Pressure", CHANNEL_CURVE, 0, 20, 5);
    channel(u"Leak", CHANNEL_CURVE, 0, 100, 20);

    CArray<CMilliSecDateTime> times;
    CArray<bool> enabled;
    times.SetSize(kNight);
    enabled.SetSize(kNight);
    const CMilliSecDateTime start(2026, 3, 14, 22, 0, 0, 0);
    for (int i = 0; i < kNight; ++i) {
        CMilliSecDateTime t = start;
        // The step is a whole number of milliseconds, 1000 / 25 = 40. A rate that does not divide
        // 1000 would be truncated and the stamps would drift from it.
        t.IncMilliSeconds(i * (1000 / kRate));
        times[i] = t;
        enabled[i] = true;
    }
    CArray<UINT> values[4];
    // Holds addresses into the local array above, which therefore has to stay in place until the
    // fill call returns.
    CArray<CArray<UINT>*> pointers;
    for (int k = 0; k < 4; ++k) {
        values[k].SetSize(kNight);
        UINT* v = values[k].GetData();
        for (int i = 0; i < kNight; ++i) {
            const double breath = std::sin(i * 2 * M_PI / (4.0 * kRate));  // one breath every 4 s
            switch (k) {
                case 0:
                    // The period is 15,000 samples and the first 250 of each are set, which gives
                    // 48 events over the night.
                    v[i] = i % (kRate * 600) < kRate * 10 ? 1 : 0;  // a 10 s apnoea every 10 min
                    break;
                case 1:
                    // Runs from 40 to 166, inside the channel's 0 to 200 axis and never negative
                    // before the unsigned cast.
                    v[i] = static_cast<UINT>(100 + 60 * breath + (i % 7));
                    break;
                case 2:
                    v[i] = static_cast<UINT>(10 + 2 * breath);
                    break;
                default:
                    v[i] = static_cast<UINT>(20 + 10 * std::sin(i * 1e-4) + (i % 5));
                    break;
            }
        }
        pointers.Add(&values[k]);
    }
    g.FillData(times, enabled, pointers);
}

void ExportNight(benchmark::State& state) {
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    const std::string path = (platform::TempFolder() + u"heron-bench-night-waves.pdf").ToUtf8();
    CWaveFormGraph g;
    FillNight(g);
    int pages = 0;
    for (auto _ : state) {
        // Each iteration times a whole document, from creation to close; the night is filled once,
        // outside the loop.
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        double y = 0;
        // The last argument is in samples: 720,000 at 90,000 a page makes 8 pages.
        g.ExportPDF(doc, y, kHour);
        pages = doc.GetPageCount();
        doc.Close();
    }
    state.counters["pages"] = pages;
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    std::filesystem::remove(path);
}
BENCHMARK(ExportNight)->Unit(benchmark::kMillisecond);

// The zoomed pane prints what it shows: here a quarter of an hour on one page.
void PrintZoomedView(benchmark::State& state) {
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    const std::string path = (platform::TempFolder() + u"heron-bench-zoom-waves.pdf").ToUtf8();
    CWaveFormGraph g;
    FillNight(g);
    // The view begins 90,000 samples in, at 23:00, and spans 22,500 samples, to 23:15.
    g.SetStartOfDisplayDC(kHour);
    g.SetDiplayedPointCountDC(kHour / 4, true);
    for (auto _ : state) {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        g.DrawWaveFormPartPDF(doc);
        doc.Close();
    }
    // Read once the last document is closed, and before the file is removed.
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    std::filesystem::remove(path);
}
BENCHMARK(PrintZoomedView)->Unit(benchmark::kMillisecond);

}  // namespace
