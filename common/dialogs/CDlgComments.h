#pragma once
// A patient's two notes, free and technical, on two tabs (the technical tab only when there are
// technical notes), with a button that inserts the current date into the free notes.

#include "platform/ui/CButton.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CToolTipCtrl.h"

class CDlgComments : public CDialog {
    DECLARE_DYNAMIC(CDlgComments)
public:
    static constexpr UINT kTemplate = 6123;

    CDlgComments(const CString& freeNotes, const CString& technicalNotes, CWnd* parent = nullptr);
    ~CDlgComments() override;

    // The edited texts after IDOK.
    bool GetNotes(CString& freeNotes, CString& technicalNotes) const;

    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    // Every message is shown to the tool tip first.
    BOOL PreTranslateMessage(MSG* msg) override;

    CEdit& FreeNotesBox() { return m_freeBox; }
    CEdit& TechnicalNotesBox() { return m_technicalBox; }
    CTabCtrl& Tabs() { return m_tabs; }
    CToolTipCtrl& ToolTip() { return m_toolTip; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnSelChangeTab(NMHDR* header, LRESULT* result);
    void OnInsertDate();

    CString m_freeNotes;
    CString m_technicalNotes;
    CEdit m_freeBox;
    CEdit m_technicalBox;
    CTabCtrl m_tabs;
    CButton m_dateButton;
    CToolTipCtrl m_toolTip;
    CBrush m_greyBrush;
};
