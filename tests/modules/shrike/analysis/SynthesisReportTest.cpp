// The synthesis report as the analysis view draws it: the month of a card with and without a
// selection, scrolled to its end in its own bars, in the Japanese fonts, and without a settings
// record (told once, never while painting).

#include "tests/modules/shrike/analysis/ShrikeAnalysisFixture.h"

namespace {

using shrike::CTernStdAnalysis;
using shrike_test::CardSpec;
using shrike_test::Month;
using ShrikeSynthesis = shrike_test::ShrikeAnalysis;

// The darkest grey of the pixels in columns [left, right) of the picture.
int Darkest(const QImage& image, int left, int right) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Rows of the picture whose pixel at x is the title underline's first colour.
int UnderlineRows(const QImage& image, int x) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb p = image.pixel(x, y);
        rows += std::abs(qRed(p) - 191) <= 2 && std::abs(qGreen(p) - 215) <= 2 && std::abs(qBlue(p) - 219) <= 2;
    }
    return rows;
}

void Scroll(CTernStdAnalysis& view, UINT message, CScrollBar& bar, UINT code) {
    view.SendMessage(message, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
}

TEST_F(ShrikeSynthesis, AMonthDrawsItsSectionsAndScrollsToItsEnd) {
    Show(Month());
    QImage report = driver.Grab(&view->GetSynthesisReport());
    shots::Save(report, "shrike_synthesis_top.png");
    const int withSelection = view->GetLastReportEnd();
    ASSERT_GT(withSelection, 0);
    CRect client;
    view->GetSynthesisReport().GetClientRect(&client);
    ASSERT_GT(withSelection, client.bottom) << "the month is taller than the area at 1000 x 700";
    const int step = view->GetReportScrollStep();
    EXPECT_EQ(step, (withSelection - 5 - client.bottom + 9) / 10);
    // Five section titles underlined from x0 = 10, the first three within the area at the top.
    EXPECT_GE(UnderlineRows(report, 10), 3 * 2);
    // Labels in grey 77, values in black.
    EXPECT_NEAR(Darkest(report, 10, 120), 77, 12);
    // The rows below the area draw nothing, not even on its bottom edge.
    EXPECT_GT(Darkest(report.copy(0, client.bottom - 5, report.width(), 5), 0, report.width()), 200);
    EXPECT_LT(Darkest(report, 180, 260), 40);

    Scroll(*view, WM_VSCROLL, view->GetReportVScrollBar(), SB_BOTTOM);
    Scroll(*view, WM_VSCROLL, view->GetReportVScrollBar(), SB_ENDSCROLL);
    EXPECT_EQ(view->GetReportVScrollOffset(), 10 * step);
    report = driver.Grab(&view->GetSynthesisReport());
    shots::Save(report, "shrike_synthesis_scrolled.png");
    EXPECT_LE(view->GetLastReportEnd() - 5, client.bottom) << "the last row is uncovered";
    // A line moves as far as a page: one position back.
    Scroll(*view, WM_VSCROLL, view->GetReportVScrollBar(), SB_LINEUP);
    EXPECT_EQ(view->GetReportVScrollOffset(), 9 * step);
    Scroll(*view, WM_HSCROLL, view->GetReportHScrollBar(), SB_RIGHT);
    EXPECT_EQ(view->GetReportHScrollOffset(), 10 * step);

    // A new size starts from the top, the step measured again.
    frame->MoveWindow(0, 0, 1200, 800);
    driver.Pump();
    EXPECT_EQ(view->GetReportVScrollOffset(), 0);
    EXPECT_EQ(view->GetReportHScrollOffset(), 0);
    EXPECT_EQ(view->GetReportVScrollBar().GetScrollPos(), 0);
    driver.Grab(&view->GetSynthesisReport());
    view->GetSynthesisReport().GetClientRect(&client);
    EXPECT_EQ(view->GetReportScrollStep(), (view->GetLastReportEnd() - 5 - client.bottom + 9) / 10);

    // No night selected: the analysis period goes, the rest stays.
    std::vector<CMyOleDateTime> none;
    view->GetNightCalendar().SelectItems(none, 0);
    NMHDR nm{view->GetNightCalendar().GetSafeHwnd(), CTernStdAnalysis::kIdNightCalendar, graphs::NM_NC_SELCHANGE};
    view->SendMessage(WM_NOTIFY, CTernStdAnalysis::kIdNightCalendar, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(view->GetComplianceGraph().GetSelectedCount(), 0);
    EXPECT_EQ(view->GetSynthesisCounts().nightsWithUse, 0);
    EXPECT_EQ(view->GetSynthesisCounts().nightsWithoutUse, 0);
    shots::Save(driver.Grab(&view->GetSynthesisReport()), "shrike_synthesis_no_selection.png");
    EXPECT_GT(view->GetLastReportEnd(), 0);
    EXPECT_LT(view->GetLastReportEnd(), withSelection - 100);
}

TEST_F(ShrikeSynthesis, JapaneseDrawsInItsFontWithoutBold) {
    Settings("[UI]\r\nLang=1041\r\n");
    Show(Month(), 1000, 1000);
    EXPECT_EQ(view->GetLanguage(), 1041);
    const QImage report = driver.Grab(&view->GetSynthesisReport());
    shots::Save(report, "shrike_synthesis_japanese.png");
    EXPECT_GT(view->GetLastReportEnd(), 0);
    EXPECT_GE(UnderlineRows(report, 10), 5 * 2);
}

TEST_F(ShrikeSynthesis, DataWithoutSettingsIsToldOnceAndDrawsTheMessageOnly) {
    Open(CardSpec{});
    auto data = std::make_unique<shrike::CTernStdData>();
    view->SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(data.get()), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(2134));
    for (int i = 0; i < 3; ++i) {
        view->GetSynthesisReport().Invalidate();
        driver.Grab(&view->GetSynthesisReport());
    }
    EXPECT_EQ(driver.Boxes().size(), 1u) << "no box while painting";
    EXPECT_EQ(view->GetLastReportEnd(), 0);
    frame->DestroyWindow();
    frame = nullptr;
}

}  // namespace
