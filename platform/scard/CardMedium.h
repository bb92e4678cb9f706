#pragma once
// What a card object stands on: one memory card, reached through a reader or held in an image
// file, read and written as a run of bytes from its first address. Results are 0 or a non-zero
// code; the codes below are the ones the media give of their own (a reader's PC/SC codes pass
// through as they are, except its cancel, which becomes kCancelled).

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/WinTypes.h"

namespace scard {

inline constexpr LONG kSuccess = 0;
// A read abandoned through the caller's cancel event: nothing to tell the user.
inline constexpr LONG kCancelled = -2;
inline constexpr LONG kBadParameter = static_cast<LONG>(0x80100004);
inline constexpr LONG kNoCard = static_cast<LONG>(0x8010000C);
inline constexpr LONG kCommFailure = static_cast<LONG>(0x80100013);
inline constexpr LONG kCardUnsupported = static_cast<LONG>(0x8010001C);
inline constexpr LONG kNoReader = static_cast<LONG>(0x8010002E);

// The largest card a storage-card address (two bytes) can reach.
inline constexpr std::size_t kMaxCardBytes = 0x10000;

class CardMedium {
public:
    virtual ~CardMedium() = default;

    // The same card source, not yet connected.
    virtual std::unique_ptr<CardMedium> Clone() const = 0;

    virtual LONG Establish() = 0;
    // Connects to the card; a connection already made is kept.
    virtual LONG Connect() = 0;
    // Reads from the card's start: `wanted` bytes, or the whole card when 0. A card that ends
    // first gives what it holds. `cancelled` is polled between transfers.
    virtual LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) = 0;
    // Writes from the card's start; a card too small for `count` bytes is left as it was.
    virtual LONG Write(const BYTE* bytes, std::size_t count) = 0;
    // Interrupts a blocked call from another thread.
    virtual void Cancel() = 0;
};

}  // namespace scard
