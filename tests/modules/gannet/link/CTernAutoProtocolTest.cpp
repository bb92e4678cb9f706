// The auto-CPAP command set against the simulated Gannet device over a pseudo-terminal: the texts
// the device received, the values decoded, what was written read back, and the failures.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "tests/modules/kit/tern/ProtocolContract.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Fault;
using devsim::Handler;
using devsim::Reply;
using devsim::gannet::GannetDevice;
using devsim::gannet::Layout;
using gannet::CTernAutoData;
using gannet::CTernAutoProtocol;
using gannet::CTernAutoSample;
using gannet::CTernAutoSettings;
using linktest::CatchProtocol;
using linktest::Failure;
using tern_test::Texts;

// Runs the auto-CPAP commands against a simulated device and checks both ends: the texts that went
// out and the values that came back. A test may first prepare the device through Device, then
// calls the protocol, compares the log returned by Sent, and reads the decoded record or the
// simulator's own fields. Sent empties the log, so one test can check several exchanges in turn.
// Failures are caught by CatchProtocol and compared by their error code, often together with what
// had to stay unchanged.
std::string Text(const CByteArray& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

using tern_test::MakeFault;

// The shared protocol fixture bound to this command set, its simulated device and the model byte
// ')', which is the one the Cedar type is checked against. A test that needs a Birch has to change
// the simulator's device type itself.
class GannetProtocol
    : public tern_test::ProtocolFixture<CTernAutoProtocol, GannetDevice, devsim::gannet::Install, ')'> {
public:
    static constexpr INT_PTR kStreamFrameBytes = 22;

protected:
    template <class F>
    void Device(F&& f) {
        OnDevice(f);
    }

    // A reference to the base fixture's pointer and not a copy, so it follows the base if that
    // pointer is replaced. It can be bound here because the base is constructed before this
    // member.
    std::shared_ptr<GannetDevice>& gannet = device;
};

TEST_F(GannetProtocol, CurrentConfigurationIsDecodedAfterTheModelCheck) {
    CTernAutoData data;
    data.SetDeviceType(SOMNIVALE_CEDAR);
    Device([](GannetDevice& g) {
        // 0x53 is 0x40 + 0x10 + 0x02 + 0x01. Bit 0x01 is the online flag, and the device's mode
        // bit 0x10 becomes 0x04 in the settings, hence the GetModeOsprey value of 0x04 below.
        g.configuration[10] = 0x53;  // ramp, device mode 0x10, compliance, online
        // Device bits 0x04 and 0x10 change places in the settings: 0x24 loses 0x04, gains 0x10 and
        // is read as 0x30.
        g.configuration[11] = 0x24;  // memory: device 0x04 | 0x20
        // 0x012C is 300; the low byte comes first here, unlike the 16-bit values in the live
        // variables.
        g.configuration[12] = 0x2C;  // 300 sessions, little-endian
        g.configuration[13] = 0x01;
        g.configuration[14] = 0x10;   // no humidifier board
        // A zero would end the text early, so it is expected to come back as a backspace character
        // with the rest of the line still behind it.
        g.configuration[15 + 3] = 0;  // a zero in the LCD text
    });
    protocol.GetDeviceCurrentConfiguration(data);
    EXPECT_EQ(Sent(), (Texts{"@g", "@!"}));
    const CTernAutoSettings& s = data.CurrentSettings();
    EXPECT_EQ(s.GetConsPressure(), 80);
    EXPECT_EQ(s.GetPatientPressure(), 80u);
    EXPECT_EQ(s.GetMinPressure(), 40);
    EXPECT_EQ(s.GetMaxPressure(), 200);
    EXPECT_EQ(s.GetComfortPressure(), 60u);
    EXPECT_EQ(s.GetRampTime(), 15u);
    EXPECT_EQ(s.GetMaxRampTime(), 45u);
    EXPECT_EQ(s.GetPresMaxCmdPause(), 100);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x09);
    EXPECT_EQ(s.IsPressureAlter(), 1);
    EXPECT_EQ(s.GetCalibrationFlag(), 0x13);
    EXPECT_EQ(s.IsRampActivated(), 1);
    EXPECT_EQ(s.IsComplianceActivated(), 1);
    EXPECT_EQ(s.IsOnline(), 1);
    EXPECT_EQ(s.GetModeOsprey(), 0x04);
    EXPECT_EQ(s.GetOspreyMemory(), 0x30);
    EXPECT_EQ(s.GetSessionCount(), 300u);
    EXPECT_EQ(s.IsHumidifierPCB(), 0);
    EXPECT_EQ(s.GetLCD(), CString(u"SOM\bIVALE  READY"));

    // Without a device type the model is not asked.
    CTernAutoData any;
    protocol.GetDeviceCurrentConfiguration(any);
    EXPECT_EQ(Sent(), (Texts{"@!"}));
}

TEST_F(GannetProtocol, AnotherModelIsRefusedBeforeTheConfigurationIsAsked) {
    CTernAutoData data;
    data.SetDeviceType(SOMNIVALE_BIRCH);  // the device says ')', 2470
    const int before = data.CurrentSettings().GetConsPressure();
    // The model is asked first with "@g", and the mismatch is raised before "@!" goes out. The
    // record therefore keeps its pressure and its session count of 0.
    const Failure f = CatchProtocol([&] { protocol.GetDeviceCurrentConfiguration(data); });
    EXPECT_EQ(f.error, PROTOCOL_ERROR_03);
    EXPECT_EQ(Sent(), (Texts{"@g"}));
    EXPECT_EQ(data.CurrentSettings().GetConsPressure(), before);
    EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 0u);

    // The same object on a Birch.
    sim.Update([](DeviceState& s) { s.deviceType = CTernAutoProtocol::kModelBirch; });
    protocol.GetDeviceCurrentConfiguration(data);
    EXPECT_EQ(Sent(), (Texts{"@g", "@!"}));
    EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 3u);
}

TEST_F(GannetProtocol, ConfigurationIsWrittenInDeviceBitOrderAndReadBack) {
    CTernAutoData data;
    CTernAutoSettings& s = data.CurrentSettings();
    s.SetConsPressure(100);
    s.SetPatientPressure(110);
    s.SetMinPressure(50);
    s.SetMaxPressure(180);
    s.SetComfortPressure(70);
    s.SetRampTime(10);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(90);
    s.SetEnableDisableFlag(0x08);
    s.SetCalibrationFlag(0x12);
    s.SetModeOsprey(0x14, false);
    s.SetOnline(1);
    s.SetRampActivated(1);  // not written by this command
    protocol.SetConfiguration(data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Eleven bytes in hexadecimal after the command: 64 is 100, 6E is 110, 32 is 50, B4 is 180,
    // and so on in the order of the setters above. The last byte, 15, is the mode 0x14 with the
    // online bit 0x01 added; mode 0x14 holds both exchanged bits, so it reads the same in either
    // order.
    EXPECT_EQ(sent[0], "@#646E32B4460A1E5A081215");
    EXPECT_EQ(sent[0].size(), 24u);

    CTernAutoData back;
    protocol.GetDeviceCurrentConfiguration(back);
    const CTernAutoSettings& r = back.CurrentSettings();
    EXPECT_EQ(r.GetConsPressure(), 100);
    EXPECT_EQ(r.GetPatientPressure(), 110u);
    EXPECT_EQ(r.GetMaxPressure(), 180);
    EXPECT_EQ(r.GetModeOsprey(), 0x14);
    EXPECT_EQ(r.IsOnline(), 1);
    EXPECT_EQ(r.GetCalibrationFlag(), 0x12);
    EXPECT_EQ(r.IsComplianceActivated(), 1) << "the device's own bit is kept";

    // A value the device refuses is its error answer.
    s.SetMinPressure(190);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetConfiguration(data); }).error, PROTOCOL_ERROR_02);
}

