#pragma once
// The bilevel analysis view, created by the main program from its run-time class; a shell until
// its screen is built.

#include "platform/ui/CView.h"

namespace petrel {

class CTernBilAnalysis : public CView {
    DECLARE_DYNCREATE(CTernBilAnalysis)

public:
    CTernBilAnalysis() = default;

protected:
    void OnDraw(CDC*) override {}
};

}  // namespace petrel
