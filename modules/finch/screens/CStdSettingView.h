#pragma once
// The Morvane fixed-pressure device's prescription form, under its run-time name. For now an empty
// view: the form's controls and rules come with their own change.

#include "platform/ui/CView.h"

namespace finch {

class CStdSettingView : public CView {
    DECLARE_DYNCREATE(CStdSettingView)

public:
    CStdSettingView();
    ~CStdSettingView() override;

protected:
    void OnDraw(CDC* dc) override;
};

}  // namespace finch