TEST_F(GannetProtocol, DefaultParametersFillTheDefaultRecordOnly) {
    CTernAutoData data;
    protocol.GetDefaultParameters(data);
    EXPECT_EQ(Sent(), (Texts{"@t"}));
    // The defaults have a record of their own inside the data object. The last check of this test
    // reads a field of the current record to show that it was not filled as well.
    const CTernAutoSettings& d = data.GetDefaultSettings();
    EXPECT_EQ(d.GetConsPressure(), 80);
    EXPECT_EQ(d.GetHumidifierSetting(), 0x02);
    EXPECT_EQ(d.GetTempsMaxRonflHaut(), 20);
    EXPECT_EQ(d.GetLimMiniPressure(), 40);
    EXPECT_EQ(d.GetLimMaxiPressure(), 200);
    EXPECT_EQ(d.GetOspreyMemory(), 0x3C);  // device 0x3C: 0x04 and 0x10 exchanged
    EXPECT_EQ(d.GetModeOsprey(), 0x24);    // device 0x30: 0x10 -> 0x04, 0x20 kept
    EXPECT_EQ(d.GetSensibiliteExpi(), 4);
    EXPECT_EQ(d.GetComfortPressure(), 60u);
    EXPECT_EQ(d.GetCalibrationFlag(), 0x13);
    EXPECT_EQ(data.CurrentSettings().GetTempsMaxRonflHaut(), 0) << "the current settings are not touched";
}

TEST_F(GannetProtocol, UserSettingsAreDecodedWithTheirReminderDates) {
    CTernAutoData data;
    CTernAutoSettings& s = data.CurrentSettings();
    // A date set beforehand makes it visible whether a reminder without a date overwrites the
    // field or leaves it alone.
    const CMyOleDateTime kept(2020, 1, 2, 0, 0, 0);
    s.SetNextReminderMemoryCard(kept);
    protocol.GetDeviceUserSettings(data);
    EXPECT_EQ(Sent(), (Texts{"@d"}));
    EXPECT_EQ(s.GetPressureUnit(), PRESSURE_UNIT_CMH2O);
    EXPECT_EQ(s.GetLanguage(), 1);
    EXPECT_EQ(s.GetLanguageSelected(), 1u);
    EXPECT_EQ(s.GetLanguageDefined(), 0x3FFu);
    EXPECT_EQ(s.GetReminderFilter(), 6u);
    EXPECT_EQ(s.GetNextReminderFilter(), CMyOleDateTime(2024, 9, 1, 0, 0, 0));
    EXPECT_EQ(s.GetNextReminderService(), CMyOleDateTime(2027, 1, 9, 0, 0, 0));
    EXPECT_EQ(s.GetNextReminderMemoryCard(), kept) << "day 0: no date, the one before stays";
    EXPECT_EQ(s.GetLCDContrast(), 5);
    EXPECT_EQ(s.GetHumidifierLevel(), 1);
    EXPECT_EQ(s.IsPermanentHH(), 1);
    EXPECT_EQ(s.IsValidatedHH(), 1);

    // A month of 13 stops the command at that date; what came before it is stored.
    Device([](GannetDevice& g) {
        // Byte 0 lies before the bad month at byte 16 and byte 26 after it. The unit therefore
        // changes to hPa, while the contrast stays at the 5 of the first read and does not become
        // 9.
        g.userSettings[0] = 0xFF;
        g.userSettings[16] = 13;  // the mask reminder's month
        g.userSettings[26] = 9;
    });
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceUserSettings(data); }).error, PROTOCOL_BAD_DATE);
    EXPECT_EQ(s.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(s.GetLCDContrast(), 5);
}

TEST_F(GannetProtocol, HumidifierFlagsOfTheUserSettings) {
    // The low four bits are the level, 3 in every case. With 0x20 set the byte speaks for itself:
    // validated, and permanent unless 0x10 is set, so 0x33 gives 0 and 1. With 0x20 clear the
    // board decides as well: 0x03 gives 1 and 1 with a board, 0 and 0 without one.
    struct Case {
        std::uint8_t byte;
        std::uint8_t leds;  // bit 0x10 set: no humidifier board
        int permanent, validated;
    } cases[] = {
        {0x03, 0x00, 1, 1}, {0x03, 0x10, 0, 0}, {0x23, 0x10, 1, 1}, {0x13, 0x00, 0, 0}, {0x33, 0x00, 0, 1},
    };
    for (const Case& c : cases) {
        Device([&](GannetDevice& g) {
            g.userSettings[27] = c.byte;
            g.configuration[14] = c.leds;
        });
        CTernAutoData data;
        // The configuration must be read before the user settings, because it brings the
        // humidifier board flag that the decoding of the settings byte depends on. A fresh data
        // object in each round keeps the flag of the case before from counting.
        protocol.GetDeviceCurrentConfiguration(data);
        protocol.GetDeviceUserSettings(data);
        EXPECT_EQ(data.CurrentSettings().IsPermanentHH(), c.permanent) << int(c.byte) << ' ' << int(c.leds);
        EXPECT_EQ(data.CurrentSettings().IsValidatedHH(), c.validated) << int(c.byte) << ' ' << int(c.leds);
        EXPECT_EQ(data.CurrentSettings().GetHumidifierLevel(), 3);
    }
}

