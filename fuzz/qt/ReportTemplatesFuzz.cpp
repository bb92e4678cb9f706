// Arbitrary bytes as the main settings file's report templates: the list section, a section per
// template with its items and their order. What is read, written back into the same contents,
// must read back as the same templates (those whose names the file can hold) and the same
// current one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"

namespace {

const modkit::tern::ReportTemplates& Templates() {
    static const modkit::tern::ReportTemplates templates(u"Auto_",
                                                         {{PRINT_INFO, u"Info", 1},
                                                          {PRINT_SYNTHESIS, u"Synthesis", 1},
                                                          {PRINT_CALENDAR, u"Calendar", 0},
                                                          {PRINT_PRESSURE, u"Pressure", 1},
                                                          {PRINT_SETTINGS, u"Settings", 0}},
                                                         2639);
    return templates;
}

bool SameItems(const ReportModel& a, const ReportModel& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].flag != b[i].flag || a[i].period != b[i].period) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const modkit::tern::ReportTemplates& templates = Templates();
    platform::ProfileDocument file(std::string(reinterpret_cast<const char*>(data), size));
    ReportModelMap read;
    templates.ReadModels(file, read);
    CString current;
    file.Find(templates.ListSection(), u"currentModele", current);

    templates.WriteTo(file, read, current);
    ReportModelMap again;
    templates.ReadModels(file, again);
    CString currentAgain;
    file.Find(templates.ListSection(), u"currentModele", currentAgain);

    // A NUL byte ends a text where the file's reader meets it, not where the line ends.
    if (std::memchr(data, 0, size) != nullptr) return 0;
    ReportModelMap storable;
    for (const auto& [name, model] : read)
        if (modkit::tern::ReportTemplates::IsStorableName(name)) storable[name] = model;
    if (storable.size() != again.size()) std::abort();
    for (const auto& [name, model] : storable) {
        const auto found = again.find(name);
        if (found == again.end() || !SameItems(model, found->second)) std::abort();
    }
    if (currentAgain != (modkit::tern::ReportTemplates::IsStorableName(current) ? current : CString())) std::abort();
    return 0;
}
