// Arbitrary bytes as a picture: as resource bytes of a language pack (a picture file or a packed
// bitmap) and as a picture file a bitmap is filled from. Decoded or refused, never read beyond.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/controls/CAdvBitmap.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureApplication();
    fuzz::SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the input, so that the sanitizer sees a read past it.
    const std::vector<BYTE> bytes(data, data + size);
    QImage image;
    if (platform::ui::DecodePicture(bytes, image) && image.isNull()) std::abort();

    const std::string path = fuzz::ScratchFolder() + "picture";
    fuzz::WriteFile(path, data, size);
    CAdvBitmap bitmap;
    bitmap.LoadFromFile(CString::FromUtf8(path).GetString());
    return 0;
}
