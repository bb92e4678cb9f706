// Arbitrary bytes as a picture: as resource bytes of a language pack (a picture file or a packed
// bitmap), as a picture file a bitmap is filled from, and as a picture file a report places on
// its page (the provider's logo): its samples, transparency mask and colour space made by the
// PDF kit. Decoded or refused, never read beyond. Qt's decoders are not built for coverage, so
// what this target learns from comes from the project's own code around them.

#include <QImage>
#include <QImageReader>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/controls/CAdvBitmap.h"
#include "fuzz/FuzzSupport.h"
#include "platform/pdf/Kit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"

namespace {

void PlaceOnAPage(const std::string& path) {
    static platform::pdf::Kit* kit = new platform::pdf::Kit;
    try {
        kit->begin_document(fuzz::ScratchFolder() + "picture.pdf", platform::pdf::DocumentInfo{});
        kit->begin_page(595, 842);
        const int image = kit->load_image(path);
        kit->fit_image(image, platform::pdf::Box{40, 40, 200, 120});
        kit->close_image(image);
    } catch (const platform::pdf::Error&) {
    }
    if (kit->has_document()) kit->abandon_document();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureApplication();
    // A header that claims a picture of hundreds of megabytes makes the decoders allocate and
    // clear it whole, which is most of a run's time and tells the project's code nothing new.
    QImageReader::setAllocationLimit(8);
    fuzz::SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the input, so that the sanitizer sees a read past it.
    const std::vector<BYTE> bytes(data, data + size);
    QImage image;
    const bool decoded = platform::ui::DecodePicture(bytes, image);
    if (decoded && image.isNull()) std::abort();

    const std::string path = fuzz::ScratchFolder() + "picture";
    fuzz::WriteFile(path, data, size);
    CAdvBitmap bitmap;
    bitmap.LoadFromFile(CString::FromUtf8(path).GetString());
    if (decoded) PlaceOnAPage(path);
    return 0;
}
