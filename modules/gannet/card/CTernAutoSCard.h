#pragma once
// The patient memory card of the auto-CPAP models: read back whole into a data object's raw
// image, parsed into its settings, stacks and sessions, and written with a prescription for the
// device to take over.

#include <memory>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CTernDeviceSCard.h"

namespace gannet {

class CTernAutoData;

class CTernAutoSCard : public CTernDeviceSCard {
public:
    // The image an upload writes.
    static constexpr int kUploadSize = 574;
    static constexpr int kUploadChecksumByte = 26;
    // Results of DownloadData besides the card library's own codes.
    static constexpr int kWrongControl = -1;
    static constexpr int kUnknownLayout = -3;
    static constexpr int kErasedCard = -4;

    CTernAutoSCard() = default;
    explicit CTernAutoSCard(std::unique_ptr<scard::CardMedium> medium) : CTernDeviceSCard(std::move(medium)) {}
    // Takes over the other card's type.
    explicit CTernAutoSCard(const CDeviceSCard& other) { SetCardType(other.GetCardType()); }

    // The whole card into the data object's raw image (parsed later by SortSessionFromDLD); 0,
    // one of the codes above, or the card library's code. A card of the module's models sets its
    // model before it is read, whether the read then succeeds or not.
    int DownloadData(CTernAutoData& data, CEvent& cancel);
    // 0 parsed; -1 an empty image, a sum that does not match or a section that does not fit.
    // The image is parsed into a scratch object that replaces the data's parsed content only
    // when the whole card checks; on failure the data object stays as it was.
    static int ParseData(CTernAutoData& data, const CByteArray& image);
    // 1 written and read back as written; 0 no settings of this module, or the write failed.
    int UploadData(CPPCSettings* settings, const CString& lastName, const CString& firstName, const CString& speDoctor,
                   const CString& genDoctor) override;

    // Exchanges the two bytes of every character in place.
    static void SwapWCHARCString(CString& text);

private:
    static int ParseInto(CTernAutoData& data, const CByteArray& image);
};

}  // namespace gannet
