#pragma once
// The zoomed waveform pane of the waveform and flow reports: a page of consecutive samples
// around a cursor, with a page-size list, the scale and offset of one reference channel or a box
// that masks the invalid zones, a value probe under the right button, "Print page", and the pages
// memorised for the PDF report ("+" adds, "View" lists them). It talks to its parent, the report
// window, only by commands (PaneResourceIds.h).

#include <array>
#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/waveforms/CBarTitledWaveForm.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CToolTipCtrl.h"

class CDlgWFReportSelection;
class CPDFDocument;

class CZoomedBarTitledWaveForm : public CBarTitledWaveForm {
    DECLARE_DYNAMIC(CZoomedBarTitledWaveForm)
public:
    enum WaveFormCtrlTypes : int {
        WF_CTRL_NONE = 0,
        WF_CTRL_SCALE_OFFSET = 1,
        WF_CTRL_EXCLUDE_INVALID = 2,
    };
    struct stPageSize {
        CString label;
        int points = 0;
    };
    struct stOffsetValue {
        CString label;
        int offset = 0;
    };

    explicit CZoomedBarTitledWaveForm(CString title = CString(), double titleFontSize = 10.0,
                                      TXT_FONT_STYLE style = TXT_FONT_BOLD, TXT_ALIGN hAlign = TXT_ALIGN_LEFT,
                                      TXT_ALIGN vAlign = TXT_ALIGN_CENTER);
    ~CZoomedBarTitledWaveForm() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) override;
    using CBarTitledView::Create;
    void DrawContent(CDC& dc, CRect rect) override;
    // The base's, cut to the graph width from its left edge when that is set.
    CRect GetWorkingRect() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind) override;
    // Fills the page-size list for the samples the graph holds now.
    void AdjustControlsToData() override;

    virtual bool IsDateEnabled(int position);
    virtual void SetWaveFormControlType(WaveFormCtrlTypes type);
    virtual void AddZoomPageSize(CString label, int points, bool isDefault);
    // Ignored for a channel outside the graph's channels.
    virtual void SetScaleOffsetSensibleChannel(int channel);
    virtual void AddOffsetValue(CString label, int offset, bool select);
    virtual void AddScaleFactor(CString label, double factor, bool select);
    // Clamped to the list and applied; ignored while the list is hidden or disabled.
    virtual void SetCurPageSizeId(int index);
    // The page-size entry chosen; -1 before the list exists.
    int GetCurPageSizeId() const { return m_pageSizeCombo.GetSafeHwnd() ? m_pageSizeCombo.GetCurSel() : -1; }
    virtual void SetCurOffsetValueId(int index);
    virtual void SetCurScaleFactorId(int index);
    // True when the sample of that time stamp was centred (never the first sample).
    virtual bool SetCenterPos(const CMyOleDateTime& date);
    virtual void SetCenterPos(int position, bool redraw, bool force);
    // The point count to select at the next AdjustControlsToData (0 = "All"), once.
    virtual void SetPageSize(int points);
    virtual void HideComboBox();
    // Format id below 1: "%m/%d/%Y %H:%M:%S".
    virtual void SetTitle(CString& text, int dateFormatId);
    using CBarTitledView::SetTitle;
    virtual void SetGraphWidth(int pixels);
    virtual void AdjustOffsetsToScale(double low, double high);

    // The report's selections.
    bool HasReportSelection() const;
    // The extra dates of the selection chosen in the list; unchanged when there is no list.
    void GetDisplayReportSelection(CArray<CMyOleDateTime>& dates);
    void AddPDFSelectionSupp(const CArray<CMyOleDateTime>& dates);
    void ExportPDFWithMemoSelection(CPDFDocument& doc, double& y);
    // The memorised pages (null before the first "+" or "View").
    CDlgWFReportSelection* GetSelectionList() const { return m_selectionList.get(); }

    // Offsets -1 mean the list's current choice.
    void ApplyScaleOffsetToGraph(int offsetIndex, int scaleIndex);
    void UpdateDisplay(bool redrawOnly);
    void OnComboPageSizeChange();

    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDestroy() override;

    // What tests and the report read back.
    WaveFormCtrlTypes GetWaveFormControlType() const { return m_ctrlType; }
    int GetScaleOffsetSensibleChannel() const { return m_refChannel; }
    CToolTipCtrl* GetToolTip() const { return m_tip.get(); }
    const CString& GetPaneTitle() const { return m_paneTitle; }
    const CString& GetShownTitle() const { return m_title; }
    CWaveFormGraph& GetGraph() { return m_graph; }

protected:
    void DefineControlsRect() override;

private:
    void OnComboScaleChange();
    void OnComboOffsetChange();
    void OnExcludeClicked();
    void OnPrintPage();
    void OnAddSelection();
    void OnViewSelection();
    void OnShowSelection();
    void SendToParent(UINT id);
    void FocusToParent();
    CDlgWFReportSelection& SelectionList();
    // The value tip at the point: shown (placed with its lower right corner there) or hidden.
    void ProbeAt(CPoint point, bool press);
    void HideTip();
    TOOLINFO TrackTool() const;

    CButton m_printButton;
    CButton m_viewButton;
    CButton m_addButton;
    CButton m_excludeCheck;
    CComboBox m_pageSizeCombo;
    CStatic m_scaleLabel;
    CComboBox m_scaleCombo;
    CComboBox m_offsetCombo;
    WaveFormCtrlTypes m_ctrlType = WF_CTRL_NONE;
    int m_refChannel = -1;
    double m_refRange = 1.0;
    double m_refStep = 1.0;
    double m_refCenter = 1.0;
    std::vector<stPageSize> m_pageSizes;
    int m_defaultPageSize = 0;
    int m_requestedPageSize = -1;
    std::vector<int> m_shownOffsets;
    std::vector<stOffsetValue> m_allOffsets;
    std::vector<double> m_scaleFactors;
    // The lists' texts and first choices, kept so that entries added before Create reach the lists.
    std::vector<CString> m_scaleLabels;
    std::vector<CString> m_shownOffsetLabels;
    int m_initialScale = -1;
    int m_initialOffset = -1;
    bool m_cursorDrag = false;
    bool m_valueProbe = false;
    std::unique_ptr<CToolTipCtrl> m_tip;
    std::array<char16_t, 256> m_tipText{};
    bool m_extraControlsHidden = false;
    CString m_paneTitle;
    int m_dateFormat = 2353;
    int m_lastPageChoice = -1;
    int m_graphWidth = 0;
    std::unique_ptr<CDlgWFReportSelection> m_selectionList;
};
