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
    // The accessors are template arguments, so neither lambda captures anything and the entry can
    // be built in a constant expression. It fits only a getter returning const int& and a setter
    // taking const int&; accessors of another type need their lambdas written out, with a cast
    // where the type is unsigned.
    return {offset, [](const S& s) { return (s.*Get)(); }, [](S& s, int v) { (s.*Set)(v); }};
}

const std::array<Field, 24> kSlotFields{{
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
    {11, [](const S& s) { return s.GetIPAPSetting(); }, [](S& s, int v) { s.SetHighPressureSetting(v); }},
    {12, [](const S& s) { return s.GetEPAPSetting(); }, [](S& s, int v) { s.SetLowPressureSetting(v); }},
    {13, [](const S& s) { return s.GetBackUpFrequency(); }, [](S& s, int v) { s.SetBackUpFrequency(v); }},
    {14, [](const S& s) { return s.GetIERatio(); }, [](S& s, int v) { s.SetIERatio(v); }},
    {15, [](const S& s) { return s.GetSensibiliteInspiBil(); }, [](S& s, int v) { s.SetSensibiliteInspiBil(v); }},
    {16, [](const S& s) { return s.GetSensibiliteExpiBil(); }, [](S& s, int v) { s.SetSensibiliteExpiBil(v); }},
    {17, [](const S& s) { return s.GetRiseTime(); }, [](S& s, int v) { s.SetRiseTime(v); }},
    IntField<&S::GetCalibrationFlag, &S::SetCalibrationFlag>(18),
    {19, [](const S& s) { return s.GetNormalLimit(); }, [](S& s, int v) { s.SetNormalLimit(v); }},
    {20, [](const S& s) { return s.GetFlowLimit(); }, [](S& s, int v) { s.SetFlowLimit(v); }},
    {21, [](const S& s) { return s.GetExpertLimit(); }, [](S& s, int v) { s.SetExpertLimit(v); }},
    {22, [](const S& s) { return s.GetSurfaceLimit(); }, [](S& s, int v) { s.SetSurfaceLimit(v); }},
    {23, [](const S& s) { return s.GetTempsMiniRonflHaut(); }, [](S& s, int v) { s.SetTempsMiniRonflHaut(v); }},
    {24, [](const S& s) { return s.GetPourcentDimAmpHypop(); }, [](S& s, int v) { s.SetPourcentDimAmpHypop(v); }},
    {25, [](const S& s) { return s.GetTpsMiniHypop(); }, [](S& s, int v) { s.SetTpsMiniHypop(v); }},
    {26, [](const S& s) { return s.GetTpsPause(); }, [](S& s, int v) { s.SetTpsPause(v); }},
    {27, [](const S& s) { return s.GetPourcentDimAmpPause(); }, [](S& s, int v) { s.SetPourcentDimAmpPause(v); }},
    {28, [](const S& s) { return s.GetSeuilDetPauseCentrale(); }, [](S& s, int v) { s.SetSeuilDetPauseCentrale(v); }},
}};

}  // namespace

// The span does not own the table; it stays valid because the array has static storage. The table
// describes the values only, so the date in bytes 0 to 4 has to be handled apart from these
// fields.
std::span<const modkit::SlotField<CTernBilSettings>> CTernBilDevice::ProgrammedSetFields() const {
    return kSlotFields;
}

}  // namespace petrel
