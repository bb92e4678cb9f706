// The bilevel command set against the simulated Petrel device over a pseudo-terminal: the texts
// the device received, the values decoded, what was written read back, and the failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/petrel/link/CTernBilProtocol.h"
#include "tests/modules/kit/tern/BilevelProtocolContract.h"
#include "tests/modules/kit/tern/ProtocolContract.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tools/devsim/modules/Personality.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"

namespace {

using devsim::DeviceState;
using devsim::Fault;
using devsim::petrel::Layout;
using devsim::petrel::PetrelDevice;
using linktest::CatchProtocol;
using petrel::CTernBilData;
using petrel::CTernBilProtocol;
using petrel::CTernBilSample;
using petrel::CTernBilSettings;

using tern_test::MakeFault;
using tern_test::Texts;

// Ties the real protocol class to a simulated device installed as '*', so each test sees both
// ends: the texts the device received, through Sent(), and the values the protocol decoded. The
// public constants and static functions are the interface for the shared contract suites
// instantiated at the end, so a rename here breaks those suites and not the tests in between.
class PetrelProtocol : public tern_test::ProtocolFixture<CTernBilProtocol, PetrelDevice, devsim::petrel::Install, '*'> {
public:
    using Data = CTernBilData;
    using DeviceModel = PetrelDevice;
    static constexpr INT_PTR kStreamFrameBytes = 25;
    static constexpr std::size_t kConfigurationEnd = 36;
    static constexpr std::size_t kStatusByte = 14;
    static constexpr const char16_t* kDisplayWithZero = u"SOM\bIVALE  MAPLE";
    // The calibration byte before the flags.
    static constexpr const char* kHoldTexts[] = {"@#505096322878730504020F2D000302", "@#64649632647873050402002D000303",
                                                 "@#78789632787873050402002D000302"};
    // The ramp flag of its own.
    static constexpr const char* kWrittenConfiguration = "@#505096322878730504020F2D080343";

    // The device type has to be set before a configuration is read, because the protocol compares
    // it with the device's own answer and refuses a mismatch. This type is the one that goes with
    // '*'.
    static CTernBilData Maple() {
        CTernBilData data;
        data.SetDeviceType(SOMNIVALE_MAPLE);
        return data;
    }
    // Each entry pairs a value taken from the record with the number it must equal.
    static tern_test::Fields ModuleConfigurationFields(const CTernBilSettings& s) {
        return {{s.GetCalibrationFlag(), 0x03}};
    }
    static tern_test::Fields ModuleDefaultFields(const CTernBilSettings& d) {
        return {{d.GetMinCPAPPressure(), 25}, {d.GetMinPressure(), 29}, {d.GetCalibrationFlag(), 30}};
    }

protected:
    template <class F>
    void Device(F&& f) {
        OnDevice(f);
    }
};

TEST_F(PetrelProtocol, ThePersonalityPlaysTheModelItIsGiven) {
    // The type is changed before the personality is installed again, since the installation takes
    // the model from the simulator's state. 43 is the code after '*', which is 42.
    sim.Update([](DeviceState& s) { s.deviceType = 43; });  // "--model 2490"
    const devsim::InstallPersonality install = devsim::FindPersonality("petrel");
    ASSERT_NE(install, nullptr);
    // The fixture has already installed '*', and this second installation replaces it. Without it
    // the read below would be refused, as the next test shows for the same record type.
    install(sim);
    CTernBilData data;
    data.SetDeviceType(SOMNIVALE_MAPLEST);
    protocol.GetDeviceCurrentConfiguration(data);
    EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 4u);
}

TEST_F(PetrelProtocol, AnotherModelIsRefusedBeforeTheConfigurationIsAsked) {
    CTernBilData data;
    data.SetDeviceType(SOMNIVALE_MAPLEST);  // the device says '*', 2480
    // A distinctive value is planted in the device's configuration, so that a read carried out in
    // spite of the mismatch has something to leave in the record.
    Device([](PetrelDevice& p) { p.configuration[0] = 99; });
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceCurrentConfiguration(data); }).error, PROTOCOL_ERROR_03);
    // Only the identity question went out. The comparison comes before the configuration request,
    // which is also why the record still has its default pressure.
    EXPECT_EQ(Sent(), (Texts{"@g"}));
    EXPECT_EQ(data.CurrentSettings().GetConsPressure(), CTernBilSettings().GetConsPressure());
}

