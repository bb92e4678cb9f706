// The Morvane auto-CPAP command set against the simulated Osprey device over a pseudo-terminal:
// the texts the device received, the values decoded, what was written read back, and the
// failures.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "modules/osprey/link/COspreyProtocol.h"
#include "tests/modules/kit/tern/ProtocolContract.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

namespace {

using devsim::Fault;
using devsim::osprey::Layout;
using devsim::osprey::OspreyDevice;
using linktest::CatchProtocol;
using linktest::Failure;
using osprey::COspreyData;
using osprey::COspreyProtocol;
using osprey::COspreySample;
using osprey::COspreySettings;
using tern_test::MakeFault;
using tern_test::Texts;

// The fixture binds the protocol, the simulated device, its installer and the model byte '$' to
// the shared protocol fixture. Tests change the device with OnDevice before a call and compare
// Sent() after it. Sent() hands over the texts received since its last call, so a bare Sent() in a
// test discards what came before and keeps the next comparison exact.
class OspreyProtocol : public tern_test::ProtocolFixture<COspreyProtocol, OspreyDevice, devsim::osprey::Install, '$'> {
public:
    // The length of one stream frame in bytes, the same 22 that the streaming test below expects
    // from GetChannelSample.
    static constexpr INT_PTR kStreamFrameBytes = 22;

protected:
    // Gives a data object that already has its device type. With the type set,
    // GetDeviceCurrentConfiguration first asks the model with "@g" and compares it; with a fresh
    // COspreyData it goes straight to "@!".
    COspreyData Cedar() {
        COspreyData data;
        data.SetDeviceType(MORVANE_CEDAR);
        return data;
    }
};

// The flags byte at configuration[10] carries ramp, mode, compliance and online together. In the
// mode the bits 0x04 and 0x10 change places between device and host, so 0x10 reads as 0x04 and
// 0x04 as 0x10. In 0x57 both are set, which gives 0x14 again, and the remaining bits 0x40, 0x02
// and 0x01 end up in the other three flags.
TEST_F(OspreyProtocol, ConfigurationModeByteIsReadInDeviceOrder) {
    struct Case {
        std::uint8_t flags;
        int ramp, mode, compliance, online;
    } cases[] = {
        {0x57, 1, 0x14, 1, 1},  // 0x40 | 0x10 | 0x04 | 0x02 | 0x01
        {0x10, 0, 0x04, 0, 0}, {0x04, 0, 0x10, 0, 0},
        {0xA8, 0, 0xA8, 0, 0},  // snoring, flow limitation and cardiac stay where they are
        {0x00, 0, 0x00, 0, 0},
    };
    for (const Case& c : cases) {
        // The device is changed before the read, and a new data object is made for each row, so no
        // flag can be left over from the row before.
        OnDevice([&](OspreyDevice& o) { o.configuration[10] = c.flags; });
        COspreyData data = Cedar();
        protocol.GetDeviceCurrentConfiguration(data);
        EXPECT_EQ(Sent(), (Texts{"@g", "@!"}));
        const COspreySettings& s = data.CurrentSettings();
        EXPECT_EQ(s.IsRampActivated(), c.ramp) << int(c.flags);
        EXPECT_EQ(s.GetModeOsprey(), c.mode) << int(c.flags);
        EXPECT_EQ(s.IsComplianceActivated(), c.compliance) << int(c.flags);
        EXPECT_EQ(s.IsOnline(), c.online) << int(c.flags);
    }
}

// Fields outside the flags byte have their own decoding. The session count is 0x2C + 0x01 * 256 =
// 44 + 256 = 300. The memory byte goes through the same exchange as the mode: 0x24 is 0x04 | 0x20,
// 0x04 becomes 0x10 and 0x20 stays, which gives 0x30. The display text starts at
// configuration[15].
TEST_F(OspreyProtocol, ConfigurationFieldsDisplayTextAndModelCheck) {
    OnDevice([](OspreyDevice& o) {
        o.configuration[9] = 0x77;   // not used by this model
        o.configuration[11] = 0x24;  // memory: device 0x04 | 0x20
        o.configuration[12] = 0x2C;  // 300 sessions, low byte first
        o.configuration[13] = 0x01;
        o.configuration[14] = 0x10;   // no humidifier board
        o.configuration[15 + 2] = 0;  // a zero in the display text
    });
    COspreyData data = Cedar();
    protocol.GetDeviceCurrentConfiguration(data);
    const COspreySettings& s = data.CurrentSettings();
    EXPECT_EQ(s.GetConsPressure(), 90);
    EXPECT_EQ(s.GetPatientPressure(), 90u);
    EXPECT_EQ(s.GetMinPressure(), 40);
    EXPECT_EQ(s.GetMaxPressure(), 180);
    EXPECT_EQ(s.GetComfortPressure(), 60u);
    EXPECT_EQ(s.GetRampTime(), 20u);
    EXPECT_EQ(s.GetMaxRampTime(), 45u);
    EXPECT_EQ(s.GetPresMaxCmdPause(), 110);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x09);
    EXPECT_EQ(s.GetOspreyMemory(), 0x30);
    EXPECT_EQ(s.GetSessionCount(), 300u);
    EXPECT_EQ(s.IsHumidifierPCB(), 0);
    // The zero put at the third character arrives as a backspace, so the text keeps its length and
    // the characters after it are not cut off.
    EXPECT_EQ(s.GetLCD(), CString(u"MO\bVANE   READY "));

