/*
 * Shows three record stacks of a device, information messages and two kinds of errors, each in its
 * own list box. OnInitDialog fills them through FillList, a template that takes the accessor as a
 * member pointer and so serves different record types. The dialog only displays the data and
 * writes nothing back.
 */
#include "plover/dialogs/CTernInfosErrorsDlg.h"

#include "platform/ui/CDataExchange.h"
#include "plover/dialogs/DeviceDialogTexts.h"
#include "plover/tern/CTernBaseData.h"

IMPLEMENT_DYNAMIC(CTernInfosErrorsDlg, CNTRDialog)

namespace {

constexpr const char16_t* kCaption = u"Somnivale CPAP series";
constexpr const char16_t* kGap = u"    ";

// One line a record: its number from 1, its date when it has one, its text with its code.
template <class Record>
void FillList(CListBox& list, int count, const Record* (CTernBaseData::*at)(int) const, const CTernBaseData& data,
              UINT emptyText) {
    // An empty stack shows one explanatory line instead of a blank list.
    if (count <= 0) {
        CString text;
        text.LoadString(emptyText);
        list.AddString(text);
        return;
    }
    CString format;
    format.LoadString(plover::texts::IDS_STACK_DATE_FORMAT);
    for (int i = 0; i < count; ++i) {
        const Record* record = (data.*at)(i);
        // A missing record is skipped but still uses up its number: if index 1 is null, the lines
        // read 1, 3 and so on.
        if (!record) continue;
        CString line;
        line.Format(u"%d    ", i + 1);
        CMyOleDateTime date;
        record->GetDate(date);
        // Without a valid date the text follows the number directly, with no placeholder.
        if (date.GetStatus() == COleDateTime::valid) line += date.Format(format.GetString()) + kGap;
        line += record->GetDescription(0, 1);
        list.AddString(line);
    }
}

}  // namespace

CTernInfosErrorsDlg::CTernInfosErrorsDlg(const CTernBaseData& data, CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_Data(data) {}

CTernInfosErrorsDlg::~CTernInfosErrorsDlg() = default;

void CTernInfosErrorsDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_INFOS, m_InfosList);
    DDX_Control(dx, IDC_ERRORS, m_ErrorsList);
    DDX_Control(dx, IDC_HH_ERRORS, m_HHErrorsList);
}

BOOL CTernInfosErrorsDlg::OnInitDialog() {
    // The base call comes first, so that the data exchange has attached the list boxes before
    // FillList adds to them.
    CNTRDialog::OnInitDialog();
    m_Caption = kCaption;
    SetWindowText(m_Caption);
    using namespace plover::texts;
    FillList(m_InfosList, m_Data.GetInfosStackCount(), &CTernBaseData::GetInfoAt, m_Data, IDS_NO_MESSAGE);
    FillList(m_ErrorsList, m_Data.GetErrorsStackCount(), &CTernBaseData::GetErrorAt, m_Data, IDS_NO_ERROR_MESSAGE);
    FillList(m_HHErrorsList, m_Data.GetHHErrorsStackCount(), &CTernBaseData::GetHHErrorAt, m_Data,
             IDS_NO_ERROR_MESSAGE);
    return TRUE;
}
