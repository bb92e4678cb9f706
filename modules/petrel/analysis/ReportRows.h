#pragma once
// What several bilevel reports show alike: the rows of one settings record, as the settings
// history lists each record and the synthesis and respiratory-rate reports their latest one (the
// mode and its pressures, backup frequency and I:E ratio on the MapleST only, then the ramp,
// comfort pressure and circuit); a respiratory rate; the rate and volume rows of a selection
// and its apnoeas and hypopnoeas.

#include "platform/core/CString.h"

class CReportWnd;
class CReportWndItem;

namespace petrel {

class CTernBilAvSession;
class CTernBilSettings;

// Adds the rows to `group`, each with `item`'s text style.
void AddSettingsRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilSettings& settings);

// Breaths per minute rounded, "%d bpm"; above 30, where the device's counts stop, ">30 bpm".
CString FormatRespRate(double perMinute);

// Each with `item`'s look, "--" for a selection without a night of use (`withData` false).
// The lowest, highest and mean rate, after the share of spontaneous cycles when `latest` is a
// MapleST's.
void AddRespRateRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilAvSession& average,
                     const CTernBilSettings* latest, bool withData);
// The smallest, largest and mean tidal volume in litres.
void AddVolumeRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilAvSession& average,
                   bool withData);
// The apnoeas and hypopnoeas of a selection: with the ramp the device's own counts, without it
// the counts of the minutes outside it; their index per hour of use (0 without use).
struct ApneaHypopneaCount {
    int count = 0;
    double index = 0;
};
ApneaHypopneaCount CountApneasHypopneas(const CTernBilAvSession& average, bool withRamp);

}  // namespace petrel
