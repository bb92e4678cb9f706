#pragma once
// A Tern command set against its simulated device over a pseudo-terminal on COM1: the texts the
// device received, its state changed under the simulator's lock, its answers replaced, faults.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace tern_test {

using Texts = std::vector<std::string>;

inline devsim::Fault MakeFault(devsim::Fault::Kind kind, std::size_t index = 0, const std::string& text = {}) {
    devsim::Fault f;
    f.kind = kind;
    f.index = index;
    f.text = text;
    return f;
}

// A fault on the line and the failure it ends in.
struct FaultCase {
    devsim::Fault fault;
    int error;
};
// The faults a fixed-length answer meets, its carriage return at byte `end` from 0.
inline std::vector<FaultCase> FixedAnswerFaults(std::size_t end) {
    using devsim::Fault;
    return {
        {MakeFault(Fault::Kind::ErrorAnswer, 0, "02"), PROTOCOL_LINK_ERROR},  // a fixed-length answer: time-out
        {MakeFault(Fault::Kind::BadChecksum), PROTOCOL_ANSWER_CHECKSUM},
        {MakeFault(Fault::Kind::DropByte, 10), PROTOCOL_LINK_ERROR},
        {MakeFault(Fault::Kind::CorruptByte, end), PROTOCOL_LINK_ERROR},
        {MakeFault(Fault::Kind::CorruptByte, 8), PROTOCOL_ANSWER_CHECKSUM},
        {MakeFault(Fault::Kind::Silent), PROTOCOL_LINK_ERROR},
        {MakeFault(Fault::Kind::NoTerminator), PROTOCOL_LINK_ERROR},
    };
}

// `install` makes the simulator the module's device of the model byte `model`.
template <class Protocol, class Device, std::shared_ptr<Device> (*install)(devsim::DeviceSimulator&, std::uint8_t),
          std::uint8_t model>
class ProtocolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        protocol.Build();
        sim.ClearReceived();
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // The texts the device received since the last call.
    Texts Sent() {
        Texts texts = sim.Received();
        sim.ClearReceived();
        return texts;
    }
    template <class F>
    void OnDevice(F&& f) {
        sim.Update([&](devsim::DeviceState&) { f(*device); });
    }
    // Each fault of `FixedAnswerFaults(end)` ends in its failure: `attempt` runs the command on
    // fresh objects, checks that nothing was stored and returns the failure's code.
    template <class Attempt>
    void ExpectFixedAnswerFaults(std::size_t end, Attempt&& attempt) {
        for (const FaultCase& c : FixedAnswerFaults(end)) {
            sim.Inject(c.fault);
            EXPECT_EQ(attempt(), c.error) << static_cast<int>(c.fault.kind);
            sim.ClearFaults();
            protocol.Echo(500);  // the line is clean again
        }
    }
    // Makes the device answer `letter` with exactly `text`.
    void Answer(char letter, const std::string& text) {
        sim.Register(letter, [text](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
            return devsim::Reply::Answer(text);
        });
    }

    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    std::shared_ptr<Device> device = install(sim, model);
    Protocol protocol;
};

}  // namespace tern_test
