#pragma once
// One page of the patient manager: its controls are children of the view, made once and shown
// while the page is. The view routes the messages and commands of its controls to the page shown.

#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CWnd.h"

class PatientMgrView;
class CDC;

class PatientPage {
public:
    explicit PatientPage(PatientMgrView& view);
    virtual ~PatientPage();
    PatientPage(const PatientPage&) = delete;
    PatientPage& operator=(const PatientPage&) = delete;

    // Makes the controls, hidden.
    virtual void Create() = 0;
    // Fills the page and shows it; false when it cannot be shown (nothing is shown then).
    virtual bool Enter() = 0;
    virtual void Leave();
    // Changes that leaving would lose, and dropping them.
    virtual bool HasUnsavedChanges() const { return false; }
    virtual void DropChanges() {}
    // A message of the page's controls; `handled` false lets the view answer it.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // A control's command (BN_CLICKED, EN_CHANGE ...); true when the page took it.
    virtual bool OnCommand(UINT id, UINT code);
    // A key on its way to one of the page's controls; true when the page took it.
    virtual bool PreTranslate(MSG* msg);
    // Texts again after a change of language.
    virtual void ReloadTexts() {}

    bool IsShown() const { return m_shown; }
    // What the page's shown controls cover from the top-left of its content, with a margin: the
    // view scrolls only when the window is smaller than that.
    CSize Extent() const;

protected:
    // The controls the page shows and hides; the page owns them.
    template <class T>
    T& Add(std::unique_ptr<T> control) {
        T& ref = *control;
        m_controls.push_back(std::move(control));
        return ref;
    }
    // A label of the text table's text `textId` (or of `text`), in the page font.
    CStatic& AddLabel(UINT textId, const CRect& rect, DWORD align = SS_LEFT);
    CStatic& AddLabelText(const CString& text, const CRect& rect, DWORD align = SS_LEFT);
    // A control the page holds as a member, shown and hidden with the others.
    void Track(CWnd& control) { m_tracked.push_back(&control); }
    void ShowControls(bool show);
    static CString Text(UINT id);

    PatientMgrView& m_view;
    CFont m_font;
    CFont m_boldFont;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    std::vector<CWnd*> m_tracked;
    bool m_shown = false;
};
