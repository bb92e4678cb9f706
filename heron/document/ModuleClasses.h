#pragma once
// The one table of the device modules' classes that the program creates itself: for each module
// whose data part is in the tree, its data class (the data factory, DataFactory.h) and, where the
// program can prepare its memory cards, its settings and card classes. A module joins by a row of
// ModuleClasses.cpp; its data target is linked without a build edit.

#include <memory>
#include <span>

#include "heron/document/DataFactory.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceType.h"

namespace heron {

struct ModuleClasses {
    DataClass data;
    // Null when the program prepares no card of the module's models.
    CPPCSettings* (*createSettings)(DeviceType code) = nullptr;
    CDeviceSCard* (*createCard)() = nullptr;
};

template <class T>
CPPCSettings* MakeSettings(DeviceType code) {
    return new T(code);
}

template <class T>
CDeviceSCard* MakeCard() {
    return new T();
}

// Every module's row.
std::span<const ModuleClasses> ModuleClassTable();

// The row whose data class serves `code`, or null.
const ModuleClasses* FindModuleClasses(int code);

// A new settings record and card of the module of `code`, both or neither: false when the
// program prepares no card for that model.
bool MakeCardClasses(int code, std::unique_ptr<CPPCSettings>& settings, std::unique_ptr<CDeviceSCard>& card);

}  // namespace heron
