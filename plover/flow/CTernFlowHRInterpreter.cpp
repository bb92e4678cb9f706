/*
 * Unrolls a ring of flow bytes into a linear copy and finds the sessions in it by walking back
 * from the end, header by header. Construction does both steps in that order; Append builds a
 * temporary interpreter the same way and adds its bytes and sessions to those held. The sessions
 * are views into m_linear, so whatever moves that vector must rebase them with ShiftBufferAddress.
 */
#include "plover/flow/CTernFlowHRInterpreter.h"

CTernFlowHRInterpreter::CTernFlowHRInterpreter(const BYTE* buffer, unsigned int size, DWORD start)
    : BufferInterpreter(buffer, size) {
    if (!buffer || size < kPointerSize) return;
    // The pointer is the device's: it may lie anywhere. Only a write position inside the ring
    // makes a ring to read.
    const long long position = (static_cast<long long>(GetCurrentPtr()) - start) * 2 - kPointerSize;
    // Start 100 and pointer 118 give (118 - 100) * 2 - 4 = byte 32 of the ring. The signed 64-bit
    // sum makes a pointer below start negative instead of letting it wrap.
    if (position < 0 || position > static_cast<long long>(GetDataPartSize())) return;
    m_linear =
        ConvertRotatingToLinearBuffer(GetDataPartAdress(), GetDataPartSize(), static_cast<unsigned int>(position));
    LocateSessions();
}

CTernFlowHRInterpreter::CTernFlowHRInterpreter(const CTernFlowHRInterpreter& other) : BufferInterpreter(other) {
    CopyFrom(other);
}

CTernFlowHRInterpreter& CTernFlowHRInterpreter::operator=(const CTernFlowHRInterpreter& other) {
    if (this != &other) {
        BufferInterpreter::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

void CTernFlowHRInterpreter::CopyFrom(const CTernFlowHRInterpreter& other) {
    m_linear = other.m_linear;
    m_sessions = other.m_sessions;
    // The copied views still point into the other ring; the bytes are the same, so offset 0 keeps
    // their places.
    for (CTernFlowSessionInterpreter& session : m_sessions)
        session.ShiftBufferAddress(other.m_linear.data(), m_linear.data(), 0);
}

bool CTernFlowHRInterpreter::operator==(const CTernFlowHRInterpreter& other) const {
    return m_linear == other.m_linear && BufferInterpreter::operator==(other);
}

DWORD CTernFlowHRInterpreter::GetCurrentPtr() const {
    if (!m_buffer || m_size < kPointerSize) return 0;
    // The hex bytes 12 34 00 01 read as 0x00011234.
    return m_buffer[1] + m_buffer[0] * 256u + m_buffer[3] * 65536u + m_buffer[2] * 16777216u;
}

const CTernFlowSessionInterpreter* CTernFlowHRInterpreter::GetSessionAt(int index) const {
    if (index < 0 || index >= GetSessionCount()) return nullptr;
    return &m_sessions[static_cast<std::size_t>(index)];
}

int CTernFlowHRInterpreter::GetFlowSessionAt(const CMyOleDateTime& date) const {
    for (int i = GetSessionCount() - 1; i >= 0; --i) {
        const CMyOleDateTime start = m_sessions[static_cast<std::size_t>(i)].GetDateTime();
        if (start == date) return i;
        if (start < date) return -1;
    }
    return -1;
}

void CTernFlowHRInterpreter::LocateSessions() {
    using Session = CTernFlowSessionInterpreter;
    m_sessions.clear();
    const long long size = static_cast<long long>(m_linear.size());
    long long pos = size - Session::kHeaderSize;
    std::vector<Session> newestFirst;
    while (pos >= 0 && Session::IsHeaderBufferValid(m_linear.data() + pos)) {
        const BYTE* header = m_linear.data() + pos;
        long long n = (header[10] * 60ll + header[11]) * Session::kSamplesPerMinute;
        // The oldest session may have lost its first samples to the ring, so it takes what is
        // left.
        if (pos < n) n = pos;
        newestFirst.emplace_back(m_linear.data() + (pos - n), static_cast<unsigned int>(n + Session::kHeaderSize));
        // With the header at 4988 and 1200 samples, the session begins at 3788 and the next header
        // at 3776.
        pos = pos - n - Session::kHeaderSize;
        if (pos <= 0) break;
    }
    m_sessions.assign(newestFirst.rbegin(), newestFirst.rend());
}

void CTernFlowHRInterpreter::SetPhysicalSize(unsigned int size) {
    // Reset gives up the capacity, so it must come before the reserve.
    Reset();
    m_buffer = nullptr;
    m_size = 0;
    m_linear.reserve(size);
}

void CTernFlowHRInterpreter::Append(const BYTE* buffer, unsigned int size, DWORD start) {
    const CTernFlowHRInterpreter other(buffer, size, start);
    const BYTE* oldBase = m_linear.data();
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(m_linear.size());
    // The ring copy grows as needed: room reserved too small moves it, and the sessions with it.
    m_linear.insert(m_linear.end(), other.m_linear.begin(), other.m_linear.end());
    if (m_linear.data() != oldBase)
        for (CTernFlowSessionInterpreter& session : m_sessions) session.ShiftBufferAddress(oldBase, m_linear.data(), 0);
    for (CTernFlowSessionInterpreter session : other.m_sessions) {
        // A session found here is skipped, but its bytes stay in m_linear.
        if (GetFlowSessionAt(session.GetDateTime()) != -1) continue;
        // With 5000 bytes held before, a session at 3788 of the temporary ring lands at 8788.
        session.ShiftBufferAddress(other.m_linear.data(), m_linear.data(), offset);
        m_sessions.push_back(session);
    }
    m_size += static_cast<unsigned int>(other.m_linear.size());
}

void CTernFlowHRInterpreter::Reset() {
    m_linear.clear();
    m_linear.shrink_to_fit();
    m_sessions.clear();
}
