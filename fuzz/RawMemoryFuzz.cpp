// Parses a fuzzed device memory image as a Tern-platform module would: the session ring walked
// back from the newest session, the three logs from device memory and from answer buffers, and
// the high-resolution flow buffer cut into flow sessions. Every address, pointer, count and
// length comes from the input; none may lead to a read outside the image.

#include <cstdint>
#include <cstring>

#include "heron/resources/ProgramResources.h"
#include "plover/flow/CTernDataFlowHR.h"
#include "plover/tern/CTernBaseData.h"

namespace {

// Reads fuzzed values off the front of the input.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    DWORD Word() {
        DWORD v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return v;
    }
    BYTE Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    CByteArray Rest() {
        CByteArray rest;
        for (; m_at < m_size; ++m_at) rest.Add(m_data[m_at]);
        return rest;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A module's session class in miniature: the previous session's address in the first header
// word pair, a date in the next four bytes.
class FuzzData : public CTernBaseData {
public:
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
    CTernBaseSession* CreateAndParseSession(unsigned int index, const CByteArray& bytes, unsigned int headerWords,
                                            DWORD& address) override {
        const INT_PTR n = bytes.GetSize();
        const BYTE* b = bytes.GetData();
        if (n < 8 || headerWords * 2ull > static_cast<unsigned long long>(n)) return nullptr;
        address =
            static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 | static_cast<DWORD>(b[2]) << 8 | b[3];
        auto* session = new CTernBaseSession;
        session->SetState(static_cast<SESSION_STATE>(b[4] & 3));
        session->SetNumber(index);
        session->SetDateTime(CMyOleDateTime(2000 + b[7], b[6] % 13, b[5] % 32, b[4] % 24, 0, 0));
        session->SetData(b + headerWords * 2, static_cast<int>(n - headerWords * 2), ORIGIN_DEVICE);
        return session;
    }
};

// Near the image most of the time, so that the parsers get past their first checks.
DWORD Near(DWORD raw, DWORD base, std::size_t span, bool hostile) {
    if (hostile || span == 0) return raw;
    return base + raw % static_cast<DWORD>(span + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();  // the log descriptions format their dates with its texts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const BYTE mode = in.Byte();
    const bool hostile = mode & 1;
    const DWORD base = in.Word() & 0xFFFFFF;
    const DWORD offset = in.Word();
    DWORD ringStart = in.Word(), ringWords = in.Word(), newest = in.Word(), write = in.Word();
    const DWORD headerWords = in.Byte() % 48;
    const unsigned int count = in.Byte();
    const DWORD stackOffset = in.Word();
    DWORD flowStart = in.Word(), flowWords = in.Word();
    const CByteArray image = in.Rest();
    const std::size_t words = static_cast<std::size_t>(image.GetSize()) / 2;
    const DWORD imageOffset = hostile ? offset : offset % static_cast<DWORD>(image.GetSize() + 1);

    ringStart = Near(ringStart, base, words, hostile);
    ringWords = hostile ? ringWords : ringWords % static_cast<DWORD>(words + 1);
    newest = Near(newest, ringStart, ringWords, hostile);
    write = Near(write, ringStart, ringWords, hostile);
    flowStart = Near(flowStart, base, words, hostile);
    flowWords = hostile ? flowWords : flowWords % static_cast<DWORD>(words + 1);

    FuzzData parsed;
    parsed.SetRawData(image);
    parsed.SetTotalSessionsCount(count);
    parsed.ParseSessions(base, ringStart, ringWords, newest, write, headerWords, imageOffset);
    for (int i = 0; i < parsed.GetSessionCount(); ++i) parsed.GetTernSession(i)->GetDataBlock();

    const unsigned int logOffset = hostile ? stackOffset : stackOffset % static_cast<DWORD>(image.GetSize() + 1);
    parsed.LoadDeviceInfosStack(logOffset);
    parsed.LoadDeviceErrorsStack(logOffset, &image);
    parsed.LoadDeviceHHErrorsStack(logOffset + 60);
    parsed.SetInfosErrorsFromBuffer(image);
    parsed.SetHHErrorsFromBuffer(image);
    for (int i = 0; i < parsed.GetErrorsStackCount(); ++i) parsed.GetErrorAt(i)->GetDescription(1, 1);

    FuzzData copy(parsed);
    copy.ConcatenateWith(&parsed, 0, 0);

    CTernDataFlowHR flow;
    if (flow.InitDataFlowHR(base, flowStart, flowWords, image, imageOffset) && flow.RunFlowHRInterpreter()) {
        const CTernFlowHRInterpreter& interpreter = flow.GetFlowHR();
        for (int i = 0; i < interpreter.GetSessionCount(); ++i) {
            const CTernFlowSessionInterpreter* session = interpreter.GetSessionAt(i);
            const unsigned int n = session->GetValueCount();
            if (n > 0) {
                session->GetValueAt(n - 1);
                session->GetTimeStampOfPoint(n - 1);
            }
        }
    }
    // The whole input as a flow area too, and two of them joined.
    const CTernFlowHRInterpreter direct(data, static_cast<unsigned int>(size), base);
    CTernFlowHRInterpreter joined;
    joined.SetPhysicalSize(16);
    joined.Append(data, static_cast<unsigned int>(size), base);
    joined.Append(image.GetData(), static_cast<unsigned int>(image.GetSize()), flowStart);
    CTernDataFlowHR copied(flow);
    return 0;
}