// Writes distinct values, checks the exact text, then reads them back into a fresh record, so that
// an error made the same way in writing and reading still shows up in the text.
TEST_F(PetrelProtocol, UserConfigurationGoesOutAndComesBack) {
    CTernBilData data;
    CTernBilSettings& s = data.CurrentSettings();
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
    s.SetPermanentHH(1);
    protocol.SetUserConfig(data);
    // After FF come 03 for the language, 12345678 for the defined languages and a single digit C
    // with both reminder flags set. Then follow 06 for the filter, 0C for the mask (12), 00, 03
    // for the memory card, 07 for the contrast and 22 for the humidifier. The lone digit makes the
    // length odd, so the text can't be split into pairs from the start.
    EXPECT_EQ(Sent(), (Texts{"@cFF0312345678C060C00030722"}));

    CTernBilData back;
    protocol.GetDeviceUserSettings(back);
    const CTernBilSettings& b = back.CurrentSettings();
    EXPECT_EQ(b.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(b.GetLanguageDefined(), 0x12345678u);
    EXPECT_EQ(b.GetReminderMask(), 12u);
    // The byte went out as 22 for a setting of 2, so only the low four bits are compared.
    EXPECT_EQ(b.GetHumidifierSetting() & 0x0F, 2);
    EXPECT_EQ(b.IsPermanentHH(), 1);

    // A reminder month of 13 ends the command; the filter reminder read before it stays.
    Device([](PetrelDevice& p) { p.userSettings[16] = 13; });
    CTernBilData bad;
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceUserSettings(bad); }).error, PROTOCOL_BAD_DATE);
    // Decoding stores field by field and has no rollback: after PROTOCOL_BAD_DATE the record is
    // partly filled. The 6 is what the first half of this test left in the device.
    EXPECT_EQ(bad.CurrentSettings().GetReminderFilter(), 6u);
}

