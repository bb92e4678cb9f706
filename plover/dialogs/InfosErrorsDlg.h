#pragma once
// The information, error and humidifier-error stacks of a Morvane-platform device, five dated
// lines each, read-only.

#include "common/dialogs/CNTRDialog.h"
#include "platform/core/Collections.h"
#include "plover/morvane/CDeviceError.h"
#include "plover/morvane/CDeviceHHError.h"
#include "plover/morvane/CDeviceInfo.h"

class CBaseData;
class CPPCData;

class InfosErrorsDlg : public CNTRDialog {
    DECLARE_DYNAMIC(InfosErrorsDlg)
public:
    static constexpr UINT kTemplate = 13268;
    static constexpr int kLines = 5;
    // Date and text fields of lines 1 to 5 of each block.
    static constexpr int kInfoDateIds[kLines] = {10049, 10053, 10063, 10080, 10090};
    static constexpr int kInfoTextIds[kLines] = {10051, 10057, 10068, 10085, 10094};
    static constexpr int kErrorDateIds[kLines] = {10100, 10107, 10111, 10118, 10124};
    static constexpr int kErrorTextIds[kLines] = {10103, 10108, 10115, 10120, 10126};
    static constexpr int kHHErrorDateIds[kLines] = {10050, 10054, 10064, 10081, 10091};
    static constexpr int kHHErrorTextIds[kLines] = {10052, 10058, 10069, 10086, 10095};

    explicit InfosErrorsDlg(CWnd* parent = nullptr);
    ~InfosErrorsDlg() override;

    void LoadData(CBaseData& data);
    // The analysis views hold their data as the common data object; one that is not of this
    // platform (or none) leaves the fields empty.
    void LoadData(CPPCData* data);
    // The first five records of each stack; lines of missing records stay as they are.
    void LoadData(CArray<CDeviceError>& errors, CArray<CDeviceHHError>& hhErrors, CArray<CDeviceInfo>& infos);

    CString m_Caption;
    CString m_InfoDate[kLines];
    CString m_InfoText[kLines];
    CString m_ErrorDate[kLines];
    CString m_ErrorText[kLines];
    CString m_HHErrorDate[kLines];
    CString m_HHErrorText[kLines];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
