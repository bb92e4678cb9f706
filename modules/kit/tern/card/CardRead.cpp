#include "modules/kit/tern/card/CardRead.h"

#include "plover/card/CDeviceSCardHeader.h"

namespace modkit::tern {

int ReadCardImage(CDeviceSCard& card, CPPCData& data, CEvent& cancel, const CardAcceptance& accept) {
    CDeviceSCardHeader header;
    if (const int result = card.ReadHeader(header, cancel); result != 0) return result;
    if (header.GetControl() == SCARD_CONTROL_ERASED) return kCardErased;
    if (header.GetControl() != SCARD_CONTROL_DATA) return kCardWrongControl;
    if (header.GetVersion() > accept.maxVersion) return kCardUnknownLayout;
    const DeviceType code = accept.modelOf(header.GetDeviceType());
    if (code == DEVICE_TYPE_NONE) return accept.unknownModel;
    CByteArray image;
    int count = 0;
    if (const int result = card.Read(image, count, cancel); result != 0) return result;
    // The code is set once the card is read, so that a failed read leaves the object alone.
    data.SetDeviceType(code);
    data.SetRawData(image);
    return 0;
}

}  // namespace modkit::tern
