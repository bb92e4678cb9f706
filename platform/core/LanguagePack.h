#pragma once
// Language modules: one data file per interface language beside the program, "Marlin<code>.lang"
// with the language's three-letter code, holding the translated texts and the translated dialog
// templates under the numbers of the program's and the device modules' own.
//
// File layout, little-endian:
//   offset size
//   0      4    magic "MRLN"
//   4      2    format version, 1
//   6      4    entry count
//   10     ...  entries, each:
//                 2  resource type, numbered as the original platform numbers them
//                    (1 cursor, 2 bitmap, 3 icon, 4 menu, 5 dialog, 6 string, 9 accelerator)
//                 2  resource id
//                 4  length in bytes
//                 n  the bytes; a string is UTF-16LE units, no terminator
// The last entry ends the file. A pack that breaks any of this (or holds one resource twice) is
// refused as a whole: a half-read translation would mix languages on screen.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ResourceChain.h"
#include "platform/core/WinTypes.h"

namespace platform {

inline constexpr LANGID kLangEnglishUS = 1033;

// The locale's abbreviated language name, as the original platform gives it: 1036 → "FRA",
// 2057 → "ENG"; "" for a language outside the table. 0 stands for the user's default language.
std::string AbbreviatedLanguageName(LANGID language);
// The identifier of a three-letter code, without regard to case; 0 when unknown.
LANGID LanguageFromAbbreviation(std::string_view code);
// The user's default language from LC_ALL, LC_MESSAGES or LANG (the first set): 1033 for the
// C/POSIX locale or none; 0 for a language outside the table.
LANGID UserDefaultLanguage();

// "Marlin" + code + ".lang".
std::string LanguagePackFileName(std::string_view code);
// The pack file for `code` in `folder`, matched without regard to case (the modules spell the
// US English one both "MarlinEnu" and "MarlinENU"). Only that folder is looked at, and it must be
// absolute; nullopt when there is none.
std::optional<std::filesystem::path> FindLanguagePackFile(const std::filesystem::path& folder, std::string_view code);

// Nullptr when the bytes are not one whole, sound pack.
std::unique_ptr<ResourceTable> ParseLanguagePack(std::string name, std::span<const BYTE> bytes);
// Packs are a few MiB at most; a file beyond this is refused unread (and said so on stderr).
inline constexpr std::uintmax_t kMaxLanguagePackBytes = 64u << 20;
std::unique_ptr<ResourceTable> LoadLanguagePack(const std::filesystem::path& file);
// The pack form of a table (for whoever builds packs); ids above 0xFFFF throw std::out_of_range.
std::vector<BYTE> WriteLanguagePack(const ResourceTable& table);

// The packs of one program folder. A pack loaded once stays loaded for the run: texts and
// templates handed out from it stay valid after the interface language changes again.
class LanguageModules {
public:
    static LanguageModules& Instance();

    // The program's folder; packs are looked for there only.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path Folder();
    // The pack for `code`, loaded on first use; nullptr when it is missing or damaged (tried
    // again next time, so that a pack installed later is found).
    const ResourceModule* Find(std::string_view code);

private:
    std::mutex m_mutex;
    std::filesystem::path m_folder;
    std::vector<std::pair<std::string, const ResourceTable*>> m_byCode;
    std::vector<std::unique_ptr<ResourceTable>> m_loaded;
};

struct LanguageChoice {
    const ResourceModule* module;  // becomes the current resource module
    LANGID language;               // the identifier in force afterwards
    bool loaded;                   // false: fell back to US English
};

// The main program's choice: 1033 → its own resources; any other identifier → the pack named by
// the language's code; a pack that cannot be had → its own resources and 1033.
LanguageChoice ChooseLanguageModule(LANGID language, const ResourceModule& program, LanguageModules& packs);

// A device module's choice: 1033 → the "Enu" pack; otherwise the pack of the language's code.
// Nullptr when there is none; lookups then fall back to the program's resources.
const ResourceModule* DeviceLanguageModule(LANGID language, LanguageModules& packs);

}  // namespace platform
