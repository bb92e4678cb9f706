#pragma once
// The bilevel settings form, created by the main program from its run-time class; a shell until
// its screen is built. It frees itself with its window.

#include "platform/ui/CView.h"

namespace petrel {

class CPAPSettingsView : public CView {
    DECLARE_DYNCREATE(CPAPSettingsView)

public:
    CPAPSettingsView() = default;

protected:
    void OnDraw(CDC*) override {}
};

}  // namespace petrel
