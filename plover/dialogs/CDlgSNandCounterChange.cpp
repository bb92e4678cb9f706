/*
 * Exchanges the serial number and hour counter with their edit boxes. Each DDV check directly
 * follows its field's exchange, so a failure returns the focus to the right box.
 */
#include "plover/dialogs/CDlgSNandCounterChange.h"

#include "platform/ui/CDataExchange.h"

IMPLEMENT_DYNAMIC(CDlgSNandCounterChange, CNTRDialog)

CDlgSNandCounterChange::CDlgSNandCounterChange(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CDlgSNandCounterChange::~CDlgSNandCounterChange() = default;

void CDlgSNandCounterChange::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SERIAL_NUMBER, m_SerialNumber);
    DDV_MaxChars(dx, m_SerialNumber, kSerialChars);
    DDX_Text(dx, IDC_HOUR_COUNTER, m_HourCounter);
    DDV_MinMaxUInt(dx, m_HourCounter, 0, kMaxHourCounter);
}
