// Arbitrary bytes as what the auto-CPAP sampling page is fed: the first byte says whether the
// device streams (its high bit) and the second the converter channels shown; then each read as
// its length and bytes (a stream frame, a converter read, or anything else), with the page shown
// and drawn offscreen. Frames are taken into the block with their counter's gap, reads drawn;
// nothing is read outside them.

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "fuzz/qt/PageFeed.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "platform/ui/Application.h"

namespace {

// Smaller than on the device screen: the chart scrolls by copying itself, once a frame, and a
// run draws thousands of frames a second.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

using gannet::Page_SamplingView;

fuzz::PageHost& Host() {
    static fuzz::PageHost* host = [] {
        auto* h = new fuzz::PageHost;
        if (!h->Make(kWidth, kHeight)) std::abort();
        return h;
    }();
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::LeakSearchAtTheEndOnly(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    fuzz::SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static gannet::CTernAutoData* device = new gannet::CTernAutoData;
    if (size < 2) return 0;
    fuzz::PageHost& host = Host();
    fuzz::Input in(data, size);
    const BYTE mode = in.Byte();
    auto page = std::make_unique<Page_SamplingView>(device, in.Byte());
    page->m_bStreaming = (mode & 0x80) != 0;
    if (!page->Create(nullptr, u"SamplingView", WS_CHILD, CRect(), &host, 10026)) std::abort();
    page->MoveWindow(0, 0, kWidth, kHeight);
    page->ShowWindow(SW_SHOW);
    page->SetStreamBuffer(&host.buffer);
    page->UpdateWindow();
    for (int step = 0; step < 256 && in.More(); ++step) host.Feed(*page, in.Take(in.Byte()));
    QCoreApplication::processEvents();
    page->SetStreamBuffer(nullptr);
    page->DestroyWindow();
    return 0;
}
