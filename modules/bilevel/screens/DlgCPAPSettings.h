#pragma once
// The Bilevel settings form in a dialog (template 9062): the caller gives one settings record
// and its defaults, the user edits it on the form, and after IDOK GetSettings gives the result.

#include "modules/bilevel/data/CBILSettings.h"
#include "platform/ui/CDialog.h"

namespace bilevel {

class DlgCPAPSettings : public CDialog {
public:
    static constexpr UINT kTemplate = 9062;

    explicit DlgCPAPSettings(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    void SetSettings(const CBILSettings& current, const CBILSettings& defaults) {
        m_Settings = current;
        m_DefaultSettings = defaults;
    }
    // The edited record; meaningful after IDOK.
    void GetSettings(CBILSettings& out) const { out = m_Settings; }

protected:
    CBILSettings m_Settings;
    CBILSettings m_DefaultSettings;
};

}  // namespace bilevel
