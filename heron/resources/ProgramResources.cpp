/*
 * Holds the program's resource table, puts it into the resource chain, and turns a device code
 * into the number and then the text of its model name. The table is built from the embedded
 * resources on the first call of ProgramResources, so any caller may be the first.
 */
#include "heron/resources/ProgramResources.h"

#include <array>
#include <utility>

#include "heron/resources/StringTable.h"
#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(heron_resources)

namespace heron {

namespace {

// The text numbers follow no fixed step: 2430 has 2082 but 2440 has 2089, hence a table.
struct ModelRow {
    int deviceCode;
    UINT textId;
};

// The Morvane platform's five models, then the Tern platform's.
// clang-format off
constexpr std::array<ModelRow, 10> kModelNames{{
    {2400, 2079}, {2410, 2080}, {2420, 2081}, {2430, 2082}, {2440, 2089},
    {2450, 2694}, {2460, 2695}, {2470, 2696}, {2480, 2697}, {2490, 2698},
}};
// clang-format on

}  // namespace

platform::ResourceTable& ProgramResources() {
    static platform::ResourceTable table = [] {
        platform::ResourceTable t("Heron");
        platform::AddEmbeddedResources(t, HERON_EMBEDDED_RESOURCES(heron_resources));
        return t;
    }();
    return table;
}

void RegisterStringTable() {
    auto& chain = platform::ResourceChain::Instance();
    chain.SetProgram(&ProgramResources());
    chain.SetCurrent(&ProgramResources());
}

UINT ModelNameTextId(int deviceCode) {
    for (const auto& row : kModelNames)
        if (row.deviceCode == deviceCode) return row.textId;
    return kTextUnknown;
}

CString ModelName(int deviceCode) {
    return CString(platform::LoadStringOrEmpty(ModelNameTextId(deviceCode)));
}

}  // namespace heron
