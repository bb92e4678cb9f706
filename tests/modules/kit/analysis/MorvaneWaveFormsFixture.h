#pragma once
// What the Morvane waveform reports' tests share (Osprey, Bilevel), over a module's view fixture:
// the report of the view's waveforms slot with its frame and graph, its buttons and bars driven as
// the user does (a thumb dragged and let go included), the stretch on screen, the text report's
// groups and rows, a point inside a channel's strip, a control's place in the report, both PDF
// writers into the test's folder, and a picture of the report with its tooltip drawn in.

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"
#include "tests/support/Shots.h"

namespace analysis_test {

template <class ViewTest, class WaveReport>
class MorvaneWaveFormsTestOf : public ViewTest {
protected:
    using BarInfo = modkit::morvane::BarInfo;
    using WaveFormsFrame = modkit::morvane::WaveFormsFrame;
    using ViewTest::ViewTest;

    WaveReport& Report() {
        return *dynamic_cast<WaveReport*>(this->View().GetReport(modkit::morvane::kReportWaveForms));
    }
    WaveFormsFrame& Frame() { return Report().Frame(); }
    void Command(UINT id) {
        Report().SendMessage(WM_COMMAND, id, 0);
        this->driver.Pump();
    }
    void Scroll(CScrollBar& bar, UINT code) {
        Report().SendMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
        this->driver.Pump();
    }
    static BarInfo Info(CScrollBar& bar) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        bar.GetScrollInfo(&si, SIF_ALL);
        return {si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos};
    }
    struct Stretch {
        int total, start, count, cursor;
        bool operator==(const Stretch&) const = default;
    };
    Stretch Shown() {
        return {Report().GetTotalMinutes(), Report().GetDisplayStart(), Report().GetDisplayedCount(),
                Report().GetWaveFormGraph().GetCursorPosInDtArray()};
    }
    std::string Text(const char* group, const std::string& caption) {
        for (const auto& [c, t] : GroupRows(Report().GetReportWnd(), group))
            if (c == caption) return t;
        return "<none>";
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const CReportWndGroup& g : Report().GetReportWnd().GetGroups()) out.push_back(g.GetTitle().ToUtf8());
        return out;
    }
    // Which of the zoom bar, the zoom-in and zoom-out buttons, the position bar and the PDF and
    // print buttons are enabled, in that order.
    std::array<bool, 6> Enabled() {
        WaveFormsFrame& f = Frame();
        const CWnd* controls[] = {&f.ZoomBar(),     &f.ZoomInButton(), &f.ZoomOutButton(),
                                  &f.PositionBar(), &f.PdfButton(),    &f.PrintButton()};
        std::array<bool, 6> on{};
        for (std::size_t i = 0; i < on.size(); ++i) on[i] = controls[i]->IsWindowEnabled() != FALSE;
        return on;
    }
    static std::array<bool, 6> Enabling(bool zoom, bool position, bool output) {
        return {zoom, zoom, zoom, position, output, output};
    }
    // No night chosen on the view's graph, as the user leaves it.
    void ChooseNoNight() {
        this->View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{});
        NMHDR header{this->View().GetComplianceGraph().GetSafeHwnd(),
                     modkit::morvane::MorvaneAnalysisView::kIdComplianceGraph, graphs::NM_GRAPH_DAY_CLICKED};
        LRESULT result = 0;
        this->View().OnComplianceGraphSelChanged(&header, &result);
        this->driver.Pump();
    }
    // The print button pressed with a stand-in spooler on the path: whether the view's print
    // handed it a document.
    bool PrintReachesTheSpooler() {
        const std::filesystem::path bin = this->m_dir / "bin";
        const std::filesystem::path calls = this->m_dir / "lp-args";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "lp") << "#!/bin/sh\nfor last; do :; done\necho \"$last\" >> '" << calls.string() << "'\n";
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
        const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
        Command(WaveFormsFrame::kIdPrint);
        setenv("PATH", pathBefore.c_str(), 1);
        return std::filesystem::exists(calls);
    }
    // A point inside a channel's strip, at `fraction` of its width.
    CPoint In(int channel, double fraction) {
        const CRect r = Report().GetWaveFormGraph().GetChannel(channel).GetRectDrawDC();
        return CPoint(r.left + static_cast<int>(r.Width() * fraction), r.CenterPoint().y);
    }
    // A control's rectangle in the report's client coordinates.
    CRect RectOf(CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        Report().ScreenToClient(&r);
        return r;
    }
    // The band under the graph of a client whose left edge is moved to `left`: the zoom-in button
    // 15 pixels in, the zoom bar right after it (295 wide, from 34 to 6 pixels above the bottom),
    // the zoom-out button after the bar, the PDF button 30 pixels further and the print button 15,
    // every button centred in the band's 40 pixels.
    void ExpectTheBand(int left) {
        CRect client;
        Report().GetClientRect(&client);
        const CRect zoomIn = RectOf(Frame().ZoomInButton()), bar = RectOf(Frame().ZoomBar());
        const CRect zoomOut = RectOf(Frame().ZoomOutButton()), pdf = RectOf(Frame().PdfButton());
        const CRect print = RectOf(Frame().PrintButton());
        EXPECT_EQ(zoomIn.left, left + 15);
        EXPECT_EQ(bar, CRect(zoomIn.right, client.bottom - 34, zoomIn.right + 295, client.bottom - 6));
        EXPECT_EQ(zoomOut.left, bar.right);
        EXPECT_EQ(pdf.left, zoomOut.right + 30);
        EXPECT_EQ(print.left, pdf.right + 15);
        for (const CRect& b : {zoomIn, zoomOut, pdf, print}) {
            EXPECT_GT(b.Width(), 0);
            EXPECT_EQ(b.CenterPoint().y, client.bottom - 20) << b.Height();
        }
        EXPECT_EQ(RectOf(Frame().PositionBar()), Frame().GetPositionBarRect());
    }
    // The position bar's thumb dragged to `position` from the start: the first minute on screen
    // while it is held, and once it is let go.
    std::pair<int, int> DragPositionThumb(int position) {
        auto* bar = qobject_cast<QScrollBar*>(Frame().PositionBar().GetQWidget());
        if (!bar) return {-1, -1};
        Scroll(Frame().PositionBar(), SB_LEFT);
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        this->driver.Pump();
        const int held = Shown().start;
        bar->setSliderDown(false);
        this->driver.Pump();
        return {held, Shown().start};
    }
    // Every minute (or only those on screen) written into a new document `name` of the test's
    // folder; its path.
    std::string WritePdf(const char* name, bool displayedOnly) {
        const std::string pdf = (this->m_dir / name).string();
        CPDFDocument doc;
        EXPECT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
        double y = 0;
        if (displayedOnly)
            Report().ExportDisplayedPartPDF(doc, y);
        else
            Report().ExportPDF(doc, y);
        doc.Close();
        return pdf;
    }
    // An hour around minute `cursor` on screen with the values of `channel` in the tooltip, the
    // mouse held on the channel; saved as the picture `name`. False when no tip showed.
    bool SaveZoomedHourWithTip(int cursor, int channel, const char* name) {
        Report().GetWaveFormGraph().SetCursorPosInDtArray(cursor);
        while (Shown().count > 60) Command(WaveFormsFrame::kIdZoomIn);
        this->driver.Press(&Report(), In(channel, 0.5));
        this->driver.Move(&Report(), In(channel, 0.52), MK_LBUTTON);
        const bool shown = Frame().ToolTip() && Frame().ToolTip()->IsTipShown();
        if (shown) {
            EXPECT_TRUE(shots::Save(GrabWithTip(), name));
        }
        this->driver.Release(&Report(), In(channel, 0.52));
        return shown;
    }
    // The report as it is on screen, its tooltip window drawn where it stands.
    QImage GrabWithTip() {
        QImage picture = this->driver.Grab(&Report());
        const QImage tip = this->driver.Grab(Frame().ToolTip());
        CRect tipRect;
        Frame().ToolTip()->GetWindowRect(&tipRect);
        Report().ScreenToClient(&tipRect);
        QPainter painter(&picture);
        painter.drawImage(tipRect.left, tipRect.top, tip);
        painter.end();
        return picture;
    }
};

}  // namespace analysis_test
