/*
 * Treats a regular file as a memory card. Each operation opens the file anew by its path, so no
 * descriptor or connection is kept between calls, and a file replaced in the meantime is picked up
 * by the next one. Reading copies in chunks so that it can be cancelled; writing builds the
 * complete image in memory and swaps it in through a temporary file.
 */
#include "platform/scard/CardImageMedium.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/core/FileSystem.h"

namespace scard {

namespace {

// Cancellation is polled once per chunk, so a 65536-byte image gives at least 16 chances to stop.
constexpr std::size_t kChunk = 4096;

// Owns a descriptor and closes it on every way out of a scope. It is not copyable, since two
// owners would close the same number twice; a negative value from a failed open is held but not
// closed.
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

// Reads errno, so it must be called directly after the failed open, before another call can
// overwrite it.
LONG OpenFailure() {
    return errno == ENOENT || errno == ENOTDIR ? kNoCard : kCommFailure;
}

LONG CardSize(int fd, std::size_t& size) {
    struct stat st {};
    // The size comes from the open descriptor rather than the path, so it belongs to the very file
    // being read. Directories and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kCommFailure;
    // No card holds more: a larger file is no card image, rather than one cut short.
    if (static_cast<unsigned long long>(st.st_size) > kMaxCardBytes) return kCardUnsupported;
    size = static_cast<std::size_t>(st.st_size);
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
    // For a 256-byte file, 0 and 300 both give 256, while 100 gives 100.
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
        // Zero means the file ended before the size measured above, so this is a failure and not a
        // shorter card.
        if (got <= 0) {
            bytes.clear();
            return kCommFailure;
        }
        done += static_cast<std::size_t>(got);
    }
    return kSuccess;
}

LONG CardImageMedium::Write(const BYTE* bytes, std::size_t count) {
    // The new image is made beside the old one and renamed over it, so that a write cut short
    // leaves the card as it was rather than half written.
    std::vector<BYTE> image;
    mode_t mode = 0600;
    {
        Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) return OpenFailure();
        std::size_t size = 0;
        if (LONG result = CardSize(fd.get(), size); result != kSuccess) return result;
        // Checked before anything is written. A smaller count is allowed, and the bytes after it
        // keep their old values, because the whole image was loaded first.
        if (count > size) return kBadParameter;
        image.resize(size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::pread(fd.get(), image.data() + done, size - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return kCommFailure;
            done += static_cast<std::size_t>(got);
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return kCommFailure;
        // Only the permission bits are kept, without the file type, to be given to the replacement
        // file below.
        mode = st.st_mode & 07777;
    }
    std::copy(bytes, bytes + count, image.begin());
    std::string temp;
    Fd out(platform::CreateTemporaryBeside(m_path, temp));
    if (out.get() < 0) return kCommFailure;
    bool ok = ::fchmod(out.get(), mode) == 0;
    for (std::size_t done = 0; ok && done < image.size();) {
        const ssize_t put = ::write(out.get(), image.data() + done, image.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(put);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the card's
    // name on a file with missing contents. Each step runs only if the ones before it succeeded.
    ok = ok && ::fsync(out.get()) == 0 && ::rename(temp.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return kCommFailure;
    }
    platform::SyncFolderOf(m_path);
    return kSuccess;
}

}  // namespace scard