    // Without a device type the model is not asked; another model is 107 and reads nothing more.
    Sent();
    COspreyData any;
    protocol.GetDeviceCurrentConfiguration(any);
    EXPECT_EQ(Sent(), (Texts{"@!"}));
    COspreyData birch;
    birch.SetDeviceType(MORVANE_BIRCH);
    // The model is compared before the configuration is requested. On a mismatch "@!" is not sent
    // and the settings keep their initial values, here a session count of 0.
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceCurrentConfiguration(birch); }).error, PROTOCOL_ERROR_03);
    EXPECT_EQ(Sent(), (Texts{"@g"}));
    EXPECT_EQ(birch.CurrentSettings().GetSessionCount(), 0u);
}

// Writes a full configuration, checks the exact text and reads it back, so that encoding and
// decoding are held to the same order of fields and the same treatment of the flags.
TEST_F(OspreyProtocol, ConfigurationIsWrittenWithItsFlagsByte) {
    COspreyData data = Cedar();
    COspreySettings& s = data.CurrentSettings();
    s.SetConsPressure(100);
    s.SetPatientPressure(110);
    s.SetMinPressure(50);
    s.SetMaxPressure(180);
    s.SetComfortPressure(70);
    s.SetRampTime(10);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(90);
    s.SetEnableDisableFlag(0x08);
    s.SetModeOsprey(0x14 | 0x20);
    s.SetOnline(1);
    // Eleven values go out as two hexadecimal digits each: 100 is 64, 110 is 6E, 50 is 32, 180 is
    // B4 and so on. The last one joins mode and online: 0x14 | 0x20 | 0x01 = 0x35. Unlike the
    // read, the write does not ask the model, although the data has a device type.
    protocol.SetConfiguration(data);
    // Apnoea 0x04 and hypopnoea 0x10 exchanged, 0x01 online; the tenth value is 0.
    EXPECT_EQ(Sent(), (Texts{"@#646E32B4460A1E5A080035"}));
    // The value comes back into a separate object, so what is compared is the device's answer and
    // not what was set above. The online bit is taken out of the mode again: 0x35 on the device
    // reads as mode 0x34.
    COspreyData back = Cedar();
    protocol.GetDeviceCurrentConfiguration(back);
    EXPECT_EQ(back.CurrentSettings().GetModeOsprey(), 0x34);
    EXPECT_EQ(back.CurrentSettings().GetConsPressure(), 100);
}

