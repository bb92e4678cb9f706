#pragma once
// The memory-card read of an analysis view, the work of its card thread: the header read, the
// card's model checked, the whole card read into a new data object of the module's class and its
// sessions sorted, with the texts the card layer told meanwhile; and the erase once the frame has
// stored the data. The card and data classes are the module's; the model check is its own (a
// header byte, a link identifier).

#include <memory>

#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/card/CardTexts.h"
#include "platform/core/Sync.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "plover/model/CPPCData.h"

namespace modkit {

// Whether the card's sessions are sorted after the read (a Tern card's parse leaves them to the
// download sort) or come from the card parser as they are to be shown (Morvane; Shrike's too).
enum class CardSessions { Sort, AsParsed };

// What a card the module's check refuses is told as: a device this version does not manage, or
// invalid data on the card (the bilevel view's rule).
enum class ForeignCard { WrongModel, InvalidData };

// 0 with the data in `out`, or the card layer's or the sort's code with its flag set. It touches
// nothing but the card it is given, so that it runs in the card thread.
template <class Data, class Card, class IsModel>
int ReadCardData(Card& card, IsModel isModel, CEvent& cancel, CardErrorFlags& flags, std::unique_ptr<CPPCData>& out,
                 CardSessions sessions = CardSessions::Sort, ForeignCard foreign = ForeignCard::WrongModel) {
    CDeviceSCardHeader header;
    if (const int result = card.ReadHeader(header, cancel); result != 0) {
        flags.aborted = true;
        return result;
    }
    if (!isModel(header)) {
        // The frame sends only this module's cards here; another is not this module's to read.
        if (foreign == ForeignCard::InvalidData)
            flags.invalid = true;
        else
            flags.wrongModel = true;
        return -1;
    }
    // The cancel event is not reset again here, so that a stop pressed meanwhile still counts.
    auto data = std::make_unique<Data>();
    CardTextGathering told;
    int result = card.DownloadData(*data, cancel);
    if (result == 0 && sessions == CardSessions::Sort && data->SortSessionFromDLD() != 0) result = -1;
    flags.texts = told.Texts();
    if (result != 0) {
        FlagCardResult(result, flags);
        return result;
    }
    out = std::move(data);
    return 0;
}

// False when the card could not be reached or erased.
template <class Card>
bool EraseCardData(Card& card) {
    if (card.InitContext() != 0 || card.ConnectToCard() != 0) return false;
    return card.Erase() == 0;
}

}  // namespace modkit
