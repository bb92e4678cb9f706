/*
 * Resolves picture and document names to files in one output folder for the whole process, and
 * writes or copies into it. The folder object is built the first time it is needed and reads the
 * environment only then, so later changes to HERON_SHOT_DIR have no effect. Every write takes its
 * destination from Path, which flattens the name first, so nothing lands in a subfolder.
 */
#include "tests/support/Shots.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace shots {

namespace {

namespace fs = std::filesystem;

// The folder, made on first use; a temporary one goes with the program.
class Folder {
public:
    Folder() {
        const char* kept = std::getenv("HERON_SHOT_DIR");
        if (kept && *kept) {
            m_keep = true;
            m_path = fs::absolute(kept);
            std::error_code ec;
            fs::create_directories(m_path, ec);
            return;
        }
        // mkdtemp overwrites the X's in place, so it needs a writable buffer; m_path stays empty
        // when it fails, and the destructor then removes nothing.
        std::string pattern = (fs::temp_directory_path() / "heron-shots-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        if (!m_keep && !m_path.empty()) fs::remove_all(m_path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Keep() const { return m_keep; }
    const fs::path& Path() const { return m_path; }

private:
    bool m_keep = false;
    fs::path m_path;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// A name that stays one file in the gallery: no folders, nothing a shell would trip on.
std::string Flat(std::string name) {
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ' ' || c == ':'; }, '-');
    return name;
}

}  // namespace

bool Keeping() {
    return TheFolder().Keep();
}

std::string Path(std::string_view name) {
    return (TheFolder().Path() / Flat(std::string(name))).string();
}

bool Save(const QImage& image, std::string_view name) {
    return image.save(QString::fromStdString(Path(name)), "PNG");
}

void KeepDocuments(const std::string& folder) {
    if (!Keeping() || folder.empty()) return;
    std::string prefix;
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        prefix = std::string(test->test_suite_name()) + "." + test->name() + "-";
    std::error_code ec;
    // The error_code forms end the walk on a failure instead of throwing. Each copy has an error
    // of its own, so one failed copy does not stop the rest.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".pdf") continue;
        // For test S.T, a document at a/b.pdf becomes S.T-a/b.pdf here and S.T-a-b.pdf once Path
        // flattens it.
        const std::string name = prefix + fs::relative(it->path(), folder).generic_string();
        std::error_code copyError;
        fs::copy_file(it->path(), Path(name), fs::copy_options::overwrite_existing, copyError);
    }
}

}  // namespace shots
