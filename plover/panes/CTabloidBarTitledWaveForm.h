#pragma once
// The overview waveform pane: the whole recording in a strip 108 pixels high, without time
// legend, the part its zoomed pane (its "slave") shows marked as a selection band. A click or the
// arrow, Home and End keys centre the zoomed pane; the report window calls
// SynchronizeWithSlaveWF whenever the zoomed pane moved. Optional controls: a signal list that
// emphasises one of two curves, a legend label and the flow-report button.

#include <vector>

#include "common/controls/MyButton.h"
#include "common/waveforms/CBarTitledWaveForm.h"
#include "platform/core/CString.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStatic.h"

class CZoomedBarTitledWaveForm;

class CTabloidBarTitledWaveForm : public CBarTitledWaveForm {
    DECLARE_DYNAMIC(CTabloidBarTitledWaveForm)
public:
    static constexpr int kRectHeight = 108;

    explicit CTabloidBarTitledWaveForm(bool showControls);
    ~CTabloidBarTitledWaveForm() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) override;
    using CBarTitledView::Create;
    void DrawContent(CDC& dc, CRect rect) override;

    // Not owned.
    void SetSlaveZoomedGraph(CZoomedBarTitledWaveForm* slave) { m_slave = slave; }
    CZoomedBarTitledWaveForm* GetSlaveZoomedGraph() const { return m_slave; }
    void SetLegendTitle(CString title);
    // Adds a name to the signal list and selects its first entry.
    void AddSelectableSignal(CString name);
    int GetRectHeight() const { return kRectHeight; }
    void SynchronizeWithSlaveWF();

    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    CWaveFormGraph& GetGraph() { return m_graph; }
    bool IsShiftHeld() const { return m_shift; }

protected:
    void DefineControlsRect() override;

private:
    void OnSignalChange();
    void OnFlowReport();
    // Centres the slave on the target, clamped to the samples, when it is not the cursor already.
    void MoveSlaveTo(long long target);

    CString m_legendTitle;
    CStatic m_legendLabel;
    CComboBox m_signalList;
    MyButton m_flowReportButton;
    bool m_showControls;
    CZoomedBarTitledWaveForm* m_slave = nullptr;
    bool m_shift = false;
    // Names given before the list exists.
    std::vector<CString> m_signals;
};
