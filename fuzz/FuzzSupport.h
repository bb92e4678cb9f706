#pragma once
// What the file-reading targets share: a private scratch folder per fuzzing process, the input
// written to a file there, and the message boxes of the lower layers kept quiet (a damaged file
// is told to the user once per input, which would flood the run's output).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/CException.h"

namespace fuzz {

// Made once, removed by nobody: the machine's temporary folder cleans it.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/heron-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return folder;
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

inline void SilenceReports() {
    SetExceptionReporter([](const CString&, UINT) { return 1; });
}

}  // namespace fuzz
