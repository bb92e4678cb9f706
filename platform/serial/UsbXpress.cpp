/*
 * Implements the bridge calls over Linux terminals in two halves. The platform half decides which
 * bridges exist and in what order; the SI_ half opens them and turns TtyDevice results into driver
 * status codes. SI_GetNumDevices stores the list it finds in g_found, and SI_GetProductString and
 * SI_Open only index that stored list, so a count must come before them. g_mutex guards the lists
 * and the search settings, while the time-outs are atomics shared by all handles.
 */
#include "platform/serial/UsbXpress.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/serial/TtyDevice.h"

// What an SI_HANDLE points to: one terminal plus the line settings last accepted for it. SetLine
// takes all four settings together, so the ones a call does not change are filled in from here.
struct UsbBridgeHandle {
    platform::TtyDevice tty;
    DWORD baud = 9600;
    BYTE byteSize = 8;
    BYTE parity = 0;
    BYTE stopBits = 0;
};

namespace platform {

namespace {

namespace fs = std::filesystem;
using Clock = TtyDevice::Clock;
using Result = TtyDevice::Result;

// Guards g_search, g_named and g_found. It is not recursive, so nothing may call FindUsbBridges
// while holding it.
std::mutex g_mutex;
UsbBridgeSearch g_search;
// A non-empty list here overrides both the environment and the search.
std::vector<UsbBridgeDevice> g_named;
std::vector<UsbBridgeDevice> g_found;  // the order fixed by the last count

// Milliseconds. Loaded once at the start of each read, as the write time-out is at each write, so
// a change reaches the next call and not one already waiting.
std::atomic<DWORD> g_readTimeout{1000};
std::atomic<DWORD> g_writeTimeout{1000};

// First line of a sysfs attribute without trailing blanks or line ends. A missing or unreadable
// file gives an empty string, so a device without a serial number is still described.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) value.pop_back();
    return value;
}

// The USB device a terminal belongs to: the nearest folder above its sysfs node that carries
// the USB identity.
bool DescribeFromSysfs(const std::string& ttyName, const std::string& sysfsRoot, UsbBridgeDevice& device) {
    std::error_code ec;
    // canonical resolves the links under class/tty into the real device path, whose parent folders
    // are the USB interface and then the USB device. The climb below depends on that, since the
    // link path itself has other parents.
    fs::path node = fs::canonical(fs::path(sysfsRoot) / "class" / "tty" / ttyName / "device", ec);
    if (ec) return false;
    const fs::path root = fs::canonical(sysfsRoot, ec);
    if (ec) return false;
    for (fs::path p = node; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        // Stops once the climb has left the sysfs root: mismatch reaches root.end() only while
        // every component of root also begins p. The root is made canonical too, or a link in its
        // path would make this comparison fail at once.
        if (std::mismatch(root.begin(), root.end(), p.begin(), p.end()).first != root.end()) break;
        if (fs::exists(p / "idProduct", ec)) {
            device.vendorId = ReadAttribute(p / "idVendor");
            device.productId = ReadAttribute(p / "idProduct");
            device.serial = ReadAttribute(p / "serial");
            device.description = ReadAttribute(p / "product");
            return true;
        }
    }
    return false;
}

// Lists the bridges of the by-id folder. A missing folder gives an empty list, because the error
// code keeps the iterator from throwing; entries that are not links or have no USB identity are
// left out.
std::vector<UsbBridgeDevice> Search(const UsbBridgeSearch& search) {
    std::vector<UsbBridgeDevice> found;
    std::error_code ec;
    std::vector<fs::path> links;
    for (const auto& entry : fs::directory_iterator(search.byIdFolder, ec)) links.push_back(entry.path());
    // Folder iteration has no defined order. Sorting by name gives the same bridges the same
    // indexes at every count.
    std::sort(links.begin(), links.end());
    for (const fs::path& link : links) {
        // The by-id names link to the terminal node ("../../ttyUSB0"), whose name leads to sysfs.
        const fs::path target = fs::read_symlink(link, ec);
        if (ec) continue;
        UsbBridgeDevice device;
        device.path = link.string();
        if (DescribeFromSysfs(target.filename().string(), search.sysfsRoot, device)) found.push_back(device);
    }
    return found;
}

// Splits the variable at semicolons, then each item at its first comma.
// "/dev/pts/3,EA61;/dev/pts/4" gives two devices, the second with an empty product id. Empty items
// are skipped, so a trailing semicolon does no harm.
std::vector<UsbBridgeDevice> FromEnvironment() {
    std::vector<UsbBridgeDevice> devices;
    const char* env = std::getenv("HERON_USB_BRIDGE");
    if (!env) return devices;
    std::string all = env;
    std::size_t start = 0;
    // The last item sets end to the size, so start becomes size + 1 and the loop ends; an empty
    // variable makes one pass and adds nothing.
    while (start <= all.size()) {
        std::size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        const std::string item = all.substr(start, end - start);
        const std::size_t comma = item.find(',');
        if (!item.empty()) {
            UsbBridgeDevice d;
            d.path = item.substr(0, comma);
            if (comma != std::string::npos) d.productId = item.substr(comma + 1);
            devices.push_back(d);
        }
        start = end + 1;
    }
    return devices;
}

}  // namespace

