#pragma once
// The high-resolution flow buffer of a Tern-platform device cut into its flow sessions. The
// buffer's first 4 bytes hold the device's write pointer (a word address: two 16-bit words, low
// word first, each high byte first); the rest is a ring of flow sessions, the oldest byte at the
// write position. The interpreter keeps its own copy of the ring, oldest byte first, and its
// flow sessions point into that copy.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "plover/flow/BufferInterpreter.h"
#include "plover/flow/CTernFlowSessionInterpreter.h"

class CTernFlowHRInterpreter : public BufferInterpreter {
public:
    static constexpr unsigned int kPointerSize = 4;

    CTernFlowHRInterpreter() = default;
    // Interprets the buffer of an area that starts at word address `start`. The buffer is only
    // read here and by GetCurrentPtr.
    CTernFlowHRInterpreter(const BYTE* buffer, unsigned int size, DWORD start);
    // Copies hold copies of the ring: a copy and its original never share bytes.
    CTernFlowHRInterpreter(const CTernFlowHRInterpreter& other);
    CTernFlowHRInterpreter& operator=(const CTernFlowHRInterpreter& other);
    // The same ring bytes and the same base view.
    bool operator==(const CTernFlowHRInterpreter& other) const;

    unsigned int GetHeaderSize() const override { return kPointerSize; }

    DWORD GetCurrentPtr() const;
    static bool IsGlobalBufferValid(const BYTE*, unsigned int) { return true; }

    int GetSessionCount() const { return static_cast<int>(m_sessions.size()); }
    // Oldest first; nullptr outside the list.
    const CTernFlowSessionInterpreter* GetSessionAt(int index) const;
    // Searching from the newest back, the index of the session that starts at `date`; -1 once a
    // session starts earlier.
    int GetFlowSessionAt(const CMyOleDateTime& date) const;

    // Starts an empty ring copy with room for `size` bytes, for Append.
    void SetPhysicalSize(unsigned int size);
    // Adds the ring of another download after the bytes held, with those of its flow sessions
    // whose start is not held yet.
    void Append(const BYTE* buffer, unsigned int size, DWORD start);
    void Reset();

    const std::vector<BYTE>& GetLinearCopy() const { return m_linear; }

private:
    void LocateSessions();
    void CopyFrom(const CTernFlowHRInterpreter& other);

    std::vector<BYTE> m_linear;
    std::vector<CTernFlowSessionInterpreter> m_sessions;
};
