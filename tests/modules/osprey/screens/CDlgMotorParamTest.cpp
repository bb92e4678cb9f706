// The Osprey blower regulation dialog against the simulated Osprey device over a pseudo-terminal:
// the block and the live values it shows, a write found in the simulator, this module's
// flow-offset range, the blower and the set point through the configuration, and a poll that
// loses the link.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CDlgMotorParam.h"
#include "platform/ui/CScrollBar.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

namespace {

using devsim::DeviceState;
using devsim::osprey::OspreyDevice;
using osprey::CDlgMotorParam;
using Motor = std::array<std::uint8_t, 29>;

// Within every range: pressure offset 2000, pressure gain 527, flow offset 3150 (words high byte
// first at 20, 22, 24), flow gain 100 at 26; byte 7 pressure mode.
constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                          40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0C, 0x4E, 100, 30, 30};

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

class OspreyMotorParam : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        linktest::OnCom(1, sim);
        protocol.Build();
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        sim.ClearReceived();
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // The dialog as the device view opens it: a copy of its data, limits 4.0 to 18.0 cmH2O.
    void Prepare(CDlgMotorParam& d) {
        d.m_pProtocol = &protocol;
        d.m_Data.SetDeviceType(MORVANE_CEDAR);
        d.m_Data.CurrentSettings().SetLimMiniPressure(40);
        d.m_Data.CurrentSettings().SetLimMaxiPressure(180);
        d.m_Data.CurrentSettings().SetConsPressure(100);
        d.m_SensorDefaults.SetPressureSensorType('C');
        d.m_SensorDefaults.SetFlowSensorType('B');
    }
    Motor Held() {
        Motor m{};
        sim.Update([&](DeviceState&) { m = device->motor; });
        return m;
    }
    std::uint8_t Configuration(std::size_t at) {
        std::uint8_t b = 0;
        sim.Update([&](DeviceState&) { b = device->configuration[at]; });
        return b;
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
    std::shared_ptr<OspreyDevice> device = devsim::osprey::Install(sim, '$');
    osprey::COspreyProtocol protocol;
    platform::ui::TestDriver driver;
};

TEST_F(OspreyMotorParam, ShowsTheBlockTheLiveValuesAndTheSetPointLimits) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        const struct {
            int control;
            const char16_t* text;
        } shown[] = {
            // the current word as the command scales it (times the square root of two)
            {10359, u"60"},   {10360, u"65"},
            {10344, u"20"},   {10375, u"2000"},
            {10374, u" 527"}, {10355, u"3150"},
            {10354, u"100"},  {10330, u"30"},
            {10349, u"24.0"}, {10342, u"1.41"},
            {10352, u"4.0"},  {10351, u"18.0"},
            {10350, u"10.0"}, {10380, u"Consigne pression"},
        };
        for (const auto& s : shown) EXPECT_EQ(Item(dlg, s.control), CString(s.text)) << s.control;
        EXPECT_EQ(d.m_Mode, 1) << "byte 7";
        ASSERT_TRUE(driver.PumpUntil([&] { return d.m_PressureTraceX > 20 && Item(dlg, 10480) == u"1.00"; }, 8000))
            << "the poll's traces and two-decimal flow";
        EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "osprey_motor_parameters.png"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(Count('{'), 0) << "the way back writes nothing";
}

TEST_F(OspreyMotorParam, WritesTheEditedBlockByteForByte) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        Type(dlg, 10359, u"65");
        Type(dlg, 10355, u"5149");  // this module's highest flow offset
        Type(dlg, 10356, u"20");
        Type(dlg, 10330, u"12");
        driver.ClickDlgItem(&dlg, 10377);  // speed mode
        driver.ClickDlgItem(&dlg, 10415);
        EXPECT_EQ(Item(dlg, 10355), CString(u"5149")) << "read back";
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    Motor expected = kMotor;
    expected[0] = 65;
    expected[3] = 20;
    expected[7] = 0;
    expected[24] = 5149 >> 8;
    expected[25] = 5149 & 0xFF;
    expected[28] = 12;
    EXPECT_EQ(Held(), expected);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Ecriture OK"});
}

TEST_F(OspreyMotorParam, ARefusedFieldWritesNothing) {
    const struct {
        int control;
        const char16_t* text;
    } refusals[] = {{10355, u"1150"}, {10355, u"5150"}, {10356, u"17"}, {10374, u"1001"}, {10345, u""}};
    for (const auto& r : refusals) {
        CDlgMotorParam d;
        Prepare(d);
        driver.ClearBoxes();
        sim.ClearReceived();
        driver.OnNextDialog([&](CDialog& dlg) {
            Type(dlg, r.control, r.text);
            driver.ClickDlgItem(&dlg, 10415);
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(BoxTexts(), std::vector<CString>{u"valeur non accept\u00e9e"}) << r.control << " " << CString(r.text);
        EXPECT_EQ(Count('{'), 0) << r.control;
        EXPECT_EQ(Held(), kMotor) << r.control;
    }
}

TEST_F(OspreyMotorParam, DefaultPutsThisModulesSensorDefaultsAndSendsNothing) {
    sim.Update([&](DeviceState&) { device->motor[25] = 0x4F; });  // flow offset 3151
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10346);
        EXPECT_EQ(Item(dlg, 10355), CString(u"3150"));
        EXPECT_EQ(Item(dlg, 10374), CString(u"527")) << "sensor type C";
        EXPECT_EQ(Item(dlg, 10360), CString(u"70"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_EQ(Count('{'), 0);
}

TEST_F(OspreyMotorParam, TheBlowerAndTheSetPointGoThroughTheConfiguration) {
    using devsim::autocpap::kCons;
    using devsim::autocpap::kFlags;
    using devsim::autocpap::kPatient;
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10409);
        EXPECT_EQ(Configuration(kFlags) & 0x01, 1) << "on";
        auto* bar = static_cast<CScrollBar*>(dlg.GetDlgItem(10197));
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 83), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(Item(dlg, 10350), CString(u"8.5")) << "83 snaps up to 85";
        driver.ClickDlgItem(&dlg, 10379);
        EXPECT_EQ(Configuration(kCons), 85);
        EXPECT_EQ(Configuration(kPatient), 85);
        EXPECT_EQ(Configuration(kFlags) & 0x01, 1) << "the set point leaves the blower running";
        driver.ClickDlgItem(&dlg, 10408);
        EXPECT_EQ(Configuration(kFlags) & 0x01, 0) << "off";
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(OspreyMotorParam, APollThatLosesTheLinkEndsTheDialogWithTheLostDevice) {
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

}  // namespace
