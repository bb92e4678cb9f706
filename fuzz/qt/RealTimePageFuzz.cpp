// Arbitrary bytes as the ten-second buffers the auto-CPAP real-time page is fed, one after
// another, with the page hidden or shown (drawn offscreen). Each step of the input is one byte,
// then:
// - a buffer (high bit clear): its counter (two bytes), a pattern's length and the pattern,
//   repeated over the buffer's frames;
// - a buffer of another length (0x80): its length, then its bytes;
// - the page shown (0xC0; it starts hidden) for the next buffer, which forgets the last counter;
// - the status line's timer (0xE0).
// A buffer is taken with its counter's gap or refused; nothing is read outside it. A shown page
// scrolls its chart by a copy of it for each of a buffer's 250 frames: inputs that draw run at
// tens a second under the sanitizer, those that do not at thousands.

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "fuzz/qt/PageFeed.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "platform/ui/Application.h"

namespace {

// Smaller than on the device screen: the chart scrolls by copying itself, once a frame, and a
// run draws thousands of frames a second.
constexpr int kWidth = 240;
constexpr int kHeight = 180;

using gannet::Page_RLTView;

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
    fuzz::PageHost& host = Host();
    auto page = std::make_unique<Page_RLTView>(device);
    if (!page->Create(nullptr, u"RLTView", WS_CHILD, CRect(), &host, 10025)) std::abort();
    page->MoveWindow(0, 0, kWidth, kHeight);
    page->InitPage();
    page->SetStreamBuffer(&host.buffer);
    fuzz::Input in(data, size);
    bool shown = false;
    for (int step = 0; step < 32 && in.More(); ++step) {
        const BYTE op = in.Byte();
        if ((op & 0x80) == 0) {
            std::vector<BYTE> buffer = in.Take(2);
            buffer.resize(2);
            const std::vector<BYTE> pattern = in.Take(in.Byte());
            for (std::size_t i = 0; i < Page_RLTView::kFrameCount * Page_RLTView::kFrameBytes; ++i)
                buffer.push_back(pattern.empty() ? BYTE{0} : pattern[i % pattern.size()]);
            host.Feed(*page, buffer);
            // One buffer drawn a showing: each costs the run a 250-fold copy of the chart.
            if (shown) {
                shown = false;
                page->ShowPage(SW_HIDE);
            }
        } else if ((op & 0xC0) == 0x80) {
            host.Feed(*page, in.Take(in.Byte() * 8u));
        } else if ((op & 0xE0) == 0xC0) {
            shown = true;
            page->ShowPage(SW_SHOW);
            page->UpdateWindow();
        } else {
            page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
        }
    }
    QCoreApplication::processEvents();
    page->SetStreamBuffer(nullptr);
    page->DestroyWindow();
    return 0;
}
