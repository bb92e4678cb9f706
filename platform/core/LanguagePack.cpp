/*
 * Turns a language identifier into a translated resource table read from a pack file, and writes
 * such packs. An identifier maps to a three-letter code, the code to a file name in one folder,
 * the file to bytes, and the bytes to a ResourceTable that is accepted whole or not at all.
 * LanguageModules keeps the loaded tables and hands out plain pointers to them. The parser and the
 * writer share the type codes, the magic and the version, so a change to one side of the format
 * needs the same change on the other.
 */
#include "platform/core/LanguagePack.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace platform {

namespace {

struct LanguageRow {
    LANGID id;
    const char* code;
};

// clang-format off
constexpr std::array<LanguageRow, 18> kLanguages{{
    {1029, "CSY"}, {1030, "DAN"}, {1031, "DEU"}, {1032, "ELL"}, {1033, "ENU"}, {1034, "ESP"},
    {1035, "FIN"}, {1036, "FRA"}, {1038, "HUN"}, {1040, "ITA"}, {1041, "JPN"}, {1043, "NLD"},
    {1044, "NOR"}, {1045, "PLK"}, {1053, "SVE"}, {1055, "TRK"}, {2057, "ENG"}, {2070, "PTG"},
}};

// POSIX language codes of the table's languages. The territory decides only for English; the
// other languages have one entry each, whatever the region.
struct LocaleRow {
    const char* language;
    LANGID id;
};

// Norwegian comes under three codes, nb, nn and no, which all lead to 1044. Every id here also has
// a row in kLanguages, so a locale that matches can be turned into a three-letter code.
constexpr std::array<LocaleRow, 19> kLocales{{
    {"cs", 1029}, {"da", 1030}, {"de", 1031}, {"el", 1032}, {"en", 1033}, {"es", 1034}, {"fi", 1035},
    {"fr", 1036}, {"hu", 1038}, {"it", 1040}, {"ja", 1041}, {"nl", 1043}, {"nb", 1044}, {"nn", 1044},
    {"no", 1044}, {"pl", 1045}, {"sv", 1053}, {"tr", 1055}, {"pt", 2070},
}};
// clang-format on

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

// The three-letter codes are plain letters; anything else would let a name leave the folder.
bool IsLanguageCode(std::string_view code) {
    return code.size() == 3 && std::all_of(code.begin(), code.end(),
                                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Wire numbering of the resource types (the original platform's).
constexpr std::array<std::pair<ResourceType, WORD>, 7> kTypeCodes{{
    {ResourceType::Cursor, 1},
    {ResourceType::Bitmap, 2},
    {ResourceType::Icon, 3},
    {ResourceType::Menu, 4},
    {ResourceType::Dialog, 5},
    {ResourceType::String, 6},
    {ResourceType::Accelerator, 9},
}};

std::optional<ResourceType> TypeFromCode(WORD code) {
    for (const auto& [type, c] : kTypeCodes)
        if (c == code) return type;
    return std::nullopt;
}

// Throws for a type without a row, so WriteLanguagePack cannot produce an entry that the parser
// would refuse by its type.
WORD CodeFromType(ResourceType type) {
    for (const auto& [t, c] : kTypeCodes)
        if (t == type) return c;
    throw std::out_of_range("resource type has no pack form");
}

constexpr std::array<BYTE, 4> kMagic{'M', 'R', 'L', 'N'};
constexpr WORD kVersion = 1;
// Magic 4, version 2 and count 4 bytes; an entry header is type 2, id 2 and length 4.
constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kEntryHeaderSize = 8;

// Reads little-endian values from a span it does not own, so the bytes must outlive it. None of
// its methods checks the bounds: the caller must compare Left() with the size it is about to read.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    std::size_t Left() const { return m_bytes.size() - m_pos; }
    WORD Word() {
        const WORD v = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    DWORD Dword() {
        const DWORD lo = Word();
        const DWORD hi = Word();
        return lo | (hi << 16);
    }
    std::span<const BYTE> Take(std::size_t n) {
        const auto slice = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return slice;
    }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_pos = 0;
};

void PutWord(std::vector<BYTE>& out, WORD v) {
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>(v >> 8));
}

void PutDword(std::vector<BYTE>& out, DWORD v) {
    PutWord(out, static_cast<WORD>(v & 0xFFFF));
    PutWord(out, static_cast<WORD>(v >> 16));
}

WORD PackId(UINT id) {
    // The id field holds 16 bits; a plain cast would turn 0x10001 into 1 and file the resource
    // under another number.
    if (id > 0xFFFF) throw std::out_of_range("resource id beyond 16 bits");
    return static_cast<WORD>(id);
}

void PutEntry(std::vector<BYTE>& out, ResourceType type, UINT id, std::span<const BYTE> bytes) {
    if (bytes.size() > 0xFFFFFFFFu) throw std::out_of_range("resource too large for a pack");
    PutWord(out, CodeFromType(type));
    PutWord(out, PackId(id));
    PutDword(out, static_cast<DWORD>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

// The default language may itself be 0 for a locale outside kLocales; no row matches that, so the
// result is then empty.
std::string AbbreviatedLanguageName(LANGID language) {
    if (language == 0) language = UserDefaultLanguage();
    for (const auto& row : kLanguages)
        if (row.id == language) return row.code;
    return {};
}

LANGID LanguageFromAbbreviation(std::string_view code) {
    for (const auto& row : kLanguages)
        if (EqualsNoCase(code, row.code)) return row.id;
    return 0;
}

LANGID UserDefaultLanguage() {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "ll_TT.codeset@modifier"
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return kLangEnglishUS;
    for (const auto& row : kLocales) {
        if (!EqualsNoCase(language, row.language)) continue;
        if (row.id == kLangEnglishUS) {
            const auto sep = locale.find('_');
            // With "en_GB.UTF-8" the separator is at 2 and the two characters after it are GB,
            // giving 2057; "en_US" and a bare "en" fall through to 1033.
            if (sep != std::string_view::npos && EqualsNoCase(locale.substr(sep + 1, 2), "GB")) return 2057;
        }
        return row.id;
    }
    return 0;
}

std::string LanguagePackFileName(std::string_view code) {
    return "Marlin" + std::string(code) + ".lang";
}

std::optional<std::filesystem::path> FindLanguagePackFile(const std::filesystem::path& folder, std::string_view code) {
    // An empty folder, as it is before SetFolder is called, is not absolute and ends the search
    // here.
    if (!folder.is_absolute() || !IsLanguageCode(code)) return std::nullopt;
    const std::string wanted = LanguagePackFileName(code);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::optional<std::filesystem::path> best;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!EqualsNoCase(name, wanted) || !entry.is_regular_file(ec)) continue;
        // Two spellings side by side: the exact one, else the first in byte order, so that the
        // choice does not depend on the directory's listing order.
        if (name == wanted) return entry.path();
        // Capitals sort before small letters, so of "MarlinDEU.lang" and "Marlindeu.lang" the
        // first is kept when neither is the spelling wanted.
        if (!best || name < best->filename().string()) best = entry.path();
    }
    return best;
}

std::unique_ptr<ResourceTable> ParseLanguagePack(std::string name, std::span<const BYTE> bytes) {
    // The size test comes first: it covers the four magic bytes compared here and the version and
    // count read below without another check.
    if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return nullptr;
    Reader in(bytes.subspan(kMagic.size()));
    if (in.Word() != kVersion) return nullptr;
    const DWORD count = in.Dword();
    auto table = std::make_unique<ResourceTable>(std::move(name));
    std::set<std::pair<WORD, WORD>> seen;
    // A count larger than the file can hold reserves no memory; the loop returns at the first
    // entry whose header is not there.
    for (DWORD i = 0; i < count; ++i) {
        if (in.Left() < kEntryHeaderSize) return nullptr;
        const WORD typeCode = in.Word();
        const WORD id = in.Word();
        const DWORD length = in.Dword();
        const auto type = TypeFromCode(typeCode);
        // The length is checked against what is left before Take, which does not check it. The set
        // refuses a second entry with the same type and id; the same id under two types is
        // allowed.
        if (!type || length > in.Left() || !seen.insert({typeCode, id}).second) return nullptr;
        const auto body = in.Take(length);
        if (*type == ResourceType::String) {
            if (length % 2 != 0) return nullptr;
            std::u16string text(length / 2, u'\0');
            for (std::size_t k = 0; k < text.size(); ++k)
                text[k] = static_cast<char16_t>(body[2 * k] | (body[2 * k + 1] << 8));
            table->AddString(id, std::move(text));
        } else {
            table->AddData(*type, id, std::vector<BYTE>(body.begin(), body.end()));
        }
    }
    // Bytes after the last counted entry mean that count and content disagree, so the pack is
    // refused.
    if (in.Left() != 0) return nullptr;
    return table;
}

std::unique_ptr<ResourceTable> LoadLanguagePack(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxLanguagePackBytes) {
        std::cerr << "language pack " << file << " is " << size << " bytes, far beyond any pack: not loaded\n";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return nullptr;
    return ParseLanguagePack(file.filename().string(), bytes);
}

std::vector<BYTE> WriteLanguagePack(const ResourceTable& table) {
    const std::size_t count = table.Strings().size() + table.Data().size();
    if (count > 0xFFFFFFFFu) throw std::out_of_range("too many resources for a pack");
    std::vector<BYTE> out(kMagic.begin(), kMagic.end());
    PutWord(out, kVersion);
    PutDword(out, static_cast<DWORD>(count));
    for (const auto& [id, text] : table.Strings()) {
        std::vector<BYTE> units;
        units.reserve(text.size() * 2);
        for (const char16_t c : text) PutWord(units, static_cast<WORD>(c));
        PutEntry(out, ResourceType::String, id, units);
    }
    for (const auto& [key, bytes] : table.Data()) PutEntry(out, key.first, key.second, bytes);
    return out;
}

LanguageModules& LanguageModules::Instance() {
    static LanguageModules modules;
    return modules;
}

// Returning to an earlier folder reads its packs again into new tables, as the code list no longer
// leads to the old ones.
void LanguageModules::SetFolder(std::filesystem::path folder) {
    std::lock_guard lock(m_mutex);
    m_folder = std::move(folder);
    // Packs of the old folder stay alive (m_loaded); they are only no longer offered.
    m_byCode.clear();
}

std::filesystem::path LanguageModules::Folder() {
    std::lock_guard lock(m_mutex);
    return m_folder;
}

// The lock is held through the search and the reading, so two threads asking for one language
// cannot load it twice. Codes are kept in lower case, which makes "Enu" and "ENU" share one table.
const ResourceModule* LanguageModules::Find(std::string_view code) {
    std::lock_guard lock(m_mutex);
    const std::string key = LowerAscii(code);
    for (const auto& [c, pack] : m_byCode)
        if (c == key) return pack;
    const auto file = FindLanguagePackFile(m_folder, code);
    if (!file) return nullptr;
    auto pack = LoadLanguagePack(*file);
    if (!pack) return nullptr;
    // m_byCode holds plain pointers to tables owned by m_loaded. Growing that vector moves only
    // the unique_ptrs, so the addresses stay valid.
    m_byCode.emplace_back(key, pack.get());
    m_loaded.push_back(std::move(pack));
    return m_loaded.back().get();
}

LanguageChoice ChooseLanguageModule(LANGID language, const ResourceModule& program, LanguageModules& packs) {
    if (language == kLangEnglishUS) return {&program, language, true};
    const std::string code = AbbreviatedLanguageName(language);
    if (const auto* pack = code.empty() ? nullptr : packs.Find(code)) return {pack, language, true};
    return {&program, kLangEnglishUS, false};
}

const ResourceModule* DeviceLanguageModule(LANGID language, LanguageModules& packs) {
    // "Enu" makes the file spelled "MarlinEnu.lang" the exact match in FindLanguagePackFile;
    // "MarlinENU.lang" is still taken when it is the only one.
    const std::string code = language == kLangEnglishUS ? std::string("Enu") : AbbreviatedLanguageName(language);
    return code.empty() ? nullptr : packs.Find(code);
}

}  // namespace platform
