#pragma once
// The patient memory card of the Morvane auto-CPAP devices: read whole and parsed into a data
// object's download date, compliance figures, identification, stacks, user settings, the last
// ten prescriptions, the advanced parameters, the patient information and the sessions.

#include <memory>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CDeviceSCard.h"

namespace osprey {

class COspreyData;

class COspreySCard : public CDeviceSCard {
public:
    // Results of DownloadData besides the card library's own codes.
    static constexpr int kNotTherapyData = -1;  // a control byte other than 2, or an image refused
    static constexpr int kOtherCard = -3;       // a newer card version, or another device's card
    static constexpr int kErasedCard = -4;

    COspreySCard() = default;
    explicit COspreySCard(std::unique_ptr<scard::CardMedium> medium) : CDeviceSCard(std::move(medium)) {}
    // Takes over the other card's type.
    explicit COspreySCard(const CDeviceSCard* other) {
        if (other) SetCardType(other->GetCardType());
    }
    COspreySCard(const COspreySCard& other) = default;
    ~COspreySCard() override = default;

    // Reads the header, then the whole card, and parses it: 0, one of the codes above, or the card
    // library's code. The data object takes the card only once it parses whole; on any failure it
    // stays as it was.
    int DownloadData(COspreyData& data, CEvent& cancel);
    // 0 parsed; -1 refused: an empty image, a block whose sum differs or that is too short for
    // what is read from it, a prescription index outside the ring, an image too short for the
    // patient area. The image is parsed into a scratch object that replaces the data's parsed
    // content only when the whole card checks.
    static int ParseData(COspreyData& data, const CByteArray& image);
    static void SwapWCHARCString(CString& text);

private:
    static int ParseInto(COspreyData& data, const CByteArray& image);
};

}  // namespace osprey
