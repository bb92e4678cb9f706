/*
 * Checks the device simulator from the far end of its serial line, by sending raw bytes and
 * comparing the exact bytes that come back. Each test creates a simulator, opens its slave path
 * through Line, sends framed commands and receives answers under a time limit. The simulator works
 * concurrently with the test, so state read from it directly may lag behind the bytes already
 * received, and some tests poll for it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tools/devsim/sim/DeviceSimulator.h"

namespace {

using devsim::DeviceSimulator;
using devsim::Fault;
using Clock = std::chrono::steady_clock;

// The computer's end of the line, opened raw at a speed.
class Line {
public:
    // Non-blocking, so that a read cannot outlast Receive's time limit; O_NOCTTY keeps the
    // terminal from becoming the test program's controlling one.
    Line(const std::string& path, speed_t speed) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        // Raw mode matters because frames contain a carriage return and an arbitrary checksum
        // byte, which a terminal's usual line handling could translate or act upon.
        termios t{};
        ::tcgetattr(m_fd, &t);
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        ::tcsetattr(m_fd, TCSANOW, &t);
    }
    ~Line() { ::close(m_fd); }

    void SetSpeed(speed_t speed) {
        termios t{};
        ::tcgetattr(m_fd, &t);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        ::tcsetattr(m_fd, TCSANOW, &t);
    }
    void Send(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
    }
    // A frame: text, carriage return, checksum.
    void SendFrame(const std::string& text) { Send(text + '\r' + static_cast<char>(devsim::FrameSum(text))); }
    // Returns once `count` bytes are in, the time is up or the line hangs up, so the result may be
    // short. It may also be longer, since a read takes whatever is waiting. Asking for one byte
    // more than expected makes it wait out the time and reveals surplus bytes.
    std::string Receive(std::size_t count, int ms = 500) {
        std::string got;
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < count && Clock::now() < until) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0) continue;
            if (p.revents & POLLHUP) {
                hungUp = true;
                break;
            }
            char buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    // Set only by Receive, so a test must receive before looking at it.
    bool hungUp = false;

private:
    int m_fd;
};

// Adds two bytes to the text, so a bare two-character answer such as "@Z" arrives as four.
std::string Framed(const std::string& text) {
    return text + '\r' + static_cast<char>(devsim::FrameSum(text));
}

DeviceSimulator::Options NoEcho(unsigned speed) {
    DeviceSimulator::Options o;
    o.echo = false;
    o.speed = speed;
    return o;
}

TEST(DeviceSimulator, AnswersFramesAndRefusesBadOnes) {
    DeviceSimulator sim(NoEcho(9600));
    Line line(sim.SlavePath(), B9600);
    line.Send("noise");  // outside a frame: ignored
    line.SendFrame("@g");
    EXPECT_EQ(line.Receive(5), Framed("@g("));
    // The zero byte is appended as a character, because inside the literal it would end the
    // string.
    line.Send(std::string("@g\r") + '\x00');  // wrong checksum
    EXPECT_EQ(line.Receive(5), Framed("@00"));
    line.SendFrame("@y");  // no such command
    EXPECT_EQ(line.Receive(5), Framed("@04"));
    line.SendFrame("@U0000000");  // parameters too short
    EXPECT_EQ(line.Receive(5), Framed("@01"));
    // The frame with the wrong checksum counts as received too, hence two.
    EXPECT_EQ(sim.FramesReceived('g'), 2);
}

TEST(DeviceSimulator, EchoesEveryByteOnAnEchoingPort) {
    DeviceSimulator sim;  // echo at 9600
    Line line(sim.SlavePath(), B9600);
    line.Send("Z");
    EXPECT_EQ(line.Receive(1), "Z");
    line.SendFrame("@Z");
    // Four echoed bytes come first, then the four of the answer. The checksum 0x9A equals 0x40 +
    // 0x5A, the codes of '@' and 'Z'.
    EXPECT_EQ(line.Receive(8), "@Z\r\x9A" + Framed("@Z"));
    // The lone "Z" and the four bytes of the frame; the simulator's own answer is not counted.
    EXPECT_EQ(sim.EchoesSent(), 5);
}

TEST(DeviceSimulator, ListensOnlyAtItsOwnSpeedAndSwitchesAfterAnswering) {
    DeviceSimulator sim(NoEcho(38400));
    Line line(sim.SlavePath(), B9600);
    line.SendFrame("@Z");
    EXPECT_EQ(line.Receive(4, 200), "");
    // The count is updated while the test runs, so it is polled for up to two seconds instead of
    // being read once.
    for (int i = 0; i < 200 && sim.BytesIgnored() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sim.BytesIgnored(), 4);

    line.SetSpeed(B38400);
    line.SendFrame("@E3");  // 115200 on a port without echo
    // The answer still comes at the old speed, so the line must not change its own until this has
    // been read.
    EXPECT_EQ(line.Receive(4), Framed("@E"));
    // The answer can reach the line a moment before the simulator takes the new speed.
    for (int i = 0; i < 200 && sim.Speed() != 115200u; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sim.Speed(), 115200u);
    line.SetSpeed(B115200);
    line.SendFrame("@Z");
    EXPECT_EQ(line.Receive(4), Framed("@Z"));
}

TEST(DeviceSimulator, PacesItsAnswersAtTheLineSpeed) {
    DeviceSimulator::Options o = NoEcho(9600);
    o.pacing = true;
    DeviceSimulator sim(o);
    sim.Update([](devsim::DeviceState& s) { s.banks[0] = std::vector<std::uint8_t>(100, 0x3C); });
    Line line(sim.SlavePath(), B9600);
    const auto start = Clock::now();
    // The last digits, 64, are hexadecimal for the 100 bytes stored above. Each returns as two hex
    // digits, so the answer is "@U", 200 digits, carriage return and checksum: 204 bytes.
    line.SendFrame("@U00000000064");
    const std::string answer = line.Receive(204, 2000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_EQ(answer.size(), 204u);
    EXPECT_EQ(answer.substr(0, 6), "@U3C3C");
    // 204 bytes of ten bits at 9600 baud: 212 ms.
    EXPECT_GE(ms, 200);
    EXPECT_LT(ms, 400);
}

TEST(DeviceSimulator, ModulesAddTheirOwnCommands) {
    DeviceSimulator sim(NoEcho(9600));
    sim.Register('x', [](DeviceSimulator&, devsim::DeviceState& s, const devsim::Command& c) {
        return devsim::Reply::Answer("@x" + c.parameters + s.patientReference);
    });
    Line line(sim.SlavePath(), B9600);
    line.SendFrame("@x12");
    // Twelve characters of text, made of the command, its parameters and the patient reference,
    // plus carriage return and checksum make 14.
    EXPECT_EQ(line.Receive(14), Framed("@x12REF00001"));
    sim.Unregister('x');
    line.SendFrame("@x12");
    EXPECT_EQ(line.Receive(5), Framed("@04"));
}

TEST(DeviceSimulator, FaultsSpoilTheNextAnswerOnly) {
    const std::string good = Framed("@iSIM 1.00.00 ");
    auto make = [](Fault::Kind kind, std::size_t index = 0, std::string text = {}, std::size_t size = 0) {
        Fault f;
        f.kind = kind;
        f.index = index;
        f.text = std::move(text);
        f.size = size;
        return f;
    };
    std::string corrupted = good;
    // Index 2 is the 'S' after "@i". Only that byte is inverted; the checksum stays that of the
    // undamaged text.
    corrupted[2] = static_cast<char>(~corrupted[2]);
    std::string badSum = good;
    badSum.back() = static_cast<char>(badSum.back() ^ 0x55);
    struct Case {
        const char* what;
        Fault fault;
        std::string expected;
    } cases[] = {
        {"drop", make(Fault::Kind::DropByte, 2), good.substr(0, 2) + good.substr(3)},
        {"corrupt", make(Fault::Kind::CorruptByte, 2), corrupted},
        {"error", make(Fault::Kind::ErrorAnswer, 0, "5D"), Framed("@5D")},
        {"checksum", make(Fault::Kind::BadChecksum), badSum},
        {"no end", make(Fault::Kind::NoTerminator), "@iSIM 1.00.00 "},
        {"flood", make(Fault::Kind::Flood, 0, {}, 40), std::string(40, 'A')},
        {"garbage", make(Fault::Kind::Garbage, 0, "~~"), "~~" + good},
        {"silent", make(Fault::Kind::Silent), ""},
    };
    DeviceSimulator sim(NoEcho(9600));
    Line line(sim.SlavePath(), B9600);
    for (const Case& c : cases) {
        sim.Inject(c.fault);
        line.SendFrame("@i");
        // The extra byte asked for keeps the receive waiting the full 200 ms, so an answer longer
        // than the fault should give would fail the comparison.
        EXPECT_EQ(line.Receive(c.expected.size() + 1, 200), c.expected) << c.what;
        // The same request again must get the undamaged answer, which shows that the fault was
        // used up by one reply.
        line.SendFrame("@i");
        EXPECT_EQ(line.Receive(good.size()), good) << c.what;
    }
}

TEST(DeviceSimulator, ADelayedByteArrivesLate) {
    DeviceSimulator sim(NoEcho(9600));
    Fault slow;
    slow.kind = Fault::Kind::DelayByte;
    slow.index = 3;
    slow.delayMs = 300;
    sim.Inject(slow);
    Line line(sim.SlavePath(), B9600);
    line.SendFrame("@i");
    // Byte 3 is held back for 300 ms, so within 150 ms only the three bytes before it arrive.
    EXPECT_EQ(line.Receive(16, 150), "@iS");
    // Thirteen bytes remain of the sixteen; asking for 14 would show a surplus one.
    EXPECT_EQ(line.Receive(14, 600),
              "IM 1.00.00 \r" + std::string(1, static_cast<char>(devsim::FrameSum("@iSIM 1.00.00 "))));
}

TEST(DeviceSimulator, UnpluggingHangsUpTheLine) {
    DeviceSimulator sim(NoEcho(9600));
    Line line(sim.SlavePath(), B9600);
    sim.Unplug();
    line.SendFrame("@Z");
    EXPECT_EQ(line.Receive(4, 200), "");
    EXPECT_TRUE(line.hungUp);
}

}  // namespace
