#pragma once
// A simulated device at the far end of a pseudo-terminal: it reads '@' command frames, answers
// them from a device state through a table of handlers by command letter, echoes every byte it
// gets when it sits on an echoing COM port, listens only at its own line speed, paces its output
// at that speed when asked, and can be told to misbehave (drop, corrupt or delay a byte, answer
// an error, flood, go silent, be unplugged).
//
// Device modules extend it by registering handlers for their own letters.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/sim/DeviceState.h"

namespace devsim {

class DeviceSimulator;

// A command frame as it came: the letter and the bytes between it and the carriage return.
struct Command {
    char letter = 0;
    std::string parameters;
};

struct Reply {
    // The answer from its '@' on; the simulator adds the carriage return and checksum. Empty:
    // no answer at all.
    std::string text;
    // Runs once the answer is out (under the state lock), for instance to switch speed.
    std::function<void(DeviceSimulator&)> after;

    static Reply Answer(std::string text) { return Reply{std::move(text), {}}; }
    // An error answer "@" + two characters ("02", "5D", ...).
    static Reply Error(const std::string& code) { return Reply{"@" + code, {}}; }
};

using Handler = std::function<Reply(DeviceSimulator& sim, DeviceState& state, const Command& command)>;

// `count` upper-case hexadecimal digits of a command from `from`, as the device reads them; false
// on any other byte or past the end.
bool ParseHex(const std::string& text, std::size_t from, std::size_t count, unsigned& value);

struct Fault {
    enum class Kind {
        DropByte,      // byte `index` of the answer is not sent
        CorruptByte,   // byte `index` of the answer is sent inverted
        DelayByte,     // byte `index` of the answer waits `delayMs` first
        Drip,          // every byte of the answer from `index` on waits `delayMs` first
        ErrorAnswer,   // the answer is replaced by the error answer "@" + text
        BadChecksum,   // the answer's checksum byte is wrong
        NoTerminator,  // the answer stops before its carriage return
        Flood,         // `size` bytes without a carriage return instead of the answer
        Garbage,       // `text` goes out before the answer
        Silent,        // no answer
        CorruptEcho,   // echoes are sent inverted, from the `index`-th echo after the fault on
        NoEcho,        // echoes are not sent, from the `index`-th echo on
    };
    Kind kind = Kind::Silent;
    std::size_t index = 0;
    int delayMs = 0;
    std::string text;
    std::size_t size = 0;
    // How many answers (or echoes, for the echo faults) it spoils; -1 for all.
    int count = 1;
};

class DeviceSimulator {
public:
    struct Options {
        bool echo = true;            // an echoing COM port (port type 1); false for USB or external
        unsigned speed = 9600;       // the device's line speed
        bool checkSpeed = true;      // ignore what arrives while the line runs at another speed
        bool pacing = false;         // send at the line speed, ten bits a byte
        bool sharedCommands = true;  // register the commands every device understands
    };

    DeviceSimulator();
    explicit DeviceSimulator(const Options& options);
    ~DeviceSimulator();
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;

    // The terminal the computer side opens.
    const std::string& SlavePath() const { return m_slavePath; }

    void Register(char letter, Handler handler);
    void Unregister(char letter);
    // The handler of a letter (empty when none), for one that wraps it.
    Handler HandlerFor(char letter);

    // The state, changed or read under the simulator's lock.
    void Update(const std::function<void(DeviceState&)>& change);
    DeviceState Snapshot();

    void Inject(const Fault& fault);
    void ClearFaults();
    // A silent device neither echoes nor answers.
    void SetSilent(bool silent);
    void SetPacing(bool pacing);
    unsigned Speed() const { return m_speed; }
    void SetSpeed(unsigned speed) { m_speed = speed; }
    bool Echoes() const { return m_options.echo; }
    // The device is pulled out: the terminal hangs up for the computer side.
    void Unplug();

    // Counters for tests: frames taken (per letter), bytes echoed, bytes ignored at a wrong speed.
    int FramesReceived(char letter);
    int FramesReceived();
    int EchoesSent() const { return m_echoes; }
    int BytesIgnored() const { return m_ignored; }
    // Every command text taken, in order, from its '@' to the byte before its carriage return.
    std::vector<std::string> Received();
    void ClearReceived();

    // The device sends frames of its own, one every `periodMs`, each made from the state (under
    // the state lock) when it is due, until StopStream; none goes out while a command is coming
    // in. Either may be called from a handler.
    void StartStream(int periodMs, std::function<std::string(DeviceState&)> frame);
    void StopStream();

    // The "@E" speed codes of this device's port kind; 0 when the code is unknown.
    unsigned SpeedForCode(char code) const;

private:
    void Serve();
    void Feed(std::uint8_t byte);
    void Process(const Command& command, std::uint8_t checksum, std::uint8_t sum);
    void SendAnswer(std::string text, std::function<void(DeviceSimulator&)> after);
    void Echo(std::uint8_t byte);
    void Send(const std::string& bytes, const std::map<std::size_t, int>& delays = {});
    bool WriteAll(const char* data, std::size_t size);
    // False when the simulator is told to stop or is unplugged meanwhile.
    bool PauseUntil(std::chrono::steady_clock::time_point until);
    unsigned SlaveSpeed() const;
    std::optional<Fault> TakeAnswerFault();
    // Sends the stream's frame when it is due; the milliseconds to wait for the next one, or
    // `idle` when there is no stream.
    int ServeStream(int idle);

    Options m_options;
    int m_master = -1;
    int m_slaveKeep = -1;  // held open so that the line stays up between the computer's opens
    int m_stopPipe[2] = {-1, -1};
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_unplugged{false};

    std::mutex m_mutex;
    DeviceState m_state;
    std::map<char, Handler> m_handlers;
    std::deque<Fault> m_faults;
    std::map<char, int> m_frames;
    std::vector<std::string> m_received;
    int m_echoFaultSeen = 0;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_pacing{false};
    std::atomic<unsigned> m_speed{9600};
    std::atomic<int> m_echoes{0};
    std::atomic<int> m_ignored{0};

    std::mutex m_streamMutex;
    int m_streamPeriod = 0;
    std::function<std::string(DeviceState&)> m_streamFrame;
    std::chrono::steady_clock::time_point m_streamDue;

    // Frame reader.
    enum class ParseState { Idle, Text, Checksum };
    ParseState m_parse = ParseState::Idle;
    std::string m_text;
};

// The commands every device family understands: echo, type, speed change, memory, flow
// buffer, hour meter, serial number, patient reference, software version, clock, humidifier
// errors and sensors.
void RegisterSharedCommands(DeviceSimulator& sim);

// The checksum of a frame: the low 8 bits of the sum of its text.
std::uint8_t FrameSum(const std::string& text);

}  // namespace devsim
