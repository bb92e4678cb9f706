#pragma once
// The data classes of the device modules that the program creates itself, by device code. Each
// module's class comes from that module's library (one definition), so that the class checks
// below hold across the program and the module.
//
// The classes are those of the modules' table (ModuleClasses.h); a module whose data object is
// not in the tree yet has no entry: the document's factory answers -1 for its codes.

#include <typeinfo>

#include "plover/model/CPPCData.h"

namespace heron {

struct DataClass {
    int firstCode = 0;
    int lastCode = 0;  // the class serves firstCode ... lastCode, step 10
    bool setsDeviceType = false;
    const std::type_info* type = nullptr;
    CPPCData* (*create)() = nullptr;
    // Copies source into target when both are exactly of the class; false otherwise.
    bool (*copy)(CPPCData& target, const CPPCData& source) = nullptr;
};

template <class T>
DataClass MakeDataClass(int firstCode, int lastCode, bool setsDeviceType) {
    return DataClass{firstCode,
                     lastCode,
                     setsDeviceType,
                     &typeid(T),
                     [] { return static_cast<CPPCData*>(new T()); },
                     [](CPPCData& target, const CPPCData& source) {
                         if (typeid(target) != typeid(T) || typeid(source) != typeid(T)) return false;
                         static_cast<T&>(target) = static_cast<const T&>(source);
                         return true;
                     }};
}

// Whether the class serves the device code.
bool DataClassServes(const DataClass& entry, int code);
// The class of a device code, or null.
const DataClass* FindDataClass(int code);
// The class of the object's own dynamic type, or null.
const DataClass* FindDataClassOf(const CPPCData& data);

// Adds a class to the table, for data classes outside the program's own table (the tests' device
// classes). A later entry for a code wins.
void RegisterDataClass(const DataClass& entry);

}  // namespace heron
