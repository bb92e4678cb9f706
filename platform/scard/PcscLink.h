#pragma once
// The few PC/SC calls the reader medium makes, behind a face that does not show the PC/SC
// headers: their integer types (LONG and DWORD are 64-bit there) must not meet the platform's.
// Results are the PC/SC codes narrowed to 32 bits, as the original platform gives them.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace scard {

class PcscLink {
public:
    using Result = std::int32_t;
    static constexpr Result kCancelledByCall = static_cast<Result>(0x80100002);
    static constexpr Result kInvalidHandle = static_cast<Result>(0x80100003);
    static constexpr Result kNoSmartcard = static_cast<Result>(0x8010000C);
    static constexpr Result kNoService = static_cast<Result>(0x8010001D);
    static constexpr Result kServiceStopped = static_cast<Result>(0x8010001E);
    static constexpr Result kNoReadersAvailable = static_cast<Result>(0x8010002E);
    static constexpr Result kResetCard = static_cast<Result>(0x80100068);
    static constexpr Result kRemovedCard = static_cast<Result>(0x80100069);

    PcscLink() = default;
    ~PcscLink();
    PcscLink(const PcscLink&) = delete;
    PcscLink& operator=(const PcscLink&) = delete;

    bool HasContext() const { return m_context.load() != 0; }
    bool HasCard() const { return m_card != 0; }

    Result Establish();
    void Release();
    // The readers known to the service, in its order; none is kNoReadersAvailable.
    Result ListReaders(std::vector<std::string>& names);
    // Whether a card sits in the reader now (no waiting).
    Result CardPresent(const std::string& reader, bool& present);
    Result Connect(const std::string& reader);
    void Disconnect();
    Result BeginTransaction();
    void EndTransaction();
    // One command to the card; `response` ends with the two status bytes.
    Result Transmit(const std::vector<std::uint8_t>& command, std::vector<std::uint8_t>& response);
    // Safe from any thread while the context lives.
    void Cancel();

private:
    std::atomic<std::intptr_t> m_context{0};
    std::intptr_t m_card = 0;
    unsigned long m_protocol = 0;
};

}  // namespace scard
