#pragma once
// What several bilevel reports show alike: the rows of one settings record, as the settings
// history lists each record and the synthesis and respiratory-rate reports their latest one (the
// mode and its pressures, backup frequency and I:E ratio on the MapleST only, then the ramp,
// comfort pressure and circuit), and a respiratory rate.

#include "platform/core/CString.h"

class CReportWnd;
class CReportWndItem;

namespace petrel {

class CTernBilSettings;

// Adds the rows to `group`, each with `item`'s text style.
void AddSettingsRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilSettings& settings);

// Breaths per minute rounded, "%d bpm"; above 30, where the device's counts stop, ">30 bpm".
CString FormatRespRate(double perMinute);

}  // namespace petrel
