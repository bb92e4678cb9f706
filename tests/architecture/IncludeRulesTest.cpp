// The include rules of docs/architecture.md: read from its table, checked on every #include of the
// tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// HERON_SOURCE_DIR has to be defined by the build as the path of the source tree.
const fs::path kRoot = HERON_SOURCE_DIR;

// Keeps empty parts and returns at least one part even for empty text, so callers may use front().
// "|a|b|" gives "", "a", "b", "".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= so that a separator at the very end still yields its last empty part.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Strips spaces and tabs only; a text of nothing else becomes empty.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// One row of the table: a layer's name, the folders it covers and what it may include.
struct Layer {
    std::string name;
    // Path segments; "*" any, "<m>" one module, "<a,b,c>" one of those folders.
    std::vector<std::vector<std::string>> folders;
    // Layer names as written in the table; TableProblems checks that they exist.
    std::set<std::string> mayInclude;
    // Lifts the limit on layers, modules and wings, but not the Qt rule, which Refusal tests
    // first.
    bool any = false;
    bool qt = false;
};

// Where a path lies: its layer, and the folder each placeholder of its layer's folder stood for
// ("m" for the module's, "tern,morvane,fixed" for a wing's).
struct Place {
    // Null when no folder of the table matches. It points into the IncludeRules object that was
    // asked and must not outlive it.
    const Layer* layer = nullptr;
    std::map<std::string, std::string> bound;
};

// The placeholder's name ("m", "a,b,c") when `segment` is one.
std::optional<std::string> Placeholder(const std::string& segment) {
    // At least one character must stand between the brackets, so "<>" is taken as a literal folder
    // name.
    if (segment.size() < 3 || segment.front() != '<' || segment.back() != '>') return std::nullopt;
    return segment.substr(1, segment.size() - 2);
}

// The rules as read from the table. FromMarkdown fills the layers once; Refusal then places the
// including file and the included path with Locate and compares the two places. Nothing changes
// the layers after reading, which keeps the pointers in Place valid.
class IncludeRules {
public:
    // Reads the table under "## Include rules"; an empty optional and `error` when it is not there
    // or a row cannot be read.
    static std::optional<IncludeRules> FromMarkdown(std::istream& in, std::string& error) {
        IncludeRules rules;
        std::string line;
        bool inSection = false, inTable = false;
        int row = 0;
        while (std::getline(in, line)) {
            // Any second-level heading ends the section once it has begun; a "### " heading does
            // not match and may stand inside it.
            if (line.rfind("## ", 0) == 0) {
                if (inSection) break;
                inSection = line == "## Include rules";
                continue;
            }
            if (!inSection) continue;
            if (line.rfind("|", 0) != 0) {
                // The first line that is no table row ends the table, so a second table in the
                // section is not read.
                if (inTable) break;
                continue;
            }
            inTable = true;
            if (++row <= 2) continue;  // the header and its rule
            const auto cells = Split(line, '|');
            // Four cells between five bars split into six parts, the first and last being what
            // lies outside the outer bars.
            if (cells.size() != 6) {
                error = "row with other than four cells: " + line;
                return std::nullopt;
            }
            Layer layer;
            layer.name = Trim(cells[1]);
            // Only text in backquotes counts as a folder, so the cell may hold other words as
            // well.
            static const std::regex kCode("`([^`]+)`");
            for (std::sregex_iterator it(cells[2].begin(), cells[2].end(), kCode), end; it != end; ++it)
                layer.folders.push_back(Split((*it)[1].str(), '/'));
            for (const auto& name : Split(cells[3], ',')) {
                const std::string trimmed = Trim(name);
                // "any" sets the flag and is not stored as a name, since TableProblems would
                // report it as an unknown layer.
                if (trimmed == "any")
                    layer.any = true;
                else if (!trimmed.empty())
                    layer.mayInclude.insert(trimmed);
            }
            const std::string qt = Trim(cells[4]);
            // A row that lacks something needed stops the whole reading, so a slip in the table
            // cannot quietly drop a layer.
            if ((qt != "yes" && qt != "no") || layer.name.empty() || layer.folders.empty()) {
                error = "row without a name, a folder or a Qt cell of yes or no: " + line;
                return std::nullopt;
            }
            layer.qt = qt == "yes";
            rules.m_layers.push_back(std::move(layer));
        }
        // A missing section and a section without layer rows both end here.
        if (rules.m_layers.empty()) {
            error = "no table under \"## Include rules\"";
            return std::nullopt;
        }
        return rules;
    }

