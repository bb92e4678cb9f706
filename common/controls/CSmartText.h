#pragma once
// A static that paints its text in blue in one of three fonts and reports the size of its text.

#include <array>

#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

class CSmartText : public CStatic {
    DECLARE_DYNAMIC(CSmartText)
public:
    CSmartText();
    ~CSmartText() override;

    virtual BOOL Create(const wchar_t* text, const RECT& rect, CWnd* parent, UINT id);
    BOOL Create(const char16_t* text, const RECT& rect, CWnd* parent, UINT id);
    using CStatic::Create;
    int ChangeText(CString text);
    // 1 Arial 9, 2 Verdana 11, 3 Verdana 14 bold; any other value keeps the current font.
    void ChangeFont(int which);
    int GetCurrentFont() const { return m_current; }
    int GetControlSize(CSize& size) const;
    BOOL DestroyWindow() override;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;

private:
    void MakeFonts();
    void Measure();
    CString m_text;
    std::array<CFont, 3> m_fonts;
    int m_current = 2;
    CSize m_size;
};
