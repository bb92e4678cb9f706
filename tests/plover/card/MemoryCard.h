#pragma once
// A card held in memory for the card-class tests, with the faults a real card can show: a byte
// that keeps its value whatever is written, a read-back that comes up short, a failing reader
// (from the first call or after some reads); and a slow one, whose whole-card read lasts until
// it is stopped.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/scard/CardMedium.h"

namespace card_test {

struct MemoryCardState {
    std::vector<BYTE> bytes;    // as on the card (scrambled)
    int stuckByte = -1;         // an address whose byte never changes
    std::size_t readLimit = 0;  // reads give at most this many bytes (0: no limit)
    LONG failure = 0;           // every call fails with this code
    int goodReads = 0;          // with a failure: the reads that still succeed before it starts
    int writes = 0;
    // The whole-card read waits until it is stopped (20 s at most) and ends cancelled.
    bool holdWholeRead = false;
    std::atomic<int> holding{0};  // whole-card reads waiting now
    std::atomic<bool> stopped{false};
};

class MemoryCard : public scard::CardMedium {
public:
    explicit MemoryCard(std::shared_ptr<MemoryCardState> state) : m_state(std::move(state)) {}

    std::unique_ptr<scard::CardMedium> Clone() const override { return std::make_unique<MemoryCard>(m_state); }
    LONG Establish() override { return Fault(); }
    LONG Connect() override { return Fault(); }
    LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) override {
        bytes.clear();
        if (const LONG fault = Fault()) return fault;
        if (m_state->goodReads > 0) --m_state->goodReads;
        if (wanted == 0 && m_state->holdWholeRead) {
            ++m_state->holding;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!cancelled && !m_state->stopped && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --m_state->holding;
            return scard::kCancelled;
        }
        std::size_t n = wanted == 0 || wanted > m_state->bytes.size() ? m_state->bytes.size() : wanted;
        if (m_state->readLimit && n > m_state->readLimit) n = m_state->readLimit;
        bytes.assign(m_state->bytes.begin(), m_state->bytes.begin() + static_cast<std::ptrdiff_t>(n));
        return 0;
    }
    LONG Write(const BYTE* bytes, std::size_t count) override {
        if (const LONG fault = Fault()) return fault;
        if (count > m_state->bytes.size()) return scard::kBadParameter;
        ++m_state->writes;
        for (std::size_t i = 0; i < count; ++i)
            if (static_cast<int>(i) != m_state->stuckByte) m_state->bytes[i] = bytes[i];
        return 0;
    }
    void Cancel() override { m_state->stopped = true; }

private:
    LONG Fault() const { return m_state->goodReads > 0 ? 0 : m_state->failure; }

    std::shared_ptr<MemoryCardState> m_state;
};

}  // namespace card_test
