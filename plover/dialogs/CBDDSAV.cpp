/*
 * Exchanges the checked radio button's zero-based place in its group with m_Option: id 13373 gives
 * 1.
 */
#include "plover/dialogs/CBDDSAV.h"

#include "platform/ui/CDataExchange.h"

IMPLEMENT_DYNAMIC(CBDDSAV, CNTRDialog)

CBDDSAV::CBDDSAV(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CBDDSAV::~CBDDSAV() = default;

void CBDDSAV::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_FIRST_OPTION, m_Option);
}
