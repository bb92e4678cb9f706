#pragma once
// The one page of a fixed-pressure device view: the device's picture at (10, 5) on the pages'
// gradient, magenta transparent. Its hidden-options command goes to the view.

#include "modules/kit/pages/Page_BaseView.h"
#include "platform/ui/CBitmap.h"

namespace modkit::fixed {

class FixedMainPage : public Page_BaseView {
public:
    static constexpr UINT ID_HIDDEN_OPTIONS = 1117;
    static constexpr int kPictureLeft = 10;
    static constexpr int kPictureTop = 5;

    FixedMainPage(CPPCData* data, UINT picture);
    ~FixedMainPage() override;

    void InitPage() override {}
    int UpdateDisplay() override { return 0; }

    int GetPictureWidth() const { return m_PictureWidth; }
    int GetPictureHeight() const { return m_PictureHeight; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;

private:
    void OnHiddenOptions();

    UINT m_PictureId;
    CBitmap m_Picture;
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
};

}  // namespace modkit::fixed
