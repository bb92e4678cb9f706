#pragma once
// The high-resolution flow buffers of a data object (one per download it joins) and their
// interpretation into flow sessions, made once on first demand.

#include <algorithm>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/flow/CTernFlowHRInterpreter.h"

class CTernDataFlowHR {
public:
    CTernDataFlowHR() = default;
    CTernDataFlowHR(const CTernDataFlowHR& other) { Copy(other); }
    CTernDataFlowHR& operator=(const CTernDataFlowHR& other) {
        if (this != &other) Copy(other);
        return *this;
    }

    // One buffer: the `flowWords` words at word address `flowStart` of a memory image whose
    // byte `imageOffset` holds word address `baseAddress`. An area that does not lie wholly in
    // the image leaves no buffer; the result says whether one was taken.
    bool InitDataFlowHR(DWORD baseAddress, DWORD flowStart, DWORD flowWords, const BYTE* image, std::size_t imageSize,
                        DWORD imageOffset);
    bool InitDataFlowHR(DWORD baseAddress, DWORD flowStart, DWORD flowWords, const CByteArray& image,
                        DWORD imageOffset);

    // Gathers the first buffer of `other` as buffer `index` of `total`; index 0 starts afresh.
    void ConcatenateWith(const CTernDataFlowHR& other, int index, int total);

    // Interprets the buffers on the first call; every call tells whether flow sessions were found.
    bool RunFlowHRInterpreter();
    const CTernFlowHRInterpreter& GetFlowHR() const { return m_flow; }

    int GetBufferCount() const { return static_cast<int>(m_buffers.size()); }
    bool IsInterpreted() const { return m_interpreted; }

    void Reset();
    // The buffers, and the interpretation when the other has one.
    void Copy(const CTernDataFlowHR& other);
    void InitMembers() { Reset(); }

private:
    struct FlowBuffer {
        std::vector<BYTE> bytes;
        DWORD start = 0;
    };

    void Interpret();

    CTernFlowHRInterpreter m_flow;
    std::vector<FlowBuffer> m_buffers;
    bool m_interpreted = false;
    bool m_hasFlowSessions = false;
};
