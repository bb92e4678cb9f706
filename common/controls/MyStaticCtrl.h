#pragma once
// A static that paints a message of one or two lines in bold red on the button-face colour.

#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

class MyStaticCtrl : public CStatic {
    DECLARE_DYNAMIC(MyStaticCtrl)
public:
    MyStaticCtrl();
    ~MyStaticCtrl() override;

    // Everything after the first line feed goes on the second row, further line feeds included.
    void SetMessage(CString& text);
    const CString& GetMessage() const { return m_message; }

protected:
    void OnPaint() override;

private:
    CString m_message;
    LOGFONT m_logFont;
    CFont m_font;
    COLORREF m_textColour = RGB(255, 0, 0);
};
