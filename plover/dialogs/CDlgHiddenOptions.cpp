/*
 * Exchanges the checked radio button's zero-based place in its group with m_Option: id 13455, the
 * third, gives 2.
 */
#include "plover/dialogs/CDlgHiddenOptions.h"

#include "platform/ui/CDataExchange.h"

IMPLEMENT_DYNAMIC(CDlgHiddenOptions, CNTRDialog)

CDlgHiddenOptions::CDlgHiddenOptions(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CDlgHiddenOptions::~CDlgHiddenOptions() = default;

void CDlgHiddenOptions::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_FIRST_OPTION, m_Option);
}
