#pragma once
// The Osprey screens' dialogs and the programmed set, as shells with the interface the device
// view uses; their layouts and behaviour come with the screens issues.

#include <list>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/morvane/screens/UserConfigDlg.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"
#include "modules/osprey/screens/ConfigSetVisuDlg.h"
#include "platform/core/CString.h"
#include "platform/ui/CDialog.h"

namespace osprey {

// The session detail (template 10495), on a copy of a session.
class COspreySessionDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 10495;
    COspreySessionDlg(const COspreySession& session, CWnd* parent) : CDialog(kTemplateId, parent), m_Session(session) {}
    COspreySession m_Session;
};

// The user configuration, the Morvane platform's.
using UserConfigDlg = modkit::morvane::UserConfigDlg;

}  // namespace osprey
