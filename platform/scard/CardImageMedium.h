#pragma once
// A memory card held in a file: the file's bytes are the card's bytes, its length the card's
// size (a file larger than any card is none). Writes replace the file whole. Stands in for a
// reader in tests and for trying the program without one.

#include <string>

#include "platform/scard/CardMedium.h"

namespace scard {

class CardImageMedium : public CardMedium {
public:
    explicit CardImageMedium(std::string path) : m_path(std::move(path)) {}

    std::unique_ptr<CardMedium> Clone() const override;
    LONG Establish() override { return kSuccess; }
    // A missing file is a reader without a card.
    LONG Connect() override;
    LONG Read(std::size_t wanted, std::vector<BYTE>& bytes, const std::atomic<bool>& cancelled) override;
    LONG Write(const BYTE* bytes, std::size_t count) override;
    void Cancel() override {}

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace scard
