#pragma once
// The base of the six report windows of the bilevel analysis view: the kit's report window with its
// owner typed as this module's view, made in the default child class under this module's window
// name.

#include "modules/kit/analysis/ReportChildWndFor.h"

namespace petrel {

class CTernBilAnalysis;

class CTernBilReportChildWnd : public modkit::ReportChildWndFor<CTernBilAnalysis> {
public:
    static constexpr const char16_t* kWindowName = u"PetrelReportWnd";

    explicit CTernBilReportChildWnd(CTernBilAnalysis* owner) : ReportChildWndFor(owner) {
        m_pszClassName = nullptr;
        m_pszWindowName = kWindowName;
    }
};

}  // namespace petrel
