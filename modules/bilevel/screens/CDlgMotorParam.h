#pragma once
// The bilevel motor parameters dialog (template 10183), built with the device view as parent and
// given a copy of the data object and the protocol object; its sensor record takes the pressure-
// and flow-sensor types. A modal result of 1024 (instead of OK or Cancel) tells the caller to
// disconnect the device view.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/kit/data/DefaultSensorsValue.h"
#include "platform/ui/CDialog.h"

namespace bilevel {

// The sensors' ranges and defaults of this module.
const modkit::SensorTable& SensorDefaults();

class CDlgMotorParam : public CDialog {
public:
    static constexpr UINT kTemplate = 10183;
    static constexpr int kDisconnect = 1024;

    explicit CDlgMotorParam(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    CBilevelData m_Data;                      // the caller's copy
    CBilevelProtocol* m_pProtocol = nullptr;  // not owned; set by the opener
    modkit::DefaultSensorsValue DefaultSensorsValue{SensorDefaults()};
};

}  // namespace bilevel
