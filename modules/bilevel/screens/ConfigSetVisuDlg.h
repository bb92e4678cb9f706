#pragma once
// The programmed settings sets of a device, shown (template 10190): the list of sets the caller
// gives and the maximum number of sets. Its modify button opens the set editor on the set of the
// current settings and the sets dated after the device clock; when the editor is confirmed its
// list replaces this one and the dialog ends with IDOK. The caller reads the final list back.

#include <list>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/ConfigSet.h"
#include "platform/ui/CDialog.h"

namespace bilevel {

class ConfigSetVisuDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 10190;

    // `data` is the device view's data object (not owned).
    ConfigSetVisuDlg(CBilevelData* data, CWnd* parent) : CDialog(kTemplateId, parent), m_pData(data) {}

    CBilevelData* m_pData;
    std::list<ConfigSet> m_ConfigSetList;
    int m_nMaxSets = 0;
};

}  // namespace bilevel
