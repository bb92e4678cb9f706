// The bilevel blower regulation dialog against the simulated Petrel device over a pseudo-terminal:
// the block and the live values it shows, a write found in the simulator, a refused field and a
// poll that loses the link.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/link/CTernBilProtocol.h"
#include "modules/petrel/screens/CDlgMotorParam.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"

HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Fault;
using devsim::Reply;
using devsim::petrel::PetrelDevice;
using petrel::CDlgMotorParam;
using Motor = std::array<std::uint8_t, 29>;

// Within every range: pressure offset 2000, pressure gain 527, flow offset 3450 (words high byte
// first at 20, 22, 24), flow gain 100 at 26; byte 7 pressure mode.
constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                          40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0D, 0x7A, 100, 30, 30};

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

class PetrelMotorParam : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        if (!platform::ui::FindDialogTemplate(CDlgMotorParam::kTemplate)) {
            static platform::ResourceTable table("PetrelScreens");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
        }
        linktest::OnCom(1, sim);
        protocol.Build();
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        sim.ClearReceived();
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // The dialog as the device screen opens it.
    void Prepare(CDlgMotorParam& d) {
        d.m_pProtocol = &protocol;
        d.m_SensorDefaults.SetPressureSensorType('A');
        d.m_SensorDefaults.SetFlowSensorType('B');
    }
    Motor Held() {
        Motor m{};
        sim.Update([&](DeviceState&) { m = device->motor; });
        return m;
    }
    int Count(char letter) {
        const auto texts = sim.Received();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return t.size() > 1 && t[1] == letter; }));
    }
    std::vector<CString> BoxTexts() {
        std::vector<CString> texts;
        for (const auto& b : driver.Boxes()) texts.push_back(b.text);
        return texts;
    }
    void Type(CDialog& d, int id, const char16_t* text) {
        d.SetDlgItemText(id, text);
        driver.Pump();
    }

    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    std::shared_ptr<PetrelDevice> device = devsim::petrel::Install(sim, '*');
    petrel::CTernBilProtocol protocol;
    platform::ui::TestDriver driver;
};

