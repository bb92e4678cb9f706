#pragma once
// The Bilevel screens' dialogs and the programmed set, as the device view opens them.

#include "modules/bilevel/screens/CDlgAdvancedSettings.h"
#include "modules/bilevel/screens/CDlgCalibration.h"
#include "modules/bilevel/screens/CDlgMotorParam.h"
#include "modules/bilevel/screens/ConfigSet.h"
#include "modules/bilevel/screens/ConfigSetVisuDlg.h"
#include "modules/bilevel/screens/DebugView.h"
#include "modules/bilevel/screens/DlgCPAPSettings.h"
#include "modules/kit/morvane/screens/UserConfigDlg.h"

namespace bilevel {

// The user configuration, the Morvane platform's (template 13475).
using UserConfigDlg = modkit::morvane::UserConfigDlg;

}  // namespace bilevel
