#include "modules/kit/morvane/device/SheetIdentity.h"

#include "modules/kit/link/PatientInfoArea.h"

namespace modkit::morvane {

CString SheetIdentity::PatientName(const CByteArray& block) {
    // Back to the memory read's two bytes a unit, the value in the second, as the area reads it.
    CByteArray image;
    image.SetSize(2 * block.GetSize());
    for (INT_PTR i = 0; i < block.GetSize(); ++i) {
        image[2 * i] = 0;
        image[2 * i + 1] = block[i];
    }
    PatientInfoArea::Texts texts;
    if (!PatientInfoArea::Decode(image, texts)) return {};
    CString last = texts[0];
    CString first = texts[1];
    last.TrimRight();
    first.TrimRight();
    return last.IsEmpty() && first.IsEmpty() ? CString() : last + u", " + first;
}

}  // namespace modkit::morvane
