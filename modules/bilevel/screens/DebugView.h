#pragma once
// The machine-state view of the Morvane-platform bilevel devices: the kit's debug view on this
// module's command set. The device screen opens it from its hidden command with its worker
// paused; a result of 1024 tells the screen that the link was lost.

#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/kit/service/DebugView.h"

namespace bilevel {

class DebugView : public modkit::DebugView {
public:
    explicit DebugView(CWnd* parent = nullptr) : modkit::DebugView(parent) {}

    CBilevelProtocol* m_pProtocol = nullptr;  // not owned; set by the opener

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
};

}  // namespace bilevel
