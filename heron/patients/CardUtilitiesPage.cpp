/*
 * Builds the card utilities as child controls of the view and turns a click on one of the four
 * buttons into a message to that view. Create makes the controls once and leaves them hidden,
 * Enter shows them, and OnCommand maps the pressed button's id to its message. The page does no
 * card work of its own and keeps no result of it.
 */
#include "heron/patients/CardUtilitiesPage.h"

#include "common/base/HeronMessages.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"

using namespace heron::patients;

CardUtilitiesPage::CardUtilitiesPage(PatientMgrView& view) : PatientPage(view) {}

void CardUtilitiesPage::Create() {
    CRect titleRect(20, 4, 600, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, IDC_CU_TITLE, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    // A button added through this helper still needs its case in OnCommand and its line in
    // ReloadTexts.
    const auto button = [&](CButton& b, UINT text, const CRect& r, UINT id) {
        b.Create(Text(text), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, r, &m_view, id);
        b.SetFont(&m_font, FALSE);
        Track(b);
    };
    button(m_download, kTextDownload, CRect(20, 70, 340, 106), IDC_CU_DOWNLOAD);
    button(m_format, kTextFormat, CRect(20, 120, 340, 156), IDC_CU_FORMAT);
    m_programming.Create(Text(kTextProgramming), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(20, 184, 400, 204), &m_view);
    m_programming.SetFont(&m_boldFont, FALSE);
    Track(m_programming);
    button(m_patientCard, kTextPatientCard, CRect(20, 212, 220, 248), IDC_CU_PATIENT);
    m_or.Create(Text(kTextOr), WS_CHILD | SS_CENTER | SS_NOPREFIX, CRect(226, 222, 276, 240), &m_view);
    m_or.SetFont(&m_font, FALSE);
    Track(m_or);
    button(m_maintenance, kTextMaintenance, CRect(282, 212, 482, 248), IDC_CU_MAINTENANCE);
    ShowControls(false);
}

bool CardUtilitiesPage::Enter() {
    ShowControls(true);
    m_shown = true;
    return true;
}

void CardUtilitiesPage::ReloadTexts() {
    m_titleCtrl.SetTitle(Text(kTextTitle));
    m_download.SetWindowText(Text(kTextDownload));
    m_format.SetWindowText(Text(kTextFormat));
    m_programming.SetWindowText(Text(kTextProgramming));
    m_patientCard.SetWindowText(Text(kTextPatientCard));
    m_or.SetWindowText(Text(kTextOr));
    m_maintenance.SetWindowText(Text(kTextMaintenance));
}

bool CardUtilitiesPage::OnCommand(UINT id, UINT code) {
    // Other notifications are turned away before the ids are looked at, even when they come from
    // this page's own buttons.
    if (code != BN_CLICKED) return false;
    UINT message = 0;
    switch (id) {
        case IDC_CU_DOWNLOAD:
            message = UM_CARD_DOWNLOAD;
            break;
        case IDC_CU_FORMAT:
            message = UM_FORMAT_CARD;
            break;
        case IDC_CU_PATIENT:
            message = UM_CARD_PATIENT;
            break;
        case IDC_CU_MAINTENANCE:
            message = UM_CARD_MAINTENANCE;
            break;
        default:
            return false;
    }
    // SendMessage returns after the view's handler has run, so the click lasts as long as that
    // work. Its result is dropped: true means the command was taken, not that it succeeded.
    m_view.SendMessage(message, 0, 0);
    return true;
}
