#include "heron/document/ModuleClasses.h"

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace heron {

std::span<const ModuleClasses> ModuleClassTable() {
    static const ModuleClasses table[] = {
        // The auto-CPAP models; each class of two models is told which one it holds.
        {MakeDataClass<gannet::CTernAutoData>(2460, 2470, true), &MakeSettings<gannet::CTernAutoSettings>,
         &MakeCard<gannet::CTernAutoSCard>},
        // The bilevel models, the same way.
        {MakeDataClass<petrel::CTernBilData>(2480, 2490, true), &MakeSettings<petrel::CTernBilSettings>,
         &MakeCard<petrel::CTernBilSCard>},
        // The fixed-pressure model; its records are always of its one model.
        {MakeDataClass<shrike::CTernStdData>(2450, 2450, true),
         [](DeviceType) -> CPPCSettings* { return new shrike::CTernStdSettings(); }, &MakeCard<shrike::CTernStdSCard>},
        // The Morvane auto-CPAP models; the program prepares no card of theirs.
        {MakeDataClass<osprey::COspreyData>(2410, 2420, true)},
        // The Morvane bilevel models, the same way; the module writes no card.
        {MakeDataClass<bilevel::CBilevelData>(2430, 2440, true)},
        // The Morvane fixed-pressure model: its cards are read, never written.
        {MakeDataClass<finch::CFinchData>(2400, 2400, true)},
    };
    return table;
}

const ModuleClasses* FindModuleClasses(int code) {
    for (const ModuleClasses& row : ModuleClassTable())
        if (DataClassServes(row.data, code)) return &row;
    return nullptr;
}

bool MakeCardClasses(int code, std::unique_ptr<CPPCSettings>& settings, std::unique_ptr<CDeviceSCard>& card) {
    const ModuleClasses* row = FindModuleClasses(code);
    if (!row || !row->createSettings || !row->createCard) return false;
    settings.reset(row->createSettings(static_cast<DeviceType>(code)));
    card.reset(row->createCard());
    return true;
}

}  // namespace heron
