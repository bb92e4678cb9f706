// The machine-state view of the Morvane-platform bilevel devices: the texts of the device's flow,
// leak and flags, and the view run modally against the simulated device of both models over a
// pseudo-terminal as the device view runs it, until the device falls silent.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <type_traits>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/bilevel/screens/DebugView.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"

namespace {

using bilevel::DEBUG_VAR;
using bilevel::DebugView;

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// Where a value control sits among the view's texts.
std::size_t TextOf(int control) {
    for (std::size_t i = 0; i < DebugView::kValueIds.size(); ++i)
        if (DebugView::kValueIds[i] == control) return i;
    return DebugView::kValueIds.size();
}

// A state of zeros but for one byte.
DEBUG_VAR With(std::uint8_t DEBUG_VAR::*field, std::uint8_t value) {
    DEBUG_VAR s;
    s.*field = value;
    return s;
}

TEST(BilevelDebugViewTexts, FlowLeakAndFlagsReadAsTheDeviceCodesThem) {
    const struct {
        int control;
        DEBUG_VAR state;
        const char16_t* text;
    } cases[] = {
        {9052, With(&DEBUG_VAR::Byte7, 100), u"0.0"}, {9052, With(&DEBUG_VAR::Byte7, 0), u"-3.0"},
        {9052, With(&DEBUG_VAR::Byte7, 200), u"3.0"}, {9053, With(&DEBUG_VAR::Byte8, 60), u"0.6 (36.0 LPM)"},
        {9050, With(&DEBUG_VAR::Byte5, 51), u"10.2"}, {9032, With(&DEBUG_VAR::Byte3, 7), u"07h00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugView::Texts(c.state)[TextOf(c.control)], CString(c.text)) << c.control << " " << CString(c.text);

    DEBUG_VAR flags;
    flags.StateFlags = 0x29;
    const auto texts = DebugView::Texts(flags);
    const struct {
        int control;
        const char16_t* text;
    } shown[] = {{9056, u"ON"},
                 {9054, u"Observance ON"},
                 {9059, u"Inspi"},
                 {9055, u"Rampe inactive"},
                 {9058, u"Spontan\u00e9"},
                 {9057, u"Changement de phase OFF"},
                 {9061, u"OFF"}};
    for (const auto& s : shown) EXPECT_EQ(texts[TextOf(s.control)], CString(s.text)) << s.control;
}

// The simulated device of either model, the view run on its command set.
template <class Model>
class BilevelDebugViewOnDevice
    : public tern_test::ProtocolFixture<bilevel::CBilevelProtocol, devsim::bilevel::BilevelDevice,
                                        &devsim::bilevel::Install, Model::value> {
protected:
    BilevelDebugViewOnDevice() { heron::RegisterStringTable(); }
    platform::ui::TestDriver driver;
};

using Models = ::testing::Types<std::integral_constant<std::uint8_t, '%'>, std::integral_constant<std::uint8_t, '&'>>;
TYPED_TEST_SUITE(BilevelDebugViewOnDevice, Models);

// The simulated device's state: flags 0x2B, rate 12, I/E 45 %, 3 h 27, I 3.00 s and E 1.50 s,
// cycles 7 and 256, set point 50 and mask 25 fifths of cmH2O, flow byte 110, leak 0.30 l/s.
TYPED_TEST(BilevelDebugViewOnDevice, ShowsTheDevicesStateUntilItFallsSilent) {
    auto& driver = this->driver;
    DebugView view;
    view.m_pProtocol = &this->protocol;
    driver.OnNextDialog([&](CDialog& d) {
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(d, 9032) == CString(u"03h27"); }, 10000));
        const struct {
            int control;
            const char16_t* text;
        } shown[] = {
            {9035, u"12"},           {9037, u"45%"},  {9046, u"3.0  : "}, {9047, u"1.5"}, {9048, u"7"},
            {9049, u"256"},          {9050, u"10.0"}, {9051, u"5.0"},     {9052, u"0.3"}, {9053, u"0.3 (18.0 LPM)"},
            {9055, u"Rampe active"}, {9056, u"ON"}};
        for (const auto& s : shown) EXPECT_EQ(Item(d, s.control), CString(s.text)) << s.control;
        if (TypeParam::value == '%') {
            EXPECT_TRUE(shots::Save(driver.Grab(&d), "bilevel_debug_view.png"));
        }

        // A lost link shows as such, not only by values that stop changing.
        this->sim.SetSilent(true);
        EXPECT_TRUE(driver.PumpUntil([&] { return !driver.Boxes().empty(); }, 60000));
    });
    EXPECT_EQ(view.DoModal(), DebugView::kLostDevice);
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(view.m_Text[0], CString(u"03h27")) << "the last reading stays";
    EXPECT_FALSE(view.m_bTimerRunning);
}

}  // namespace
