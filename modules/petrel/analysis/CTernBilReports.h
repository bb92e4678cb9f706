#pragma once
// The six report windows of the bilevel analysis view.

#include "modules/petrel/analysis/CTernBilFlowHRReport.h"
#include "modules/petrel/analysis/CTernBilGlobalInfoReport.h"
#include "modules/petrel/analysis/CTernBilRespiratoryRateReport.h"
#include "modules/petrel/analysis/CTernBilSettingsReport.h"
#include "modules/petrel/analysis/CTernBilSynthesisReport.h"
#include "modules/petrel/analysis/CTernBilWaveFormsReport.h"
