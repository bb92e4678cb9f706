#pragma once
// The error counters and last errors of a fixed-pressure card, from the data object shown.

#include "modules/kit/fixed/screens/CErrorStackDlg.h"
#include "plover/tern/CTernBaseData.h"

namespace shrike {

// The counters and the two stacks of `data` as the kit's dialog reads them.
modkit::fixed::ErrorStacks ReadErrorStacks(const CTernBaseData& data);

class CErrorStackDlg : public modkit::fixed::CErrorStackDlg {
public:
    using modkit::fixed::CErrorStackDlg::CErrorStackDlg;
    using modkit::fixed::CErrorStackDlg::LoadData;
    void LoadData(const CTernBaseData& data) { LoadData(ReadErrorStacks(data)); }
};

}  // namespace shrike
