#pragma once
// The patient's memory card as the system sees it: every byte on the card is scrambled with one
// fixed mask, so reads unscramble and writes scramble; a write is checked by reading it back;
// the header is read and checked on its own; an erase marks the header erased and keeps the rest.
//
// Results: 0 success; SCARD_E_CANCELLED for a card whose header is short or fails its checksum;
// -1 for a write that did not read back as written; the reader's own codes otherwise (-2 a read
// abandoned through the cancel event).

#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "platform/scard/CSCard.h"
#include "plover/card/CDeviceSCardHeader.h"

// The system's code for a bad card header (the value of the platform's cancelled code).
inline constexpr int SCARD_E_CANCELLED = static_cast<int>(0x80100002);

// The scrambling mask of every card the devices of the system read and write.
inline constexpr BYTE kCardScrambleMask = 0x5A;

enum SCARD_CARD_TYPE : int {
    SCARD_PATIENT_CARD = 0,
    SCARD_MAINTENANCE_CARD = 1,
};

class CDeviceSCard : public CSCard {
public:
    // Bytes read for a header.
    static constexpr int kHeaderReadSize = 256;

    CDeviceSCard() = default;
    explicit CDeviceSCard(std::unique_ptr<scard::CardMedium> medium) : CSCard(std::move(medium)) {}
    CDeviceSCard(const CDeviceSCard& other) = default;
    CDeviceSCard& operator=(const CDeviceSCard& other) = default;
    ~CDeviceSCard() override = default;

    // The reader's read, then the bytes read unscrambled.
    int Read(CByteArray& buffer, int& count, CEvent& event) override;
    // Writes a scrambled copy of the first `count` bytes and compares the card's bytes with it.
    // The caller's buffer stays as it was (written again it gives the same card).
    int Write(CByteArray& buffer, int count) override;
    // Marks the card erased: control byte 0x10 and a new header checksum; nothing else changes.
    virtual int Erase();

    int ReadHeader(CDeviceSCardHeader& header, CEvent& event);
    // From the first `count` bytes of an unscrambled image; the header is left as it was on
    // failure (SCARD_E_CANCELLED).
    static int ParseHeader(CDeviceSCardHeader& header, const CByteArray& image, int count);

    SCARD_CARD_TYPE GetCardType() const { return m_cardType; }
    void SetCardType(SCARD_CARD_TYPE type) { m_cardType = type; }
    bool IsEnableSerialNumber() const { return m_enableSerialNumber; }
    void SetEnableSerialNumber(bool enable) { m_enableSerialNumber = enable; }

protected:
    static void Crypt(BYTE* bytes, int count);
    static void Uncrypt(BYTE* bytes, int count);

    // A formatted card: its header kept (or a new one for a card without a good header) and
    // marked erased, every other byte blank.
    void FormatImage(CByteArray& image) override;

private:
    SCARD_CARD_TYPE m_cardType = SCARD_PATIENT_CARD;
    bool m_enableSerialNumber = false;
};
