#include "common/base/LinkSettingsFile.h"

#include <mutex>

#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"

namespace common::linksettings {

namespace {

std::mutex g_mutex;
CString& Override() {
    static CString path;
    return path;
}

// atoi on wide text: leading blanks, a sign, then digits up to the first other character.
long long LeadingNumber(const CString& text, int from) {
    int i = from;
    while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.GetLength() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0xFFFFFFFFLL) break;
    }
    return negative ? -value : value;
}

}  // namespace

int PortIndexFromText(const CString& text) {
    if (text.GetLength() <= 3) return -1;
    const long long number = LeadingNumber(text, 3);
    return (number >= 1 && number <= 254) ? static_cast<int>(number - 1) : -1;
}

DWORD SpeedFromText(const CString& text) {
    const long long value = LeadingNumber(text, 0);
    return (value > 0 && value <= 0xFFFFFFFFLL) ? static_cast<DWORD>(value) : 0;
}

int ReadSynchroPort() {
    const CString file = FilePath();
    int port = GetPrivateProfileInt(kSynchroSection, kSynchroPort, -1, file);
    if (port < 0) {
        port = kDefaultSynchroPort;
        CString text;
        text.Format(u"%d", port);
        WritePrivateProfileString(kSynchroSection, kSynchroPort, text, file);
    }
    return port;
}

CString FilePath() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!Override().IsEmpty()) return Override();
    }
    // The program's parts name the file in different letter cases; on a case-sensitive file
    // system whichever spelling is there is the file.
    const CString folder = platform::DataFolder();
    const CString found = platform::FindCaseInsensitive(folder, CString(kFileName));
    return found.IsEmpty() ? folder + CString(kFileName) : found;
}

void SetFilePath(const CString& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Override() = path;
}

}  // namespace common::linksettings