TEST_F(GannetProtocol, UserConfigurationIsWrittenAndReadBack) {
    CTernAutoData data;
    CTernAutoSettings& s = data.CurrentSettings();
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(2));
    s.SetLanguageDefined(0x000001FF);
    s.SetReminderFilterFlag(true);
    s.SetReminderMemoryCardFlag(true);
    s.SetReminderFilter(6);
    s.SetReminderMask(12);
    s.SetReminderService(24);
    s.SetReminderMemoryCard(3);
    s.SetLCDContrast(7);
    s.SetHumidifierSetting(3);
    s.SetPermanentHH(0);
    s.SetValidatedHH(1);
    protocol.SetUserConfig(data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The parts are FF for hPa, 02 for the language, 000001FF for the defined languages, a single
    // digit 9 for the reminder flags, then 06, 0C, 18 and 03 for the periods 6, 12, 24 and 3, 07
    // for the contrast and 33 for the humidifier. The one-digit field makes the length odd: 27.
    EXPECT_EQ(sent[0], "@cFF02000001FF9060C18030733");
    EXPECT_EQ(sent[0].size(), 27u);
    EXPECT_EQ(sim.Snapshot().deviceType, ')');
    sim.Update([&](DeviceState&) { EXPECT_EQ(gannet->reminderFlags, 0x9); });

    CTernAutoData back;
    protocol.GetDeviceUserSettings(back);
    const CTernAutoSettings& r = back.CurrentSettings();
    EXPECT_EQ(r.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(r.GetLanguage(), 2);
    EXPECT_EQ(r.GetLanguageDefined(), 0x1FFu);
    EXPECT_EQ(r.GetReminderService(), 24u);
    EXPECT_EQ(r.GetLCDContrast(), 7);
    // The byte 33 read backwards: level 3 in the low digit, 0x10 for not permanent and 0x20 for
    // validated.
    EXPECT_EQ(r.GetHumidifierLevel(), 3);
    EXPECT_EQ(r.IsPermanentHH(), 0);
    EXPECT_EQ(r.IsValidatedHH(), 1);
}

TEST_F(GannetProtocol, AdvancedSettingsGoBackInTheirThreeGroups) {
    CTernAutoData data;
    protocol.ReadAdvancedSettings(data);
    // Three reads, "@O", "@r" and "@u", have their writing partners in "@P", "@s" and "@v". The
    // groups are separate exchanges, so a failure in one does not undo those before it.
    EXPECT_EQ(Sent(), (Texts{"@O", "@r", "@u"}));
    CTernAutoSettings& s = data.CurrentSettings();
    EXPECT_EQ(s.GetDureePressionHaute(), 30);
    EXPECT_EQ(s.GetTpsMiniHypop(), 100);
    EXPECT_EQ(s.GetNormalLimit(), 10);
    EXPECT_EQ(s.GetDecremFl(), 3);
    EXPECT_EQ(s.GetSeuilDetPauseCentrale(), 3);
    EXPECT_EQ(s.GetCoefficient_A_fuite(), 25) << "answer byte 4 is skipped";
    EXPECT_EQ(s.GetSensibiliteExpi(), 4);

    // The field goes out as one byte, so 0x1FF is sent as FF and later read back as 0xFF. The
    // other two changes fall in the second and third groups, which gives each of the three frames
    // a value of its own to show.
    s.SetIncrePause(0x1FF);  // its low byte goes
    s.SetDecremFl(9);
    s.SetSensibiliteInspi(11);
    protocol.WriteAdvancedSettings(data);
    EXPECT_EQ(Sent(),
              (Texts{"@P1EFF0A0A0A140A0F0496070A3264", "@s0A141E28323C460209", "@v0305001932040302060978070B0400"}));

    CTernAutoData back;
    protocol.ReadAdvancedSettings(back);
    EXPECT_EQ(back.CurrentSettings().GetIncrePause(), 0xFF);
    EXPECT_EQ(back.CurrentSettings().GetDecremFl(), 9);
    EXPECT_EQ(back.CurrentSettings().GetSensibiliteInspi(), 11);

    // A failing third group leaves the first two read.
    Answer('u', "@u12");
    CTernAutoData partial;
    EXPECT_EQ(CatchProtocol([&] { protocol.ReadAdvancedSettings(partial); }).error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(partial.CurrentSettings().GetIncrePause(), 0xFF);
    EXPECT_EQ(partial.CurrentSettings().GetSensibiliteInspi(), CTernAutoSettings().GetSensibiliteInspi());
}

TEST_F(GannetProtocol, FlagsInventoryAndSmallCommands) {
    protocol.SetFirstBootAndBlueToothFlags(0, 0x2A);
    EXPECT_EQ(protocol.GetFirstPowerOnFlag(), 0);
    EXPECT_EQ(protocol.GetBlueToothFlag(), 0x2A);
    // The inventory number always fills ten characters: "AB" is padded with eight spaces, and
    // "INVENTORY-123" is cut to "INVENTORY-".
    protocol.SetInventoryNumber(u"AB");
    protocol.SetInventoryNumber(u"INVENTORY-123");
    CString inventory;
    protocol.GetInventoryNumber(inventory);
    EXPECT_EQ(inventory, CString(u"INVENTORY-"));
    int size = 0;
    int card = 0;
    protocol.GetSessionSize(size);
    protocol.GetCardType(card);
    EXPECT_EQ(size, 38);
    EXPECT_EQ(card, 1);
    // The delay is sent reversed: 0 goes out as "@j05" and 5 as "@j00". The simulator holds 5
    // after the second, so the value on the wire must not be compared directly with the one passed
    // in.
    protocol.SetComplianceStartDelay(0);
    protocol.SetComplianceStartDelay(5);
    protocol.ReBootDevice();
    EXPECT_EQ(Sent(), (Texts{"@H002A", "@K", "@K", "@RAB        ", "@RINVENTORY-", "@Q", "@T", "@T", "@j05", "@j00",
                             "@D55AA"}));
    // One value beyond each end of the range 0 to 5. The range is checked before sending, so the
    // log stays empty and the device keeps the delay it had.
    for (int refused : {6, -1})
        EXPECT_EQ(CatchProtocol([&] { protocol.SetComplianceStartDelay(refused); }).error, PROTOCOL_ERROR_02)
            << refused;
    EXPECT_TRUE(Sent().empty()) << "nothing is sent for a refused delay";
    sim.Update([&](DeviceState&) {
        EXPECT_EQ(gannet->complianceDelay, 5);
        EXPECT_EQ(gannet->reboots, 1);
    });
}

TEST_F(GannetProtocol, OnlineAndPressureKeepTheRestOfTheConfiguration) {
    protocol.SetDeviceOnline(1);
    // The configuration is read, one bit is set and the whole record is written back: 50 is 80, 28
    // is 40, C8 is 200, as the device had them. The last byte 3D contains the online bit 0x01.
    EXPECT_EQ(Sent(), (Texts{"@!", "@#505028C83C0F2D6409133D"}));

    // The automatic mode goes first, then the pressure; the mask pressure follows it.
    EXPECT_EQ(protocol.SetPressureAndWait(120, 5000), 1);
    const Texts sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], "@!");
    EXPECT_EQ(sent[1], "@#505028C83C0F2D64091301");  // the automatic mode off
    EXPECT_EQ(sent[2], "@#787828C878002D64091301");  // 12 cmH2O, no ramp
    EXPECT_EQ(sent.back(), "@?");

    // Without time no live variable is read.
    EXPECT_EQ(protocol.SetPressureAndWait(90, 0), 0);
    const Texts quick = Sent();
    EXPECT_EQ(quick.size(), 2u);
    // 5A is 90 in the three places where 78 stood for 120, with the ramp time still 00. The
    // exchange ends with this write, as no time was given for watching the pressure.
    EXPECT_EQ(quick.back(), "@#5A5A28C85A002D64091301");
}

