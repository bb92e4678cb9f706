/*
 * Turns the three record stacks of a device into date and text strings and shows them in fixed
 * rows of fields. All LoadData overloads end in the one that takes arrays, which fills the string
 * members. Load before opening the dialog, because the strings reach the fields only through
 * DoDataExchange.
 */
#include "plover/dialogs/InfosErrorsDlg.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/DeviceDialogTexts.h"
#include "plover/morvane/CBaseData.h"

IMPLEMENT_DYNAMIC(InfosErrorsDlg, CNTRDialog)

namespace {

constexpr const char16_t* kCaption = u"Morvane CPAP series";

// One template serves the three record types, which need only GetDate and GetDescription.
template <class Record>
void FillLines(CArray<Record>& records, CString (&dates)[InfosErrorsDlg::kLines],
               CString (&texts)[InfosErrorsDlg::kLines]) {
    CString format;
    format.LoadString(plover::texts::IDS_STACK_DATE_FORMAT);
    for (int i = 0; i < InfosErrorsDlg::kLines && i < records.GetCount(); ++i) {
        const Record& record = records[i];
        CMyOleDateTime date;
        record.GetDate(date);
        // A record without a valid date still shows its description; its date string is left as it
        // was.
        if (date.GetStatus() == COleDateTime::valid) dates[i] = date.Format(format.GetString());
        texts[i] = record.GetDescription(0, 0);
    }
}

}  // namespace

InfosErrorsDlg::InfosErrorsDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

InfosErrorsDlg::~InfosErrorsDlg() = default;

void InfosErrorsDlg::LoadData(CBaseData& data) {
    CArray<CDeviceError> errors;
    CArray<CDeviceHHError> hhErrors;
    CArray<CDeviceInfo> infos;
    data.GetErrorsStack(errors);
    data.GetHHErrorsStack(hhErrors);
    data.GetInfosStack(infos);
    LoadData(errors, hhErrors, infos);
}

void InfosErrorsDlg::LoadData(CPPCData* data) {
    // The cast gives null both for a null pointer and for another platform's data. Nothing is
    // loaded then, not even the caption, so OnInitDialog falls back to the application title.
    if (auto* base = dynamic_cast<CBaseData*>(data)) LoadData(*base);
}

void InfosErrorsDlg::LoadData(CArray<CDeviceError>& errors, CArray<CDeviceHHError>& hhErrors,
                              CArray<CDeviceInfo>& infos) {
    m_Caption = kCaption;
    FillLines(errors, m_ErrorDate, m_ErrorText);
    FillLines(infos, m_InfoDate, m_InfoText);
    FillLines(hhErrors, m_HHErrorDate, m_HHErrorText);
}

void InfosErrorsDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    for (int i = 0; i < kLines; ++i) {
        DDX_Text(dx, kInfoDateIds[i], m_InfoDate[i]);
        DDX_Text(dx, kInfoTextIds[i], m_InfoText[i]);
        DDX_Text(dx, kErrorDateIds[i], m_ErrorDate[i]);
        DDX_Text(dx, kErrorTextIds[i], m_ErrorText[i]);
        DDX_Text(dx, kHHErrorDateIds[i], m_HHErrorDate[i]);
        DDX_Text(dx, kHHErrorTextIds[i], m_HHErrorText[i]);
    }
}

BOOL InfosErrorsDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetWindowText(m_Caption.IsEmpty() ? platform::ui::ApplicationTitle() : m_Caption);
    return TRUE;
}
