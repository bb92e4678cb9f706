#pragma once
// A card held in memory for the card-class tests, with the faults a real card can show: a byte
// that keeps its value whatever is written, a read-back that comes up short, a failing reader.

#include <memory>
#include <vector>

#include "platform/scard/CardMedium.h"

namespace card_test {

struct MemoryCardState {
    std::vector<BYTE> bytes;    // as on the card (scrambled)
    int stuckByte = -1;         // an address whose byte never changes
    std::size_t readLimit = 0;  // reads give at most this many bytes (0: no limit)
    LONG failure = 0;           // every call fails with this code
    int writes = 0;
};

class MemoryCard : public scard::CardMedium {
public:
    explicit MemoryCard(std::shared_ptr<MemoryCardState> state) : m_state(std::move(state)) {}

    std::unique_ptr<scard::CardMedium> Clone() const override { return std::make_unique<MemoryCard>(m_state); }
    LONG Establish() override { return m_state->failure; }
    LONG Connect() override { return m_state->failure; }
    LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>&) override {
        bytes.clear();
        if (m_state->failure) return m_state->failure;
        std::size_t n = wanted == 0 || wanted > m_state->bytes.size() ? m_state->bytes.size() : wanted;
        if (m_state->readLimit && n > m_state->readLimit) n = m_state->readLimit;
        bytes.assign(m_state->bytes.begin(), m_state->bytes.begin() + static_cast<std::ptrdiff_t>(n));
        return 0;
    }
    LONG Write(const BYTE* bytes, std::size_t count) override {
        if (m_state->failure) return m_state->failure;
        if (count > m_state->bytes.size()) return scard::kBadParameter;
        ++m_state->writes;
        for (std::size_t i = 0; i < count; ++i)
            if (static_cast<int>(i) != m_state->stuckByte) m_state->bytes[i] = bytes[i];
        return 0;
    }
    void Cancel() override {}

private:
    std::shared_ptr<MemoryCardState> m_state;
};

}  // namespace card_test
