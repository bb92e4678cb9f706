// Arbitrary bytes as a profile file: every lookup must stay within its buffer, and a write must
// read back and leave the other sections' values as they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Profile.h"

namespace {

std::u16string Item(const char16_t* list, std::size_t& at) {
    std::u16string item(list + at);
    at += item.size() + 1;
    return item;
}

// Every (section, key) value of the document, except those of `skipped`.
std::map<std::pair<std::u16string, std::u16string>, std::u16string> Values(const platform::ProfileDocument& d,
                                                                           const char16_t* skipped) {
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> values;
    // Large enough for every list: no name can be cut.
    const DWORD size = static_cast<DWORD>(d.Bytes().size() + 2);
    std::vector<char16_t> sections(size);
    std::vector<char16_t> keys(size);
    const DWORD n = d.GetString(nullptr, nullptr, u"", sections.data(), size);
    for (std::size_t at = 0; at < n;) {
        const std::u16string section = Item(sections.data(), at);
        // Asked names lose their blanks too: " fz " asks for the written section.
        CString asked(section);
        if (asked.Trim(u" \t").CompareNoCase(skipped) == 0) continue;
        const DWORD m = d.GetString(section.c_str(), nullptr, u"", keys.data(), size);
        for (std::size_t k = 0; k < m;) {
            const std::u16string key = Item(keys.data(), k);
            CString value;
            if (d.Find(section.c_str(), key.c_str(), value)) values.emplace(std::make_pair(section, key), value.str());
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::ProfileDocument document(bytes);
    if (document.Bytes() != bytes) std::abort();

    // Small buffers: the cuts must stay inside them.
    for (DWORD bufferSize : {1u, 2u, 3u, 7u}) {
        char16_t small[8];
        small[bufferSize] = u'Z';
        const DWORD n = document.GetString(nullptr, nullptr, u"d", small, bufferSize);
        if (n >= bufferSize || small[bufferSize] != u'Z') std::abort();
        const DWORD k = document.GetString(u"A", u"k", u"default", small, bufferSize);
        if (k >= bufferSize || small[k] != 0 || small[bufferSize] != u'Z') std::abort();
    }

    const auto before = Values(document, u"Fz");
    document.Write(u"Fz", u"key", u"v1");
    CString value;
    if (!document.Find(u"Fz", u"key", value) || value != u"v1") std::abort();
    if (Values(document, u"Fz") != before) std::abort();
    return 0;
}
