#pragma once
// What the Morvane modules' page tests on the device view share for the real-time page: the
// simulated device serving the scripted buffer of a counter the test sets, and a record's files
// read back against the scripted buffers (or the 250/5 filler) through the module's own reading
// of a frame into its eleven files.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"
#include "tools/devsim/modules/tern/TernMemory.h"

namespace screenkit {

template <class Base, class Device>
class RealTimeOnDevice : public Base {
protected:
    using Base::Base;
    using FrameFiles = std::array<BYTE, 11> (*)(const std::uint8_t* frame);

    // The device serves the buffer of `counter` once, then is busy; returns once the worker has
    // read it and two more requests after it, with every posted update taken.
    template <class Screen>
    void Serve(Screen& s, int counter) {
        const int before = s.sim->FramesReceived('p');
        s.Device([counter](Device& d) {
            d.realTimeScripted = true;
            d.realTimeCounters.push_back(counter);
            return 0;
        });
        ASSERT_TRUE(this->Until([&] {
            const bool served = s.Device([](Device& d) { return d.realTimeCounters.empty(); });
            return served && s.sim->FramesReceived('p') >= before + 6;
        }));
        this->driver.Pump();
    }
    // Every file of a real-time record: `units` buffers, each a counter's scripted bytes or (-1)
    // the 250/5 filler; `files` the extensions in file order.
    static void CheckRealTimeRecord(const std::filesystem::path& base, const std::vector<int>& units,
                                    const std::vector<std::string>& files, FrameFiles expected) {
        for (std::size_t file = 0; file < files.size(); ++file) {
            SCOPED_TRACE(files[file]);
            std::ifstream in(base.string() + "." + files[file], std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_EQ(bytes.size(), units.size() * 250);
            for (std::size_t u = 0; u < units.size(); ++u) {
                const std::vector<std::uint8_t> buffer = devsim::tern::ScriptedBuffer(std::max(units[u], 0));
                for (std::size_t k = 0; k < 250; ++k) {
                    const BYTE want = units[u] < 0 ? (k % 2 == 0 ? 250 : 5) : expected(&buffer[2 + 6 * k])[file];
                    ASSERT_EQ(static_cast<BYTE>(bytes[u * 250 + k]), want) << u << " " << k;
                }
            }
        }
    }
};

}  // namespace screenkit
