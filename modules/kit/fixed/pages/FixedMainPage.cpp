/*
 * Loads a bitmap resource when the window is created and draws it on each paint. The stored width
 * and height stay 0 if loading fails, which leaves the page usable without its picture.
 */
#include "modules/kit/fixed/pages/FixedMainPage.h"

#include "platform/ui/CDC.h"

namespace modkit::fixed {

FixedMainPage::FixedMainPage(CPPCData* data, UINT picture) : Page_BaseView(data), m_PictureId(picture) {
    MapCommand(ID_HIDDEN_OPTIONS, &FixedMainPage::OnHiddenOptions);
}

FixedMainPage::~FixedMainPage() {
    m_Picture.DeleteObject();
}

int FixedMainPage::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    if (m_Picture.LoadBitmap(m_PictureId)) {
        BITMAP info{};
        m_Picture.GetBitmap(&info);
        m_PictureWidth = info.bmWidth;
        m_PictureHeight = info.bmHeight;
    }
    return 0;
}

void FixedMainPage::OnPaint() {
    // Constructed before the size test because it validates the paint region; returning without it
    // would keep paint messages coming.
    CPaintDC dc(this);
    if (m_PictureWidth <= 0 || m_PictureHeight <= 0) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_Picture);
    dc.TransparentBlt(kPictureLeft, kPictureTop, m_PictureWidth, m_PictureHeight, &memory, 0, 0, m_PictureWidth,
                      m_PictureHeight, RGB(255, 0, 255));
    // The bitmap must leave the memory context before that context is destroyed.
    memory.SelectObject(old);
}

void FixedMainPage::OnHiddenOptions() {
    SendToParent(ID_HIDDEN_OPTIONS);
}

}  // namespace modkit::fixed
