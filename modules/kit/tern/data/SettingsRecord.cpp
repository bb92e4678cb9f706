/*
 * Builds the display lines for a settings record's ramp and humidifier. Each function appends to
 * the caller's list and leaves the lines already there, so the order of calls is the order shown.
 */
#include "modules/kit/tern/data/SettingsRecord.h"

namespace modkit::tern {

namespace {

enum : UINT {
    kTextOff = 2225,
    kTextMinutes = 2291,
    kTextHumidifier = 2461,
    kTextComfortPressure = 2667,
    kTextDisablingHumidifier = 2716,
};

}  // namespace

void AddRampLines(const CTernBaseSettings& settings, CStringArray& lines, UINT rampLabel) {
    const CString minutes = LoadText(kTextMinutes);
    CString ramp;
    // The minutes text is loaded once and used for both times: 10 and 20 give "<label> : 10
    // <minutes> (20 <minutes>)".
    ramp.Format(u"%s : %d %s (%d %s)", LoadText(rampLabel), static_cast<int>(settings.GetRampTime()), minutes,
                static_cast<int>(settings.GetMaxRampTime()), minutes);
    lines.Add(ramp);
    lines.Add(LoadText(kTextComfortPressure) + u" : " + settings.FormatPressure(settings.GetComfortPressure()));
}

void AddHumidifierLine(const CTernBaseSettings& settings, CStringArray& lines, bool disabledGroup, bool levelGroup) {
    // The disabling group wins when both flags are set; with neither, no line is added.
    if (disabledGroup) {
        lines.Add(LoadText(kTextDisablingHumidifier));
    } else if (levelGroup) {
        CString level;
        if (settings.GetHumidifierLevel() > 0)
            level.Format(u"%d", static_cast<int>(settings.GetHumidifierLevel()));
        else
            level = LoadText(kTextOff);
        lines.Add(LoadText(kTextHumidifier) + u" : " + level);
    }
}

}  // namespace modkit::tern
