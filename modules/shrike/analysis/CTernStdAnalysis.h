#pragma once
// The fixed-pressure device's analysis view: the class the program creates for the card's data.
// Its reports come with the analysis view's own work; until then it is an empty view.

#include "platform/ui/CView.h"

namespace shrike {

class CTernStdAnalysis : public CView {
    DECLARE_DYNCREATE(CTernStdAnalysis)

public:
    CTernStdAnalysis() = default;
    ~CTernStdAnalysis() override = default;

protected:
    void OnDraw(CDC*) override {}
};

}  // namespace shrike
