#pragma once
// The analysis screen of the Morvane-platform bilevel devices: the view the main program shows
// for stored bilevel data or a bilevel memory card, created from its run-time class by the
// module's analysis entry. It holds the module's data object; its calendars, graphs and reports
// come with the analysis screens.

#include "modules/bilevel/data/CBilevelData.h"
#include "platform/ui/CView.h"

namespace bilevel {

class CBilevelAnalysis : public CView {
    DECLARE_DYNCREATE(CBilevelAnalysis)

public:
    CBilevelAnalysis();
    ~CBilevelAnalysis() override;

    CBilevelData& GetData() { return m_Data; }

protected:
    void OnDraw(CDC* dc) override;

    CBilevelData m_Data;
};

}  // namespace bilevel
