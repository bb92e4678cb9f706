// The machine-state view against the simulated Petrel device over a pseudo-terminal, run modally
// as the device screen runs it: the texts of a state, the poll's pace, a lost answer, a lost link,
// and the view without a link.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <array>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/link/CTernBilProtocol.h"
#include "modules/petrel/screens/DebugView.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"

// Checks the machine-state view in two ways: its texts from fixed states without a window, and its
// timed polling of a simulated device over a serial link. The fixture links the simulator to COM1
// and the protocol to it; a test sets the device's 19 state bytes, runs the view modally, and its
// handler pumps messages until an expected text shows that a poll has been answered. The view must
// stop its timer when it ends, whether by a button, by Escape or by a lost link.
HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using devsim::DeviceState;
using devsim::Fault;
using devsim::petrel::PetrelDevice;
using modkit::DEBUG_VAR;
using petrel::DebugView;
using Debug = std::array<std::uint8_t, 19>;

// Returns early once the template is known, so the tests can share one registration. The statics
// keep the table and its registration alive for all later dialogs.
void RegisterResources() {
    if (platform::ui::FindDialogTemplate(DebugView::kTemplate)) return;
    static platform::ResourceTable table("PetrelScreens");
    static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
}

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// The value texts in the order of the view's value controls.
using Texts = std::array<const char16_t*, DebugView::kTextCount>;

// Counts the polls' ticks.
class CountingView : public DebugView {
public:
    // Counts before handing on, so a tick is seen even when the view has no link to poll.
    void OnTimer(UINT_PTR id) override {
        ++ticks;
        DebugView::OnTimer(id);
    }
    int ticks = 0;
};

TEST(DebugViewTexts, EachStateShowsItsEighteenTexts) {
    struct Case {
        const char* what;
        DEBUG_VAR state;
        Texts texts;
    };
    DEBUG_VAR plain;
    // 0x29 and 0x56 below are opposite in each of the seven low bits, so the two states together
    // show both texts of all seven flag controls.
    plain.StateFlags = 0x29;
    plain.Byte1 = 7;
    plain.Byte2 = 33;
    plain.Byte3 = 1;
    plain.Byte4 = 5;
    // Hundredths, shown with one decimal: 126 is 1.26 and appears as 1.3.
    plain.Word1 = 126;
    plain.Word2 = 250;
    // Appears in none of the expected texts, which is why the second state does not raise it.
    plain.Word3 = 9999;
    plain.Word4 = 1234;
    plain.Word5 = 56;
    // Steps of 0.2: 50 gives 10.0 and the top value 255 gives 51.0.
    plain.Byte5 = 50;
    plain.Byte6 = 49;
    // Flow is (byte - 100) * 0.03, so 100 is zero flow, 0 is -3.0 and 255 is 4.65, shown as 4.7.
    plain.Byte7 = 100;
    plain.Byte8 = 50;
    DEBUG_VAR high = plain;
    high.StateFlags = 0x56;
    high.Byte1 = 255;
    high.Byte2 = 200;
    high.Byte3 = 255;
    high.Byte4 = 59;
    high.Word1 = 60000;
    high.Word2 = 65535;
    high.Word4 = 65535;
    high.Word5 = 40000;
    high.Byte5 = 255;
    high.Byte6 = 255;
    high.Byte7 = 255;
    // Leak in hundredths of a litre per second. The litres per minute come from the unrounded
    // value: 2.55 * 60 = 153.0, where the shown 2.5 would give 150.0.
    high.Byte8 = 255;
    DEBUG_VAR zero;
    zero.Byte8 = 0;
    const Case cases[] = {
        {"flags 0x29, flow 0, leak 0.5",
         plain,
         {u"01h05", u"07", u"33%", u"1.3  : ", u"2.5", u"1234", u"56", u"10.0", u"9.8", u"0.0", u"0.5 (30.0 LPM)",
          u"Observance ON", u"Rampe inactive", u"ON", u"Changement de phase OFF", u"Spontané", u"Inspi", u"OFF"}},
        {"the other flags, every value at its top and unsigned",
         high,
         {u"255h59", u"255", u"200%", u"600.0  : ", u"655.4", u"65535", u"40000", u"51.0", u"51.0", u"4.7",
          u"2.5 (153.0 LPM)", u"Observance OFF", u"Rampe active", u"Stand By", u"Changement de phase ON", u"Forcé",
          u"Expi", u"ON"}},
        {"all zero: the lowest flow",
         zero,
         {u"00h00", u"00", u"00%", u"0.0  : ", u"0.0", u"0", u"0", u"0.0", u"0.0", u"-3.0", u"0.0 (0.0 LPM)",
          u"Observance OFF", u"Rampe inactive", u"Stand By", u"Changement de phase OFF", u"Spontané", u"Expi", u"OFF"}},
    };
    for (const Case& c : cases) {
        const auto texts = DebugView::Texts(c.state);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], CString(c.texts[i])) << c.what << ", control " << DebugView::kValueIds[i];
    }
}

