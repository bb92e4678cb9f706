#pragma once
// A child window with a rounded grey outline, a 30-pixel title bar filled with the library's bar
// pattern and a white title; each subclass draws its body in DrawContent.

#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"

class CBarTitledView : public CWnd {
    DECLARE_DYNAMIC(CBarTitledView)
public:
    CBarTitledView();
    CBarTitledView(CString title, double fontSize, TXT_FONT_STYLE style, TXT_ALIGN hAlign, TXT_ALIGN vAlign);

    // The framework's default child class, the title as window text, child | visible | tab stop.
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context);
    using CWnd::Create;
    virtual void DrawOutLine(CDC* dc, const CRect& rect);
    virtual void DrawTitledBar(CDC* dc, const CRect& rect);
    virtual void DrawContent(CDC& dc, CRect working) = 0;
    virtual CRect GetWorkingRect();
    // Stores the title; the owner repaints.
    virtual void SetTitle(CString title);
    const CString& GetTitle() const { return m_title; }
    virtual int GetBarHeight() { return 32; }
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind) override;
    virtual void OnDraw(CDC* dc);

    static constexpr DWORD kStyle = 0x50010001;  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x0001

protected:
    CString m_title;
    TXT_FONT_STYLE m_fontStyle = TXT_FONT_BOLD;
    TXT_ALIGN m_vAlign = TXT_ALIGN_CENTER;
    TXT_ALIGN m_hAlign = TXT_ALIGN_LEFT;
    double m_fontSize = 12.0;
};
