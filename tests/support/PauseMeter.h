#pragma once
// The user-interface thread's longest pause while a test pumps it: a 10 ms timer of its own
// measures the gaps between its ticks.

#include <QTimer>
#include <algorithm>
#include <chrono>

namespace testsupport {

class PauseMeter {
public:
    PauseMeter() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(10);
    }
    // Restarts the measure.
    void Reset() {
        m_last = std::chrono::steady_clock::now();
        m_longest = {};
    }
    long LongestMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(m_longest).count(); }

private:
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration m_longest{};
};

}  // namespace testsupport
