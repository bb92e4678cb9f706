#pragma once
// What a device screen lends the kit's tools and commands that run device commands from
// its dialogs.

#include <functional>

class CWnd;

namespace modkit {

// What a device screen lends its tools.
struct ToolHost {
    CWnd* parent = nullptr;
    // The screen's RunPaused: true when the commands ran to their end and the worker runs again.
    std::function<bool(const std::function<void()>&)> runPaused;
    // The worker parked and run again around a dialog that talks to the device; false when the
    // screen disconnected itself.
    std::function<bool()> pause;
    std::function<bool()> resume;
    // The screen's disconnection, after a dialog that lost the link and said so.
    std::function<void()> disconnect;
    std::function<bool()> isDisconnected;
};

}  // namespace modkit
