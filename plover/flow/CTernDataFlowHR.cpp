/*
 * Cuts the flow section out of a device memory image, keeps its own copy of the bytes and
 * interprets them on demand. An object is filled either by InitDataFlowHR with one section or by
 * repeated ConcatenateWith calls, index 0 first. RunFlowHRInterpreter then interprets once and
 * remembers the outcome, so gathering has to be finished before the first run.
 */
#include "plover/flow/CTernDataFlowHR.h"

namespace {

// Joined downloads of one patient: far fewer than this.
constexpr int kMaxGathered = 4096;

}  // namespace

bool CTernDataFlowHR::InitDataFlowHR(DWORD baseAddress, DWORD flowStart, DWORD flowWords, const BYTE* image,
                                     std::size_t imageSize, DWORD imageOffset) {
    Reset();
    // Every address and length comes from the device's memory map.
    if (!image || flowStart < baseAddress) return false;
    // Addresses count 16-bit words: a start 0x10 above the base lies 32 bytes into the section's
    // memory. Widening before the doubling avoids a 32-bit overflow.
    const unsigned long long offset = imageOffset + (static_cast<unsigned long long>(flowStart) - baseAddress) * 2;
    const unsigned long long length = static_cast<unsigned long long>(flowWords) * 2;
    // The offset is tested first, so that the subtraction after it cannot wrap below zero.
    if (length == 0 || offset > imageSize || length > imageSize - offset || length > 0xFFFFFFFFull) return false;
    FlowBuffer buffer;
    buffer.bytes.assign(image + offset, image + offset + length);
    buffer.start = flowStart;
    m_buffers.push_back(std::move(buffer));
    return true;
}

bool CTernDataFlowHR::InitDataFlowHR(DWORD baseAddress, DWORD flowStart, DWORD flowWords, const CByteArray& image,
                                     DWORD imageOffset) {
    return InitDataFlowHR(baseAddress, flowStart, flowWords, image.GetData(), static_cast<std::size_t>(image.GetSize()),
                          imageOffset);
}

void CTernDataFlowHR::ConcatenateWith(const CTernDataFlowHR& other, int index, int total) {
    if (index == 0) {
        Reset();
        // The clamp bounds the memory reserved up front, whatever total is passed in; it does not
        // limit how many buffers are added.
        m_buffers.reserve(static_cast<std::size_t>(std::clamp(total, 0, kMaxGathered)));
    }
    if (other.m_buffers.empty() || other.m_buffers.front().bytes.empty()) return;
    if (static_cast<int>(m_buffers.size()) >= total) return;
    m_buffers.push_back(other.m_buffers.front());
}

void CTernDataFlowHR::Interpret() {
    m_flow = CTernFlowHRInterpreter();
    if (m_buffers.size() == 1) {
        const FlowBuffer& only = m_buffers.front();
        m_flow = CTernFlowHRInterpreter(only.bytes.data(), static_cast<unsigned int>(only.bytes.size()), only.start);
    } else {
        std::size_t total = 0;
        for (const FlowBuffer& b : m_buffers) total += b.bytes.size();
        // The combined size is set before the first Append and capped to what 32 bits can hold.
        m_flow.SetPhysicalSize(static_cast<unsigned int>(std::min<std::size_t>(total, 0xFFFFFFFFu)));
        for (const FlowBuffer& b : m_buffers)
            m_flow.Append(b.bytes.data(), static_cast<unsigned int>(b.bytes.size()), b.start);
    }
    // Set even when no session was found, so an empty result is not worked out again.
    m_interpreted = true;
    m_hasFlowSessions = m_flow.GetSessionCount() > 0;
}

bool CTernDataFlowHR::RunFlowHRInterpreter() {
    if (m_buffers.empty()) return false;
    if (!m_interpreted) Interpret();
    return m_hasFlowSessions;
}

void CTernDataFlowHR::Reset() {
    // The interpreter goes first, because its sessions point into the buffers cleared next.
    m_flow = CTernFlowHRInterpreter();
    m_buffers.clear();
    m_interpreted = false;
    m_hasFlowSessions = false;
}

void CTernDataFlowHR::Copy(const CTernDataFlowHR& other) {
    Reset();
    m_buffers = other.m_buffers;
    // Interpreted afresh from the copied buffers, so that the copy holds the flow sessions its
    // flags speak of and they point into its own bytes.
    if (other.m_interpreted && !m_buffers.empty()) Interpret();
}
