/*
 * Ties the bytes of a programmed-set slot to the settings they hold, as pairs of a getter and a
 * setter. Reading a slot and writing a set go through the same table, so changing a row changes
 * both directions. The date bytes before offset 5 are handled elsewhere.
 */
#include "modules/gannet/link/ProgrammedSetFields.h"

#include "modules/kit/link/AutoPressureSlots.h"

namespace gannet {

namespace {

using S = CTernAutoSettings;
using Field = modkit::SlotField<S>;

// The rows listed here cover offsets 5 to 16 without a gap, one byte each, and the shared
// automatic-pressure rows are combined with them. Values pass through int both ways, hence the
// casts around the unsigned settings. An offset must match the device's slot layout, since a
// shifted row would load one setting into another.
const auto kSlotFields = modkit::WithAutoPressureSlots<S>(std::to_array<Field>({
    {5, [](const S& s) { return s.GetConsPressure(); }, [](S& s, int v) { s.SetConsPressure(v); }},
    {6, [](const S& s) { return static_cast<int>(s.GetPatientPressure()); },
     [](S& s, int v) { s.SetPatientPressure(static_cast<unsigned>(v)); }},
    {7, [](const S& s) { return static_cast<int>(s.GetComfortPressure()); },
     [](S& s, int v) { s.SetComfortPressure(static_cast<DWORD>(v)); }},
    {8, [](const S& s) { return static_cast<int>(s.GetRampTime()); },
     [](S& s, int v) { s.SetRampTime(static_cast<DWORD>(v)); }},
    {9, [](const S& s) { return static_cast<int>(s.GetMaxRampTime()); },
     [](S& s, int v) { s.SetMaxRampTime(static_cast<DWORD>(v)); }},
    {10, [](const S& s) { return s.GetEnableDisableFlag(); }, [](S& s, int v) { s.SetEnableDisableFlag(v); }},
    {11, [](const S& s) { return s.GetMaxPressure(); }, [](S& s, int v) { s.SetMaxPressure(v); }},
    {12, [](const S& s) { return s.GetMinPressure(); }, [](S& s, int v) { s.SetMinPressure(v); }},
    {kSetModeOffset, [](const S& s) { return s.GetModeOsprey(); }, [](S& s, int v) { s.SetModeOsprey(v, false); }},
    {14, [](const S& s) { return s.GetOspreyMemory(); }, [](S& s, int v) { s.SetOspreyMemory(v, false); }},
    {15, [](const S& s) { return s.GetPresMaxCmdPause(); }, [](S& s, int v) { s.SetPresMaxCmdPause(v); }},
    {16, [](const S& s) { return s.GetCalibrationFlag(); }, [](S& s, int v) { s.SetCalibrationFlag(v); }},
}));

}  // namespace

// The span refers to the table above, which lives until the program ends, so callers hold it
// without owning anything.
std::span<const modkit::SlotField<CTernAutoSettings>> ProgrammedSetFields() {
    return kSlotFields;
}

}  // namespace gannet
