#pragma once
// The up-down control beside a buddy edit. Each click moves the position one step within the
// range (wrapping with UDS_WRAP); the parent hears UDN_DELTAPOS first (a non-zero answer
// refuses the step), then WM_VSCROLL / WM_HSCROLL with SB_THUMBPOSITION. With UDS_SETBUDDYINT
// the buddy shows the position in plain digits; GetPos reads it back from the buddy.
// UDS_AUTOBUDDY takes the control created before it; UDS_ALIGNRIGHT sits inside the buddy's
// right edge.

#include "platform/ui/CWnd.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    // Lower may exceed upper: the up arrow then goes down.
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    DWORD GetRange() const;
    int SetPos(int pos);
    int GetPos() const;
    int SetPos32(int pos) { return SetPos(pos); }
    int GetPos32(BOOL* error = nullptr) const;
    int SetBase(int base);
    // The user's click, as code: +1 up, -1 down.
    void Step(int direction);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    const char16_t* DefaultClassName() const override { return u"msctls_updown32"; }
};
