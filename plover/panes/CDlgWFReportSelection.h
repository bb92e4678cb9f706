#pragma once
// The waveform pages a user memorised in a zoomed waveform pane for the PDF report, and the small
// modal dialog that lists them: a page can be shown again in the pane (the dialog sends its
// parent the display command and stays open) or deleted (deletions wait for OK; Cancel drops
// them). The dialog keeps its place relative to its parent between showings.

#include <deque>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/dialogs/CNTRDialog.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/ui/CListBox.h"

class CDlgWFReportSelection : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgWFReportSelection)
public:
    static constexpr UINT kTemplate = 13491;
    // The offsets to the parent's right edge and top when the dialog was never placed.
    static constexpr int kDefaultHorzOffset = -25;
    static constexpr int kDefaultVertOffset = 35;

    // One memorised page.
    struct stWFSelection {
        UINT start = 0;
        UINT count = 0;
        UINT cursor = 0;
        CMyOleDateTime startTime;
        CMyOleDateTime endTime;
        int pageSizeIndex = 0;
        int excludeState = 0;
        int offsetIndex = 0;
        int scaleIndex = 0;
        CString pageSizeText;
    };

    // Extra dates and the pane's graph as it was, beside selection record i. Copies are deep.
    class stWFSelectionSupp {
    public:
        stWFSelectionSupp() = default;
        stWFSelectionSupp(const CArray<CMyOleDateTime>& dates, const CWaveFormGraph& graph);
        stWFSelectionSupp(const stWFSelectionSupp& other);
        stWFSelectionSupp& operator=(const stWFSelectionSupp& other);

        CArray<CMyOleDateTime> m_dates;
        CWaveFormGraph m_graph;

    private:
        void Assign(const CArray<CMyOleDateTime>& dates, const CWaveFormGraph& graph);
    };

    explicit CDlgWFReportSelection(CWnd* parent);
    ~CDlgWFReportSelection() override;

    // A graph that displays no sample gives no record.
    void AddSelection(const CWaveFormGraph& graph, int pageSizeIndex, const CString& pageSizeText, int excludeState,
                      int offsetIndex, int scaleIndex);
    void AddSelectionSupp(const CArray<CMyOleDateTime>& dates, const CWaveFormGraph& graph);
    bool HasReportSelection() const { return !m_selections.empty(); }
    int GetSelectionCount() const { return static_cast<int>(m_selections.size()); }
    int GetSelectionSuppCount() const { return static_cast<int>(m_supps.size()); }
    // Outputs unchanged for an index outside the records.
    void GetSelectionAt(int i, UINT& start, UINT& count, int& offsetIndex, int& scaleIndex) const;
    const stWFSelection* GetSelectionRecord(int i) const;
    // Outside the extra records: CInvalidArgException*.
    CWaveFormGraph& GetWaveFormGraphAt(int i);
    // The record of the selected list line, while the dialog is shown; outputs unchanged when no
    // record line is selected.
    void GetCurrentSelection(UINT& start, UINT& count, int& cursor, int& pageSizeIndex, int& excludeState,
                             int& offsetIndex, int& scaleIndex);
    void GetCurrentSelection(CArray<CMyOleDateTime>& dates);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

    // The stored placement (-1, -1 until the dialog was first closed).
    int GetHorzOffset() const { return m_horzOffset; }
    int GetVertOffset() const { return m_vertOffset; }
    const CUIntArray& GetPendingDeletions() const { return m_pendingDeletions; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnDisplay();
    void OnDelete();
    void PlaceNearParent();
    // The record index of the selected line, or -1 for the header or no selection.
    int CurrentRecord();

    int m_horzOffset = -1;
    int m_vertOffset = -1;
    std::vector<stWFSelection> m_selections;
    // A deque: appending never copies the graphs already held.
    std::deque<stWFSelectionSupp> m_supps;
    CUIntArray m_pendingDeletions;
    CListBox m_list;
};
