/*
 * Copies a data object's error counters and its device and humidifier error stacks into the one
 * record the kit's dialog loads. Both stacks pass through the same template, and the overload of
 * NumberOf chosen by the record type supplies the enum that its GetNumber fills.
 */
#include "modules/finch/screens/CErrorStackDlg.h"

namespace finch {

namespace {

int NumberOf(const CDeviceError& r) {
    CPAP_ERROR_NUMBER number{};
    r.GetNumber(number);
    return static_cast<int>(number);
}

int NumberOf(const CDeviceHHError& r) {
    CPAP_HH_ERROR number{};
    r.GetNumber(number);
    return static_cast<int>(number);
}

// Each stack in its order, every record's number, minute and line ("<date> : <text>").
template <class Record>
std::vector<modkit::fixed::ErrorRecord> Lines(const CArray<Record>& stack) {
    std::vector<modkit::fixed::ErrorRecord> lines;
    for (INT_PTR i = 0; i < stack.GetSize(); ++i) {
        const Record& r = stack[i];
        modkit::fixed::ErrorRecord line;
        line.number = NumberOf(r);
        r.GetDate(line.date);
        line.description = r.GetDescription(1, 0);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

modkit::fixed::ErrorStacks ReadErrorStacks(CBaseData& data) {
    using Stacks = modkit::fixed::ErrorStacks;
    Stacks stacks;
    // One iterator runs on through both loops, so the humidifier counters follow directly after
    // the device ones; the array needs room for both lists together.
    auto counter = stacks.counters.begin();
    for (const unsigned n : Stacks::kDeviceCounters) *counter++ = static_cast<int>(data.GetDeviceErrorCounter(n));
    for (const unsigned n : Stacks::kHumidifierCounters) *counter++ = static_cast<int>(data.GetHHErrorCounter(n));
    CArray<CDeviceError> device;
    data.GetErrorsStack(device);
    CArray<CDeviceHHError> humidifier;
    data.GetHHErrorsStack(humidifier);
    stacks.device = Lines(device);
    stacks.humidifier = Lines(humidifier);
    return stacks;
}

}  // namespace finch