TEST_F(GannetProtocol, MemoryIsDescribedByItsTables) {
    // c and d start at odd values to show that the call leaves its last two arguments as they
    // were.
    int a = 0, b = 0, c = 77, d = 78;
    protocol.GetDeviceTernPtr(a, b, c, d);
    EXPECT_EQ(a, 38);
    EXPECT_EQ(c, 77);
    EXPECT_EQ(d, 78);
    CByteArray table;
    protocol.GetAllDataAddress(table);
    ASSERT_EQ(table.GetSize(), 27);
    EXPECT_EQ(table[2], 0x01);  // identity block size 0x0100
    EXPECT_EQ(table[6], 0x00);  // its address 0x000100
    EXPECT_EQ(table[5], 0x01);
    UINT size = 0, address = 0;
    protocol.GetSizeAdrInfosPatient(size, address);
    EXPECT_EQ(size, Layout::kPatientInfoSize);
    EXPECT_EQ(address, Layout::kPatientInfo);
    protocol.GetSizeAdrCurrentSession(size, address);
    EXPECT_EQ(address, sim.Snapshot().deviceType == ')' ? gannet->writePosition : 0u);
    UINT hours = 0, minutes = 0, sessions = 0;
    protocol.GetGlobalOBS(hours, minutes, sessions);
    EXPECT_EQ(hours, 412u);
    EXPECT_EQ(minutes, 59u) << "75 minutes read as 59";
    EXPECT_EQ(sessions, 27u);
    CMyOleDateTime first;
    protocol.GetConfigData(first, hours, minutes);
    EXPECT_EQ(first, CMyOleDateTime(2009, 3, 5, 7, 4, 0));
    EXPECT_EQ(hours, 250u);
    EXPECT_EQ(minutes, 30u);
    int stack = 0, count = 0, entry = 0, newest = 0;
    protocol.GetSettingsStackData(stack, count, entry, newest);
    EXPECT_EQ(stack, static_cast<int>(Layout::kSettingsStack));
    EXPECT_EQ(count, 10);
    EXPECT_EQ(entry, 12);
    EXPECT_EQ(newest, 2);
    CByteArray info;
    protocol.GetSettingsStackInfoBuffer(info);
    // Three bytes of address, 00 04 00, then 0A for 10 entries, 0C for 12 and 02 for the newest:
    // the same numbers as the four values above. The length 6 has to be given because the first
    // byte is zero and would end a plain C string.
    EXPECT_EQ(Text(info), std::string("\x00\x04\x00\x0A\x0C\x02", 6));
    CByteArray flow;
    protocol.GetFlowBufferInfo(flow);
    // This buffer comes back as the hexadecimal digits themselves, 18 characters, and not as
    // decoded bytes like the settings stack.
    EXPECT_EQ(Text(flow), "003000000800000000");
    UINT s = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 9;
    protocol.GetSRAMSizeAdr(s, a2, a3, a4, a5);
    EXPECT_EQ(s, 16u * 1024);
    EXPECT_EQ(a2, Layout::kRing);
    EXPECT_EQ(a3, Layout::kRingSize);
    EXPECT_EQ(a5, 0u);
    UINT setSize = 0, sets = 0, setCount = 0, fourth = 1;
    protocol.GetConfigReglageProgrammee(setSize, sets, setCount, fourth);
    EXPECT_EQ(setSize, Layout::kSetSize);
    EXPECT_EQ(sets, Layout::kProgrammedSets);
    EXPECT_EQ(setCount, Layout::kSetCount);
    EXPECT_EQ(fourth, 0u);
}

TEST_F(GannetProtocol, TheSessionRingHoldsNightsWithTheDevicesChecksums) {
    UINT s = 0, ring = 0, ringSize = 0, write = 0, start = 0;
    protocol.GetSRAMSizeAdr(s, ring, ringSize, write, start);
    CByteArray bytes;
    // The read runs from the ring's start to the write position, which holds for a ring that has
    // not yet wrapped round.
    protocol.GetRAMdata(0, ring, write - ring, bytes);
    // Each session: the start marker, 38 header words, the data marker, its minute records.
    std::size_t at = 0;
    int nights = 0;
    while (at + 4 < static_cast<std::size_t>(bytes.GetSize())) {
        ASSERT_EQ(bytes[at], 0xFE);
        ASSERT_EQ(bytes[at + 1], 0xA1);
        std::vector<BYTE> session(bytes.GetData() + at + 2, bytes.GetData() + at + 2 + 76);
        // Bytes 44 and 45 give the number of records, high byte first, at six bytes each. With 30
        // records the data take 180 bytes and the next start marker lies 80 + 180 = 260 bytes
        // further on; the 80 are two markers of 2 bytes and a header of 76.
        const std::size_t records = static_cast<std::size_t>(session[44] * 256 + session[45]) * 6;
        ASSERT_EQ(bytes[at + 78], 0x03);
        ASSERT_EQ(bytes[at + 79], 0x92);
        // The parser is given the header and the records joined together, without the two markers.
        session.insert(session.end(), bytes.GetData() + at + 80, bytes.GetData() + at + 80 + records);
        const gannet::CTernAutoSession parsed(nights + 1, session.data(), static_cast<int>(session.size()), 0, 0);
        // The sum computed here may be wider than a byte, while the one stored by the device is
        // compared as a single byte, so only the low eight bits are used.
        EXPECT_EQ(parsed.GetPCSessionChecksum() & 0xFF, parsed.GetSessionChecksum()) << nights;
        EXPECT_EQ(parsed.GetRawDate()[0], 0x14 + nights) << nights;  // 14, 15, 16 March
        at += 80 + records;
        ++nights;
    }
    EXPECT_EQ(nights, 3);
}

TEST_F(GannetProtocol, MemoryIsWrittenTwelveWordsACommand) {
    struct Case {
        // The size is in bytes and the address in words. 24 bytes make one command of twelve words
        // (0C); 26 make a second with the last word at 0x500 + 12 = 0x50C; of 25 the odd last byte
        // is not sent. In memory the first byte of a pair is the high one, so 00 01 is the word
        // 0x0001.
        UINT size;
        Texts sent;
    } cases[] = {
        {24, {"@I00C000500000102030405060708090A0B0C0D0E0F1011121314151617"}},
        {25, {"@I00C000500000102030405060708090A0B0C0D0E0F1011121314151617"}},
        {26, {"@I00C000500000102030405060708090A0B0C0D0E0F1011121314151617", "@I00100050C1819"}},
    };
    BYTE data[26];
    for (int i = 0; i < 26; ++i) data[i] = static_cast<BYTE>(i);
    for (const Case& c : cases) {
        protocol.WriteDataInDeviceMemory(0, 0x000500, c.size, data);
        EXPECT_EQ(Sent(), c.sent) << c.size;
    }
    sim.Update([&](DeviceState&) {
        EXPECT_EQ(gannet->memory[0x500], 0x0001);
        EXPECT_EQ(gannet->memory[0x50B], 0x1617);
        EXPECT_EQ(gannet->memory[0x50C], 0x1819);
    });
    // A failing chunk stops the write; what went before stays written.
    BYTE more[48] = {};
    more[0] = 0xAB;
    EXPECT_EQ(CatchProtocol([&] { protocol.WriteDataInDeviceMemory(0, Layout::kWords - 12, 48, more); }).error,
              PROTOCOL_ERROR_02);
    EXPECT_EQ(Sent().size(), 2u);
    sim.Update([&](DeviceState&) { EXPECT_EQ(gannet->memory[Layout::kWords - 12], 0xAB00); });
}

