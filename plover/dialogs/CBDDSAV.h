#pragma once
// The after-sales service menu: one of four service functions, chosen after the access word.

#include "common/dialogs/CNTRDialog.h"

class CBDDSAV : public CNTRDialog {
    DECLARE_DYNAMIC(CBDDSAV)
public:
    static constexpr UINT kTemplate = 13442;
    static constexpr int IDC_FIRST_OPTION = 13369;  // the group: 13369, 13373, 13372, 13370
    enum Option { kNone = -1, kStacks = 0, kCalibrations = 1, kSerialAndCounter = 2, kDeviceSetup = 3 };

    explicit CBDDSAV(CWnd* parent = nullptr);
    ~CBDDSAV() override;

    // The radio button on, in template order; -1 none.
    int m_Option = kNone;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
