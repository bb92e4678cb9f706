#pragma once
// The groups of the Morvane modules' global information report (Osprey, Bilevel): the device and
// its counters, the period since the first compliance with the operation and usage times, the
// dates and session counts, what the device keeps of its patient, and the patient's notes. The
// module names its models.

#include "common/reports/CReportWnd.h"
#include "platform/core/CString.h"
#include "plover/model/DeviceType.h"

class CBaseData;
class CQLDataPatient;

namespace modkit::morvane {

// The string id of a model's name; "<Unknown>" for a code the module does not serve.
using ModelName = UINT (*)(DeviceType type);

struct GlobalInfoSource {
    CBaseData* data = nullptr;  // none: "No data available"
    CString inventoryNumber;
    const CQLDataPatient* patient = nullptr;
    ModelName modelName = nullptr;
};

// The report's groups, built anew; the values in `font`, bold (normal in Japanese).
void BuildGlobalInfo(CReportWnd& report, const GlobalInfoSource& source, const CString& font, LANGID language);

}  // namespace modkit::morvane