void SetUsbBridgeSearch(const UsbBridgeSearch& search) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_search = search;
}

void SetUsbBridgeDevices(std::vector<UsbBridgeDevice> devices) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_named = std::move(devices);
}

std::vector<UsbBridgeDevice> FindUsbBridges() {
    UsbBridgeSearch search;
    {
        // Only the settings are copied under the lock; the environment and the file system are
        // read after it is released.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_named.empty()) return g_named;
        search = g_search;
    }
    std::vector<UsbBridgeDevice> env = FromEnvironment();
    if (!env.empty()) return env;
    return Search(search);
}

}  // namespace platform

namespace {

using Result = platform::TtyDevice::Result;

// A time-out counts as success here, since a read that got fewer bytes reports that through its
// count. The caller chooses the code for other failures.
SI_STATUS StatusFromResult(Result r, SI_STATUS failure) {
    switch (r) {
        case Result::Ok:
        case Result::TimedOut:
            return SI_SUCCESS;
        case Result::HungUp:
            return SI_DEVICE_IO_FAILED;
        default:
            return failure;
    }
}

// The check reads the handle object itself, so a non-null handle must come from SI_Open and not
// have been closed yet.
bool ValidHandle(SI_HANDLE h) {
    return h != nullptr && h->tty.IsOpen();
}

std::chrono::milliseconds Ms(DWORD ms) {
    return std::chrono::milliseconds(ms);
}

}  // namespace

SI_STATUS SI_GetNumDevices(DWORD* count) {
    if (!count) return SI_INVALID_PARAMETER;
    // Searched before the lock is taken, because FindUsbBridges locks the same mutex.
    std::vector<platform::UsbBridgeDevice> found = platform::FindUsbBridges();
    std::lock_guard<std::mutex> lock(platform::g_mutex);
    platform::g_found = std::move(found);
    *count = static_cast<DWORD>(platform::g_found.size());
    return SI_SUCCESS;
}

SI_STATUS SI_GetProductString(DWORD index, void* buffer, DWORD kind) {
    if (!buffer) return SI_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(platform::g_mutex);
    // Before the first count the list is empty, so every index is refused.
    if (index >= platform::g_found.size()) return SI_DEVICE_NOT_FOUND;
    const platform::UsbBridgeDevice& d = platform::g_found[index];
    const std::string* text = nullptr;
    switch (kind) {
        case SI_RETURN_SERIAL_NUMBER:
            text = &d.serial;
            break;
        case SI_RETURN_DESCRIPTION:
            text = &d.description;
            break;
        case SI_RETURN_LINK_NAME:
            text = &d.path;
            break;
        case SI_RETURN_VID:
            text = &d.vendorId;
            break;
        case SI_RETURN_PID:
            text = &d.productId;
            break;
        default:
            return SI_INVALID_PARAMETER;
    }
    // Longer text is cut to 255 bytes to leave room for the zero. The buffer needs the text's
    // length plus one, at most 256 bytes.
    const std::size_t n = std::min<std::size_t>(text->size(), SI_MAX_DEVICE_STRLEN - 1);
    std::memcpy(buffer, text->data(), n);
    static_cast<char*>(buffer)[n] = 0;
    return SI_SUCCESS;
}

// Opens the bridge at an index of the last count. On failure `*handle` is left untouched.
SI_STATUS SI_Open(DWORD index, SI_HANDLE* handle) {
    if (!handle) return SI_INVALID_PARAMETER;
    std::string path;
    {
        // The path is copied out so that opening the terminal, which may take time, does not hold
        // the lock.
        std::lock_guard<std::mutex> lock(platform::g_mutex);
        if (index >= platform::g_found.size()) return SI_DEVICE_NOT_FOUND;
        path = platform::g_found[index].path;
    }
    auto* h = new UsbBridgeHandle;
    if (const int err = h->tty.Open(path); err != 0) {
        delete h;
        // A bridge unplugged since the count shows up as one of these three errors; others, such
        // as missing permission, become the system error.
        return (err == ENOENT || err == ENXIO || err == ENODEV) ? SI_DEVICE_NOT_FOUND : SI_SYSTEM_ERROR_CODE;
    }
    *handle = h;
    return SI_SUCCESS;
}

