#pragma once
// The two card backends a module's card test reads through: a card-image file, and a PC/SC
// reader (pcscd with the virtual reader and a virtual card; skipped where pcscd cannot run here).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/scard/CSCard.h"
#include "platform/scard/CardMedium.h"
#include "tests/platform/scard/PcscDaemon.h"
#include "tests/platform/scard/VirtualCard.h"

namespace card_test {

// The card-image file is the card while this lives; the reader again after.
class CardImageFile {
public:
    // In a folder of its own, removed after.
    CardImageFile() : CardImageFile(OwnFolder()) { m_ownsFolder = true; }
    // In the caller's folder.
    explicit CardImageFile(const std::filesystem::path& folder) : m_path((folder / "card.img").string()) {
        std::filesystem::create_directories(folder);
        CSCard::UseCardImage(m_path);
    }
    ~CardImageFile() {
        CSCard::UseReader();
        if (!m_ownsFolder) return;
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(m_path).parent_path(), ignored);
    }
    CardImageFile(const CardImageFile&) = delete;
    CardImageFile& operator=(const CardImageFile&) = delete;

    const std::string& Path() const { return m_path; }
    void Put(const std::vector<BYTE>& image) const {
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    std::vector<BYTE> Image() const {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static std::filesystem::path OwnFolder() {
        return std::filesystem::temp_directory_path() / ("heron-card-" + std::to_string(::getpid()));
    }

    std::string m_path;
    bool m_ownsFolder = false;
};

// A card whose whole-card read waits until it is stopped.
struct HeldCardState {
    std::vector<BYTE> bytes;
    std::atomic<bool> interrupted{false};
    std::atomic<int> waiting{0};
};

class HeldCard : public scard::CardMedium {
public:
    explicit HeldCard(std::shared_ptr<HeldCardState> state) : m_state(std::move(state)) {}
    std::unique_ptr<scard::CardMedium> Clone() const override { return std::make_unique<HeldCard>(m_state); }
    LONG Establish() override { return 0; }
    LONG Connect() override { return 0; }
    LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) override {
        bytes.clear();
        if (wanted == 0) {
            ++m_state->waiting;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!cancelled && !m_state->interrupted && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return scard::kCancelled;
        }
        const std::size_t n = std::min(wanted, m_state->bytes.size());
        bytes.assign(m_state->bytes.begin(), m_state->bytes.begin() + static_cast<std::ptrdiff_t>(n));
        return 0;
    }
    LONG Write(const BYTE*, std::size_t) override { return scard::kCommFailure; }
    void Cancel() override { m_state->interrupted = true; }

private:
    std::shared_ptr<HeldCardState> m_state;
};

// pcscd of the test's own with the virtual reader, and a virtual card put into it.
class VirtualReader {
public:
    ~VirtualReader() { Stop(); }

    // Empty when the reader runs; else why PC/SC cannot be tested here.
    std::string Start() {
        if (std::string why = scard_test::PcscDaemon::CannotRun(); !why.empty()) return why;
        if (!m_daemon.Start()) return m_daemon.Failure();
        CSCard::UseReader();
        return {};
    }
    void Stop() {
        if (m_card) m_card->Remove();
        m_card.reset();
        m_daemon.Stop();
    }

    // Inserts a card holding `image` and waits until the reader answers with it.
    ::testing::AssertionResult Insert(std::vector<BYTE> image) {
        m_card = std::make_unique<scard_test::VirtualCard>(m_daemon.Port(), std::move(image));
        m_card->Insert();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            CSCard probe;
            if (probe.ConnectToCard() == 0) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ::testing::AssertionFailure() << "the virtual card never showed in the reader: " << m_daemon.Log();
    }
    // The card's bytes as they lie on it now.
    std::vector<BYTE> Image() { return m_card->Image(); }

private:
    scard_test::PcscDaemon m_daemon;
    std::unique_ptr<scard_test::VirtualCard> m_card;
};

class CardImageFileTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }

    CardImageFile m_file;
};

class CardOnPcscTest : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        if (const std::string why = m_reader.Start(); !why.empty()) GTEST_SKIP() << "PC/SC not tested: " << why;
    }
    void TearDown() override { m_reader.Stop(); }

    VirtualReader m_reader;
};

}  // namespace card_test
