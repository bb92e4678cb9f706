/*
 * Reads and writes a memory card through PC/SC, in chunks of at most 128 bytes that each carry
 * their own address. Read and Write first connect to a card, then hold a transaction on the link
 * for the whole transfer. Link errors that end a call go through Failed, which drops the link
 * state the error has made useless, so that the next call can build it up again. The status word
 * closing each response decides whether a transfer goes on, has met the end of the card or fails.
 */
#include "platform/scard/PcscMedium.h"

#include <algorithm>

namespace scard {

namespace {

// Small enough for every storage-card reader's buffer.
constexpr std::size_t kChunk = 128;

// Needs at least two bytes, which callers check first: a response ending in 90 00 gives 0x9000.
WORD StatusWord(const std::vector<BYTE>& response) {
    const std::size_t n = response.size();
    return static_cast<WORD>(response[n - 2] << 8 | response[n - 1]);
}

bool IsBeyondCard(WORD sw) {
    // Wrong P1 P2, record not found, parameters out of range: the address lies past the card.
    return sw == 0x6B00 || sw == 0x6A82 || sw == 0x6A86;
}

// Holds the card for one scope, so each early return in Read and Write ends the transaction; one
// that failed to begin is not ended.
class Transaction {
public:
    explicit Transaction(PcscLink& link) : m_link(link), m_result(link.BeginTransaction()) {}
    ~Transaction() {
        if (m_result == 0) m_link.EndTransaction();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    LONG Result() const { return m_result; }

private:
    PcscLink& m_link;
    LONG m_result;
};

}  // namespace

std::unique_ptr<CardMedium> PcscMedium::Clone() const {
    return std::make_unique<PcscMedium>(m_readerName);
}

// Turns a link result into the one to return. A lost service or handle releases the whole link, a
// missing, removed or reset card drops just the connection, and codes not listed, success
// included, pass through unchanged.
LONG PcscMedium::Failed(LONG result) {
    switch (result) {
        case PcscLink::kCancelledByCall:
            return kCancelled;
        case PcscLink::kNoService:
        case PcscLink::kServiceStopped:
        case PcscLink::kInvalidHandle:
            m_link.Release();
            return result;
        case PcscLink::kNoSmartcard:
        case PcscLink::kRemovedCard:
        case PcscLink::kResetCard:
            m_link.Disconnect();
            return result;
        default:
            return result;
    }
}

LONG PcscMedium::Establish() {
    return Failed(m_link.Establish());
}

// A reader found by the search is not stored, so with an empty name each new connection searches
// again. A reader whose state cannot be queried is skipped.
LONG PcscMedium::Connect() {
    if (LONG result = Establish(); result != kSuccess) return result;
    if (m_link.HasCard()) return kSuccess;
    std::string reader = m_readerName;
    if (reader.empty()) {
        std::vector<std::string> readers;
        if (LONG result = m_link.ListReaders(readers); result != kSuccess) return Failed(result);
        for (const std::string& name : readers) {
            bool present = false;
            if (m_link.CardPresent(name, present) == kSuccess && present) {
                reader = name;
                break;
            }
        }
        if (reader.empty()) return kNoCard;
    }
    return Failed(m_link.Connect(reader));
}

LONG PcscMedium::ReadChunk(std::size_t address, std::size_t length, std::vector<BYTE>& data, bool& cardEnd) {
    const std::vector<BYTE> command{0xFF, 0xB0, static_cast<BYTE>(address >> 8), static_cast<BYTE>(address),
                                    static_cast<BYTE>(length)};
    std::vector<BYTE> response;
    if (LONG result = m_link.Transmit(command, response); result != kSuccess) return Failed(result);
    if (response.size() < 2) return kCommFailure;
    const WORD sw = StatusWord(response);
    const std::size_t got = std::min(response.size() - 2, length);
    data.assign(response.begin(), response.begin() + static_cast<std::ptrdiff_t>(got));
    cardEnd = false;
    if (sw == 0x9000) {
        // Fewer bytes than asked for with a good status also mean the end: 18 response bytes hold
        // 16 of data, so a request for 128 stops here.
        cardEnd = got < length;
        return kSuccess;
    }
    // At address 0 these codes cannot mark the end of a card, so they fall through to
    // kCardUnsupported; past 0 they end the read without failing.
    if (sw == 0x6282 || (IsBeyondCard(sw) && address > 0)) {
        cardEnd = true;
        return kSuccess;
    }
    return kCardUnsupported;
}

LONG PcscMedium::Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) {
    bytes.clear();
    if (LONG result = Connect(); result != kSuccess) return result;
    Transaction transaction(m_link);
    if (transaction.Result() != kSuccess) return Failed(transaction.Result());
    const std::size_t total = wanted == 0 || wanted > kMaxCardBytes ? kMaxCardBytes : wanted;
    std::vector<BYTE> data;
    while (bytes.size() < total) {
        if (cancelled.load()) {
            bytes.clear();
            return kCancelled;
        }
        bool cardEnd = false;
        // For 300 bytes the chunks are 128, 128 and 44. A chunk that neither fails nor sets
        // cardEnd is full, so the loop advances each time.
        const std::size_t length = std::min(kChunk, total - bytes.size());
        if (LONG result = ReadChunk(bytes.size(), length, data, cardEnd); result != kSuccess) {
            bytes.clear();
            return result;
        }
        bytes.insert(bytes.end(), data.begin(), data.end());
        if (cardEnd) break;
    }
    return kSuccess;
}

LONG PcscMedium::Write(const BYTE* bytes, std::size_t count) {
    if (count > kMaxCardBytes) return kBadParameter;
    if (LONG result = Connect(); result != kSuccess) return result;
    Transaction transaction(m_link);
    if (transaction.Result() != kSuccess) return Failed(transaction.Result());
    if (count == 0) return kSuccess;
    // The last byte must exist before the first is changed: a card too small stays as it was.
    std::vector<BYTE> probe;
    bool cardEnd = false;
    // For 1024 bytes this reads address 1023; an empty probe means the card ends before it.
    if (LONG result = ReadChunk(count - 1, 1, probe, cardEnd); result != kSuccess) return result;
    if (probe.empty()) return kBadParameter;
    for (std::size_t address = 0; address < count; address += kChunk) {
        const std::size_t length = std::min(kChunk, count - address);
        std::vector<BYTE> command(5 + length);
        command[0] = 0xFF;
        command[1] = 0xD6;
        command[2] = static_cast<BYTE>(address >> 8);
        command[3] = static_cast<BYTE>(address);
        command[4] = static_cast<BYTE>(length);
        std::copy_n(bytes + address, length, command.begin() + 5);
        std::vector<BYTE> response;
        if (LONG result = m_link.Transmit(command, response); result != kSuccess) return Failed(result);
        if (response.size() < 2) return kCommFailure;
        const WORD sw = StatusWord(response);
        if (sw != 0x9000) return IsBeyondCard(sw) ? kBadParameter : kCardUnsupported;
    }
    return kSuccess;
}

}  // namespace scard