TEST_F(GannetProtocol, TenSecondBufferWaitsOutBusyAnswers) {
    CByteArray buffer;
    buffer.Add(0x77);
    // Three busy answers use up the three requests of one call. That is no failure: the call
    // returns and the caller's buffer still holds its 0x77.
    Device([](GannetDevice& g) { g.realTimeBusy = 3; });
    protocol.Get10secondRealTimeBuffer(buffer);
    EXPECT_EQ(Sent(), (Texts{"@p", "@p", "@p"}));
    ASSERT_EQ(buffer.GetSize(), 1);
    EXPECT_EQ(buffer[0], 0x77);

    // One busy answer, then two buffers: the last one stays.
    Device([](GannetDevice& g) { g.realTimeBusy = 1; });
    protocol.Get10secondRealTimeBuffer(buffer);
    // The result replaces the old contents and is not added to them: 1502 bytes, without the 0x77
    // of before.
    ASSERT_EQ(buffer.GetSize(), 1502);
    EXPECT_EQ(buffer[0], (80 + 0 + 2) & 0xFF);
    EXPECT_EQ(buffer[1501], (80 + 1501 + 2) & 0xFF);
    protocol.Reset10secondRealTimeBufferCounter();
    EXPECT_EQ(Sent().back(), "@q");

    // A frame without its '@', or without its carriage return, is malformed.
    for (const char* bad : {"Xp!", "@p!!"}) {
        Answer('p', bad);
        EXPECT_EQ(CatchProtocol([&] { protocol.Get10secondRealTimeBuffer(buffer); }).error, PROTOCOL_FRAME_FORMAT)
            << bad;
    }
    Answer('p', "@p" + std::string(3006, 'x') + "y");  // one byte too many
    EXPECT_EQ(CatchProtocol([&] { protocol.Get10secondRealTimeBuffer(buffer); }).error, PROTOCOL_FRAME_FORMAT);
    // An error answer is its error.
    Answer('p', "@03");
    EXPECT_EQ(CatchProtocol([&] { protocol.Get10secondRealTimeBuffer(buffer); }).error, PROTOCOL_ERROR_03);
    // None of the failed calls above touched the buffer, which is still the one from the last good
    // read.
    EXPECT_EQ(buffer.GetSize(), 1502);
}

TEST_F(GannetProtocol, SamplesAndTheirMean) {
    CTernAutoSample sample;
    // Pressure, prescribed pressure, temperature and leaks are taken over as they come. The others
    // are converted: raw 50 is a blower speed of 200, raw 110 a flow of 30 and raw 102 a base of
    // 6.
    protocol.GetSample(sample);  // 80, 50, 80, 110, 40, -, 102, 12
    EXPECT_EQ(sample.GetPressure(), 80u);
    EXPECT_EQ(sample.GetBlowerSpeed(), 200u);
    EXPECT_EQ(sample.GetPrescribedPressure(), 80u);
    EXPECT_EQ(sample.GetFlow(), 30u);
    EXPECT_EQ(sample.GetBlowerTemperature(), 40u);
    EXPECT_EQ(sample.GetFLBase(), 6u);
    EXPECT_EQ(sample.GetLeaks(), 12u);

    CArray<CTernAutoSample> samples;
    // A span of 100 at steps of 25 gives five samples, one more than the quotient of 4. A step of
    // 0 is refused as error 02, and the array keeps the five it has.
    protocol.GetSamples(samples, 100, 25);
    EXPECT_EQ(samples.GetSize(), 5);
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSamples(samples, 100, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(samples.GetSize(), 5);

    CArray<CTernAutoSample> two;
    CTernAutoSample s1, s2;
    s1.SetPressure(80);
    s2.SetPressure(81);  // 80.5 rounds up
    s1.SetLeaks(3);
    s2.SetLeaks(4);
    // Set on one sample so that an averaged flow would show up as something other than 0.
    s1.SetFlow(99);
    two.Add(s1);
    two.Add(s2);
    const CTernAutoSample mean = protocol.ProcessAverageSample(two);
    EXPECT_EQ(mean.GetPressure(), 81u);
    EXPECT_EQ(mean.GetLeaks(), 4u);
    EXPECT_EQ(mean.GetFlow(), 0u) << "the flow is not averaged";
    // There is no mean of nothing: an empty array is refused with error 02 and not answered with a
    // zero sample.
    EXPECT_EQ(CatchProtocol([&] { protocol.ProcessAverageSample(CArray<CTernAutoSample>()); }).error,
              PROTOCOL_ERROR_02);
}

TEST_F(GannetProtocol, InformationAndErrorStackDatesAreDecimal) {
    // 0x59 would become 59 if it were converted like the dates, so it shows that the record number
    // is passed through as it is.
    Device([](GannetDevice& g) { g.memory[Layout::kIdentity + Layout::kInfoStack] = 0x59; });
    CByteArray stack;
    protocol.GetInfoErrorStack(stack);
    // Ten slots of six bytes: five for information from byte 0, five for errors from byte 30. Byte
    // 18 is therefore the number of the fourth information slot.
    ASSERT_EQ(stack.GetSize(), 60);
    EXPECT_EQ(stack[0], 0x59) << "a record's number is kept";
    EXPECT_EQ(stack[1], 10);   // day 0x10
    EXPECT_EQ(stack[3], 24);   // year 0x24
    EXPECT_EQ(stack[30], 20);  // the first error's number
    EXPECT_EQ(stack[18], 0);   // the fourth information slot is empty
}

TEST_F(GannetProtocol, EraseCodes) {
    protocol.EraseSession();
    protocol.EraseGlobalCompliance();
    protocol.ResetToDefaultSettings();
    protocol.EraseInfoErrorStack();
    protocol.EraseReminders();
    protocol.ErasePatientInfo();
    protocol.EraseDevicePrivateSettings();
    protocol.EraseSettingsConfig();
    protocol.EraseAll();
    protocol.EraseCommand(0x03);
    // The eight single erasures use one bit each, from 01 to 80. EraseAll sends them all as FF,
    // and EraseCommand takes any combination, here 01 and 02 together.
    EXPECT_EQ(Sent(), (Texts{"@o01", "@o02", "@o04", "@o08", "@o10", "@o20", "@o40", "@o80", "@oFF", "@o03"}));
    CTernAutoData data;
    protocol.GetDeviceCurrentConfiguration(data);
    EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 0u);
    UINT hours = 1, minutes = 1, sessions = 1;
    protocol.GetGlobalOBS(hours, minutes, sessions);
    EXPECT_EQ(hours + minutes + sessions, 0u);
}

