// The contracts of a Tern device screen's technician tools, run for Gannet's data object and
// stack layout and for a second, smaller Tern configuration, over a command set that records what
// it is asked and fails where a case says: the device setup's steps in their order with a
// read-back that leaves the hour meter alone; a link failure at any step told once, with no later
// step sent; the settings stack newest first round the ring, entries the buffer lacks left clear
// and a descriptor the layout cannot decode refused before anything is read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/device/TechnicianTools.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/support/TestDriver.h"
#include "wren/protocol/ProtocolException.h"

namespace {

using modkit::StackField;
using modkit::StackLayout;
using modkit::TechnicianTools;
using modkit::ToolHost;
using modkit::service::DeviceQuestions;

// The command set of a configuration: each command recorded by name (a written value after a
// colon); the command named in `failing` fails once, as a lost link does.
template <class Data>
class RecordingCommands {
public:
    std::vector<std::string> sent;
    std::string failing;
    // The settings stack the device describes and holds.
    int stackAddress = 0x100, stackCount = 10, stackWords = 12, stackNewest = 0;
    CByteArray stack;

    void GetHumidifierErrorStack(CByteArray&) { Did("GetHumidifierErrorStack"); }
    void GetInfoErrorStack(CByteArray&) { Did("GetInfoErrorStack"); }
    void GetHourMeter(int& hours, int& minutes) {
        Did("GetHourMeter");
        hours = 12;
        minutes = 0;
    }
    CString SetSerialNumber(const CString& s) { return Did("SetSerialNumber:" + s.ToUtf8()), s; }
    void SetHourMeter(int hours, int) { Did("SetHourMeter:" + std::to_string(hours)); }
    void SetConfiguration(Data&) { Did("SetConfiguration"); }
    void EraseAll() { Did("EraseAll"); }
    void GetDeviceDateTime(COleDateTime& d) {
        Did("GetDeviceDateTime");
        d = COleDateTime(2026, 3, 4, 5, 6, 7);
    }
    void SetDeviceDateTime(const COleDateTime&) { Did("SetDeviceDateTime"); }
    void SetInventoryNumber(const CString& n) { Did("SetInventoryNumber:" + n.ToUtf8()); }
    void GetInventoryNumber(CString& n) {
        Did("GetInventoryNumber");
        n = u"INV";
    }
    CString SetPatientReference(const CString& r) { return Did("SetPatientReference:" + r.ToUtf8()), r; }
    CString GetPatientReference() { return Did("GetPatientReference"), CString(u"REF"); }
    CString GetSerialNumber() { return Did("GetSerialNumber"), CString(u"SERIAL"); }
    CString GetEmbeddedSoftwareVersion() { return Did("GetEmbeddedSoftwareVersion"), CString(u"V1"); }
    void GetDeviceUserSettings(Data&) { Did("GetDeviceUserSettings"); }
    void SetUserConfig(Data&) { Did("SetUserConfig"); }
    void GetDeviceCurrentConfiguration(Data&) { Did("GetDeviceCurrentConfiguration"); }
    void ReadAdvancedSettings(Data&) { Did("ReadAdvancedSettings"); }
    void SetComplianceStartDelay(const int& delay) { Did("SetComplianceStartDelay:" + std::to_string(delay)); }
    void GetSettingsStackData(int& address, int& count, int& words, int& newest) {
        Did("GetSettingsStackData");
        address = stackAddress;
        count = stackCount;
        words = stackWords;
        newest = stackNewest;
    }
    void GetRAMdata(BYTE, UINT, UINT, CByteArray& out) {
        Did("GetRAMdata");
        out.Copy(stack);
    }
    [[noreturn]] void ThrowProtocolException(int, int) { throw new ProtocolException(); }

private:
    void Did(const std::string& command) {
        sent.push_back(command);
        if (command.rfind(failing, 0) == 0 && !failing.empty()) {
            failing.clear();
            throw new ProtocolException();
        }
    }
};

// A screen that tells each link failure and disconnects itself, as the Tern view does.
struct FakeScreen {
    int told = 0;
    bool disconnected = false;
    ToolHost Host() {
        ToolHost host;
        host.runPaused = [this](const std::function<void()>& commands) {
            // A disconnected screen cannot pause its worker: the user hears of it again.
            if (disconnected) return ++told, false;
            try {
                commands();
            } catch (ProtocolException* e) {
                e->Delete();
                ++told;
                disconnected = true;
                return false;
            }
            return true;
        };
        host.pause = host.resume = [this] { return !disconnected; };
        host.disconnect = [this] { disconnected = true; };
        host.isDisconnected = [this] { return disconnected; };
        return host;
    }
};

struct GannetConfig {
    using Data = gannet::CTernAutoData;
    using Settings = gannet::CTernAutoSettings;
    static const StackLayout<Settings>& Layout() { return gannet::CTernAutoDevice::kSettingsStackLayout; }
    // The value that names an entry in the tests: its set pressure.
    static constexpr int kNameOffset = 1;
    static int Name(const Settings& s) { return s.GetConsPressure(); }
};

// A second Tern configuration as small as the contracts need: an entry of four words, the
// pressure in its first byte and the ramp in its third.
struct SmallSettings {
    int pressure = -1;
    int ramp = -1;
    int online = 1;
    int unit = 1;
    CString reference, serial, client;
    void Clear() { pressure = ramp = -1; }
    void SetOnline(int v) { online = v; }
    void SetPressureUnit(int v) { unit = v; }
    void SetPatientReference(const CString& v) { reference = v; }
    void SetSerialNumber(const CString& v) { serial = v; }
    void SetClientNumber(const CString& v) { client = v; }
};

struct SmallData {
    SmallSettings settings;
    CString serial, version, inventory;
    SmallSettings& CurrentSettings() { return settings; }
    CString GetSerialNumber() const { return serial; }
    void SetSerialNumber(const CString& v) { serial = v; }
    void SetSoftwareVersion(const CString& v) { version = v; }
    void SetInventoryNumber(const CString& v) { inventory = v; }
};

constexpr StackField<SmallSettings> kSmallFields[] = {
    {0, [](SmallSettings& s, int v) { s.pressure = v; }},
    {2, [](SmallSettings& s, int v) { s.ramp = v; }},
};

struct SmallConfig {
    using Data = SmallData;
    using Settings = SmallSettings;
    static const StackLayout<Settings>& Layout() {
        static const StackLayout<Settings> layout{8, kSmallFields};
        return layout;
    }
    static constexpr int kNameOffset = 0;
    static int Name(const Settings& s) { return s.pressure; }
};

template <class Config>
class TechnicianToolsContract : public ::testing::Test {
protected:
    using Data = typename Config::Data;
    using Commands = RecordingCommands<Data>;