// Fills the defaults with a running number so that a field decoded from a neighbouring byte shows
// at once. The byte numbers in the table count two bytes ahead of the array, so byte b is
// defaults[b - 2] and holds b - 1. ComfortPressure, for example, is byte 51, which is defaults[49]
// with the value 50.
TEST_F(OspreyProtocol, DefaultsTakeEveryByteAndTheModesFromDeviceOrder) {
    OnDevice([](OspreyDevice& o) {
        for (std::size_t i = 0; i < o.defaults.size(); ++i) o.defaults[i] = static_cast<std::uint8_t>(i + 1);
        // These two overwrite the running number, because memory and mode are not taken as they
        // stand: 0x10 must read as 0x04 and 0x04 as 0x10. Different values in the two bytes also
        // show if the fields were mixed up.
        o.defaults[33] = 0x10;  // byte 35, memory: device apnoea
        o.defaults[34] = 0x04;  // byte 36, mode: device hypopnoea
    });
    COspreyData data;
    protocol.GetDefaultParameters(data);
    EXPECT_EQ(Sent(), (Texts{"@t"}));
    const COspreySettings& d = data.GetDefaultSettings();
    struct Row {
        const char* name;
        int value, byte;
    } rows[] = {
        {"ConsPressure", d.GetConsPressure(), 2},
        {"HumidifierSetting", d.GetHumidifierSetting(), 9},
        {"TempsMaxRonflHaut", d.GetTempsMaxRonflHaut(), 18},
        {"DecremConsigne", d.GetDecremConsigne(), 32},
        {"LimMaxiPressure", d.GetLimMaxiPressure(), 34},
        {"SeuilDetPauseCentrale", d.GetSeuilDetPauseCentrale(), 37},
        {"PresMaxCmdPause", d.GetPresMaxCmdPause(), 39},
        {"SensibiliteExpi", d.GetSensibiliteExpi(), 50},
        {"ComfortPressure", static_cast<int>(d.GetComfortPressure()), 51},
    };
    for (const Row& r : rows) EXPECT_EQ(r.value, r.byte - 1) << r.name;
    EXPECT_EQ(d.GetOspreyMemory(), 0x04);
    EXPECT_EQ(d.GetModeOsprey(), 0x10);
}

// The low four bits of the humidifier byte are the level, and 0x10 and 0x20 are state bits. With
// 0x20 alone both flags are set, with both bits permanent is off and validated on, with 0x10 alone
// both are off. So 0x32 gives level 2, not permanent, validated.
TEST_F(OspreyProtocol, UserSettingsDecodeLanguagesRemindersAndTheHumidifier) {
    struct Case {
        std::uint8_t humidifier;
        int board;  // the humidifier board the LED byte reported
        int permanent, validated, level;
    } cases[] = {
        {0x03, 1, 1, 1, 3},                      // neither state bit: both follow the board
        {0x03, 0, 0, 0, 3}, {0x25, 0, 1, 1, 5},  // permanent alone
        {0x32, 1, 0, 1, 2},                      // validated with 0x20
        {0x11, 1, 0, 0, 1},                      // validated alone
    };
    for (const Case& c : cases) {
        OnDevice([&](OspreyDevice& o) { o.userSettings[27] = c.humidifier; });
        COspreyData data;
        // The board flag must be in the settings before the read, because a byte with neither
        // state bit takes both flags from it. The first two rows send the same 0x03 and differ
        // only in this.
        data.CurrentSettings().SetHumidificerPCBDetected(c.board);
        protocol.GetDeviceUserSettings(data);
        const COspreySettings& s = data.CurrentSettings();
        EXPECT_EQ(s.IsPermanentHH(), c.permanent) << int(c.humidifier);
        EXPECT_EQ(s.IsValidatedHH(), c.validated) << int(c.humidifier);
        EXPECT_EQ(s.GetHumidifierSetting(), c.level) << int(c.humidifier);
        EXPECT_EQ(s.GetLanguageSelected(), 1u);
        EXPECT_EQ(s.GetLanguageDefined(), 0x3FFu);
        EXPECT_EQ(s.GetNextReminderFilter(), CMyOleDateTime(2024, 9, 1, 0, 0, 0));
        EXPECT_EQ(s.GetReminderMask(), 12u);
    }
    EXPECT_EQ(Sent().size(), std::size(cases));
}

