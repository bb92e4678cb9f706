// The contracts of an analysis view's report table, run for every module configuration (Gannet's
// table and a second, smaller Tern table): the table names each button, print item and template
// key once and consistently; a report is made on its first showing and hidden when another is
// shown; a kind without a report leaves none current; the roles mark exactly their reports; the
// keys go to the reports that scroll in their order.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "common/reports/PrintItem.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/kit/analysis/ReportChildWnd.h"
#include "modules/kit/analysis/ReportTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/CFrameWnd.h"

namespace {

using modkit::PrintItemKey;

// Checks ReportSet against two report tables, with each real report replaced by a probe that
// counts its rebuilds and the selections it is given. A configuration supplies the rows, the
// fixture builds a fresh set on a visible frame window for each test, and the tests drive the set
// through Switch, Install and MarkStale. What they expect is mostly worked out from the rows
// themselves, so the same tests hold for both tables.
class ProbeReport : public modkit::ReportChildWnd {
public:
    using modkit::ReportChildWnd::ReportChildWnd;
    void UpdateReport() override { ++updates; }
    void SelectDates(const CArray<CMyOleDateTime>&) override { ++selects; }
    void ExportPDF(CPDFDocument&, double&, int, const CMyOleDateTime&, const CMyOleDateTime&, int) override {}
    int updates = 0;
    int selects = 0;
};

// A configuration's table, its reports replaced by probes.
using Row = modkit::ReportRow<CWnd, modkit::ReportChildWnd>;

// Turns a module's own rows into the probe row type. Kind, command, items, roles and key order are
// copied unchanged, since they are what the contracts are checked on; only the factory is swapped.
template <class SourceRow>
std::vector<Row> Probed(const std::vector<SourceRow>& rows) {
    std::vector<Row> out;
    for (const SourceRow& r : rows) {
        Row row{r.kind, r.command, r.items, r.roles, r.keyOrder, nullptr};
        // A row without a factory keeps its null one, so a kind that has no report in the module
        // has none here either.
        if (r.make) row.make = [](CWnd* owner) { return std::make_unique<ProbeReport>(owner); };
        out.push_back(row);
    }
    return out;
}

struct GannetConfig {
    static std::vector<Row> Rows() { return Probed(gannet::CTernAutoAnalysis::Reports()); }
};

// A second Tern module as small as the contracts need: the respiratory rate in place of the
// pressure, no flow report, the keys to its waveforms alone.
struct SmallTernConfig {
    static std::vector<Row> Rows() {
        using namespace modkit;
        // The roles three of the rows share. The last row has kStaleOnNewData alone, so each of
        // the other roles meets at least one report that must stay unmarked.
        constexpr unsigned kShown = kStaleOnNewData | kHiddenOnNewNights | kStaleOnSelection;
        auto make = [](CWnd* owner) -> std::unique_ptr<ReportChildWnd> { return std::make_unique<ProbeReport>(owner); };
        return {
            {0, 0, {{PRINT_INFO, u"Info", 1}, {PRINT_NOTES, u"Notes", 1}}, 0, 0, nullptr},
            {3,
             961,
             {{PRINT_CALENDAR, u"Calendar", 0}, {PRINT_SYNTHESIS, u"Synthesis", 1}},
             kShown | kStaleOnCriteria,
             0,
             make},
            {7,
             967,
             {{PRINT_RESPIRATORY_G, u"RespiratoryG", 0}, {PRINT_RESPIRATORY, u"Respiratory", 0}},
             kShown,
             0,
             make},
            {6, 964, {{PRINT_WAVEFORMS, u"Waveforms", 0}}, kShown | kStaleOnCriteria, 1, make},
            {1, 985, {{PRINT_GLOBAL, u"Global", 0}}, kStaleOnNewData, 0, make},
        };
    }
};

template <class Config>
class ReportTableContract : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::EnsureApplication(); }
    void SetUp() override {
        // A frame deletes itself when its window goes.
        owner = new CFrameWnd;
        ASSERT_TRUE(owner->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        // IsWindowVisible is true only when the parent windows are visible too, so the visibility
        // checks need the frame shown.
        owner->ShowWindow(SW_SHOW);
        set = std::make_unique<modkit::ReportSet<CWnd, modkit::ReportChildWnd>>(Config::Rows(), owner);
    }
    void TearDown() override {
        // The set goes first, while the frame its reports were made on still exists. The frame is
        // then destroyed through its window and not deleted here, as it deletes itself.
        set.reset();
        if (owner) owner->DestroyWindow();
    }
    // The kinds that can show a report, in table order: 3, 7, 6, 1 for the small table, whose kind
    // 0 has no factory.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const Row& row : set->Rows())
            if (row.make) kinds.push_back(row.kind);
        return kinds;
    }
    // Use only for a kind that has a report: the result of Get is dereferenced unchecked, and the
    // cast to a reference throws if the report is not a probe.
    ProbeReport& Probe(int kind) { return dynamic_cast<ProbeReport&>(*set->Get(kind)); }

    CFrameWnd* owner = nullptr;
    std::unique_ptr<modkit::ReportSet<CWnd, modkit::ReportChildWnd>> set;
    CRect area{0, 110, 900, 700};
    CArray<CMyOleDateTime> nights;
};

using Configs = ::testing::Types<GannetConfig, SmallTernConfig>;
TYPED_TEST_SUITE(ReportTableContract, Configs);