TEST_F(GannetProtocol, ServiceReadings) {
    int v[6] = {};
    // Six separate outputs are gathered in one array so that a value stored in another's place
    // shows in a single comparison.
    protocol.ReadDeviceVoltageReference(v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{2500, 3300, 5000, 12000, 1500, 24000}));
    int type = 0, gain = 0, offset = 0;
    protocol.GetPressureSensorType_GainAndOffset(type, gain, offset);
    EXPECT_EQ(type, 'A');
    EXPECT_EQ(gain, 527);
    EXPECT_EQ(offset, 2000);
    protocol.GetFlowSensorType_GainAndOffset(type, gain, offset);
    EXPECT_EQ(type, 'B');
    EXPECT_EQ(gain, 100);
    EXPECT_EQ(offset, 3450);
    // The sensor type comes from "@B", gain and offset from the motor block "@}". The type is
    // stored before the second command is sent, which is why it survives a failure there.
    EXPECT_EQ(Sent(), (Texts{"@B", "@B", "@}", "@B", "@}"}));

    // The type stays when the motor block fails.
    Answer('}', "@}");
    type = 0;
    EXPECT_NE(CatchProtocol([&] { protocol.GetFlowSensorType_GainAndOffset(type, gain, offset); }).error, 0);
    EXPECT_EQ(type, 'B');
}

TEST_F(GannetProtocol, MotorParametersAreWrittenAsTextAndReadBackAsBytes) {
    gannet::_PARAM_MOTEUR motor;
    protocol.GetMotorParam(motor);
    EXPECT_EQ(motor.bytes[0], 10);
    EXPECT_EQ(motor.words[1], 527);
    EXPECT_EQ(motor.lastBytes[2], 2);
    // The changed values test the writing: 0x01 must keep its leading zero, 0xABCD must go out
    // high byte first, and 0xFE must not be taken as negative.
    motor.bytes[7] = 0x01;
    motor.words[0] = 0xABCD;
    motor.lastBytes[0] = 0xFE;
    const Failure f = CatchProtocol([&] { protocol.SetMotorParam(motor); });
    ASSERT_FALSE(f.thrown) << f.error << " " << f.link;
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1],
              "@{0A0B0C0D0E0F10011213141516171819"
              "1A1B1C1D"
              "ABCD020F0D7AFE0102");
    // The command's two characters and 29 bytes of two digits: twenty single bytes, three words
    // and three last bytes, 20 + 6 + 3 = 29.
    EXPECT_EQ(sent[1].size(), 60u);
    gannet::_PARAM_MOTEUR back;
    protocol.GetMotorParam(back);
    EXPECT_EQ(back, motor);
}

TEST_F(GannetProtocol, LiveVariablesAndCalibration) {
    // The length 16 is given because the answer contains zero bytes. Words come high byte first:
    // 1F 40 is 8000, 01 90 is 400, and FF 38 is read as signed, -200.
    Answer('?', std::string("@?\x50\xF0\x1F\x40\x00\x64\x01\x90\x37\xFF\x38\x03\x20\x00", 16));
    gannet::DEVICE_VAR v;
    protocol.GetDeviceVariable(v);
    EXPECT_EQ(v.Pressure, 0x50);
    EXPECT_EQ(v.Voltage, 240);
    EXPECT_EQ(v.MotorSpeed, 8000);
    EXPECT_EQ(v.MotorCurrent, 141) << "100 x 1.414213562, truncated";
    EXPECT_EQ(v.LinearFlow, 400);
    EXPECT_EQ(v.MotorTemperature, 55);
    EXPECT_EQ(v.ADCPressure, -200);
    EXPECT_EQ(v.MaskPressure, 800);
    // A peak past the 16-bit field (49152 x 1.414213562) stays at its top, never a small value.
    Answer('?', std::string("@?\x50\xF0\x1F\x40\xC0\x00\x01\x90\x37\xFF\x38\x03\x20\x00", 16));
    protocol.GetDeviceVariable(v);
    EXPECT_EQ(v.MotorCurrent, 65535);

    // The command itself keeps the caller waiting for the three seconds, so code that uses it must
    // not count on a quick return.
    const auto start = linktest::Clock::now();
    protocol.AutoCalibration();
    EXPECT_GE(linktest::ElapsedMs(start), 3000);
    EXPECT_EQ(sim.Snapshot().sensorOffsetRecomputations, 1);
}

