/*
 * Runs a device on its own thread behind a pseudo-terminal. Serve waits for input, echoes a byte
 * if the port echoes, and feeds it to the frame parser; a complete frame goes to its handler, and
 * the reply leaves through SendAnswer, Send and WriteAll, where queued faults are applied. Other
 * threads change the handlers, state and faults under m_mutex, while the stream has a mutex of its
 * own. Handlers run with m_mutex held, so they work on the state they are given and must not call
 * methods that lock it again. One byte in the stop pipe ends the thread.
 */
#include "tools/devsim/sim/DeviceSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace devsim {

namespace {

using Clock = std::chrono::steady_clock;

struct SpeedCode {
    speed_t code;
    unsigned baud;
};

constexpr SpeedCode kSpeeds[] = {
    {B1200, 1200},   {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

// A speed missing from the table falls back to 9600 on the terminal, while the simulator's own
// speed keeps the requested number.
speed_t CodeFor(unsigned baud) {
    for (const SpeedCode& s : kSpeeds)
        if (s.baud == baud) return s.code;
    return B9600;
}

}  // namespace

// The sum wraps at 256: "@zz" gives 0x40 + 0x7A + 0x7A = 0x134, so the result is 0x34.
std::uint8_t FrameSum(const std::string& text) {
    std::uint8_t sum = 0;
    for (char c : text) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    return sum;
}

DeviceSimulator::DeviceSimulator() : DeviceSimulator(Options{}) {}

// The order matters: the terminal, the stop pipe and the shared handlers must exist before the
// thread starts, since Serve uses them at once. A failure of the terminal or the pipe throws
// before there is a thread to join.
DeviceSimulator::DeviceSimulator(const Options& options) : m_options(options) {
    m_speed = options.speed;
    m_pacing = options.pacing;
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("devsim: no pseudo-terminal");
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0) throw std::runtime_error("devsim: no pseudo-terminal name");
    m_slavePath = name;
    m_slaveKeep = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slaveKeep < 0) throw std::runtime_error("devsim: cannot open " + m_slavePath);
    // Raw mode keeps the line discipline from echoing, translating carriage returns or acting on
    // control characters; a checksum byte can have any value and must pass unchanged. The master
    // is made non-blocking so that WriteAll gets EAGAIN on a full line and can watch the stop pipe
    // while it waits.
    termios t{};
    ::tcgetattr(m_slaveKeep, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, CodeFor(options.speed));
    ::cfsetospeed(&t, CodeFor(options.speed));
    ::tcsetattr(m_slaveKeep, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("devsim: no pipe");
    if (options.sharedCommands) RegisterSharedCommands(*this);
    m_thread = std::thread([this] { Serve(); });
}

// The thread is joined before the descriptors are closed, because it polls them until it ends.
// After Unplug there is no thread left to join and both terminal descriptors are -1, so they are
// not closed twice.
DeviceSimulator::~DeviceSimulator() {
    if (m_thread.joinable()) {
        const char stop = 's';
        [[maybe_unused]] const ssize_t n = ::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    if (m_master >= 0) ::close(m_master);
    if (m_slaveKeep >= 0) ::close(m_slaveKeep);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

// Replaces any handler already held for the letter, so a device module can override a shared
// command.
void DeviceSimulator::Register(char letter, Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[letter] = std::move(handler);
}

// Returns a copy, so a wrapping handler can keep it and call it later without taking the lock,
// which is already held when handlers run.
Handler DeviceSimulator::HandlerFor(char letter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_handlers.find(letter);
    return it == m_handlers.end() ? Handler() : it->second;
}

void DeviceSimulator::Unregister(char letter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers.erase(letter);
}

// The callback runs with the lock held; calling Snapshot, Register or another locking method from
// it would deadlock.
void DeviceSimulator::Update(const std::function<void(DeviceState&)>& change) {
    std::lock_guard<std::mutex> lock(m_mutex);
    change(m_state);
}

DeviceState DeviceSimulator::Snapshot() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

// An echo fault counts its index from the moment it is injected, so the count of echoes seen
// starts again here. Faults queue in order, and answer faults leave that count alone.
void DeviceSimulator::Inject(const Fault& fault) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (fault.kind == Fault::Kind::CorruptEcho || fault.kind == Fault::Kind::NoEcho) m_echoFaultSeen = 0;
    m_faults.push_back(fault);
}

void DeviceSimulator::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

// Silence takes effect byte by byte: bytes read meanwhile are dropped before the parser, so a
// frame cut by it stays half read and goes on with the next byte heard afterwards.
void DeviceSimulator::SetSilent(bool silent) {
    m_silent = silent;
}
void DeviceSimulator::SetPacing(bool pacing) {
    m_pacing = pacing;
}

// The descriptors are closed by the serving thread itself, not here, so that they cannot vanish
// while it reads or writes. Returning from the join means the terminal is already closed. It must
// not be called from a handler, which would make the thread join itself.
void DeviceSimulator::Unplug() {
    m_unplugged = true;
    const char unplug = 'u';
    [[maybe_unused]] const ssize_t n = ::write(m_stopPipe[1], &unplug, 1);
    if (m_thread.joinable()) m_thread.join();
}

int DeviceSimulator::FramesReceived(char letter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_frames.find(letter);
    return it == m_frames.end() ? 0 : it->second;
}

int DeviceSimulator::FramesReceived() {
    std::lock_guard<std::mutex> lock(m_mutex);
    int total = 0;
    for (const auto& [letter, count] : m_frames) total += count;
    return total;
}

std::vector<std::string> DeviceSimulator::Received() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

// Forgets the texts only; the frame counters keep their values.
void DeviceSimulator::ClearReceived() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

// The first frame is due one full period from now. The period is at least 1 ms, which also keeps
// the range of the clamp in ServeStream valid.
void DeviceSimulator::StartStream(int periodMs, std::function<std::string(DeviceState&)> frame) {
    std::lock_guard<std::mutex> lock(m_streamMutex);
    m_streamPeriod = std::max(1, periodMs);
    m_streamFrame = std::move(frame);
    m_streamDue = Clock::now() + std::chrono::milliseconds(m_streamPeriod);
}

void DeviceSimulator::StopStream() {
    std::lock_guard<std::mutex> lock(m_streamMutex);
    m_streamPeriod = 0;
    m_streamFrame = nullptr;
}

// Runs only on the serving thread, between polls, so a streamed frame cannot land inside an
// answer.
int DeviceSimulator::ServeStream(int idle) {
    std::function<std::string(DeviceState&)> make;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_streamFrame) return idle;
        const auto now = Clock::now();
        // A frame that is due but held back by a command in progress or by silence gives a
        // negative remainder, which the clamp turns into 1 ms, so the check is soon repeated.
        if (now < m_streamDue || m_parse != ParseState::Idle || m_silent) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_streamDue - now).count();
            return static_cast<int>(std::clamp<long long>(left, 1, m_streamPeriod));
        }
        // Counted from now rather than from the old due time, so periods missed while held back
        // are not made up in a burst.
        m_streamDue = now + std::chrono::milliseconds(m_streamPeriod);
        // The function is copied and the stream lock released before m_mutex is taken. A handler
        // takes the two locks in the other order when it starts or stops a stream, and the frame
        // function may itself stop the stream.
        make = m_streamFrame;
    }
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        text = make(m_state);
    }
    // Streamed frames take the same path as answers, so they get the carriage return and checksum
    // and also use up answer faults.
    SendAnswer(std::move(text), {});
    std::lock_guard<std::mutex> lock(m_streamMutex);
    return m_streamFrame ? m_streamPeriod : idle;
}

