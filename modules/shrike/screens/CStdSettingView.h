#pragma once
// The fixed-pressure device's settings form: the class the program creates for a card
// prescription. Its content comes with the settings form's own work; until then it is an empty
// form.

#include "platform/ui/CView.h"

namespace shrike {

class CStdSettingView : public CView {
    DECLARE_DYNCREATE(CStdSettingView)

public:
    CStdSettingView() = default;
    ~CStdSettingView() override = default;

protected:
    void OnDraw(CDC*) override {}
};

}  // namespace shrike
