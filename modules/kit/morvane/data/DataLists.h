#pragma once
// What the Morvane data objects share about their lists: an element by index, null past the end,
// and copies filed by their state.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "plover/model/DeviceEnums.h"

namespace modkit::morvane {

// The element at `index` as the module's class (null past the end, or for an element of another
// class).
template <class T, class Base>
T* ElementAt(const std::vector<std::unique_ptr<Base>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return dynamic_cast<T*>(list[static_cast<std::size_t>(index)].get());
}

// A copy of `session` filed by its state: a valid one at the end of `valid` (answering its index),
// any other among the rejected (answering -1). A session of another class is refused (-1).
template <class T, class Base>
int FileSessionCopy(std::vector<std::unique_ptr<Base>>& valid, std::vector<std::unique_ptr<Base>>& rejected,
                    const Base& session) {
    const auto* s = dynamic_cast<const T*>(&session);
    if (!s) return -1;
    auto copy = std::make_unique<T>(*s);
    if (copy->GetState() == SESSION_VALID) {
        valid.push_back(std::move(copy));
        return static_cast<int>(valid.size()) - 1;
    }
    rejected.push_back(std::move(copy));
    return -1;
}

// A copy of `session` put at `index` of the valid ones (clamped to the list), or among the rejected
// when it is not valid.
template <class T, class Base>
void InsertSessionCopy(std::vector<std::unique_ptr<Base>>& valid, std::vector<std::unique_ptr<Base>>& rejected,
                       const T& session, int index) {
    auto copy = std::make_unique<T>(session);
    if (copy->GetState() != SESSION_VALID) {
        rejected.push_back(std::move(copy));
        return;
    }
    const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), valid.size());
    valid.insert(valid.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
}

// A copy of `settings` at the end of `list` (its index); settings of another class are refused (-1).
template <class T, class Base>
int AddSettingsCopy(std::vector<std::unique_ptr<Base>>& list, const Base& settings) {
    const auto* s = dynamic_cast<const T*>(&settings);
    if (!s) return -1;
    list.push_back(std::make_unique<T>(*s));
    return static_cast<int>(list.size()) - 1;
}

}  // namespace modkit::morvane
