/*
 * Integer arithmetic, without state, that keeps set, patient and comfort pressures and the ramp
 * time within their ranges.
 */
#include "modules/kit/screens/CpapRules.h"

#include <algorithm>

namespace modkit::cpap {

int ClampPressure(int pressure, PressureLimits limits) {
    // std::clamp needs its lower bound no higher than its upper one, hence the inner max.
    return std::clamp(pressure, limits.minimum, std::max(limits.minimum, limits.maximum));
}

void CheckSetting(int& setPressure, int& comfortPressure, PressureLimits limits) {
    // Clamped first, because the comfort pressure is then capped by the corrected value.
    setPressure = ClampPressure(setPressure, limits);
    comfortPressure = std::max(std::min(comfortPressure, setPressure), limits.minimum);
}

int StepOfIncrement(int increment) {
    return increment == 5 ? 5 : 10;
}

int AlterOffset(int setPressure, int patientPressure) {
    for (const int offset : {-10, -5, 5, 10})
        if (patientPressure == setPressure + offset) return offset;
    return 0;
}

int PatientPressure(int setPressure, int offset, PressureLimits limits) {
    return ClampPressure(setPressure + offset, limits);
}

int ComfortMaximum(int patientPressure, int step, PressureLimits limits) {
    return std::max(limits.minimum, patientPressure - step);
}

int RoundedComfortMaximum(int patientPressure, int step, PressureLimits limits) {
    // A step of 0 would divide by zero below.
    step = std::max(step, 1);
    // A pressure already on the grid stays there: 100 with step 5 gives 100, so the result is 95.
    const int rounded =
        patientPressure > 0 ? (patientPressure + step - 1) / step * step : patientPressure / step * step;
    return std::max(limits.minimum, rounded - step);
}

int RampMaximum(int maxRampTime) {
    return std::clamp(maxRampTime, 0, kMaxRampTimeLimit);
}

}  // namespace modkit::cpap
