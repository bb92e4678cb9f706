#pragma once
// The diagnostic log: lines for whoever looks into a fault afterwards, off by default. The
// environment variable HERON_LOG names the lowest level written ("error", "warning", "info" or
// "debug"); the lines then go to "heron.log" in the data folder, appended, readable by its owner
// only. Anything the user must know is told to the user as well: the log only adds detail.
//
//     platform::Log(platform::LogLevel::Warning) << "link worker: " << e.what();
//
// writes one line, stamped with the time and the thread, when the line goes out of scope; a
// line of a level not asked for costs one test and formats nothing.

#include <sstream>
#include <string_view>

namespace platform {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

inline constexpr const char* kLogVariable = "HERON_LOG";
inline constexpr const char* kLogFileName = "heron.log";

// Whether lines of `level` are written in this process.
bool LogEnabled(LogLevel level);
// Writes one line of `level` (a line break inside it is kept as it is).
void WriteLog(LogLevel level, std::string_view text);

class Log {
public:
    explicit Log(LogLevel level) : m_level(level), m_enabled(LogEnabled(level)) {}
    ~Log() {
        if (m_enabled) WriteLog(m_level, m_text.str());
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    template <typename T>
    Log& operator<<(const T& value) {
        if (m_enabled) m_text << value;
        return *this;
    }

private:
    LogLevel m_level;
    bool m_enabled;
    std::ostringstream m_text;
};

}  // namespace platform
