/*
 * Writes stamped lines to a log file when the environment asks for it. The first call to
 * LogEnabled or WriteLog builds the one sink, which reads the variable and opens the file; later
 * changes of the variable have no effect. The threshold and the descriptor are fixed from then on
 * and read without the lock, which guards only the writing.
 */
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/core/FileSystem.h"

namespace platform {

namespace {

constexpr const char* kLevelNames[] = {"error", "warning", "info", "debug"};

struct LogSink {
    int threshold = -1;  // off
    int fd = -1;
    std::mutex lock;

    LogSink() {
        const char* asked = std::getenv(kLogVariable);
        if (!asked || !*asked) return;
        // The name must match exactly, in lower case; any other text leaves the threshold at -1
        // and the log off. "warning" gives 1, so levels 0 and 1 are written.
        for (int i = 0; i < 4; ++i)
            if (std::string_view(asked) == kLevelNames[i]) threshold = i;
        if (threshold < 0) return;
        const std::string path = DataFolder().ToUtf8() + kLogFileName;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // A log that cannot be opened must not stop the program; there is nothing to write to.
        if (fd < 0) threshold = -1;
    }
};

LogSink& Sink() {
    // Never destroyed: workers may still write while the process's statics go.
    static LogSink* sink = new LogSink;
    return *sink;
}

}  // namespace

bool LogEnabled(LogLevel level) {
    return static_cast<int>(level) <= Sink().threshold;
}

void WriteLog(LogLevel level, std::string_view text) {
    LogSink& sink = Sink();
    if (static_cast<int>(level) > sink.threshold) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[64];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line(stamp, n);
    char rest[48];
    std::snprintf(rest, sizeof rest, ".%03d [%ld] ", static_cast<int>(millis),
                  static_cast<long>(::syscall(SYS_gettid)));
    line += rest;
    // The enum's values index the name table, so both must keep the same order.
    line += kLevelNames[static_cast<int>(level)];
    line += ": ";
    line += text;
    if (line.empty() || line.back() != '\n') line += '\n';
    // One write a line, under the lock, so that threads' lines never interleave.
    std::lock_guard<std::mutex> guard(sink.lock);
    const char* p = line.data();
    std::size_t left = line.size();
    // write may take only part of the line, so the rest follows; on an error other than EINTR the
    // remainder is dropped.
    while (left > 0) {
        const ssize_t w = ::write(sink.fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        left -= static_cast<std::size_t>(w);
    }
}

}  // namespace platform