TEST_F(PetrelMotorParam, ShowsTheBlockTheLiveValuesAndThisDevicesSetPointLimits) {
    // The pressure byte in fifths of cmH2O: 40 is 8.0.
    const devsim::Handler live = sim.HandlerFor('?');
    sim.Register('?', [live](devsim::DeviceSimulator& s, DeviceState& state, const devsim::Command& c) {
        devsim::Reply r = live(s, state, c);
        r.text[2] = 40;
        return r;
    });
    CDlgMotorParam d;
    Prepare(d);
    d.m_Data.CurrentSettings().SetMinPressure(40);
    d.m_Data.CurrentSettings().SetMaxCPAPPressure(180);
    d.m_Data.CurrentSettings().SetConsPressure(100);
    driver.OnNextDialog([&](CDialog& dlg) {
        const struct {
            int control;
            const char16_t* text;
        } shown[] = {
            {10359, u"60"},   {10360, u"65"},   {10344, u"20"},   {10375, u"2000"},
            {10374, u" 527"}, {10355, u"3450"}, {10354, u"100"},  {10330, u"30"},
            {10357, u"8.0"},  {10349, u"24.0"}, {10361, u"8000"}, {10342, u"1.41"},
            {10352, u"4.0"},  {10351, u"18.0"}, {10350, u"10.0"}, {10380, u"Consigne pression"},
        };
        for (const auto& s : shown) EXPECT_EQ(Item(dlg, s.control), CString(s.text)) << s.control;
        EXPECT_EQ(d.m_Mode, 1) << "byte 7";
        ASSERT_TRUE(driver.PumpUntil([&] { return d.m_PressureTraceX > 0 && Item(dlg, 10480) == u"1.00"; }, 5000))
            << "the poll's traces and two-decimal flow";
        EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "petrel_motor_parameters.png"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(Count('{'), 0) << "the way back writes nothing";
}

TEST_F(PetrelMotorParam, WritesTheEditedBlockByteForByte) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        Type(dlg, 10359, u"65");
        Type(dlg, 10355, u"5449");  // the highest flow offset the sensor defaults allow
        Type(dlg, 10330, u"12");
        driver.ClickDlgItem(&dlg, 10377);  // speed mode
        driver.ClickDlgItem(&dlg, 10415);
        EXPECT_EQ(Item(dlg, 10355), CString(u"5449")) << "read back";
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    Motor expected = kMotor;
    expected[0] = 65;
    expected[7] = 0;
    expected[24] = 5449 >> 8;
    expected[25] = 5449 & 0xFF;
    expected[28] = 12;
    EXPECT_EQ(Held(), expected);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Ecriture OK"});
}

TEST_F(PetrelMotorParam, ARefusedFieldKeepsTheDialogOpenAndWritesNothing) {
    const struct {
        int control;
        const char16_t* text;
    } refusals[] = {{10355, u"5450"}, {10355, u"1450"}, {10356, u"17"}, {10375, u"1000"}, {10345, u""}};
    for (const auto& r : refusals) {
        CDlgMotorParam d;
        Prepare(d);
        driver.ClearBoxes();
        sim.ClearReceived();
        driver.OnNextDialog([&](CDialog& dlg) {
            Type(dlg, r.control, r.text);
            dlg.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(d.IsModalLoopRunning()) << "OK with a refused field stays open";
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(BoxTexts(), std::vector<CString>{u"valeur non accept\u00e9e"}) << r.control;
        EXPECT_EQ(Count('{'), 0) << r.control;
        EXPECT_EQ(Count('#'), 0) << r.control << ": the blower left alone";
        EXPECT_EQ(Held(), kMotor) << r.control;
    }
}

TEST_F(PetrelMotorParam, TheBlowerAndTheSetPointGoThroughThisDevicesConfiguration) {
    const auto held = [&](std::size_t at) {
        std::uint8_t b = 0;
        sim.Update([&](DeviceState&) { b = device->configuration[at]; });
        return b;
    };
    constexpr std::size_t kCons = 0, kStatus = 14;
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10409);
        EXPECT_EQ(held(kStatus) & 0x01, 1) << "on";
        auto* bar = static_cast<CScrollBar*>(dlg.GetDlgItem(10197));
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 118), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(Item(dlg, 10350), CString(u"12.0")) << "118 snaps up to 120";
        driver.ClickDlgItem(&dlg, 10379);
        EXPECT_EQ(held(kCons), 120);
        EXPECT_EQ(held(kStatus) & 0x01, 1) << "the set point leaves the blower running";
        driver.ClickDlgItem(&dlg, 10408);
        EXPECT_EQ(held(kStatus) & 0x01, 0) << "off";
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(PetrelMotorParam, APollThatLosesTheLinkEndsTheDialogWithTheLostDevice) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog&) {
        sim.SetSilent(true);
        driver.PumpUntil([&] { return !d.IsModalLoopRunning(); }, 15000);
    });
    EXPECT_EQ(d.DoModal(), CDlgMotorParam::kLostDevice);
    EXPECT_EQ(driver.Boxes().size(), 1u) << "told once";
    EXPECT_FALSE(d.m_bRunning);
}

TEST_F(PetrelMotorParam, AnInterruptedWriteTellsTheLinkErrorAndShowsWhatTheDeviceHolds) {
    // The device kept the block but its answer was lost; the device refused the block.
    for (bool refused : {false, true}) {
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        const devsim::Handler write = sim.HandlerFor('{');
        if (refused)
            sim.Register('{', [](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Error("02"); });
        driver.ClearBoxes();
        CDlgMotorParam d;
        Prepare(d);
        driver.OnNextDialog([&](CDialog& dlg) {
            Type(dlg, 10359, u"70");
            if (!refused) {
                Fault lost;
                lost.kind = Fault::Kind::ErrorAnswer;
                lost.text = "02";
                sim.Inject(lost);
            }
            driver.ClickDlgItem(&dlg, 10415);
            EXPECT_EQ(Item(dlg, 10359), CString(refused ? u"60" : u"70")) << "what the device holds, read back";
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        d.DoModal();
        sim.Register('{', write);
        ASSERT_EQ(driver.Boxes().size(), 1u) << refused;
        EXPECT_NE(driver.Boxes()[0].text, CString(u"Ecriture OK"));
        EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
        EXPECT_EQ(Held()[0], refused ? 60 : 70);
    }
}

}  // namespace
