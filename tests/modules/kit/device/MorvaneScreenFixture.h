#pragma once
// A Morvane-platform device screen (Osprey, Bilevel) on the kit's screen fixture: the link
// settings these screens are tested with, the hand-over after the frame's first update, and a
// scratch data folder for their recordings. Each module's fixture names its screen, data and
// simulated device (screenkit::ScreenOf's configuration).

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/modules/kit/device/ScreenFixture.h"

namespace screenkit::morvane {

// The screen handed the link after the frame's first update. With `deviceFound` false the link
// worker is handed over as if it had not found the device.
template <class M>
class Screen : public ScreenOf<M> {
public:
    Screen(std::uint8_t model, const std::function<void(typename M::Device&)>& prepare, bool deviceFound)
        : ScreenOf<M>({.model = model, .deviceFound = deviceFound, .handOver = HandOver::kAfterUpdate}, prepare) {}
};

// A scratch folder beside the "program" for the recordings' "DATA" and "ACQ_AUTO.INI".
class DataFolder {
public:
    explicit DataFolder(const std::string& stem) {
        std::string pattern = "/tmp/" + stem + "XXXXXX";
        if (::mkdtemp(pattern.data())) root = pattern;
        ::setenv("HERON_DATA_DIR", root.c_str(), 1);
    }
    ~DataFolder() {
        ::unsetenv("HERON_DATA_DIR");
        if (!root.empty()) fs::remove_all(root);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    fs::path Data() const { return root / "DATA"; }
    fs::path root;
};

// The serial link on COM1 at 38400, and the program's settings in a scratch file.
class ScreenTest : public screenkit::ScreenTest {
protected:
    explicit ScreenTest(const std::string& profileStem)
        : screenkit::ScreenTest("Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n", profileStem) {}
};

}  // namespace screenkit::morvane
