#pragma once
// What every module's settings record does the same way: copying only from a record of its own
// class.

#include "plover/model/CPPCSettings.h"

namespace modkit {

// `other` as a record of class T, or null when it is of another class.
template <class T, class Base>
const T* AsRecordOf(const Base& other) {
    return dynamic_cast<const T*>(&other);
}

// Copies `other` into `self` when it is a record of self's class; otherwise `self` is left as it
// was and the answer is false. (A record of another module's class once went through a plain
// cast and was read past its end.)
template <class T>
bool AssignSameClass(T& self, const CPPCSettings& other) {
    const T* same = AsRecordOf<T>(other);
    if (!same) return false;
    self = *same;
    return true;
}

}  // namespace modkit