// The answer is decoded field by field into the settings, so a bad date in the middle leaves them
// partly filled: the languages and the filter interval of 9 months are already stored, and the
// reminder mask still has its initial value. A caller that catches the error must not take the
// data for unchanged.
TEST_F(OspreyProtocol, AReminderDayPast31Is109AfterWhatCameBefore) {
    OnDevice([](OspreyDevice& o) {
        o.userSettings[10] = 9;   // filter every 9 months
        o.userSettings[11] = 32;  // its day
    });
    COspreyData data;
    const Failure f = CatchProtocol([&] { protocol.GetDeviceUserSettings(data); });
    EXPECT_EQ(f.error, PROTOCOL_BAD_DATE);
    EXPECT_EQ(protocol.GetMsgStrID(), 2311u);
    EXPECT_EQ(data.CurrentSettings().GetLanguageDefined(), 0x3FFu);
    EXPECT_EQ(data.CurrentSettings().GetReminderFilter(), 9u);
    EXPECT_EQ(data.CurrentSettings().GetReminderMask(), COspreySettings().GetReminderMask())
        << "nothing after the date";
}

// The writing side of the humidifier byte, matching the decoding above. With level 5, permanent
// and validated give 0x20 | 5 = 25, validated alone 0x30 | 5 = 35, neither 0x10 | 5 = 15. Software
// below 1.05 gets 05 whatever the flags are, and an empty version is treated like a new one.
TEST_F(OspreyProtocol, UserConfigurationHumidifierByteFollowsTheSoftwareVersion) {
    struct Case {
        const char16_t* version;
        int permanent, validated;
        const char* humidifier;
    } cases[] = {
        {u"VER: S011200", 1, 1, "25"},
        {u"VER: S011200", 0, 1, "35"},
        {u"VER: S011200", 0, 0, "15"},
        {u"VER: S010400", 1, 1, "05"},  // below 1.05: the level alone
        {u"", 1, 1, "25"},              // no version known
    };
    for (const Case& c : cases) {
        COspreyData data;
        COspreySettings& s = data.CurrentSettings();
        s.SetSoftVersion(c.version);
        s.SetLanguage(static_cast<CPAP_LANGUAGE>(1));
        s.SetReminderFilter(3);
        s.SetReminderMask(12);
        s.SetReminderService(12);
        s.SetLCDContrast(5);
        s.SetHumidifierSetting(5);
        s.SetPermanentHH(c.permanent);
        s.SetValidatedHH(c.validated);
        // The text ends with the four reminders 03, 0C, 0C, 00, then the contrast 05 and the
        // humidifier byte from the table. Everything but that last byte is the same for all rows.
        protocol.SetUserConfig(data);
        // Unit, language, languages defined, reminder flags, the four reminders, contrast, then the
        // humidifier byte.
        EXPECT_EQ(Sent(), (Texts{std::string("@c0001000000000030C0C0005") + c.humidifier}))
            << int(c.permanent) << int(c.validated);
    }
}

// The advanced settings travel in three groups, written with @P, @s and @v and read with @O, @r
// and @u. Setting the first and the last value of each group pins down its length and order: the
// 14th value of the first group stands at 2 + 13 * 2 = 28.
TEST_F(OspreyProtocol, AlgorithmGroupsGoOutMaskedAndComeBack) {
    COspreyData data;
    COspreySettings& s = data.CurrentSettings();
    // 0x1FF goes out as FF. Without the mask it would take three digits and push all the later
    // values of the group out of place. SetConfigReglage treats such a value differently and
    // refuses it.
    s.SetDureePressionHaute(0x1FF);  // a value past a byte keeps its low byte, the fields stay in place
    s.SetTpsMiniHypop(100);
    s.SetNormalLimit(11);
    s.SetDecremFl(9);
    s.SetSeuilDetPauseCentrale(3);
    s.SetSensibiliteExpi(7);
    protocol.WriteAdvancedSettings(data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].substr(0, 4), "@PFF");
    EXPECT_EQ(sent[0].size(), 2u + 14 * 2);
    EXPECT_EQ(sent[0].substr(28), "64");
    EXPECT_EQ(sent[1], "@s0B0000000000000009");
    // The third group has 14 values and one closing byte, 00 here, so its last setting is followed
    // by two more digits: "0700".
    EXPECT_EQ(sent[2].size(), 2u + 14 * 2 + 2);
    EXPECT_EQ(sent[2].substr(0, 8), "@v030000");
    EXPECT_EQ(sent[2].substr(28), "0700");

    COspreyData back;
    protocol.ReadAdvancedSettings(back);
    EXPECT_EQ(Sent(), (Texts{"@O", "@r", "@u"}));
    EXPECT_EQ(back.CurrentSettings().GetDureePressionHaute(), 0xFF);
    EXPECT_EQ(back.CurrentSettings().GetTpsMiniHypop(), 100);
    EXPECT_EQ(back.CurrentSettings().GetNormalLimit(), 11);
    EXPECT_EQ(back.CurrentSettings().GetDecremFl(), 9);
    EXPECT_EQ(back.CurrentSettings().GetSensibiliteExpi(), 7);
}

