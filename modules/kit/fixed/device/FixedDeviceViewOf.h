#pragma once
// A fixed-pressure module's device view from its records: it owns the module's command set and
// empty data object, makes its picture page on that data, and reads whether therapy runs from
// the prescription ("@!"). The module's view derives from it and names its run-time class and its
// settings section.

#include <memory>

#include "modules/kit/fixed/device/FixedDeviceView.h"

namespace modkit::fixed {

template <class Protocol, class Data, class Page, class Settings>
class FixedDeviceViewOf : public FixedDeviceView {
public:
    Protocol& GetProtocol() { return m_Protocol; }

protected:
    NewProtocol& CommandSet() override { return m_Protocol; }
    std::unique_ptr<CWnd> NewMainPage() override { return std::make_unique<Page>(&m_Data); }
    bool ReadDeviceOnline() override {
        Settings settings;
        m_Protocol.GetDeviceSettings(settings);
        return settings.IsOnline() != 0;
    }

    Protocol m_Protocol;
    Data m_Data;
};

}  // namespace modkit::fixed