SI_STATUS SI_Close(SI_HANDLE handle) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    // Destroys the TtyDevice along with the settings; the caller's pointer is dead from here on.
    delete handle;
    return SI_SUCCESS;
}

SI_STATUS SI_Read(SI_HANDLE handle, void* buffer, DWORD count, DWORD* read, void*) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    if (!buffer || !read) return SI_INVALID_PARAMETER;
    *read = 0;
    if (count == 0) return SI_SUCCESS;
    std::size_t done = 0;
    // The deadline is one point in time for the whole request, not a fresh wait for each byte.
    const Result r = handle->tty.Read(static_cast<BYTE*>(buffer), count, done,
                                      platform::TtyDevice::Clock::now() + Ms(platform::g_readTimeout.load()));
    *read = static_cast<DWORD>(done);
    return StatusFromResult(r, SI_READ_ERROR);
}

SI_STATUS SI_Write(SI_HANDLE handle, const void* buffer, DWORD count, DWORD* written, void*) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    if (!buffer || !written) return SI_INVALID_PARAMETER;
    std::size_t done = 0;
    const Result r = handle->tty.Write(static_cast<const BYTE*>(buffer), count, done,
                                       platform::TtyDevice::Clock::now() + Ms(platform::g_writeTimeout.load()));
    *written = static_cast<DWORD>(done);
    // Caught before StatusFromResult, which would call a time-out a success. `written` already
    // holds the bytes that did go out.
    if (r == Result::TimedOut) return SI_WRITE_TIMED_OUT;
    if (r == Result::HungUp) return SI_WRITE_ERROR;
    return StatusFromResult(r, SI_WRITE_ERROR);
}

SI_STATUS SI_FlushBuffers(SI_HANDLE handle, BYTE flushTransmit, BYTE flushReceive) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    return handle->tty.Flush(flushTransmit != 0, flushReceive != 0) ? SI_SUCCESS : SI_DEVICE_IO_FAILED;
}

SI_STATUS SI_SetTimeouts(DWORD readTimeout, DWORD writeTimeout) {
    platform::g_readTimeout = readTimeout;
    platform::g_writeTimeout = writeTimeout;
    return SI_SUCCESS;
}

SI_STATUS SI_CheckRXQueue(SI_HANDLE handle, DWORD* queued, DWORD* queueStatus) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    if (!queued || !queueStatus) return SI_INVALID_PARAMETER;
    const int n = handle->tty.Queued();
    if (n < 0) return SI_DEVICE_IO_FAILED;
    // Bytes that arrived before a hang-up are still reported; the failure appears only once the
    // queue is empty.
    if (n == 0 && handle->tty.HungUp()) return SI_DEVICE_IO_FAILED;
    *queued = static_cast<DWORD>(n);
    *queueStatus = n > 0 ? SI_RX_READY : SI_RX_EMPTY;
    return SI_SUCCESS;
}

SI_STATUS SI_SetBaudRate(SI_HANDLE handle, DWORD baud) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    if (!platform::TtyDevice::IsSupportedBaud(baud)) return SI_INVALID_BAUDRATE;
    if (!handle->tty.SetLine(baud, handle->byteSize, handle->parity, handle->stopBits)) return SI_DEVICE_IO_FAILED;
    // Stored only after the terminal took it, so a refused rate does not come back with the next
    // SI_SetLineControl.
    handle->baud = baud;
    return SI_SUCCESS;
}

SI_STATUS SI_SetLineControl(SI_HANDLE handle, WORD lineControl) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    // For example 0x0712 splits into 2 (two stop bits), 1 (odd parity) and 7 data bits; 0x0800 is
    // eight data bits, no parity, one stop bit.
    const BYTE stopBits = lineControl & 0x0F;
    const BYTE parity = (lineControl >> 4) & 0x0F;
    const BYTE byteSize = static_cast<BYTE>(lineControl >> 8);
    if (stopBits > 2 || parity > 4 || byteSize < 5 || byteSize > 8) return SI_INVALID_PARAMETER;
    if (!handle->tty.SetLine(handle->baud, byteSize, parity, stopBits)) return SI_DEVICE_IO_FAILED;
    handle->byteSize = byteSize;
    handle->parity = parity;
    handle->stopBits = stopBits;
    return SI_SUCCESS;
}

// The bridge's general-purpose pins are not reachable through its terminal.
SI_STATUS SI_ReadLatch(SI_HANDLE handle, BYTE* latch) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    if (!latch) return SI_INVALID_PARAMETER;
    return SI_FUNCTION_NOT_SUPPORTED;
}

SI_STATUS SI_WriteLatch(SI_HANDLE handle, BYTE, BYTE) {
    if (!ValidHandle(handle)) return SI_INVALID_HANDLE;
    return SI_FUNCTION_NOT_SUPPORTED;
}
