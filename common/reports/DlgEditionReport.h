#pragma once
// The report-template editor and report choice of the analysis views: the named templates
// (new, rename, duplicate, delete, save), the items of the current one checked and ordered,
// a period per item, and the four actions (text export, PDF options, PDF report, printing),
// which it asks of its owner with UM_ACTION_EDITION while it stays open. Modal: DoModal gives
// IDOK with the templates to keep (getMapModele, getCurrentModele) or IDCANCEL.
//
// Template names become sections of the main settings file: the characters ";[]=" and line
// breaks are refused, as is a name already used, whatever its case.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/controls/CComboPeriod.h"
#include "common/dialogs/CNTRDialog.h"
#include "common/reports/PrintItem.h"
#include "common/reports/PrintItemList.h"
#include "common/reports/PrintList.h"
#include "platform/ui/CListBox.h"

class DlgEditionReport : public CNTRDialog, public PrintList {
    DECLARE_DYNAMIC(DlgEditionReport)
public:
    // Actions sent with UM_ACTION_EDITION.
    enum : int { ACTION_EXPORT = 1, ACTION_OPTIONS = 2, ACTION_PDF = 3, ACTION_PRINT = 4 };

    // Items of unknown types, or not offered, are left out of the templates; unknown period
    // codes become no period; offered items a template lacks are added to it unchecked.
    DlgEditionReport(const ReportModelMap& models, const CString& currentModel,
                     const std::vector<STRUCT_PRINT_ITEM>& offered, CWnd* owner, bool pdfProtected,
                     const CMyOleDateTime& from, const CMyOleDateTime& to);
    ~DlgEditionReport() override;

    // A memorised waveform selection offers "S0" for the waveform items, a memorised flow
    // selection for the flow item.
    void SetWaveFormsReportSelection(bool memorized) { m_waveformSelection = memorized; }
    void SetFlowHRReportSelection(bool memorized) { m_flowSelection = memorized; }
    void SetPDFProtected(bool on);
    CString getCurrentModele() const { return m_current; }
    const ReportModelMap& getMapModele() const { return m_models; }

    // The print list, checked items of the current template in order; false when it is empty,
    // when the waveform items clash (2857), after the user's answer to a memorised selection
    // missing from it (2858), or when the user refuses.
    bool PrepareItemsForPrinting();
    // False past the end of the print list. Mode -1 no period, 0 "S0", 1 "*0" (from and to: the
    // dialog's range), 2 a period of its own (the part of that range it covers).
    bool GetItemToPrint(int index, PRINT_ITEM_TYPE& type, CMyOleDateTime& from, CMyOleDateTime& to,
                        int& mode) const override;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnDestroy() override;

private:
    struct PrintEntry {
        PRINT_ITEM_TYPE type;
        int mode;
        CMyOleDateTime from, to;
    };

    ReportModel Usable(const ReportModel& model) const;
    bool AllowsMemorized(int type) const;
    bool AskName(const CString& initial, CString& name);
    bool NameTaken(const CString& name, const CString* except) const;
    void FillModels();
    void LoadCurrent();
    void StoreCurrent();
    void ShowPeriod();
    void SetCode(const CString& code);
    void BuildPrintList();
    void Send(int action);

    void OnModelChange();
    void OnNew();
    void OnRename();
    void OnDuplicate();
    void OnDelete();
    void OnSave();
    void OnItemSelChange();
    void OnItemCheck();
    void OnItemDoubleClick();
    void OnUp();
    void OnDown();
    void OnPeriodCheck();
    void OnPeriodRadio(UINT id);
    void OnComboChange();
    void OnExport() { Send(ACTION_EXPORT); }
    void OnOptions() { Send(ACTION_OPTIONS); }
    void OnPdf();
    void OnPrint();

    ReportModelMap m_models;
    CString m_current;
    std::vector<STRUCT_PRINT_ITEM> m_offered;
    CWnd* m_owner;
    bool m_protected;
    CMyOleDateTime m_from, m_to;
    bool m_waveformSelection = false, m_flowSelection = false;
    std::vector<PrintEntry> m_print;

    CListBox m_modelList;
    PrintItemList m_items;
    CComboPeriod m_combo;
};
