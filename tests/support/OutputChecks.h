#pragma once
// What the output tests check alike: a print command standing in for the spooler, first on the
// PATH while it lives, that keeps what it was handed (the file's name, its mode, a copy); and a
// text export's bytes against the table it was made from.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/CString.h"

namespace output_test {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StandInLp {
public:
    explicit StandInLp(const std::filesystem::path& dir) : m_dir(dir) {
        const std::filesystem::path bin = dir / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "lp") << "#!/bin/sh\nfor last; do :; done\n"
                                  << "echo \"$last\" > '" << (dir / "lp-file").string() << "'\n"
                                  << "ls -l \"$last\" > '" << (dir / "lp-mode").string() << "'\n"
                                  << "cp \"$last\" '" << Copy() << "'\n";
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
        m_path = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + m_path).c_str(), 1);
    }
    ~StandInLp() { setenv("PATH", m_path.c_str(), 1); }
    StandInLp(const StandInLp&) = delete;
    StandInLp& operator=(const StandInLp&) = delete;

    // The file it was handed, empty before a print.
    std::string File() const {
        std::string file = Slurp(m_dir / "lp-file");
        while (!file.empty() && file.back() == '\n') file.pop_back();
        return file;
    }
    // The handed file's mode as ls shows it ("-rw-------").
    std::string Mode() const { return Slurp(m_dir / "lp-mode").substr(0, 10); }
    // Where its copy of the handed file is.
    std::string Copy() const { return (m_dir / "printed.pdf").string(); }

private:
    std::filesystem::path m_dir;
    std::string m_path;
};

// U+FEFF, then the table two bytes a character, low byte first, and nothing more.
inline void ExpectUtf16Export(const std::string& bytes, const CString& table) {
    ASSERT_EQ(bytes.size(), 2 + 2 * static_cast<std::size_t>(table.GetLength()));
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    for (int i = 0; i < table.GetLength(); ++i) {
        const char16_t c = table.view()[static_cast<std::size_t>(i)];
        ASSERT_EQ(static_cast<unsigned char>(bytes[2 + 2 * i]), c & 0xFF) << i;
        ASSERT_EQ(static_cast<unsigned char>(bytes[3 + 2 * i]), c >> 8) << i;
    }
}

}  // namespace output_test
