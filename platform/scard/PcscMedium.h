#pragma once
// A memory card in a PC/SC reader, read and written with the storage-card commands that
// readers offer for memory cards (read binary FF B0, update binary FF D6, address in P1 P2).

#include <string>

#include "platform/scard/CardMedium.h"
#include "platform/scard/PcscLink.h"

namespace scard {

class PcscMedium : public CardMedium {
public:
    // An empty name takes the first reader that holds a card.
    explicit PcscMedium(std::string readerName) : m_readerName(std::move(readerName)) {}

    std::unique_ptr<CardMedium> Clone() const override;
    LONG Establish() override;
    LONG Connect() override;
    LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) override;
    LONG Write(const BYTE* bytes, std::size_t count) override;
    void Cancel() override { m_link.Cancel(); }

private:
    LONG Failed(LONG result);
    LONG ReadChunk(std::size_t address, std::size_t length, std::vector<BYTE>& data, bool& cardEnd);

    std::string m_readerName;
    PcscLink m_link;
};

}  // namespace scard
