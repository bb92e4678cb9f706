#pragma once
// Whether the sampling page streams its channels at 25 Hz.

#include "common/dialogs/CNTRDialog.h"

class CDlgSetStreamingMode : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgSetStreamingMode)
public:
    static constexpr UINT kTemplate = 13464;
    static constexpr int IDC_STREAMING = 13003;

    explicit CDlgSetStreamingMode(CWnd* parent = nullptr);
    ~CDlgSetStreamingMode() override;

    // 1 checked.
    int m_Streaming = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
