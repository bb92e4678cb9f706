#pragma once
// The bilevel sensor calibration dialog (template 10494): shows the six voltage texts the caller
// gives and works through the protocol object given to it. The device view opens it from its
// service menu with its worker paused; its result is not used.

#include <array>

#include "modules/bilevel/link/CBilevelProtocol.h"
#include "platform/core/CString.h"
#include "platform/ui/CDialog.h"

namespace bilevel {

class CDlgCalibration : public CDialog {
public:
    static constexpr UINT kTemplate = 10494;
    static constexpr std::size_t kVoltageCount = 6;

    explicit CDlgCalibration(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    CBilevelProtocol* m_pProtocol = nullptr;  // not owned; set by the opener
    std::array<CString, kVoltageCount> m_Voltages;
};

}  // namespace bilevel
