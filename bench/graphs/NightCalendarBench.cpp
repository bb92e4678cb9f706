// A night calendar of one year of sessions: one screen paint into a memory bitmap, and the
// whole year printed into a PDF document.

#include <benchmark/benchmark.h>

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CPDFDocument.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"

namespace {

// Matches the calendar range of 1 January to 31 December 2026, which is not a leap year.
constexpr int kNights = 365;

// The value range 0 to 20 is given to both the palette and the axis, and the items' values stay
// inside it.
void Fill(CNightCalendar& g) {
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 20);
    g.SetXAxisRange(u"", 0, 20, 1);
    for (int d = 0; d < kNights; ++d) {
        const CMyOleDateTime start = CMyOleDateTime(2026, 1, 1, 22, 0, 0) + COleDateTimeSpan(double(d));
        // d % 21 steps through 0 to 20. The second item's (d * 7) % 21 takes just 0, 7 and 14, as
        // 7 divides 21.
        g.AddItem(CNightCalendarItem(start, 3.0, d % 21));
        // The span counts days, so 3.5 / 24 is three and a half hours: a night begun at 22:00 gets
        // its second item at 01:30 the next day.
        g.AddItem(CNightCalendarItem(start + COleDateTimeSpan(3.5 / 24), 4.0, (d * 7) % 21));
    }
}

void ScreenPaint(benchmark::State& state) {
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(1000, 700, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    CNightCalendar g(CMyOleDateTime(2026, 1, 1, 0, 0, 0), CMyOleDateTime(2026, 12, 31, 0, 0, 0));
    Fill(g);
    g.SelectAllItems();
    for (auto _ : state) g.Draw(&dc, CRect(0, 0, 1000, 700));
    // The bitmap must leave the context before it is destroyed at the end of the function.
    dc.SelectObject(old);
}
BENCHMARK(ScreenPaint)->Unit(benchmark::kMillisecond);

void PrintYear(benchmark::State& state) {
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    const std::string path = (platform::TempFolder() + u"heron-bench-nights.pdf").ToUtf8();
    CNightCalendar g(CMyOleDateTime(2026, 1, 1, 0, 0, 0), CMyOleDateTime(2026, 12, 31, 0, 0, 0));
    Fill(g);
    g.SelectAllItems();
    int pages = 0;
    for (auto _ : state) {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        g.ExportPDF(&doc, CDoubleRect(40, 80, 555, 780));
        // Read while the document is still open. Later runs overwrite it, so the counter shows the
        // last run's page.
        pages = doc.GetCurrentPage();
        doc.Close();
    }
    state.counters["last_page"] = pages;
}
BENCHMARK(PrintYear)->Unit(benchmark::kMillisecond);

}  // namespace
