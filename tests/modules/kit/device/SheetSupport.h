#pragma once
// What the device screens' settings-sheet tests share: the patient block as a device holds it, the
// sheet's rows read back from its PDF as a reader sees them, and a print spooler of the test's own
// on the PATH that keeps its arguments, the mode of the file it was handed and a copy of it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Collections.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace screenkit {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The patient block as the device holds it: UTF-16 high byte first, 30 characters then 20.
inline CByteArray PatientBlock(const std::u16string& last, const std::u16string& first) {
    CByteArray block;
    block.SetSize(512);
    for (INT_PTR i = 0; i < block.GetSize(); ++i) block[i] = 0;
    auto put = [&](int offset, const std::u16string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            block[offset + 2 * static_cast<INT_PTR>(i)] = static_cast<BYTE>(text[i] >> 8);
            block[offset + 2 * static_cast<INT_PTR>(i) + 1] = static_cast<BYTE>(text[i] & 0xFF);
        }
    };
    put(0, last);
    put(60, first);
    return block;
}

using SheetRows = std::vector<std::pair<std::string, std::string>>;

// The sheet's rows in their order: each label (left of the value column) with its value.
inline SheetRows RowsOf(const std::string& pdf) {
    std::map<int, std::pair<std::string, std::string>> byLine;
    for (const pdfprobe::Word& w : pdfprobe::Words(pdf, 1)) {
        // Below the title and its bar, above the bottom margin's texts.
        if (w.yMin < 40 || w.yMin > 700) continue;
        auto& row = byLine[static_cast<int>(w.yMin + 0.5)];
        std::string& side = w.xMin < 235 ? row.first : row.second;
        if (!side.empty()) side += ' ';
        side += w.text;
    }
    SheetRows rows;
    for (const auto& [y, row] : byLine)
        if (!row.first.empty()) rows.push_back(row);
    return rows;
}

// "lp" in `dir`/bin: each print run with it first on the PATH.
class Spooler {
public:
    explicit Spooler(const std::filesystem::path& dir) : m_dir(dir) {
        const std::filesystem::path bin = dir / "bin";
        std::filesystem::create_directories(bin);
        {
            std::ofstream lp(bin / "lp");
            lp << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << (dir / "lp-args").string() << "'; done\n"
               << "for last; do :; done\nls -l \"$last\" > '" << (dir / "lp-mode").string() << "'\n"
               << "cp \"$last\" '" << Printed() << "'\n";
        }
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    }
    // `print` run with the spooler first on the PATH, or with none on it when `missing`.
    void Run(const std::function<void()>& print, bool missing = false) const {
        const std::string before = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH",
               missing ? (m_dir / "nowhere").string().c_str() : ((m_dir / "bin").string() + ":" + before).c_str(), 1);
        print();
        setenv("PATH", before.c_str(), 1);
    }
    // The file the spooler was handed, after its "--".
    std::string Handed() const {
        const std::string args = Slurp(m_dir / "lp-args");
        const auto dash = args.rfind("--\n");
        return dash == std::string::npos ? std::string() : args.substr(dash + 3, args.size() - dash - 4);
    }
    std::string Mode() const { return Slurp(m_dir / "lp-mode").substr(0, 10); }
    // The file handed over was a private one named from `prefix`, and is gone once spooled.
    void ExpectPrivateAndRemoved(const std::string& prefix) const {
        const std::string temp = Handed();
        ASSERT_FALSE(temp.empty()) << "the spooler was handed a file";
        EXPECT_EQ(std::filesystem::path(temp).filename().string().rfind(prefix, 0), 0u) << temp;
        EXPECT_FALSE(std::filesystem::exists(temp)) << "removed once spooled";
        EXPECT_EQ(Mode(), "-rw-------");
    }
    std::string Printed() const { return (m_dir / "printed.pdf").string(); }

private:
    std::filesystem::path m_dir;
};

}  // namespace screenkit
