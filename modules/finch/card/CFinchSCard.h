#pragma once
// The patient memory card of the Morvane-platform fixed-pressure device (2400), the only way its
// therapy data reaches the system: read back whole into a data object's raw image and parsed into
// its download date, compliance figures, identity, prescription, sessions and error stacks. No
// card of this device is ever written.

#include <memory>

#include "modules/kit/fixed/card/FixedCardRead.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CDeviceSCard.h"

namespace finch {

class CFinchData;

class CFinchSCard : public CDeviceSCard {
public:
    // The image a card gives.
    static constexpr int kCardSize = 4096;
    // The error area's place in the image.
    static constexpr int kErrorAreaOffset = 2048;
    // Results of DownloadData besides the card library's own codes.
    static constexpr int kNoTherapyData = modkit::fixed::kNoTherapyData;
    static constexpr int kOtherCard = modkit::fixed::kOtherCard;
    static constexpr int kErasedCard = modkit::fixed::kErasedCard;

    CFinchSCard() = default;
    explicit CFinchSCard(std::unique_ptr<scard::CardMedium> medium) : CDeviceSCard(std::move(medium)) {}
    // Takes over the other card's type.
    explicit CFinchSCard(const CDeviceSCard* other) {
        if (other) SetCardType(other->GetCardType());
    }
    CFinchSCard(const CFinchSCard& other) = default;

    // Reads the header, then the whole card into the data object's raw image, and parses it: 0,
    // one of the codes above, or the card library's code. The data object takes the card only
    // once it parses; on any failure it stays as it was.
    int DownloadData(CFinchData& data, CEvent& cancel);
    // 0 parsed; -1 an empty image, a block that does not fit or whose sum differs, or a session or
    // error area beyond the image. The image is parsed into a scratch object that replaces the
    // data's parsed content only when the whole card checks; on failure the data stays as it was.
    static int ParseData(CFinchData& data, const CByteArray& image);

private:
    static int ParseInto(CFinchData& data, const CByteArray& image);
};

}  // namespace finch
