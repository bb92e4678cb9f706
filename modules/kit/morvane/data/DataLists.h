#pragma once
// What the Morvane data objects share about their lists: an element by index, null past the end.

#include <memory>
#include <vector>

namespace modkit::morvane {

// The element at `index` as the module's class (null past the end, or for an element of another
// class).
template <class T, class Base>
T* ElementAt(const std::vector<std::unique_ptr<Base>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return dynamic_cast<T*>(list[static_cast<std::size_t>(index)].get());
}

}  // namespace modkit::morvane
