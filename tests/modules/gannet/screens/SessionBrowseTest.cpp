// The session display fed from the simulated device's memory over a pseudo-terminal by a small
// device screen of the test's own, which reads the stored sessions between their pointers as the
// device screen's worker does and answers "<", ">" and "Export": every stored session shown once,
// an unverified one marked, all of them exported; the display grabbed as a clinician sees it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/kit/export/TextExportCommand.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"

namespace {

using devsim::DeviceState;
using devsim::gannet::GannetDevice;
using devsim::gannet::Layout;
using gannet::CDisplaySessionView;
using View = modkit::SessionDisplayFrame;

// The ring is addressed in words, while the arrays GetRAMdata fills are indexed in bytes, so
// offsets into them use twice this count. A stored session is a start marker, these header words,
// a second marker, then three words a record.
constexpr UINT kHeaderWords = Layout::kHeaderWords;

// Plays the device screen's part: pointers, reads, buttons, the export.
class DeviceScreen : public CWnd {
public:
    DeviceScreen(gannet::CTernAutoProtocol& protocol, gannet::CTernAutoData& data)
        : m_protocol(protocol), m_data(data) {
        CreateEx(0, nullptr, u"device", WS_POPUP | WS_VISIBLE, CRect(0, 0, 915, 630), nullptr, 0);
        view.Create(View::kClassName, View::kWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 915, 630), this,
                    CDisplaySessionView::kViewId);
        view.m_pData = &m_data;
        feed.buffer = &m_buffer;
        view.AttachFeed(&feed);
    }
    // "All sessions": the last stored session first.
    void AllSessions(UINT end, UINT begin) {
        m_protocol.GetDeviceCurrentConfiguration(m_data);
        // The device counts the session in progress too; the simulator's count is the stored ones.
        m_data.GetCurrentSettings()->SetSessionCount(m_data.GetCurrentSettings()->GetSessionCount() + 1);
        // With four stored nights the raised count is 5, so the last stored session is number 4
        // and browsing runs from m_count - 1 down to 1.
        m_count = static_cast<int>(m_data.GetCurrentSettings()->GetSessionCount());
        view.SetCurrentSessionMode(false);
        view.m_SessionNumber = m_count - 1;
        feed.parserSize = 2 * kHeaderWords;
        feed.currentSessionSize = 0;
        view.GetDlgItem(10041)->EnableWindow(m_count > 1);
        view.GetDlgItem(10042)->EnableWindow(FALSE);
        // Both are word addresses: begin is the session's start marker, end the first word after
        // its last record.
        m_end = end;
        m_begin = begin;
        view.StartSessionLoad();
        Load();
    }
    // A non-zero lParam marks a control's notification, which the base class handles. The
    // display's own requests come with zero: 10041 steps back, 10042 steps forward, 10179 exports.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam != 0) return CWnd::OnCommand(wParam, lParam);
        const UINT id = LOWORD(wParam);
        commands.push_back(id);
        if (id == 10041) {
            if (view.m_SessionNumber > 1) {
                --view.m_SessionNumber;
                view.GetDlgItem(10042)->EnableWindow(TRUE);
                // The window slides back one session, and the order matters because each line
                // overwrites a value the line before has saved. From session 4, m_next takes the
                // write position, m_end the start of 4, and m_begin the start of 3, read from the
                // shown session before the load replaces it.
                m_next = m_end;
                m_end = m_begin;
                m_begin = view.m_pSession->GetPreviousSessionPointer();
                view.StartSessionLoad();
                Load();
            }
        } else if (id == 10042) {
            if (++view.m_SessionNumber < m_count) {
                view.GetDlgItem(10041)->EnableWindow(TRUE);
                view.GetDlgItem(10042)->EnableWindow(view.m_SessionNumber != m_count - 1);
                // No pointer leads forward, so the window moves onto the range m_next remembers.
                // From session 1 to 2, m_begin becomes the start of 2 and m_end the start of 3.
                m_begin = m_end;
                m_end = m_next;
                CByteArray head;
                m_protocol.GetRAMdata(0, m_next, 2 * kHeaderWords + 2, head);
                // Bytes 46 and 47 are word 23 of the read, which is header word 22 after the start
                // marker: the record count, high byte first. Adding the header, records and two
                // markers moves m_next to the end of that session.
                const UINT records = head[46] << 8 | head[47];
                m_next += kHeaderWords + 3 * records + 2;
                view.StartSessionLoad();
                Load();
            } else {
                // Past the last stored session nothing is loaded, so the increment made in the
                // condition is taken back.
                --view.m_SessionNumber;
            }
        } else if (id == 10179) {
            modkit::SaveTextExport(m_data, u"PAT00042", this);
        }
        return TRUE;
    }
    // The worker's stored-session read: the header between its markers, then the records.
    void Load() {
        CByteArray read;
        m_protocol.GetRAMdata(0, m_begin, m_end - m_begin, read);
        m_buffer.RemoveAll();
        const auto word = [&](UINT at) { return read[at] << 8 | read[at + 1]; };
        const UINT s = 2 * kHeaderWords;
        // The size is tested first so that word() never indexes past the read. With a 76-byte
        // header the second marker is at byte 78 and the records start at byte 80.
        if (read.GetSize() >= static_cast<INT_PTR>(s + 4) && word(0) == 0xFEA1 && word(s + 2) == 0x0392) {
            for (UINT i = 2; i < s + 2; ++i) m_buffer.Add(read[i]);
            for (INT_PTR i = s + 4; i < read.GetSize(); ++i) m_buffer.Add(read[i]);
        } else {
            // Without both markers the display gets one header's length of zero bytes, not the
            // bytes of the session before.
            m_buffer.SetSize(s);
        }
        view.m_bSessionLoaded = true;
        // The update is posted, not sent, so the display changes only once the queue is pumped;
        // hence the Wait after each step.
        view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
    }

    // What the screen's feed hands the display.
    modkit::FixedSessionFeed feed;
    CDisplaySessionView view;
    std::vector<UINT> commands;

