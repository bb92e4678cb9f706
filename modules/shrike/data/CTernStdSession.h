#pragma once
// One therapy session of the fixed-pressure device, read from the patient's memory card: the
// platform's session record plus the session's set and mean pressures (tenths of cmH2O, not
// archived: the card image is parsed again on load).

#include "modules/kit/fixed/data/SessionPressures.h"
#include "platform/core/WinTypes.h"
#include "plover/tern/CTernBaseSession.h"

namespace shrike {

class CTernStdSession : public CTernBaseSession, public modkit::fixed::SessionPressures {
public:
    CTernStdSession();
    CTernStdSession(const CTernStdSession& other);
    ~CTernStdSession() override = default;

    void ResetSession() override;

    using CTernBaseSession::operator==;
    using CTernBaseSession::operator!=;
    CTernStdSession& operator=(const CTernStdSession& other);
    bool operator==(const CTernStdSession& other) const;
    bool operator!=(const CTernStdSession& other) const { return !(*this == other); }

    // False for a record of another class.
    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernStdSession(*this); }
};

}  // namespace shrike
