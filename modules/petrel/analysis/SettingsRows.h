#pragma once
// The rows of one bilevel settings record, as the settings history lists each record and the
// synthesis and respiratory-rate reports their latest one: the mode and its pressures (backup
// frequency and I:E ratio on the MapleST only), then the ramp, comfort pressure and circuit.

class CReportWnd;
class CReportWndItem;

namespace petrel {

class CTernBilSettings;

// Adds the rows to `group`, each with `item`'s text style.
void AddSettingsRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilSettings& settings);

}  // namespace petrel
