#include "heron/resources/StringTable.h"

#include <vector>

#include "heron/resources/ProgramResources.h"

namespace heron {

std::span<const TextEntry> StringTable() {
    // The program's table is filled from StringTable.rc; its texts live for the whole run.
    static const std::vector<TextEntry> entries = [] {
        std::vector<TextEntry> all;
        for (const auto& [id, text] : ProgramResources().Strings()) all.push_back({id, text});
        return all;
    }();
    return entries;
}

}  // namespace heron
