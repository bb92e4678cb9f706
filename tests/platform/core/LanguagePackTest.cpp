/*
 * Checks language packs from their bytes up to the text a program shows. Packs are written by hand
 * or from resource tables, parsed back, and damaged in one place at a time to see them refused;
 * others are saved in a scratch program folder, where LanguageModules finds and loads them. The
 * choice functions turn a language id into a module, and a ResourceChain looks there first and
 * then in the program's own resources. Locale variables and the working folder belong to the whole
 * process, so the tests that change them restore them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LanguagePack.h"

using platform::LanguageModules;
using platform::ResourceChain;
using platform::ResourceTable;
using platform::ResourceType;

namespace fs = std::filesystem;

namespace {

// A pack of one text and one template, written out by hand.
// clang-format off
const std::vector<BYTE> kSmallPack = {
    'M', 'R', 'L', 'N',                                      // magic
    0x01, 0x00,                                              // version 1
    0x02, 0x00, 0x00, 0x00,                                  // two entries
    0x06, 0x00,                                              // type: string
    0xEC, 0x07,                                              // id 2028
    0x0E, 0x00, 0x00, 0x00,                                  // 14 bytes
    'A', 0, 'c', 0, 'c', 0, 'u', 0, 'e', 0, 'i', 0, 'l', 0,  // "Accueil", UTF-16LE
    0x05, 0x00,                                              // type: dialog template
    0x2B, 0x27,                                              // id 10027
    0x03, 0x00, 0x00, 0x00,                                  // 3 bytes
    0xAA, 0xBB, 0xCC,                                        // the template's bytes
};
// clang-format on
constexpr std::size_t kFirstEntry = 10;
// The file header takes 10 bytes (4 magic, 2 version, 4 count) and each entry header 8 (2 type, 2
// id, 4 length). With the 14 bytes of the first text, the second entry starts at 32 and its length
// field at 36.
constexpr std::size_t kSecondEntry = 10 + 8 + 14;

// Works on its own copy, so the shared pack stays intact. It overwrites and never lengthens: the
// new bytes must fit between the offset and the end.
std::vector<BYTE> Changed(std::vector<BYTE> bytes, std::size_t at, std::vector<BYTE> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// A scratch program folder, removed afterwards.
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = (fs::temp_directory_path() / "heron-lang-XXXXXX").string();
        // mkdtemp fills in the name inside the string itself. If it fails, the constructor throws
        // and the destructor does not run, so nothing is removed.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        m_path = pattern;
    }
    ~ProgramFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    // The name may hold a subfolder, as in "sub/MarlinESP.lang", but that folder must have been
    // created before.
    void Write(const std::string& name, const std::vector<BYTE>& bytes) const {
        std::ofstream out(m_path / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path m_path;
};

// Sets one locale variable for the test's duration and clears the others.
class LocaleEnv {
public:
    // The values are copied before unsetenv, as the pointer from getenv need not outlive it. An
    // unset variable is kept as nullopt, apart from one that is set but empty.
    LocaleEnv() {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            m_saved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n);
        }
    }
    // Goes by index, so m_saved must hold one value for each name in the order of kNames.
    ~LocaleEnv() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i])
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::optional<std::string>> m_saved;
};

// Shares ids 2028 and 10027 with the hand-written pack but has other contents for the dialog. The
// name "fr" is not stored in a written pack: once loaded from disk, the table carries its file's
// name.
ResourceTable FrenchPack() {
    ResourceTable t("fr");
    t.AddString(2028, u"Accueil");
    t.AddString(2464, u"Annuler");
    t.AddString(2810, u"Ressources Français");
    t.AddData(ResourceType::Dialog, 10027, {0x10, 0x20});
    t.AddData(ResourceType::Bitmap, 6101, {0x42, 0x4D});
    return t;
}

}  // namespace

TEST(LanguagePack, ReadsTheFileLayout) {
    const auto pack = platform::ParseLanguagePack("MarlinFRA.lang", kSmallPack);
    ASSERT_NE(pack, nullptr);
    EXPECT_STREQ(pack->Name(), "MarlinFRA.lang");
    ASSERT_NE(pack->FindString(2028), nullptr);
    EXPECT_EQ(*pack->FindString(2028), u"Accueil");
    ASSERT_NE(pack->FindData(ResourceType::Dialog, 10027), nullptr);
    EXPECT_EQ(*pack->FindData(ResourceType::Dialog, 10027), (std::vector<BYTE>{0xAA, 0xBB, 0xCC}));
    // The type is part of the key: id 10027 exists, but as a dialog.
    EXPECT_EQ(pack->FindData(ResourceType::Bitmap, 10027), nullptr);

    // The writer must give back the same bytes, with the texts ahead of the data although their
    // type number is higher.
    EXPECT_EQ(platform::WriteLanguagePack(*pack), kSmallPack);
}

TEST(LanguagePack, WrittenPackReadsBackWhole) {
    ResourceTable t = FrenchPack();
    // Line breaks, text beyond Latin letters, an empty text and empty data are the contents most
    // easily lost on the way through the file.
    t.AddString(2172, u"Gestion \r\n des appareils");
    t.AddString(2246, u"日本語");
    t.AddString(2999, u"");
    t.AddData(ResourceType::Cursor, 6157, {});
    // 65535 is the largest id that the two-byte field can hold. Each body is its own type number,
    // so entries stored under the wrong type would show.
    for (const auto type : {ResourceType::Icon, ResourceType::Menu, ResourceType::Accelerator})
        t.AddData(type, 65535, {static_cast<BYTE>(type)});
    const auto back = platform::ParseLanguagePack("x", platform::WriteLanguagePack(t));
    ASSERT_NE(back, nullptr);
    // Only the contents are compared; the names differ, since the pack read back is called "x".
    EXPECT_EQ(back->Strings(), t.Strings());
    EXPECT_EQ(back->Data(), t.Data());

    // 65536 needs a 17th bit and would be stored as 0, so the writer throws instead of cutting it.
    ResourceTable wide("wide");
    wide.AddString(65536, u"x");
    EXPECT_THROW(platform::WriteLanguagePack(wide), std::out_of_range);
}

TEST(LanguagePack, ADamagedPackIsRefusedWhole) {
    std::vector<BYTE> duplicate = kSmallPack;
    // Appends bytes 10 to 31, the whole first entry, once more.
    std::copy(kSmallPack.begin() + kFirstEntry, kSmallPack.begin() + kSecondEntry, std::back_inserter(duplicate));
    // The low byte of the entry count. Without raising it to 3, the pack would be refused for its
    // extra bytes and the duplicate never reached.
    duplicate[6] = 3;
    std::vector<BYTE> sameIdOtherType = duplicate;
    // The third entry begins where the small pack ended, and its first byte is the low byte of the
    // type.
    sameIdOtherType[kSmallPack.size()] = 0x02;  // third entry: a bitmap 2028 next to the text 2028

    // Two packs are sound and the others must be refused whole, with no partial result. "length
    // beyond the file" raises the last length from 3 to 4, one byte past the end. "odd text
    // length" turns the three-byte template into a text, which cannot be UTF-16. "huge length" is
    // the largest 32-bit value, which would wrap if it were added to an offset in 32 bits.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        bool accepted;
    } cases[] = {
        {"sound", kSmallPack, true},
        {"same id, other type", sameIdOtherType, true},
        {"empty file", {}, false},
        {"header cut", {kSmallPack.begin(), kSmallPack.begin() + 8}, false},
        {"bad magic", Changed(kSmallPack, 0, {'M', 'Z'}), false},
        {"other version", Changed(kSmallPack, 4, {0x02}), false},
        {"more entries than held", Changed(kSmallPack, 6, {0x03}), false},
        {"fewer entries than held", Changed(kSmallPack, 6, {0x01}), false},
        {"entry header cut", {kSmallPack.begin(), kSmallPack.begin() + kSecondEntry + 4}, false},
        {"body cut", {kSmallPack.begin(), kSmallPack.end() - 1}, false},
        {"length beyond the file", Changed(kSmallPack, kSecondEntry + 4, {0x04}), false},
        {"huge length", Changed(kSmallPack, kFirstEntry + 4, {0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"odd text length", Changed(kSmallPack, kSecondEntry, {0x06}), false},
        {"unknown type", Changed(kSmallPack, kSecondEntry, {0x07}), false},
        {"type zero", Changed(kSmallPack, kSecondEntry, {0x00}), false},
        {"duplicate id", duplicate, false},
        {"trailing byte",
         [] {
             auto b = kSmallPack;
             b.push_back(0);
             return b;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ParseLanguagePack("p", c.bytes) != nullptr, c.accepted);
    }
}

TEST(LanguagePack, APackFileFarBeyondAnyPackIsRefusedUnread) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "heron-pack-size";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "sound.pack";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(kSmallPack.data()), static_cast<std::streamsize>(kSmallPack.size()));
    // The control: the pack loads at its normal size, so the later refusal can only come from the
    // added length.
    EXPECT_NE(platform::LoadLanguagePack(file), nullptr);
    // The same pack with a gigabyte of nothing after it: refused before a byte is read.
    std::filesystem::resize_file(file, std::uintmax_t{1} << 30);
    // The added bytes are zeros, which the usual Linux file systems keep as a hole, so the test
    // takes little disk space.
    EXPECT_EQ(platform::LoadLanguagePack(file), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(LanguagePack, LanguageCodesAreTheOriginalPlatformsAbbreviations) {
    // A language id holds the language in its low ten bits and the region above them: 1033 is
    // 0x409 and 2057 is 0x809, both language 9 with regions 1 and 2. That is why US and British
    // English have separate codes.
    const struct {
        LANGID id;
        const char* code;
    } table[] = {
        {1029, "CSY"}, {1030, "DAN"}, {1031, "DEU"}, {1032, "ELL"}, {1033, "ENU"}, {1034, "ESP"},
        {1035, "FIN"}, {1036, "FRA"}, {1038, "HUN"}, {1040, "ITA"}, {1041, "JPN"}, {1043, "NLD"},
        {1044, "NOR"}, {1045, "PLK"}, {1053, "SVE"}, {1055, "TRK"}, {2057, "ENG"}, {2070, "PTG"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(platform::AbbreviatedLanguageName(row.id), row.code);
        EXPECT_EQ(platform::LanguageFromAbbreviation(row.code), row.id);
    }
    // Case is ignored when reading a code, while the names given out are in capitals.
    EXPECT_EQ(platform::LanguageFromAbbreviation("Enu"), 1033);
    EXPECT_EQ(platform::LanguageFromAbbreviation("fra"), 1036);
    // Ids outside the table give an empty code. 9 is English without a region, and it is not taken
    // for 1033.
    for (const LANGID other : {1049, 1046, 9, 0xFFFF}) EXPECT_EQ(platform::AbbreviatedLanguageName(other), "") << other;
    // A code has to match a whole entry, so one letter less or more gives 0, the value for no
    // language.
    for (const char* other : {"", "FR", "FRAN", "RUS"})
        EXPECT_EQ(platform::LanguageFromAbbreviation(other), 0) << other;
}

TEST(LanguagePack, UserDefaultLanguageComesFromTheLocaleVariables) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG. Encoding and modifier are ignored, so
    // "de_DE@euro" is plain German. The region matters for en_GB, whereas en_AU falls to US
    // English and fr_CA to French. No locale, "C" and "POSIX" mean 1033, but a real locale without
    // a code, such as ru_RU, gives 0.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LANGID expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1033},
        {nullptr, nullptr, "C", 1033},
        {nullptr, nullptr, "C.UTF-8", 1033},
        {nullptr, nullptr, "POSIX", 1033},
        {nullptr, nullptr, "fr_FR.UTF-8", 1036},
        {nullptr, nullptr, "fr_CA", 1036},
        {nullptr, nullptr, "de_DE@euro", 1031},
        {nullptr, nullptr, "en_US.UTF-8", 1033},
        {nullptr, nullptr, "en_GB.UTF-8", 2057},
        {nullptr, nullptr, "en_AU", 1033},
        {nullptr, nullptr, "nb_NO.UTF-8", 1044},
        {nullptr, nullptr, "pt_PT", 2070},
        {nullptr, nullptr, "ja_JP.eucJP", 1041},
        {nullptr, nullptr, "ru_RU.UTF-8", 0},
        {nullptr, "it_IT", "fr_FR", 1040},
        {"sv_SE", "it_IT", "fr_FR", 1053},
        {"", "", "tr_TR", 1055},  // empty counts as unset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        // Must be made before the setenv calls, since its constructor clears all three variables.
        // Being inside the loop, it restores them after each row and nothing carries over to the
        // next.
        LocaleEnv env;
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        EXPECT_EQ(platform::UserDefaultLanguage(), c.expected);
        // Id 0 asks for the user's default language, so it must give the same code as the id
        // expected for this locale.
        EXPECT_EQ(platform::AbbreviatedLanguageName(0), platform::AbbreviatedLanguageName(c.expected));
    }
}

TEST(LanguagePack, PackFileIsFoundInTheProgramFolderWithoutRegardToCase) {
    ProgramFolder dir;
    dir.Write("MarlinENU.lang", kSmallPack);
    dir.Write("marlinfra.LANG", kSmallPack);
    // This file, the folder below and the pack in "sub" are near misses: wrong extension, not a
    // file, and not directly in the program folder.
    dir.Write("MarlinDEU.dll", kSmallPack);
    fs::create_directory(dir.path() / "MarlinITA.lang");
    fs::create_directory(dir.path() / "sub");
    dir.Write("sub/MarlinESP.lang", kSmallPack);

    const struct {
        const char* code;
        const char* found;  // nullptr: none
    } cases[] = {
        {"Enu", "MarlinENU.lang"}, {"ENU", "MarlinENU.lang"}, {"FRA", "marlinfra.LANG"}, {"DEU", nullptr},
        {"ITA", nullptr},          {"ESP", nullptr},          {"../", nullptr},          {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto file = platform::FindLanguagePackFile(dir.path(), c.code);
        // Fatal on purpose, so that a wrong answer ends the test here and is reported under the
        // code being tried.
        ASSERT_EQ(file.has_value(), c.found != nullptr);
        if (file) {
            EXPECT_EQ(file->filename().string(), c.found);
        }
    }

    // Only an absolute folder is looked at: no search path, no working folder.
    const fs::path before = fs::current_path();
    // The working folder now holds a matching pack, so the two lookups below would succeed if
    // relative folders were accepted.
    fs::current_path(dir.path());
    EXPECT_FALSE(platform::FindLanguagePackFile(".", "ENU").has_value());
    EXPECT_FALSE(platform::FindLanguagePackFile("", "ENU").has_value());
    // Done before the scratch folder is deleted at the end of the test, so that the process is not
    // left in a folder that is gone.
    fs::current_path(before);

    // Both spellings side by side: the exact one wins.
    dir.Write("MarlinEnu.lang", kSmallPack);
    EXPECT_EQ(platform::FindLanguagePackFile(dir.path(), "Enu")->filename(), "MarlinEnu.lang");
    EXPECT_EQ(platform::FindLanguagePackFile(dir.path(), "ENU")->filename(), "MarlinENU.lang");
    // Neither file is spelled with "enu", so the first in byte order wins: 'N' (0x4E) comes before
    // 'n' (0x6E).
    EXPECT_EQ(platform::FindLanguagePackFile(dir.path(), "enu")->filename(), "MarlinENU.lang");
}

TEST(LanguagePack, ProgramLanguageChoiceFallsBackToUSEnglish) {
    ProgramFolder dir;
    dir.Write("MarlinFRA.lang", platform::WriteLanguagePack(FrenchPack()));
    // The file is found by name but its magic is broken, so German tests the fallback after a
    // failed load, and Italian the one after a failed search.
    dir.Write("MarlinDEU.lang", Changed(kSmallPack, 0, {'X'}));
    // A sound pack for 1033, there to show that the choice passes it over for the program's own
    // resources.
    dir.Write("MarlinENU.lang", kSmallPack);
    const ResourceTable program("Heron");
    LanguageModules packs;
    packs.SetFolder(dir.path());
    LocaleEnv env;
    setenv("LANG", "fr_FR.UTF-8", 1);

    // module is never null: each failure gives the program itself with 1033, and loaded is false
    // to tell this from asking for 1033. For id 0 the French pack is used, yet the language
    // reported stays 0 as it was asked.
    const struct {
        LANGID asked;
        const char* module;
        LANGID language;
        bool loaded;
    } cases[] = {
        {1033, "Heron", 1033, true},                                           // its own resources, never a pack
        {1036, "MarlinFRA.lang", 1036, true}, {0, "MarlinFRA.lang", 0, true},  // the user's default language
        {1031, "Heron", 1033, false},                                          // damaged pack
        {1040, "Heron", 1033, false},                                          // no pack
        {1049, "Heron", 1033, false},                                          // a language without a code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const auto choice = platform::ChooseLanguageModule(c.asked, program, packs);
        ASSERT_NE(choice.module, nullptr);
        EXPECT_STREQ(choice.module->Name(), c.module);
        EXPECT_EQ(choice.language, c.language);
        EXPECT_EQ(choice.loaded, c.loaded);
    }
}

TEST(LanguagePack, DeviceModuleLanguageChoice) {
    ProgramFolder dir;
    dir.Write("MarlinENU.lang", kSmallPack);
    dir.Write("MarlinENG.lang", kSmallPack);
    LanguageModules packs;
    packs.SetFolder(dir.path());

    // Unlike the program's choice, this one reads 1033 from a pack as well and returns null when
    // there is none, with no fallback.
    const auto* enu = platform::DeviceLanguageModule(1033, packs);
    ASSERT_NE(enu, nullptr);
    EXPECT_STREQ(enu->Name(), "MarlinENU.lang");  // asked for as "MarlinEnu"
    const auto* eng = platform::DeviceLanguageModule(2057, packs);
    ASSERT_NE(eng, nullptr);
    EXPECT_STREQ(eng->Name(), "MarlinENG.lang");  // United Kingdom is not taken for 1033
    // Also prepares the last check: this failed try for French must not be remembered once the
    // pack is there.
    EXPECT_EQ(platform::DeviceLanguageModule(1036, packs), nullptr);
    EXPECT_EQ(platform::DeviceLanguageModule(1049, packs), nullptr);

    // The same pack object every time: what was handed out stays valid.
    EXPECT_EQ(platform::DeviceLanguageModule(1033, packs), enu);
    // A pack installed later is found on the next try.
    dir.Write("MarlinFRA.lang", kSmallPack);
    EXPECT_NE(platform::DeviceLanguageModule(1036, packs), nullptr);
}

TEST(LanguagePack, TranslatedTextsAndTemplatesReplaceTheProgramsOwn) {
    ProgramFolder dir;
    dir.Write("MarlinFRA.lang", platform::WriteLanguagePack(FrenchPack()));
    ResourceTable program("Heron");
    program.AddString(2028, u"Home");
    // 2029 exists only here, 2028 and 2810 also in the French pack, and bitmap 6101 in the pack
    // and in the common module but not in the program. Each step of the lookup thus has an id that
    // shows it.
    program.AddString(2029, u"Back");
    program.AddString(2810, u"English US resources");
    program.AddData(ResourceType::Dialog, 10027, {0x01});
    ResourceTable common("Common");
    common.AddData(ResourceType::Bitmap, 6101, {0x00});
    LanguageModules packs;
    packs.SetFolder(dir.path());
    ResourceChain chain;
    // The chain is given pointers, so the tables are declared before it and outlive it.
    chain.SetProgram(&program);
    chain.Register(&common);

    // French comes first and then Italian, which has no pack, on the same chain. The second pass
    // therefore also shows that nothing of the French module remains once the current one is
    // replaced.
    for (const LANGID language : {LANGID{1036}, LANGID{1040}}) {
        SCOPED_TRACE(language);
        const bool french = language == 1036;
        chain.SetCurrent(platform::ChooseLanguageModule(language, program, packs).module);
        EXPECT_EQ(chain.LoadString(2028), french ? u"Accueil" : u"Home");
        EXPECT_EQ(chain.LoadString(2810), french ? u"Ressources Français" : u"English US resources");
        EXPECT_EQ(chain.LoadString(2029), u"Back");  // the pack lacks it
        EXPECT_EQ(chain.LoadData(ResourceType::Dialog, 10027),
                  (french ? std::vector<BYTE>{0x10, 0x20} : std::vector<BYTE>{0x01}));
        // Asks which module holds the bitmap, not for its bytes: the current module comes before
        // the registered one, and "Common" answers only when the current one lacks the id.
        EXPECT_STREQ(chain.FindHolder(ResourceType::Bitmap, 6101)->Name(), french ? "MarlinFRA.lang" : "Common");
    }
    // A device module whose pack is missing leaves no current module: the program's texts show.
    chain.SetCurrent(platform::DeviceLanguageModule(1040, packs));
    EXPECT_EQ(chain.LoadString(2028), u"Home");
}