private:
    gannet::CTernAutoProtocol& m_protocol;
    gannet::CTernAutoData& m_data;
    CByteArray m_buffer;
    int m_count = 0;
    UINT m_end = 0, m_begin = 0, m_next = 0;
};

class SessionBrowse : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        // A night of 7 h 20 min after the simulator's three short ones.
        sim.Update([&](DeviceState&) { gannet->AddSession(17, 3, 24, 22, 50, 7 * 60 + 20, 95); });
        linktest::OnCom(1, sim);
        protocol.Build();
        data.SetDeviceType(SOMNIVALE_CEDAR);
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    void Wait(DeviceScreen& screen) {
        // Having a session is not enough: the guard is set while a repaint is pending, and an
        // update that arrives during that time is ignored.
        driver.PumpUntil([&] { return screen.view.m_pSession && !screen.view.m_bUpdateGuard; }, 3000);
        driver.Pump();
    }
    std::vector<unsigned> SessionStarts() {
        std::vector<unsigned> starts;
        sim.Update([&](DeviceState&) {
            // Steps from one start marker to the next and ends at the write position or at a word
            // that is no marker. The stride is the header, two markers and three words a record:
            // 38 + 2 + 3 * 440 = 1360 words for the long night.
            for (unsigned at = Layout::kRing; at < gannet->writePosition && gannet->memory[at] == 0xFEA1;) {
                starts.push_back(at);
                at += kHeaderWords + 2 + 3 * gannet->memory[at + 1 + 22];
            }
        });
        return starts;
    }

    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    std::shared_ptr<GannetDevice> gannet = devsim::gannet::Install(sim, ')');
    gannet::CTernAutoProtocol protocol;
    gannet::CTernAutoData data;
    platform::ui::TestDriver driver;
};

