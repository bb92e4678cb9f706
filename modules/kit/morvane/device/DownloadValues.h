#pragma once
// What a Morvane device screen's download reads before the image head, the one way for Osprey and
// Bilevel: in a data object of its own, emptied as each download starts (a second download in one
// connection carries nothing of the first), the identity, the configuration, the advanced and user
// settings, the settings stack (only the records the device reported and that were read go into
// the history), the information and error stacks and the compliance counters. A failed read of
// the error stacks is told at the end and leaves them empty: the download goes on without them,
// rather than disconnecting and losing the download for two stacks. What was read becomes the
// screen's as the download ends, complete or not.

#include <array>
#include <cstddef>

#include "modules/kit/device/IdentityRead.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/MessageBox.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit::morvane {

template <class Data, class Settings, std::size_t kStackSize>
class DownloadValues {
public:
    // Which of the stack's records hold an entry the device reported and that was read.
    using StackHeld = std::array<bool, kStackSize>;

    // User-interface thread, worker paused: a data object of its own, from what the screen knows.
    void Begin(Data& screen) {
        m_nStackFailure = 0;
        m_Data.ClearParsedData();
        m_Data.SetDeviceType(screen.GetDeviceType());
        m_Data.CurrentSettings() = screen.CurrentSettings();
        m_Data.GetDefaultSettings() = screen.GetDefaultSettings();
        m_Data.SetSerialNumber(screen.GetSerialNumber());
    }

    // Worker: the reads, `readStack(protocol, records)` giving the records held. A link failure
    // leaves it.
    template <class Protocol, class ReadStack>
    void Read(Protocol& protocol, ReadStack&& readStack) {
        ReadIdentity(protocol, m_Data);
        protocol.GetDeviceCurrentConfiguration(m_Data);
        protocol.ReadAdvancedSettings(m_Data);
        protocol.GetDeviceUserSettings(m_Data);
        const StackHeld held = readStack(protocol, m_Stack);
        for (std::size_t i = 0; i < kStackSize; ++i)
            if (held[i]) m_Data.AddSettings(m_Stack[i]);
        if (!ReadErrorStacks(protocol, m_Data)) m_nStackFailure = protocol.GetMsgStrID();
        ReadComplianceCounters(protocol, m_Data);
    }

    // As the download ends: a failed stack read told.
    void TellFailure() const {
        if (m_nStackFailure != 0) AfxMessageBox(LoadText(m_nStackFailure), MB_OK);
    }

    // What was read becomes the screen's, also for a cancelled download.
    void Keep(Data& screen, Settings* stack) const {
        screen = m_Data;
        for (std::size_t i = 0; i < kStackSize; ++i) stack[i] = m_Stack[i];
    }

    // The information, error and humidifier stacks into `data`, emptied first; false, the stacks
    // left empty, when the device did not give them.
    template <class Protocol>
    static bool ReadErrorStacks(Protocol& protocol, Data& data) {
        data.ClearInfoErrorStacks();
        CByteArray humidifier;
        CByteArray infos;
        try {
            protocol.GetHumidifierErrorStack(humidifier);
            protocol.GetInfoErrorStack(infos);
        } catch (ProtocolException* e) {
            e->Delete();
            return false;
        }
        data.SetHHErrorsFromBuffer(humidifier);
        data.SetInfosErrorsFromBuffer(infos);
        return true;
    }

private:
    Data m_Data;
    Settings m_Stack[kStackSize];
    UINT m_nStackFailure = 0;  // the text of an error-stack read that failed, 0 when none
};

}  // namespace modkit::morvane
