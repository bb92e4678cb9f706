#pragma once
// The machine-state view of the Tern-platform bilevel devices: the kit's debug view on this
// module's command set. The device screen opens it from its hidden command with its worker paused.

#include "modules/kit/service/DebugView.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace petrel {

class DebugView : public modkit::DebugView {
public:
    explicit DebugView(CWnd* parent = nullptr);
    ~DebugView() override;

    CTernBilProtocol* m_pProtocol = nullptr;  // not owned; set by the opener

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
};

}  // namespace petrel
