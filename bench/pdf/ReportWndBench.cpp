// A report window of 14 groups of 40 rows and two graphs: built and painted, repainted after a
// scroll, and exported into a PDF document of about 20 pages.

#include <benchmark/benchmark.h>

#include "common/graphs/CCurve.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWnd.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"

namespace {

// A full build adds 14 × 40 = 560 rows. Build hangs its second graph on group 7, so with kGroups
// at 7 or less that graph would drop out.
constexpr int kGroups = 14, kRows = 40;

void Graph(CGraph& g) {
    g.SetTitle(u"Usage");
    g.SetXAxisRange(u"", 0, 31, 1);
    g.SetYAxisRange(u"", 0, 12, 2);
    auto* c = new CCurve;
    c->SetChart(CC_HISTOGRAM, CColor(BC_RED, CS_RGB), 1.0);
    // The values run from 4 (d = 7) to 10 (d = 6), inside the y axis of 0 to 12.
    for (int d = 1; d <= 30; ++d) c->AddItem(d, 4 + d % 7);
    g.AddCurve(c);
}

// Two or three lines a row with `lines` 2, so that the export fills about 20 pages.
void Build(CReportWnd& report, CGraph& a, CGraph& b, int lines) {
    // Drawing is off while the rows go in, so that the window isn't repainted along the way; the
    // last line of Build turns it on again.
    report.SendMessage(WM_SETREDRAW, 0);
    // BuildAndPaint fills the same window on each pass; without this the report would grow by 560
    // rows a time.
    report.DeleteAllItems();
    report.SetTitle(u"Compliance report");
    CReportWndItem item;
    for (int g = 0; g < kGroups; ++g) {
        CString title;
        title.Format(u"Group %d", g);
        const int index = report.AddGroup(title);
        report.SetTitleToRect(index, 1);
        for (int r = 0; r < kRows; ++r) {
            CString caption, text;
            caption.Format(u"Caption %d.%d", g, r);
            text.Format(u"Value %d.%d of the row", g, r);
            // Rows 0, 3, ... 39 get three lines and the other 26 get two: 14 × 3 + 26 × 2 = 94
            // lines a group.
            if (lines == 2) text += r % 3 ? u"\nsecond line" : u"\nsecond line\nthird line";
            item.SetCaption(caption);
            item.SetText(text);
            report.AddItemToGroup(index, item);
        }
        if (g == 0) report.SetGroupGraph(index, &a, 280, 100);
        if (g == 7) report.SetGroupGraph(index, &b, 300, 100);
    }
    report.SendMessage(WM_SETREDRAW, 1);
}

struct Window {
    Window() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        parent.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
        report.Create(CRect(0, 0, 800, 600), &parent, 1);
        parent.ShowWindow(SW_SHOW);
        Graph(a);
        Graph(b);
    }
    // The body runs before the members are destroyed, so the windows, child first, are gone while
    // the graphs given to the report by address still exist.
    ~Window() {
        report.DestroyWindow();
        parent.DestroyWindow();
    }
    CWnd parent;
    CReportWnd report;
    CGraph a, b;
};

void BuildAndPaint(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        Build(w.report, w.a, w.b, 1);
        w.report.Invalidate();
        // Paints now, inside the timed pass, without waiting for a message loop.
        w.report.UpdateWindow();
    }
}
BENCHMARK(BuildAndPaint)->Unit(benchmark::kMillisecond);

void RepaintAfterScroll(benchmark::State& state) {
    Window w;
    Build(w.report, w.a, w.b, 1);
    w.report.UpdateWindow();
    int step = 0;
    for (auto _ : state) {
        // Steps 1 to 19 scroll down, 20 to 39 up, 40 to 59 down again, so the view swings over the
        // same few lines however many passes run.
        w.report.SendMessage(WM_VSCROLL, (++step / 20) % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
        w.report.UpdateWindow();
    }
}
BENCHMARK(RepaintAfterScroll)->Unit(benchmark::kMillisecond);

void ExportPdf(benchmark::State& state) {
    Window w;
    Build(w.report, w.a, w.b, 2);
    const std::string path = (platform::TempFolder() + u"heron-bench-reportwnd.pdf").ToUtf8();
    int pages = 0;
    for (auto _ : state) {
        CPDFDocument doc;
        doc.NewDocument(CString::FromUtf8(path));
        double y = 0;
        w.report.ExportPDF(doc, y, false);
        // Read while the document is still open; the counter reports the last pass.
        pages = doc.GetPageCount();
        doc.Close();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
