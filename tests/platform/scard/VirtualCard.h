#pragma once
// A memory card of our own for the virtual reader of pcscd (vsmartcard's vpcd): it connects to
// the reader's port on this machine and answers the storage-card commands (read binary FF B0,
// update binary FF D6) from an image, as a card in a real reader would. Its frames: two bytes
// of length, high byte first, then the bytes; a single byte from the reader is a control
// (0 power off, 1 power on, 2 reset, 4 asks for the ATR), anything longer a command.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace scard_test {

class VirtualCard {
public:
    using Bytes = std::vector<unsigned char>;

    VirtualCard(unsigned short port, Bytes image) : m_port(port), m_image(std::move(image)) {}
    ~VirtualCard() { Remove(); }
    VirtualCard(const VirtualCard&) = delete;
    VirtualCard& operator=(const VirtualCard&) = delete;

    // Puts the card in the reader: connects (retrying while the reader starts) and serves.
    void Insert() {
        Remove();
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
    }
    // Takes the card out: the reader sees its connection close.
    void Remove() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }

    Bytes Image() {
        std::lock_guard lock(m_mutex);
        return m_image;
    }
    void SetDelay(std::chrono::milliseconds perCommand) { m_delayMs = static_cast<int>(perCommand.count()); }
    void SetStuckByte(int address) { m_stuck = address; }
    int Commands() const { return m_commands; }

private:
    bool ConnectedToItself(int fd) const {
        sockaddr_in own{};
        socklen_t length = sizeof own;
        return ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) == 0 && ntohs(own.sin_port) == m_port;
    }
    void Run() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int fd = -1;
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(m_port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Connecting to a port nobody listens on yet can connect the socket to itself, when
            // the system picks that very port as its own end: the reader's driver then cannot
            // take the port at all.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && !ConnectedToItself(fd))
                break;
            ::close(fd);
            fd = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        while (fd >= 0 && !m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            Bytes frame;
            if (!Receive(fd, frame)) break;
            if (frame.size() == 1) {
                if (frame[0] == 0x04 && !Send(fd, Atr())) break;
                continue;
            }
            if (m_delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
            ++m_commands;
            if (!Send(fd, Answer(frame))) break;
        }
        if (fd >= 0) ::close(fd);
    }

    static bool ReadAll(int fd, unsigned char* out, std::size_t n) {
        while (n > 0) {
            const ssize_t got = ::recv(fd, out, n, 0);
            if (got <= 0) return false;
            out += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }
    static bool Receive(int fd, Bytes& frame) {
        unsigned char length[2];
        if (!ReadAll(fd, length, 2)) return false;
        frame.resize(static_cast<std::size_t>(length[0] << 8 | length[1]));
        return frame.empty() || ReadAll(fd, frame.data(), frame.size());
    }
    static bool Send(int fd, const Bytes& bytes) {
        Bytes frame{static_cast<unsigned char>(bytes.size() >> 8), static_cast<unsigned char>(bytes.size())};
        frame.insert(frame.end(), bytes.begin(), bytes.end());
        return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }

    // A storage card's answer to reset: T=0 and T=1, fifteen historical bytes, the check byte.
    static Bytes Atr() {
        Bytes atr{0x3B, 0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00,
                  0x03, 0x06, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        unsigned char check = 0;
        for (std::size_t i = 1; i < atr.size(); ++i) check ^= atr[i];
        atr.push_back(check);
        return atr;
    }

    Bytes Answer(const Bytes& apdu) {
        if (apdu.size() < 4 || apdu[0] != 0xFF) return {0x6E, 0x00};
        const std::size_t address = static_cast<std::size_t>(apdu[2] << 8 | apdu[3]);
        std::lock_guard lock(m_mutex);
        if (apdu[1] == 0xB0) {
            const std::size_t wanted = apdu.size() >= 5 && apdu[4] != 0 ? apdu[4] : 256;
            if (address >= m_image.size()) return {0x6B, 0x00};
            const std::size_t n = std::min(wanted, m_image.size() - address);
            Bytes answer(m_image.begin() + static_cast<std::ptrdiff_t>(address),
                         m_image.begin() + static_cast<std::ptrdiff_t>(address + n));
            answer.insert(answer.end(), {static_cast<unsigned char>(n < wanted ? 0x62 : 0x90),
                                         static_cast<unsigned char>(n < wanted ? 0x82 : 0x00)});
            return answer;
        }
        if (apdu[1] == 0xD6) {
            const std::size_t n = apdu.size() >= 5 ? apdu[4] : 0;
            if (apdu.size() < 5 + n) return {0x67, 0x00};
            if (address + n > m_image.size()) return {0x6B, 0x00};
            for (std::size_t i = 0; i < n; ++i)
                if (static_cast<int>(address + i) != m_stuck) m_image[address + i] = apdu[5 + i];
            return {0x90, 0x00};
        }
        return {0x6D, 0x00};
    }

    const unsigned short m_port;
    std::mutex m_mutex;
    Bytes m_image;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_delayMs{0};
    std::atomic<int> m_stuck{-1};
    std::atomic<int> m_commands{0};
    std::thread m_thread;
};

}  // namespace scard_test
