#pragma once
// The bilevel advanced settings dialog (template 10159): the caller gives the settings to edit
// and the default (limit) settings by assignment before DoModal; after IDOK m_Settings holds the
// edited settings. Nothing is sent to the device here.

#include "modules/bilevel/data/CBILSettings.h"
#include "platform/ui/CDialog.h"

namespace bilevel {

class CDlgAdvancedSettings : public CDialog {
public:
    static constexpr UINT kTemplate = 10159;

    explicit CDlgAdvancedSettings(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    CBILSettings m_Settings;
    CBILSettings m_DefaultSettings;
};

}  // namespace bilevel