// One set takes two commands, values first and date second. The test follows them from the text
// into the device's memory, then checks the all-zero set and the inputs that must be refused
// before either command goes out.
TEST_F(PetrelProtocol, AProgrammedSetCarriesItsSumInTheFirstHalfAndItsDateInTheSecond) {
    CTernBilData data;
    CTernBilSettings& s = data.CurrentSettings();
    // Gives the settings consecutive numbers from base, or all zeros when base is 0. The order of
    // the calls is the order on the wire, so moving one line changes the expected text and the
    // memory checks.
    const auto fill = [&s](int base) {
        int v = base;
        const auto next = [&v, base] { return base == 0 ? 0 : v++; };
        s.SetConsPressure(next());
        s.SetPatientPressure(static_cast<unsigned>(next()));
        s.SetComfortPressure(static_cast<DWORD>(next()));
        s.SetRampTime(static_cast<DWORD>(next()));
        s.SetMaxRampTime(static_cast<DWORD>(next()));
        s.SetEnableDisableFlag(next());
        s.SetHighPressureSetting(next());
        s.SetLowPressureSetting(next());
        s.SetBackUpFrequency(next());
        s.SetIERatio(next());
        s.SetSensibiliteInspiBil(next());
        s.SetSensibiliteExpiBil(next());
        s.SetRiseTime(next());
        s.SetCalibrationFlag(next());
        s.SetNormalLimit(next());
        s.SetFlowLimit(next());
        s.SetExpertLimit(next());
        s.SetSurfaceLimit(next());
        s.SetTempsMiniRonflHaut(next());
        s.SetPourcentDimAmpHypop(next());
        s.SetTpsMiniHypop(next());
        s.SetTpsPause(next());
        s.SetPourcentDimAmpPause(next());
        s.SetSeuilDetPauseCentrale(next());
    };
    fill(1);  // the values 1 to 24 in the order they go out, summing to 300
    s.SetConfigDateTime(CMyOleDateTime(2024, 6, 5, 7, 9, 0));
    protocol.SetConfigReglage(3, data);
    // The first half is the set number, 24 value bytes, 00 and the low byte of the sum: 300 is
    // 0x12C, which leaves 2C. The second half holds day, month, year, hour and minute as decimal
    // digits, so 5 June 2024 07:09 is 0506240709.
    EXPECT_EQ(Sent(), (Texts{"@]A03"
                             "0102030405060708090A0B0C0D0E0F101112131415161718"
                             "00"
                             "2C",
                             "@]B030506240709"}));
    Device([](PetrelDevice& p) {
        // In memory the two halves are joined with the date first: five date bytes at 0 to 4, the
        // values from 5, so the 24th is at 5 + 23 = 28, then the 00 at 29 and the sum at 30. The
        // date bytes keep their decimal digits, hence 0x24 for the year.
        const unsigned slot = Layout::kProgrammedSets + 3 * Layout::kSetSize;
        EXPECT_EQ(p.memory[slot + 0], 0x05);
        EXPECT_EQ(p.memory[slot + 2], 0x24);
        EXPECT_EQ(p.memory[slot + 4], 0x09);
        EXPECT_EQ(p.memory[slot + 5], 1);
        EXPECT_EQ(p.memory[slot + 28], 24);
        EXPECT_EQ(p.memory[slot + 30], 0x2C);
    });

    fill(0);
    protocol.SetConfigReglage(3, data);
    // 24 values, the 00 and a sum of 0 make 26 bytes, or 52 digits. Zero is an ordinary value here
    // and is sent like the others.
    EXPECT_EQ(Sent().front(), "@]A03" + std::string(52, '0'));

    // Nothing goes out for a set without a date, a value wider than a byte or a set number past 99.
    const struct {
        int set;
        CMyOleDateTime date;
        int ipap;
    } refused[] = {
        {3, CMyOleDateTime(2024, 2, 30, 7, 9, 0), 0},
        {3, CMyOleDateTime(2024, 6, 5, 7, 9, 0), 256},
        {100, CMyOleDateTime(2024, 6, 5, 7, 9, 0), 0},
    };
    // Both fields are set again in each round, so each row has a single cause: 30 February, 256
    // where FF is the most a byte holds, and a set number that needs three digits.
    for (const auto& r : refused) {
        s.SetConfigDateTime(r.date);
        s.SetHighPressureSetting(r.ipap);
        EXPECT_EQ(CatchProtocol([&] { protocol.SetConfigReglage(r.set, data); }).error, PROTOCOL_ERROR_02) << r.set;
        // Empty means that the first half was held back too. Checking the date only when the
        // second command is built would leave a set with new values and an old date.
        EXPECT_TRUE(Sent().empty()) << r.set;
    }
}

