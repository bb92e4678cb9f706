#pragma once
// The error counters and last errors of a Morvane fixed-pressure card (template 228), from the data
// object shown: the kit's dialog and merge, read through the Morvane base's stacks.

#include "modules/kit/fixed/screens/CErrorStackDlg.h"
#include "plover/morvane/CBaseData.h"

namespace finch {

// The counters and the two stacks of `data` as the kit's dialog reads them.
modkit::fixed::ErrorStacks ReadErrorStacks(CBaseData& data);

class CErrorStackDlg : public modkit::fixed::CErrorStackDlg {
public:
    using modkit::fixed::CErrorStackDlg::CErrorStackDlg;
    using modkit::fixed::CErrorStackDlg::LoadData;
    void LoadData(CBaseData& data) { LoadData(ReadErrorStacks(data)); }
};

}  // namespace finch
