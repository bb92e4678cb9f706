#pragma once
// The base of the report windows an analysis view shows one at a time below its top graph: a
// child window of the class and name its module gives, kept inside margins of the area the view
// gives, the interface language read when the window is made (and the report font from it), painting
// through DrawReport, the stale flag, and the report interface through which the view drives
// every report without knowing its kind. The interface's order is the one every report keeps.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWnd.h"

class CPDFDocument;

namespace modkit {

class ReportChildWnd : public CWnd {
public:
    // The window class and name the auto-CPAP reports are made with.
    static constexpr const char16_t* kClassName = u"OspreyReportWnd";
    static constexpr LANGID kJapanese = 1041;

    // The owner is the analysis view: the window's parent and the source of its data.
    explicit ReportChildWnd(CWnd* owner);
    ~ReportChildWnd() override = default;

    using CWnd::Create;
    // A child of the owner in `area` less the margins, hidden; non-zero when the window exists.
    virtual int Create(const CRect& area);
    virtual void SetDataChanged() { m_bStale = true; }
    // Rebuilds the whole content from the owner's data.
    virtual void UpdateReport() = 0;
    // Applies the owner's selected nights.
    virtual void SelectDates(const CArray<CMyOleDateTime>& nights) = 0;
    // The part of the report that print item `itemType` names, from `y`, which is left after it.
    virtual void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from,
                           const CMyOleDateTime& to, int periodMode) = 0;
    virtual bool DrawReport(CDC* dc);

    // "MS Mincho" for Japanese, "Arial" otherwise; 0.
    int GetReportFontName(CString& name) const;
    void MoveWithMargins(const CRect& area);

    bool IsStale() const { return m_bStale; }
    LANGID GetLanguage() const { return m_wLanguage; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    // The area a window given `area` takes.
    CRect InsideMargins(const CRect& area) const;

    // The analysis view hands its keys and wheel turns on to the reports that scroll.
    void KeyDownFromOwner(UINT key, UINT repeatCount, UINT flags) { OnKeyDown(key, repeatCount, flags); }
    BOOL MouseWheelFromOwner(UINT flags, short delta, CPoint screenPoint) {
        return OnMouseWheel(flags, delta, screenPoint);
    }

    static constexpr UINT kControlId = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    // The whole window painted again on a new size, on a cleared background: what it draws along
    // its edges moves with its size, and a window that grew would keep the old edges under the
    // transparent report drawn over them. The view shows through what is cleared.
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* dc) override;

    CWnd* m_pOwnerWnd;
    // A module's report base may name its windows otherwise; null is the default child class.
    const char16_t* m_pszClassName = kClassName;
    const char16_t* m_pszWindowName = u"";
    UINT m_nCtrlID = kControlId;
    bool m_bStale = false;
    LANGID m_wLanguage = 0;
    int m_nTopMargin = 10;
    int m_nBottomMargin = 10;
    int m_nLeftMargin = 10;
    int m_nRightMargin = 10;
};

}  // namespace modkit
