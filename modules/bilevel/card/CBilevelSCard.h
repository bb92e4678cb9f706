#pragma once
// The patient memory card of the Morvane bilevel devices (Maple '%', MapleST '&'): read whole and
// parsed into a data object's download date, compliance figures, temporary parameters, reference
// and first compliance, identity, stacks, user settings and reminders, the last ten settings, the
// advanced detection settings, the patient block and the sessions. The module writes no card.
// What the parse tells the user (texts 2124, 2125, 2126) goes to the card read's gathering
// (modkit::TellCardText).

#include <memory>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CDeviceSCard.h"

namespace bilevel {

class CBilevelData;

class CBilevelSCard : public CDeviceSCard {
public:
    // Results of DownloadData besides the card library's own codes.
    static constexpr int kNotBilevelData = -1;  // control not 2, another letter, or a refused image
    static constexpr int kUnknownVersion = -3;
    static constexpr int kErasedCard = -4;

    CBilevelSCard() = default;
    explicit CBilevelSCard(std::unique_ptr<scard::CardMedium> medium) : CDeviceSCard(std::move(medium)) {}
    // Takes over the other card's type.
    explicit CBilevelSCard(const CDeviceSCard* other) {
        if (other) SetCardType(other->GetCardType());
    }
    CBilevelSCard(const CBilevelSCard& other) = default;
    ~CBilevelSCard() override = default;

    // Reads the header, then the whole card, and parses it: 0, one of the codes above, or the card
    // library's. The data object takes the card only once it parses whole; on any failure it stays
    // as it was.
    int DownloadData(CBilevelData& data, CEvent& cancel);
    // 0 parsed; -1 refused: an empty image, a section whose sum differs or that is too short for
    // what is read from it (the settings history's and the advanced settings' too), a newest
    // record outside the history, an image too short for the patient block. The image is parsed
    // into a scratch object that replaces the data's parsed content only when the whole card checks.
    static int ParseData(CBilevelData& data, const CByteArray& image);
    static void SwapWCHARCString(CString& text);

private:
    static int ParseInto(CBilevelData& data, const CByteArray& image);
};

}  // namespace bilevel