    // What is wrong with the table itself: unknown layer names, a layer without Qt that may
    // include one with Qt.
    std::vector<std::string> TableProblems() const {
        // Runs on the finished table because a row may name a layer that comes further down.
        std::vector<std::string> problems;
        for (const Layer& layer : m_layers) {
            for (const std::string& name : layer.mayInclude) {
                const Layer* other = Find(name);
                if (!other)
                    problems.push_back(layer.name + ": no layer named \"" + name + "\"");
                else if (!layer.qt && other->qt)
                    problems.push_back(layer.name + " is without Qt but may include " + name + ", which has it");
            }
        }
        return problems;
    }

    // The project's own top folders, as the table names them.
    bool IsProjectPath(std::string_view path) const {
        // Only the first segment counts: "qpdf/QPDF.hh" is outside the project unless some folder
        // in the table starts with "qpdf".
        const std::string top = Split(path, '/').front();
        for (const Layer& layer : m_layers)
            for (const auto& folder : layer.folders)
                if (folder.front() == top) return true;
        return false;
    }

    // Matches each folder pattern against the start of the path and keeps the most specific one:
    // more segments first, then more literal ones. With both "modules/<m>/data" and
    // "modules/kit/data" in the table, "modules/kit/data/Bcd.h" scores {3, 2} and {3, 3}, so the
    // second wins. On equal scores the earlier row stays.
    Place Locate(std::string_view path) const {
        const auto segments = Split(path, '/');
        Place best;
        // Every pattern has at least one segment, so any match beats this start value.
        std::pair<std::size_t, std::size_t> bestScore{0, 0};  // segments matched, of them literal
        for (const Layer& layer : m_layers) {
            for (const auto& folder : layer.folders) {
                if (folder.size() > segments.size()) continue;
                // Fresh for each pattern, so a failed match leaves no bindings behind.
                std::map<std::string, std::string> bound;
                std::size_t literal = 0;
                bool match = true;
                for (std::size_t i = 0; i < folder.size() && match; ++i) {
                    // Matches any folder, but binds nothing and earns no literal point.
                    if (folder[i] == "*") continue;
                    if (const auto name = Placeholder(folder[i])) {
                        // A placeholder that lists its folders matches only those, as a literal would.
                        if (name->find(',') != std::string::npos) {
                            const auto choices = Split(*name, ',');
                            match = std::find(choices.begin(), choices.end(), segments[i]) != choices.end();
                            // Counted even when the segment is not in the list; the score is used
                            // only if the whole pattern matched.
                            ++literal;
                        }
                        // The key is the whole text between the brackets, so two layers share a
                        // wing binding only if their lists are written the same, order included.
                        bound[*name] = segments[i];
                    } else if (folder[i] == segments[i]) {
                        ++literal;
                    } else {
                        match = false;
                    }
                }
                // Pairs compare by the first member, then the second, which puts length before
                // literal matches.
                const std::pair<std::size_t, std::size_t> score{folder.size(), literal};
                if (match && score > bestScore) {
                    bestScore = score;
                    best = Place{&layer, bound};
                }
            }
        }
        return best;
    }

    // Why `file` may not include `include` (as written between the quotes or angle brackets);
    // empty when it may.
    std::string Refusal(std::string_view file, std::string_view include) const {
        // The tests run from the widest rule to the narrowest: a known layer, Qt, the permitted
        // layers, then the same module or wing. The first one broken gives the reason. `include`
        // must not be empty, as its first character is read.
        const Place from = Locate(file);
        if (!from.layer) return "no layer of the table holds " + std::string(file);
        const std::string what = from.layer->name + " includes " + std::string(include);
        if (!IsProjectPath(include)) {
            // Outside headers are judged by a capital Q alone: "QImage" counts as Qt,
            // "qpdf/QPDF.hh" does not.
            if (include.front() == 'Q' && !from.layer->qt) return what + ": the layer is kept free of Qt";
            return {};
        }
        const Place to = Locate(include);
        if (!to.layer) return what + ": no layer of the table holds it";
        // Stands before the `any` test so that a layer without Qt is held to this even when it may
        // include any layer.
        if (!from.layer->qt && to.layer->qt)
            return what + " (" + to.layer->name + "): a layer without Qt includes none with Qt";
        if (from.layer->any) return {};
        // A layer may include itself without the table saying so; the loop below still keeps its
        // modules and wings apart.
        if (to.layer != from.layer && !from.layer->mayInclude.count(to.layer->name))
            return what + " (" + to.layer->name + "): " + from.layer->name + " may include only " +
                   Allowed(*from.layer);
        // Compares only placeholders bound on both sides. For gannet's data including petrel's
        // data, "m" is "gannet" against "petrel" and is refused; a target that binds no "m"
        // passes.
        for (const auto& [name, folder] : from.bound) {
            const auto other = to.bound.find(name);
            if (other == to.bound.end() || other->second == folder) continue;
            return what + (name == "m" ? ": a module includes no other module" : ": a wing includes no other wing");
        }
        return {};
    }

private:
    // Null when no layer has the name; TableProblems turns that into a message.
    const Layer* Find(const std::string& name) const {
        for (const Layer& layer : m_layers)
            if (layer.name == name) return &layer;
        return nullptr;
    }

