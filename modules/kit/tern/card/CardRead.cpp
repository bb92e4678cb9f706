/*
 * Reads a Tern card in two steps: the header decides whether the card is acceptable, and the whole
 * image is fetched once it has passed.
 */
#include "modules/kit/tern/card/CardRead.h"

#include "modules/kit/card/CardTexts.h"
#include "plover/card/CDeviceSCardHeader.h"

namespace modkit::tern {

int ReadCardImage(CDeviceSCard& card, CPPCData& data, CEvent& cancel, const CardAcceptance& accept) {
    // A stopped read is no failure to tell.
    const auto failed = [&](int result) {
        if (result != kCardCancelled) TellCardText(accept.readFailureText);
        return result;
    };
    CDeviceSCardHeader header;
    if (const int result = card.ReadHeader(header, cancel); result != 0) return failed(result);
    // Erased is tested ahead of the data check, which would otherwise report it as a wrong
    // control.
    if (header.GetControl() == SCARD_CONTROL_ERASED) return kCardErased;
    if (header.GetControl() != SCARD_CONTROL_DATA) return kCardWrongControl;
    if (header.GetVersion() > accept.maxVersion) return kCardUnknownLayout;
    const DeviceType code = accept.modelOf(header.GetDeviceType());
    if (code == DEVICE_TYPE_NONE) return accept.unknownModel;
    data.SetDeviceType(code);
    CByteArray image;
    int count = 0;
    if (const int result = card.Read(image, count, cancel); result != 0) return failed(result);
    // Handed over after a complete read, so a failed one does not touch the raw image.
    data.SetRawData(image);
    return 0;
}

}  // namespace modkit::tern
