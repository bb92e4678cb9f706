#pragma once
// The patient memory card of the fixed-pressure device, the only way its therapy data reaches the
// system: read back whole into a data object's raw image and parsed into its prescription,
// sessions and error stacks; and written with a prescription block for the device to take over.

#include <memory>

#include "modules/kit/fixed/card/FixedCardRead.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CTernDeviceSCard.h"

namespace shrike {

class CTernStdData;

class CTernStdSCard : public CTernDeviceSCard {
public:
    // The image a card gives, and the prescription block an upload writes.
    static constexpr int kCardSize = 34816;
    static constexpr int kUploadSize = 53;
    static constexpr int kUploadChecksumByte = 26;
    // The error area's place in the image.
    static constexpr int kErrorAreaOffset = 8192;
    // Results of DownloadData besides the card library's own codes.
    static constexpr int kNoTherapyData = modkit::fixed::kNoTherapyData;
    static constexpr int kOtherCard = modkit::fixed::kOtherCard;
    static constexpr int kErasedCard = modkit::fixed::kErasedCard;

    CTernStdSCard() = default;
    explicit CTernStdSCard(std::unique_ptr<scard::CardMedium> medium) : CTernDeviceSCard(std::move(medium)) {}
    // Takes over the other card's type.
    explicit CTernStdSCard(const CDeviceSCard* other) {
        if (other) SetCardType(other->GetCardType());
    }
    CTernStdSCard(const CTernStdSCard& other) = default;
    ~CTernStdSCard() override = default;

    // Reads the header, then the whole card into the data object's raw image, and parses it: 0, one
    // of the codes above (-1 also for an image that does not parse), or the card library's code.
    int DownloadData(CTernStdData& data, CEvent& cancel);
    // 0 parsed; -1 an empty image, a block that does not fit or whose sum differs, or sessions or
    // an error area beyond the image. The image is parsed into a scratch object that replaces the
    // data's parsed content only when the whole card checks; on failure the data stays as it was.
    static int ParseData(CTernStdData& data, const CByteArray& image);
    // 1 written and read back as written; 0 no settings of this module, or the write failed. The
    // four texts are not used by this device.
    int UploadData(CPPCSettings* settings, const CString& lastName, const CString& firstName, const CString& speDoctor,
                   const CString& genDoctor) override;

private:
    static int ParseInto(CTernStdData& data, const CByteArray& image);
};

}  // namespace shrike
