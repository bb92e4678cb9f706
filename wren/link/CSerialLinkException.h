#pragma once
// A link failure, whatever the port: one type for the protocol layer to catch.

#include "platform/core/CException.h"
#include "wren/ports/SerialLinkError.h"

class CSerialLinkException : public CException {
public:
    CSerialLinkException() = default;
    explicit CSerialLinkException(SerialLinkError error) : m_linkError(error) {}
    explicit CSerialLinkException(int error) : m_linkError(static_cast<SerialLinkError>(error)) {}

    SerialLinkError GetLinkError() const { return m_linkError; }

protected:
    SerialLinkError m_linkError = SERIAL_LINK_NO_ERROR;
};
