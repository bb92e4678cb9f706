// What the device's programmed-sets table keeps of a bilevel set: its date in the slot's first
// five bytes, then one byte a value, in the order "@]A" writes them.

#include <array>

#include "modules/petrel/device/CTernBilDevice.h"

namespace petrel {

namespace {

using S = CTernBilSettings;
using Field = modkit::SlotField<S>;

// A field of the slot read and written through the record's int accessors.
template <const int& (S::*Get)() const, void (S::*Set)(const int&)>
constexpr Field IntField(UINT offset) {
    return {offset, [](const S& s) { return (s.*Get)(); }, [](S& s, int v) { (s.*Set)(v); }};
}

const std::array<Field, 24> kSlotFields{{
    IntField<&S::GetConsPressure, &S::SetConsPressure>(5),
    {6, [](const S& s) { return static_cast<int>(s.GetPatientPressure()); },
     [](S& s, int v) { s.SetPatientPressure(static_cast<unsigned>(v)); }},
    {7, [](const S& s) { return static_cast<int>(s.GetComfortPressure()); },
     [](S& s, int v) { s.SetComfortPressure(static_cast<DWORD>(v)); }},
    {8, [](const S& s) { return static_cast<int>(s.GetRampTime()); },
     [](S& s, int v) { s.SetRampTime(static_cast<DWORD>(v)); }},
    {9, [](const S& s) { return static_cast<int>(s.GetMaxRampTime()); },
     [](S& s, int v) { s.SetMaxRampTime(static_cast<DWORD>(v)); }},
    IntField<&S::GetEnableDisableFlag, &S::SetEnableDisableFlag>(10),
    IntField<&S::GetIPAPSetting, &S::SetHighPressureSetting>(11),
    IntField<&S::GetEPAPSetting, &S::SetLowPressureSetting>(12),
    IntField<&S::GetBackUpFrequency, &S::SetBackUpFrequency>(13),
    IntField<&S::GetIERatio, &S::SetIERatio>(14),
    IntField<&S::GetSensibiliteInspiBil, &S::SetSensibiliteInspiBil>(15),
    IntField<&S::GetSensibiliteExpiBil, &S::SetSensibiliteExpiBil>(16),
    IntField<&S::GetRiseTime, &S::SetRiseTime>(17),
    IntField<&S::GetCalibrationFlag, &S::SetCalibrationFlag>(18),
    IntField<&S::GetNormalLimit, &S::SetNormalLimit>(19),
    IntField<&S::GetFlowLimit, &S::SetFlowLimit>(20),
    IntField<&S::GetExpertLimit, &S::SetExpertLimit>(21),
    IntField<&S::GetSurfaceLimit, &S::SetSurfaceLimit>(22),
    IntField<&S::GetTempsMiniRonflHaut, &S::SetTempsMiniRonflHaut>(23),
    IntField<&S::GetPourcentDimAmpHypop, &S::SetPourcentDimAmpHypop>(24),
    IntField<&S::GetTpsMiniHypop, &S::SetTpsMiniHypop>(25),
    IntField<&S::GetTpsPause, &S::SetTpsPause>(26),
    IntField<&S::GetPourcentDimAmpPause, &S::SetPourcentDimAmpPause>(27),
    IntField<&S::GetSeuilDetPauseCentrale, &S::SetSeuilDetPauseCentrale>(28),
}};

}  // namespace

std::span<const modkit::SlotField<CTernBilSettings>> CTernBilDevice::ProgrammedSetFields() const {
    return kSlotFields;
}

}  // namespace petrel
