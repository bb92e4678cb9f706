#pragma once
// How the fixed-pressure modules read their memory card into a data object: the header checks in
// their order, the whole card read, and the parse into a scratch object that the data object
// takes only when the card checks, so that a refused card leaves it as it was (no image behind
// that a later save would store as this patient's).

#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/model/DeviceType.h"

namespace modkit::fixed {

// Results besides 0 and the card library's own codes.
inline constexpr int kNoTherapyData = -1;  // a control byte without 2 in its low bits, or an image refused
inline constexpr int kOtherCard = -3;      // a newer card layout, or another device's card
inline constexpr int kErasedCard = -4;

struct FixedCardModel {
    int newestLayout = 0;  // a higher layout version is another card
    DEVICE_TYPE_HARDWARE deviceByte{};
    DeviceType model = DEVICE_TYPE_NONE;
    int cardSize = 0;
};

// Erased, then the layout, the device byte and the control byte's low bits.
inline int CheckCardHeader(const CDeviceSCardHeader& header, const FixedCardModel& model) {
    if (header.GetControl() == SCARD_CONTROL_ERASED) return kErasedCard;
    if (header.GetVersion() > model.newestLayout || header.GetDeviceType() != model.deviceByte) return kOtherCard;
    if ((header.GetControl() & 0x0F) != SCARD_CONTROL_DATA) return kNoTherapyData;
    return 0;
}

// `parseInto` on a copy of `data`, which takes the copy only when it answers 0; -1 for an empty
// image.
template <class Data>
int ParseIntoScratch(Data& data, const CByteArray& image, int (*parseInto)(Data&, const CByteArray&)) {
    if (image.GetSize() == 0) return -1;
    Data scratch(data);
    if (const int result = parseInto(scratch, image); result != 0) return result;
    data = scratch;
    return 0;
}

// The header, its checks, the whole card, then `parse` of the image kept in a copy of `data`,
// which takes the copy only when it answers 0.
template <class Data>
int DownloadCard(CDeviceSCard& card, Data& data, CEvent& cancel, const FixedCardModel& model,
                 int (*parse)(Data&, const CByteArray&)) {
    CDeviceSCardHeader header;
    if (const int result = card.ReadHeader(header, cancel); result != 0) return result;
    if (const int result = CheckCardHeader(header, model); result != 0) return result;
    CByteArray image;
    int count = model.cardSize;
    if (const int result = card.Read(image, count, cancel); result != 0) return result;
    Data read(data);
    read.SetDeviceType(model.model);
    read.SetRawData(image);
    if (const int result = parse(read, image); result != 0) return result;
    data = read;
    return 0;
}

}  // namespace modkit::fixed