// Codes count from '1': '4' means 9600 on an echoing port and 230400 on the others, while '7' is
// 57600 on the first and unknown on the second.
unsigned DeviceSimulator::SpeedForCode(char code) const {
    // An echoing COM port and the other ports number their speeds differently.
    static constexpr unsigned rs232[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
    static constexpr unsigned usb[] = {38400, 57600, 115200, 230400, 460800, 921600};
    const int i = code - '1';
    if (m_options.echo) return (i >= 0 && i < 7) ? rs232[i] : 0;
    return (i >= 0 && i < 6) ? usb[i] : 0;
}

// On Linux the master end reports the terminal settings of the slave, so this is the speed the
// computer side has set. An unlisted speed or a failed call gives 0.
unsigned DeviceSimulator::SlaveSpeed() const {
    termios t{};
    if (::tcgetattr(m_master, &t) != 0) return 0;
    const speed_t code = ::cfgetospeed(&t);
    for (const SpeedCode& s : kSpeeds)
        if (s.code == code) return s.baud;
    return 0;
}

void DeviceSimulator::Serve() {
    std::uint8_t buffer[4096];
    for (;;) {
        // With no stream the wait is 200 ms, so a stream started from another thread is noticed at
        // the latest when that wait runs out.
        const int wait = ServeStream(200);
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, wait) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop pipe is looked at before the data, so pending input cannot hold up a stop.
        // Pauses and writes only poll the pipe and leave its byte here to be read.
        if (fds[1].revents & POLLIN) {
            char why = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_stopPipe[0], &why, 1);
            if (why == 'u') {
                ::close(m_master);
                ::close(m_slaveKeep);
                m_master = -1;
                m_slaveKeep = -1;
            }
            return;
        }
        if (!(fds[0].revents & POLLIN)) continue;
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) continue;
        // Judged once for the whole block just read, so a speed change made by a command applies
        // from the next read on.
        const bool atSpeed = !m_options.checkSpeed || SlaveSpeed() == m_speed;
        for (ssize_t i = 0; i < n; ++i) {
            if (m_silent) continue;
            // Bytes sent at another speed reach the device as noise it cannot frame.
            if (!atSpeed) {
                ++m_ignored;
                continue;
            }
            // The echo goes first, so the echo of a checksum byte precedes the answer which that
            // byte sets off.
            if (m_options.echo) Echo(buffer[i]);
            Feed(buffer[i]);
        }
    }
}

