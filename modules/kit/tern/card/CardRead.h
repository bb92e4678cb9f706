#pragma once
// A Tern patient card read back and parsed the one way every Tern module does it: the header
// checked before the card is read whole into the data object's raw image, and a parse into a
// scratch copy of the data object that replaces what it held only once every block checked.

#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/model/CPPCData.h"
#include "plover/model/DeviceType.h"

namespace modkit::tern {

// Results of a card read besides the card library's own codes.
inline constexpr int kCardWrongControl = -1;
inline constexpr int kCardCancelled = -2;  // the card library's, for a stopped read
inline constexpr int kCardUnknownLayout = -3;
inline constexpr int kCardErased = -4;

// What a module's card reader takes: the highest layout version, the device code of a header's
// device byte (DEVICE_TYPE_NONE for a model the module does not serve), what such a model answers,
// and the text told (TellCardText) when the header or the card cannot be read, 0 for none.
struct CardAcceptance {
    BYTE maxVersion;
    DeviceType (*modelOf)(BYTE deviceByte);
    int unknownModel;
    UINT readFailureText = 0;
};

// 0 with the card's image and model in `data`; otherwise a code above or the card library's. The
// model is set once the header names one the module serves, before the card is read.
int ReadCardImage(CDeviceSCard& card, CPPCData& data, CEvent& cancel, const CardAcceptance& accept);

// `parseInto(scratch, image)` fills a copy of `data`; its result. On success the copy replaces
// `data`: the assignment adds to the temporary settings instead of replacing them and carries no
// reminder dates, so those are put right here.
template <class Data, class Parse>
int ParseCardIntoScratch(Data& data, const CByteArray& image, Parse&& parseInto) {
    if (image.GetSize() == 0) return -1;
    Data scratch(data);
    if (const int result = parseInto(scratch, image); result != 0) return result;
    data.RemoveAllTempSettings();
    data = scratch;
    data.SetTargetDateReminderFilter(scratch.GetTargetDateReminderFilter());
    data.SetTargetDateReminderMask(scratch.GetTargetDateReminderMask());
    data.SetTargetDateReminderService(scratch.GetTargetDateReminderService());
    data.SetTargetDateReminderMemoryCard(scratch.GetTargetDateReminderMemoryCard());
    return 0;
}

}  // namespace modkit::tern
