// The real-time and sampling pages fed through the module's own command set from the simulated
// device on a pseudo-terminal, as the device view's worker feeds them: ten-second buffers whose
// counters the test sets (repeats, a wrap at 65535, a skip), the channel stream and converter
// samples; the recordings read back against what the device sent.

#include <QImage>
#include <atomic>
#include <memory>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"

namespace {

using PageFixture = pages_test::PageFixtureOf<gannet::CTernAutoData>;

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Reply;
using gannet::CTernAutoProtocol;
using gannet::Page_RLTView;
using gannet::Page_SamplingView;
using pages_test::ReadAll;

// The buffer with counter `counter`: frame k's detection byte k, pressure the counter's low
// byte, the status bytes clear.
std::vector<BYTE> TenSecondBuffer(int counter) {
    std::vector<BYTE> bytes(Page_RLTView::kBufferBytes, 0);
    bytes[0] = static_cast<BYTE>(counter >> 8);
    bytes[1] = static_cast<BYTE>(counter & 0xFF);
    for (int k = 0; k < Page_RLTView::kFrameCount; ++k) {
        bytes[static_cast<std::size_t>(2 + 6 * k)] = static_cast<BYTE>(k);
        bytes[static_cast<std::size_t>(3 + 6 * k)] = static_cast<BYTE>(counter & 0xFF);
    }
    return bytes;
}

class PagesOnSimulator : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        linktest::OnCom(1, m_sim);
        m_protocol.Build();
        // "@p" answers the buffer of the counter the test set, two bytes a word as the device
        // does; the command set may ask more than once for one buffer.
        m_sim.Register('p', [this](DeviceSimulator&, DeviceState&, const Command&) {
            const int counter = m_counter;
            // A two-byte head before the words, which the command set passes over.
            std::string answer = "@p";
            answer += static_cast<char>(0x81);
            answer += '\0';
            for (BYTE b : TenSecondBuffer(counter)) {
                answer += '\0';
                answer += static_cast<char>(b);
            }
            return Reply::Answer(answer);
        });
    }
    void TearDown() override {
        m_protocol.Close();
        platform::ClearSerialDevices();
        PageFixture::TearDown();
    }
    // One turn of the worker: the device read, the buffer replaced under the page's lock, the
    // update posted.
    void WorkerTurn(modkit::Page_BaseView& page, const CByteArray& read) {
        {
            const std::lock_guard<std::mutex> hold(page.m_StreamBufferLock);
            m_host.buffer.Copy(read);
        }
        page.PostMessage(WM_COMMAND, 10028, 0);
        m_driver.Pump();
    }

    linktest::SettingsFile m_settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    DeviceSimulator m_sim{linktest::Device(true, 38400)};
    std::shared_ptr<devsim::gannet::GannetDevice> m_gannet = devsim::gannet::Install(m_sim, ')');
    CTernAutoProtocol m_protocol;
    std::atomic<int> m_counter{0};
};

TEST_F(PagesOnSimulator, RealTimeRecordingOfTheDevicesBuffers) {
    Page_RLTView page(&m_data);
    ASSERT_TRUE(page.Create(nullptr, u"RLTView", WS_CHILD | WS_VISIBLE, CRect(), &m_host, 10025));
    page.MoveWindow(0, 0, 915, 630);
    page.InitPage();
    page.SetStreamBuffer(&m_host.buffer);
    m_driver.Pump();
    AnswerName(u"SIM");
    m_driver.Click(&page.StartButton());
    m_driver.Pump();
    ASSERT_TRUE(page.IsRecordOpen());

    // A repeat, the wrap at 65535, then a skip of two buffers.
    for (int counter : {65533, 65534, 65534, 65535, 0, 3}) {
        m_counter = counter;
        CByteArray read;
        m_protocol.Get10secondRealTimeBuffer(read);
        ASSERT_EQ(read.GetSize(), Page_RLTView::kBufferBytes);
        WorkerTurn(page, read);
    }
    m_driver.QueueBoxAnswer(IDYES);
    m_driver.Click(&page.StopButton());
    m_driver.Pump();
    page.DestroyWindow();

    const std::string detection = ReadAll(Data() / "SIM.FL");
    const std::string pressure = ReadAll(Data() / "SIM.PR");
    // Five buffers taken and two placeholders for the skip.
    ASSERT_EQ(detection.size(), 7u * 250);
    const int expected[] = {65533, 65534, 65535, 0, -1, -1, 3};
    for (std::size_t unit = 0; unit < 7; ++unit) {
        SCOPED_TRACE(unit);
        for (std::size_t k = 0; k < 250; k += 49) {
            if (expected[unit] < 0) {
                EXPECT_EQ(static_cast<BYTE>(detection[unit * 250 + k]), k % 2 == 0 ? 250 : 5);
            } else {
                EXPECT_EQ(static_cast<BYTE>(detection[unit * 250 + k]), static_cast<BYTE>(k));
                EXPECT_EQ(static_cast<BYTE>(pressure[unit * 250 + k]), static_cast<BYTE>(expected[unit] & 0xFF));
            }
        }
    }
    EXPECT_EQ(Value("SIM.INI", u"Start Record", u"Real Record Duration"), CString(u"70"));
}

