#pragma once
// What the answer-reader targets share: a link whose device says exactly the input's bytes, and a
// command set whose answer checksum can be switched off, so that an input reaches the parsers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/CException.h"
#include "wren/link/CSerialLink.h"

namespace fuzz {

// A link whose device says exactly the input's bytes, then nothing (a time-out).
class ScriptedLink : public CSerialLink {
public:
    ScriptedLink(const std::uint8_t* data, std::size_t size) : CSerialLink(PORT_RS232), m_data(data), m_size(size) {}

    void Open(unsigned long) override {}
    void Open(RS232::RS232Port, DWORD) override {}
    void Close() override {}
    void Write(const BYTE*, DWORD) override {}
    void Read(BYTE* buffer, const DWORD&, const DWORD& count) override {
        const std::size_t n = std::min<std::size_t>(count, m_size - m_pos);
        std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        if (n > 0) m_last = buffer[n - 1];
        if (n < count) throw new CSerialLinkException(SERIAL_LINK_TIMEOUT);
    }
    void ReadUntil(BYTE* buffer, DWORD& count, const DWORD&, const BYTE& terminator, DWORD capacity) override {
        count = 0;
        for (;;) {
            if (count >= capacity || m_pos >= m_size) throw new CSerialLinkException(SERIAL_LINK_TIMEOUT);
            buffer[count] = m_data[m_pos++];
            m_last = buffer[count];
            if (buffer[count++] == terminator) return;
        }
    }
    // Draining the line after a broken answer would wait out its quiet time on every input:
    // a script that has said everything is a line that is gone.
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD) override {
        if (capacity == 0) return 0;
        if (m_pos >= m_size) throw new CSerialLinkException(SERIAL_LINK_NO_CONNECTION);
        buffer[0] = m_data[m_pos++];
        m_last = buffer[0];
        return 1;
    }
    DWORD DetectSpeed() override { return 38400; }
    void SetSpeed(DWORD) override {}
    void SendFrame(DWORD, const BYTE* command, DWORD size) override { TextLength(command, size); }
    void FlushRXBuffer() override {}
    void FlushTXBuffer() override {}

    BYTE LastByte() const { return m_last; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    BYTE m_last = 0;
};

// With the check off, the checksum of any answer is the byte that came for it.
template <class Base>
class Fuzzing : public Base {
public:
    BYTE Checksum(const BYTE* bytes, long count) override {
        if (!checkSums && link) return link->LastByte();
        return Base::Checksum(bytes, count);
    }
    bool checkSums = true;
    ScriptedLink* link = nullptr;
};

// One input for a command set made once (a `Fuzzing` one): byte 0 picks the command, below
// `commands`, bit 0 of byte 1 set turns the checksum check off, the rest is what the line says;
// `run` runs the command picked.
template <class Protocol, class Run>
int RunAnswerInput(Protocol& protocol, int commands, const std::uint8_t* data, std::size_t size, Run&& run) {
    if (size < 2) return 0;
    ScriptedLink link(data + 2, size - 2);
    protocol.link = &link;
    protocol.checkSums = (data[1] & 1) == 0;
    protocol.SetSerialLink(&link);
    try {
        run(data[0] % commands);
    } catch (CException* e) {
        e->Delete();
    }
    protocol.SetSerialLink(nullptr);
    protocol.link = nullptr;
    return 0;
}

}  // namespace fuzz