// A programmed set is sent as half A with 28 settings and half B with 23 values and the date. In
// the device's memory the slot holds five date bytes, then half A, then half B. That puts the
// first setting at slot + 5, the mode, ninth of half A, at 5 + 8 = 13, and the first value of half
// B at 5 + 28 = 33.
TEST_F(OspreyProtocol, AProgrammedSetGoesInTwoHalvesTheDeviceAccepts) {
    COspreyData data;
    COspreySettings& s = data.CurrentSettings();
    s.SetConsPressure(100);
    s.SetModeOsprey(0x14);  // host order, as the set is kept
    s.SetTpsMiniHypop(50);
    s.SetSensibiliteExpi(4);
    s.SetConfigDateTime(CMyOleDateTime(2024, 3, 9, 21, 5, 0));
    OnDevice([](OspreyDevice& o) { o.setCount = 12; });
    protocol.SetConfigReglage(10, data);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 7), "@]A0A64") << "the set number in hexadecimal";
    EXPECT_EQ(sent[0].size(), 3u + 29 * 2);
    EXPECT_EQ(sent[0].substr(3 + 9 * 2, 2), "14") << "the mode in host order";
    EXPECT_EQ(sent[1].substr(0, 7), "@]B1032") << "the set number in decimal";
    // The date closes half B as decimal digit pairs for day, month, year, hour and minute: 09 03
    // 24 21 05.
    EXPECT_EQ(sent[1].substr(sent[1].size() - 10), "0903242105");
    EXPECT_EQ(sent[1].size(), 5u + 23 * 2 + 10);
    OnDevice([](OspreyDevice& o) {
        const unsigned slot = Layout::kProgrammedSets + 10 * o.setSize;
        EXPECT_EQ(o.memory[slot + 5], 100);
        EXPECT_EQ(o.memory[slot + 13], 0x14);
        EXPECT_EQ(o.memory[slot + 33], 50);
        EXPECT_EQ(o.memory[slot], 0x09) << "dated as the settings";
        EXPECT_EQ(o.pendingSet, -1) << "the device took the sum";
    });

    // 256 is the first value that does not fit a byte. The check comes before anything is sent, so
    // the device is not left waiting for a second half.
    s.SetIncremFl(256);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetConfigReglage(1, data); }).error, PROTOCOL_ERROR_02);
    EXPECT_TRUE(Sent().empty()) << "a value that is not a byte sends neither half";
}

// The answer has 21 hexadecimal digits: three for the size and six for each of the other fields.
// The size 020 is 0x20 = 32, counted in steps of 1024, so it gives 32768.
TEST_F(OspreyProtocol, MemoryLayoutHasFourFields) {
    Answer('Y', "@Y020000100007F00000234");
    UINT size = 0, a2 = 0, a3 = 0, a4 = 0;
    protocol.GetSRAMSizeAdr(size, a2, a3, a4);
    EXPECT_EQ(size, 32768u);
    EXPECT_EQ(a2, 0x100u);
    EXPECT_EQ(a3, 0x7F00u);
    EXPECT_EQ(a4, 0x234u);

    // With 20 digits the length is wrong, and the call fails before it writes to its reference
    // arguments. The values of the first call are therefore still there.
    Answer('Y', "@Y020000100007F0000023");  // a digit short
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSRAMSizeAdr(size, a2, a3, a4); }).error, PROTOCOL_ERROR_01);
    EXPECT_EQ(a4, 0x234u) << "nothing stored";
}