class DebugViewOnDevice : public ::testing::Test {
protected:
    // The simulator must stand behind COM1 before the protocol is built on it. Clearing what was
    // received comes last, so that traffic from building the link is not taken for polling.
    void SetUp() override {
        heron::RegisterStringTable();
        RegisterResources();
        linktest::OnCom(1, sim);
        protocol.Build();
        sim.ClearReceived();
    }
    // The protocol closes its port before the serial devices behind it are taken away.
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    void SetDebug(const Debug& d) {
        sim.Update([&](DeviceState&) { device->debug = d; });
    }
    // A running total of the poll requests, so a test compares it with an earlier reading.
    int Polls() { return sim.FramesReceived('k'); }

    // The baud rate has to agree with the one the simulator below is built with.
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    // Members are built in the order of declaration, so sim is ready when Install puts the device
    // into it.
    std::shared_ptr<PetrelDevice> device = devsim::petrel::Install(sim, '*');
    petrel::CTernBilProtocol protocol;
    platform::ui::TestDriver driver;
};

// Flags 0x29; rate 12, I/E 45 %, 3 h 27; I 3.00 s, E 1.50 s; a word not shown; the cycle
// counters 7 and 256; set point 10.0, mask 5.0; flow byte 110 (0.3 l/s), leak 0.30 l/s.
constexpr Debug kState = {0x29, 12,   45,   3,    27,   0x01, 0x2C, 0x00, 0x96, 0x12,
                          0x34, 0x00, 0x07, 0x01, 0x00, 50,   25,   110,  30};

