#pragma once
// The memory-card reader class that the card classes of the system derive from: a card object
// prepares access to the reader (InitContext), connects to the card (ConnectToCard), reads it
// (all of it, or its first bytes) with a cancel event, writes it from its start and formats it.
// Results: 0 success, -2 a read abandoned through the cancel event, any other value a reader or
// card failure (PC/SC codes, never 0x80100002, which the system keeps for a bad card header).
//
// Where a card object finds its card is chosen for the whole process: a PC/SC reader (the
// default) or a card-image file. Every object keeps the source it was made with; a copy takes
// the same source and makes a connection of its own.

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"
#include "platform/scard/CardMedium.h"

class CSCard {
public:
    CSCard();
    // A card object on a medium of the caller's (an object that stands in for the card).
    explicit CSCard(std::unique_ptr<scard::CardMedium> medium);
    CSCard(const CSCard& other);
    CSCard& operator=(const CSCard& other);
    virtual ~CSCard();

    int InitContext();
    int ConnectToCard();

    // `count` in: the bytes wanted, 0 for the whole card; out: the bytes read, which `buffer`
    // then holds. Setting `cancel` while the read runs (or before it starts) abandons it with
    // -2. On failure `buffer` is emptied and `count` is 0.
    virtual int Read(CByteArray& buffer, int& count, CEvent& cancel);
    // Writes the first `count` bytes of `buffer` from the card's start; the buffer is not changed.
    virtual int Write(CByteArray& buffer, int count);
    // Blanks the whole card with the image FormatImage gives, then checks it by reading it back.
    virtual int FormatCard();

    // New card objects go to the PC/SC reader of that name (empty: the first that holds a card)...
    static void UseReader(const std::string& readerName = {});
    // ... or to a card-image file.
    static void UseCardImage(const std::string& path);

protected:
    // The bytes a formatted card holds, as they go onto it; `image` comes in as the card holds
    // it now and as large as the card. Here every byte becomes 0.
    virtual void FormatImage(CByteArray& image);

private:
    struct CancelState;

    std::unique_ptr<scard::CardMedium> m_medium;
};
