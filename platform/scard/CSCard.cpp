/*
 * Carries out card operations on a medium that each object gets when it is made, from a
 * process-wide source guarded by a mutex. Changing the source therefore affects only objects
 * constructed later. Reading links the caller's cancel event to the medium through a shared state
 * object, and formatting is a sequence of connect, read, write and read back on the medium.
 */
#include "platform/scard/CSCard.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/scard/CardImageMedium.h"
#include "platform/scard/PcscMedium.h"

namespace {

struct Source {
    bool image = false;
    std::string name;
};

// HERON_CARD_IMAGE names a card-image file to use in place of the reader, for trying the program
// without one.
Source SourceAtStart() {
    const char* image = std::getenv("HERON_CARD_IMAGE");
    // An unset or empty variable gives the default source, a reader with an empty name.
    return image && *image ? Source{true, image} : Source{};
}

std::mutex g_sourceMutex;
Source g_source = SourceAtStart();

std::unique_ptr<scard::CardMedium> NewMedium() {
    std::lock_guard lock(g_sourceMutex);
    if (g_source.image) return std::make_unique<scard::CardImageMedium>(g_source.name);
    return std::make_unique<scard::PcscMedium>(g_source.name);
}

}  // namespace

// Shared with the cancel event's hook, which may still run on the setting thread after the
// read has ended and taken the hook away again.
struct CSCard::CancelState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    scard::CardMedium* medium = nullptr;

    void Cancel() {
        // The flag is set before the medium is interrupted, so that a read woken by the
        // interruption already finds it set when it polls.
        cancelled.store(true);
        std::lock_guard lock(mutex);
        // The call is made with the mutex held, so Detach waits for it to end and the medium
        // cannot be destroyed underneath it.
        if (medium) medium->Cancel();
    }
    void Detach() {
        std::lock_guard lock(mutex);
        medium = nullptr;
    }
};

CSCard::CSCard() : m_medium(NewMedium()) {}

CSCard::CSCard(std::unique_ptr<scard::CardMedium> medium) : m_medium(std::move(medium)) {}

CSCard::CSCard(const CSCard& other) : m_medium(other.m_medium->Clone()) {}

CSCard& CSCard::operator=(const CSCard& other) {
    if (this != &other) m_medium = other.m_medium->Clone();
    return *this;
}

CSCard::~CSCard() = default;

void CSCard::UseReader(const std::string& readerName) {
    std::lock_guard lock(g_sourceMutex);
    g_source = Source{false, readerName};
}

void CSCard::UseCardImage(const std::string& path) {
    std::lock_guard lock(g_sourceMutex);
    g_source = Source{true, path};
}

int CSCard::InitContext() {
    return m_medium->Establish();
}

int CSCard::ConnectToCard() {
    return m_medium->Connect();
}

int CSCard::Read(CByteArray& buffer, int& count, CEvent& cancel) {
    buffer.RemoveAll();
    // A negative count is taken as 0 and so asks for the whole card.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    count = 0;

    auto state = std::make_shared<CancelState>();
    state->medium = m_medium.get();
    // The hook holds its own reference to the state, which keeps it alive after this function
    // returns.
    cancel.OnSet([state] { state->Cancel(); });
    // A stop pressed before the read began counts too; the hook is in place first, so that no
    // Set between the two is lost.
    if (cancel.Wait(0) == WAIT_OBJECT_0) state->cancelled.store(true);

    std::vector<BYTE> bytes;
    LONG result = state->cancelled.load() ? scard::kCancelled : m_medium->Read(wanted, bytes, state->cancelled);
    cancel.OnSet(nullptr);
    state->Detach();
    // A cancel that comes during the last transfer can still meet a successful read; it is
    // reported as cancelled and the bytes are dropped.
    if (result == scard::kSuccess && state->cancelled.load()) result = scard::kCancelled;
    if (result != scard::kSuccess) return result;

    buffer.SetSize(static_cast<INT_PTR>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer.GetData());
    count = static_cast<int>(bytes.size());
    return scard::kSuccess;
}

int CSCard::Write(CByteArray& buffer, int count) {
    if (count < 0 || count > buffer.GetSize()) return scard::kBadParameter;
    return m_medium->Write(buffer.GetData(), static_cast<std::size_t>(count));
}

void CSCard::FormatImage(CByteArray& image) {
    for (BYTE& b : image) b = 0;
}

int CSCard::FormatCard() {
    if (LONG result = m_medium->Connect(); result != scard::kSuccess) return result;
    // Formatting cannot be abandoned: this flag stays false for both reads.
    const std::atomic<bool> never{false};
    std::vector<BYTE> bytes;
    if (LONG result = m_medium->Read(0, bytes, never); result != scard::kSuccess) return result;
    if (bytes.empty()) return scard::kCardUnsupported;

    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), image.GetData());
    FormatImage(image);
    // An overriding FormatImage may resize the image, so the smaller size counts: on a 256-byte
    // card, an image of 200 bytes writes 200 and one of 300 writes 256.
    const std::size_t size = std::min(bytes.size(), static_cast<std::size_t>(image.GetSize()));
    if (LONG result = m_medium->Write(image.GetData(), size); result != scard::kSuccess) return result;

    std::vector<BYTE> back;
    if (LONG result = m_medium->Read(size, back, never); result != scard::kSuccess) return result;
    // The sizes are compared first, so std::equal does not run past the image and a short read
    // back counts as a failure.
    const bool same = back.size() == size && std::equal(back.begin(), back.end(), image.GetData());
    return same ? scard::kSuccess : scard::kCommFailure;
}
