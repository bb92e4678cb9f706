#pragma once
// The form view under the Morvane modules' settings forms. No Morvane form edits a memory card:
// its card is none at all, so a card the main program hands over is not taken, and Cancel and
// Save never take the card page's road.

#include <cstddef>

#include "platform/ui/CFormView.h"

namespace modkit::morvane {

class SettingsFormView : public CFormView {
public:
    using CFormView::CFormView;

protected:
    static constexpr std::nullptr_t m_pSCard = nullptr;
};

}  // namespace modkit::morvane
