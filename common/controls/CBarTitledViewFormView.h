#pragma once
// The titled look (rounded grey outline, patterned bar, white title) on a form view built from a
// dialog template. Like every view it is a heap object that goes with its window.

#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFormView.h"

class CBarTitledViewFormView : public CFormView {
    DECLARE_DYNCREATE(CBarTitledViewFormView)
public:
    CBarTitledViewFormView();
    CBarTitledViewFormView(UINT templateId, CString title, double fontSize, TXT_FONT_STYLE style, TXT_ALIGN hAlign,
                           TXT_ALIGN vAlign);

    // The real result of destroying the window (it used to be reported as done whatever happened).
    BOOL DestroyWindow() override;
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override {}

    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context);
    using CFormView::Create;
    virtual void DrawOutLine(CDC* dc, const CRect& rect);
    virtual void DrawTitledBar(CDC* dc, const CRect& rect);
    virtual void DrawContent(CDC& dc, CRect working);
    virtual CRect GetWorkingRect();
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind) override;

    void SetTitle(CString title) { m_title = std::move(title); }

    static constexpr DWORD kStyle = 0x50010001;  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x0001

protected:
    CString m_title;
    TXT_FONT_STYLE m_fontStyle = TXT_FONT_BOLD;
    TXT_ALIGN m_vAlign = TXT_ALIGN_CENTER;
    TXT_ALIGN m_hAlign = TXT_ALIGN_LEFT;
    double m_fontSize = 12.0;
};
