#pragma once
// The hidden technical options: one of ten functions, chosen after the access word.

#include "common/dialogs/CNTRDialog.h"

class CDlgHiddenOptions : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgHiddenOptions)
public:
    static constexpr UINT kTemplate = 13452;
    static constexpr int IDC_FIRST_OPTION = 13453;  // 13453 to 13462 in template order
    static constexpr int IDC_RECORD_ALL_COMMANDS = 13463;

    explicit CDlgHiddenOptions(CWnd* parent = nullptr);
    ~CDlgHiddenOptions() override;

    // The radio button on, 0 to 9.
    int m_Option = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
