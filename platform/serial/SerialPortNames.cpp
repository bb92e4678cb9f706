/*
 * Turns a port name or number into a device path. A COM name is parsed to its number, which is
 * looked up in the program's table, then the environment, then the fixed ttyS scheme; an empty
 * result means no such port. The table is shared by all threads, so each access holds g_mutex.
 */
#include "platform/serial/SerialPortNames.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
std::map<int, std::string>& Mapping() {
    static std::map<int, std::string> mapping;
    return mapping;
}

char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

std::string SerialDeviceForNumber(int number) {
    if (number < 1) return {};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = Mapping().find(number);
        if (it != Mapping().end()) return it->second;
    }
    const std::string var = "HERON_COM" + std::to_string(number);
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(var.c_str()); env && *env) return env;
    // COM4 gives /dev/ttyS3, since ttyS counts from 0.
    return "/dev/ttyS" + std::to_string(number - 1);
}

std::string SerialDeviceForName(std::u16string_view name) {
    if (!name.empty() && name.front() == u'/') {
        std::string path;
        for (char16_t c : name) {
            if (c == 0 || c > 0x7F) return {};  // device paths are plain ASCII
            path += static_cast<char>(c);
        }
        return path;
    }
    if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
    if (name.size() < 4 || Upper(name[0]) != u'C' || Upper(name[1]) != u'O' || Upper(name[2]) != u'M') return {};
    int number = 0;
    for (char16_t c : name.substr(3)) {
        // The bound is tested before each digit is added, so the number stays at most 1000009 and
        // cannot overflow an int.
        if (c < u'0' || c > u'9' || number > 100000) return {};
        number = number * 10 + (c - u'0');
    }
    return SerialDeviceForNumber(number);
}

void SetSerialDevice(int number, const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (path.empty())
        Mapping().erase(number);
    else
        Mapping()[number] = path;
}

void ClearSerialDevices() {
    std::lock_guard<std::mutex> lock(g_mutex);
    Mapping().clear();
}

}  // namespace platform
