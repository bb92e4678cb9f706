#pragma once
// What the link tests share: a settings file of the test's own, a simulated device put on a COM
// number or named as the USB bridge, and the catching of the link's exceptions.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/CException.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/serial/UsbXpress.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/protocol/LinkSettings.h"
#include "wren/protocol/ProtocolException.h"

namespace linktest {

using Clock = std::chrono::steady_clock;

inline long ElapsedMs(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// "Wren.ini" of this test process only, holding the given lines under [Serial port].
class SettingsFile {
public:
    explicit SettingsFile(const std::string& lines, bool withSection = true)
        : m_path("/tmp/heron-wren-" + std::to_string(::getpid()) + ".ini") {
        std::ofstream out(m_path, std::ios::binary);
        if (withSection) out << "[Serial port]\r\n";
        out << lines;
        out.close();
        wren::settings::SetFilePath(CString::FromUtf8(m_path));
    }
    ~SettingsFile() {
        std::remove(m_path.c_str());
        wren::settings::SetFilePath(CString());
    }
    std::string Read() const {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string m_path;
};

inline devsim::DeviceSimulator::Options Device(bool echo, unsigned speed) {
    devsim::DeviceSimulator::Options o;
    o.echo = echo;
    o.speed = speed;
    return o;
}

inline void OnCom(int number, const devsim::DeviceSimulator& sim) {
    platform::SetSerialDevice(number, sim.SlavePath());
}

inline void AsBridge(const devsim::DeviceSimulator& sim, const char* product = "8357") {
    platform::SetUsbBridgeDevices({{sim.SlavePath(), "10c4", product, "", ""}});
}

// The codes of a protocol failure, or thrown == false.
struct Failure {
    bool thrown = false;
    int error = 0;
    int link = 0;
};

template <class F>
Failure CatchProtocol(F&& f) {
    try {
        f();
    } catch (ProtocolException* e) {
        const Failure failure{true, e->GetProtocolError(), e->GetLinkError()};
        e->Delete();
        return failure;
    }
    return {};
}

// The code of a link failure that is not a protocol failure, or -1.
template <class F>
int CatchLink(F&& f) {
    try {
        f();
    } catch (ProtocolException* e) {
        e->Delete();
        return -2;
    } catch (CSerialLinkException* e) {
        const int code = e->GetLinkError();
        e->Delete();
        return code;
    }
    return -1;
}

}  // namespace linktest
