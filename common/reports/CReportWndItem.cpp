/*
 * Loads captions through a local string and stores styles by value, so a caller's box may change
 * or go afterwards.
 */
#include "common/reports/CReportWndItem.h"

void CReportWndItem::SetCaption(UINT textId) {
    CString text;
    text.LoadString(textId);
    m_caption = text;
}

void CReportWndItem::SetCaptionProperties(const CTextBox* box) {
    if (box)
        m_captionBox = *box;
    else
        m_captionBox.reset();
}

void CReportWndItem::SetTextProperties(const CTextBox* box) {
    if (box)
        m_textBox = *box;
    else
        m_textBox.reset();
}
