#pragma once
// The raw command console of a device screen's hidden options: a typed "@" command sent as it
// stands through the frame protocol, and the device's answer shown in hexadecimal and characters.

#include <functional>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

class CWnd;
class NewProtocol;

namespace modkit::service {

class RawConsole {
public:
    static constexpr int kBufferSize = 100;             // the frame buffer: the command and its zero byte
    static constexpr int kAnswerShown = 256;            // bytes of the answer shown at most
    static constexpr DWORD kCalibrationWait = 3000;     // ms after a calibration command ("@A...")
    static constexpr UINT kIncorrectFormatText = 2549;  // "Incorrect format !"
    static constexpr const char16_t* kPrompt = u"Entrez une commande RS";

    // Sent only when it starts with "@" and fits the buffer with its zero byte: a longer command
    // is refused, not cut.
    static bool IsSendable(const CString& command);
    // " %02X" for each byte, two blanks, then each byte above 31 as itself ("." for a blank) and
    // any other as "%x"; the first kAnswerShown bytes.
    static CString AnswerText(const CByteArray& answer);

    // The command typed in the one-line entry; one that is not sendable gets "Incorrect format !"
    // in a warning box with `caption` and nothing is sent. Otherwise it is sent between `pause`
    // (false: the screen could not be paused, nothing is sent) and `resume`, and the answer is
    // shown in a box. A link failure is left to the caller, the worker still paused.
    static void Run(CWnd* parent, NewProtocol& protocol, const CString& caption, const std::function<bool()>& pause,
                    const std::function<void()>& resume);
};

}  // namespace modkit::service
