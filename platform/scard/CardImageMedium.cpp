#include "platform/scard/CardImageMedium.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace scard {

namespace {

constexpr std::size_t kChunk = 4096;

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

LONG OpenFailure() {
    return errno == ENOENT || errno == ENOTDIR ? kNoCard : kCommFailure;
}

LONG CardSize(int fd, std::size_t& size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kCommFailure;
    size = static_cast<std::size_t>(st.st_size);
    if (size > kMaxCardBytes) size = kMaxCardBytes;
    return kSuccess;
}

}  // namespace

std::unique_ptr<CardMedium> CardImageMedium::Clone() const {
    return std::make_unique<CardImageMedium>(m_path);
}

LONG CardImageMedium::Connect() {
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return OpenFailure();
    std::size_t size = 0;
    return CardSize(fd.get(), size);
}

LONG CardImageMedium::Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) {
    bytes.clear();
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return OpenFailure();
    std::size_t size = 0;
    if (LONG result = CardSize(fd.get(), size); result != kSuccess) return result;
    const std::size_t total = wanted == 0 || wanted > size ? size : wanted;
    bytes.resize(total);
    std::size_t done = 0;
    while (done < total) {
        if (cancelled.load()) {
            bytes.clear();
            return kCancelled;
        }
        const std::size_t step = total - done < kChunk ? total - done : kChunk;
        const ssize_t got = ::pread(fd.get(), bytes.data() + done, step, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            bytes.clear();
            return kCommFailure;
        }
        done += static_cast<std::size_t>(got);
    }
    return kSuccess;
}

LONG CardImageMedium::Write(const BYTE* bytes, std::size_t count) {
    Fd fd(::open(m_path.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) return OpenFailure();
    std::size_t size = 0;
    if (LONG result = CardSize(fd.get(), size); result != kSuccess) return result;
    if (count > size) return kBadParameter;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(fd.get(), bytes + done, count - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return kCommFailure;
        done += static_cast<std::size_t>(put);
    }
    return ::fsync(fd.get()) == 0 ? kSuccess : kCommFailure;
}

}  // namespace scard