TEST_F(DebugViewOnDevice, PollsEveryFortyMillisecondsAndFollowsTheDevice) {
    SetDebug(kState);
    DebugView view;
    view.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog& d) {
        // The hour and minute text comes from bytes 3 and 4; once it is there, a first answer has
        // been shown and the other texts can be checked.
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(d, 9032) == CString(u"03h27"); }, 10000));
        EXPECT_EQ(Item(d, 9035), CString(u"12"));
        // Words are sent high byte first: 0x01 0x2C is 300 hundredths, shown as 3.0.
        EXPECT_EQ(Item(d, 9046), CString(u"3.0  : "));
        EXPECT_EQ(Item(d, 9048), CString(u"7"));
        EXPECT_EQ(Item(d, 9049), CString(u"256"));
        // (110 - 100) * 0.03 = 0.3.
        EXPECT_EQ(Item(d, 9052), CString(u"0.3"));
        EXPECT_EQ(Item(d, 9053), CString(u"0.3 (18.0 LPM)"));
        EXPECT_EQ(Item(d, 9054), CString(u"Observance ON"));
        EXPECT_EQ(Item(d, 9059), CString(u"Inspi"));
        EXPECT_TRUE(shots::Save(driver.Grab(&d), "petrel_debug_view.png"));

        // Each poll an echo then "@k", one at a time and never faster than the period.
        const int before = Polls();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(driver.PumpUntil([&] { return Polls() >= before + 5; }, 10000));
        const int polls = Polls() - before;
        // The extra 1 allows for a tick already due when the clock started: with a period of 40
        // ms, 200 ms allow 6 polls. The polls are counted before the clock is read, so the time is
        // never too short for them.
        EXPECT_LE(polls, clock.elapsed() / DebugView::kPollPeriod + 1);
        const auto texts = sim.Received();
        for (std::size_t i = 1; i < texts.size(); ++i) {
            if (texts[i] == "@k") {
                EXPECT_EQ(texts[i - 1], "@Z") << "poll " << i;
            }
        }

        Debug next = kState;
        next[0] = 0x02;  // ramp on, expiration, stand-by
        // The changed hour gives a text to wait for; the flags travel in the same state, so their
        // texts can be checked after it.
        next[3] = 4;
        SetDebug(next);
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(d, 9032) == CString(u"04h27"); }, 10000));
        EXPECT_EQ(Item(d, 9055), CString(u"Rampe active"));
        EXPECT_EQ(Item(d, 9056), CString(u"Stand By"));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(view.DoModal(), IDOK);
    EXPECT_FALSE(view.m_bTimerRunning);
    EXPECT_EQ(view.m_TimerId, -1);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(DebugViewOnDevice, OneLostAnswerKeepsTheTextsAndPollingGoesOn) {
    SetDebug(kState);
    DebugView view;
    view.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog& d) {
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(d, 9032) == CString(u"03h27"); }, 10000));
        Fault f;
        f.kind = Fault::Kind::BadChecksum;
        // The fault is set before the new minute, so 03h28 can only appear if the view keeps
        // polling after the bad answer.
        sim.Inject(f);
        Debug next = kState;
        next[4] = 28;
        SetDebug(next);
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(d, 9032) == CString(u"03h28"); }, 10000));
        EXPECT_TRUE(driver.Boxes().empty());
        driver.Key(&d, VK_ESCAPE);
    });
    EXPECT_EQ(view.DoModal(), IDCANCEL);
    EXPECT_FALSE(view.m_bTimerRunning);
}

TEST_F(DebugViewOnDevice, ALostLinkIsToldOnceAndEndsTheViewForTheOpenerToDisconnect) {
    SetDebug(kState);
    DebugView view;
    view.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog& d) {
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(d, 9032) == CString(u"03h27"); }, 10000));
        // From here no poll is answered. The handler presses nothing, so the view has to end by
        // itself with kLostDevice.
        sim.SetSilent(true);
        // Each failed poll waits out its time-out; the view then tells and ends itself.
        EXPECT_TRUE(driver.PumpUntil([&] { return !driver.Boxes().empty(); }, 60000));
    });
    EXPECT_EQ(view.DoModal(), DebugView::kLostDevice);
    const int pollsAtEnd = Polls();
    // One message box only, however many polls failed before the view gave up.
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(view.m_bTimerRunning);
    EXPECT_EQ(view.m_Text[0], CString(u"03h27")) << "the last reading stays";
    EXPECT_EQ(Polls(), pollsAtEnd);
}

TEST_F(DebugViewOnDevice, WithoutALinkTheViewStaysOpenEmptyAndKeepsItsTimer) {
    CountingView view;
    driver.OnNextDialog([&](CDialog& d) {
        // Three ticks show that the timer goes on and is not stopped at the first tick without a
        // protocol.
        ASSERT_TRUE(driver.PumpUntil([&] { return view.ticks >= 3; }, 10000));
        EXPECT_TRUE(view.m_bTimerRunning);
        for (int id : DebugView::kValueIds) EXPECT_TRUE(Item(d, id).IsEmpty()) << id;
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(view.DoModal(), IDOK);
    // Counts frames of every kind, so nothing at all was sent to the device.
    EXPECT_EQ(sim.FramesReceived(), 0);
}

}  // namespace
