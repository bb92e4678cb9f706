// The item loop of a report document: which items move the selection to their period, under
// either rule, and which begin a page.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/PrintList.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "platform/ui/Application.h"

namespace {

// Runs WritePdfItems over hand-made item lists and checks at which items it asks for a period
// selection and how many pages the document ends with. List hands the items over by index, and
// Selections records the calls the loop makes through PdfItemSteps. The export step draws nothing,
// so no item adds a page of its own.
struct Item {
    PRINT_ITEM_TYPE type;
    int mode;
    int fromDay = 0;  // of March 2026; 0 none
    int toDay = 0;
};

class List : public PrintList {
public:
    explicit List(std::vector<Item> items) : m_items(std::move(items)) {}
    bool GetItemToPrint(int index, PRINT_ITEM_TYPE& type, CMyOleDateTime& from, CMyOleDateTime& to,
                        int& mode) const override {
        // An index outside the list gives false and leaves the outputs untouched: there is no
        // further item.
        if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
        const Item& i = m_items[static_cast<std::size_t>(index)];
        type = i.type;
        mode = i.mode;
        // Day 0 becomes a default-made date, the form in which an item without a range reaches the
        // loop.
        from = i.fromDay ? CMyOleDateTime(2026, 3, i.fromDay, 0, 0, 0) : CMyOleDateTime();
        to = i.toDay ? CMyOleDateTime(2026, 3, i.toDay, 0, 0, 0) : CMyOleDateTime();
        return true;
    }

private:
    std::vector<Item> m_items;
};

// The items whose period was selected, by index, for the items under the rule.
std::vector<int> Selections(const std::vector<Item>& items, modkit::PdfPeriodRule rule, int& pages) {
    // The process id keeps test processes running at the same time off each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("heron-pdf-items-" + std::to_string(::getpid()) + ".pdf")).string();
    CPDFDocument doc;
    CPDFOptions options;
    options.PageBreak = 0;
    std::vector<int> selected;
    int index = -1;
    modkit::PdfItemSteps steps;
    steps.periodRule = rule;
    // The + 1 is needed because index still names the item before: it starts at -1 and only
    // exportItem raises it, so a selection for the first item records 0. This relies on the loop
    // selecting an item's period before exporting it, and exporting each item once.
    steps.selectPeriod = [&](int, const CMyOleDateTime&, const CMyOleDateTime&) { selected.push_back(index + 1); };
    steps.exportItem = [&](CPDFDocument&, double&, int, const CMyOleDateTime&, const CMyOleDateTime&, int) { ++index; };
    EXPECT_EQ(modkit::WritePdfItems(doc, CString::FromUtf8(path), List(items), options, steps), 1);
    pages = doc.GetPageCount();
    doc.Close();
    std::filesystem::remove(path);
    return selected;
}

TEST(PdfItemPeriods, TheSavedSelectionRuleTellsPeriodsApartByModeAndRange) {
    platform::ui::EnsureApplication();
    using modkit::PdfPeriodRule;
    // In the third case item 0 selects days 24 to 30 and item 1 days 1 to 30; item 2 has another
    // type but the same mode and range as item 1, so {0, 1} is expected.
    const struct {
        const char* what;
        std::vector<Item> items;
        PdfPeriodRule rule;
        std::vector<int> selected;
    } cases[] = {
        {"a first item of the saved nights changes nothing",
         {{PRINT_SYNTHESIS, 0}, {PRINT_CALENDAR, 0}},
         PdfPeriodRule::kSavedSelection,
         {}},
        {"the saved nights come back after another period",
         {{PRINT_SYNTHESIS, 2, 1, 7}, {PRINT_CALENDAR, 0}, {PRINT_INFO, -1}},
         PdfPeriodRule::kSavedSelection,
         {0, 1}},
        {"two ranges of one mode differ; the same range twice does not",
         {{PRINT_SYNTHESIS, 2, 24, 30}, {PRINT_SYNTHESIS, 2, 1, 30}, {PRINT_CALENDAR, 2, 1, 30}},
         PdfPeriodRule::kSavedSelection,
         {0, 1}},
        {"all data twice, over two ranges",
         {{PRINT_SYNTHESIS, 1, 1, 30}, {PRINT_SYNTHESIS, 1, 2, 30}},
         PdfPeriodRule::kSavedSelection,
         {0, 1}},
        {"the screen rule: mode 0 never selects, the first mode 1 neither",
         {{PRINT_SYNTHESIS, 1, 1, 30}, {PRINT_SYNTHESIS, 0}, {PRINT_SYNTHESIS, 2, 1, 7}, {PRINT_CALENDAR, 1, 2, 30}},
         PdfPeriodRule::kScreenSelection,
         {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int pages = 0;
        EXPECT_EQ(Selections(c.items, c.rule, pages), c.selected);
    }
    // Patient page and notes share a page; the calendar and each synthesis have their own.
    int pages = 0;
    // Only the page count matters here, so the returned indexes are dropped.
    Selections({{PRINT_INFO, -1}, {PRINT_NOTES, -1}, {PRINT_CALENDAR, 0}, {PRINT_SYNTHESIS, 0}},
               PdfPeriodRule::kSavedSelection, pages);
    EXPECT_EQ(pages, 3);
}

}  // namespace