// Follows the path of a download through the simulated memory: the layout, the address and size of
// the running session, its record, and from there back to the newest stored session. Each address
// comes from an answer before it, so the simulator's layout and the protocol's reading have to
// agree.
TEST_F(OspreyProtocol, TheSimulatedMemoryIsDescribedAsTheDownloadReadsIt) {
    UINT size = 0, a2 = 0, a3 = 0, a4 = 0;
    protocol.GetSRAMSizeAdr(size, a2, a3, a4);
    EXPECT_EQ(size, Layout::kCedarWords);
    EXPECT_EQ(a2, Layout::kRing);
    EXPECT_EQ(a2 + a3, Layout::kBase + Layout::kCedarWords - 1) << "the ring ends at the memory's last unit";
    UINT current = 0, address = 0;
    protocol.GetSizeAdrCurrentSession(current, address);
    EXPECT_EQ(current, Layout::kHeaderFields);
    int sessionSize = 0;
    protocol.GetSessionSize(sessionSize);
    EXPECT_EQ(sessionSize, 36);
    CByteArray record;
    // Sizes are given in units of two bytes, so 36 units arrive as 72 bytes. Within a unit the
    // high byte comes first, but a 32-bit address has its low unit first: bytes 12 34 00 10 stand
    // for 0x00101234.
    protocol.GetRAMdata(0, address, current, record);
    ASSERT_EQ(record.GetSize(), 72);
    // Its previous-session pointer is the newest record, where the ring's first three sessions
    // end is where the running one begins (a4).
    const UINT previous = (record[36] << 8 | record[37]) | (record[38] << 8 | record[39]) << 16;
    OnDevice([&](OspreyDevice& o) {
        EXPECT_EQ(previous, o.newestSession);
        EXPECT_EQ(a4, o.writePosition);
    });
    // Reading at the pointer itself shows that it can be used as a read address without any
    // conversion.
    CByteArray head;
    protocol.GetRAMdata(0, previous, 2, head);
    EXPECT_EQ(head[1], 0xFE);
    EXPECT_EQ(head[3], 0xA1);

    UINT hours = 0, minutes = 0, sessions = 0;
    protocol.GetGlobalOBS(hours, minutes, sessions);
    EXPECT_EQ(hours, 1204u);
    EXPECT_EQ(minutes, 17u);
    EXPECT_EQ(sessions, 64u);
    CMyOleDateTime first;
    // hours and minutes are used again here, so the 1204 hours of the global counter are replaced
    // by the 880 of the configuration data.
    protocol.GetConfigData(first, hours, minutes);
    EXPECT_EQ(first, CMyOleDateTime(2021, 2, 2, 9, 30, 0));
    EXPECT_EQ(hours, 880u);
}

