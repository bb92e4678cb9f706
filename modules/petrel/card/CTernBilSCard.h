#pragma once
// The patient memory card of the bilevel models: read back whole into a data object's raw image,
// parsed into its settings, stacks and sessions, and written with a prescription for the device
// to take over. Failures are told to the caller by their codes; a reader that fails, an empty
// image and a block that does not check also tell their text (modkit::TellCardText) for the card
// read to show.

#include <memory>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CTernDeviceSCard.h"

namespace petrel {

class CTernBilData;

class CTernBilSCard : public CTernDeviceSCard {
public:
    static constexpr int kUploadSize = 577;
    static constexpr int kUploadChecksumByte = 26;
    // Results of DownloadData besides the card library's own codes.
    static constexpr int kWrongCard = -1;
    static constexpr int kCancelled = -2;
    static constexpr int kUnknownLayout = -3;
    static constexpr int kErasedCard = -4;
    // Texts told on a failure.
    static constexpr UINT kTextCannotRead = 2124;
    static constexpr UINT kTextInvalidData = 2125;
    static constexpr UINT kTextNoData = 2126;

    CTernBilSCard() = default;
    explicit CTernBilSCard(std::unique_ptr<scard::CardMedium> medium) : CTernDeviceSCard(std::move(medium)) {}
    // Takes over the other card's type.
    explicit CTernBilSCard(const CDeviceSCard& other) { SetCardType(other.GetCardType()); }

    // The whole card into the data object's raw image (parsed later by SortSessionFromDLD): 0,
    // one of the codes above, or the card library's code. A card of the module's models sets its
    // model before it is read, whether the read then succeeds or not.
    int DownloadData(CTernBilData& data, CEvent& cancel);
    // 0 parsed; -1 an empty image, a sum that does not match or a block that does not fit. The
    // image is parsed into a scratch object that replaces the data's parsed content only when the
    // whole card checks; on failure the data object stays as it was.
    static int ParseData(CTernBilData& data, const CByteArray& image);
    // 1 written and read back as written; 0 no bilevel settings, a language the card cannot
    // carry, or the write failed.
    int UploadData(CPPCSettings* settings, const CString& lastName, const CString& firstName, const CString& speDoctor,
                   const CString& genDoctor) override;

    // Exchanges the two bytes of every character in place.
    static void SwapWCHARCString(CString& text);

private:
    static int ParseInto(CTernBilData& data, const CByteArray& image);
};

}  // namespace petrel