    TechnicianToolsContract() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
    }
    ~TechnicianToolsContract() override {
        SetProfileFile(CString());
        std::filesystem::remove(profile);
    }

    TechnicianTools<Data, Commands> Tools() { return {screen.Host(), commands, data}; }

    // The setup's three questions (the warning, the clock, the reference) answered with OK, up
    // to `count` of them.
    void AnswerSetup(int count) {
        for (int i = 0; i < count; ++i)
            driver.OnNextDialog([i](CDialog& d) {
                if (i == 0) {
                    EXPECT_NE(dynamic_cast<MsgDlg*>(&d), nullptr);
                }
                if (i == 1) {
                    EXPECT_NE(dynamic_cast<SetHourDlg*>(&d), nullptr);
                }
                if (i == 2) {
                    EXPECT_NE(dynamic_cast<CDlgEdit*>(&d), nullptr);
                }
                d.EndDialog(IDOK);
            });
    }

    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("heron-tools-" + std::to_string(::getpid()));
    platform::ui::TestDriver driver;
    FakeScreen screen;
    Commands commands;
    Data data;
};

using Configs = ::testing::Types<GannetConfig, SmallConfig>;
TYPED_TEST_SUITE(TechnicianToolsContract, Configs);

const std::vector<std::string> kSetupSteps = {
    "SetConfiguration",
    "EraseAll",
    "GetDeviceDateTime",
    "SetDeviceDateTime",
    "SetInventoryNumber:0000000000",
    "SetPatientReference:R2345678",
    "GetDeviceUserSettings",
    "SetUserConfig",
    "GetEmbeddedSoftwareVersion",
    "GetPatientReference",
    "GetSerialNumber",
    "GetInventoryNumber",
    "GetDeviceCurrentConfiguration",
    "ReadAdvancedSettings",
};

TYPED_TEST(TechnicianToolsContract, TheSetupRunsItsStepsInOrderAndReadsBackWithoutTheHourMeter) {
    this->data.SetSerialNumber(u"AB12345678  ");
    this->AnswerSetup(3);
    EXPECT_TRUE(this->Tools().ResetDeviceSetup());
    EXPECT_EQ(this->commands.sent, kSetupSteps);
    EXPECT_EQ(this->screen.told, 0);
    EXPECT_EQ(this->data.GetSerialNumber(), CString(u"SERIAL"));
}