// The answer is given with its length of 16 because it ends in a zero byte, which a plain C string
// would lose.
TEST_F(PetrelProtocol, LiveVariablesAndMachineState) {
    // A = 12, B = 240, C = 8000, D = 1000, E = 400, H = 55, F = -200, G = 800.
    Answer('?', std::string("@?\x0C\xF0\x1F\x40\x03\xE8\x01\x90\x37\xFF\x38\x03\x20\x00", 16));
    modkit::DEVICE_VAR v;
    protocol.GetDeviceVariable(v);
    EXPECT_EQ(v.Pressure, 12);
    // 0xF0 has its top bit set and must still read as 240, not as -16.
    EXPECT_EQ(v.Voltage, 240);
    EXPECT_EQ(v.MotorSpeed, 8000);
    EXPECT_EQ(v.MotorCurrent, 1414);  // 1000 × 1.414213562, truncated
    EXPECT_EQ(v.LinearFlow, 400);
    EXPECT_EQ(v.MotorTemperature, 55);
    // This word is signed: FF38 is 65336, and 65336 - 65536 = -200.
    EXPECT_EQ(v.ADCPressure, -200);
    EXPECT_EQ(v.MaskPressure, 800);

    petrel::DEBUG_VAR d;
    protocol.GetDeviceDebugInfo(d);
    // The last text is taken because the earlier variable request is still in the list.
    EXPECT_EQ(Sent().back(), "@k");
    const int got[] = {d.StateFlags, d.Byte1, d.Byte2, d.Byte3, d.Byte4, d.Word1, d.Word2,
                       d.Word3,      d.Word4, d.Word5, d.Byte5, d.Byte6, d.Byte7, d.Byte8};
    const int expected[] = {0x2B, 12, 45, 3, 27, 300, 150, 0x1234, 7, 256, 50, 25, 110, 30};
    // The index in the message tells which field is off. Only the size of got limits the loop, so
    // a field added there needs its value in expected too.
    for (std::size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

TEST_F(PetrelProtocol, SamplesAreScaledAndAveraged) {
    CTernBilSample one;
    protocol.GetSample(one);
    EXPECT_EQ(one.GetPressure(), 80u);
    EXPECT_EQ(one.GetBlowerSpeed(), 400u);
    EXPECT_EQ(one.GetPrescribedPressure(), 150u);
    EXPECT_EQ(one.GetFlow(), 30u);
    EXPECT_EQ(one.GetBlowerTemperature(), 37u);
    EXPECT_EQ(one.GetFLBase(), 12u);
    EXPECT_EQ(one.GetLeaks(), 9u);

    CArray<CTernBilSample> samples;
    protocol.GetSamples(samples, 100, 50);
    // A span of 100 at a step of 50 gives 100 / 50 + 1 = 3 samples, both ends counted.
    EXPECT_EQ(samples.GetSize(), 3);
    // The pressure is twice the raw sample, so 41 reads as 82 against the 80 of the three before.
    // One odd sample in four puts the mean exactly on a half and so tests the rounding.
    sim.Update([](DeviceState& d) { d.adcSamples[0] = 41; });
    CTernBilSample next;
    protocol.GetSample(next);
    samples.Add(next);
    const CTernBilSample mean = protocol.ProcessAverageSample(samples);
    EXPECT_EQ(mean.GetPressure(), 81u);  // (3 × 80 + 82) / 4 = 80.5, half away from zero
    EXPECT_EQ(mean.GetFlow(), 0u);       // kept as it was
    EXPECT_EQ(mean.GetLeaks(), 9u);

    // A step of zero and an empty array have no meaningful result and are refused with an error
    // instead of being divided by.
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSamples(samples, 100, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(CatchProtocol([&] { protocol.ProcessAverageSample(CArray<CTernBilSample>()); }).error, PROTOCOL_ERROR_02);
}

TEST_F(PetrelProtocol, ThePressureScaleWordLiesPastTheMemory) {
    CByteArray word;
    EXPECT_EQ(CatchProtocol([&] { protocol.GetRAMdata(0, 0x17FFFF, 1, word); }).error, 0);
    // The text is one digit for the first argument, six for the address 17FFFF and four for the
    // count of words. One word comes back as two bytes.
    EXPECT_EQ(Sent(), (Texts{"@U017FFFF0001"}));
    ASSERT_EQ(word.GetSize(), 2);
    EXPECT_EQ(word[1], 0x01);
}

TEST_F(PetrelProtocol, TheMachineStateHasAFixedLengthToo) {
    sim.Inject(MakeFault(Fault::Kind::NoTerminator));
    petrel::DEBUG_VAR d;
    // A marker: the simulator's own value is 300, so a 7 afterwards shows that the failed command
    // left the record alone.
    d.Word1 = 7;
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceDebugInfo(d); }).error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(d.Word1, 7);
}

}  // namespace

namespace tern_test {

// Runs the shared tests with the fixture above as their type. This stands in tern_test because
// googletest looks up a typed suite by its bare name in the namespace where it was defined.
INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, ProtocolContract, ::testing::Types<PetrelProtocol>);
INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, BilevelProtocolContract, ::testing::Types<PetrelProtocol>);

}  // namespace tern_test