TEST_F(PagesOnSimulator, StreamedRecordingOfTheDevicesFrames) {
    Page_SamplingView page(&m_data);
    page.m_bStreaming = true;
    ASSERT_TRUE(page.Create(nullptr, u"SamplingView", WS_CHILD, CRect(), &m_host, 10026));
    page.MoveWindow(0, 0, 915, 630);
    page.ShowWindow(SW_SHOW);
    page.SetStreamBuffer(&m_host.buffer);
    page.UpdateWindow();
    m_driver.Pump();
    AnswerName(u"STREAM");
    m_driver.Click(&page.StartButton());
    m_driver.Pump();
    ASSERT_TRUE(page.IsRecording());

    m_protocol.StartStreaming();
    std::vector<std::vector<BYTE>> frames;
    for (int n = 0; n < 30; ++n) {
        CByteArray read;
        m_protocol.GetChannelSample(read);
        ASSERT_EQ(read.GetSize(), Page_SamplingView::kFrameBytes);
        frames.emplace_back(read.GetData(), read.GetData() + read.GetSize());
        WorkerTurn(page, read);
    }
    m_protocol.StopStreaming();
    m_driver.QueueBoxAnswer(IDYES);
    m_driver.Click(&page.StopButton());
    m_driver.Pump();

    // Where each frame lands: a counter n on from the one before is n - 1 lost frames (the
    // simulator counts in threes, and a busy machine may skip one more), a repeat a sample.
    std::vector<std::size_t> cellOf;
    std::size_t cells = 0;
    int last = -1;
    for (const auto& f : frames) {
        const int gap = Page_SamplingView::CounterGap(last, f[0]);
        cells += gap >= 1 ? static_cast<std::size_t>(gap - 1) : 0;
        cellOf.push_back(cells++);
        last = f[0];
    }
    const std::size_t written = cells / 25 * 25;
    const std::string pressure = ReadAll(Data() / "STREAM.PR");
    const std::string flow = ReadAll(Data() / "STREAM.FLW");
    ASSERT_EQ(pressure.size(), written);
    ASSERT_EQ(flow.size(), 2 * written);
    for (std::size_t i = 0; i < frames.size() && cellOf[i] < written; ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = cellOf[i];
        EXPECT_EQ(static_cast<BYTE>(pressure[at]), frames[i][1]);
        EXPECT_EQ(static_cast<BYTE>(flow[2 * at]), frames[i][4]);
        EXPECT_EQ(static_cast<BYTE>(flow[2 * at + 1]), frames[i][3]);
    }
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Real Record Duration"),
              CString::FromUtf8(std::to_string(written / 25)));
}

TEST_F(PagesOnSimulator, ConverterSamplesAreDrawnForTheChosenChannels) {
    Page_SamplingView page(&m_data, 0x81);
    ASSERT_TRUE(page.Create(nullptr, u"SamplingView", WS_CHILD, CRect(), &m_host, 10026));
    page.MoveWindow(0, 0, 915, 630);
    page.ShowWindow(SW_SHOW);
    page.SetStreamBuffer(&m_host.buffer);
    page.UpdateWindow();
    m_driver.Pump();
    for (int n = 0; n < 100; ++n) {
        m_sim.Update([n](DeviceState& s) {
            for (std::size_t i = 0; i < 8; ++i) s.adcSamples[i] = static_cast<std::uint8_t>(20 + n + 15 * i);
        });
        CByteArray read;
        m_protocol.GetADCSamples(read);
        ASSERT_EQ(read.GetSize(), Page_SamplingView::kAdcBytes);
        WorkerTurn(page, read);
    }
    const QImage image = m_driver.Grab(&page);
    const CRect g = page.GraphRect();
    int black = 0, red = 0, blue = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x) {
            const QRgb c = image.pixelColor(x, y).rgb() & 0xFFFFFF;
            black += c == 0x000000u;
            red += c == 0xFF0000u;
            blue += c == 0x0000FFu;
        }
    EXPECT_GT(black, 50);
    EXPECT_GT(red, 50);
    EXPECT_EQ(blue, 0);
}

}  // namespace