TYPED_TEST(ReportTableContract, ButtonsItemsAndKeysAreEachNamedOnce) {
    // The sets span all rows, so a repeat in another row fails as well as one within a row: insert
    // reports false in second for a value already there.
    std::set<UINT> commands;
    std::set<int> types;
    std::set<CString> keys;
    for (const Row& row : this->set->Rows()) {
        if (row.command != 0) {
            EXPECT_TRUE(commands.insert(row.command).second) << row.command;
            EXPECT_EQ(this->set->KindOfCommand(row.command), row.kind) << row.command;
            EXPECT_NE(this->set->Get(row.kind), nullptr) << "button " << row.command << " shows no report";
        }
        for (const PrintItemKey& item : row.items) {
            EXPECT_TRUE(types.insert(item.type).second) << item.type;
            EXPECT_TRUE(keys.insert(CString(item.key)).second) << CString(item.key).ToUtf8();
            EXPECT_EQ(this->set->KindOfItem(item.type), row.kind) << item.type;
        }
    }
    // The canonical key order is the items' type order, and the dialog offers every item once.
    const std::vector<PrintItemKey> canonical = this->set->TemplateKeys();
    EXPECT_TRUE(std::is_sorted(canonical.begin(), canonical.end(),
                               [](const PrintItemKey& a, const PrintItemKey& b) { return a.type < b.type; }));
    const std::vector<STRUCT_PRINT_ITEM> offered = this->set->OfferedItems();
    ASSERT_EQ(offered.size(), canonical.size());
    for (std::size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(offered[i].type, canonical[i].type);
        EXPECT_EQ(offered[i].flag, 1);
    }
    // Kind 0 is the answer both for an item whose row has kind 0 and for a command that no row
    // has.
    EXPECT_EQ(this->set->KindOfItem(PRINT_INFO), 0);
    EXPECT_EQ(this->set->KindOfCommand(971), 0);
}

TYPED_TEST(ReportTableContract, AReportIsMadeOnceAndTheOneShownBeforeIsHidden) {
    // 0 stands for no report shown yet, which works because no kind with a report is 0.
    int previous = 0;
    for (int kind : this->Kinds()) {
        this->set->Switch(kind, false, this->area, this->nights);
        ProbeReport& probe = this->Probe(kind);
        EXPECT_EQ(this->set->Current(), &probe) << kind;
        EXPECT_EQ(this->set->CurrentKind(), kind);
        EXPECT_TRUE(probe.IsWindowVisible()) << kind;
        EXPECT_EQ(probe.updates, 1) << kind;
        if (previous != 0) {
            EXPECT_FALSE(this->Probe(previous).IsWindowVisible()) << previous;
        }
        previous = kind;
    }
    // Its own kind again does nothing; forced, it is given the selection again but not rebuilt.
    ProbeReport& last = this->Probe(previous);
    // Compared with a count taken here, because the first showing may already have given the
    // report a selection.
    const int selects = last.selects;
    this->set->Switch(previous, false, this->area, this->nights);
    EXPECT_EQ(last.selects, selects);
    this->set->Switch(previous, true, this->area, this->nights);
    EXPECT_EQ(last.selects, selects + 1);
    EXPECT_EQ(last.updates, 1);
}

TYPED_TEST(ReportTableContract, AKindWithoutAReportLeavesNoneCurrent) {
    const int first = this->Kinds().front();
    this->set->Switch(first, false, this->area, this->nights);
    // In the small table 0 has a row without a factory, while 4 and 99 have no row; all must
    // behave alike. The set still remembers the kind asked for, though no report is current.
    for (int none : {0, 4, 99}) {
        this->set->Switch(none, false, this->area, this->nights);
        EXPECT_EQ(this->set->CurrentKind(), none);
        EXPECT_EQ(this->set->Current(), nullptr) << none;
        EXPECT_FALSE(this->Probe(first).IsWindowVisible()) << none;
        // Brings the first report back without forcing, so the next kind again starts with a
        // visible report to hide.
        this->set->Switch(first, false, this->area, this->nights);
        EXPECT_EQ(this->set->Current(), &this->Probe(first));
    }
    // A report cannot be installed under a kind that the table does not have.
    EXPECT_FALSE(this->set->Install(99, std::make_unique<ProbeReport>(this->owner)));
}

TYPED_TEST(ReportTableContract, EachRoleMarksExactlyItsReports) {
    for (unsigned role :
         {modkit::kStaleOnNewData, modkit::kHiddenOnNewNights, modkit::kStaleOnSelection, modkit::kStaleOnCriteria}) {
        // Fresh probes for each role, or marks left by the role before would still show. With the
        // small table, kind 7 is stale after kStaleOnSelection but must not be after
        // kStaleOnCriteria.
        for (int kind : this->Kinds()) this->set->Install(kind, std::make_unique<ProbeReport>(this->owner));
        this->set->MarkStale(role);
        const auto with = this->set->With(role);
        for (const Row& row : this->set->Rows()) {
            if (!row.make) continue;
            const bool has = (row.roles & role) != 0;
            EXPECT_EQ(this->set->Get(row.kind)->IsStale(), has) << row.kind;
            // Counting, rather than searching, also catches a report listed twice.
            EXPECT_EQ(std::count(with.begin(), with.end(), this->set->Get(row.kind)), has ? 1 : 0) << row.kind;
        }
    }
}

TYPED_TEST(ReportTableContract, KeysGoToTheScrollingReportsInTheirOrder) {
    // Pairs sort by key order first, and a key order of 0 keeps a report out. The small table
    // leaves the single pair {1, 6}, so only the report of kind 6 may take keys.
    std::vector<std::pair<int, int>> expected;
    for (const Row& row : this->set->Rows())
        if (row.keyOrder > 0) expected.emplace_back(row.keyOrder, row.kind);
    std::sort(expected.begin(), expected.end());
    const auto taking = this->set->TakingKeys();
    ASSERT_EQ(taking.size(), expected.size());
    for (std::size_t i = 0; i < taking.size(); ++i) EXPECT_EQ(taking[i], this->set->Get(expected[i].second)) << i;
}

}  // namespace
