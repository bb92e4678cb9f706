#pragma once
// The fixed-pressure prescription's rules, the same on every form that edits one: the set and
// comfort pressures brought into the record's limits, the pressure step of the step radios, the
// patient pressure an alteration offset gives and the offset a pair of pressures shows, and the
// ranges of the comfort and ramp bars. Pressures in tenths of cmH2O, times in minutes.

namespace modkit::cpap {

// The highest maximum ramp time a form offers, and the ramp bars' step.
inline constexpr int kMaxRampTimeLimit = 45;
inline constexpr int kRampStep = 5;

struct PressureLimits {
    int minimum = 0;
    int maximum = 0;
};

// The set pressure clamped to the limits; the comfort pressure no higher than the set pressure
// and no lower than the minimum.
void CheckSetting(int& setPressure, int& comfortPressure, PressureLimits limits);
// `pressure` clamped to the limits (a maximum below the minimum counts as the minimum).
int ClampPressure(int pressure, PressureLimits limits);

// The step the radios show for [Settings] "Increment": 5 for 5, else 10 (the other radio).
int StepOfIncrement(int increment);

// The alteration offset (-10, -5, 0, +5, +10) the set and patient pressures describe; 0 for any
// other pair.
int AlterOffset(int setPressure, int patientPressure);
// The patient pressure of an alteration offset, within the limits.
int PatientPressure(int setPressure, int offset, PressureLimits limits);

// The comfort bar's highest position below the patient pressure, one step down, never below the
// minimum.
int ComfortMaximum(int patientPressure, int step, PressureLimits limits);
// The same below the patient pressure rounded up to the step's grid (10.3 with step 0.5 gives
// 10.0), never below the minimum.
int RoundedComfortMaximum(int patientPressure, int step, PressureLimits limits);
// The ramp bar's highest position: the maximum ramp time, within 0 and the limit.
int RampMaximum(int maxRampTime);

}  // namespace modkit::cpap
