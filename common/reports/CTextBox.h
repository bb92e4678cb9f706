#pragma once
// The properties of a text box, shared by the box that draws on a device context and the one
// that writes PDF text flows.

#include <vector>

#include "common/base/CColor.h"
#include "platform/core/CString.h"

// Horizontal: left, centred, right, justified. Vertical: centred, top, bottom; any other value
// is taken as top.
enum TXT_ALIGN : int {
    TXT_ALIGN_LEFT = 0,
    TXT_ALIGN_CENTER = 1,
    TXT_ALIGN_RIGHT = 2,
    TXT_ALIGN_TOP = 3,
    TXT_ALIGN_BOTTOM = 4,
    TXT_ALIGN_JUSTIFY = 5,
};

enum TXT_FONT_STYLE : int {
    TXT_FONT_NORMAL = 0,
    TXT_FONT_BOLD = 1,
    TXT_FONT_ITALIC = 2,
    TXT_FONT_BOLD_ITALIC = 3,
};

// Which way the text runs: turned a quarter to run downwards, upside down, or to run upwards.
enum TXT_ORIENTATION : int {
    TXT_ORIENT_NORMAL = 0,
    TXT_ORIENT_DOWN = 1,
    TXT_ORIENT_UPSIDE_DOWN = 2,
    TXT_ORIENT_UP = 3,
};

struct TXT_TAB_STOP {
    unsigned position;  // points from the box's left edge
    TXT_ALIGN kind;     // left, centred or right on the stop
};

class CTextBox {
public:
    CTextBox() = default;
    CTextBox(const CString& font, double size, const CColor& color, int hAlign, int vAlign);
    CTextBox(const CTextBox&) = default;
    CTextBox& operator=(const CTextBox&) = default;
    virtual ~CTextBox() = default;

    // An empty name keeps the current one.
    virtual void SetFont(const CString& name);
    virtual void SetFont(const CString& name, double size);
    virtual void SetFontSize(double size) { m_size = size; }
    virtual void SetFontColor(const CColor& color) { m_color = color; }
    virtual void SetFontStyle(int style) { m_style = static_cast<TXT_FONT_STYLE>(style); }
    virtual void SetHAlign(int align) { m_hAlign = static_cast<TXT_ALIGN>(align); }
    virtual void SetVAlign(int align) { m_vAlign = static_cast<TXT_ALIGN>(align); }
    virtual void SetLeading(double percent) { m_leading = percent; }
    virtual void SetTransparent(bool transparent) { m_transparent = transparent; }
    virtual void SetOrientation(int orientation) { m_orientation = static_cast<TXT_ORIENTATION>(orientation); }
    // Appends one stop. With no stops a tab goes to the middle of the box.
    virtual void AddTabStop(unsigned position, int kind);
    virtual void RemoveTabs() { m_tabs.clear(); }

    const CString& GetFont() const { return m_font; }
    double GetFontSize() const { return m_size; }
    const CColor& GetFontColor() const { return m_color; }
    TXT_FONT_STYLE GetFontStyle() const { return m_style; }
    TXT_ALIGN GetHAlign() const { return m_hAlign; }
    TXT_ALIGN GetVAlign() const { return m_vAlign; }
    double GetLeading() const { return m_leading; }
    bool IsTransparent() const { return m_transparent; }
    TXT_ORIENTATION GetOrientation() const { return m_orientation; }
    const std::vector<TXT_TAB_STOP>& GetTabStops() const { return m_tabs; }

protected:
    CString m_font = u"Arial";
    double m_size = 8;
    CColor m_color{BC_BLACK, CS_CMYK};
    TXT_ALIGN m_hAlign = TXT_ALIGN_LEFT;
    TXT_ALIGN m_vAlign = TXT_ALIGN_TOP;
    TXT_FONT_STYLE m_style = TXT_FONT_NORMAL;
    bool m_transparent = true;
    TXT_ORIENTATION m_orientation = TXT_ORIENT_NORMAL;
    double m_leading = 100;
    std::vector<TXT_TAB_STOP> m_tabs;
};