    // The names come from a set, so the message lists them in alphabetical order after "itself".
    static std::string Allowed(const Layer& layer) {
        std::string list = "itself";
        for (const std::string& name : layer.mayInclude) list += ", " + name;
        return list;
    }

    // In table order, which decides ties in Locate.
    std::vector<Layer> m_layers;
};

// Reads the document once, on first use, and shares the result among the tests. A failed read is
// reported in the test that asked first.
const IncludeRules& Rules() {
    static const IncludeRules rules = [] {
        std::ifstream doc(kRoot / "docs" / "architecture.md");
        std::string error;
        auto read = IncludeRules::FromMarkdown(doc, error);
        if (!read) ADD_FAILURE() << "docs/architecture.md: " << error;
        // With no layers, Refusal turns down every file, so the include tests cannot pass on an
        // unread table.
        return read ? *read : IncludeRules{};
    }();
    return rules;
}

// The extension is compared with its dot and in exact case.
bool IsSource(const fs::path& path) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".hh", ".c", ".cc", ".cpp", ".inl"};
    return kExtensions.count(path.extension().string()) > 0;
}

// Every source file of the tree, as a path from the project root; build folders and hidden
// folders are not the tree.
std::vector<std::string> TreeSources() {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Folders named "build..." are skipped only directly under the root, hidden ones at any
        // depth.
        if (it->is_directory() && (name.front() == '.' || (it.depth() == 0 && name.rfind("build", 0) == 0))) {
            // Has to come before the iterator moves on, which is when it would enter the folder.
            it.disable_recursion_pending();
            continue;
        }
        // The generic form uses forward slashes on every platform, which Locate needs to split the
        // path.
        if (it->is_regular_file() && IsSource(it->path()))
            files.push_back(fs::relative(it->path(), kRoot).generic_string());
    }
    // Directory order is unspecified; sorting keeps the failure list the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// An unreadable table has no layers and so no problems to list; in that case the failure comes
// from Rules().
TEST(IncludeRules, TableReadsAndHoldsTogether) {
    const auto problems = Rules().TableProblems();
    std::string joined;
    for (const auto& problem : problems) joined += "\n  " + problem;
    EXPECT_TRUE(problems.empty()) << joined;
}

