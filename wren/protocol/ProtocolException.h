#pragma once
// A failure of the frame protocol: a protocol error code and, for link failures (111), the
// link's code. The message shown for it is chosen by the protocol object that threw it.

#include "platform/core/CObject.h"
#include "wren/link/CSerialLinkException.h"

enum ProtocolError : int {
    PROTOCOL_FRAME_FORMAT = 100,
    PROTOCOL_HANDSHAKING = 101,
    PROTOCOL_CONNECTION = 102,
    PROTOCOL_ANSWER_CHECKSUM = 103,  // device to PC
    PROTOCOL_ERROR_00 = 104,         // "@00": the device saw a bad checksum
    PROTOCOL_ERROR_01 = 105,         // "@01", or a RAM-data answer of the wrong length
    PROTOCOL_ERROR_02 = 106,
    PROTOCOL_ERROR_03 = 107,
    PROTOCOL_ERROR_04 = 108,
    PROTOCOL_BAD_DATE = 109,
    PROTOCOL_UNKNOWN_ANSWER = 110,
    PROTOCOL_LINK_ERROR = 111,
    PROTOCOL_ERROR_51 = 112,
    PROTOCOL_ERROR_53 = 116,
    PROTOCOL_ERROR_52 = 117,
    PROTOCOL_ERROR_54 = 118,
    PROTOCOL_ERROR_55 = 119,
    PROTOCOL_INTERNAL_ERROR = 120,  // "@A2" to "@B3"
    PROTOCOL_ERROR_56 = 121,
    PROTOCOL_ERROR_57 = 122,
    PROTOCOL_ERROR_58 = 123,
    PROTOCOL_ERROR_59 = 124,
    PROTOCOL_ERROR_5A = 125,
    PROTOCOL_ERROR_5B = 126,
    PROTOCOL_ERROR_5C = 127,
    PROTOCOL_ERROR_5E = 128,
    PROTOCOL_ERROR_5D = 131,
    PROTOCOL_ERROR_5F = 133,
};

class ProtocolException : public CSerialLinkException {
    DECLARE_DYNCREATE(ProtocolException)
public:
    ProtocolException() = default;
    ProtocolException(ProtocolError error, SerialLinkError link) : CSerialLinkException(link), m_error(error) {}
    ProtocolException(int error, int link) : CSerialLinkException(link), m_error(static_cast<ProtocolError>(error)) {}

    ProtocolError GetProtocolError() const { return m_error; }

    // The message text id of a failure, from the protocol and link codes; for a system error
    // of the link (6) the message recorded before stays, so `previous` comes back.
    static UINT MessageIdFor(int error, int link, UINT previous);

private:
    ProtocolError m_error = PROTOCOL_FRAME_FORMAT;
};
