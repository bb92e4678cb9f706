#pragma once
// The header at the start of a memory card, as the card classes parse it: its length byte N,
// the control byte, the layout version, the model byte of the device it belongs to and the
// device's software version.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"

// The card's state, byte 1 of the header.
enum SCARD_CONTROL : BYTE {
    SCARD_CONTROL_NONE = 0,
    SCARD_CONTROL_DATA = 2,  // a card the device has written its data on
    SCARD_CONTROL_ERASED = 0x10,
};

class CDeviceSCardHeader {
public:
    CDeviceSCardHeader() = default;
    CDeviceSCardHeader(const CDeviceSCardHeader&) = default;
    CDeviceSCardHeader& operator=(const CDeviceSCardHeader&) = default;

    int GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    SCARD_CONTROL GetControl() const { return m_control; }
    void SetControl(SCARD_CONTROL control) { m_control = control; }
    CString GetSoftVersion() const { return m_softVersion; }
    void SetSoftVersion(const CString& version) { m_softVersion = version; }
    DEVICE_TYPE_HARDWARE GetDeviceType() const { return m_deviceType; }
    void SetDeviceType(DEVICE_TYPE_HARDWARE type) { m_deviceType = type; }

private:
    int m_size = 0;
    int m_version = 0;
    SCARD_CONTROL m_control = SCARD_CONTROL_NONE;
    CString m_softVersion;
    DEVICE_TYPE_HARDWARE m_deviceType = static_cast<DEVICE_TYPE_HARDWARE>(0xFF);  // none
};
