#pragma once
// The USB-to-serial bridge driver interface the devices' bridge is driven through (count the
// bridges, read a bridge's identity, open one by index, line settings, reads and writes with the
// driver's time-outs, queue state, flushes), over the bridge's Linux terminal. Bridges are found
// under /dev/serial/by-id/ with their USB identity from sysfs; a program or the environment
// (HERON_USB_BRIDGE="<tty path>,<product id>[;...]") can name them instead, which is how a
// pseudo-terminal stands in for a bridge.

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

using SI_STATUS = int;

inline constexpr SI_STATUS SI_SUCCESS = 0x00;
inline constexpr SI_STATUS SI_INVALID_HANDLE = 0x01;
inline constexpr SI_STATUS SI_READ_ERROR = 0x02;
inline constexpr SI_STATUS SI_RX_QUEUE_NOT_READY = 0x03;
inline constexpr SI_STATUS SI_WRITE_ERROR = 0x04;
inline constexpr SI_STATUS SI_RESET_ERROR = 0x05;
inline constexpr SI_STATUS SI_INVALID_PARAMETER = 0x06;
inline constexpr SI_STATUS SI_INVALID_REQUEST_LENGTH = 0x07;
inline constexpr SI_STATUS SI_DEVICE_IO_FAILED = 0x08;
inline constexpr SI_STATUS SI_INVALID_BAUDRATE = 0x09;
inline constexpr SI_STATUS SI_FUNCTION_NOT_SUPPORTED = 0x0A;
inline constexpr SI_STATUS SI_GLOBAL_DATA_ERROR = 0x0B;
inline constexpr SI_STATUS SI_SYSTEM_ERROR_CODE = 0x0C;
inline constexpr SI_STATUS SI_READ_TIMED_OUT = 0x0D;
inline constexpr SI_STATUS SI_WRITE_TIMED_OUT = 0x0E;
inline constexpr SI_STATUS SI_DEVICE_NOT_FOUND = 0xFF;

// What SI_GetProductString returns.
inline constexpr DWORD SI_RETURN_SERIAL_NUMBER = 0;
inline constexpr DWORD SI_RETURN_DESCRIPTION = 1;
inline constexpr DWORD SI_RETURN_LINK_NAME = 2;
inline constexpr DWORD SI_RETURN_VID = 3;
inline constexpr DWORD SI_RETURN_PID = 4;
inline constexpr DWORD SI_MAX_DEVICE_STRLEN = 256;

// Receive queue states of SI_CheckRXQueue.
inline constexpr DWORD SI_RX_EMPTY = 0x00;
inline constexpr DWORD SI_RX_OVERRUN = 0x01;
inline constexpr DWORD SI_RX_READY = 0x02;

struct UsbBridgeHandle;
using SI_HANDLE = UsbBridgeHandle*;

// Counts the bridges now present and fixes their order for the index-taking calls.
SI_STATUS SI_GetNumDevices(DWORD* count);
// A zero-terminated 8-bit text of at most SI_MAX_DEVICE_STRLEN bytes into `buffer`.
SI_STATUS SI_GetProductString(DWORD index, void* buffer, DWORD kind);
SI_STATUS SI_Open(DWORD index, SI_HANDLE* handle);
SI_STATUS SI_Close(SI_HANDLE handle);
// Reads up to `count` bytes, waiting at most the read time-out; success also when fewer came.
SI_STATUS SI_Read(SI_HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped = nullptr);
SI_STATUS SI_Write(SI_HANDLE handle, const void* buffer, DWORD count, DWORD* written, void* overlapped = nullptr);
SI_STATUS SI_FlushBuffers(SI_HANDLE handle, BYTE flushTransmit, BYTE flushReceive);
// The driver's read and write time-outs in milliseconds, for every bridge.
SI_STATUS SI_SetTimeouts(DWORD readTimeout, DWORD writeTimeout);
SI_STATUS SI_CheckRXQueue(SI_HANDLE handle, DWORD* queued, DWORD* queueStatus);
SI_STATUS SI_SetBaudRate(SI_HANDLE handle, DWORD baud);
// Bits 0-3 stop bits (0 one, 1 one and a half, 2 two), 4-7 parity (0 none, 1 odd, 2 even,
// 3 mark, 4 space), 8-15 data bits.
SI_STATUS SI_SetLineControl(SI_HANDLE handle, WORD lineControl);
SI_STATUS SI_ReadLatch(SI_HANDLE handle, BYTE* latch);
SI_STATUS SI_WriteLatch(SI_HANDLE handle, BYTE mask, BYTE value);

namespace platform {

struct UsbBridgeDevice {
    std::string path;      // the terminal to open
    std::string vendorId;  // four hexadecimal digits, as sysfs gives them
    std::string productId;
    std::string serial;
    std::string description;
};

// Where the search looks; the defaults are the running system's.
struct UsbBridgeSearch {
    std::string byIdFolder = "/dev/serial/by-id";
    std::string sysfsRoot = "/sys";
};
void SetUsbBridgeSearch(const UsbBridgeSearch& search);
// Names the bridges outright, bypassing the search; an empty list returns to searching.
void SetUsbBridgeDevices(std::vector<UsbBridgeDevice> devices);
// The bridges in index order: the named ones, else HERON_USB_BRIDGE, else the search's.
std::vector<UsbBridgeDevice> FindUsbBridges();

}  // namespace platform
