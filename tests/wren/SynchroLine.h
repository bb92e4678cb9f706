#pragma once
// The outside recording system's synchro line: a pseudo-terminal whose other end the test writes.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace linktest {

// The outside recording system's synchro line: a pseudo-terminal whose other end the test writes.
class SynchroLine {
public:
    SynchroLine() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = ptsname(master);
    }
    ~SynchroLine() {
        if (master >= 0) close(master);
    }
    SynchroLine(const SynchroLine&) = delete;
    SynchroLine& operator=(const SynchroLine&) = delete;
    void Send(char c) const { (void)!write(master, &c, 1); }
    int master = -1;
    std::string slave;
};

}  // namespace linktest
