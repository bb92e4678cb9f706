#pragma once
// What the waveform tests share: time stamps at a sampling rate, a caller's font, and a night of
// the kind the device panes show (a leak curve with a second unit, a pressure curve with its set
// pressure drawn over it, an apnoea row, a settings-change row and a ramp zone across the curves).

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CMilliSecDateTime.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "platform/core/Collections.h"
#include "platform/ui/CFont.h"

namespace wavetest {

// count stamps from `first`, `stepMs` apart.
inline CArray<CMilliSecDateTime> Stamps(const CMilliSecDateTime& first, int count, int stepMs) {
    CArray<CMilliSecDateTime> times;
    times.SetSize(count);
    CMilliSecDateTime t = first;
    for (int i = 0; i < count; ++i) {
        times[i] = t;
        t.IncMilliSeconds(stepMs);
    }
    return times;
}

// Arial -12, as the panes give their channels and their time strip.
class Font {
public:
    Font() {
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
    }
    CFont font;
};

// Channel numbers of the night graph.
enum NightChannel { kApneas, kLeaks, kPressure, kSetPressure, kRamp, kSettings, kNightChannels };

// Adds the night's channels and links to an empty graph.
inline void DefineNightChannels(CWaveFormGraph& g, CFont* font) {
    CWaveFormChannel apneas(g, u"Apneas", CHANNEL_EVENTS, CColor(BC_RED, CS_RGB), font, u"", u"%d", true, 0, 0, 1, 0, 1,
                            true);
    CWaveFormChannel leaks(g, u"Leaks", CHANNEL_CURVE, CColor(BC_BLUE, CS_RGB), font, u"l/min", u"%d", true, 0, 120, 20,
                           0, 0.1, true);
    CWaveFormChannel pressure(g, u"Pressure", CHANNEL_CURVE, CColor(BC_GREEN, CS_RGB), font, u"cmH2O", u"%d", true, 0,
                              20, 4, 0, 0.1, true);
    CWaveFormChannel setPressure(g, u"Set", CHANNEL_OVERLAY, CColor(BC_RED, CS_RGB), font, u"cmH2O", u"%d", true, 0, 20,
                                 4, 0, 0.1, true);
    CWaveFormChannel ramp(g, u"Ramp", CHANNEL_ZONE, CColor(BC_YELLOW, CS_RGB), font, u"", u"%d", true, 0, 0, 1, 0, 1,
                          true);
    CWaveFormChannel settings(g, u"Settings", CHANNEL_CHANGES, CColor(BC_MAGENTA, CS_RGB), font, u"", u"%d", true, 0, 0,
                              1, 0, 1, true);
    for (CWaveFormChannel* c : {&apneas, &leaks, &pressure, &setPressure, &ramp, &settings}) g.AddChannel(*c);
    g.GetChannel(kLeaks).SetSecondUnit(u"l/s", u"%.1f", 1.0 / 60.0);
    g.SetTwin(kSetPressure, &g.GetChannel(kPressure));
    for (int c : {kLeaks, kPressure}) g.AddPropagationZone(kRamp, &g.GetChannel(c));
    for (int c : {kLeaks, kPressure, kSettings}) g.AddPropagationZone(kSettings, &g.GetChannel(c));
}

// A night of `seconds` at `hz` from 22:47:30, with a pause of `pauseSeconds` after its first
// third (a second time block) and the samples from `disabledFrom` to `disabledTo` disabled: the
// samples are made up, but move the way a night's do.
// The night sampled every `stepMs` milliseconds (a minute for the stored per-minute series).
inline void FillNightEvery(CWaveFormGraph& g, int seconds, int stepMs, int pauseSeconds = 600, int disabledFrom = -1,
                           int disabledTo = -1);

inline void FillNight(CWaveFormGraph& g, int seconds, int hz = 25, int pauseSeconds = 600, int disabledFrom = -1,
                      int disabledTo = -1) {
    FillNightEvery(g, seconds, 1000 / hz, pauseSeconds, disabledFrom, disabledTo);
}

inline void FillNightEvery(CWaveFormGraph& g, int seconds, int stepMs, int pauseSeconds, int disabledFrom,
                           int disabledTo) {
    const int count = static_cast<int>(static_cast<long long>(seconds) * 1000 / stepMs);
    CArray<CMilliSecDateTime> times = Stamps(CMilliSecDateTime(2013, 6, 14, 22, 47, 30, 0), count, stepMs);
    if (pauseSeconds > 0)
        for (int i = count / 3; i < count; ++i) times[i].IncMilliSeconds(pauseSeconds * 1000);
    CArray<bool> enabled;
    enabled.SetSize(count);
    std::vector<CArray<UINT>> values(kNightChannels);
    for (auto& v : values) v.SetSize(count);
    unsigned int noise = 12345;
    const double pi = 3.14159265358979;
    for (int i = 0; i < count; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double s = static_cast<double>(i) * stepMs / 1000.0;
        const double breath = std::sin(2 * pi * s / 4.0);
        const double ramp = std::min(1.0, s / 1200.0);
        const double setPressure = 4 + 6 * ramp + (s > seconds * 0.6 ? 2 : 0);
        enabled[i] = i < disabledFrom || i > disabledTo;
        values[kApneas][i] = (static_cast<int>(s) % 2400 > 2380) ? 1 : 0;
        values[kLeaks][i] = static_cast<UINT>(
            10 * std::max(0.0, 20 + 15 * std::sin(2 * pi * s / 5400.0) + 8 * breath + ((noise >> 16) % 40) / 10.0));
        values[kPressure][i] = static_cast<UINT>(10 * (setPressure + 0.8 * breath));
        values[kSetPressure][i] = static_cast<UINT>(10 * setPressure);
        values[kRamp][i] = s < 1200 ? 0x80 : 0;
        const UINT setting = s < seconds * 0.6 ? 10 : 12;
        values[kSettings][i] = setting | (s >= seconds * 0.6 ? CWaveFormChannel::kChangeMarker : 0);
    }
    CArray<CArray<UINT>*> channelValues;
    for (auto& v : values) channelValues.Add(&v);
    g.FillData(times, enabled, channelValues);
}

}  // namespace wavetest
