#pragma once
// What the page targets share: the device view's stand-in, a window that holds a page and owns
// the stream buffer the page is fed from; the worker's hand-over (the buffer replaced, then the
// update command); and the input read off its front.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modules/kit/pages/Page_BaseView.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWnd.h"

// The font library keeps its caches for the life of the process; the first text a page draws
// would be taken for a leak of that input.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace fuzz {

class PageHost : public CWnd {
public:
    bool Make(int width, int height) {
        return CreateEx(0, nullptr, u"device view", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0) != 0;
    }
    // Whatever the page asks of the device view is answered "done".
    BOOL OnCommand(WPARAM, LPARAM) override { return TRUE; }
    void Feed(modkit::Page_BaseView& page, const std::vector<BYTE>& bytes) {
        buffer.SetSize(static_cast<INT_PTR>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i) buffer[static_cast<INT_PTR>(i)] = bytes[i];
        page.SendMessage(WM_COMMAND, modkit::Page_BaseView::kUpdateCommand, 0);
    }

    CByteArray buffer;
};

// The pages' drawing fills the toolkit's caches as it goes, so that nearly every input ends with
// more allocated than freed, and the leak search that then follows each input takes most of a
// second: the run leaves it to the end of the process (a page's own leaks are still found
// there, and by the page tests under the sanitizer).
inline void LeakSearchAtTheEndOnly(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char flag[] = "-detect_leaks=0";
    args.assign(*argv, *argv + *argc);
    args.push_back(flag);
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    BYTE Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // `count` bytes, short when the input ends.
    std::vector<BYTE> Take(std::size_t count) {
        std::vector<BYTE> out;
        while (out.size() < count && m_at < m_size) out.push_back(m_data[m_at++]);
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

}  // namespace fuzz
