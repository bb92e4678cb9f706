#pragma once
// The index of a patient's data files ("<puid>/.heron-downloads"): for each file that loaded, its
// size and change time when it was read, and what the treatment history shows of it (its
// summary, its device's serial number, whether its class can be filtered), so that the history
// is listed without reading every download whole. An entry counts only while its file has the
// size and change time it had; a missing or damaged index counts for nothing: the files are read
// again and the index made anew.

#include <cstdint>
#include <vector>

#include "common/records/CQLDataObservance.h"
#include "platform/core/CString.h"

namespace heron::data {

struct DownloadIndexEntry {
    CString name;  // the data file's name in the folder
    unsigned long long size = 0;
    long long changed = 0;  // nanoseconds since 1970
    int code = -1;          // the header's device code
    bool filtrable = false;
    CString serial;
    CQLDataObservance summary;  // its file name is the entry's name
};

class DownloadIndex {
public:
    static constexpr const char16_t* kFileName = u".heron-downloads";

    // The entries of `folder`'s index; false (and none) when it is missing or damaged.
    static bool Read(const CString& folder, std::vector<DownloadIndexEntry>& entries);
    // Replaces the index in one step (a file beside it renamed over it); false when it could not.
    static bool Write(const CString& folder, const std::vector<DownloadIndexEntry>& entries);
    // The size and change time of the file at `path`; false when it is not a regular file.
    static bool Stamp(const CString& path, unsigned long long& size, long long& changed);
};

}  // namespace heron::data