TEST_F(SessionBrowse, EveryStoredSessionIsShownOnceAndExported) {
    const std::vector<unsigned> starts = SessionStarts();
    ASSERT_EQ(starts.size(), 4u);
    // The second night's checksum no longer matches its records.
    sim.Update([&](DeviceState&) { gannet->memory[starts[1] + kHeaderWords + 2] ^= 0x0100; });
    // No later start marker bounds the last session, so its end is the device's write position.
    unsigned end = 0;
    sim.Update([&](DeviceState&) { end = gannet->writePosition; });

    DeviceScreen screen(protocol, data);
    screen.AllSessions(end, starts[3]);
    Wait(screen);
    CDisplaySessionView& view = screen.view;
    EXPECT_EQ(view.m_Title, CString(u"Session4"));
    EXPECT_EQ(view.m_pSession->Get1mnBlocNumber(), 440u);
    EXPECT_EQ(view.m_pSession->GetState(), SESSION_VALID);
    EXPECT_FALSE(view.GetDlgItem(10042)->IsWindowEnabled());
    driver.GrabToPng(&screen, shots::Path("gannet-session-display-stored.png"));

    std::vector<CString> titles{view.m_Title};
    for (int step = 0; step < 3; ++step) {
        driver.ClickDlgItem(&view, 10041);
        Wait(screen);
        titles.push_back(view.m_Title);
        // The damaged night is still shown, and the next click goes back through its
        // previous-session pointer, which the changed record word left alone.
        if (view.m_SessionNumber == 2) {
            EXPECT_EQ(view.m_pSession->GetState(), SESSION_BAD_CHECKSUM);
            driver.GrabToPng(&screen, shots::Path("gannet-session-display-unverified.png"));
        }
    }
    EXPECT_EQ(titles, (std::vector<CString>{u"Session4", u"Session3", u"Session2", u"Session1"}));
    EXPECT_FALSE(view.GetDlgItem(10041)->IsWindowEnabled()) << "at the first session";
    EXPECT_EQ(data.GetSessionCount() + data.GetNotOKSessionCount(), 4) << "each once; the unverified one apart";
    EXPECT_EQ(data.GetNotOKSessionCount(), 1);

    // Forward again: the same sessions, none added twice.
    driver.ClickDlgItem(&view, 10042);
    Wait(screen);
    EXPECT_EQ(view.m_Title, CString(u"Session2"));
    EXPECT_EQ(view.m_pSession->GetDateTime().GetDay(), 15);
    EXPECT_EQ(data.GetSessionCount() + data.GetNotOKSessionCount(), 4);

    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char folder[] = "/tmp/heron-session-export-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/PAT00042.txt";
    driver.QueueFileAnswer(CString::FromUtf8(path));
    driver.ClickDlgItem(&view, 10179);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // UTF-16LE lines: the heading, one line a session, the closing line.
    int lines = 0;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 2)
        if (bytes[i] == '\r' && bytes[i + 1] == 0 && bytes[i + 2] == '\n') ++lines;
    // Six lines leave room for all four nights, so the unverified one is exported too.
    EXPECT_EQ(lines, 1 + 4 + 1);
    ::unlink(path.c_str());
    ::rmdir(folder);
}

TEST_F(SessionBrowse, TheSessionInProgressIsDrawnWithItsCompliance) {
    // The last night's bytes as the worker hands the session in progress: its header of 40 words,
    // then its records.
    const std::vector<unsigned> starts = SessionStarts();
    CByteArray read, buffer;
    // Starts one word in to skip the start marker. The four zero bytes added below stretch the 38
    // header words to the 40 that currentSessionSize announces.
    protocol.GetRAMdata(0, starts[3] + 1, kHeaderWords, read);
    for (INT_PTR i = 0; i < read.GetSize(); ++i) buffer.Add(read[i]);
    buffer.Add(0);
    buffer.Add(0);
    buffer.Add(0);
    buffer.Add(0);
    CByteArray records;
    protocol.GetRAMdata(0, starts[3] + kHeaderWords + 2, 3 * 440, records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) buffer.Add(records[i]);
    protocol.GetDeviceCurrentConfiguration(data);
    data.GetCurrentSettings()->SetSessionCount(5);
    data.GetCurrentSettings()->SetComplianceActivated(1);

    DeviceScreen screen(protocol, data);
    CDisplaySessionView& view = screen.view;
    view.SetCurrentSessionMode(true);
    screen.feed.currentSessionSize = kHeaderWords + 2;
    screen.feed.parserSize = kHeaderWords;
    // Takes the place of the screen's own buffer, since Load is not used here. It is declared
    // before the screen and so outlives it.
    screen.feed.buffer = &buffer;
    view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
    Wait(screen);
    ASSERT_NE(view.m_pSession, nullptr);
    EXPECT_EQ(view.m_Title, CString(u"Session5 - Compliance ON"));
    EXPECT_EQ(view.m_pSession->Get1mnBlocNumber(), 440u);
    EXPECT_FALSE(view.GetDlgItem(10041)->IsWindowVisible());
    driver.GrabToPng(&screen, shots::Path("gannet-session-display-current.png"));
}

}  // namespace