// Pins the table and its reading with known answers. The paths are only compared as text, so the
// files need not exist. A change to the table that alters one of these answers shows up here.
TEST(IncludeRules, TableDecidesTheCases) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"common/base/CDM.cpp", "platform/core/CString.h", true},
        {"common/base/CDM.cpp", "platform/ui/CDC.h", false},
        {"common/base/CDM.cpp", "QImage", false},
        {"common/base/CDM.cpp", "qpdf/QPDF.hh", true},
        {"common/records/CQLDataPatient.cpp", "common/reports/CPDFDocument.h", false},
        {"common/graphs/CGraph.cpp", "platform/ui/CDC.h", true},
        {"common/graphs/CGraph.cpp", "QPainter", true},
        {"platform/core/CString.cpp", "common/base/CDM.h", false},
        {"platform/ui/CWnd.cpp", "platform/pdf/Kit.h", false},
        {"platform/pdf/Kit.cpp", "QPdfWriter", true},
        {"wren/link/Link.cpp", "common/base/CDM.h", true},
        {"wren/link/Link.cpp", "plover/model/CPPCData.h", false},
        {"plover/model/CPPCData.cpp", "wren/link/Link.h", false},
        {"plover/card/CDeviceSCard.cpp", "platform/scard/CardMedium.h", true},
        {"plover/card/CDeviceSCard.cpp", "QString", false},
        {"plover/tern/CTernBaseData.cpp", "plover/patient/PatientInformations.h", false},
        {"plover/dialogs/SetHourDlg.cpp", "plover/tern/CTernBaseData.h", true},
        {"plover/dialogs/SetHourDlg.cpp", "heron/MainFrame.h", false},
        {"heron/Document.cpp", "modules/gannet/data/CData.h", true},
        {"heron/Document.cpp", "modules/gannet/screens/CView.h", false},
        {"modules/gannet/screens/CView.cpp", "modules/gannet/data/CData.h", true},
        {"modules/gannet/screens/CView.cpp", "modules/kit/screens/DeviceView.h", true},
        {"modules/gannet/screens/CView.cpp", "heron/MainFrame.h", false},
        {"modules/kit/data/Bcd.cpp", "heron/resources/ProgramResources.h", false},
        {"fuzz/CardFuzz.cpp", "modules/gannet/card/CCard.h", true},
        {"modules/gannet/screens/CView.cpp", "modules/petrel/screens/CView.h", false},
        {"modules/gannet/data/CData.cpp", "modules/petrel/data/CData.h", false},
        {"modules/gannet/data/CData.cpp", "modules/gannet/screens/CView.h", false},
        {"modules/gannet/data/CData.cpp", "modules/kit/data/Records.h", true},
        {"modules/kit/data/Records.cpp", "modules/gannet/data/CData.h", false},
        {"modules/kit/screens/DeviceView.cpp", "modules/gannet/screens/CView.h", false},
        // The platform wings: each reaches the neutral kit and its own folders, and nothing
        // reaches a wing but a module and the layers above the modules.
        {"modules/kit/tern/device/View.cpp", "modules/kit/screens/SettingsForm.h", true},
        {"modules/kit/tern/device/View.cpp", "modules/kit/tern/data/SettingsRecord.h", true},
        {"modules/kit/tern/data/SettingsRecord.cpp", "modules/kit/data/Bcd.h", true},
        {"modules/kit/tern/data/SettingsRecord.cpp", "modules/kit/tern/device/View.h", false},
        {"modules/kit/tern/link/Table.cpp", "QString", false},
        {"modules/kit/tern/device/View.cpp", "modules/kit/morvane/device/View.h", false},
        {"modules/kit/tern/device/View.cpp", "modules/kit/fixed/data/Record.h", false},
        {"modules/kit/morvane/data/Record.cpp", "modules/kit/tern/data/SettingsRecord.h", false},
        {"modules/kit/data/Bcd.cpp", "modules/kit/tern/data/SettingsRecord.h", false},
        {"modules/kit/screens/SettingsForm.cpp", "modules/kit/tern/device/View.h", false},
        {"modules/kit/tern/device/View.cpp", "modules/gannet/data/CData.h", false},
        {"modules/kit/tern/data/SettingsRecord.cpp", "modules/gannet/data/CData.h", false},
        {"modules/kit/analysis/Report.cpp", "modules/kit/screens/SettingsForm.h", true},
        {"modules/gannet/screens/CView.cpp", "modules/kit/tern/device/View.h", true},
        {"modules/gannet/data/CData.cpp", "modules/kit/tern/data/SettingsRecord.h", true},
        {"modules/gannet/data/CData.cpp", "modules/kit/tern/device/View.h", false},
        {"heron/Document.cpp", "modules/kit/tern/data/SettingsRecord.h", true},
        {"heron/Document.cpp", "modules/kit/tern/device/View.h", false},
        {"fuzz/CardFuzz.cpp", "plover/card/CDeviceSCard.h", true},
        {"fuzz/CardFuzz.cpp", "plover/patient/CNewPatientFastDlg.h", false},
        {"tests/platform/ui/CWndTest.cpp", "QWidget", true},
        {"bench/pdf/ReportBench.cpp", "tests/common/reports/ReportFixture.h", true},
        {"docs/Example.cpp", "platform/core/CString.h", false},
    };
    for (const Case& c : cases) {
        const std::string refusal = Rules().Refusal(c.file, c.include);
        // Either mismatch fails: a refusal where the include is allowed, or none where it should
        // be refused. The reason is printed for the first kind.
        EXPECT_EQ(refusal.empty(), c.allowed) << c.file << " -> " << c.include << ": " << refusal;
    }
}

TEST(IncludeRules, EveryIncludeOfTheTreeKeepsThem) {
    // Anchored at the line start, so an include behind "//" is passed over; blanks around the #
    // are accepted. Conditions are not evaluated, so includes in every #if branch are checked.
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const auto files = TreeSources();
    // Without this, an empty file list would let the test pass with nothing checked.
    ASSERT_GT(files.size(), 100u) << "the tree was not found under " << kRoot;
    std::string failures;
    for (const std::string& file : files) {
        std::ifstream in(kRoot / file);
        std::string line;
        // The count goes up in the loop header, so lines skipped by `continue` still count and the
        // reported number stays right.
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, kInclude)) continue;
            const std::string refusal = Rules().Refusal(file, match[1].str());
            // Collected rather than reported one by one, so a single run shows every broken
            // include.
            if (!refusal.empty()) failures += "\n  " + file + ":" + std::to_string(number) + ": " + refusal;
        }
    }
    EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace
