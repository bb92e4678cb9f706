// The Morvane bilevel command set against the simulated Maple and MapleST over a pseudo-terminal:
// the texts the device received, the values decoded and the failures; then through the link
// worker that found the device on a serial port and on the USB bridge.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modules/bilevel/link/CBilevelProtocol.h"
#include "tests/modules/kit/tern/BilevelProtocolContract.h"
#include "tests/modules/kit/tern/ProtocolContract.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/Personality.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using bilevel::CBilevelData;
using bilevel::CBilevelProtocol;
using bilevel::CBilevelSample;
using bilevel::CBILSettings;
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
    using Data = CBilevelData;
    using DeviceModel = BilevelDevice;
    static constexpr INT_PTR kStreamFrameBytes = 24;
    static constexpr std::size_t kConfigurationEnd = 35;
    static constexpr std::size_t kStatusByte = 13;
    static constexpr const char16_t* kDisplayWithZero = u"MOR\bANE   MAPLE ";
    static constexpr const char* kHoldTexts[] = {"@#505096322878730504020F2D0002", "@#64649632647873050402002D0003",
                                                 "@#78789632787873050402002D0002"};
    // 13 values, then the flags: ramp 0x40, compliance 0x02, online 0x01.
    static constexpr const char* kWrittenConfiguration = "@#505096322878730504020F2D0843";

    static CBilevelData Maple() {
        CBilevelData data;
        data.SetDeviceType(MORVANE_MAPLE);
        return data;
    }
    static tern_test::Fields ModuleConfigurationFields(const CBILSettings&) { return {}; }
    // Comfort third, the minimum pressure at byte 25.
    static tern_test::Fields ModuleDefaultFields(const CBILSettings& d) { return {{d.GetMinPressure(), 25}}; }
};

TEST_F(BilevelProtocol, TheOtherModelIsRefusedBeforeTheConfigurationIsRead) {
    // The device says 107: a MapleST data object reads nothing.
    CBilevelData st;
    st.SetDeviceType(MORVANE_MAPLEST);
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceCurrentConfiguration(st); }).error, PROTOCOL_ERROR_03);
    EXPECT_EQ(Sent(), (Texts{"@g"}));
    EXPECT_EQ(st.CurrentSettings().GetSessionCount(), 0u);
}

TEST_F(BilevelProtocol, StatusBitsOfTheConfiguration) {
    // The ramp is 0x04 here; 0x40, its bit in "@#", means nothing in "@!".
    const struct {
        std::uint8_t status;
        int ramp, compliance, online;
    } cases[] = {{0x07, 1, 1, 1}, {0x04, 1, 0, 0}, {0x02, 0, 1, 0}, {0x01, 0, 0, 1}, {0x40, 0, 0, 0}};
    for (const auto& c : cases) {
        OnDevice([&](BilevelDevice& b) { b.configuration[13] = c.status; });
        CBilevelData data;
        protocol.GetDeviceCurrentConfiguration(data);
        const CBILSettings& s = data.CurrentSettings();
        EXPECT_EQ(s.IsRampActivated(), c.ramp) << int(c.status);
        EXPECT_EQ(s.IsComplianceActivated(), c.compliance) << int(c.status);
        EXPECT_EQ(s.IsOnline(), c.online) << int(c.status);
    }
}

TEST_F(BilevelProtocol, TheMapleSTIsPlayedWhenItsModelIsGiven) {
    sim.Update([](DeviceState& s) { s.deviceType = 38; });  // "--model 2440"
    const devsim::InstallPersonality install = devsim::FindPersonality("bilevel");
    ASSERT_NE(install, nullptr);
    install(sim);
    CBilevelData data;
    data.SetDeviceType(MORVANE_MAPLEST);
    protocol.GetDeviceCurrentConfiguration(data);
    EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 4u);
    EXPECT_EQ(data.CurrentSettings().GetLCD(), CString(u"MORVANE MAPLEST "));
}

TEST_F(BilevelProtocol, UserConfigurationHumidifierByteFollowsTheVersionAndTheFlags) {
    const struct {
        const char16_t* version;
        int permanent, validated;
        const char* humidifier;
    } cases[] = {
        {u"", 1, 0, "22"},              // no version: the state bits go
        {u"VER: B010300", 1, 0, "22"},  // 1.03: permanent
        {u"VER: B010300", 0, 1, "32"},  // validated
        {u"VER: B010300", 0, 0, "12"},  // neither
        {u"VER: B010200", 1, 1, "02"},  // 1.02: the level alone
    };
    for (const auto& c : cases) {
        CBilevelData data;
        CBILSettings& s = data.CurrentSettings();
        s.SetSoftVersion(CString(c.version));
        s.SetPressureUnit(PRESSURE_UNIT_HPA);
        s.SetLanguage(static_cast<CPAP_LANGUAGE>(3));
        s.SetLanguageDefined(0x12345678);
        s.SetReminderFilterFlag(true);
        s.SetReminderMaskFlag(true);
        s.SetReminderFilter(6);
        s.SetReminderMask(12);
        s.SetReminderMemoryCard(3);
        s.SetLCDContrast(7);
        s.SetHumidifierSetting(2);
        s.SetPermanentHH(c.permanent);
        s.SetValidatedHH(c.validated);
        protocol.SetUserConfig(data);
        EXPECT_EQ(Sent(), (Texts{std::string("@cFF0312345678C060C000307") + c.humidifier}))
            << CString(c.version).ToUtf8() << " " << c.permanent << c.validated;
    }

    // A new record's language mask is 0, not whatever memory held.
    CBilevelData fresh;
    protocol.SetUserConfig(fresh);
    EXPECT_EQ(Sent().front().substr(6, 8), "00000000");

    // A reminder period wider than a byte is refused before anything goes out.
    fresh.CurrentSettings().SetReminderService(300);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetUserConfig(fresh); }).error, PROTOCOL_ERROR_02);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BilevelProtocol, UserSettingsKeepADateOfZerosAndStopAtAMonthOf13) {
    CBilevelData data;
    CBILSettings& s = data.CurrentSettings();
    const CMyOleDateTime kept(2023, 1, 2, 0, 0, 0);
    s.SetNextReminderMemoryCard(kept);
    protocol.GetDeviceUserSettings(data);
    EXPECT_EQ(Sent(), (Texts{"@d"}));
    EXPECT_EQ(s.GetLanguageDefined(), 0x3FFu);
    EXPECT_EQ(s.GetNextReminderFilter(), CMyOleDateTime(2024, 9, 1, 0, 0, 0));
    EXPECT_EQ(s.GetReminderMask(), 12u);
    // The card reminder's date is 00/00/00: its value stored, the date left as it was.
    EXPECT_EQ(s.GetReminderMemoryCard(), 0u);
    EXPECT_EQ(s.GetNextReminderMemoryCard(), kept);
    EXPECT_EQ(s.GetHumidifierSetting(), 1);
    EXPECT_EQ(s.IsPermanentHH(), 1);

    // A month of 13 on the mask reminder: 109 after the filter reminder and the mask's period
    // were stored.
    OnDevice([](BilevelDevice& b) {
        b.userSettings[10] = 9;
        b.userSettings[16] = 13;
    });
    CBilevelData bad;
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceUserSettings(bad); }).error, PROTOCOL_BAD_DATE);
    EXPECT_EQ(protocol.GetMsgStrID(), 2311u);
    EXPECT_EQ(bad.CurrentSettings().GetReminderFilter(), 9u);
    EXPECT_EQ(bad.CurrentSettings().GetReminderMask(), 12u);
    EXPECT_EQ(bad.CurrentSettings().GetReminderService(), CBILSettings().GetReminderService())
        << "nothing after the date";
}

// The 23 values of a programmed set in the order they go out.
void FillSet(CBILSettings& s, const int (&v)[23]) {
    s.SetConsPressure(v[0]);
    s.SetPatientPressure(static_cast<unsigned>(v[1]));
    s.SetComfortPressure(static_cast<DWORD>(v[2]));
    s.SetRampTime(static_cast<DWORD>(v[3]));
    s.SetMaxRampTime(static_cast<DWORD>(v[4]));
    s.SetEnableDisableFlag(v[5]);
    s.SetHighPressureSetting(v[6]);
    s.SetLowPressureSetting(v[7]);
    s.SetBackUpFrequency(v[8]);
    s.SetIERatio(v[9]);
    s.SetSensibiliteInspiBil(v[10]);
    s.SetSensibiliteExpiBil(v[11]);
    s.SetRiseTime(v[12]);
    s.SetNormalLimit(v[13]);
    s.SetFlowLimit(v[14]);
    s.SetExpertLimit(v[15]);
    s.SetSurfaceLimit(v[16]);
    s.SetTempsMiniRonflHaut(v[17]);
    s.SetPourcentDimAmpHypop(v[18]);
    s.SetTpsMiniHypop(v[19]);
    s.SetTpsPause(v[20]);
    s.SetPourcentDimAmpPause(v[21]);
    s.SetSeuilDetPauseCentrale(v[22]);
}

TEST_F(BilevelProtocol, AProgrammedSetIsWrittenInTwoHalvesIntoItsSlot) {
    CBilevelData data;
    CBILSettings& s = data.CurrentSettings();
    // 25, then 2 to 23: 300 in all.
    FillSet(s, {25, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    s.SetConfigDateTime(CMyOleDateTime(2024, 6, 5, 7, 9, 0));
    protocol.SetConfigReglage(3, data);
    EXPECT_EQ(Sent(), (Texts{"@]A03"
                             "1902030405060708090A0B0C0D0E0F1011121314151617"
                             "0000"
                             "2C",
                             "@]B030506240709"}));
    OnDevice([](BilevelDevice& b) {
        const unsigned slot = Layout::kProgrammedSets + 3 * Layout::kSetSize;
        EXPECT_EQ(b.memory[slot + 0], 0x05);
        EXPECT_EQ(b.memory[slot + 2], 0x24);
        EXPECT_EQ(b.memory[slot + 4], 0x09);
        EXPECT_EQ(b.memory[slot + 5], 25);
        EXPECT_EQ(b.memory[slot + 27], 23);
        EXPECT_EQ(b.memory[slot + 30], 0x2C);
    });

    // The set number in hexadecimal in the first half, in decimal in the second.
    s.SetConfigDateTime(CMyOleDateTime(2031, 12, 24, 23, 59, 0));
    protocol.SetConfigReglage(7, data);
    Sent();
    OnDevice([](BilevelDevice& b) { b.setCount = 16; });
    protocol.SetConfigReglage(12, data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 5), "@]A0C");
    EXPECT_EQ(sent[1], "@]B122412312359");

    // Nothing goes out for a date that cannot be written, a value wider than a byte or a set
    // number past 99.
    const struct {
        int set;
        CMyOleDateTime date;
        int ipap;
    } refused[] = {
        {3, CMyOleDateTime(2024, 2, 30, 7, 9, 0), 150}, {3, CMyOleDateTime(999, 6, 5, 7, 9, 0), 150},
        {3, CMyOleDateTime(2024, 6, 5, 7, 9, 0), 256},  {100, CMyOleDateTime(2024, 6, 5, 7, 9, 0), 150},
        {-1, CMyOleDateTime(2024, 6, 5, 7, 9, 0), 150},
    };
    for (const auto& r : refused) {
        s.SetConfigDateTime(r.date);
        s.SetHighPressureSetting(r.ipap);
        EXPECT_EQ(CatchProtocol([&] { protocol.SetConfigReglage(r.set, data); }).error, PROTOCOL_ERROR_02)
            << r.set << " " << r.ipap;
        EXPECT_TRUE(Sent().empty()) << r.set;
    }
}

TEST_F(BilevelProtocol, TheHeldPressureIsTheMaskPressureInTenthsTruncated) {
    // The live variables' mask pressure (1/100 cmH2O, bytes 13 and 14) divided by 10.
    const struct {
        int hundredths;
        UINT asked;
        int reached;
    } cases[] = {{1259, 125, 1}, {1250, 125, 1}, {1249, 125, 0}, {305, 30, 1}};
    for (const auto& c : cases) {
        std::string answer("@?\x0C\xF0\x1F\x40\x03\xE8\x01\x90\x37\x00\x00", 13);
        answer += static_cast<char>((c.hundredths >> 8) & 0xFF);
        answer += static_cast<char>(c.hundredths & 0xFF);
        answer += '\0';
        Answer('?', answer);
        EXPECT_EQ(protocol.SetPressureAndWait(c.asked, 200), c.reached) << c.hundredths;
    }
}

TEST_F(BilevelProtocol, AnErrorAnswerToAConfigurationWriteIsMapped) {
    // "@#" is read up to its carriage return, so its error answer is told as one.
    sim.Inject(MakeFault(Fault::Kind::ErrorAnswer, 0, "03"));
    CBilevelData data;
    EXPECT_TRUE(CatchProtocol([&] { protocol.SetConfiguration(data); }).thrown);
}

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
    ExpectFixedAnswerFaults(62, [this] {
        CByteArray stack;
        const int error = CatchProtocol([&] { protocol.GetInfoErrorStack(stack); }).error;
        EXPECT_EQ(stack.GetSize(), 0);
        return error;
    });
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
INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, BilevelProtocolContract, ::testing::Types<BilevelProtocol>);

}  // namespace tern_test