TYPED_TEST(TechnicianToolsContract, ALinkFailureAtAnyStepIsToldOnceAndNoLaterStepIsSent) {
    struct Case {
        const char* failing;
        int questions;  // the questions reached before it
    };
    for (const Case& c : {Case{"EraseAll", 1}, Case{"SetDeviceDateTime", 2}, Case{"SetInventoryNumber", 2},
                          Case{"SetPatientReference", 3}, Case{"SetUserConfig", 3}, Case{"GetSerialNumber", 3}}) {
        this->screen = FakeScreen{};
        this->commands.sent.clear();
        this->commands.failing = c.failing;
        this->data.SetSerialNumber(u"AB12345678  ");
        this->AnswerSetup(c.questions);
        EXPECT_FALSE(this->Tools().ResetDeviceSetup()) << c.failing;
        EXPECT_EQ(this->screen.told, 1) << c.failing;
        ASSERT_FALSE(this->commands.sent.empty());
        EXPECT_EQ(this->commands.sent.back().rfind(c.failing, 0), 0u)
            << c.failing << ": " << ::testing::PrintToString(this->commands.sent);
    }
}

TYPED_TEST(TechnicianToolsContract, TheStackNewestFirstRoundTheRingAndWhatTheBufferLacksLeftClear) {
    const auto& layout = TypeParam::Layout();
    CByteArray buffer;
    buffer.SetSize(10 * layout.entryBytes);
    for (int e = 0; e < 10; ++e) buffer[e * layout.entryBytes + TypeParam::kNameOffset] = static_cast<BYTE>(40 + e);
    typename TypeParam::Settings records[10];
    modkit::DecodeSettingsStack(records, 10, 10, buffer, 2, layout);
    const int order[] = {2, 1, 0, 9, 8, 7, 6, 5, 4, 3};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(TypeParam::Name(records[i]), 40 + order[i]) << i;

    // A buffer shorter than its entries: those it does not hold stay clear.
    typename TypeParam::Settings cleared;
    cleared.Clear();
    buffer.SetSize(3 * layout.entryBytes + layout.entryBytes / 2);
    modkit::DecodeSettingsStack(records, 10, 10, buffer, 9, layout);
    EXPECT_EQ(TypeParam::Name(records[0]), TypeParam::Name(cleared));
    EXPECT_EQ(TypeParam::Name(records[7]), 42);
    modkit::DecodeSettingsStack(records, 10, 0, buffer, 0, layout);
    EXPECT_EQ(TypeParam::Name(records[9]), TypeParam::Name(cleared));
}

TYPED_TEST(TechnicianToolsContract, AStackDescriptorTheLayoutCannotDecodeIsRefusedBeforeAnythingIsRead) {
    const int words = TypeParam::Layout().entryBytes / 2;
    struct Case {
        int address, count, words, newest;
        bool read;
    };
    const Case cases[] = {
        {0x100, 10, words, 9, true},   {0x100, 255, words, 0, true},     {0x100, 0, words, 0, false},
        {0x100, 256, words, 0, false}, {0x100, 10, words + 1, 0, false}, {0x100, 10, words, 10, false},
        {0x100, 10, words, -1, false}, {-1, 10, words, 0, false},
    };
    for (const Case& c : cases) {
        this->screen = FakeScreen{};
        this->commands.sent.clear();
        this->commands.stackAddress = c.address;
        this->commands.stackCount = c.count;
        this->commands.stackWords = c.words;
        this->commands.stackNewest = c.newest;
        typename TypeParam::Settings records[10];
        this->Tools().ReadSettingsStack(records, 10, TypeParam::Layout());
        const bool read = this->commands.sent.back() == "GetRAMdata";
        EXPECT_EQ(read, c.read) << c.count << " " << c.words << " " << c.newest;
        EXPECT_EQ(this->screen.told, c.read ? 0 : 1) << c.count << " " << c.words << " " << c.newest;
    }
}

TEST(DeviceQuestions, TheProposedReferenceIsRAndTheSerialNumbersLastSevenCharacters) {
    struct Case {
        const char16_t* serial;
        bool keepBlanks;
        const char16_t* proposed;
    };
    const Case cases[] = {
        {u"AB12345678  ", false, u"R2345678"},
        {u"AB12345678  ", true, u"R45678  "},
        {u"123", false, u"R123"},
        {u"", false, u"R"},
        {u"   ", false, u"R"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceQuestions::ProposedPatientReference(c.serial, c.keepBlanks), CString(c.proposed))
            << CString(c.serial).ToUtf8() << " " << c.keepBlanks;
}

}  // namespace
