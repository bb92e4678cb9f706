/*
 * Gives a page its fonts, its labels and the showing, hiding and measuring of its controls as a
 * group. Controls in m_controls belong to the page, those in m_tracked are only pointed at. A
 * derived page adds both kinds, and the message handlers here decline everything until it
 * overrides them.
 */
#include "heron/patients/PatientPage.h"

#include <algorithm>

#include "common/controls/ControlFonts.h"
#include "heron/patients/PatientMgrView.h"
#include "platform/core/ResourceChain.h"

PatientPage::PatientPage(PatientMgrView& view) : m_view(view) {
    common::controls::CreateControlFont(m_font,
                                        {u"Arial", -12, FW_NORMAL, false, DEFAULT_CHARSET, 0, PROOF_QUALITY, FF_SWISS});
    common::controls::CreateControlFont(m_boldFont,
                                        {u"Arial", -12, FW_BOLD, false, DEFAULT_CHARSET, 0, PROOF_QUALITY, FF_SWISS});
}

PatientPage::~PatientPage() {
    // The child windows may already have gone with the view's window, hence the handle test.
    // Tracked controls are members of the derived page and are destroyed by now, so m_tracked must
    // not be used here.
    for (auto& control : m_controls)
        if (control->GetSafeHwnd()) control->DestroyWindow();
}

void PatientPage::Leave() {
    ShowControls(false);
    m_shown = false;
}

LRESULT PatientPage::OnMessage(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

bool PatientPage::OnCommand(UINT, UINT) {
    return false;
}

bool PatientPage::PreTranslate(MSG*) {
    return false;
}

CStatic& PatientPage::AddLabel(UINT textId, const CRect& rect, DWORD align) {
    return AddLabelText(Text(textId), rect, align);
}

CStatic& PatientPage::AddLabelText(const CString& text, const CRect& rect, DWORD align) {
    auto label = std::make_unique<CStatic>();
    label->Create(text, WS_CHILD | align | SS_NOPREFIX | SS_LEFTNOWORDWRAP, rect, &m_view);
    label->SetFont(&m_font, FALSE);
    return Add(std::move(label));
}

CSize PatientPage::Extent() const {
    constexpr int kMargin = 8;
    const CPoint scrolled = m_view.GetScrollPosition();
    int right = 0, bottom = 0;
    const auto take = [&](const CWnd& control) {
        if (!control.GetSafeHwnd() || !(control.GetStyle() & WS_VISIBLE)) return;
        CRect r;
        control.GetWindowRect(&r);
        m_view.ScreenToClient(&r);
        // The scroll offset turns view coordinates into content coordinates: a right edge at 400
        // with the view scrolled by 50 counts as 450, and the width returned is 458. With no
        // control visible the result is 8 by 8.
        right = std::max(right, static_cast<int>(r.right) + scrolled.x);
        bottom = std::max(bottom, static_cast<int>(r.bottom) + scrolled.y);
    };
    for (const auto& control : m_controls) take(*control);
    for (const CWnd* control : m_tracked) take(*control);
    return CSize(right + kMargin, bottom + kMargin);
}

void PatientPage::ShowControls(bool show) {
    for (auto& control : m_controls)
        if (control->GetSafeHwnd()) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (CWnd* control : m_tracked)
        if (control->GetSafeHwnd()) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CString PatientPage::Text(UINT id) {
    return LoadText(id);
}
