/*
 * Exchanges the check box with m_Streaming through DDX_Check, which gives 0 for unchecked and 1
 * for checked.
 */
#include "plover/dialogs/CDlgSetStreamingMode.h"

#include "platform/ui/CDataExchange.h"

IMPLEMENT_DYNAMIC(CDlgSetStreamingMode, CNTRDialog)

CDlgSetStreamingMode::CDlgSetStreamingMode(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CDlgSetStreamingMode::~CDlgSetStreamingMode() = default;

void CDlgSetStreamingMode::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_STREAMING, m_Streaming);
}
