/*
 * Wraps one PC/SC context and at most one card handle, both kept as integers in which 0 means
 * none. A caller establishes the context, finds a reader, connects, and then transmits commands,
 * optionally inside a transaction. The context is atomic because Cancel reads it from other
 * threads; the card handle and protocol are plain fields without such protection.
 */
#include "platform/scard/PcscLink.h"

#include <winscard.h>

namespace scard {

namespace {

// Goes through an unsigned 32-bit value to keep just the low bits: a 64-bit 0x8010000C, positive
// there, becomes the negative number that kNoSmartcard holds.
PcscLink::Result Narrow(LONG result) {
    return static_cast<PcscLink::Result>(static_cast<std::uint32_t>(result));
}

SCARDCONTEXT Context(const std::atomic<std::intptr_t>& context) {
    return static_cast<SCARDCONTEXT>(context.load());
}

}  // namespace

PcscLink::~PcscLink() {
    Release();
}

PcscLink::Result PcscLink::Establish() {
    if (HasContext()) return 0;
    SCARDCONTEXT context = 0;
    const LONG result = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    if (result != SCARD_S_SUCCESS) return Narrow(result);
    m_context.store(static_cast<std::intptr_t>(context));
    return 0;
}

void PcscLink::Release() {
    // The card goes first, as its handle was obtained through the context. The exchange then
    // clears the field before the release, so that a later Cancel finds 0 and does nothing.
    Disconnect();
    const std::intptr_t context = m_context.exchange(0);
    if (context != 0) SCardReleaseContext(static_cast<SCARDCONTEXT>(context));
}

PcscLink::Result PcscLink::ListReaders(std::vector<std::string>& names) {
    names.clear();
    DWORD length = 0;
    // With no buffer, this call only reports the length needed.
    LONG result = SCardListReaders(Context(m_context), nullptr, nullptr, &length);
    if (result != SCARD_S_SUCCESS) return Narrow(result);
    // The extra zero byte guarantees that the last name is terminated.
    std::vector<char> buffer(length + 1, '\0');
    result = SCardListReaders(Context(m_context), nullptr, buffer.data(), &length);
    if (result != SCARD_S_SUCCESS) return Narrow(result);
    // A multi-string: names ended by NUL, the list by an empty name.
    for (std::size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
        std::string name(buffer.data() + at);
        // For "R1", NUL, "R2", NUL, NUL the position goes 0, 3, 6 and stops there at the empty
        // name.
        at += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names.empty() ? kNoReadersAvailable : 0;
}

PcscLink::Result PcscLink::CardPresent(const std::string& reader, bool& present) {
    SCARD_READERSTATE state{};
    state.szReader = reader.c_str();
    // Claiming to know nothing makes the service report the present state rather than wait for a
    // change.
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    const LONG result = SCardGetStatusChange(Context(m_context), 0, &state, 1);
    if (result != SCARD_S_SUCCESS && result != SCARD_E_TIMEOUT) return Narrow(result);
    // A card that is inserted but does not respond (mute) counts as absent.
    present = (state.dwEventState & SCARD_STATE_PRESENT) != 0 && (state.dwEventState & SCARD_STATE_MUTE) == 0;
    return 0;
}

PcscLink::Result PcscLink::Connect(const std::string& reader) {
    Disconnect();
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    const LONG result = SCardConnect(Context(m_context), reader.c_str(), SCARD_SHARE_SHARED,
                                     SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &protocol);
    if (result != SCARD_S_SUCCESS) return Narrow(result);
    m_card = static_cast<std::intptr_t>(card);
    // Transmit needs the negotiated protocol to choose the matching request header.
    m_protocol = protocol;
    return 0;
}

void PcscLink::Disconnect() {
    if (m_card != 0) SCardDisconnect(static_cast<SCARDHANDLE>(m_card), SCARD_LEAVE_CARD);
    m_card = 0;
    m_protocol = 0;
}

PcscLink::Result PcscLink::BeginTransaction() {
    return Narrow(SCardBeginTransaction(static_cast<SCARDHANDLE>(m_card)));
}

void PcscLink::EndTransaction() {
    if (m_card != 0) SCardEndTransaction(static_cast<SCARDHANDLE>(m_card), SCARD_LEAVE_CARD);
}

PcscLink::Result PcscLink::Transmit(const std::vector<std::uint8_t>& command, std::vector<std::uint8_t>& response) {
    const SCARD_IO_REQUEST* pci = m_protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
    response.assign(258, 0);  // 256 data bytes and the status
    DWORD length = static_cast<DWORD>(response.size());
    const LONG result = SCardTransmit(static_cast<SCARDHANDLE>(m_card), pci, command.data(),
                                      static_cast<DWORD>(command.size()), nullptr, response.data(), &length);
    if (result != SCARD_S_SUCCESS) {
        response.clear();
        return Narrow(result);
    }
    // The length went in as the capacity and came back as the bytes received; a reply of status
    // alone shrinks to 2.
    response.resize(length);
    return 0;
}

void PcscLink::Cancel() {
    // Loaded once, so that the value tested is the value passed on, even if Release clears the
    // field in between.
    const std::intptr_t context = m_context.load();
    if (context != 0) SCardCancel(static_cast<SCARDCONTEXT>(context));
}

}  // namespace scard