// The request has the bank as one digit, the address as six and the number of units as four. The
// answer holds raw bytes and not digits, two for each unit, so four units make 8 bytes.
TEST_F(OspreyProtocol, AMemoryReadIsCountedFromItsLengthFieldAndAppendsOnlyWhole) {
    CByteArray bytes;
    protocol.GetRAMdata(0, Layout::kRing, 4, bytes);
    EXPECT_EQ(Sent(), (Texts{"@U0" + std::string("101000") + "0004"}));
    EXPECT_EQ(bytes.GetSize(), 8);
    // Three units for four: the reader waits for the fourth.
    Answer('U', "@U" + std::string(6, '\0'));
    CByteArray none;
    EXPECT_EQ(CatchProtocol([&] { protocol.GetRAMdata(0, Layout::kRing, 4, none); }).error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(none.GetSize(), 0);
}

// A busy answer is asked again, up to three requests in all. The single byte put in beforehand
// tells the outcomes apart: after three busy answers it is still alone, and after a good third one
// the size is 1502 and not 1503, so the buffer is replaced and not appended to.
TEST_F(OspreyProtocol, TenSecondBufferKeepsTheLastGoodOfThree) {
    CByteArray buffer;
    buffer.Add(7);
    OnDevice([](OspreyDevice& o) { o.realTimeBusy = 3; });
    protocol.Get10secondRealTimeBuffer(buffer);
    EXPECT_EQ(Sent(), (Texts{"@p", "@p", "@p"}));
    ASSERT_EQ(buffer.GetSize(), 1) << "busy three times: unchanged";
    OnDevice([](OspreyDevice& o) { o.realTimeBusy = 2; });
    protocol.Get10secondRealTimeBuffer(buffer);
    EXPECT_EQ(buffer.GetSize(), 1502);
    EXPECT_EQ(Sent().size(), 3u);
}

// Covers one sample, a timed series and the mean. The blower speed is the one value scaled here:
// 50 gives 50 * 2 + 100 = 200.
TEST_F(OspreyProtocol, SamplesAreScaledCountedAndAveraged) {
    COspreySample sample;
    protocol.GetSample(sample);
    EXPECT_EQ(sample.GetPressure(), 90u);
    EXPECT_EQ(sample.GetBlowerSpeed(), 50u * 2 + 100);
    EXPECT_EQ(sample.GetPrescribedPressure(), 90u);
    EXPECT_EQ(sample.GetFlow(), 30u);
    EXPECT_EQ(sample.GetBlowerTemperature(), 40u);
    EXPECT_EQ(sample.GetFLBase(), 6u);
    EXPECT_EQ(sample.GetLeaks(), 12u);
    Sent();

    CArray<COspreySample> samples;
    // Both ends of the time span are sampled: 1000 / 200 + 1 = 6, with one request for each
    // sample. An interval of 0 would divide by zero and is refused before anything is sent.
    protocol.GetSamples(samples, 1000, 200);
    EXPECT_EQ(samples.GetSize(), 6);
    EXPECT_EQ(Sent().size(), 6u);
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSamples(samples, 1000, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_TRUE(Sent().empty());

    CArray<COspreySample> two;
    COspreySample a, b;
    a.SetPressure(90);
    b.SetPressure(91);
    a.SetFlow(40);
    b.SetFlow(60);
    two.Add(a);
    two.Add(b);
    // The mean of 90 and 91 is 90.5 and rounds to 91. The flows 40 and 60 would give 50, but the
    // result keeps 0. An empty array has no mean and ends in an error.
    const COspreySample mean = protocol.ProcessAverageSample(two);
    EXPECT_EQ(mean.GetPressure(), 91u) << "half away from zero";
    EXPECT_EQ(mean.GetFlow(), 0u) << "the flow is not averaged";
    EXPECT_EQ(CatchProtocol([&] { protocol.ProcessAverageSample(CArray<COspreySample>()); }).error, PROTOCOL_ERROR_02);
}

// The erase commands share the letter o, and each takes one bit of the byte after it, from 01 to
// 80; EraseAll sets them all with FF. The inventory number is filled with blanks to ten
// characters.
TEST_F(OspreyProtocol, CommandTextsOfTheSharedCommands) {
    struct Case {
        const char* name;
        std::function<void(COspreyProtocol&)> run;
        Texts texts;
    } cases[] = {
        {"EraseSession", [](COspreyProtocol& p) { p.EraseSession(); }, {"@o01"}},
        {"EraseGlobalCompliance", [](COspreyProtocol& p) { p.EraseGlobalCompliance(); }, {"@o02"}},
        {"ResetToDefaultSettings", [](COspreyProtocol& p) { p.ResetToDefaultSettings(); }, {"@o04"}},
        {"EraseInfoErrorStack", [](COspreyProtocol& p) { p.EraseInfoErrorStack(); }, {"@o08"}},
        {"EraseReminders", [](COspreyProtocol& p) { p.EraseReminders(); }, {"@o10"}},
        {"ErasePatientInfo", [](COspreyProtocol& p) { p.ErasePatientInfo(); }, {"@o20"}},
        {"EraseDevicePrivateSettings", [](COspreyProtocol& p) { p.EraseDevicePrivateSettings(); }, {"@o40"}},
        {"EraseSettingsConfig", [](COspreyProtocol& p) { p.EraseSettingsConfig(); }, {"@o80"}},
        {"EraseAll", [](COspreyProtocol& p) { p.EraseAll(); }, {"@oFF"}},
        {"SetComplianceStartDelay", [](COspreyProtocol& p) { p.SetComplianceStartDelay(2); }, {"@j03"}},
        {"SetInventoryNumber", [](COspreyProtocol& p) { p.SetInventoryNumber(u"AB12"); }, {"@RAB12      "}},
        {"ReBootDevice", [](COspreyProtocol& p) { p.ReBootDevice(); }, {"@D55AA"}},
        {"Reset10secondRealTimeBufferCounter",
         [](COspreyProtocol& p) { p.Reset10secondRealTimeBufferCounter(); },
         {"@q"}},
        {"StopStreaming", [](COspreyProtocol& p) { p.StopStreaming(); }, {"@Z"}},
    };
    for (const Case& c : cases) {
        c.run(protocol);
        EXPECT_EQ(Sent(), c.texts) << c.name;
    }
}

// The time limit separates the two possible waits: three tries of 100 ms take about 300 ms, while
// three of a full second would take 3000 and go past the 2500 allowed. The stream must be stopped
// first, or a frame could still arrive.
TEST_F(OspreyProtocol, StreamFramesAreTriedForAHundredMilliseconds) {
    protocol.StartStreaming();
    CByteArray frame;
    protocol.GetChannelSample(frame);
    EXPECT_EQ(frame.GetSize(), 22);
    protocol.StopStreaming();
    Sent();
    // Without a stream each of the three tries waits 100 ms, not a second.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(CatchProtocol([&] { protocol.GetChannelSample(frame); }).thrown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// The hold reads the configuration and writes it twice, first with the automatic mode off and then
// with the pressure. In "646428B464" the two pressures and the comfort pressure are 100, while the
// limits 0x28 = 40 and 0xB4 = 180 are the device's own, which is why the read has to come first.
// The flags byte is the eleventh value, at 2 + 10 * 2 = 22.
TEST_F(OspreyProtocol, PressureHoldLeavesTheAutomaticModeAndWaits) {
    EXPECT_EQ(protocol.SetPressureAndWait(100, 20000), 1);
    const Texts sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], "@!") << "no model check on the scratch object";
    EXPECT_EQ(sent[1].substr(0, 2), "@#");
    EXPECT_EQ(sent[1].substr(22), "00") << "the automatic mode left first";
    EXPECT_EQ(sent[2].substr(0, 12), "@#646428B464") << "then the pressure";
    EXPECT_EQ(sent[2].substr(12, 2), "00") << "no ramp";
    EXPECT_EQ(sent[2].substr(22), "01") << "online";
    EXPECT_EQ(sent.back(), "@?");
    OnDevice([](OspreyDevice& o) { EXPECT_EQ(o.configuration[10] & 0x01, 1); });

    protocol.SetDeviceOnline(0);
    const Texts off = Sent();
    ASSERT_EQ(off.size(), 2u);
    OnDevice([](OspreyDevice& o) { EXPECT_EQ(o.configuration[10] & 0x01, 0); });
}

// The fault has to be injected before the request, because it acts on the answer. An answer
// without its end must come out as a link error and not as a decoding error.
TEST_F(OspreyProtocol, ALinkFailureDuringAnAnswerIs111) {
    Fault f = MakeFault(Fault::Kind::NoTerminator);
    sim.Inject(f);
    COspreyData data;
    const Failure failure = CatchProtocol([&] { protocol.GetDeviceUserSettings(data); });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(failure.error, PROTOCOL_LINK_ERROR);
}

}  // namespace

namespace tern_test {

// Runs the tests shared by the protocols of this family with the fixture above as their type.
INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, ProtocolContract, ::testing::Types<OspreyProtocol>);

}  // namespace tern_test
