// The Osprey real-time page in a stand-in device view: its row of buttons, the settings it edits
// in its own dialog (read first, written after OK only), and the real-time contracts (counters,
// leaving or destroying it while a record is open, a file error).

#include <memory>

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/CPAPSettingsView.h"
#include "modules/osprey/screens/DlgCPAPSettings.h"
#include "modules/osprey/screens/Page_RLTView.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/modules/kit/pages/RealTimePageContract.h"

namespace {

using osprey::Page_RLTView;

// Builds a new page over the fixture's data before each test, and measures its buttons in the
// page's own coordinates.
class OspreyRealTimePageTest : public pages_test::PageTestOf<osprey::COspreyData, Page_RLTView> {
protected:
    // The override replaces the base SetUp, so it calls that by hand, before the page is built and
    // shown.
    void SetUp() override {
        PageTestOf::SetUp();
        Show(std::make_unique<Page_RLTView>(&m_data), u"RLTView", 10025, true);
    }
    // GetWindowRect answers in screen coordinates. Mapping them to the page's client area makes
    // them comparable with GetClientRect, wherever the window stands on the screen.
    CRect Place(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        m_page->ScreenToClient(&r);
        return r;
    }
};

TEST_F(OspreyRealTimePageTest, TheButtonRowCaptionsAndSpacing) {
    // The table holds references to the page's own buttons, so the loop reads their live state.
    const struct {
        CButton& button;
        const char16_t* caption;
        bool visible, enabled;
    } buttons[] = {{m_page->QuitButton(), u"Cancel", true, true},
                   {m_page->StartButton(), u"Start", true, true},
                   {m_page->StopButton(), u"Stop data collection", true, false},
                   {m_page->SynchroButton(), u"Synchro ACQ", false, true},
                   {m_page->SettingsButton(), u"Settings", true, true}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(CString(b.caption).ToUtf8());
        EXPECT_EQ(b.button.GetWindowTextString(), CString(b.caption));
        EXPECT_EQ(b.button.IsWindowVisible() == TRUE, b.visible);
        EXPECT_EQ(b.button.IsWindowEnabled() == TRUE, b.enabled);
    }
    CRect client;
    m_page->GetClientRect(&client);
    const CRect quit = Place(m_page->QuitButton());
    const CRect start = Place(m_page->StartButton());
    const CRect stop = Place(m_page->StopButton());
    const CRect settings = Place(m_page->SettingsButton());
    EXPECT_EQ(quit.left, 20);
    EXPECT_EQ(start.left, quit.right + 5);
    EXPECT_EQ(stop.left, start.right + 5);
    // Synchro ACQ is not shown: Settings comes right after Stop.
    EXPECT_EQ(settings.left, stop.right);
    // The row stands on the lower edge of the page: the buttons share their bottom with the client
    // area.
    for (const CRect& r : {quit, start, stop, settings}) EXPECT_EQ(r.bottom, client.bottom);
    // Each its caption and 10 pixels: the longer caption, the wider button.
    EXPECT_GT(stop.Width(), settings.Width());
    EXPECT_LT(quit.Height(), 30);
}

TEST_F(OspreyRealTimePageTest, SettingsAreReadFirstAndWrittenOnlyAfterOk) {
    for (const int button : {static_cast<int>(osprey::CPAPSettingsView::IDC_BUTTON_CANCEL),
                             static_cast<int>(osprey::CPAPSettingsView::IDC_BUTTON_SAVE)}) {
        SCOPED_TRACE(button);
        // Each round starts with an empty log; otherwise the messages of the Cancel round would
        // still be there when Save is checked.
        m_host.heard.clear();
        // The handler is set before the click that opens the dialog. The cast holds because the
        // Settings button opens a DlgCPAPSettings.
        m_driver.OnNextDialog([this, button](CDialog& d) {
            osprey::CPAPSettingsView* form = static_cast<osprey::DlgCPAPSettings&>(d).GetForm();
            ASSERT_NE(form, nullptr);
            m_driver.ClickDlgItem(form, button);
            m_driver.Pump();
        });
        m_driver.Click(&m_page->SettingsButton());
        m_driver.Pump();
        // Stops here on an empty log, since the next line reads its first entry.
        ASSERT_FALSE(m_host.heard.empty());
        EXPECT_EQ(m_host.heard[0].message, UM_REFRESH_CONFIGURATION);
        const bool saved = button == osprey::CPAPSettingsView::IDC_BUTTON_SAVE;
        // Cancel must leave no command at all, Save exactly one.
        EXPECT_EQ(m_host.Commands(), saved ? std::vector<UINT>{10167} : std::vector<UINT>{});
    }
}

}  // namespace

namespace pages_test {

// What the shared real-time contract needs to know of this page: its types, a buffer for a given
// counter and the extensions of its files.
struct OspreyRealTimePage {
    using Page = osprey::Page_RLTView;
    using Data = osprey::COspreyData;
    static constexpr const char* kScope = nullptr;
    static constexpr const char* kBrokenFile = "CMF";
    // The counter takes the first two bytes, high byte first: 300 is 0x012C and gives 0x01, 0x2C.
    // Higher bits are cut off, so 65536 gives the same buffer as 0.
    static std::vector<BYTE> Buffer(int counter) {
        std::vector<BYTE> bytes(Page::kBufferBytes, 0x11);
        bytes[0] = static_cast<BYTE>(counter >> 8);
        bytes[1] = static_cast<BYTE>(counter & 0xFF);
        return bytes;
    }
    static std::vector<std::string> Files() {
        return {"FL", "PR", "LK", "IND", "CMD", "CYC", "RES", "FLO", "RUN", "CMF", "CH6"};
    }
    static std::vector<std::string> FillerFiles() { return {"FL"}; }
};

// The macro takes the bare suite name, so this must stand in the namespace that declares
// RealTimePageContract.
INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, RealTimePageContract, ::testing::Types<OspreyRealTimePage>);

}  // namespace pages_test
