// The device screen's page switching (the kit's Morvane session pages): the real-time and
// sampling pages, and the session display's session in progress and stored sessions.

#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/kit/morvane/device/SessionPages.h"

namespace bilevel {

using Pages = modkit::morvane::SessionPages<CBilevelDevice>;

void CBilevelDevice::OnRealTimeAcq() {
    Pages::RealTimeAcq(*this);
}

void CBilevelDevice::OnSampling() {
    Pages::Sampling(*this);
}

void CBilevelDevice::OnCurrentSession() {
    Pages::CurrentSession(*this);
}

void CBilevelDevice::OnBrowseStoredSessions() {
    Pages::StoredSessions(*this);
}

void CBilevelDevice::OnPreviousSession() {
    Pages::PreviousSession(*this);
}

void CBilevelDevice::OnNextSession() {
    Pages::NextSession(*this);
}

}  // namespace bilevel
