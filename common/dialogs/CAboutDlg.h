#pragma once
// The About box: version, directive and purpose texts, the product, maker and banner pictures on
// a pale teal ground. It ends with IDOK for "User Manual" (the caller opens it) or IDCANCEL.

#include <array>

#include "common/dialogs/CNTRDialog.h"
#include "platform/ui/CBitmap.h"

class CAboutDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    static constexpr UINT kTemplate = 6080;

    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;

    void SetVersion(const CString& version) { m_version = version; }
    bool GetCreateDemoPatients() const { return m_createDemoPatients; }

    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    void OnDestroy() override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;

private:
    void OnDemo();
    void DrawBannerText(CDC& dc, const CRect& banner);
    CString m_version;
    bool m_createDemoPatients = false;
    std::array<CBitmap, 3> m_bitmaps;  // product, maker, banner
    CBrush m_tealBrush;
};
