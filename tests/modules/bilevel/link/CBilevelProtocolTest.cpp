// The Morvane bilevel command set against the simulated Maple and MapleST over a pseudo-terminal:
// the texts the device received, the values decoded and the failures; then through the link
// worker that found the device on a serial port and on the USB bridge.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modules/bilevel/link/CBilevelProtocol.h"
#include "tests/modules/kit/tern/ProtocolContract.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using bilevel::CBilevelProtocol;
using CBilevelSample = modkit::DeviceSample;
using devsim::DeviceState;
using devsim::Fault;
using devsim::bilevel::BilevelDevice;
using devsim::bilevel::Layout;
using linktest::CatchProtocol;
using tern_test::MakeFault;
using tern_test::Texts;

class BilevelProtocol
    : public tern_test::ProtocolFixture<CBilevelProtocol, BilevelDevice, devsim::bilevel::Install, '%'> {
public:
    static constexpr INT_PTR kStreamFrameBytes = 24;
};

TEST_F(BilevelProtocol, SamplesAreScaledWithTheirSpareByteAndAveraged) {
    // Pressure, speed, prescribed pressure, flow, temperature, a spare byte, base, leaks.
    sim.Update([](DeviceState& d) { d.adcSamples = {40, 150, 75, 90, 37, 0xEE, 104, 103}; });
    CBilevelSample one;
    protocol.GetSample(one);
    EXPECT_EQ(Sent(), (Texts{"@F"}));
    EXPECT_EQ(one.GetPressure(), 80u);
    EXPECT_EQ(one.GetBlowerSpeed(), 400u);
    EXPECT_EQ(one.GetPrescribedPressure(), 150u);
    EXPECT_EQ(one.GetFlow(), static_cast<std::uint32_t>(-30));  // (90 - 100) x 3
    EXPECT_EQ(one.GetBlowerTemperature(), 37u);
    EXPECT_EQ(one.GetFLBase(), 12u);
    EXPECT_EQ(one.GetLeaks(), 9u);

    CArray<CBilevelSample> samples;
    protocol.GetSamples(samples, 100, 50);
    EXPECT_EQ(samples.GetSize(), 3);
    CArray<CBilevelSample> two;
    CBilevelSample a, b;
    a.SetPressure(10);
    a.SetFlow(7);
    b.SetPressure(11);
    two.Add(a);
    two.Add(b);
    const CBilevelSample mean = protocol.ProcessAverageSample(two);
    EXPECT_EQ(mean.GetPressure(), 11u);  // 10.5, half away from zero
    EXPECT_EQ(mean.GetFlow(), 0u);

    // A period of 0 would never end; the mean of nothing has no value.
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSamples(samples, 100, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(CatchProtocol([&] { protocol.ProcessAverageSample(CArray<CBilevelSample>()); }).error, PROTOCOL_ERROR_02);
}

TEST_F(BilevelProtocol, EraseCommandsSendTheirCodes) {
    using P = CBilevelProtocol;
    const struct {
        void (P::*erase)();
        const char* text;
    } cases[] = {
        {&P::EraseAll, "@oFF"},
        {&P::EraseSession, "@o01"},
        {&P::EraseGlobalCompliance, "@o02"},
        {&P::ResetToDefaultSettings, "@o04"},
        {&P::EraseInfoErrorStack, "@o08"},
        {&P::EraseReminders, "@o10"},
        {&P::ErasePatientInfo, "@o20"},
        {&P::EraseDevicePrivateSettings, "@o40"},
        {&P::EraseSettingsConfig, "@o80"},
    };
    for (const auto& c : cases) {
        (protocol.*c.erase)();
        EXPECT_EQ(Sent(), (Texts{c.text}));
    }
    protocol.Reset10secondRealTimeBufferCounter();
    EXPECT_EQ(Sent(), (Texts{"@q"}));
}

TEST_F(BilevelProtocol, MemoryIsDescribedAndReadFromItsBase) {
    UINT size = 0, ring = 0, ringSize = 0, current = 0;
    protocol.GetSRAMSizeAdr(size, ring, ringSize, current);
    EXPECT_EQ(size, Layout::kMapleWords);
    EXPECT_EQ(ring, Layout::kRing);
    EXPECT_EQ(ringSize, Layout::kBase + Layout::kMapleWords - 1 - Layout::kRing);
    int headerFields = 0;
    protocol.GetSessionSize(headerFields);
    EXPECT_EQ(headerFields, 42);

    // The session in progress: its header where "@w" says, pointing at the newest stored session.
    UINT length = 0, address = 0;
    protocol.GetSizeAdrCurrentSession(length, address);
    EXPECT_EQ(address, Layout::kCurrentSession);
    CByteArray header;
    protocol.GetRAMdata(0, address, length, header);
    ASSERT_EQ(header.GetSize(), 84);
    const UINT previous = (header[40] << 8 | header[41]) | (header[42] << 8 | header[43]) << 16;
    CByteArray marker;
    protocol.GetRAMdata(0, previous, 2, marker);
    ASSERT_EQ(marker.GetSize(), 4);
    EXPECT_EQ(marker[1], 0xFE);
    EXPECT_EQ(marker[3], 0xA1);

    // The settings stack: ten entries of 13 units.
    int stack = 0, entries = 0, entrySize = 0, newest = 0;
    protocol.GetSettingsStackData(stack, entries, entrySize, newest);
    EXPECT_EQ(stack, static_cast<int>(Layout::kSettingsStack));
    EXPECT_EQ(entries, 10);
    EXPECT_EQ(entrySize, 13);

    // The pressure-scale word lies past the memory "@Y" describes.
    Sent();
    CByteArray word;
    protocol.GetRAMdata(0, 0x17FFFF, 1, word);
    EXPECT_EQ(Sent(), (Texts{"@U017FFFF0001"}));
    ASSERT_EQ(word.GetSize(), 2);
    EXPECT_EQ(word[1], 0x01);
}

TEST_F(BilevelProtocol, InjectedFaultsEndInTheirFailures) {
    // The information and error stack: 63 bytes up to its carriage return.
    const struct {
        Fault fault;
        int error;
    } cases[] = {
        {MakeFault(Fault::Kind::ErrorAnswer, 0, "02"), PROTOCOL_LINK_ERROR},  // a fixed-length answer: time-out
        {MakeFault(Fault::Kind::BadChecksum), PROTOCOL_ANSWER_CHECKSUM},
        {MakeFault(Fault::Kind::DropByte, 10), PROTOCOL_LINK_ERROR},
        {MakeFault(Fault::Kind::CorruptByte, 62), PROTOCOL_LINK_ERROR},  // the carriage return
        {MakeFault(Fault::Kind::CorruptByte, 8), PROTOCOL_ANSWER_CHECKSUM},
        {MakeFault(Fault::Kind::Silent), PROTOCOL_LINK_ERROR},
        {MakeFault(Fault::Kind::NoTerminator), PROTOCOL_LINK_ERROR},
    };
    for (const auto& c : cases) {
        sim.Inject(c.fault);
        CByteArray stack;
        EXPECT_EQ(CatchProtocol([&] { protocol.GetInfoErrorStack(stack); }).error, c.error)
            << static_cast<int>(c.fault.kind);
        EXPECT_EQ(stack.GetSize(), 0) << static_cast<int>(c.fault.kind);
        sim.ClearFaults();
        protocol.Echo(500);  // the line is clean again
    }
    // An error answer to a command read up to its carriage return is mapped.
    sim.Inject(MakeFault(Fault::Kind::ErrorAnswer, 0, "03"));
    EXPECT_TRUE(CatchProtocol([&] { protocol.Reset10secondRealTimeBufferCounter(); }).thrown);
}

// Through the link worker that found the device, as the program hands it over.
struct LinkCase {
    bool usb;
    std::uint8_t model;
};

class BilevelOnTheLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(BilevelOnTheLink, TheFoundDeviceAnswersTheCommandSet) {
    const LinkCase c = GetParam();
    // The serial case is an outside port at 115,200 baud, which does not echo.
    linktest::SettingsFile settings(c.usb ? "Port type=2\r\nUSBSpeed=921600\r\n"
                                          : "Port type=3\r\nBTPort=COM1\r\nBTBaudRate=115200\r\n");
    devsim::DeviceSimulator sim(linktest::Device(false, c.usb ? 921600 : 115200));
    devsim::bilevel::Install(sim, c.model);
    if (c.usb)
        linktest::AsBridge(sim);
    else
        linktest::OnCom(1, sim);
    ProtocolRSThread worker;
    worker.CreateDeviceThread(c.usb ? CSerialLink::PORT_USB : CSerialLink::PORT_RS232);
    ASSERT_TRUE(worker.IsBegin());
    worker.RunThread();
    worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
    const auto start = linktest::Clock::now();
    while (worker.GetType() != ProtocolRSThread::THREAD_IDLE && linktest::ElapsedMs(start) < 20000) Sleep(10);
    ASSERT_TRUE(worker.m_bDeviceFound.load());
    EXPECT_EQ(worker.GetDeviceType(), c.model);

    CBilevelProtocol protocol;
    worker.SetThreadProtocol(&protocol);
    int headerFields = 0;
    CBilevelSample sample;
    const linktest::Failure f = CatchProtocol([&] {
        protocol.GetSessionSize(headerFields);
        protocol.GetSample(sample);
    });
    EXPECT_FALSE(f.thrown) << f.error << " " << f.link;
    EXPECT_EQ(headerFields, 42);
    EXPECT_EQ(sample.GetLeaks(), 9u);
    // A whole download block at the line's pace.
    CByteArray block;
    EXPECT_FALSE(CatchProtocol([&] { protocol.GetRAMdata(0, Layout::kBase, 0x4000, block); }).thrown);
    EXPECT_EQ(block.GetSize(), 2 * 0x4000);
    worker.SetThreadProtocol(nullptr);
    worker.Kill();
    platform::ClearSerialDevices();
    platform::SetUsbBridgeDevices({});
}

INSTANTIATE_TEST_SUITE_P(SerialAndUsb, BilevelOnTheLink, ::testing::Values(LinkCase{false, '%'}, LinkCase{true, '&'}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                             return std::string(info.param.usb ? "Usb" : "Serial") +
                                    (info.param.model == '&' ? "MapleST" : "Maple");
                         });

}  // namespace

namespace tern_test {

INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, ProtocolContract, ::testing::Types<BilevelProtocol>);

}  // namespace tern_test