// Both halves of a set, every field its own value, against the frames written out here: a field
// sent in another's place, or left out, shows by its name.
TEST_F(GannetProtocol, AProgrammedSetsHalvesCarryEachFieldInItsPlace) {
    CTernAutoData data;
    CTernAutoSettings& s = data.CurrentSettings();
    s.SetConsPressure(0x45);
    s.SetPatientPressure(0x46);
    s.SetComfortPressure(0x47);
    s.SetRampTime(0x48);
    s.SetMaxRampTime(0x49);
    s.SetEnableDisableFlag(0x4A);
    s.SetMaxPressure(0x4B);
    s.SetMinPressure(0x4C);
    // 0x8C has bit 0x04 without 0x10. If the two were exchanged on the way, the field would read
    // 98, so this value shows that the mode goes out here just as it was set.
    s.SetModeOsprey(0x8C, false);
    s.SetOspreyMemory(0xB4, false);
    s.SetPresMaxCmdPause(0x4F);
    s.SetCalibrationFlag(0x50);
    s.SetNormalLimit(0x51);
    s.SetFlowLimit(0x52);
    s.SetExpertLimit(0x53);
    s.SetSurfaceLimit(0x54);
    s.SetIncremFl(0x58);
    s.SetIncremRonflHyp(0x5A);
    s.SetPressionHauteMaxi(0x5B);
    s.SetTempsMiniRonfHaut(0x5C);
    s.SetIncreRonfl(0x5D);
    s.SetTpsAttenteRonfl(0x5E);
    s.SetDureePressionHaute(0x5F);
    s.SetPourCentDimAmpl(0x60);
    s.SetTpsMiniHypop(0x61);
    s.SetIncremHypop(0x62);
    s.SetIncrePause(0x63);
    s.SetDeltaTpsAug(0x64);
    s.SetTpsPause(0x65);
    s.SetDecremConsigne(0x67);
    s.SetDeltaTpsDim(0x68);
    s.SetSeuilDetPauseCentrale(0x69);
    s.SetDecremConsSlow(0x6A);
    s.SetCoefficient_A_fuite(0x6B);
    s.SetCoefficient_B_fuite(0x6C);
    s.SetRunRefractoryPeriode(0x6D);
    s.SetCmdSurXiemeRun(0x6E);
    s.SetCmdSurNiemeCycleEnRun(0x6F);
    s.SetNbreCycleMaxRunBas(0x70);
    s.SetDeltaTmpEvent(0x71);
    s.SetMaskPressureLimit(0x72);
    s.SetMaxCmdOnSnoring(0x73);
    s.SetSensibiliteInspi(0x74);
    s.SetSensibiliteExpi(0x75);
    s.SetConfigDateTime(CMyOleDateTime(2024, 11, 3, 21, 30, 0));
    // Accepts whatever is sent, so that the frames are recorded without the simulator judging set
    // 12 or its contents.
    sim.Register(']', [](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Answer("@]"); });
    Sent();
    protocol.SetConfigReglage(12, data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 2u);

    struct Field {
        const char* name;
        const char* text;
    };
    const Field first[] = {
        {"set number", "0C"},
        {"ConsPressure", "45"},
        {"PatientPressure", "46"},
        {"ComfortPressure", "47"},
        {"RampTime", "48"},
        {"MaxRampTime", "49"},
        {"EnableDisableFlag", "4A"},
        {"MaxPressure", "4B"},
        {"MinPressure", "4C"},
        {"ModeOsprey", "8C"},
        {"OspreyMemory", "B4"},
        {"PresMaxCmdPause", "4F"},
        {"CalibrationFlag", "50"},
        {"NormalLimit", "51"},
        {"FlowLimit", "52"},
        {"ExpertLimit", "53"},
        {"SurfaceLimit", "54"},
        {"0", "00"},
        {"0", "00"},
        {"0", "00"},
        {"IncremFl", "58"},
        {"0", "00"},
        {"IncremRonflHyp", "5A"},
        {"PressionHauteMaxi", "5B"},
        {"TempsMiniRonfHaut", "5C"},
        {"IncreRonfl", "5D"},
        {"TpsAttenteRonfl", "5E"},
        {"DureePressionHaute", "5F"},
        {"PourCentDimAmpl", "60"},
    };
    // The set number is decimal here, 12, where the first half has 0C; the date fields are decimal
    // digits too. The sum is the low byte of the settings in both halves added up, without set
    // number and date: 2128 + 2145 = 4273, which is 0x10B1, hence B1.
    const Field second[] = {
        {"set number", "12"},
        {"TpsMiniHypop", "61"},
        {"IncremHypop", "62"},
        {"IncrePause", "63"},
        {"DeltaTpsAug", "64"},
        {"TpsPause", "65"},
        {"0", "00"},
        {"DecremConsigne", "67"},
        {"DeltaTpsDim", "68"},
        {"SeuilDetPauseCentrale", "69"},
        {"DecremConsSlow", "6A"},
        {"Coefficient_A_fuite", "6B"},
        {"Coefficient_B_fuite", "6C"},
        {"RunRefractoryPeriode", "6D"},
        {"CmdSurXiemeRun", "6E"},
        {"CmdSurNiemeCycleEnRun", "6F"},
        {"NbreCycleMaxRunBas", "70"},
        {"DeltaTmpEvent", "71"},
        {"MaskPressureLimit", "72"},
        {"MaxCmdOnSnoring", "73"},
        {"SensibiliteInspi", "74"},
        {"SensibiliteExpi", "75"},
        {"0", "00"},
        {"sum", "B1"},
        {"day", "03"},
        {"month", "11"},
        {"year", "24"},
        {"hour", "21"},
        {"minute", "30"},
    };
    // The length is asserted first so that substr stays within the frame. In a lambda the
    // assertion leaves only the lambda, so after a bad first half the second is still checked.
    auto check = [](const std::string& frame, const char* head, std::span<const Field> fields) {
        ASSERT_EQ(frame.size(), 3 + 2 * fields.size()) << frame;
        EXPECT_EQ(frame.substr(0, 3), head);
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(frame.substr(3 + 2 * i, 2), fields[i].text)
                << head << " field " << i + 1 << ", " << fields[i].name;
    };
    check(sent[0], "@]A", first);
    check(sent[1], "@]B", second);
}

