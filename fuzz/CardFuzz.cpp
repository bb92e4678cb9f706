// Reads a fuzzed memory card: its header parsed from any number of bytes, the card read whole,
// erased, formatted and written back through the card class. Every length on the card comes
// from the input; none may lead outside the bytes read.

#include <cstdint>
#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/card/CTernDeviceSCard.h"

namespace {

// A card held in memory; it may keep a byte unwritten and give short reads, as a worn card can.
class FuzzCard : public scard::CardMedium {
public:
    FuzzCard(std::vector<BYTE> bytes, std::size_t readLimit, int stuckByte)
        : m_bytes(std::make_shared<std::vector<BYTE>>(std::move(bytes))), m_readLimit(readLimit), m_stuck(stuckByte) {}
    std::unique_ptr<scard::CardMedium> Clone() const override { return std::make_unique<FuzzCard>(*this); }
    LONG Establish() override { return 0; }
    LONG Connect() override { return 0; }
    LONG Read(std::size_t wanted, std::vector<BYTE>& out, const std::atomic<bool>&) override {
        std::size_t n = wanted == 0 || wanted > m_bytes->size() ? m_bytes->size() : wanted;
        if (m_readLimit && n > m_readLimit) n = m_readLimit;
        out.assign(m_bytes->begin(), m_bytes->begin() + static_cast<std::ptrdiff_t>(n));
        return 0;
    }
    LONG Write(const BYTE* bytes, std::size_t count) override {
        if (count > m_bytes->size()) return scard::kBadParameter;
        for (std::size_t i = 0; i < count; ++i)
            if (static_cast<int>(i) != m_stuck) (*m_bytes)[i] = bytes[i];
        return 0;
    }
    void Cancel() override {}

private:
    std::shared_ptr<std::vector<BYTE>> m_bytes;
    std::size_t m_readLimit;
    int m_stuck;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t readLimit = data[0] & 0x80 ? data[1] : 0;
    const int stuck = data[0] & 0x40 ? data[2] : -1;
    const int claimed = static_cast<signed char>(data[1]) * 4;
    std::vector<BYTE> card(data + 3, data + size);

    CByteArray image;
    for (BYTE b : card) image.Add(b);
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, static_cast<int>(image.GetSize()));
    CDeviceSCard::ParseHeader(header, image, claimed);
    header.GetSoftVersion();

    CTernDeviceSCard reader(std::make_unique<FuzzCard>(card, readLimit, stuck));
    CEvent event;
    reader.ReadHeader(header, event);
    CByteArray whole;
    int count = 0;
    reader.Read(whole, count, event);
    CTernDeviceSCard copy(reader);
    copy.Erase();
    if (data[0] & 0x20) copy.FormatCard();
    CByteArray back = whole;
    copy.Write(back, count);
    copy.Write(back, claimed);
    CStringArray lines;
    copy.SetMask(static_cast<WORD>(data[2] << 8));
    copy.GetStrSettings(lines);
    return 0;
}
