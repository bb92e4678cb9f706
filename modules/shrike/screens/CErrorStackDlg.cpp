/*
 * Copies the error counters and both error stacks of a data object into the plain structure the
 * kit's dialog shows, so the dialog needs no knowledge of the card's classes.
 */
#include "modules/shrike/screens/CErrorStackDlg.h"

namespace shrike {

namespace {

// One template serves device and humidifier errors, as both types offer the same three getters.
template <class Record>
modkit::fixed::ErrorRecord Read(const Record& r) {
    modkit::fixed::ErrorRecord out;
    r.GetNumber(out.number);
    out.date = r.GetDateTime();
    out.description = r.GetDescription(1, 0);
    return out;
}

}  // namespace

modkit::fixed::ErrorStacks ReadErrorStacks(const CTernBaseData& data) {
    using Stacks = modkit::fixed::ErrorStacks;
    Stacks stacks;
    // Runs on through both loops: the humidifier counters follow the device counters in one array.
    std::size_t at = 0;
    for (const unsigned n : Stacks::kDeviceCounters)
        stacks.counters[at++] = static_cast<int>(data.GetDeviceErrorCounter(n));
    for (const unsigned n : Stacks::kHumidifierCounters)
        stacks.counters[at++] = static_cast<int>(data.GetHHErrorCounter(n));
    // Null entries are skipped, so the result can be shorter than the count.
    for (int i = 0; i < data.GetErrorsStackCount(); ++i)
        if (const CTernDeviceError* e = data.GetErrorAt(i)) stacks.device.push_back(Read(*e));
    for (int i = 0; i < data.GetHHErrorsStackCount(); ++i)
        if (const CTernDeviceHHError* e = data.GetHHErrorAt(i)) stacks.humidifier.push_back(Read(*e));
    return stacks;
}

}  // namespace shrike