TEST_F(GannetProtocol, AProgrammedSetIsWrittenInTwoHalves) {
    CTernAutoData data;
    // Three reads fill the record with values the device itself reported, so that its own checks
    // can accept the set. The log they leave is emptied before the writes.
    protocol.GetDeviceCurrentConfiguration(data);
    protocol.GetDefaultParameters(data);
    protocol.ReadAdvancedSettings(data);
    CTernAutoSettings& s = data.CurrentSettings();
    s.SetConfigDateTime(CMyOleDateTime(2009, 3, 5, 7, 4, 0));
    Sent();
    protocol.SetConfigReglage(5, data);
    protocol.SetConfigReglage(7, data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].substr(0, 5), "@]A05");
    EXPECT_EQ(sent[1].substr(0, 5), "@]B05");
    // 51 is 3 characters of head and 24 fields of two digits; what follows is day, month, year,
    // hour and minute, each in decimal.
    EXPECT_EQ(sent[1].substr(51), "0503090704");
    for (const std::string& t : sent) EXPECT_EQ(t.size(), 61u) << t;
    // The device checks the check byte: both halves were taken.
    sim.Update([&](DeviceState&) {
        // Sets lie one after another, so set 5 starts five set sizes after the first. The second
        // write, to set 7, must not have disturbed it, and pendingSet at -1 means no half is
        // waiting for its partner.
        const unsigned slot = Layout::kProgrammedSets + 5 * Layout::kSetSize;
        EXPECT_EQ(gannet->memory[slot], 0x05);
        EXPECT_EQ(gannet->memory[slot + 4], 0x04);
        EXPECT_EQ(gannet->memory[slot + 5], 80);
        EXPECT_EQ(gannet->pendingSet, -1);
    });

    // Set 12: hexadecimal in the first half, decimal in the second.
    s.SetConfigDateTime(CMyOleDateTime(2009, 3, 5, 7, 4, 0));
    Device([](GannetDevice&) {});
    sim.Register(']', [](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Answer("@]"); });
    protocol.SetConfigReglage(12, data);
    const Texts twelve = Sent();
    EXPECT_EQ(twelve[0].substr(3, 2), "0C");
    EXPECT_EQ(twelve[1].substr(3, 2), "12");

    // Only CalibrationFlag 0x10 summed: "10" in field 24; a sum of 0x1A3: "A3".
    CTernAutoData zero;
    CTernAutoSettings& z = zero.CurrentSettings();
    z.SetConsPressure(0);
    z.SetMinPressure(0);
    z.SetMaxPressure(0);
    // Every field left at a value other than zero would enter the sum, so these are cleared along
    // with the ones set singly before and after, until CalibrationFlag alone counts.
    for (auto set : {&CTernAutoSettings::SetPresMaxCmdPause, &CTernAutoSettings::SetIncrePause,
                     &CTernAutoSettings::SetIncreRonfl, &CTernAutoSettings::SetTpsPause,
                     &CTernAutoSettings::SetDecremConsigne, &CTernAutoSettings::SetTpsAttenteRonfl,
                     &CTernAutoSettings::SetDeltaTpsDim, &CTernAutoSettings::SetDeltaTpsAug,
                     &CTernAutoSettings::SetTempsMiniRonfHaut, &CTernAutoSettings::SetIncremHypop,
                     &CTernAutoSettings::SetPourCentDimAmpl, &CTernAutoSettings::SetTpsMiniHypop,
                     &CTernAutoSettings::SetCoefficient_A_fuite, &CTernAutoSettings::SetCoefficient_B_fuite})
        (z.*set)(0);
    z.SetPatientPressure(0);
    z.SetComfortPressure(0);
    z.SetRampTime(0);
    z.SetMaxRampTime(0);
    z.SetModeOsprey(0, false);
    z.SetOspreyMemory(0, false);
    z.SetCalibrationFlag(0x10);
    z.SetConfigDateTime(CMyOleDateTime(2009, 3, 5, 7, 4, 0));
    protocol.SetConfigReglage(1, zero);
    // Field 24 starts at 3 + 2 x 23 = 49. The set number 1 and the date are in the frames too but
    // do not add to the sum.
    EXPECT_EQ(Sent()[1].substr(49, 2), "10");
    // 0xFF + 0x94 + 0x10 is 0x1A3, and the low byte is what goes out.
    z.SetConsPressure(0xFF);
    z.SetMaxPressure(0x94);
    protocol.SetConfigReglage(1, zero);
    EXPECT_EQ(Sent()[1].substr(49, 2), "A3");

    // A second half that fails is thrown on; the device holds the first.
    sim.Register(']', [](DeviceSimulator&, DeviceState&, const Command& c) {
        // The parameters start after the command letter, so their first character tells the halves
        // apart: A is accepted and B gets the error.
        return c.parameters[0] == 'B' ? Reply::Error("02") : Reply::Answer("@]");
    });
    EXPECT_EQ(CatchProtocol([&] { protocol.SetConfigReglage(1, zero); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(Sent().size(), 2u);

    // A half the device could not take is refused before either half goes out.
    z.SetConfigDateTime(CMyOleDateTime());
    // 30 February is no date, and the number 100 below does not fit the two decimal digits of the
    // second half. Both are found before sending; otherwise the device would be left holding a
    // first half.
    z.SetConfigDateTime(CMyOleDateTime(2009, 2, 30, 0, 0, 0));
    EXPECT_EQ(CatchProtocol([&] { protocol.SetConfigReglage(1, zero); }).error, PROTOCOL_ERROR_02);
    z.SetConfigDateTime(CMyOleDateTime(2009, 3, 5, 7, 4, 0));
    EXPECT_EQ(CatchProtocol([&] { protocol.SetConfigReglage(100, zero); }).error, PROTOCOL_ERROR_02);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GannetProtocol, ShortAndNonHexadecimalAnswersStoreNothing) {
    struct Case {
        char letter;
        std::string answer;
    } cases[] = {
        {'w', "@w0000010000010"},  // the table stops short
        {'w', "@w00000100000100010G000200" + std::string(30, '0')},
        {'x', "@x00040G0A0C02"},
        {'Y', "@Y010001000"},
        {'/', "@/0038000600080"},
        {'K', "@K0"},
        {'Q', "@QSHORT"},
        {'y', "@y0026001"},
        {'J', "@J003000000800zz0000"},
        {'r', "@r1234"},
    };
    for (const Case& c : cases) {
        // Answer replaces the letter's handler, so the original is kept and put back at the end of
        // the round for the cases that follow.
        const Handler inner = sim.HandlerFor(c.letter);
        Answer(c.letter, c.answer);
        // Every output starts at 7, so untouched ones add up to 5 x 7 = 35 and 4 x 7 = 28. The
        // array starts empty and the text as "kept" for the same purpose.
        UINT a = 7, b = 7, d = 7, e = 7, f = 7;
        int i1 = 7, i2 = 7, i3 = 7, i4 = 7;
        CByteArray out;
        CString text(u"kept");
        CTernAutoData data;
        const Failure failure = CatchProtocol([&] {
            switch (c.letter) {
                case 'w':
                    protocol.GetSizeAdrInfosPatient(a, b);
                    break;
                case 'x':
                    protocol.GetSettingsStackData(i1, i2, i3, i4);
                    break;
                case 'Y':
                    protocol.GetSRAMSizeAdr(a, b, d, e, f);
                    break;
                case '/':
                    protocol.GetConfigReglageProgrammee(a, b, d, e);
                    break;
                case 'K':
                    protocol.GetBlueToothFlag();
                    break;
                case 'Q':
                    protocol.GetInventoryNumber(text);
                    break;
                case 'y':
                    protocol.GetRAMFlashDateBufferInfo(out);
                    break;
                case 'J':
                    protocol.GetFlowBufferInfo(out);
                    break;
                default:
                    protocol.ReadAdvancedSettings(data);
                    break;
            }
        });
        EXPECT_EQ(failure.error, PROTOCOL_ERROR_01) << c.answer;
        EXPECT_EQ(a + b + d + e + f, 35u) << c.answer;
        EXPECT_EQ(i1 + i2 + i3 + i4, 28) << c.answer;
        EXPECT_EQ(out.GetSize(), 0) << c.answer;
        EXPECT_EQ(text, CString(u"kept")) << c.answer;
        // NormalLimit comes from the "@r" group, the one answered too short here. The "@O" group
        // is read before it and is not part of this check.
        EXPECT_EQ(data.CurrentSettings().GetNormalLimit(), CTernAutoSettings().GetNormalLimit()) << c.answer;
        sim.Register(c.letter, inner);
    }
}

TEST_F(GannetProtocol, InjectedFaultsEndInTheirFailures) {
    // The function is called afresh for each fault it is given, and its own data object shows that
    // a failed read stores no session count. The error is returned for the helper to compare.
    ExpectFixedAnswerFaults(33, [this] {
        CTernAutoData data;
        const Failure f = CatchProtocol([&] { protocol.GetDeviceCurrentConfiguration(data); });
        EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 0u);
        return f.error;
    });
    // An error answer to a command read up to its carriage return is that error.
    sim.Inject(MakeFault(Fault::Kind::ErrorAnswer, 0, "02"));
    EXPECT_EQ(CatchProtocol([&] { protocol.SetInventoryNumber(u"X"); }).error, PROTOCOL_ERROR_02);
    // A slow answer is late.
    Fault drip = MakeFault(Fault::Kind::DelayByte, 3);
    drip.delayMs = 2500;
    sim.Inject(drip);
    int size = 0;
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSessionSize(size); }).error, PROTOCOL_LINK_ERROR);
    // Removed before the unplugging, so the next failure comes from the lost link and not from the
    // slow answer.
    sim.ClearFaults();
    // Unplugged.
    sim.Unplug();
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSessionSize(size); }).error, PROTOCOL_LINK_ERROR);
}

}  // namespace

namespace tern_test {

// Runs the protocol tests shared between modules with this fixture as their type. The
// instantiation stands in the namespace of the suite because the macro refers to names that were
// generated there.
INSTANTIATE_TYPED_TEST_SUITE_P(Gannet, ProtocolContract, ::testing::Types<GannetProtocol>);

}  // namespace tern_test
