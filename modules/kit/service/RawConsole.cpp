/*
 * Turns one typed line into a device command and the reply into readable text. Run checks the line
 * before it pauses the worker, so a cancelled or refused entry leaves the worker undisturbed. It
 * resumes before showing the answer, so the worker does not wait for the user to close the box.
 */
#include "modules/kit/service/RawConsole.h"

#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "platform/core/Sync.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"
#include "wren/protocol/NewProtocol.h"

namespace modkit::service {

bool RawConsole::IsSendable(const CString& command) {
    return command.GetLength() >= 1 && command[0] == u'@' && command.GetLength() < kBufferSize;
}

CString RawConsole::AnswerText(const CByteArray& answer) {
    const int shown = answer.GetSize() < kAnswerShown ? static_cast<int>(answer.GetSize()) : kAnswerShown;
    CString hex;
    CString chars;
    for (int i = 0; i < shown; ++i) {
        const BYTE b = answer[i];
        CString part;
        part.Format(u" %02X", b);
        hex += part;
        // A blank is 32, so it has to be tested before the range above 31, or it would show as
        // itself. The bytes 40 20 05 (hex) give " 40 20 05  @.5".
        if (b == u' ') {
            chars += u'.';
        } else if (b > 31) {
            chars += static_cast<char16_t>(b);
        } else {
            part.Format(u"%x", b);
            chars += part;
        }
    }
    return hex + u"  " + chars;
}

void RawConsole::Run(CWnd* parent, NewProtocol& protocol, const CString& caption, const std::function<bool()>& pause,
                     const std::function<void()>& resume) {
    CDlgEdit edit(parent);
    edit.m_prompt = kPrompt;
    edit.m_maxLength = kBufferSize - 1;
    if (edit.DoModal() != IDOK) return;
    const CString command = edit.m_text;
    if (!IsSendable(command)) {
        CString text;
        text.LoadString(kIncorrectFormatText);
        parent->MessageBox(text, caption, MB_OK | MB_ICONWARNING);
        return;
    }
    std::vector<BYTE> bytes;
    // One byte goes out per character: only its low eight bits are kept, and no zero byte is
    // added.
    for (int i = 0; i < command.GetLength(); ++i) bytes.push_back(static_cast<BYTE>(command[i] & 0xFF));
    if (!pause()) return;
    CByteArray answer;
    protocol.SendCommand(bytes.data(), static_cast<DWORD>(bytes.size()));
    protocol.GetDataReceived(answer);
    // The wait comes before resume, so the worker stays paused throughout it.
    if (command.GetLength() > 1 && command[1] == u'A') {
        CWaitCursor wait;
        Sleep(kCalibrationWait);
    }
    resume();
    parent->MessageBox(AnswerText(answer), nullptr, MB_OK);
}

}  // namespace modkit::service