void DeviceSimulator::Echo(std::uint8_t byte) {
    std::uint8_t out = byte;
    bool send = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
            if (it->kind != Fault::Kind::CorruptEcho && it->kind != Fault::Kind::NoEcho) continue;
            // Only the first echo fault in the queue is looked at. With index 2 and count 1, the
            // echoes numbered 0 and 1 pass, the third is spoiled and the fault is removed; a count
            // of -1 is not decremented and stays.
            const int seen = m_echoFaultSeen++;
            if (seen < static_cast<int>(it->index)) break;
            if (it->kind == Fault::Kind::CorruptEcho)
                out = static_cast<std::uint8_t>(~byte);
            else
                send = false;
            if (it->count > 0 && --it->count == 0) m_faults.erase(it);
            break;
        }
    }
    if (send) {
        Send(std::string(1, static_cast<char>(out)));
        ++m_echoes;
    }
}

// The parser keeps its state between calls, so a frame may arrive split over several reads.
void DeviceSimulator::Feed(std::uint8_t byte) {
    switch (m_parse) {
        case ParseState::Idle:
            // Anything outside a frame is noise.
            if (byte == '@') {
                m_text.assign(1, '@');
                m_parse = ParseState::Text;
            }
            break;
        case ParseState::Text:
            if (byte == 13) {
                m_parse = ParseState::Checksum;
            } else {
                m_text += static_cast<char>(byte);
                // An overlong text is dropped without an answer, and the parser waits for the next
                // '@'.
                if (m_text.size() > 1024) m_parse = ParseState::Idle;
            }
            break;
        // Whatever byte follows the carriage return is the checksum, even if it is itself '@' or
        // 13.
        case ParseState::Checksum: {
            m_parse = ParseState::Idle;
            Command command;
            command.letter = m_text.size() > 1 ? m_text[1] : 0;
            command.parameters = m_text.size() > 2 ? m_text.substr(2) : std::string();
            Process(command, byte, FrameSum(m_text));
            break;
        }
    }
}

// A frame is counted and recorded even when its checksum is wrong or its letter unknown; these get
// the errors "00" and "04". The reply is sent after the lock is released, because SendAnswer takes
// the same mutex and a paced send can last long.
void DeviceSimulator::Process(const Command& command, std::uint8_t checksum, std::uint8_t sum) {
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_frames[command.letter];
        m_received.push_back(m_text);
        if (checksum != sum) {
            reply = Reply::Error("00");
        } else if (const auto it = m_handlers.find(command.letter); it == m_handlers.end()) {
            reply = Reply::Error("04");
        } else {
            reply = it->second(*this, m_state, command);
        }
    }
    SendAnswer(std::move(reply.text), std::move(reply.after));
}

// Hands out the oldest answer fault and skips the echo faults, which Echo consumes. The fault is
// copied first because the erase destroys the original.
std::optional<Fault> DeviceSimulator::TakeAnswerFault() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->kind == Fault::Kind::CorruptEcho || it->kind == Fault::Kind::NoEcho) continue;
        Fault fault = *it;
        if (it->count > 0 && --it->count == 0) m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

