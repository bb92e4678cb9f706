#pragma once
// The task bar: the column of picture buttons along the left edge of the main window. The upper
// group switches the shell's tasks by messages to the main frame and marks the task the frame
// accepted; the lower group, shown only while a device module's analysis view is on screen,
// sends the chosen report's command to that view. It owns no patient or device data.

#include <array>

#include "common/controls/MyButton.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CToolTipCtrl.h"
#include "platform/ui/CWnd.h"

class CFrameWnd;

class CTaskWnd : public CWnd {
    DECLARE_DYNAMIC(CTaskWnd)
public:
    static constexpr UINT kChildId = 31000;
    static constexpr int kWidth = 85;

    // Task buttons.
    static constexpr UINT ID_BACK = 1121;
    static constexpr UINT ID_CONFIGURATION = 1095;
    static constexpr UINT ID_ABOUT = 57664;  // the framework's About command
    static constexpr UINT ID_PATIENTS = 1060;
    static constexpr UINT ID_MEMORY_CARD = 1063;
    static constexpr UINT ID_DEVICE = 1062;
    // From the frame when opening the link failed; posted back to it.
    static constexpr UINT ID_HOME = 1120;
    // Analysis buttons.
    static constexpr UINT ID_SYNTHESIS = 961;
    static constexpr UINT ID_PRESSURE = 963;
    static constexpr UINT ID_RESPIRATORY = 993;
    static constexpr UINT ID_WAVEFORMS = 964;
    static constexpr UINT ID_GLOBAL_INFO = 985;
    static constexpr UINT ID_SETTINGS_LIST = 983;
    static constexpr UINT ID_COMPLIANCE = 971;
    // The title label of the analysis group: -1, so that the colour handler knows it.
    static constexpr UINT ID_TITLE = 0xFFFF;

    CTaskWnd();
    ~CTaskWnd() override;

    // The frame's UM_SET_DEVICE_TASKS: the analysis group of device `code` (-1 hides it), and
    // the command `button` pressed at once when positive.
    void SetDeviceTasks(int code, int button);

    // The connection ended without the connection button (the link lost, or no device found):
    // the button loses its pressed look.
    void ConnectionEnded();

    int GetDeviceCode() const { return m_nDeviceCode; }
    bool IsLaidOut() const { return m_bLaidOut; }
    // Index 0 Back, 1 Configuration, 2 About, 3 Patients, 4 Memory card, 5 Device.
    MyButton& TaskButton(int index) { return m_taskButtons[index]; }
    // Index 0 synthesis, 1 pressure or respiratory, 2 waveforms, 3 global information,
    // 4 settings list, 5 compliance.
    MyButton& AnalysisButton(int index) { return m_analysisButtons[index]; }
    CStatic& TitleLabel() { return m_title; }
    CToolTipCtrl& ToolTip() { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    static constexpr int kTaskCount = 6;
    static constexpr int kAnalysisCount = 6;
    static constexpr int kRadioCount = 5;

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    void OnBack();
    void OnConfiguration();
    void OnAbout();
    void OnPatients();
    void OnMemoryCard();
    void OnDevice();
    void OnHome();
    void OnAnalysis(UINT id);

    CFrameWnd* Frame() const;
    // The answer 0 marks the button of `index` alone.
    void MarkOnly(int index);
    void ClearMarks();
    void Layout();
    // Below `anchor` (the top of the bar when it is the window itself) by `gap`, at `x`.
    void PlaceBelow(CWnd& wnd, CWnd* anchor, int gap, int x);
    void SetAnalysisTips();

    std::array<MyButton, kTaskCount> m_taskButtons;
    std::array<MyButton, kAnalysisCount> m_analysisButtons;
    CStatic m_title;
    CFont m_titleFont;
    CToolTipCtrl m_toolTip;
    int m_nDeviceCode = -1;
    bool m_bCreated = false;
    bool m_bLaidOut = false;
};