// An empty text sends nothing and uses up no fault, but the follow-up step still runs.
void DeviceSimulator::SendAnswer(std::string text, std::function<void(DeviceSimulator&)> after) {
    if (!text.empty()) {
        const std::optional<Fault> fault = TakeAnswerFault();
        // Replaced before the checksum is computed, so the error answer is itself a well-formed
        // frame.
        if (fault && fault->kind == Fault::Kind::ErrorAnswer) text = "@" + fault->text;
        // Fault indexes count in these bytes: "@Z" becomes '@', 'Z', 13, 0x9A, so index 2 is the
        // carriage return and index 3 the checksum.
        std::string bytes = text + '\r' + static_cast<char>(FrameSum(text));
        std::map<std::size_t, int> delays;
        if (fault) {
            switch (fault->kind) {
                case Fault::Kind::DropByte:
                    if (fault->index < bytes.size()) bytes.erase(fault->index, 1);
                    break;
                case Fault::Kind::CorruptByte:
                    if (fault->index < bytes.size()) bytes[fault->index] = static_cast<char>(~bytes[fault->index]);
                    break;
                case Fault::Kind::DelayByte:
                    delays[fault->index] = fault->delayMs;
                    break;
                case Fault::Kind::Drip:
                    for (std::size_t i = fault->index; i < bytes.size(); ++i) delays[i] = fault->delayMs;
                    break;
                case Fault::Kind::BadChecksum:
                    // Flipping fixed bits can never give the right value back: 0x9A becomes 0xCF.
                    bytes.back() = static_cast<char>(bytes.back() ^ 0x55);
                    break;
                case Fault::Kind::NoTerminator:
                    bytes = text;
                    break;
                case Fault::Kind::Flood:
                    bytes.assign(fault->size, 'A');
                    break;
                case Fault::Kind::Garbage:
                    bytes = fault->text + bytes;
                    break;
                case Fault::Kind::Silent:
                    bytes.clear();
                    break;
                default:
                    break;
            }
        }
        Send(bytes, delays);
    }
    if (after) {
        std::lock_guard<std::mutex> lock(m_mutex);
        after(*this);
    }
}

// Delays are keyed by byte position, and a key past the end has no effect. Without pacing or
// delays the bytes go out in one piece.
void DeviceSimulator::Send(const std::string& bytes, const std::map<std::size_t, int>& delays) {
    if (bytes.empty()) return;
    const bool pacing = m_pacing;
    if (!pacing && delays.empty()) {
        WriteAll(bytes.data(), bytes.size());
        return;
    }
    const unsigned speed = m_speed;
    // Each byte takes ten bit times on the line; the bytes go out in slices of about a
    // millisecond so that the reader sees them arrive at the line's pace.
    const std::chrono::duration<double> byteTime(10.0 / speed);
    // At 115200 a slice is 11 bytes; at 9600 the division gives 0 and the slice is raised to 1
    // byte, about 1.04 ms.
    const std::size_t slice = pacing ? std::max<std::size_t>(1, speed / 10000) : bytes.size();
    auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        std::size_t n = std::min(slice, bytes.size() - sent);
        if (const auto delay = delays.find(sent); delay != delays.end()) {
            if (!PauseUntil(Clock::now() + std::chrono::milliseconds(delay->second))) return;
            // Moving the start along keeps the bytes after a delay at line pace; otherwise they
            // would rush out to catch up.
            start += std::chrono::milliseconds(delay->second);
        }
        // A slice stops short of the next byte that waits.
        if (const auto next = delays.upper_bound(sent); next != delays.end() && next->first < sent + n)
            n = next->first - sent;
        // Each deadline is reckoned from the start, not from the previous slice, so small
        // oversleeps do not add up.
        if (pacing && !PauseUntil(start + std::chrono::duration_cast<Clock::duration>(byteTime * (sent + n)))) return;
        if (!WriteAll(bytes.data() + sent, n)) return;
        sent += n;
    }
}

bool DeviceSimulator::PauseUntil(std::chrono::steady_clock::time_point until) {
    // Waits on the stop pipe, so that a stop or an unplugging cuts a pause short.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count();
        if (left <= 0) return true;
        // Poll counts whole milliseconds, so the rest is slept: of 2500 microseconds, poll takes 2
        // ms and the sleep about 500 microseconds.
        if (left < 1000) {
            std::this_thread::sleep_until(until);
            return true;
        }
        pollfd p{m_stopPipe[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left / 1000));
        if (r > 0) return false;
        if (r < 0 && errno != EINTR) return true;
    }
}

// Handles partial writes and a full line: it waits for room in steps of up to 200 ms for as long
// as the reader takes nothing, and gives up only on an error or a stop.
bool DeviceSimulator::WriteAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_master, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd fds[2] = {{m_master, POLLOUT, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, 200) < 0 && errno != EINTR) return false;
        if (fds[1].revents & POLLIN) return false;  // stopping: the reader is gone or going
    }
    return true;
}

}  // namespace devsim
